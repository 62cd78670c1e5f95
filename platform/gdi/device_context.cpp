/*
 * Converts between logical and device coordinates, works out where a device context may draw, and
 * turns its selected objects into painters, fonts and paints. The members read the shared state
 * record, so a change of mapping, clip or colour affects the next call. Lengths and points are
 * scaled by viewport extent over window extent, which SetMapping sets for the fixed modes and
 * FixIsotropic evens out. What is drawn on is chosen by kind: a window surface, a selected bitmap
 * or a started print job.
 */
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/font_cache.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/image_painter.h"
#include "platform/gdi/metafile_recorder.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/vector_painter.h"

namespace win::gdi {

namespace {

// Rounds to the nearest integer, halves away from zero: the magnitudes are divided and the sign is
// put back afterwards. For 7 / 2 that is (14 + 2) / 4 = 4, and -7 / 2 gives -4. Twice the
// numerator plus the denominator must fit in 64 bits.
int64_t RoundDiv64(int64_t num, int64_t den)
{
    // A zero extent thus scales everything to 0 instead of trapping.
    if (den == 0)
        return 0;
    const bool neg = (num < 0) != (den < 0);
    num = std::llabs(num);
    den = std::llabs(den);
    const int64_t q = (2 * num + den) / (2 * den);
    return neg ? -q : q;
}

// Device coordinates and lengths are kept within 2^30 - 1 pixels either way, far past any
// screen or page: a width or height between two coordinates, and a sum of two, then stays an
// int32_t (a metafile's mapping can carry its 16-bit figures past the int32_t range).
constexpr int64_t kDeviceLimit = (int64_t(1) << 30) - 1;
int32_t OnDevice(int64_t value) { return int32_t(std::clamp(value, -kDeviceLimit, kDeviceLimit)); }

}  // namespace

// Narrows without a clamp, so the quotient must fit in an int32_t; device coordinates go through
// OnDevice instead.
int32_t RoundDiv(int64_t num, int64_t den) { return int32_t(RoundDiv64(num, den)); }

// Starts with the stock objects and holds a reference to each, which the destructor gives back. No
// bitmap is selected yet, so that handle stays 0.
DeviceContext::DeviceContext(Kind k) : kind(k)
{
    ObjectTable& t = ObjectTable::Instance();
    state.pen = t.Stock(BLACK_PEN);
    state.brush = t.Stock(WHITE_BRUSH);
    state.font = t.Stock(SYSTEM_FONT);
    state.palette = t.Stock(DEFAULT_PALETTE);
    t.Retain(state.pen);
    t.Retain(state.brush);
    t.Retain(state.font);
    t.Retain(state.palette);
}

DeviceContext::~DeviceContext()
{
    ObjectTable& t = ObjectTable::Instance();
    // Each saved state is released just like the current one, so a state pushed on the stack must
    // own references of its own.
    auto release = [&](const DcState& s) {
        t.Release(s.pen);
        t.Release(s.brush);
        t.Release(s.font);
        t.Release(s.palette);
        if (s.bitmap)
            t.Release(s.bitmap);
    };
    release(state);
    for (const DcState& s : saved)
        release(s);
    // Only a window DC owns its surface here; a memory DC draws on the surface of its bitmap
    // object.
    if (kind == Kind::Window && area.surface)
        cairo_surface_destroy(area.surface);
}

int32_t DeviceContext::DeviceWidth() const
{
    switch (kind) {
    case Kind::Window:
        return area.width;
    case Kind::Memory:
        // The selected bitmap, even one deleted while selected.
        if (GdiObject* b = ObjectTable::Instance().Get(state.bitmap))
            return b->bitmap.width;
        // Without a bitmap a memory DC counts as one pixel by one, as in GDI.
        return 1;
    case Kind::Printer:
    case Kind::Info:
        // Zero until a print job is attached, which also makes the effective clip empty.
        return print ? print->WidthDots() : 0;
    case Kind::Metafile:
        return 1024;
    }
    return 0;
}

int32_t DeviceContext::DeviceHeight() const
{
    switch (kind) {
    case Kind::Window:
        return area.height;
    case Kind::Memory:
        if (GdiObject* b = ObjectTable::Instance().Get(state.bitmap))
            return b->bitmap.height;
        return 1;
    case Kind::Printer:
    case Kind::Info:
        return print ? print->HeightDots() : 0;
    case Kind::Metafile:
        return 768;
    }
    return 0;
}

std::unique_ptr<Painter> DeviceContext::MakePainter()
{
    switch (kind) {
    case Kind::Window:
        // Only a cairo image surface will do; with another type the DC has no painter.
        if (!area.surface || cairo_surface_get_type(area.surface) != CAIRO_SURFACE_TYPE_IMAGE)
            return nullptr;
        return std::make_unique<ImagePainter>(area.surface, area.originX, area.originY, area.width, area.height, false);
    case Kind::Memory: {
        GdiObject* b = ObjectTable::Instance().Get(state.bitmap);
        // The handle is looked up again for each painter, and its kind is checked before the
        // bitmap data is used.
        if (!b || b->kind != ObjectKind::Bitmap || !b->bitmap.surface)
            return nullptr;
        return std::make_unique<ImagePainter>(b->bitmap.surface, 0, 0, b->bitmap.width, b->bitmap.height,
                                              b->bitmap.Monochrome());
    }
    case Kind::Printer:
        if (!print || !print->Started())
            return nullptr;
        return std::make_unique<VectorPainter>(print->Context(), print->WidthDots(), print->HeightDots());
    case Kind::Info:
    case Kind::Metafile:
        return nullptr;
    }
    return nullptr;
}

// Intersects the device bounds with the two optional regions, all in device units. A missing
// region restricts nothing, whereas one that is present but empty leaves nothing to draw on.
Region DeviceContext::EffectiveClip() const
{
    Region r(IntRect{0, 0, DeviceWidth(), DeviceHeight()});
    if (visible)
        r = r.Combine(*visible, Region::Op::And);
    if (state.clip)
        r = r.Combine(*state.clip, Region::Op::And);
    return r;
}

void DeviceContext::NoteDrawn(const IntRect& rect)
{
    if (kind != Kind::Window || rect.Empty())
        return;
    WindowSurfaceSource* source = GetWindowSurfaceSource();
    if (!source)
        return;
    // Cut to the area first, while the rectangle is still relative to it; the origin then moves it
    // to the screen.
    const IntRect r = Intersect(rect, {0, 0, area.width, area.height});
    if (r.Empty())
        return;
    // RECT has 16-bit fields here: a coordinate of 40000 is pinned to 32767 instead of wrapping to
    // a negative one.
    auto clamp16 = [](int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); };
    RECT screen{clamp16(r.left + area.originX), clamp16(r.top + area.originY), clamp16(r.right + area.originX),
                clamp16(r.bottom + area.originY)};
    source->AreaDrawn(window, screen);
}

