/*
 * Draws fills, outlines, lines and text on a pane from coordinates wider than the pane's own 16
 * bits. Areas and points are converted first, then the brush or pen is chosen and the pane draws.
 * The chosen brush and pen stay selected afterwards, while the text colour is put back.
 */
#include "report/report_drawing.h"

#include "draw/child_pane.h"

namespace report_drawing {

namespace {

// Clamping keeps a far coordinate at the end of the short range, where a plain cast could wrap it
// to the other side.
Point PanePoint(int64_t x, int64_t y) { return Point(ClampToShort(x), ClampToShort(y)); }

}  // namespace

void FillArea(ChildPane& pane, int16_t brush, const PaneArea& area)
{
    pane.ChangeBrushByIndex(brush);
    pane.PaintRectangle(ToRectangle(area), PaintMode::Fill);
}

void OutlineArea(ChildPane& pane, int16_t brush, const PaneArea& area)
{
    const Rectangle r = ToRectangle(area);
    // Without this an empty area would still get strips one unit thick.
    if (r.IsEmpty())
        return;
    pane.ChangeBrushByIndex(brush);
    const int16_t w = r.Width();
    const int16_t h = r.Height();
    pane.PaintRectangle(Rectangle(r.Left(), r.Bottom(), w, 1), PaintMode::Fill);
    // Top and right lie just outside the rectangle: with a bottom of 10 and a top of 20 this strip
    // fills row 19.
    pane.PaintRectangle(Rectangle(r.Left(), int16_t(r.Top() - 1), w, 1), PaintMode::Fill);
    pane.PaintRectangle(Rectangle(r.Left(), r.Bottom(), 1, h), PaintMode::Fill);
    pane.PaintRectangle(Rectangle(int16_t(r.Right() - 1), r.Bottom(), 1, h), PaintMode::Fill);
}

void VerticalLine(ChildPane& pane, int64_t x, int64_t from, int64_t to)
{
    pane.MoveTo(PanePoint(x, from));
    pane.LineTo(PanePoint(x, to));
}

void HorizontalLine(ChildPane& pane, int64_t y, int64_t from, int64_t to)
{
    pane.MoveTo(PanePoint(from, y));
    pane.LineTo(PanePoint(to, y));
}

void WriteText(ChildPane& pane, int16_t pen, const String& text, const PaneArea& area, int16_t horizontal,
               int16_t vertical, bool transparent)
{
    const Rectangle rectangle = ToRectangle(area);
    // Opaque text stands on the background brush over its whole rectangle.
    if (!transparent) {
        pane.ChangeBrush(pane.GetBackground());
        pane.PaintRectangle(rectangle, PaintMode::Fill);
    }
    pane.ChangePenByIndex(pen);
    // The screen writes text in the window's text colour: it follows the pen.
    const Color before = pane.GetTextColor();
    pane.ChangeTextColor(pane.GetPen(pen).GetColor());
    pane.TextPrintInRect(text, rectangle, horizontal, vertical, true);
    pane.ChangeTextColor(before);
}

}  // namespace report_drawing
