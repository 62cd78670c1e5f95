#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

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

using Runs = std::vector<std::pair<int32_t, int32_t>>;

// How many rectangles cover each cell between consecutive x edges, kept in a segment tree so
// that adding or removing a rectangle costs log n and the covered runs of a band cost log n
// each.
class CoverageTree {
public:
    explicit CoverageTree(const std::vector<int32_t>& edges)
        : edges_(edges), cells_(edges.size() > 1 ? edges.size() - 1 : 0), nodes_(4 * cells_)
    {}
    // Counts the cells from left to right (both edges of the tree) delta times more.
    void Add(int32_t left, int32_t right, int32_t delta)
    {
        const size_t l = Index(left), r = Index(right);
        if (l < r)
            Update(1, 0, cells_, l, r, delta);
    }
    bool Empty() const { return cells_ == 0 || !nodes_[1].any; }
    // The maximal covered x runs, left to right; touching cells make one run.
    void CoveredRuns(Runs& out) const
    {
        out.clear();
        if (!Empty())
            Collect(1, 0, cells_, out);
    }

private:
    // A node's cells: how many rectangles cover them all, and whether all or any of them are
    // covered. (One record a node, so that a step reads each node once.)
    struct Node {
        int32_t count = 0;
        bool full = false;
        bool any = false;
    };

    size_t Index(int32_t x) const { return size_t(std::lower_bound(edges_.begin(), edges_.end(), x) - edges_.begin()); }
    void Update(size_t node, size_t lo, size_t hi, size_t l, size_t r, int32_t delta)
    {
        Node& n = nodes_[node];
        if (l <= lo && hi <= r) {
            n.count += delta;
        } else {
            const size_t mid = (lo + hi) / 2;
            if (l < mid)
                Update(2 * node, lo, mid, l, r, delta);
            if (r > mid)
                Update(2 * node + 1, mid, hi, l, r, delta);
        }
        // A node is full when a rectangle covers it whole or both halves are full.
        if (n.count > 0) {
            n.full = n.any = true;
        } else if (hi - lo == 1) {
            n.full = n.any = false;
        } else {
            const Node* children = &nodes_[2 * node];
            n.full = children[0].full && children[1].full;
            n.any = children[0].any || children[1].any;
        }
    }
    void Collect(size_t node, size_t lo, size_t hi, Runs& out) const
    {
        const Node& n = nodes_[node];
        if (!n.any)
            return;
        if (n.full) {
            if (!out.empty() && out.back().second == edges_[lo])
                out.back().second = edges_[hi];
            else
                out.emplace_back(edges_[lo], edges_[hi]);
            return;
        }
        const size_t mid = (lo + hi) / 2;
        Collect(2 * node, lo, mid, out);
        Collect(2 * node + 1, mid, hi, out);
    }

    const std::vector<int32_t>& edges_;
    size_t cells_;
    std::vector<Node> nodes_;
};

// The maximal runs of op applied to two lists of disjoint, sorted runs.
void CombineRuns(const Runs& a, const Runs& b, Region::Op op, Runs& out)
{
    out.clear();
    // Boundary k of a list: the start of run k / 2 when k is even, else its end.
    auto edge = [](const Runs& runs, size_t k) { return k % 2 == 0 ? runs[k / 2].first : runs[k / 2].second; };
    const size_t na = 2 * a.size(), nb = 2 * b.size();
    size_t i = 0, j = 0;
    bool inRun = false;
    int32_t runStart = 0;
    while (i < na || j < nb) {
        const int32_t x = i < na && (j >= nb || edge(a, i) <= edge(b, j)) ? edge(a, i) : edge(b, j);
        while (i < na && edge(a, i) == x)
            ++i;
        while (j < nb && edge(b, j) == x)
            ++j;
        // From x on, a list covers the band when an odd number of its boundaries are behind.
        const bool in = Apply(op, i % 2 == 1, j % 2 == 1);
        if (in && !inRun) {
            runStart = x;
            inRun = true;
        } else if (!in && inRun) {
            out.emplace_back(runStart, x);
            inRun = false;
        }
    }
}

// A rectangle's entry into (delta +1) or exit from (-1) the sweep, at a y edge.
struct SweepEdge {
    int32_t y;
    int32_t left;
    int32_t right;
    int32_t delta;
    bool first;  // of this region, else of the other
};

// Above this many rectangles covering one band, a side's runs come from a segment tree.
constexpr size_t kSparseBand = 32;

