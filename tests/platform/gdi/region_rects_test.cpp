// A region made from rectangles: the union of them in its banded form, whatever their order,
// whether they come banded already (as a region object stores them) or anyhow.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gdi/region.h"

using namespace win::gdi;

namespace {

struct RectsCase {
    const char* name;
    std::vector<IntRect> rects;
};

bool InAny(const std::vector<IntRect>& rects, int32_t x, int32_t y)
{
    return std::any_of(rects.begin(), rects.end(),
                       [&](const IntRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

const RectsCase kCases[] = {
    {"banded, with gaps between bands and spans", {{0, 0, 4, 2}, {6, 0, 9, 2}, {1, 3, 8, 5}, {0, 7, 2, 8}}},
    {"banded, equal bands one on the other", {{0, 0, 4, 2}, {6, 0, 9, 2}, {0, 2, 4, 3}, {6, 2, 9, 3}, {1, 3, 5, 6}}},
    {"banded rows of one pixel, as a figure's", {{2, 0, 6, 1}, {1, 1, 7, 2}, {1, 2, 7, 3}, {2, 3, 6, 4}}},
    {"spans that touch in a band", {{0, 0, 3, 2}, {3, 0, 6, 2}, {8, 0, 9, 2}}},
    {"spans that overlap in a band", {{0, 0, 5, 2}, {3, 0, 7, 2}}},
    {"spans out of order in a band", {{6, 0, 9, 2}, {0, 0, 4, 2}}},
    {"bands that overlap", {{0, 0, 4, 3}, {2, 2, 6, 5}}},
    {"bands out of order", {{0, 4, 3, 6}, {1, 0, 5, 2}}},
    {"empty rectangles among them", {{0, 0, 0, 4}, {1, 1, 3, 3}, {5, 5, 4, 6}}},
    {"one rectangle", {{-3, -2, 4, 1}}},
    {"none", {}},
};

}  // namespace

TEST(RegionRects, TheUnionInBandsWhateverTheOrder)
{
    for (const RectsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Region region = Region::FromRects(c.rects);
        for (int32_t y = -4; y < 10; ++y)
            for (int32_t x = -4; x < 11; ++x)
                EXPECT_EQ(region.Contains(x, y), InAny(c.rects, x, y)) << x << ", " << y;
        // The same rectangles in the other order give the same rectangles of the region.
        std::vector<IntRect> reversed(c.rects.rbegin(), c.rects.rend());
        EXPECT_EQ(Region::FromRects(reversed).Rects(), region.Rects());
        // Banded: bands one below the other, spans apart, no band the same as the one above.
        const std::vector<IntRect>& rs = region.Rects();
        for (size_t i = 1; i < rs.size(); ++i) {
            const bool sameBand = rs[i].top == rs[i - 1].top && rs[i].bottom == rs[i - 1].bottom;
            EXPECT_TRUE(sameBand ? rs[i].left > rs[i - 1].right : rs[i].top >= rs[i - 1].bottom) << i;
        }
    }
    // Equal bands one on the other are merged: two rectangles, not four.
    EXPECT_EQ(Region::FromRects(kCases[1].rects).Rects(),
              (std::vector<IntRect>{{0, 0, 4, 3}, {6, 0, 9, 3}, {1, 3, 5, 6}}));
}

TEST(RegionRects, MoreRectanglesThanAllowedAreRefusedInEitherOrder)
{
    const std::vector<IntRect> banded{{0, 0, 2, 1}, {4, 0, 6, 1}, {0, 1, 2, 2}, {4, 1, 6, 2}, {1, 3, 2, 4}};
    const std::vector<IntRect> reversed(banded.rbegin(), banded.rend());
    for (const auto* rects : {&banded, &reversed}) {
        Region out(IntRect{0, 0, 1, 1});
        EXPECT_FALSE(Region::FromRects(*rects, 4, out));
        EXPECT_EQ(out, Region(IntRect{0, 0, 1, 1}));  // untouched
        ASSERT_TRUE(Region::FromRects(*rects, 5, out));
        EXPECT_EQ(out.Rects().size(), 3u);
    }
}
