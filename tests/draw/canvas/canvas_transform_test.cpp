// The view-to-device mapping of a page canvas and the percent of its scaled fonts.
#include <gtest/gtest.h>

#include "draw/canvas_transform.h"

namespace {

TEST(CanvasTransformTest, OriginIsAddedBeforeScalingAndShiftAfter)
{
    CanvasTransform t;
    t.effectiveScale = 0.25;
    t.origin = Point(30, 20);
    t.shift = Point(8, 6);
    // (100 + 30) x 0.25 = 32.5 -> 32, + 8; (40 + 20) x 0.25 = 15, + 6.
    EXPECT_EQ(t.ToDevice(Point(100, 40)), Point(40, 21));
    EXPECT_EQ(t.Length(10), 2);
}

TEST(CanvasTransformTest, TruncationIsTowardZeroAndResultsStayInSixteenBits)
{
    CanvasTransform t;
    t.effectiveScale = 0.5;
    EXPECT_EQ(t.ToDevice(Point(-3, 3)), Point(-1, 1));
    t.effectiveScale = 4.0;
    t.shift = Point(100, -100);
    EXPECT_EQ(t.ToDevice(Point(20000, -20000)), Point(32767, -32768));
}

TEST(CanvasTransformTest, RectanglesAreTransformedCornerByCorner)
{
    CanvasTransform t;
    t.effectiveScale = 1.5;
    t.origin = Point(1, 0);
    // Left-bottom (3, 2) -> (6, 3); right-top (9, 7) -> (15, 10).
    EXPECT_EQ(t.ToDevice(Rectangle(3, 2, 6, 5)), Rectangle(6, 3, 9, 7));
}

TEST(CanvasTransformTest, FontScalePercent)
{
    struct Case {
        double effective;
        bool scaling;
        double pageScale;
        int16_t percent;
    } cases[] = {
        {1.0, true, 1.0, 100},
        {0.25, true, 1.0, 25},
        {0.333, true, 1.0, 33},
        // Headers at natural size on a page printed at half size: 0.5 x 2.
        {0.5, false, 2.0, 100},
        {0.5, true, 2.0, 50},
        // Never below 1.
        {0.001, true, 1.0, 1},
        {0.0, true, 1.0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontScalePercent(c.effective, c.scaling, c.pageScale), c.percent) << c.effective;
}

}  // namespace