// One region's rectangles covering the band the sweep is at. A sparse side (never more than
// kSparseBand at once) keeps their spans in a list and sorts it for each band; a dense side
// keeps a segment tree, so that thousands of overlapping rectangles cost log n each.
class BandCoverage {
public:
    BandCoverage(const std::vector<int32_t>& xs, bool dense)
    {
        if (dense)
            tree_.emplace(xs);
    }
    void Add(const SweepEdge& e)
    {
        active_ = size_t(int64_t(active_) + e.delta);
        if (tree_) {
            tree_->Add(e.left, e.right, e.delta);
        } else if (e.delta > 0) {
            spans_.emplace_back(e.left, e.right);
        } else {
            const auto it = std::find(spans_.begin(), spans_.end(), std::pair(e.left, e.right));
            if (it != spans_.end()) {
                *it = spans_.back();
                spans_.pop_back();
            }
        }
    }
    bool Empty() const { return active_ == 0; }
    // The maximal covered x runs, left to right.
    void CoveredRuns(Runs& out)
    {
        if (tree_) {
            tree_->CoveredRuns(out);
            return;
        }
        out = spans_;
        std::sort(out.begin(), out.end());
        size_t kept = 0;
        for (const auto& s : out) {
            if (kept > 0 && s.first <= out[kept - 1].second)
                out[kept - 1].second = std::max(out[kept - 1].second, s.second);
            else
                out[kept++] = s;
        }
        out.resize(kept);
    }

private:
    size_t active_ = 0;
    Runs spans_;
    std::optional<CoverageTree> tree_;
};

// Whether at some band more than kSparseBand of one side's rectangles overlap it.
bool Dense(const std::vector<SweepEdge>& sorted, bool first)
{
    size_t active = 0;
    for (size_t i = 0; i < sorted.size();) {
        const int32_t y = sorted[i].y;
        for (; i < sorted.size() && sorted[i].y == y; ++i)
            if (sorted[i].first == first)
                active = size_t(int64_t(active) + sorted[i].delta);
        if (active > kSparseBand)
            return true;
    }
    return false;
}

}  // namespace

// A sweep from the top over the bands between all y edges, keeping each region's coverage of
// the band (see BandCoverage): rectangles in any number and overlap cost n log n plus log n
// for each run of the result.
Region Region::Combine(const Region& other, Op op) const
{
    // Clipping to one rectangle, the common case, cuts each band's spans to it.
    if (op == Op::And && (rects_.size() == 1 || other.rects_.size() == 1)) {
        const bool oneHere = rects_.size() == 1;
        return (oneHere ? other : *this).ClippedTo(oneHere ? rects_.front() : other.rects_.front());
    }
    Region result;
    Sweep(other, op, SIZE_MAX, result);
    return result;
}

bool Region::Sweep(const Region& other, Op op, size_t maxRects, Region& out) const
{
    std::vector<SweepEdge> edges;
    edges.reserve(2 * (rects_.size() + other.rects_.size()));
    // A region may be combined with itself: the side comes from the loop, not the address.
    for (const bool first : {true, false})
        for (const IntRect& r : (first ? rects_ : other.rects_)) {
            edges.push_back({r.top, r.left, r.right, 1, first});
            edges.push_back({r.bottom, r.left, r.right, -1, first});
        }
    std::sort(edges.begin(), edges.end(), [](const SweepEdge& a, const SweepEdge& b) { return a.y < b.y; });
    const bool denseA = Dense(edges, true), denseB = Dense(edges, false);
    // The x edges the segment trees count between.
    std::vector<int32_t> xs;
    if (denseA || denseB) {
        xs.reserve(edges.size());
        for (const SweepEdge& e : edges)
            if (e.delta > 0) {
                xs.push_back(e.left);
                xs.push_back(e.right);
            }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    }
    BandCoverage coverA(xs, denseA), coverB(xs, denseB);
    Region result;
    Runs runsA, runsB, spans;
    // Each band runs from one y edge to the next.
    for (size_t next = 0; next < edges.size();) {
        const int32_t top = edges[next].y;
        for (; next < edges.size() && edges[next].y == top; ++next)
            (edges[next].first ? coverA : coverB).Add(edges[next]);
        if (next == edges.size() || (coverA.Empty() && coverB.Empty()))
            continue;
        const int32_t bottom = edges[next].y;
        coverA.CoveredRuns(runsA);
        coverB.CoveredRuns(runsB);
        CombineRuns(runsA, runsB, op, spans);
        if (spans.size() > maxRects - result.rects_.size())
            return false;
        for (const auto& s : spans)
            result.rects_.push_back({s.first, top, s.second, bottom});
    }
    result.Normalize();
    out = std::move(result);
    return true;
}

Region Region::ClippedTo(const IntRect& clip) const
{
    Region result;
    for (const IntRect& r : rects_) {
        const IntRect part = Intersect(r, clip);
        if (!part.Empty())
            result.rects_.push_back(part);
    }
    // Bands that differed only outside the rectangle become equal and are merged.
    result.Normalize();
    return result;
}

void Region::Normalize()
{
    // Merge each band with the one right below it when their spans are the same.
    // (A sweep's and a clip's rectangles come in order already.)
    const auto byBand = [](const IntRect& a, const IntRect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    };
    if (!std::is_sorted(rects_.begin(), rects_.end(), byBand))
        std::sort(rects_.begin(), rects_.end(), byBand);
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
    FromRects(std::move(rects), SIZE_MAX, r);
    return r;
}

