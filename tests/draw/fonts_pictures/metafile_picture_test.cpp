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

}  // namespace
