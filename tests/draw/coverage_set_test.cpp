// Covered areas: polygons are kept newest first, and lines are drawn around them in pieces.
#include <gtest/gtest.h>

#include "draw/coverage_set.h"
#include "tests/draw/draw_test_support.h"

namespace {

using namespace drawtest;

TEST(CoverageSetTest, AddingPolygons)
{
    CoverageSet set;
    EXPECT_FALSE(set.AddRectangle(win::POINT{10, 20}, win::POINT{10, 0}));  // left equal to right
    EXPECT_FALSE(set.AddRectangle(win::POINT{10, 0}, win::POINT{20, 0}));   // no height
    EXPECT_FALSE(set.AddRectangle(win::POINT{10, 0}, win::POINT{20, 10}));  // bottom above top
    EXPECT_EQ(set.PolygonCount(), 0);
    EXPECT_TRUE(set.AddRectangle(win::POINT{10, 20}, win::POINT{30, 0}));
    const win::POINT triangle[] = {{0, 0}, {5, 5}, {10, 0}};
    EXPECT_TRUE(set.AddPoints(triangle, 3));
    EXPECT_FALSE(set.AddPoints(triangle, 0));
    EXPECT_FALSE(set.AddPolygon(new CoveredPolygon));  // no points: freed
    ASSERT_EQ(set.PolygonCount(), 2);
    const CoveredPolygon* newest = set.FirstPolygon();
    EXPECT_EQ(newest->count, 3);
    const auto* box = static_cast<const CoveredPolygon*>(newest->next);
    ASSERT_EQ(box->count, 4);
    // Clockwise from the top-left.
    EXPECT_EQ(box->points[0].x, 10);
    EXPECT_EQ(box->points[0].y, 20);
    EXPECT_EQ(box->points[1].x, 30);
    EXPECT_EQ(box->points[1].y, 20);
    EXPECT_EQ(box->points[2].x, 30);
    EXPECT_EQ(box->points[2].y, 0);
    EXPECT_EQ(box->points[3].x, 10);
    EXPECT_EQ(box->points[3].y, 0);
    set.Clear();
    EXPECT_EQ(set.PolygonCount(), 0);
}

class DrawLineAroundTest : public WindowTest {};

TEST_F(DrawLineAroundTest, LinesHaveGapsWhereTheyCrossCoveredAreas)
{
    PaintedFrame frame;
    Paint(frame, [](Window& w) {
        CoverageSet set;
        set.AddRectangle(win::POINT{40, 60}, win::POINT{60, 40});
        set.AddRectangle(win::POINT{100, 60}, win::POINT{120, 40});
        w.ChangePen(Pen(Color(0, 0, 0)));
        set.DrawLineAround(w, win::POINT{20, 50}, win::POINT{140, 50});  // crosses both
        set.DrawLineAround(w, win::POINT{20, 30}, win::POINT{50, 30});   // misses both
        set.DrawLineAround(w, win::POINT{80, 45}, win::POINT{110, 45});  // ends inside one
        set.DrawLineAround(w, win::POINT{42, 55}, win::POINT{58, 55});   // wholly inside
    });
    // Crossing: drawn up to each box's edge and on from the other edge.
    EXPECT_EQ(Row(frame, 50, 18, 22), "..###");
    EXPECT_EQ(Row(frame, 50, 38, 42), "##...");
    EXPECT_EQ(Row(frame, 50, 50, 50), ".");
    EXPECT_EQ(Row(frame, 50, 58, 62), "..###");
    EXPECT_EQ(Row(frame, 50, 110, 110), ".");
    EXPECT_EQ(Row(frame, 50, 121, 139), std::string(19, '#'));
    EXPECT_EQ(Row(frame, 30, 20, 49), std::string(30, '#'));
    EXPECT_EQ(Row(frame, 45, 80, 99), std::string(20, '#'));
    EXPECT_EQ(Row(frame, 45, 101, 112), std::string(12, '.'));
    EXPECT_EQ(Row(frame, 55, 40, 60), std::string(21, '.'));
}

}  // namespace
