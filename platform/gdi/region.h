// An area of whole pixels kept as a list of non-overlapping rectangles in bands of equal top and
// bottom, sorted by top then left. Regions of the DC clip, window visibility and HRGN objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win::gdi {

struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const IntRect&) const = default;
};

IntRect Intersect(const IntRect& a, const IntRect& b);

struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class Region {
public:
    enum class Op { And, Or, Xor, Diff };

    Region() = default;
    explicit Region(const IntRect& rect);
    // Pixels whose centres lie inside; rows, when given, limits the lines worked out (a figure
    // far larger than the device costs only the part that can show).
    static Region Polygon(const std::vector<IntPoint>& points, bool winding, const IntRect* rows = nullptr);
    // The same with vertices anywhere, pixel centres at half units (x + 0.5, y + 0.5).
    static Region Polygon(const std::vector<std::pair<double, double>>& points, bool winding,
                          const IntRect* rows = nullptr);
    static Region Ellipse(const IntRect& bounds, const IntRect* rows = nullptr);
    // The union of any rectangles.
    static Region FromRects(std::vector<IntRect> rects);
    // The same, or false (out untouched) when the union would take more than maxRects
    // rectangles: overlapping rectangles can make a region of n rectangles need n * n.
    static bool FromRects(std::vector<IntRect> rects, size_t maxRects, Region& out);

    bool Empty() const { return rects_.empty(); }
    const std::vector<IntRect>& Rects() const { return rects_; }
    IntRect Bounds() const;
    bool Contains(int32_t x, int32_t y) const;
    bool Overlaps(const IntRect& rect) const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int16_t Complexity() const;

    Region Combine(const Region& other, Op op) const;
    Region Intersected(const IntRect& rect) const { return Combine(Region(rect), Op::And); }
    void Offset(int32_t dx, int32_t dy);
    bool operator==(const Region& other) const { return rects_ == other.rects_; }

private:
    // Builds a region from rows of spans, one row per pixel line starting at top.
    static Region FromRows(int32_t top, const std::vector<std::vector<std::pair<int32_t, int32_t>>>& rows);
    // Whether the rectangles are in the banded form already: bands one below the other, each
    // of rectangles of one top and bottom running left to right with a gap between each two.
    bool Banded() const;
    // The region of the rectangles (none empty), as or-ing them gives it, or false when that
    // takes more than maxRects rectangles before bands are merged.
    bool FromOwnRects(size_t maxRects, Region& out) const;
    // Combine, stopping with false once the result passes maxRects rectangles.
    bool Sweep(const Region& other, Op op, size_t maxRects, Region& out) const;
    // The region cut to a rectangle; the region must be in its banded form.
    Region ClippedTo(const IntRect& clip) const;
    void Normalize();
    std::vector<IntRect> rects_;
};

}  // namespace win::gdi
