// Plane geometry: sides, crossings, clipping to half-planes, rectangles and polygons, hit
// tests and rectangle overlap.
#include <gtest/gtest.h>

#include "draw/geometry.h"

namespace {

TEST(SideOfLineTest, RightSideAndTheLineItselfCount)
{
    struct Case {
        DoublePoint p;
        bool expected;
    };
    const DoublePoint a{0, 0}, b{10, 0};  // along +x: the right side is below
    const Case cases[] = {{{5, -1}, true}, {{5, 0}, true}, {{20, 0}, true}, {{5, 1}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(SideOfLine(c.p, a, b), c.expected) << c.p.x << "," << c.p.y;
}

TEST(LineIntersectionTest, Cases)
{
    struct Case {
        DoublePoint a, b, c, d;
        bool found;
        DoublePoint at;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10}, {0, 5}, {10, 15}, false, {}},     // parallel sloped
        {{3, 0}, {3, 9}, {5, 1}, {5, 8}, false, {}},         // both vertical
        {{0, 4}, {10, 4}, {6, -2}, {6, 20}, true, {6, 4}},   // horizontal and vertical
        {{7, -5}, {7, 5}, {0, 0}, {10, 20}, true, {7, 14}},  // first vertical
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},  // two slopes
        {{0, 2}, {4, 2}, {1, 5}, {1, 5.5}, true, {1, 2}},
    };
    for (const Case& c : cases) {
        DoublePoint out{-99, -99};
        EXPECT_EQ(LineIntersection(c.a, c.b, c.c, c.d, &out), c.found);
        if (c.found) {
            EXPECT_DOUBLE_EQ(out.x, c.at.x);
            EXPECT_DOUBLE_EQ(out.y, c.at.y);
        }
    }
}

TEST(ClipSegmentToHalfPlaneTest, KeepsTheInsidePart)
{
    // Edge along -y at x = 0 going down: inside (right of the edge) is x <= 0... check with
    // the rule itself: (0,10)->(0,0), a point (-5, 5) gives (0)(..) - (-10)(-5) = -50: inside.
    const DoublePoint e1{0, 10}, e2{0, 0};
    DoublePoint p{-5, 5}, q{-1, 2};
    EXPECT_FALSE(ClipSegmentToHalfPlane(&p, &q, e1, e2));
    EXPECT_EQ(p, (DoublePoint{-5, 5}));
    EXPECT_EQ(q, (DoublePoint{-1, 2}));
    p = {5, 5};
    q = {6, 1};
    EXPECT_TRUE(ClipSegmentToHalfPlane(&p, &q, e1, e2));
    p = {-4, 2};
    q = {4, 6};
    EXPECT_FALSE(ClipSegmentToHalfPlane(&p, &q, e1, e2));
    EXPECT_EQ(p, (DoublePoint{-4, 2}));
    EXPECT_DOUBLE_EQ(q.x, 0);
    EXPECT_DOUBLE_EQ(q.y, 4);
}

const RectD kBox{/*top*/ 20, /*left*/ 10, /*bottom*/ 0, /*right*/ 30};

TEST(ClipSegmentToRectTest, VisiblePartOnly)
{
    struct Case {
        DoublePoint p, q;
        bool visible;
        DoublePoint p2, q2;
    };
    const Case cases[] = {
        {{0, 30}, {40, 25}, false, {}, {}},              // wholly above
        {{20, 10}, {40, 10}, true, {20, 10}, {30, 10}},  // inside to outside: cut at the right
        {{0, 10}, {40, 10}, true, {10, 10}, {30, 10}},   // across both sides
        {{12, 5}, {18, 15}, true, {12, 5}, {18, 15}},    // wholly inside
        {{20, -10}, {20, 40}, true, {20, 0}, {20, 20}},  // vertical through
    };
    for (const Case& c : cases) {
        DoublePoint p = c.p, q = c.q;
        EXPECT_EQ(ClipSegmentToRect(kBox, &p, &q, false), c.visible);
        if (c.visible) {
            EXPECT_DOUBLE_EQ(p.x, c.p2.x);
            EXPECT_DOUBLE_EQ(p.y, c.p2.y);
            EXPECT_DOUBLE_EQ(q.x, c.q2.x);
            EXPECT_DOUBLE_EQ(q.y, c.q2.y);
        }
    }
}

