// Drawing on a vector surface (a printer's PDF page): shapes, lines and glyphs become cairo paths
// and text in device units. Raster operations other than copying have no meaning on paper: the
// inverting ones draw nothing, the rest draw as a copy.
#pragma once

#include "platform/gdi/painter.h"

namespace win::gdi {

class VectorPainter : public Painter {
public:
    // cr is set up so that one unit is one device dot; the painter does not own it.
    VectorPainter(cairo_t* cr, int32_t width, int32_t height);
    bool IsImage() const override { return false; }
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }

    void FillArea(const Region& area, const Paint& paint, int16_t rop2) override;
    void FillPath(const PathBuilder& path, bool winding, const Paint& paint, int16_t rop2, const Region& clip) override;
    void StrokePath(const PathBuilder& path, double width, const Paint& paint, int16_t rop2,
                    const Region& clip) override;
    void ThinPolyline(const std::vector<IntPoint>& points, const LineStyle& style, COLORREF color, int16_t rop2,
                      const Region& clip) override;
    void Glyphs(cairo_scaled_font_t* font, const std::vector<cairo_glyph_t>& glyphs, COLORREF color,
                const Region& clip) override;
    void Blit(const IntRect& dest, const SourcePixels* source, const IntRect& src, const Paint& pattern, uint8_t rop3,
              const BlitColors& colors, const Region& clip) override;
    bool GetPixel(int32_t, int32_t, COLORREF&) const override { return false; }
    bool Source(SourcePixels&) const override { return false; }

private:
    void BeginClip(const Region& clip);
    bool SetPaint(const Paint& paint, int16_t rop2);
    cairo_t* cr_;
    int32_t width_;
    int32_t height_;
};

}  // namespace win::gdi
