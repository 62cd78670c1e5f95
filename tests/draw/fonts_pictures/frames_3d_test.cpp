/*
 * Paints frames and hatched rectangles on a test canvas and compares single pixels, rows or whole
 * sets of pixels with the expected picture. Canvas y grows upwards, so the corners (10, 50) and
 * (60, 10) are top left and bottom right. Frames are painted through PaintOnYellow; hatches are
 * black lines on the bare white canvas, and the diagonal ones are checked against a separate
 * calculation in DiagonalPixels. The frame tests also check which pen is left selected.
 */
#include "draw/frames_3d.h"

#include <set>
#include <string>
#include <utility>

#include "picture_fixture.h"
#include "platform/gdi/gdi.h"

namespace {

using drawtest::PaintedFrame;

// Pixels read back as 0xRRGGBB, so the brush Color(255, 255, 0) gives 0xFFFF00.
constexpr uint32_t kYellowPixel = 0xFFFF00;
constexpr uint32_t kGreyPixel = 0x545454;

class FramesTest : public picturetest::PictureTest {
protected:
    // Paints the canvas yellow (so that white lines show) and then the drawing.
    void PaintOnYellow(PaintedFrame& frame, std::function<void(Window&)> draw)
    {
        Paint(frame, [draw](Window& w) {
            w.ChangeBrush(Brush(Color(255, 255, 0)));
            // Keeps an outline off the yellow area. The null pen is still selected when draw runs,
            // so a drawing made of lines has to choose its own.
            w.ChangePen(Pen::Null());
            w.PaintRectangle(Rectangle(0, 0, 200, 150));
            draw(w);
        });
    }
};

TEST_F(FramesTest, RaisedFrameIsWhiteTopLeftAndBlackBottomRight)
{
    PaintedFrame frame;
    PaintOnYellow(frame, [](Window& w) { DrawRaisedFrame(w, Point(10, 50), Point(60, 10)); });
    EXPECT_EQ(PixelAt(frame, Point(10, 30)), drawtest::kWhitePixel);  // left
    EXPECT_EQ(PixelAt(frame, Point(30, 49)), drawtest::kWhitePixel);  // top
    EXPECT_EQ(PixelAt(frame, Point(30, 10)), drawtest::kBlackPixel);  // bottom
    EXPECT_EQ(PixelAt(frame, Point(59, 30)), drawtest::kBlackPixel);  // right
    EXPECT_EQ(PixelAt(frame, Point(10, 10)), drawtest::kBlackPixel);  // the bottom line is drawn last
    // The inside stays unpainted, and the corner coordinates x = 60 and y = 50 are themselves
    // outside the frame: its last column is 59 and its top row 49.
    EXPECT_EQ(PixelAt(frame, Point(30, 30)), kYellowPixel);
    EXPECT_EQ(PixelAt(frame, Point(60, 30)), kYellowPixel);
    EXPECT_EQ(PixelAt(frame, Point(30, 50)), kYellowPixel);
    EXPECT_EQ(GetPenColor(1).Red(), 0);
    EXPECT_EQ(frame.GetPen(), *GetPen(1, false));
}

TEST_F(FramesTest, BevelFrameHasThicknessAndSwapsColoursWhenSunken)
{
    for (bool raised : {true, false}) {
        SCOPED_TRACE(raised ? "raised" : "sunken");
        // Named for the raised case: light is the colour expected at the left and top, so it is
        // grey when the frame is sunken.
        const uint32_t light = raised ? drawtest::kWhitePixel : kGreyPixel;
        const uint32_t dark = raised ? kGreyPixel : drawtest::kWhitePixel;
        PaintedFrame frame;
        PaintOnYellow(frame, [raised](Window& w) { DrawBevelFrame(w, Point(10, 50), Point(60, 10), 2, raised); });
        // Thickness 2 grows inwards: columns 10 and 11 on the left, 59 and 58 on the right, with
        // 12 and 57 yellow again.
        EXPECT_EQ(PixelAt(frame, Point(10, 30)), light);
        EXPECT_EQ(PixelAt(frame, Point(11, 30)), light);
        EXPECT_EQ(PixelAt(frame, Point(12, 30)), kYellowPixel);
        EXPECT_EQ(PixelAt(frame, Point(30, 49)), light);
        EXPECT_EQ(PixelAt(frame, Point(30, 48)), light);
        EXPECT_EQ(PixelAt(frame, Point(30, 47)), kYellowPixel);
        EXPECT_EQ(PixelAt(frame, Point(30, 10)), dark);
        EXPECT_EQ(PixelAt(frame, Point(30, 11)), dark);
        EXPECT_EQ(PixelAt(frame, Point(30, 12)), kYellowPixel);
        EXPECT_EQ(PixelAt(frame, Point(59, 30)), dark);
        EXPECT_EQ(PixelAt(frame, Point(58, 30)), dark);
        EXPECT_EQ(PixelAt(frame, Point(57, 30)), kYellowPixel);
        EXPECT_EQ(frame.GetPen().Style(), win::PS_NULL);
    }
}

TEST_F(FramesTest, BevelOfThicknessZeroDrawsNothingButSelectsNoPen)
{
    PaintedFrame frame;
    PaintOnYellow(frame, [](Window& w) {
        // PaintOnYellow leaves a null pen, so without this black one the PS_NULL check below would
        // pass even if DrawBevelFrame never touched the pen.
        w.ChangePen(Pen(Color(0, 0, 0)));
        DrawBevelFrame(w, Point(10, 50), Point(60, 10), 0, true);
    });
    EXPECT_EQ(PixelAt(frame, Point(10, 30)), kYellowPixel);
    EXPECT_EQ(PixelAt(frame, Point(30, 10)), kYellowPixel);
    EXPECT_EQ(frame.GetPen().Style(), win::PS_NULL);
}

struct HatchCase {
    const char* name;
    FillPattern pattern;
    int16_t spacing;
    int16_t right;
    const char* row;  // canvas row y = 20, x = 0 .. 19
};

TEST_F(FramesTest, VerticalHatchesAtTheirSpacing)
{
    // With spacing 4 the thin lines leave four blank columns between them and stand at x = 5, 10,
    // 15. Medium pairs keep the same gap, so they repeat every 6: 5-6, 11-12, 17-18. Thick uses a
    // gap of 4 / 2 = 2, giving 3, 6, 9 and so on. A width of 4 ends before the first thin line at
    // 5.
    const HatchCase cases[] = {
        {"thin", kPatternThinHatch, 4, 20, ".....#....#....#...."},
        {"medium pairs", kPatternMediumHatch, 4, 20, ".....##....##....##."},
        {"thick halves the spacing", kPatternThickHatch, 4, 20, "...#..#..#..#..#..#."},
        {"narrower than the spacing", kPatternThinHatch, 4, 4, "...................."},
        {"blank", kPatternBlank, 4, 20, "...................."},
        {"solid", kPatternSolid, 4, 20, "...................."},
        {"unknown", 12, 4, 20, "...................."},
    };
    for (const HatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedFrame frame;
        Paint(frame, [&](Window& w) {
            w.ChangePen(Pen(Color(0, 0, 0)));
            HatchRectangle(w, Point(0, 30), Point(c.right, 10), c.spacing, c.pattern);
        });
        EXPECT_EQ(Row(frame, 20, 0, 19), c.row);
        // Lines run from the top down to just above bottom + 1.
        if (c.pattern == kPatternThinHatch && c.right == 20) {
            EXPECT_EQ(Row(frame, 30, 0, 19), c.row);
            EXPECT_EQ(Row(frame, 12, 0, 19), c.row);
            EXPECT_EQ(Row(frame, 11, 0, 19), "....................");
        }
    }
}

// The pixels of the diagonal lines as a set of canvas points: lines of slope 1 (rising) or -1
// whose left ends lie every spacing + 1 units along the bottom (rising) or top (falling) edge,
// clipped to the rectangle, each without its last point.
std::set<std::pair<int, int>> DiagonalPixels(int left, int top, int right, int bottom, int d, bool rising, bool falling)
{
    // For (5, 40) to (45, 10) and d = 5: r = 44, b = 11, h = 29. Origins start at -18, left of the
    // rectangle, because a line from there still crosses its left edge: x runs from 5 to 10, and
    // rising y from 34 to 39. Origins beyond r leave the inner loop empty.
    std::set<std::pair<int, int>> pixels;
    const int r = right - 1, b = bottom + 1, h = top - b;
    for (int origin = left + d - h + 1; origin - 1 < r + h; origin += d + 1)
        for (int x = std::max(origin, left); x < std::min(origin + h, r); ++x) {
            if (rising)
                pixels.insert({x, b + (x - origin)});
            if (falling)
                pixels.insert({x, top - (x - origin)});
        }
    return pixels;
}

TEST_F(FramesTest, DiagonalHatchesAreClippedToTheRectangle)
{
    struct Case {
        const char* name;
        FillPattern pattern;
        bool rising, falling;
    } cases[] = {
        {"diagonal 1", kPatternDiagonal1, true, false},
        {"diagonal 2", kPatternDiagonal2, false, true},
        {"cross", kPatternCrossHatch, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedFrame frame;
        Paint(frame, [&](Window& w) {
            w.ChangePen(Pen(Color(0, 0, 0)));
            HatchRectangle(w, Point(5, 40), Point(45, 10), 5, c.pattern);
        });
        const auto expected = DiagonalPixels(5, 40, 45, 10, 5, c.rising, c.falling);
        // Guards against a pass in which both sets are empty.
        ASSERT_FALSE(expected.empty());
        std::set<std::pair<int, int>> drawn;
        // The scan reaches beyond the rectangle on all sides, so a line that is not clipped adds
        // points and fails the comparison.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (PixelAt(frame, Point(int16_t(x), int16_t(y))) != drawtest::kWhitePixel)
                    drawn.insert({x, y});
        EXPECT_EQ(drawn, expected);
    }
}

}  // namespace
