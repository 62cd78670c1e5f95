#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "core/string.h"
#include "draw/picture_file.h"
#include "picture_fixture.h"
#include "platform/gdi/gdi.h"

namespace {

using drawtest::PaintedFrame;

// A placeable metafile of a 100 x 100 box whose top half is filled blue.
std::vector<uint8_t> BlueTopHalf(win::RECT bounds = {0, 0, 100, 100})
{
    win::HDC recorder = win::CreateMetaFile(nullptr);
    win::HBRUSH blue = win::CreateSolidBrush(0xFF0000);  // COLORREF: blue in the high byte
    win::SelectObject(recorder, blue);
    win::SelectObject(recorder, win::GetStockObject(win::NULL_PEN));
    win::Rectangle(recorder, 0, 0, 101, 51);
    win::HMETAFILE metafile = win::CloseMetaFile(recorder);
    win::DeleteObject(blue);
    std::vector<uint8_t> bytes = win::PlaceableMetaFileBytes(metafile, bounds, 1440);
    win::DeleteMetaFile(metafile);
    return bytes;
}

// A placeable metafile with records of many kinds: objects made, selected and deleted, lines,
// a polygon, an ellipse, a box and a text.
std::vector<uint8_t> ManyRecords()
{
    win::HDC recorder = win::CreateMetaFile(nullptr);
    win::HPEN red = win::CreatePen(win::PS_SOLID, 2, 0x0000FF);
    win::HBRUSH green = win::CreateSolidBrush(0x00FF00);
    win::SelectObject(recorder, red);
    win::SelectObject(recorder, green);
    win::Rectangle(recorder, 5, 5, 40, 30);
    win::MoveTo(recorder, 0, 90);
    win::LineTo(recorder, 90, 60);
    const win::POINT triangle[] = {{50, 50}, {90, 50}, {70, 90}};
    win::Polygon(recorder, triangle, 3);
    win::Ellipse(recorder, 10, 50, 40, 80);
    win::TextOut(recorder, 60, 10, "Mark", 4);
    win::HMETAFILE metafile = win::CloseMetaFile(recorder);
    win::DeleteObject(red);
    win::DeleteObject(green);
    std::vector<uint8_t> bytes = win::PlaceableMetaFileBytes(metafile, {0, 0, 100, 100}, 1440);
    win::DeleteMetaFile(metafile);
    return bytes;
}

class MetafilePictureTest : public picturetest::PictureTest {
protected:
    PictureResult DrawInto(PaintedFrame& frame, const std::string& path)
    {
        PictureResult result = 0xFFFF;
        Paint(frame, [&](Window& w) { result = DrawPictureFile(w, {10, 10}, {60, 60}, String(path.c_str())); });
        return result;
    }
};

TEST_F(MetafilePictureTest, PlaceableMetafileIsScaledToTheRectangle)
{
    PaintedFrame frame;
    ASSERT_EQ(DrawInto(frame, WriteFile("PIC.WMF", BlueTopHalf())), 0);
    // The box 100 x 100 maps onto 50 x 50 device units from (10, 10): the blue half ends at 35.
    EXPECT_EQ(DevicePixel(frame, 12, 12), 0x0000FFu);
    EXPECT_EQ(DevicePixel(frame, 58, 33), 0x0000FFu);
    EXPECT_EQ(DevicePixel(frame, 30, 40), drawtest::kWhitePixel);
    EXPECT_EQ(DevicePixel(frame, 65, 20), drawtest::kWhitePixel);
    EXPECT_EQ(DevicePixel(frame, 8, 20), drawtest::kWhitePixel);
}

TEST_F(MetafilePictureTest, MappingOfTheDeviceContextIsRestored)
{
    const std::string path = WriteFile("PIC.WMF", BlueTopHalf());
    PaintedFrame frame;
    int16_t modeAfter = -1;
    win::DWORD extentAfter = 0;
    Paint(frame, [&](Window& w) {
        win::HDC dc = win::GetDC(w.Handle());
        EXPECT_EQ(DrawPictureFile(w, {0, 0}, {20, 20}, String(path.c_str()), dc), 0);
        modeAfter = win::GetMapMode(dc);
        extentAfter = win::GetViewportExt(dc);
        win::ReleaseDC(w.Handle(), dc);
    });
    EXPECT_EQ(modeAfter, win::MM_TEXT);
    EXPECT_EQ(extentAfter, 0x00010001u);
}

TEST_F(MetafilePictureTest, DamagedMetafilesAreRefused)
{
    std::vector<uint8_t> wrongKey = BlueTopHalf();
    wrongKey[0] ^= 0xFF;
    std::vector<uint8_t> truncated = BlueTopHalf();
    truncated.resize(30);
    std::vector<uint8_t> headerOnly = BlueTopHalf();
    headerOnly.resize(22);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"wrong key", wrongKey},
        {"zero box", BlueTopHalf({5, 5, 5, 5})},
        {"cut after the header", truncated},
        {"header only", headerOnly},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedFrame frame;
        EXPECT_EQ(DrawInto(frame, WriteFile("BAD.WMF", c.file)), kNotPlaceableMetafileId);
        EXPECT_EQ(DevicePixel(frame, 12, 12), drawtest::kWhitePixel);
    }
    PaintedFrame frame;
    EXPECT_EQ(DrawInto(frame, "T:\\MISSING.WMF"), kCannotOpenInputFileId);
}

