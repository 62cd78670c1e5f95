/*
 * Paints fills, strokes, glyphs, dashed lines and stretched blits straight into the 32-bit pixels
 * of a cairo image, using cairo itself only to measure and rasterise shapes. Coordinates are DC
 * device units; the constructor works out which of them fall on the image, and the drawing methods
 * cut their clip to that rectangle first, because Row and Plot check nothing. Paths and glyphs go
 * through PaintMask, which asks the Paint for a colour per covered pixel and passes it to Plot;
 * area fills and thin lines reach Plot directly, while Blit writes its own rows. On a monochrome
 * target, colours are reduced to black or white before the raster operation and its result again
 * after it.
 */
#include "platform/gdi/image_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_types.h"

namespace win::gdi {

namespace {

// Weighs the channels 30, 59 and 11 out of 100 and splits at half brightness, without division.
// Grey 128 gives 12800 and turns white, grey 127 gives 12700 and turns black; pure green (15045)
// is white, pure red (7650) black.
uint32_t ToMono(uint32_t pixel)
{
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFF : 0;
}

bool HatchBit(int16_t hatch, int32_t x, int32_t y)
{
    // Masking with 7 also wraps negative offsets the right way, which % would not: -1 becomes 7,
    // so the hatch runs on unbroken to the left of and above the brush origin.
    const int32_t hx = x & 7, hy = y & 7;
    switch (hatch) {
    case HS_HORIZONTAL:
        return hy == 0;
    case HS_VERTICAL:
        return hx == 0;
    case HS_FDIAGONAL:
        return hx == hy;
    case HS_BDIAGONAL:
        return hx + hy == 7;
    case HS_CROSS:
        return hx == 0 || hy == 0;
    case HS_DIAGCROSS:
        return hx == hy || hx + hy == 7;
    default:
        return false;
    }
}

// Extents of a path in device units, rounded out to whole pixels.
IntRect PathBox(const PathBuilder& path, double strokeWidth)
{
    // The extents calls ignore the size of the surface, so a single pixel is enough to measure a
    // path of any size.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    path(cr);
    double x0, y0, x1, y1;
    if (strokeWidth > 0) {
        cairo_set_line_width(cr, strokeWidth);
        cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    } else {
        cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    // A path without width or height gives an empty box, and PaintMask then paints nothing.
    if (x1 <= x0 || y1 <= y0)
        return IntRect{};
    return {int32_t(std::floor(x0)) - 1, int32_t(std::floor(y0)) - 1, int32_t(std::ceil(x1)) + 1,
            int32_t(std::ceil(y1)) + 1};
}

}  // namespace

Paint Paint::Solid(COLORREF color)
{
    Paint p;
    p.kind = Kind::Solid;
    p.color = color;
    return p;
}

// Writes out only when it returns true, so callers must not read the colour after a false result.
// The origin is subtracted first, which keeps hatches and patterns in step across separate drawing
// calls that share a brush origin.
bool Paint::ColorAt(int32_t x, int32_t y, COLORREF& out) const
{
    switch (kind) {
    case Kind::None:
        return false;
    case Kind::Solid:
        out = color;
        return true;
    case Kind::Hatch:
        if (HatchBit(hatch, x - originX, y - originY)) {
            out = color;
            return true;
        }
        if (!opaqueBackground)
            return false;
        out = background;
        return true;
    case Kind::Pattern: {
        // Row times 8 plus column, both wrapped to 0..7: with the origin at 0, pixel (10, 3) reads
        // entry 3 * 8 + 2 = 26.
        const size_t i = size_t(((y - originY) & 7) * 8 + ((x - originX) & 7));
        if (monoPattern)
            out = pattern[i] ? background : foreground;
        else
            out = pattern[i];
        return true;
    }
    }
    return false;
}

uint32_t ApplyRop2(int16_t rop2, uint32_t pen, uint32_t dest)
{
    // An unknown code falls back to a plain copy of the pen; without this the subtraction below
    // would give a meaningless table.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        rop2 = R2_COPYPEN;
    // The R2 codes are a four-entry truth table plus one, with a bit for each pair of pen and
    // destination bits. R2_XORPEN is 7, so t is 6 (binary 0110): the terms p & ~d and ~p & d are
    // joined, which is exclusive or.
    const uint32_t t = uint32_t(rop2 - 1);
    const uint32_t p = pen, d = dest;
    uint32_t r = 0;
    if (t & 8)
        r |= p & d;
    if (t & 4)
        r |= p & ~d;
    if (t & 2)
        r |= ~p & d;
    if (t & 1)
        r |= ~p & ~d;
    // The complements set the top byte, which is no part of the colour, so it is masked off.
    return r & 0xFFFFFF;
}

uint32_t ApplyRop3(uint8_t rop3, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t r = 0;
    // Bit i of the code is the result for pattern bit i & 4, source bit i & 2 and destination bit
    // i & 1. For 0xCC, bits 2, 3, 6 and 7 are set, just those with the source bit on, so the
    // result is the source.
    for (int i = 0; i < 8; ++i) {
        if (!(rop3 & (1u << i)))
            continue;
        const uint32_t pm = (i & 4) ? p : ~p;
        const uint32_t sm = (i & 2) ? s : ~s;
        const uint32_t dm = (i & 1) ? d : ~d;
        r |= pm & sm & dm;
    }
    return r & 0xFFFFFF;
}

namespace {

// Steps the pixels of a line from a to b, b excluded, as GDI does, giving each with its step.
// Its arithmetic is int32: for lines of fewer than 2^30 pixels on each axis.
template <typename Visit>
void StepLine(IntPoint a, IntPoint b, Visit&& visit)
{
    const int32_t dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int32_t sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    const int32_t steps = std::max(dx, dy);
    int32_t x = a.x, y = a.y;
    if (dx >= dy) {
        // The error is doubled to stay whole. An exact tie moves the minor axis only when the
        // major axis runs backwards, so that a line covers the same pixels between its ends both
        // ways: (0,0) to (4,2) gives (0,0) (1,0) (2,1) (3,1), and the reverse gives (4,2) (3,1)
        // (2,1) (1,0).
        int32_t err = 2 * dy - dx;
        for (int32_t i = 0; i < steps; ++i) {
            visit(i, x, y);
            if (err > 0 || (err == 0 && sx < 0)) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int32_t err = 2 * dx - dy;
        for (int32_t i = 0; i < steps; ++i) {
            visit(i, x, y);
            if (err > 0 || (err == 0 && sy < 0)) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

}  // namespace

// Equal ends give an empty list, since b is left out. The int32 limits of StepLine apply here too.
std::vector<IntPoint> LinePixels(IntPoint a, IntPoint b)
{
    std::vector<IntPoint> pts;
    pts.reserve(size_t(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))));
    StepLine(a, b, [&](int32_t, int32_t x, int32_t y) { pts.push_back({x, y}); });
    return pts;
}

namespace {

// Plain division rounds towards zero, so negative numerators are handled apart; den must be
// positive. For -7 over 4, FloorDiv gives -2 and CeilDiv gives -1.
int64_t FloorDiv(__int128 num, int64_t den) { return int64_t(num >= 0 ? num / den : -((-num + den - 1) / den)); }
int64_t CeilDiv(__int128 num, int64_t den) { return int64_t(num >= 0 ? (num + den - 1) / den : -(-num / den)); }

}  // namespace

void ForEachLinePixelIn(IntPoint a, IntPoint b, const IntRect& window,
                        const std::function<void(int64_t step, int32_t x, int32_t y)>& visit)
{
    if (window.Empty())
        return;
    // Every pixel stepped lies in the box of the two ends: a line whose box misses the window
    // has none there (the common case for the thousands of short lines of a large curve).
    if (std::max(a.x, b.x) < window.left || std::min(a.x, b.x) >= window.right || std::max(a.y, b.y) < window.top ||
        std::min(a.y, b.y) >= window.bottom)
        return;
    // A line inside the window whole shows every pixel: it is stepped, which costs far less
    // than finding each pixel on its own (a curve is thousands of such short lines). A window
    // of a device's size keeps the line short enough for the stepper's int32 arithmetic.
    constexpr int64_t kSteppedSpan = int64_t(1) << 30;
    if (std::min(a.x, b.x) >= window.left && std::max(a.x, b.x) < window.right && std::min(a.y, b.y) >= window.top &&
        std::max(a.y, b.y) < window.bottom && int64_t(window.right) - window.left < kSteppedSpan &&
        int64_t(window.bottom) - window.top < kSteppedSpan) {
        StepLine(a, b, [&](int32_t step, int32_t x, int32_t y) { visit(step, x, y); });
        return;
    }
    // Widened before subtracting, as ends at opposite extremes of int32 are further apart than an
    // int32 can hold.
    const int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
    const bool xMajor = dx >= dy;
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    if (major == 0)
        return;
    const int64_t majorSign = (xMajor ? b.x >= a.x : b.y >= a.y) ? 1 : -1;
    const int64_t minorSign = (xMajor ? b.y >= a.y : b.x >= a.x) ? 1 : -1;
    const int64_t majorStart = xMajor ? a.x : a.y, minorStart = xMajor ? a.y : a.x;
    const int64_t majorLow = xMajor ? window.left : window.top, majorHigh = (xMajor ? window.right : window.bottom) - 1;
    const int64_t minorLow = xMajor ? window.top : window.left, minorHigh = (xMajor ? window.bottom : window.right) - 1;
    // The steps whose major coordinate lies in the window.
    int64_t first = majorSign > 0 ? majorLow - majorStart : majorStart - majorHigh;
    // Running backwards swaps the roles of the window's two edges. A line starting at 100 and
    // going left through columns 10 to 19 is inside for steps 81 to 90.
    int64_t last = majorSign > 0 ? majorHigh - majorStart : majorStart - majorLow;
    first = std::max<int64_t>(first, 0);
    // Step major would be b itself, which is left out.
    last = std::min<int64_t>(last, major - 1);
    // Before step j the stepper has moved k(j) times along the minor axis: the error term
    // 2 minor (j + 1) - major - 2 major k(j) is kept in (-2 major, 0] (in [-2 major, 0) when
    // the line runs backwards along its major axis, where a tie moves it).
    const bool tieMoves = majorSign < 0;
    for (int64_t j = first; j <= last; ++j) {
        // The product can pass 64 bits for ends far apart, hence the 128-bit numerator.
        const __int128 num = __int128(2 * minor) * j - major;
        // Solves the error range for k instead of adding up moves. For (0,0) to (4,2), step 2 has
        // num = 4 * 2 - 4 = 4, and 4 / 8 rounded up is 1, the row StepLine reaches there. On a tie
        // num divides evenly: rounding up stays, while floor plus one moves. Any change to
        // StepLine's tie rule must be made here as well, or clipped and unclipped lines will
        // differ.
        const int64_t k = tieMoves ? FloorDiv(num, 2 * major) + 1 : CeilDiv(num, 2 * major);
        const int64_t m = minorStart + minorSign * k;
        if (m < minorLow || m > minorHigh)
            continue;
        const int64_t n = majorStart + majorSign * j;
        visit(j, int32_t(xMajor ? n : m), int32_t(xMajor ? m : n));
    }
}

ImagePainter::ImagePainter(cairo_surface_t* surface, int32_t originX, int32_t originY, int32_t width, int32_t height,
                           bool monochrome)
    : surface_(surface), originX_(originX), originY_(originY), width_(width), height_(height), monochrome_(monochrome)
{
    // Cairo may still hold drawing back, so it must be flushed before its pixels are touched
    // directly. This happens once per painter: cairo drawing on the surface during the painter's
    // life needs a flush of its own.
    cairo_surface_flush(surface);
    data_ = cairo_image_surface_get_data(surface);
    stride_ = cairo_image_surface_get_stride(surface);
    const int32_t sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
    // The image's rectangle is moved into DC coordinates before intersecting. With originX -10,
    // width 100 and an image 640 wide, [0, 100) meets [10, 650) and leaves columns 10 to 99.
    bounds_ = Intersect({0, 0, width, height}, {-originX, -originY, sw - originX, sh - originY});
    // Without pixels the bounds are emptied, which turns later drawing and reading into no-ops
    // instead of null accesses.
    if (!data_)
        bounds_ = IntRect{};
}

// The result is indexed by DC x, not image x. With a negative originX_ it points before the
// image's row, so only x and y inside bounds_ may be used with it.
uint32_t* ImagePainter::Row(int32_t y) const
{
    return reinterpret_cast<uint32_t*>(data_ + size_t(y + originY_) * size_t(stride_)) + originX_;
}

uint32_t ImagePainter::DevicePen(COLORREF color) const
{
    const uint32_t p = ToPixel(color);
    return monochrome_ ? ToMono(p) : p;
}

// Does no clipping: the caller must have checked that the pixel lies in bounds_. The pen is
// expected to have gone through DevicePen already.
void ImagePainter::Plot(int32_t x, int32_t y, uint32_t pen, int16_t rop2)
{
    uint32_t& d = Row(y)[x];
    uint32_t r = ApplyRop2(rop2, pen, d & 0xFFFFFF);
    if (monochrome_)
        r = ToMono(r);
    d = 0xFF000000u | r;
}

void ImagePainter::FillArea(const Region& area, const Paint& paint, int16_t rop2)
{
    if (paint.kind == Paint::Kind::None || rop2 == R2_NOP)
        return;
    // Cutting to bounds_ is what makes the unchecked Plot below valid.
    const Region clipped = area.Intersected(bounds_);
    for (const IntRect& r : clipped.Rects()) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            for (int32_t x = r.left; x < r.right; ++x) {
                COLORREF c;
                if (paint.ColorAt(x, y, c))
                    Plot(x, y, DevicePen(c), rop2);
            }
        }
    }
    // The pixels changed behind cairo's back; this makes it drop anything it cached from the
    // surface.
    cairo_surface_mark_dirty(surface_);
}

// Going through a mask means a pixel is combined once however often the shape covers it, so an XOR
// stroke that crosses itself does not cancel out at the crossing. The draw callback runs before
// this returns, so it may capture locals by reference.
void ImagePainter::PaintMask(const IntRect& wanted, const std::function<void(cairo_t*)>& draw, const Paint& paint,
                             int16_t rop2, const Region& clip)
{
    if (paint.kind == Paint::Kind::None || rop2 == R2_NOP)
        return;
    const Region area = clip.Intersected(bounds_).Intersected(wanted);
    if (area.Empty())
        return;
    // The mask is only as large as the visible part, so a huge shape seen through a small clip
    // needs little memory.
    const IntRect box = area.Bounds();
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box.right - box.left, box.bottom - box.top);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Lets draw keep using DC coordinates: box.left, box.top lands on the mask's first pixel.
    cairo_translate(cr, -box.left, -box.top);
    // A new cairo context paints with opaque black, so draw leaves full coverage in the mask
    // without setting a source.
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    const uint8_t* bits = cairo_image_surface_get_data(mask);
    const int32_t mstride = cairo_image_surface_get_stride(mask);
    for (const IntRect& r : area.Rects()) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            const uint8_t* mrow = bits + size_t(y - box.top) * size_t(mstride);
            for (int32_t x = r.left; x < r.right; ++x) {
                // Shapes are drawn without antialiasing, but that setting does not govern text,
                // whose smoothing comes from the font options. The threshold makes partly covered
                // glyph pixels fully on or off.
                if (mrow[x - box.left] < 128)
                    continue;
                COLORREF c;
                if (paint.ColorAt(x, y, c))
                    Plot(x, y, DevicePen(c), rop2);
            }
        }
    }
    cairo_surface_destroy(mask);
    cairo_surface_mark_dirty(surface_);
}

