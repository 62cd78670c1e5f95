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

namespace {

using picturetest::Put16;
using picturetest::Put32;

// A placeable metafile of one record (function and parameter words) over a box of the size.
std::vector<uint8_t> OneRecord(uint16_t function, const std::vector<uint16_t>& words, int16_t size = 100)
{
    std::vector<uint8_t> records;
    Put16(records, 1);
    Put16(records, 9);
    Put16(records, 0x0300);
    Put32(records, uint32_t(9 + 3 + words.size() + 3));
    Put16(records, 1);
    Put32(records, uint32_t(3 + words.size()));
    Put16(records, 0);
    Put32(records, uint32_t(3 + words.size()));
    Put16(records, function);
    for (uint16_t w : words)
        Put16(records, w);
    Put32(records, 3);
    Put16(records, 0);
    const win::HMETAFILE metafile = win::MetaFileFromBytes(records);
    std::vector<uint8_t> file = win::PlaceableMetaFileBytes(metafile, {0, 0, size, size}, 1440);
    win::DeleteMetaFile(metafile);
    return file;
}

// Parameter words: the head given, then a packed 8-bit run-length DIB of the size declaring
// sizeImage bytes of runs, with the runs given.
std::vector<uint16_t> WithDib(std::vector<uint16_t> words, int32_t width, int32_t height, uint32_t sizeImage,
                              const std::vector<uint8_t>& runs)
{
    std::vector<uint8_t> dib;
    for (uint32_t v : {40u, uint32_t(width), uint32_t(height)})
        Put32(dib, v);
    Put16(dib, 1);
    Put16(dib, 8);
    for (uint32_t v : {1u, sizeImage, 0u, 0u, 2u, 0u, 0x000000u, 0x00FF00u})
        Put32(dib, v);
    dib.insert(dib.end(), runs.begin(), runs.end());
    if (dib.size() % 2)
        dib.push_back(0);
    for (size_t i = 0; i < dib.size(); i += 2)
        words.push_back(uint16_t(dib[i] | dib[i + 1] << 8));
    return words;
}

}  // namespace

TEST_F(MetafilePictureTest, RecordsWhoseBitmapsReachPastThemStopThePlayback)
{
    const std::vector<uint8_t> runs = {1, 1, 1, 1, 1, 1, 1, 1};  // no end marker
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        PictureResult result;
    } cases[] = {
        {"runs as long as declared", OneRecord(0x0D33, WithDib({0, 2, 0, 0, 0, 2, 4, 0, 0}, 4, 2, 8, runs)), 0},
        // SETDIBTODEV of 2 scans whose runs are declared 4096 bytes long: 8 are in the record.
        {"runs declared past the record", OneRecord(0x0D33, WithDib({0, 2, 0, 0, 0, 2, 4, 0, 0}, 4, 2, 4096, runs)),
         kMetafilePlaybackFailedId},
        // STRETCHDIB of an image 64 MB and more once decoded, in two bytes of runs.
        {"image too large to decode",
         OneRecord(0x0F43, WithDib({0x20, 0xCC, 0, 2, 4, 0, 0, 2, 4, 0, 0}, 4096, 4097, 2, {0, 1})),
         kMetafilePlaybackFailedId},
        // A pattern brush of 32767 x 32767 pixels.
        {"pattern too large to decode", OneRecord(0x0142, WithDib({5, 0}, 32767, 32767, 2, {0, 1})),
         kMetafilePlaybackFailedId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedFrame frame;
        EXPECT_EQ(DrawInto(frame, WriteFile("DIB.WMF", c.file)), c.result);
    }
}

TEST_F(MetafilePictureTest, RegionOfThousandsOfOverlappingRectanglesIsPlayed)
{
    // One region record of 8,000 squares of side 8,000 down the diagonal (96 KB), made,
    // filled with a blue brush and deleted by the records after it.
    constexpr int32_t kCount = 8000;
    std::vector<uint16_t> region = {0, 6, 0, 0, 0, kCount, 1, 0, 0, 2 * kCount - 1, 2 * kCount - 1};
    for (int32_t i = 0; i < kCount; ++i)
        region.insert(region.end(), {2, uint16_t(i), uint16_t(i + kCount), uint16_t(i), uint16_t(i + kCount), 2});
    win::HDC recorder = win::CreateMetaFile(nullptr);
    win::HMETAFILE empty = win::CloseMetaFile(recorder);
    std::vector<uint8_t> records = win::MetaFileBytes(empty);
    win::DeleteMetaFile(empty);
    records.resize(records.size() - 6);  // the end record goes after the new ones
    auto add = [&](uint16_t function, const std::vector<uint16_t>& words) {
        Put32(records, uint32_t(3 + words.size()));
        Put16(records, function);
        for (uint16_t w : words)
            Put16(records, w);
    };
    add(0x06FF, region);             // CREATEREGION: slot 0
    add(0x02FC, {0, 0, 0x00FF, 0});  // CREATEBRUSHINDIRECT, blue: slot 1
    add(0x0228, {0, 1});             // FILLREGION
    add(0x01F0, {0});                // DELETEOBJECT
    add(0x01F0, {1});
    add(0, {});
    const win::HMETAFILE metafile = win::MetaFileFromBytes(records);
    ASSERT_NE(metafile, 0);
    const std::vector<uint8_t> file = win::PlaceableMetaFileBytes(metafile, {0, 0, 16000, 16000}, 1440);
    win::DeleteMetaFile(metafile);
    PaintedFrame frame;
    ASSERT_EQ(DrawInto(frame, WriteFile("REGION.WMF", file)), 0);
    // The union is the band between the diagonals: its corner at (0, 0) and its middle are
    // filled.
    EXPECT_EQ(DevicePixel(frame, 11, 11), 0x0000FFu);
    EXPECT_EQ(DevicePixel(frame, 35, 35), 0x0000FFu);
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
