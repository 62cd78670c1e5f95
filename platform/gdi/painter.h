// The driver interface of a DC's target: shapes, lines, glyphs and blocks of pixels in device
// units, clipped to a region. Image targets (window areas, memory bitmaps) work on pixels so that
// every raster operation is exact; the printer target draws vectors into a PDF page.
#pragma once

#include <array>
#include <cairo.h>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/kernel/win_types.h"

namespace win::gdi {

// What fills a shape: nothing, a colour, a hatch or an 8x8 pattern, aligned on the brush origin.
struct Paint {
    enum class Kind { None, Solid, Hatch, Pattern };
    Kind kind = Kind::None;
    COLORREF color = 0;
    COLORREF background = 0xFFFFFF;  // hatch gaps in opaque mode; set bits of a mono pattern
    COLORREF foreground = 0;         // clear bits of a mono pattern (the text colour)
    bool opaqueBackground = true;
    int16_t hatch = 0;
    bool monoPattern = false;
    std::array<COLORREF, 64> pattern{};
    int32_t originX = 0;
    int32_t originY = 0;

    static Paint Solid(COLORREF color);
    // False where the paint leaves the pixel alone (hatch gaps in transparent mode, None).
    bool ColorAt(int32_t x, int32_t y, COLORREF& out) const;
};

// Line styles of one-pixel pens.
struct LineStyle {
    std::vector<int32_t> dashes;  // on, off, on, off ... in pixels; empty = solid
    bool opaqueGaps = false;      // gaps drawn in the background colour
    COLORREF gapColor = 0xFFFFFF;
};

using PathBuilder = std::function<void(cairo_t*)>;

// A block of pixels to copy from, 0x00RRGGBB per pixel, covering [left, left + width) x
// [top, top + height) of its DC (a window partly off the screen image starts past 0).
struct SourcePixels {
    const uint8_t* data = nullptr;  // the pixel at (left, top)
    int32_t stride = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool monochrome = false;
    COLORREF background = 0xFFFFFF;  // the source DC's background colour (colour to mono)
    uint32_t At(int32_t x, int32_t y) const
    {
        return reinterpret_cast<const uint32_t*>(data + size_t(y - top) * size_t(stride))[x - left] & 0xFFFFFF;
    }
};

// The source pixel a stretch reads for a destination pixel, nearest neighbour: the offset
// into a source run of sourceCount pixels of the pixel destOffset pixels into a destination run
// of destCount pixels (before any mirroring, which counts the offset from the far end).
constexpr int32_t StretchSourceOffset(int32_t destOffset, int32_t sourceCount, int32_t destCount)
{
    return int32_t(int64_t(destOffset) * sourceCount / destCount);
}

struct BlitColors {
    COLORREF text = 0;               // mono source 0 bits
    COLORREF background = 0xFFFFFF;  // mono source 1 bits
    bool mirrorX = false;            // the source runs right to left across dest
    bool mirrorY = false;            // ... or bottom to top
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual bool IsImage() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual bool Monochrome() const { return false; }

    virtual void FillArea(const Region& area, const Paint& paint, int16_t rop2) = 0;
    virtual void FillPath(const PathBuilder& path, bool winding, const Paint& paint, int16_t rop2,
                          const Region& clip) = 0;
    virtual void StrokePath(const PathBuilder& path, double width, const Paint& paint, int16_t rop2,
                            const Region& clip) = 0;
    virtual void ThinPolyline(const std::vector<IntPoint>& points, const LineStyle& style, COLORREF color, int16_t rop2,
                              const Region& clip) = 0;
    virtual void Glyphs(cairo_scaled_font_t* font, const std::vector<cairo_glyph_t>& glyphs, COLORREF color,
                        const Region& clip) = 0;
    // Copies source (or only the pattern when source is null) into dest with a ternary raster
    // operation (the truth table byte), stretching src into dest.
    virtual void Blit(const IntRect& dest, const SourcePixels* source, const IntRect& src, const Paint& pattern,
                      uint8_t rop3, const BlitColors& colors, const Region& clip) = 0;
    virtual bool GetPixel(int32_t x, int32_t y, COLORREF& color) const = 0;
    // The pixels as a source for blits; false on vector targets.
    virtual bool Source(SourcePixels& out) const = 0;
    // Called when a drawing call is done, with the device area it touched.
    virtual void Drawn(const IntRect&) {}
};

// The result of a binary raster operation on 24-bit pixels (pen and destination 0x00RRGGBB).
uint32_t ApplyRop2(int16_t rop2, uint32_t pen, uint32_t dest);
// The result of a ternary raster operation given its truth-table byte.
uint32_t ApplyRop3(uint8_t rop3, uint32_t pattern, uint32_t source, uint32_t dest);
// COLORREF (0x00BBGGRR) to and from a cairo pixel (0x00RRGGBB).
constexpr uint32_t ToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF FromPixel(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }
// The pixels of a line from a to b, b excluded, as GDI steps them.
std::vector<IntPoint> LinePixels(IntPoint a, IntPoint b);
// The same pixels, those inside the window only, each with its step from a: found without
// stepping through the others, so that a line far longer than the window costs only what
// the window holds.
void ForEachLinePixelIn(IntPoint a, IntPoint b, const IntRect& window,
                        const std::function<void(int64_t step, int32_t x, int32_t y)>& visit);

}  // namespace win::gdi
