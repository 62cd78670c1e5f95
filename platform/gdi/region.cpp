#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_types.h"

namespace win::gdi {

IntRect Intersect(const IntRect& a, const IntRect& b)
{
    IntRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    if (r.Empty())
        return IntRect{};
    return r;
}

Region::Region(const IntRect& rect)
{
    if (!rect.Empty())
        rects_.push_back(rect);
}

IntRect Region::Bounds() const
{
    if (rects_.empty())
        return IntRect{};
    IntRect b = rects_.front();
    for (const IntRect& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::Contains(int32_t x, int32_t y) const
{
    for (const IntRect& r : rects_)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

bool Region::Overlaps(const IntRect& rect) const
{
    for (const IntRect& r : rects_)
        if (!Intersect(r, rect).Empty())
            return true;
    return false;
}

int16_t Region::Complexity() const
{
    if (rects_.empty())
        return NULLREGION;
    return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::Offset(int32_t dx, int32_t dy)
{
    for (IntRect& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

namespace {

bool Apply(Region::Op op, bool a, bool b)
{
    switch (op) {
    case Region::Op::And:
        return a && b;
    case Region::Op::Or:
        return a || b;
    case Region::Op::Xor:
        return a != b;
    case Region::Op::Diff:
        return a && !b;
    }
    return false;
}

// Walks the bands of a set of rectangles from the top: the rectangles that cover each band.
class BandSweep {
public:
    explicit BandSweep(const std::vector<IntRect>& rects) : rects_(rects)
    {
        std::sort(rects_.begin(), rects_.end(), [](const IntRect& a, const IntRect& b) { return a.top < b.top; });
    }
    // The x intervals covering [top, ...) for a band starting at top; tops only grow.
    const std::vector<std::pair<int32_t, int32_t>>& SpansAt(int32_t top)
    {
        while (next_ < rects_.size() && rects_[next_].top <= top)
            active_.push_back(rects_[next_++]);
        active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const IntRect& r) { return r.bottom <= top; }),
                      active_.end());
        spans_.clear();
        for (const IntRect& r : active_)
            spans_.emplace_back(r.left, r.right);
        std::sort(spans_.begin(), spans_.end());
        return spans_;
    }

private:
    std::vector<IntRect> rects_;
    size_t next_ = 0;
    std::vector<IntRect> active_;
    std::vector<std::pair<int32_t, int32_t>> spans_;
};

// Whether x lies in one of the sorted spans, moving the cursor along as x grows.
bool Inside(const std::vector<std::pair<int32_t, int32_t>>& spans, int32_t x)
{
    for (const auto& s : spans) {
        if (s.first > x)
            break;
        if (x < s.second)
            return true;
    }
    return false;
}

}  // namespace

Region Region::Combine(const Region& other, Op op) const
{
    std::vector<int32_t> ys;
    ys.reserve(2 * (rects_.size() + other.rects_.size()));
    for (const IntRect& r : rects_) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    for (const IntRect& r : other.rects_) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    BandSweep sweepA(rects_), sweepB(other.rects_);
    Region result;
    std::vector<int32_t> xs;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int32_t top = ys[i], bottom = ys[i + 1];
        const auto a = sweepA.SpansAt(top);
        const auto& b = sweepB.SpansAt(top);
        if (a.empty() && b.empty())
            continue;
        xs.clear();
        for (auto& s : a) {
            xs.push_back(s.first);
            xs.push_back(s.second);
        }
        for (auto& s : b) {
            xs.push_back(s.first);
            xs.push_back(s.second);
        }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        int32_t runStart = 0;
        bool inRun = false;
        for (size_t j = 0; j + 1 < xs.size(); ++j) {
            const bool in = Apply(op, Inside(a, xs[j]), Inside(b, xs[j]));
            if (in && !inRun) {
                runStart = xs[j];
                inRun = true;
            }
            if (!in && inRun) {
                result.rects_.push_back({runStart, top, xs[j], bottom});
                inRun = false;
            }
        }
        if (inRun)
            result.rects_.push_back({runStart, top, xs.back(), bottom});
    }
    result.Normalize();
    return result;
}

void Region::Normalize()
{
    // Merge each band with the one right below it when their spans are the same.
    std::sort(rects_.begin(), rects_.end(),
              [](const IntRect& a, const IntRect& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    std::vector<IntRect> merged;
    size_t prevStart = 0, prevEnd = 0;  // the last band in merged
    size_t i = 0;
    while (i < rects_.size()) {
        size_t j = i;
        while (j < rects_.size() && rects_[j].top == rects_[i].top && rects_[j].bottom == rects_[i].bottom)
            ++j;
        bool same = prevEnd > prevStart && merged[prevStart].bottom == rects_[i].top && prevEnd - prevStart == j - i;
        for (size_t k = 0; same && k < j - i; ++k)
            same =
                merged[prevStart + k].left == rects_[i + k].left && merged[prevStart + k].right == rects_[i + k].right;
        if (same) {
            for (size_t k = prevStart; k < prevEnd; ++k)
                merged[k].bottom = rects_[i].bottom;
        } else {
            prevStart = merged.size();
            merged.insert(merged.end(), rects_.begin() + long(i), rects_.begin() + long(j));
            prevEnd = merged.size();
        }
        i = j;
    }
    rects_ = std::move(merged);
}

Region Region::FromRects(std::vector<IntRect> rects)
{
    Region r;
    for (const IntRect& x : rects)
        if (!x.Empty())
            r.rects_.push_back(x);
    return r.Combine(Region(), Op::Or);
}

Region Region::FromRows(int32_t top, const std::vector<std::vector<std::pair<int32_t, int32_t>>>& rows)
{
    Region r;
    for (size_t y = 0; y < rows.size(); ++y)
        for (const auto& s : rows[y])
            if (s.second > s.first)
                r.rects_.push_back({s.first, top + int32_t(y), s.second, top + int32_t(y) + 1});
    // Spans of one row may overlap; or-ing with nothing sorts them into bands.
    return r.Combine(Region(), Op::Or);
}

Region Region::Polygon(const std::vector<IntPoint>& points, bool winding, const IntRect* limit)
{
    std::vector<std::pair<double, double>> exact;
    exact.reserve(points.size());
    for (const IntPoint& p : points)
        exact.emplace_back(p.x, p.y);
    return Polygon(exact, winding, limit);
}

Region Region::Polygon(const std::vector<std::pair<double, double>>& points, bool winding, const IntRect* limit)
{
    if (points.size() < 3)
        return Region();
    double lowY = points[0].second, highY = points[0].second;
    for (const auto& p : points) {
        lowY = std::min(lowY, p.second);
        highY = std::max(highY, p.second);
    }
    // Rows whose centres can lie inside.
    int32_t minY = int32_t(std::floor(lowY - 0.5)), maxY = int32_t(std::ceil(highY + 0.5));
    if (limit) {
        minY = std::max(minY, limit->top);
        maxY = std::min(maxY, limit->bottom);
    }
    if (maxY <= minY)
        return Region();
    std::vector<std::vector<std::pair<int32_t, int32_t>>> rows(size_t(maxY - minY));
    for (int32_t y = minY; y < maxY; ++y) {
        const double cy = y + 0.5;
        std::vector<std::pair<double, int>> crossings;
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
            crossings.emplace_back(x, down ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].second : 1;
            const bool in = winding ? count != 0 : (count & 1) != 0;
            if (!in)
                continue;
            // Pixels whose centres lie between the crossings.
            const int32_t x0 = int32_t(std::ceil(crossings[i].first - 0.5));
            const int32_t x1 = int32_t(std::ceil(crossings[i + 1].first - 0.5));
            rows[size_t(y - minY)].emplace_back(x0, x1);
        }
    }
    return FromRows(minY, rows);
}

Region Region::Ellipse(const IntRect& b, const IntRect* limit)
{
    if (b.Empty())
        return Region();
    const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
    const double rx = (b.right - b.left) / 2.0, ry = (b.bottom - b.top) / 2.0;
    const int32_t top = limit ? std::max(b.top, limit->top) : b.top;
    const int32_t bottom = limit ? std::min(b.bottom, limit->bottom) : b.bottom;
    if (bottom <= top)
        return Region();
    std::vector<std::vector<std::pair<int32_t, int32_t>>> rows(size_t(bottom - top));
    for (int32_t y = top; y < bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1)
            continue;
        const double half = rx * std::sqrt(1 - dy * dy);
        const int32_t x0 = int32_t(std::ceil(cx - half - 0.5));
        const int32_t x1 = int32_t(std::ceil(cx + half - 0.5));
        rows[size_t(y - top)].emplace_back(x0, x1);
    }
    return FromRows(top, rows);
}

}  // namespace win::gdi
