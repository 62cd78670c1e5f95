// A picture file drawn through a screen surface, scaled into a rectangle in canvas coordinates.
#include <gtest/gtest.h>

#include "draw/dib_picture.h"
#include "draw/picture_file.h"
#include "draw/screen_surface.h"
#include "platform/classlib/device_window.h"
#include "platform/gdi/gdi.h"
#include "tests/draw/fonts_pictures/picture_fixture.h"

namespace {

using picturetest::BmpLayout;
using picturetest::BuildBmp;
using picturetest::PackRows;
using picturetest::SolidBmp;

// Draws picture files through a ScreenSurface and checks where their colours land. The tests write
// a bitmap or metafile to disk, pass its path to DrawPicture with a canvas rectangle, then sample
// points inside and outside it. One target is the painted frame, the other a memory context
// wrapped in a DeviceWindow, where pixels are read back in device coordinates with y down. A
// missing file must give an error id instead of 0.
class SurfacePictureTest : public picturetest::PictureTest {};

TEST_F(SurfacePictureTest, APictureFillsItsRectangleTheRightWayUp)
{
    // 2 x 2: the bottom row red and green, the top row blue and yellow.
    BmpLayout bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.bitCount = 24;
    // Row 0 is the first row stored, which in a bitmap of positive height is the bottom one.
    bmp.bits = PackRows(2, 2, 24, [](int32_t x, int32_t row) -> uint32_t {
        return row == 0 ? (x == 0 ? 0xFF0000u : 0x00FF00u) : (x == 0 ? 0x0000FFu : 0xFFFF00u);
    });
    const std::string path = WriteFile("QUAD.BMP", BuildBmp(bmp));

    drawtest::PaintedFrame frame;
    // Starts at 1 so that the 0 expected below must come from DrawPicture.
    uint16_t result = 1;
    Paint(frame, [&](Window& window) {
        ScreenSurface surface(&window);
        // Each source pixel grows to 20 by 10: columns 20 to 39 and 40 to 59, rows 10 to 19 and 20
        // to 29. The four samples below fall in one block each.
        result = surface.DrawPicture(Rectangle(20, 10, 40, 20), String(path.c_str()));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(PixelAt(frame, Point(25, 13)), 0xFF0000u);
    EXPECT_EQ(PixelAt(frame, Point(55, 13)), 0x00FF00u);
    EXPECT_EQ(PixelAt(frame, Point(25, 27)), 0x0000FFu);
    EXPECT_EQ(PixelAt(frame, Point(55, 27)), 0xFFFF00u);
    EXPECT_EQ(PixelAt(frame, Point(65, 20)), drawtest::kWhitePixel);
    EXPECT_EQ(PixelAt(frame, Point(25, 32)), drawtest::kWhitePixel);
}

// A placeable metafile of a 10 x 10 box filled red.
std::vector<uint8_t> RedBox()
{
    // Without a file name the metafile is recorded in memory.
    win::HDC recorder = win::CreateMetaFile(nullptr);
    // A COLORREF keeps red in its low byte, so 0x0000FF is red here, unlike the 0xRRGGBB values
    // elsewhere.
    win::HBRUSH red = win::CreateSolidBrush(0x0000FF);
    win::SelectObject(recorder, red);
    win::SelectObject(recorder, win::GetStockObject(win::NULL_PEN));
    // With a null pen GDI fills one unit less each way, so 11 gives the 10 by 10 box.
    win::Rectangle(recorder, 0, 0, 11, 11);
    win::HMETAFILE metafile = win::CloseMetaFile(recorder);
    win::DeleteObject(red);
    std::vector<uint8_t> bytes = win::PlaceableMetaFileBytes(metafile, {0, 0, 10, 10}, 1440);
    win::DeleteMetaFile(metafile);
    return bytes;
}

TEST_F(SurfacePictureTest, APaneDrawingOnAnotherDeviceGetsItsPicturesThere)
{
    struct Case {
        const char* name;
        std::string path;
        uint32_t color;  // 0xRRGGBB
    } cases[] = {
        {"bitmap", WriteFile("GREEN.BMP", SolidBmp(2, 2, 0x00FF00u)), 0x00FF00u},
        {"placeable metafile", WriteFile("RED.WMF", RedBox()), 0xFF0000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::HDC memory = win::CreateCompatibleDC(0);
        win::HBITMAP bitmap = win::CreateBitmap(60, 40, 1, 32, nullptr);
        // A new memory context holds only a 1 by 1 bitmap, so a real one must be selected before
        // drawing. The old one is kept for restoring.
        win::HGDIOBJ old = win::SelectObject(memory, bitmap);
        const win::RECT all{0, 0, 60, 40};
        // The bitmap was created without initial bits, so its content is undefined until it is
        // filled.
        win::FillRect(memory, &all, win::HBRUSH(win::GetStockObject(win::WHITE_BRUSH)));
        uint16_t result = 1;
        {
            DeviceWindow device(memory, Dimension(60, 40));
            ScreenSurface surface(&device);
            result = surface.DrawPicture(Rectangle(10, 10, 20, 20), String(c.path.c_str()));
        }
        // Canvas (10, 10)-(30, 30) is device rows 10-29 of the 40-row page.
        const auto rgb = [&](int16_t x, int16_t y) {
            const win::COLORREF p = win::GetPixel(memory, x, y);
            // Swaps the red and blue bytes: the COLORREF 0x0000FF becomes 0xFF0000, which can be
            // compared with c.color.
            return uint32_t((p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF));
        };
        EXPECT_EQ(result, 0);
        EXPECT_EQ(rgb(15, 15), c.color);
        EXPECT_EQ(rgb(25, 25), c.color);
        EXPECT_EQ(rgb(35, 15), 0xFFFFFFu);
        EXPECT_EQ(rgb(15, 5), 0xFFFFFFu);
        // GDI does not delete a bitmap that is selected into a context, so the old one goes back
        // first.
        win::SelectObject(memory, old);
        win::DeleteObject(bitmap);
        win::DeleteDC(memory);
    }
}

TEST_F(SurfacePictureTest, AMissingPictureReportsWhy)
{
    drawtest::PaintedFrame frame;
    ScreenSurface surface(&frame);
    // Called outside Paint: the failure is reported through the return value.
    EXPECT_EQ(surface.DrawPicture(Rectangle(0, 0, 10, 10), String("T:\\NONE.BMP")), kCannotOpenFileId);
}

}  // namespace