// The subtraction and product are done in 64 bits, and the viewport origin is added before the
// clamp. With MM_LOMETRIC at 96 dpi, x = 254 gives 254 * 96 / 254 = 96 pixels from the origin.
IntPoint DeviceContext::ToDevice(int32_t x, int32_t y) const
{
    const DcState& s = state;
    return {OnDevice(RoundDiv64((int64_t(x) - s.windowOrgX) * s.viewportExtX, s.windowExtX) + s.viewportOrgX),
            OnDevice(RoundDiv64((int64_t(y) - s.windowOrgY) * s.viewportExtY, s.windowExtY) + s.viewportOrgY)};
}

// The inverse of ToDevice, except for rounding: with MM_LOMETRIC at 96 dpi, logical 1 becomes
// pixel 0, which comes back as 0.
IntPoint DeviceContext::ToLogical(int32_t x, int32_t y) const
{
    const DcState& s = state;
    if (s.viewportExtX == 0 || s.viewportExtY == 0)
        return {x, y};
    return {RoundDiv(int64_t(x - s.viewportOrgX) * s.windowExtX, s.viewportExtX) + s.windowOrgX,
            RoundDiv(int64_t(y - s.viewportOrgY) * s.windowExtY, s.viewportExtY) + s.windowOrgY};
}

// A length takes no part in the origins, so only the extents count.
int32_t DeviceContext::ScaleX(int32_t length) const
{
    return OnDevice(RoundDiv64(int64_t(length) * state.viewportExtX, state.windowExtX));
}

int32_t DeviceContext::ScaleY(int32_t length) const
{
    return OnDevice(RoundDiv64(int64_t(length) * state.viewportExtY, state.windowExtY));
}