// The builder is run twice, once to measure and once to draw, so it must give the same path each
// time.
void ImagePainter::FillPath(const PathBuilder& path, bool winding, const Paint& paint, int16_t rop2, const Region& clip)
{
    PaintMask(
        PathBox(path, 0),
        [&](cairo_t* cr) {
            path(cr);
            cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        },
        paint, rop2, clip);
}

void ImagePainter::StrokePath(const PathBuilder& path, double width, const Paint& paint, int16_t rop2,
                              const Region& clip)
{
    PaintMask(
        PathBox(path, width),
        [&](cairo_t* cr) {
            path(cr);
            cairo_set_line_width(cr, width);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        },
        paint, rop2, clip);
}

// Each segment leaves out its last pixel and the next one starts on it, so a joint is drawn once,
// which matters for XOR. The final point of the polyline is therefore not drawn.
void ImagePainter::ThinPolyline(const std::vector<IntPoint>& points, const LineStyle& style, COLORREF color,
                                int16_t rop2, const Region& clip)
{
    if (points.size() < 2 || rop2 == R2_NOP)
        return;
    const Region area = clip.Intersected(bounds_);
    if (area.Empty())
        return;
    const uint32_t pen = DevicePen(color), gap = DevicePen(style.gapColor);
    // The length of one dash cycle. Zero means a solid line and also keeps the modulo below from
    // dividing by zero.
    int64_t total = 0;
    for (int32_t d : style.dashes)
        total += d;
    // Only the pixels inside the area's box are stepped to; the dash pattern still counts
    // every pixel of the line from its start.
    const IntRect box = area.Bounds();
    // step: the pixels of the segments before the one stepped. One visitor serves every
    // segment (a curve is drawn as thousands of them).
    int64_t step = 0;
    const std::function<void(int64_t, int32_t, int32_t)> visit = [&](int64_t j, int32_t x, int32_t y) {
        bool on = true;
        if (total > 0) {
            // Finds the entry of the cycle that holds this pixel; even entries are on. With dashes
            // 4, 2 and pixel 11, pos is 5, the first entry takes 4 of it, and k stops at 1: a gap.
            int64_t pos = (step + j) % total;
            size_t k = 0;
            while (pos >= style.dashes[k]) {
                pos -= style.dashes[k];
                ++k;
            }
            on = (k % 2) == 0;
        }
        if (!on && !style.opaqueGaps)
            return;
        // The box can cover more than the area when the clip has several rectangles, so each pixel
        // is still tested.
        if (area.Contains(x, y))
            Plot(x, y, on ? pen : gap, rop2);
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const IntPoint a = points[i], b = points[i + 1];
        ForEachLinePixelIn(a, b, box, visit);
        // Advances by the whole segment, clipped pixels included, so the dashes run on across
        // corners and do not shift when the clip changes.
        step += std::max(std::abs(int64_t(b.x) - a.x), std::abs(int64_t(b.y) - a.y));
    }
    cairo_surface_mark_dirty(surface_);
}

