// A picture file drawn through a screen surface, scaled into a rectangle in canvas coordinates.
#include <gtest/gtest.h>

#include "draw/dib_picture.h"
#include "draw/picture_file.h"
#include "draw/screen_surface.h"
#include "tests/draw/fonts_pictures/picture_fixture.h"

namespace {

using picturetest::BmpSpec;
using picturetest::BuildBmp;
using picturetest::PackRows;

class SurfacePictureTest : public picturetest::PictureTest {};

TEST_F(SurfacePictureTest, APictureFillsItsRectangleTheRightWayUp)
{
    // 2 x 2: the bottom row red and green, the top row blue and yellow.
    BmpSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.bitCount = 24;
    spec.bits = PackRows(2, 2, 24, [](int32_t x, int32_t row) -> uint32_t {
        return row == 0 ? (x == 0 ? 0xFF0000u : 0x00FF00u) : (x == 0 ? 0x0000FFu : 0xFFFF00u);
    });
    const std::string path = WriteFile("QUAD.BMP", BuildBmp(spec));

    drawtest::PaintedFrame frame;
    uint16_t result = 1;
    Paint(frame, [&](Window& window) {
        ScreenSurface surface(&window);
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

TEST_F(SurfacePictureTest, AMissingPictureReportsWhy)
{
    drawtest::PaintedFrame frame;
    ScreenSurface surface(&frame);
    EXPECT_EQ(surface.DrawPicture(Rectangle(0, 0, 10, 10), String("T:\\NONE.BMP")), kCannotOpenFileId);
}

}  // namespace