IntRect DeviceContext::ToDeviceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    // An axis with a negative scale swaps its two corners, hence the sorting below.
    const IntPoint a = ToDevice(left, top), b = ToDevice(right, bottom);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void DeviceContext::SetMapping(int16_t mode)
{
    DcState& s = state;
    s.mapMode = mode;
    // One inch on both sides: the window extent in logical units, the viewport extent in pixels.
    // The negative vertical extent makes y grow upwards.
    auto fixed = [&](int32_t unitsPerInch) {
        s.windowExtX = unitsPerInch;
        s.windowExtY = unitsPerInch;
        s.viewportExtX = dpiX;
        s.viewportExtY = -dpiY;
    };
    switch (mode) {
    case MM_TEXT:
        s.windowExtX = s.windowExtY = s.viewportExtX = s.viewportExtY = 1;
        break;
    case MM_LOMETRIC:
        fixed(254);
        break;
    case MM_HIMETRIC:
        fixed(2540);
        break;
    case MM_LOENGLISH:
        fixed(100);
        break;
    case MM_HIENGLISH:
        fixed(1000);
        break;
    case MM_TWIPS:
        fixed(1440);
        break;
    case MM_ISOTROPIC:
        // Keeps the extents of the mode before (as GDI does), made equal in scale.
        FixIsotropic();
        break;
    // Another mode, such as MM_ANISOTROPIC, is recorded and keeps the extents it finds.
    default:
        break;
    }
}

void DeviceContext::FixIsotropic()
{
    DcState& s = state;
    if (s.mapMode != MM_ISOTROPIC || s.windowExtX == 0 || s.windowExtY == 0)
        return;
    // Magnitudes only, since a negative extent gives direction, not scale. Cross-multiplying
    // compares the two ratios without losing a fraction.
    const int64_t wx = std::llabs(s.windowExtX), wy = std::llabs(s.windowExtY);
    const int64_t vx = std::llabs(s.viewportExtX), vy = std::llabs(s.viewportExtY);
    // Compare vx/wx with vy/wy and shrink the larger scale to the smaller.
    if (vx * wy < vy * wx) {
        const int32_t ny = RoundDiv(vx * wy, wx);
        s.viewportExtY = s.viewportExtY < 0 ? -ny : ny;
    } else if (vx * wy > vy * wx) {
        // With a window of 100 by 100 and a viewport of 200 by -50, x shrinks to 50 * 100 / 100 =
        // 50, giving 50 by -50.
        const int32_t nx = RoundDiv(vy * wx, wy);
        s.viewportExtX = s.viewportExtX < 0 ? -nx : nx;
    }
}

const RealizedFont* DeviceContext::Font()
{
    GdiObject* f = ObjectTable::Instance().Get(state.font);
    LOGFONT lf = f && f->kind == ObjectKind::Font ? f->font : LOGFONT{};
    int32_t h;
    if (lf.lfHeight == 0) {
        // Height 0 asks for the default size: 16 pixels at 96 dpi, 100 at 600 dpi.
        h = RoundDiv(int64_t(16) * dpiY, 96);
    } else {
        // A small font on a coarse mapping stays at least one pixel high. The sign is put back
        // because it tells character height (negative) from cell height.
        const int32_t mag = std::max(1, std::abs(ScaleY(std::abs(lf.lfHeight))));
        h = lf.lfHeight < 0 ? -mag : mag;
    }
    const int32_t w = lf.lfWidth ? std::abs(ScaleX(lf.lfWidth)) : 0;
    return FontCache::Instance().Realize(lf, h, w, dpiX, dpiY);
}

Paint DeviceContext::BrushPaint(HBRUSH handle) const
{
    Paint p;
    GdiObject* o = ObjectTable::Instance().Get(handle);
    // A handle that is not a brush gives the default paint.
    if (!o || o->kind != ObjectKind::Brush)
        return p;
    const BrushData& b = o->brush;
    p.originX = state.brushOrgX;
    p.originY = state.brushOrgY;
    switch (b.style) {
    case BS_SOLID:
        p.kind = Paint::Kind::Solid;
        p.color = b.color;
        break;
    case BS_HATCHED:
        p.kind = Paint::Kind::Hatch;
        p.color = b.color;
        p.hatch = b.hatch;
        // The gaps between hatch lines are filled only in OPAQUE mode.
        p.background = state.bkColor;
        p.opaqueBackground = state.bkMode == OPAQUE;
        break;
    case BS_PATTERN:
    case BS_DIBPATTERN:
        p.kind = Paint::Kind::Pattern;
        p.monoPattern = b.monoPattern;
        p.pattern = b.pattern;
        // Colours are taken from the DC now, so a paint must be made anew after they change.
        p.foreground = state.textColor;
        p.background = state.bkColor;
        break;
    default:
        break;
    }
    return p;
}

}  // namespace win::gdi