void ImagePainter::Glyphs(cairo_scaled_font_t* font, const std::vector<cairo_glyph_t>& glyphs, COLORREF color,
                          const Region& clip)
{
    if (glyphs.empty())
        return;
    cairo_text_extents_t ext;
    // The bearings are relative to the first glyph's position, so that position is added back
    // below. The two spare pixels on each side leave room for rounding.
    cairo_scaled_font_glyph_extents(font, glyphs.data(), int(glyphs.size()), &ext);
    const IntRect box{int32_t(std::floor(ext.x_bearing + glyphs[0].x)) - 2,
                      int32_t(std::floor(ext.y_bearing + glyphs[0].y)) - 2,
                      int32_t(std::ceil(ext.x_bearing + glyphs[0].x + ext.width)) + 2,
                      int32_t(std::ceil(ext.y_bearing + glyphs[0].y + ext.height)) + 2};
    PaintMask(
        box,
        [&](cairo_t* cr) {
            cairo_set_scaled_font(cr, font);
            cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
        },
        Paint::Solid(color), R2_COPYPEN, clip);
}

void ImagePainter::Blit(const IntRect& dest, const SourcePixels* source, const IntRect& src, const Paint& pattern,
                        uint8_t rop3, const BlitColors& colors, const Region& clip)
{
    const Region area = clip.Intersected(bounds_).Intersected(dest);
    const int32_t dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int32_t sw = src.right - src.left, sh = src.bottom - src.top;
    // The size test also keeps the stretch below from dividing by zero.
    if (area.Empty() || dw <= 0 || dh <= 0)
        return;
    // Needed only for a monochrome source on a colour target, so they are not reduced to black and
    // white.
    const uint32_t textPixel = ToPixel(colors.text), bkPixel = ToPixel(colors.background);
    for (const IntRect& r : area.Rects()) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            uint32_t* row = Row(y);
            for (int32_t x = r.left; x < r.right; ++x) {
                uint32_t s = 0;
                if (source) {
                    // Area lies inside dest, so the offset stays below the source count. Three
                    // source pixels over six give 0 0 1 1 2 2; mirrored, the same offsets count
                    // from the far edge, giving 2 2 1 1 0 0.
                    const int32_t ox = StretchSourceOffset(x - dest.left, sw, dw);
                    const int32_t oy = StretchSourceOffset(y - dest.top, sh, dh);
                    const int32_t sx = colors.mirrorX ? src.right - 1 - ox : src.left + ox;
                    const int32_t sy = colors.mirrorY ? src.bottom - 1 - oy : src.top + oy;
                    if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height)
                        continue;
                    s = source->At(sx, sy);
                    // Between depths, set bits take the background colour and clear ones the text
                    // colour; the other way, only pixels exactly equal to the source's background
                    // become white. Equal depths pass through as they are.
                    if (source->monochrome && !monochrome_)
                        s = s ? bkPixel : textPixel;
                    else if (!source->monochrome && monochrome_)
                        s = s == ToPixel(source->background) ? 0xFFFFFF : 0;
                }
                COLORREF pc = 0;
                // A paint that leaves the pixel alone counts as black here instead of skipping it,
                // since the operation may still use source and destination.
                uint32_t p = pattern.ColorAt(x, y, pc) ? DevicePen(pc) : 0;
                uint32_t v = ApplyRop3(rop3, p, s, row[x] & 0xFFFFFF);
                if (monochrome_)
                    v = ToMono(v);
                row[x] = 0xFF000000u | v;
            }
        }
    }
    cairo_surface_mark_dirty(surface_);
}

// Returns false outside the visible part of the DC and leaves color as it was.
bool ImagePainter::GetPixel(int32_t x, int32_t y, COLORREF& color) const
{
    if (x < bounds_.left || y < bounds_.top || x >= bounds_.right || y >= bounds_.bottom)
        return false;
    color = FromPixel(Row(y)[x] & 0xFFFFFF);
    return true;
}

// Hands out a pointer into the image without copying, so it is good only while the surface lives.
// The background colour is not set here and keeps the value the caller gave it.
bool ImagePainter::Source(SourcePixels& out) const
{
    if (bounds_.Empty())
        return false;
    // Points at the first visible pixel. With originX -10, bounds_.left is 10 and the pointer
    // lands on image column 0, while out.left records that this is DC column 10.
    out.data = reinterpret_cast<const uint8_t*>(Row(bounds_.top) + bounds_.left);
    out.stride = stride_;
    out.left = bounds_.left;
    out.top = bounds_.top;
    out.width = bounds_.right - bounds_.left;
    out.height = bounds_.bottom - bounds_.top;
    out.monochrome = monochrome_;
    return true;
}

}  // namespace win::gdi
