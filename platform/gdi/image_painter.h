// Drawing on the pixels of a cairo image: a memory bitmap or a window's area of the screen image.
// Shapes and glyphs are rasterised without antialiasing into a coverage mask, then every covered
// pixel inside the clip is combined with the paint by the DC's raster operation.
#pragma once

#include "platform/gdi/painter.h"

namespace win::gdi {

class ImagePainter : public Painter {
public:
    // The area (originX, originY, width, height) of surface is the target; it must lie inside it.
    ImagePainter(cairo_surface_t* surface, int32_t originX, int32_t originY, int32_t width, int32_t height,
                 bool monochrome);
    bool IsImage() const override { return true; }
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    // The part of the DC's area that lies on the image, in DC device coordinates.
    IntRect Bounds() const { return bounds_; }
    bool Monochrome() const override { return monochrome_; }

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
    bool GetPixel(int32_t x, int32_t y, COLORREF& color) const override;
    bool Source(SourcePixels& out) const override;

private:
    uint32_t* Row(int32_t y) const;
    uint32_t DevicePen(COLORREF color) const;
    void Plot(int32_t x, int32_t y, uint32_t pen, int16_t rop2);
    // Rasterises draw into a mask over box and paints the covered pixels inside clip.
    void PaintMask(const IntRect& box, const std::function<void(cairo_t*)>& draw, const Paint& paint, int16_t rop2,
                   const Region& clip);

    cairo_surface_t* surface_;
    uint8_t* data_ = nullptr;  // the image's first pixel
    int32_t stride_ = 0;
    int32_t originX_;
    int32_t originY_;
    int32_t width_;
    int32_t height_;
    IntRect bounds_;
    bool monochrome_;
};

}  // namespace win::gdi