TEST_F(MetafilePictureTest, MutatedAndTruncatedMetafilesNeverCrash)
{
    const std::vector<uint8_t> seed = ManyRecords();
    ASSERT_GT(seed.size(), 22u + 18u + 40u);
    std::mt19937 random(4321);
    PaintedFrame frame;
    int drawn = 0, refused = 0, stopped = 0;
    Paint(frame, [&](Window& w) {
        for (int round = 0; round < 160; ++round) {
            std::vector<uint8_t> file = seed;
            // Mostly the records: the placeable header's checksum guards the rest.
            const size_t first = round % 8 == 0 ? 0 : 22;
            const int flips = 1 + int(random() % 6);
            for (int i = 0; i < flips; ++i)
                file[first + random() % (file.size() - first)] = uint8_t(random());
            if (round % 5 == 4)
                file.resize(random() % file.size());
            const std::string path = WriteFile("FUZZ.WMF", file);
            const PictureResult result = DrawPictureFile(w, {0, 0}, {60, 60}, String(path.c_str()));
            EXPECT_TRUE(result == 0 || result == kNotPlaceableMetafileId || result == kMetafilePlaybackFailedId)
                << result;
            (result == 0 ? drawn : refused)++;
            stopped += result == kMetafilePlaybackFailedId;
        }
        // Cut at every length, a file shorter than its records is refused.
        for (size_t size = 0; size < seed.size(); size += 11) {
            const std::string path =
                WriteFile("CUT.WMF", std::vector<uint8_t>(seed.begin(), seed.begin() + std::ptrdiff_t(size)));
            EXPECT_NE(DrawPictureFile(w, {0, 0}, {60, 60}, String(path.c_str())), 0) << size;
        }
    });
    EXPECT_GT(drawn, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(stopped, 0);  // damaged records met during playback stop it
}

TEST_F(MetafilePictureTest, PlayingLeavesNoFileInTheTemporaryDirectory)
{
    testsupport::TempDir scratch;
    const char* saved = std::getenv("TEMP");
    const std::string previous = saved ? saved : "";
    ::setenv("TEMP", scratch.Path().c_str(), 1);
    const std::string good = WriteFile("GOOD.WMF", ManyRecords());
    std::vector<uint8_t> badRecords = ManyRecords();
    badRecords.resize(badRecords.size() - 6);  // the end record is gone
    const std::string bad = WriteFile("BAD.WMF", badRecords);
    PaintedFrame frame;
    Paint(frame, [&](Window& w) {
        EXPECT_EQ(DrawPictureFile(w, {0, 0}, {60, 60}, String(good.c_str())), 0);
        EXPECT_EQ(DrawPictureFile(w, {0, 0}, {60, 60}, String(bad.c_str())), kNotPlaceableMetafileId);
        EXPECT_EQ(DrawPictureFile(w, {0, 0}, {60, 60}, String("T:\\NONE.WMF")), kCannotOpenInputFileId);
    });
    if (saved)
        ::setenv("TEMP", previous.c_str(), 1);
    else
        ::unsetenv("TEMP");
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
}

}  // namespace