TEST(ClipSegmentToRectTest, OutsidePartStartsAtTheBorder)
{
    struct Case {
        DoublePoint p, q;
        bool moved;
        DoublePoint p2, q2;
    };
    const Case cases[] = {
        {{12, 5}, {18, 15}, false, {12, 5}, {18, 15}},         // both inside
        {{0, 30}, {40, 30}, false, {0, 30}, {40, 30}},         // both outside
        {{10, 10}, {40, 10}, false, {10, 10}, {40, 10}},       // on the border is not inside
        {{20, 10}, {20, 50}, true, {20, 20}, {20, 50}},        // vertical, outside above
        {{20, 10}, {20, -50}, true, {20, 0}, {20, -50}},       // vertical, outside below
        {{20, 10}, {-5, 10}, true, {10, 10}, {-5, 10}},        // horizontal to the left
        {{40, 10}, {20, 10}, true, {40, 10}, {30, 10}},        // the inside end may be q
        {{20, 10}, {40, 15}, true, {30, 12.5}, {40, 15}},      // sloped through the right edge
        {{20, 10}, {25, 40}, true, {65.0 / 3, 20}, {25, 40}},  // steep: through the top
    };
    for (const Case& c : cases) {
        DoublePoint p = c.p, q = c.q;
        EXPECT_EQ(ClipSegmentToRect(kBox, &p, &q, true), c.moved);
        EXPECT_NEAR(p.x, c.p2.x, 1e-9);
        EXPECT_NEAR(p.y, c.p2.y, 1e-9);
        EXPECT_NEAR(q.x, c.q2.x, 1e-9);
        EXPECT_NEAR(q.y, c.q2.y, 1e-9);
    }
}

TEST(PointNearSegmentTest, ToleranceAndStrictEnds)
{
    struct Case {
        win::POINT p, a, b;
        bool near;
    };
    const Case cases[] = {
        {{50, 13}, {0, 10}, {100, 10}, true},   {{50, 14}, {0, 10}, {100, 10}, false},
        {{100, 10}, {0, 10}, {100, 10}, false},                                        // not strictly between the ends
        {{53, 50}, {50, 0}, {50, 100}, true},                                          // vertical
        {{54, 50}, {50, 0}, {50, 100}, false},  {{50, 52}, {0, 0}, {100, 100}, true},  // slope 1: measured along x
        {{50, 55}, {0, 0}, {100, 100}, false},  {{50, 27}, {0, 0}, {100, 50}, true},  // gentle slope: y at x = 50 is 25
        {{50, 30}, {0, 0}, {100, 50}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointNearSegment(c.p, c.a, c.b, 4), c.near) << c.p.x << "," << c.p.y;
}

TEST(IntersectRectanglesTest, OverlapOrZeros)
{
    win::RECT out{};
    IntersectRectangles(&out, RectD{20.9, 10.7, 0.2, 30.5}, win::POINT{15, 25}, win::POINT{40, 5});
    EXPECT_EQ(out.left, 15);
    EXPECT_EQ(out.right, 30);
    EXPECT_EQ(out.top, 20);
    EXPECT_EQ(out.bottom, 5);
    IntersectRectangles(&out, kBox, win::POINT{50, 25}, win::POINT{60, 5});
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(out.right, 0);
    EXPECT_EQ(out.bottom, 0);
}

TEST(PolygonExitPointTest, WhereTheSegmentLeaves)
{
    // Clockwise in y-up coordinates: top-left, top-right, bottom-right, bottom-left, closed.
    const DoublePoint square[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}};
    DoublePoint p{5, 5};
    PolygonExitPoint(&p, DoublePoint{25, 5}, square);
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 5);
    p = {5, 5};
    PolygonExitPoint(&p, DoublePoint{5, -20}, square);
    EXPECT_DOUBLE_EQ(p.x, 5);
    EXPECT_DOUBLE_EQ(p.y, 0);
}

const win::POINT kSquare[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};

TEST(ClipSegmentToPolygonTest, InsidePartRounded)
{
    win::POINT s{-5, 5}, e{15, 5};
    EXPECT_FALSE(ClipSegmentToPolygon(&s, &e, kSquare, 4));
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(s.y, 5);
    s = {-5, 20};
    e = {15, 20};
    EXPECT_TRUE(ClipSegmentToPolygon(&s, &e, kSquare, 4));
    // The closing edge (bottom-left to top-left) counts too.
    s = {-5, 3};
    e = {5, 3};
    EXPECT_FALSE(ClipSegmentToPolygon(&s, &e, kSquare, 4));
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(e.x, 5);
}

TEST(SegmentMissesPolygonBoxTest, Sides)
{
    struct Case {
        win::POINT s, e;
        bool misses;
    };
    const Case cases[] = {
        {{20, 0}, {30, 10}, true},                                 // all points left of the segment
        {{-30, 0}, {-20, 10}, true},                               // all right
        {{0, 20}, {10, 30}, true},                                 // all below
        {{0, -30}, {10, -20}, true},                               // all above
        {{-5, 5}, {15, 5}, false},   {{10, 10}, {20, 20}, false},  // touching a corner is not a miss
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentMissesPolygonBox(c.s, c.e, kSquare, 4), c.misses);
}

}  // namespace
