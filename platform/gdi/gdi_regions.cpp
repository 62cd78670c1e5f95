// Region objects, clipping of DCs, and rectangle arithmetic.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace win {

using namespace gdi;

namespace {

// Keeps region objects in the shared table, applies clipping to DCs and does plain rectangle
// arithmetic. The region calls look up their handles, leave the geometry to Region and mostly
// return its complexity code, or ERROR for a bad handle. A DC's clip is its own copy of a region
// in device units, so the clip calls convert logical coordinates first, except for SelectClipRgn,
// which takes device units. With a recorder on the DC, changes to the clip are recorded too.
HRGN AddRegion(Region r)
{
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Region;
    o->region = std::move(r);
    return ObjectTable::Instance().Add(std::move(o));
}

// Corners may come in any order: (10, 20, 0, 5) becomes (0, 5, 10, 20).
IntRect Ordered(int32_t l, int32_t t, int32_t r, int32_t b)
{
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Values are held at the 16-bit limits instead of wrapping: 40000 becomes 32767, where a bare cast
// would give -25536.
int16_t C16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

RECT ToRect(const IntRect& r) { return {C16(r.left), C16(r.top), C16(r.right), C16(r.bottom)}; }

}  // namespace

HRGN CreateRectRgn(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    return AddRegion(Region(Ordered(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : 0; }

HRGN CreatePolygonRgn(const POINT* points, int16_t count, int16_t fillMode)
{
    if (!points || count < 0)
        return 0;
    std::vector<IntPoint> pts;
    for (int16_t i = 0; i < count; ++i)
        pts.push_back({points[i].x, points[i].y});
    // Any mode other than WINDING is treated as the alternate fill rule.
    return AddRegion(Region::Polygon(pts, fillMode == WINDING));
}

HRGN CreateEllipticRgn(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    return AddRegion(Region::Ellipse(Ordered(left, top, right, bottom)));
}

int16_t CombineRgn(HRGN dest, HRGN a, HRGN b, int16_t mode)
{
    // The destination must already be a region object; its contents are replaced and its handle
    // stays the same.
    GdiObject* d = ObjOf(dest, ObjectKind::Region);
    GdiObject* ra = ObjOf(a, ObjectKind::Region);
    if (!d || !ra)
        return ERROR;
    // Copying needs one source, so b is not looked up and may be 0.
    if (mode == RGN_COPY) {
        d->region = ra->region;
        return d->region.Complexity();
    }
    GdiObject* rb = ObjOf(b, ObjectKind::Region);
    if (!rb)
        return ERROR;
    Region::Op op;
    switch (mode) {
    case RGN_AND:
        op = Region::Op::And;
        break;
    case RGN_OR:
        op = Region::Op::Or;
        break;
    case RGN_XOR:
        op = Region::Op::Xor;
        break;
    case RGN_DIFF:
        op = Region::Op::Diff;
        break;
    default:
        return ERROR;
    }
    // dest may be the same region as a or b, as the combined result is worked out before it is
    // assigned.
    d->region = ra->region.Combine(rb->region, op);
    return d->region.Complexity();
}

void SetRectRgn(HRGN region, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    if (GdiObject* o = ObjOf(region, ObjectKind::Region))
        o->region = Region(Ordered(left, top, right, bottom));
}

int16_t OffsetRgn(HRGN region, int16_t dx, int16_t dy)
{
    GdiObject* o = ObjOf(region, ObjectKind::Region);
    if (!o)
        return ERROR;
    o->region.Offset(dx, dy);
    return o->region.Complexity();
}

int16_t GetRgnBox(HRGN region, RECT* box)
{
    GdiObject* o = ObjOf(region, ObjectKind::Region);
    // The box is left untouched on an error. Bounds beyond 16 bits are clamped by ToRect.
    if (!o || !box)
        return ERROR;
    *box = ToRect(o->region.Bounds());
    return o->region.Complexity();
}

BOOL PtInRegion(HRGN region, int16_t x, int16_t y)
{
    GdiObject* o = ObjOf(region, ObjectKind::Region);
    return o && o->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* r)
{
    GdiObject* o = ObjOf(region, ObjectKind::Region);
    return o && r && o->region.Overlaps(Ordered(r->left, r->top, r->right, r->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    GdiObject* ra = ObjOf(a, ObjectKind::Region);
    GdiObject* rb = ObjOf(b, ObjectKind::Region);
    return ra && rb && ra->region == rb->region ? TRUE : FALSE;
}

int16_t SelectClipRgn(HDC handle, HRGN region)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return ERROR;
    // Handle 0 removes the clip, while a bad handle is an error that leaves the current clip in
    // place.
    GdiObject* o = region ? ObjOf(region, ObjectKind::Region) : nullptr;
    if (region && !o)
        return ERROR;
    // The shape is copied, so the caller may change or delete the region afterwards without
    // affecting the DC.
    if (o)
        dc->state.clip = o->region;  // device units, as GDI takes a clip region
    else
        dc->state.clip.reset();
    if (dc->recorder)
        dc->recorder->SelectClip(o ? &o->region : nullptr);
    return o ? dc->EffectiveClip().Complexity() : SIMPLEREGION;
}

namespace {

int16_t ClipRect(HDC handle, int16_t left, int16_t top, int16_t right, int16_t bottom, bool exclude)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return ERROR;
    // The record keeps the logical coordinates, so playback can map them for its own DC. Its
    // parameters go in reverse order, from bottom to left.
    if (auto* rec = RecorderOf(dc))
        rec->Record(exclude ? meta::EXCLUDECLIPRECT : meta::INTERSECTCLIPRECT, {W(bottom), W(right), W(top), W(left)});
    const IntRect r = dc->ToDeviceRect(left, top, right, bottom);
    // A DC without a clip starts from the whole 16-bit range, so excluding has something to cut
    // from: taking out a square leaves everything around it.
    Region current = dc->state.clip ? *dc->state.clip : Region(IntRect{-32768, -32768, 32767, 32767});
    dc->state.clip = current.Combine(Region(r), exclude ? Region::Op::Diff : Region::Op::And);
    return dc->EffectiveClip().Complexity();
}

}  // namespace

int16_t IntersectClipRect(HDC h, int16_t l, int16_t t, int16_t r, int16_t b) { return ClipRect(h, l, t, r, b, false); }
int16_t ExcludeClipRect(HDC h, int16_t l, int16_t t, int16_t r, int16_t b) { return ClipRect(h, l, t, r, b, true); }

int16_t OffsetClipRgn(HDC handle, int16_t dx, int16_t dy)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return ERROR;
    // Recorded even when this DC has no clip, as the DC it is played on may have one.
    if (auto* rec = RecorderOf(dc))
        rec->Record(meta::OFFSETCLIPRGN, {W(dy), W(dx)});
    // The clip is in device units, so the logical distances are scaled first. Without a clip there
    // is nothing to move.
    if (dc->state.clip)
        dc->state.clip->Offset(dc->ScaleX(dx), dc->ScaleY(dy));
    return dc->EffectiveClip().Complexity();
}

int16_t GetClipBox(HDC handle, RECT* box)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc || !box)
        return ERROR;
    const Region clip = dc->EffectiveClip();
    const IntRect b = clip.Bounds();
    // The mapping may flip an axis, which would put the top below the bottom; Ordered sorts the
    // corners after the conversion.
    const IntPoint a = dc->ToLogical(b.left, b.top), c = dc->ToLogical(b.right, b.bottom);
    *box = ToRect(Ordered(a.x, a.y, c.x, c.y));
    return clip.Complexity();
}

BOOL PtVisible(HDC handle, int16_t x, int16_t y)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc)
        return FALSE;
    // The point is logical and the clip is in device units, so it is converted before the test.
    const IntPoint p = dc->ToDevice(x, y);
    return dc->EffectiveClip().Contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC handle, const RECT* r)
{
    DeviceContext* dc = DcOf(handle);
    if (!dc || !r)
        return FALSE;
    return dc->EffectiveClip().Overlaps(dc->ToDeviceRect(r->left, r->top, r->right, r->bottom)) ? TRUE : FALSE;
}

