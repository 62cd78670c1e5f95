/*
 * Does the arithmetic of screen areas, held as a list of boxes that do not overlap. Add and
 * Subtract both rest on AppendDifference, which cuts one box out of another and leaves separate
 * pieces; Intersect and Offset cannot create an overlap. Area relies on this when it simply sums
 * the boxes. Empty boxes are kept out of the list, so an empty list means an empty region.
 */
#include "platform/user/rect_region.h"

#include <algorithm>
#include <limits>

namespace win::user {

namespace {

// Holds a coordinate at the limit of 16 bits, since a plain cast would wrap: 40000 becomes 32767
// and not a negative number.
int16_t Clamp16(int32_t v)
{
    return int16_t(std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// The parts of box outside cut, at most four.
void AppendDifference(const PixelBox& box, const PixelBox& cut, std::vector<PixelBox>& out)
{
    // The strips above and below take the full width, those at the sides only the height of the
    // cut, so no two overlap. Cutting 3,3,6,6 out of 0,0,10,10 leaves areas of 30, 40, 9 and 12,
    // which is 100 less 9.
    const PixelBox inner = box.Intersected(cut);
    if (inner.Empty()) {
        out.push_back(box);
        return;
    }
    if (box.top < inner.top)
        out.push_back({box.left, box.top, box.right, inner.top});
    if (inner.bottom < box.bottom)
        out.push_back({box.left, inner.bottom, box.right, box.bottom});
    if (box.left < inner.left)
        out.push_back({box.left, inner.top, inner.left, inner.bottom});
    if (inner.right < box.right)
        out.push_back({inner.right, inner.top, box.right, inner.bottom});
}

}  // namespace

PixelBox PixelBox::Intersected(const PixelBox& other) const
{
    PixelBox r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
               std::min(bottom, other.bottom)};
    // Boxes that do not meet would give reversed edges; they are turned into the plain zero box.
    if (r.Empty())
        return {};
    return r;
}

RECT PixelBox::ToRect() const { return RECT{Clamp16(left), Clamp16(top), Clamp16(right), Clamp16(bottom)}; }

RectRegion::RectRegion(const PixelBox& box)
{
    if (!box.Empty())
        boxes_.push_back(box);
}

PixelBox RectRegion::Bounds() const
{
    // An empty region has the zero box as its bounds, which callers can test with Empty.
    if (boxes_.empty())
        return {};
    PixelBox b = boxes_.front();
    for (const PixelBox& box : boxes_) {
        b.left = std::min(b.left, box.left);
        b.top = std::min(b.top, box.top);
        b.right = std::max(b.right, box.right);
        b.bottom = std::max(b.bottom, box.bottom);
    }
    return b;
}

bool RectRegion::Contains(int32_t x, int32_t y) const
{
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const PixelBox& b) { return b.Contains(x, y); });
}

bool RectRegion::Overlaps(const PixelBox& box) const
{
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const PixelBox& b) { return !b.Intersected(box).Empty(); });
}

int64_t RectRegion::Area() const
{
    int64_t area = 0;
    for (const PixelBox& b : boxes_)
        area += int64_t(b.Width()) * b.Height();
    return area;
}

void RectRegion::Add(const PixelBox& box)
{
    if (box.Empty())
        return;
    // Keep the boxes disjoint: add only the parts of box not yet covered.
    std::vector<PixelBox> pieces{box};
    for (const PixelBox& existing : boxes_) {
        std::vector<PixelBox> next;
        for (const PixelBox& piece : pieces)
            AppendDifference(piece, existing, next);
        // What is left of the new box after one existing box is cut by the next. Once nothing
        // remains, the box was already covered and the region stays unchanged.
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    boxes_.insert(boxes_.end(), pieces.begin(), pieces.end());
}

void RectRegion::Add(const RectRegion& other)
{
    for (const PixelBox& b : other.boxes_)
        Add(b);
}

void RectRegion::Subtract(const PixelBox& box)
{
    if (box.Empty())
        return;
    std::vector<PixelBox> next;
    // One box may become up to four, so repeated subtracting makes the list longer; nothing here
    // joins boxes again.
    for (const PixelBox& existing : boxes_)
        AppendDifference(existing, box, next);
    boxes_.swap(next);
}

void RectRegion::Subtract(const RectRegion& other)
{
    for (const PixelBox& b : other.boxes_)
        Subtract(b);
}

void RectRegion::Intersect(const PixelBox& box)
{
    std::vector<PixelBox> next;
    for (const PixelBox& existing : boxes_) {
        // Parts of boxes that do not overlap cannot overlap either, so no further cutting is
        // needed. An empty box empties the region.
        const PixelBox part = existing.Intersected(box);
        if (!part.Empty())
            next.push_back(part);
    }
    boxes_.swap(next);
}

void RectRegion::Offset(int32_t dx, int32_t dy)
{
    for (PixelBox& b : boxes_)
        b = b.Offset(dx, dy);
}

}  // namespace win::user
