// Dash lines: run lengths by style and percentage, and the pixels drawn on a window.
#include <gtest/gtest.h>

#include <array>

#include "draw/dash_line.h"
#include "tests/draw/draw_test_support.h"

namespace {

using namespace drawtest;

// A run is the style's length times the percentage, cut to whole pixels: style 1 at 50 percent
// turns 7 and 3 into 3 and 1. A run that would come to zero or less is raised to 1, but the unused
// places behind the style's own runs stay 0.
TEST(DashLinePatternTest, RunLengthsScaleAndStayAtLeastOne)
{
    using Runs = std::array<int16_t, 7>;
    struct Case {
        int16_t style, percent;
        Runs runs;
    };
    const Case cases[] = {
        {1, 100, {7, 3, 0, 0, 0, 0, 0}},  {2, 100, {2, 3, 0, 0, 0, 0, 0}},
        {3, 100, {6, 3, 2, 3, 0, 0, 0}},  {4, 100, {5, 3, 1, 3, 1, 3, 0}},
        {0, 100, {10, 0, 0, 0, 0, 0, 0}}, {5, 100, {10, 0, 0, 0, 0, 0, 0}},
        {2, 20, {1, 1, 0, 0, 0, 0, 0}},   {1, 50, {3, 1, 0, 0, 0, 0, 0}},
        {3, 300, {18, 9, 6, 9, 0, 0, 0}}, {4, 0, {1, 1, 1, 1, 1, 1, 0}},
        {1, -50, {1, 1, 0, 0, 0, 0, 0}},  {1, 10000, {700, 300, 0, 0, 0, 0, 0}},  // beyond 16-bit products: no wrap
    };
    for (const Case& c : cases) {
        DashLine line;
        line.SetPattern(c.style, c.percent);
        EXPECT_EQ(line.Pattern(), c.runs) << c.style << " at " << c.percent;
    }
}

class DashLineTest : public WindowTest {
protected:
    // Draws the segments with one DashLine in black and answers the frame for inspection.
    void DrawDashes(PaintedFrame& frame, int16_t style, int16_t percent, std::vector<std::pair<Point, Point>> segments)
    {
        // The frame keeps this callable and runs it at each expose, so it holds its own copies of
        // the arguments. The DashLine is made inside it, so a repaint starts again at the first
        // dash.
        Paint(frame, [=](Window& w) {
            w.ChangePen(Pen(Color(0, 0, 0)));
            DashLine line;
            line.SetPattern(style, percent);
            for (const auto& [from, to] : segments)
                line.Draw(&w, from, to);
        });
    }
};

TEST_F(DashLineTest, DottedLinesDrawTwoPixelDashesWithThreePixelGaps)
{
    PaintedFrame frame;
    DrawDashes(frame, 2, 100, {{Point(10, 20), Point(40, 20)}});
    // The end point is not drawn: the 30 pixels from 10 to 39 hold six periods of five.
    EXPECT_EQ(Row(frame, 20, 8, 41), "..##...##...##...##...##...##.....");
    EXPECT_EQ(Row(frame, 21, 8, 41), std::string(34, '.'));
}

TEST_F(DashLineTest, AtTwentyPercentEveryOtherPixel)
{
    PaintedFrame frame;
    DrawDashes(frame, 2, 20, {{Point(10, 20), Point(20, 20)}});
    EXPECT_EQ(Row(frame, 20, 9, 21), ".#.#.#.#.#...");
}

TEST_F(DashLineTest, ACutShortLastDashIsStillDrawn)
{
    PaintedFrame frame;
    DrawDashes(frame, 1, 100, {{Point(10, 20), Point(22, 20)}});
    // Twelve pixels take a dash of 7, a gap of 3 and only 2 pixels of the next dash.
    EXPECT_EQ(Row(frame, 20, 10, 23), "#######...##..");
}

TEST_F(DashLineTest, TheRhythmCarriesOverToTheNextSegment)
{
    PaintedFrame frame;
    // The first segment uses 4 pixels of the 7-pixel dash, so the second begins with the 3 left
    // over, then the gap, then 4 pixels of a new dash.
    DrawDashes(frame, 1, 100, {{Point(10, 20), Point(14, 20)}, {Point(14, 20), Point(24, 20)}});
    EXPECT_EQ(Row(frame, 20, 10, 25), "#######...####..");
}

TEST_F(DashLineTest, VerticalAndDashDotLines)
{
    PaintedFrame frame;
    DrawDashes(frame, 3, 100, {{Point(30, 10), Point(30, 40)}});
    std::string column;
    for (int16_t y = 10; y < 40; ++y)
        column += PixelAt(frame, Point(30, y)) == kWhitePixel ? '.' : '#';
    // One period is 6 + 3 + 2 + 3 = 14 pixels, so 30 pixels hold two periods and the first 2
    // pixels of a third.
    EXPECT_EQ(column, "######...##...######...##...##");
}

TEST_F(DashLineTest, SolidStyleDrawsTheWholeSegment)
{
    PaintedFrame frame;
    DrawDashes(frame, 0, 100, {{Point(10, 20), Point(35, 20)}});
    EXPECT_EQ(Row(frame, 20, 9, 35), "." + std::string(25, '#') + ".");
}

}  // namespace
