// A polygon's region holds the pixels whose centres lie inside it under its fill mode: checked
// pixel by pixel against the winding of the polygon round each centre.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gdi/region.h"

using namespace win::gdi;

namespace {

using Vertices = std::vector<std::pair<double, double>>;

// Whether the centre (cx, cy) lies inside: the edges crossing its row (the row's centre line
// at or past an edge's upper end, before its lower end) at or left of the centre, counted by
// direction under winding, else by number.
bool CentreInside(const Vertices& points, bool winding, double cx, double cy)
{
    int wind = 0, crossings = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        if (a.second == b.second)
            continue;
        const bool down = b.second > a.second;
        const double y0 = down ? a.second : b.second, y1 = down ? b.second : a.second;
        if (cy < y0 || cy >= y1)
            continue;
        const double x = a.first + (cy - a.second) * (b.first - a.first) / (b.second - a.second);
        if (x <= cx) {
            wind += down ? 1 : -1;
            ++crossings;
        }
    }
    return winding ? wind != 0 : (crossings & 1) != 0;
}

void ExpectPixelsInside(const Vertices& points, bool winding, const IntRect* rows, const IntRect& area)
{
    const Region region = Region::Polygon(points, winding, rows);
    int inside = 0;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x) {
            const bool inRows = !rows || (y >= rows->top && y < rows->bottom);
            const bool expected = inRows && CentreInside(points, winding, x + 0.5, y + 0.5);
            inside += expected ? 1 : 0;
            ASSERT_EQ(region.Contains(x, y), expected) << x << ", " << y << (winding ? " winding" : " alternate");
        }
    // Nothing lies outside the area the figure spans.
    EXPECT_EQ(region.Intersected(area), region);
    EXPECT_GT(inside, 0);
}

// Vertices from a fixed sequence, within [-5, 45) on each axis; every other one on a pixel
// centre, so that centre lines meet vertices and level edges.
Vertices Scattered(uint32_t& seed, size_t count)
{
    Vertices v;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = double((seed >> 8) % 50) - 5, y = double((seed >> 20) % 50) - 5;
        v.emplace_back(i % 2 ? x + 0.5 : x, i % 2 ? y + 0.5 : y);
    }
    return v;
}

}  // namespace

TEST(RegionPolygon, HoldsThePixelsWhoseCentresLieInside)
{
    const IntRect area{-6, -6, 46, 46};
    const IntRect rows{3, 7, 40, 31};
    uint32_t seed = 7;
    for (int figure = 0; figure < 60; ++figure) {
        const Vertices points = Scattered(seed, 3 + size_t(figure % 10));
        for (const bool winding : {false, true}) {
            ExpectPixelsInside(points, winding, nullptr, area);
            ExpectPixelsInside(points, winding, &rows, area);
        }
    }
}

TEST(RegionPolygon, AFigureOfThousandsOfPointsFillsAsItsOutlineSays)
{
    // A star of 4,000 points about (20, 20), wound twice so that the fill modes differ in the
    // middle, and a level edge across its top.
    Vertices star;
    for (int i = 0; i < 4000; ++i) {
        const double a = 2 * 2 * M_PI * i / 4000, r = i % 2 ? 18.3 : 9.1;
        star.emplace_back(20 + r * std::cos(a), 20 + r * std::sin(a));
    }
    star.emplace_back(38.0, 1.5);
    star.emplace_back(2.0, 1.5);
    for (const bool winding : {false, true})
        ExpectPixelsInside(star, winding, nullptr, {-2, -2, 42, 42});
}