bool Region::FromRects(std::vector<IntRect> rects, size_t maxRects, Region& out)
{
    Region r;
    for (const IntRect& x : rects)
        if (!x.Empty())
            r.rects_.push_back(x);
    return r.FromOwnRects(maxRects, out);
}

bool Region::Banded() const
{
    for (size_t i = 1; i < rects_.size(); ++i) {
        const IntRect &before = rects_[i - 1], &r = rects_[i];
        const bool sameBand = r.top == before.top && r.bottom == before.bottom;
        if (sameBand ? r.left <= before.right : r.top < before.bottom)
            return false;
    }
    return true;
}

bool Region::FromOwnRects(size_t maxRects, Region& out) const
{
    // Rectangles in the banded form (as a region object stores them, or a figure's rows) are
    // what the sweep would give before merging equal bands: they are merged as they stand.
    if (Banded()) {
        if (rects_.size() > maxRects)
            return false;
        Region r = *this;
        r.Normalize();
        out = std::move(r);
        return true;
    }
    return Sweep(Region(), Op::Or, maxRects, out);
}

Region Region::FromRows(int32_t top, const std::vector<std::vector<std::pair<int32_t, int32_t>>>& rows)
{
    Region r;
    for (size_t y = 0; y < rows.size(); ++y)
        for (const auto& s : rows[y])
            if (s.second > s.first)
                r.rects_.push_back({s.first, top + int32_t(y), s.second, top + int32_t(y) + 1});
    // Spans of one row may overlap or touch; or-ing them sorts them into bands.
    Region out;
    r.FromOwnRects(SIZE_MAX, out);
    return out;
}

namespace {

// A coordinate worked out in floating point, kept within +-2^30: a figure under an extreme
// mapping may reach far past any device, and the bands' int32 arithmetic must not overflow.
// Inside that range (any device's) nothing changes.
int32_t ToCoordinate(double v) { return int32_t(std::clamp(v, -1073741824.0, 1073741823.0)); }

}  // namespace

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
    int32_t minY = ToCoordinate(std::floor(lowY - 0.5)), maxY = ToCoordinate(std::ceil(highY + 0.5));
    if (limit) {
        minY = std::max(minY, limit->top);
        maxY = std::min(maxY, limit->bottom);
    }
    if (maxY <= minY)
        return Region();
    // The edges that are not level, each with the rows it may cross: those whose centre line
    // it can reach, a row of slack either way, so that the exact test below alone decides.
    struct Edge {
        std::pair<double, double> a;
        std::pair<double, double> b;
        int32_t firstRow;
        int32_t lastRow;
    };
    std::vector<Edge> edges;
    edges.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        if (a.second == b.second)
            continue;
        const double y0 = std::min(a.second, b.second), y1 = std::max(a.second, b.second);
        const int32_t first = std::max(minY, ToCoordinate(std::floor(y0 - 0.5)));
        const int32_t last = std::min(maxY - 1, ToCoordinate(std::ceil(y1 - 0.5)));
        if (first <= last)
            edges.push_back({a, b, first, last});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.firstRow < r.firstRow; });
    // Each row looks only at the edges whose rows it is among: a figure of thousands of
    // points costs each row the few edges that cross it.
    std::vector<const Edge*> active;
    size_t nextEdge = 0;
    std::vector<std::pair<double, int>> crossings;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> rows(size_t(maxY - minY));
    for (int32_t y = minY; y < maxY; ++y) {
        for (; nextEdge < edges.size() && edges[nextEdge].firstRow <= y; ++nextEdge)
            active.push_back(&edges[nextEdge]);
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->lastRow < y; }),
                     active.end());
        const double cy = y + 0.5;
        crossings.clear();
        for (const Edge* e : active) {
            const auto& a = e->a;
            const auto& b = e->b;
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
            const int32_t x0 = ToCoordinate(std::ceil(crossings[i].first - 0.5));
            const int32_t x1 = ToCoordinate(std::ceil(crossings[i + 1].first - 0.5));
            rows[size_t(y - minY)].emplace_back(x0, x1);
        }
    }
    return FromRows(minY, rows);
}

Region Region::Ellipse(const IntRect& b, const IntRect* limit)
{
    if (b.Empty())
        return Region();
    // In floating point: a figure under a large mapping has edges near the int32 limits.
    const double cx = (double(b.left) + b.right) / 2.0, cy = (double(b.top) + b.bottom) / 2.0;
    const double rx = (double(b.right) - b.left) / 2.0, ry = (double(b.bottom) - b.top) / 2.0;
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
        const int32_t x0 = ToCoordinate(std::ceil(cx - half - 0.5));
        const int32_t x1 = ToCoordinate(std::ceil(cx + half - 0.5));
        rows[size_t(y - top)].emplace_back(x0, x1);
    }
    return FromRows(top, rows);
}

}  // namespace win::gdi
