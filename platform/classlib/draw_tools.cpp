/*
 * Creates or fetches the GDI objects behind brushes, pens and fonts and puts each in a holder
 * shared by the tool's copies. The owned flag travels from the constructor to the holder and
 * decides whether the last copy deletes the object. Colour, width, style and face are remembered
 * beside the handle, not read back from GDI.
 */
#include "platform/classlib/draw_tools.h"

#include "platform/gdi/gdi.h"

#include <cstring>

GdiObjectHolder::~GdiObjectHolder()
{
    if (owned_ && handle_)
        win::DeleteObject(handle_);
}

// A zero handle gets no holder, so a failed creation leaves an invalid tool with nothing to
// delete.
DrawTool::DrawTool(win::HGDIOBJ handle, bool owned)
    : holder_(handle ? std::make_shared<GdiObjectHolder>(handle, owned) : nullptr)
{}

Brush::Brush() : Brush(White) {}

Brush::Brush(StandardBrush standard) : DrawTool(win::GetStockObject(int16_t(standard)), false)
{
    // Indexed by the stock brush number. The last entry belongs to the hollow brush, which paints
    // nothing and reports white.
    static constexpr Color kColors[] = {Color(255, 255, 255), Color(192, 192, 192), Color(128, 128, 128),
                                        Color(64, 64, 64),    Color(0, 0, 0),       Color(255, 255, 255)};
    if (standard >= 0 && standard <= Hollow)
        color_ = kColors[standard];
}

Brush::Brush(Color color) : DrawTool(win::CreateSolidBrush(color.ColorRef()), true), color_(color) {}

Brush::Brush(int16_t hatch, Color color) : DrawTool(win::CreateHatchBrush(hatch, color.ColorRef()), true), color_(color)
{}

Brush Brush::Borrowed(win::HBRUSH handle) { return Brush(handle, false); }

Pen::Pen() : DrawTool(win::GetStockObject(win::BLACK_PEN), false) {}

Pen::Pen(Color color, int16_t width, int16_t style)
    : DrawTool(win::CreatePen(style, width, color.ColorRef()), true), color_(color), width_(width), style_(style)
{}

// The caller still owns the handle and must keep it alive while any copy is in use. Colour, width
// and style stay at their defaults, whatever the real pen has.
Pen Pen::Borrowed(win::HPEN handle) { return Pen(handle, false); }

Pen Pen::Null()
{
    Pen pen(win::GetStockObject(win::NULL_PEN), false);
    pen.style_ = win::PS_NULL;
    return pen;
}

Font::Font() : DrawTool(win::GetStockObject(win::SYSTEM_FONT), false) {}

namespace {

win::LOGFONT MakeLogFont(const char* face, int16_t pixelHeight, bool bold, bool italic, bool underline)
{
    win::LOGFONT logFont;
    logFont.lfHeight = int16_t(-pixelHeight);
    logFont.lfWeight = bold ? win::FW_BOLD : win::FW_NORMAL;
    logFont.lfItalic = italic ? 1 : 0;
    logFont.lfUnderline = underline ? 1 : 0;
    std::strncpy(logFont.lfFaceName, face ? face : "", sizeof(logFont.lfFaceName) - 1);
    return logFont;
}

}  // namespace

Font::Font(const char* face, int16_t pixelHeight, bool bold, bool italic, bool underline)
    : Font(MakeLogFont(face, pixelHeight, bold, italic, underline))
{}

Font::Font(const win::LOGFONT& logFont) : DrawTool(win::CreateFontIndirect(&logFont), true), face_(logFont.lfFaceName)
{}

Font Font::InPoints(const char* face, int16_t points, int16_t pixelsPerInch, bool bold, bool italic, bool underline)
{
    // A point is 1/72 inch, and adding 36 rounds to the nearest pixel: 8 points at 96 pixels per
    // inch give (768 + 36) / 72 = 11, not 10.
    const int32_t pixels = (int32_t(points) * pixelsPerInch + 36) / 72;
    return Font(face, int16_t(pixels > 0x7FFF ? 0x7FFF : pixels), bold, italic, underline);
}

Font Font::Borrowed(win::HFONT handle) { return Font(handle, false); }
