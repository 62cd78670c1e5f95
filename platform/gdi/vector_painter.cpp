/*
 * Draws areas, paths, lines, glyphs and bitmaps through a cairo context. Each drawing method opens
 * with BeginClip, which saves the cairo state and narrows the clip, and closes with cairo_restore,
 * so sources, dashes, fonts and scaling set in between do not reach the next call. SetPaint turns
 * a paint and raster operation into the cairo source, and its result tells the caller whether to
 * draw at all. A return placed between BeginClip and cairo_restore would leave the saved state and
 * the clip in force.
 */
#include "platform/gdi/vector_painter.h"

#include "platform/gdi/gdi_types.h"

namespace win::gdi {

namespace {

void SetColor(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

bool Drawable(int16_t rop2) { return rop2 != R2_NOP && rop2 != R2_NOT && rop2 != R2_XORPEN && rop2 != R2_NOTXORPEN; }

// An 8x8 cairo pattern of the paint, repeating, aligned on its origin.
cairo_pattern_t* MakePattern(const Paint& paint)
{
    // The tile is written through its memory, so cairo must be told: flush before the writes and
    // mark dirty after them.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(tile);
    uint8_t* data = cairo_image_surface_get_data(tile);
    const int stride = cairo_image_surface_get_stride(tile);
    for (int32_t y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int32_t x = 0; x < 8; ++x) {
            COLORREF c;
            // Alpha is either full or zero, so the premultiplied format needs no colour scaling.
            // Where ColorAt returns false the pixel stays transparent and what is already on the
            // page shows through.
            row[x] = paint.ColorAt(x + paint.originX, y + paint.originY, c) ? 0xFF000000u | ToPixel(c) : 0;
        }
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    // The pattern holds its own reference to the tile. The pattern itself belongs to the caller,
    // which must destroy it.
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // A pattern matrix maps user space to pattern space, hence the minus signs. With originX 5,
    // device column 8 reads tile column 3, which the loop sampled at 3 + 5 = 8.
    cairo_matrix_init_translate(&m, -paint.originX, -paint.originY);
    cairo_pattern_set_matrix(p, &m);
    return p;
}

}  // namespace

VectorPainter::VectorPainter(cairo_t* cr, int32_t width, int32_t height) : cr_(cr), width_(width), height_(height) {}

// Every call needs a matching cairo_restore. cairo_save does not cover the current path, so a
// leftover one is dropped first or it would join the clip. An empty region gives an empty clip,
// and nothing is drawn.
void VectorPainter::BeginClip(const Region& clip)
{
    cairo_save(cr_);
    cairo_new_path(cr_);
    for (const IntRect& r : clip.Rects())
        cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr_);
}

// Sets the source for the next fill, stroke or paint. On false the source is unchanged and the
// caller must skip drawing. A paint of kind None is refused before the black and white operations
// are looked at, so it draws nothing under those either.
bool VectorPainter::SetPaint(const Paint& paint, int16_t rop2)
{
    if (!Drawable(rop2) || paint.kind == Paint::Kind::None)
        return false;
    if (rop2 == R2_BLACK)
        SetColor(cr_, 0);
    else if (rop2 == R2_WHITE)
        SetColor(cr_, 0xFFFFFF);
    else if (paint.kind == Paint::Kind::Solid)
        SetColor(cr_, paint.color);
    else {
        cairo_pattern_t* p = MakePattern(paint);
        cairo_set_source(cr_, p);
        // cairo_set_source took its own reference, so this one can go.
        cairo_pattern_destroy(p);
    }
    return true;
}

void VectorPainter::FillArea(const Region& area, const Paint& paint, int16_t rop2)
{
    if (!Drawable(rop2))
        return;
    BeginClip(area);
    if (SetPaint(paint, rop2))
        cairo_paint(cr_);
    cairo_restore(cr_);
}

void VectorPainter::FillPath(const PathBuilder& path, bool winding, const Paint& paint, int16_t rop2,
                             const Region& clip)
{
    BeginClip(clip);
    if (SetPaint(paint, rop2)) {
        cairo_new_path(cr_);
        path(cr_);
        cairo_set_fill_rule(cr_, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
}

void VectorPainter::StrokePath(const PathBuilder& path, double width, const Paint& paint, int16_t rop2,
                               const Region& clip)
{
    BeginClip(clip);
    if (SetPaint(paint, rop2)) {
        cairo_new_path(cr_);
        path(cr_);
        cairo_set_line_width(cr_, width);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr_);
    }
    cairo_restore(cr_);
}

void VectorPainter::ThinPolyline(const std::vector<IntPoint>& points, const LineStyle& style, COLORREF color,
                                 int16_t rop2, const Region& clip)
{
    if (points.size() < 2 || !Drawable(rop2))
        return;
    BeginClip(clip);
    // Building the path is a lambda because cairo_stroke consumes the path, and opaque gaps need
    // it stroked twice.
    auto trace = [&] {
        cairo_new_path(cr_);
        // Through the centres of the end pixels, as a one-dot line on the image would run.
        cairo_move_to(cr_, points[0].x + 0.5, points[0].y + 0.5);
        for (size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr_, points[i].x + 0.5, points[i].y + 0.5);
    };
    cairo_set_line_width(cr_, 1.0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    // The gap colour goes down first as a solid line and the dashes are then drawn over it. This
    // stroke must come before cairo_set_dash, or the gaps would be dashed too.
    if (style.opaqueGaps && !style.dashes.empty()) {
        SetColor(cr_, style.gapColor);
        trace();
        cairo_stroke(cr_);
    }
    SetColor(cr_, rop2 == R2_BLACK ? 0 : rop2 == R2_WHITE ? 0xFFFFFF : color);
    if (!style.dashes.empty()) {
        std::vector<double> d(style.dashes.begin(), style.dashes.end());
        cairo_set_dash(cr_, d.data(), int(d.size()), 0);
    }
    trace();
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void VectorPainter::Glyphs(cairo_scaled_font_t* font, const std::vector<cairo_glyph_t>& glyphs, COLORREF color,
                           const Region& clip)
{
    if (glyphs.empty())
        return;
    BeginClip(clip);
    SetColor(cr_, color);
    cairo_set_scaled_font(cr_, font);
    cairo_show_glyphs(cr_, glyphs.data(), int(glyphs.size()));
    cairo_restore(cr_);
}

void VectorPainter::Blit(const IntRect& dest, const SourcePixels* source, const IntRect& src, const Paint& pattern,
                         uint8_t rop3, const BlitColors& colors, const Region& clip)
{
    const int32_t dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int32_t sw = src.right - src.left, sh = src.bottom - src.top;
    if (dw <= 0 || dh <= 0)
        return;
    // cairo_paint fills the whole clip, so cutting the clip to dest is what keeps the plain and
    // pattern fills inside the rectangle.
    BeginClip(clip.Intersected(dest));
    if (rop3 == 0x00 || rop3 == 0xFF) {
        SetColor(cr_, rop3 ? 0xFFFFFF : 0);
        cairo_paint(cr_);
    } else if (rop3 == 0xF0) {
        // R2_COPYPEN makes SetPaint use the pattern's own colours.
        if (SetPaint(pattern, R2_COPYPEN))
            cairo_paint(cr_);
    } else if (source && sw > 0 && sh > 0 && (rop3 == 0xCC || rop3 == 0x33 || rop3 == 0xEE || rop3 == 0x88)) {
        // Copy the source pixels in; on paper the other combinations come out as a copy.
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
        cairo_surface_flush(img);
        uint8_t* data = cairo_image_surface_get_data(img);
        const int stride = cairo_image_surface_get_stride(img);
        for (int32_t y = 0; y < sh; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int32_t x = 0; x < sw; ++x) {
                // Mirroring reads the source backwards: with src.left 10 and src.right 14, x = 0
                // reads column 13 and x = 3 reads column 10.
                const int32_t sx = colors.mirrorX ? src.right - 1 - x : src.left + x;
                const int32_t sy = colors.mirrorY ? src.bottom - 1 - y : src.top + y;
                uint32_t s =
                    (sx >= 0 && sy >= 0 && sx < source->width && sy < source->height) ? source->At(sx, sy) : 0xFFFFFF;
                // In a monochrome source non-zero pixels take the background colour and zero
                // pixels the text colour. Positions outside the source were given 0xFFFFFF above,
                // so they come out as background.
                if (source->monochrome)
                    s = s ? ToPixel(colors.background) : ToPixel(colors.text);
                // Inversion follows the monochrome colouring, so it acts on the final colours; the
                // mask keeps the 24 colour bits.
                if (rop3 == 0x33)
                    s = ~s & 0xFFFFFF;
                row[x] = s;
            }
        }
        cairo_surface_mark_dirty(img);
        // Translate before scale, or dest.left and dest.top would be scaled as well. A source 4
        // wide drawn 10 wide gets a factor of 2.5.
        cairo_translate(cr_, dest.left, dest.top);
        cairo_scale(cr_, double(dw) / sw, double(dh) / sh);
        cairo_set_source_surface(cr_, img, 0, 0);
        // The filter belongs to the pattern that cairo_set_source_surface has just made, so it can
        // only be set after that call.
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
        cairo_paint(cr_);
        cairo_surface_destroy(img);
    }
    cairo_restore(cr_);
}

}  // namespace win::gdi
