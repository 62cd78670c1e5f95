// The pixels of a line inside a window, found without stepping through the others, must be
// those the stepper gives, with the same step counts.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/gdi/painter.h"

using namespace win::gdi;

namespace {

using Visit = std::tuple<int64_t, int32_t, int32_t>;

std::vector<Visit> SteppedInside(IntPoint a, IntPoint b, const IntRect& window)
{
    std::vector<Visit> out;
    const std::vector<IntPoint> pixels = LinePixels(a, b);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const IntPoint p = pixels[i];
        if (p.x >= window.left && p.x < window.right && p.y >= window.top && p.y < window.bottom)
            out.emplace_back(int64_t(i), p.x, p.y);
    }
    return out;
}

std::vector<Visit> FoundInside(IntPoint a, IntPoint b, const IntRect& window)
{
    std::vector<Visit> out;
    ForEachLinePixelIn(a, b, window, [&](int64_t step, int32_t x, int32_t y) { out.emplace_back(step, x, y); });
    return out;
}

}  // namespace

TEST(LinePixels, ThoseInsideAWindowAreTheSteppedOnes)
{
    // Ends inside, on the edges of, beside and far around the window, in every direction:
    // lines crossing it, ending in it, passing by it on either side and missing it whole.
    const IntRect window{10, 5, 30, 20};
    const int32_t xs[] = {-40, 0, 9, 10, 17, 29, 30, 31, 75};
    const int32_t ys[] = {-30, 4, 5, 12, 19, 20, 21, 60};
    std::vector<IntPoint> ends;
    for (int32_t x : xs)
        for (int32_t y : ys)
            ends.push_back({x, y});
    int withPixels = 0;
    for (const IntPoint& a : ends)
        for (const IntPoint& b : ends) {
            const std::vector<Visit> expected = SteppedInside(a, b, window);
            EXPECT_EQ(FoundInside(a, b, window), expected) << a.x << "," << a.y << " to " << b.x << "," << b.y;
            withPixels += expected.empty() ? 0 : 1;
        }
    // Both kinds are among the cases.
    EXPECT_GT(withPixels, 1000);
    EXPECT_LT(withPixels, int(ends.size() * ends.size()) - 1000);
}