// ---- Rectangles ------------------------------------------------------------------------------

void SetRect(RECT* r, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    if (r)
        *r = {left, top, right, bottom};
}

void SetRectEmpty(RECT* r)
{
    if (r)
        *r = RECT{};
}

// A null pointer, a zero width or height and swapped edges all count as empty.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top ? TRUE : FALSE; }

BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    // The result is worked out before dest is written, so dest may be one of the sources. (0, 0,
    // 10, 10) and (5, 5, 20, 20) give (5, 5, 10, 10); with no overlap dest is set to zeros.
    const IntRect r = Intersect({a->left, a->top, a->right, a->bottom}, {b->left, b->top, b->right, b->bottom});
    *dest = r.Empty() ? RECT{} : ToRect(r);
    return r.Empty() ? FALSE : TRUE;
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    // An empty rectangle adds nothing to the union: (50, 50, 50, 50) joined with (0, 0, 10, 10)
    // gives (0, 0, 10, 10), not a box stretched to 50.
    if (IsRectEmpty(a)) {
        *dest = IsRectEmpty(b) ? RECT{} : *b;
        return IsRectEmpty(dest) ? FALSE : TRUE;
    }
    if (IsRectEmpty(b)) {
        *dest = *a;
        return TRUE;
    }
    *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
    return TRUE;
}

void OffsetRect(RECT* r, int16_t dx, int16_t dy)
{
    if (!r)
        return;
    // The sum is cut back to 16 bits and wraps instead of clamping as C16 does: 32767 moved by 1
    // becomes -32768.
    r->left = int16_t(r->left + dx);
    r->right = int16_t(r->right + dx);
    r->top = int16_t(r->top + dy);
    r->bottom = int16_t(r->bottom + dy);
}

void InflateRect(RECT* r, int16_t dx, int16_t dy)
{
    if (!r)
        return;
    // Both sides move, so the width changes by twice dx. Negative values shrink and can cross the
    // edges: (0, 0, 10, 10) inflated by -6 gets left 6 and right 4, which IsRectEmpty reports as
    // empty.
    r->left = int16_t(r->left - dx);
    r->right = int16_t(r->right + dx);
    r->top = int16_t(r->top - dy);
    r->bottom = int16_t(r->bottom + dy);
}

BOOL PtInRect(const RECT* r, POINT p)
{
    // The right and bottom edges lie outside: (0, 0, 10, 10) holds (9, 9) but not (10, 10), so a
    // point on the border of two adjoining rectangles belongs to one of them.
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom ? TRUE : FALSE;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    // Edges are compared as they stand, so two empty rectangles at different places are not equal.
    // A null pointer gives FALSE, even when both are null.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE
                                                                                                              : FALSE;
}

}  // namespace win
