/*
 * Checks the set arithmetic of RectRegion, which holds an area of pixels made of PixelBox
 * rectangles. The tests change a region in place, then compare its area, bounds and single points.
 * Right and bottom edges are exclusive, so {0, 0, 10, 10} has 100 pixels.
 */
#include "platform/user/rect_region.h"

#include <gtest/gtest.h>

namespace {

using win::user::PixelBox;
using win::user::RectRegion;

TEST(RectRegionTest, UnionCountsOverlapsOnce)
{
    RectRegion r(PixelBox{0, 0, 10, 10});
    r.Add(PixelBox{5, 5, 15, 15});
    EXPECT_EQ(r.Area(), 100 + 100 - 25);
    EXPECT_EQ(r.Bounds(), (PixelBox{0, 0, 15, 15}));
    EXPECT_TRUE(r.Contains(12, 12));
    // Inside the bounds but in neither box, so the bounds alone cannot answer this.
    EXPECT_FALSE(r.Contains(12, 2));
    r.Add(PixelBox{2, 2, 4, 4});  // already inside
    EXPECT_EQ(r.Area(), 175);
}

TEST(RectRegionTest, SubtractingAHoleLeavesTheRing)
{
    RectRegion r(PixelBox{0, 0, 10, 10});
    r.Subtract(PixelBox{3, 3, 7, 7});
    EXPECT_EQ(r.Area(), 100 - 16);
    EXPECT_FALSE(r.Contains(5, 5));
    EXPECT_TRUE(r.Contains(0, 5));
    EXPECT_EQ(r.Bounds(), (PixelBox{0, 0, 10, 10}));
    r.Subtract(PixelBox{-5, -5, 20, 20});
    EXPECT_TRUE(r.Empty());
}

TEST(RectRegionTest, IntersectAndOffset)
{
    RectRegion r(PixelBox{0, 0, 10, 10});
    r.Add(PixelBox{20, 0, 30, 10});
    r.Intersect(PixelBox{5, 0, 25, 5});
    // The cut keeps x 5 to 10 of the first box and 20 to 25 of the second, each 5 rows high.
    EXPECT_EQ(r.Area(), 25 + 25);
    r.Offset(100, 200);
    EXPECT_TRUE(r.Contains(105, 200));
    EXPECT_FALSE(r.Overlaps(PixelBox{0, 0, 100, 100}));
    EXPECT_TRUE(RectRegion(PixelBox{5, 5, 5, 9}).Empty());  // no width, no area
}

TEST(RectRegionTest, RectsOutsideSixteenBitsAreClampedNotWrapped)
{
    // RECT holds 16-bit values; wrapping would turn -40000 into 25536 and swap the edges.
    const win::RECT r = PixelBox{-40000, 0, 40000, 10}.ToRect();
    EXPECT_EQ(r.left, -32768);
    EXPECT_EQ(r.right, 32767);
}

}  // namespace
