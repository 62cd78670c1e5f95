/*
 * Passes drawing calls on to an outer surface after adding an offset, so that a part of a page can
 * draw as if its own corner were the origin. The offset is the owner's position plus the surface's
 * own, and it is worked out only when the surface is moved; the owner must therefore be placed
 * first, and a later move of the owner needs a new move here. rect holds the size at origin zero.
 * Without an outer surface drawing does nothing and queries answer defaults.
 */
#include "draw/offset_surface.h"

#include "draw/window_helpers.h"
#include "report/services/page_setup_services.h"

namespace {

// Coordinates added as 16-bit values, wrapping as the window system's do.
Point Sum(Point a, Point b) { return Point(int16_t(int32_t(a.X()) + b.X()), int16_t(int32_t(a.Y()) + b.Y())); }

// A copy of a drawn object at another position.
template <typename Object>
Object MovedTo(const Object& object, Point position)
{
    // The caller's object is const and keeps its place; only the copy handed to the outer surface
    // moves.
    Object copy = object;
    copy.ChangePosition(position);
    return copy;
}

}  // namespace

OffsetSurface::OffsetSurface(DrawSurface* outer, Window* window, DrawSurface* owner)
    : WindowSurface(window), owner(owner), outer(outer)
{}

// With the owner at (100,50) and this surface at (10,20) the offset is (110,70), so the point
// (5,5) is drawn at (115,75).
Point OffsetSurface::Shifted(Point point) const { return Sum(point, offset); }

Rectangle OffsetSurface::Shifted(const Rectangle& area) const { return Rectangle(Shifted(area.Origin()), area.Size()); }

// Without an owner, a default Point takes the place of its position.
Point OffsetSurface::InOwner(Point position) const { return Sum(owner ? owner->GetPosition() : Point(), position); }

// Answers the outer surface's window, not this surface's own window member, which is only moved
// and resized here. The current brush, pen, font and background are read from that outer window.
Window* OffsetSurface::GetWindow() { return outer ? outer->GetWindow() : nullptr; }

Dimension OffsetSurface::TextSizeInFont(FontEntry* entry, const char* text, bool underline)
{
    return outer ? outer->TextSizeInFont(entry, text, underline) : Dimension();
}

void OffsetSurface::TextPrint(const String& text, Point where)
{
    if (outer)
        outer->TextPrint(text, Shifted(where));
}

void OffsetSurface::TextPrintInRect(const String& text, Point origin, Dimension size, int16_t horizontal,
                                    int16_t vertical, bool transparent)
{
    if (outer)
        outer->TextPrintInRect(text, Shifted(origin), size, horizontal, vertical, transparent);
}

void OffsetSurface::CanvasErase()
{
    // Only this surface's area is erased: rect starts at zero and the shift places it on the outer
    // surface.
    if (outer)
        outer->EraseRect(Shifted(rect));
}

void OffsetSurface::ApplyClip()
{
    if (outer)
        outer->SetClipRect(Shifted(rect));
}

void OffsetSurface::ResetCoverage()
{
    if (outer)
        outer->ResetCoverage();
}

void OffsetSurface::CoverRectangle(const Rectangle& area)
{
    if (outer)
        outer->CoverRectangle(Shifted(area));
}

void OffsetSurface::CoverPolygon(Point* points, int16_t count)
{
    if (!outer || !points || count <= 0)
        return;
    // The points are shifted in the caller's own array and stay shifted after the call, so passing
    // the same array again would add the offset twice. The early return leaves them untouched.
    for (int16_t i = 0; i < count; ++i)
        points[i] = Shifted(points[i]);
    outer->CoverPolygon(points, count);
}

void OffsetSurface::CoverRectangleExact(const Rectangle& area)
{
    if (outer)
        outer->CoverRectangleExact(Shifted(area));
}

Brush OffsetSurface::GetBrush(int16_t index) { return outer ? outer->GetBrush(index) : Brush(); }
Pen OffsetSurface::GetPen(int16_t index) { return outer ? outer->GetPen(index) : Pen(); }

Brush OffsetSurface::GetBackground()
{
    Window* target = GetWindow();
    return target ? target->GetBackground() : Brush();
}

Brush OffsetSurface::GetCurrentBrush()
{
    Window* target = GetWindow();
    return target ? target->GetBrush() : Brush();
}

Font OffsetSurface::GetCurrentFont()
{
    Window* target = GetWindow();
    return target ? target->GetFont() : Font();
}

Pen OffsetSurface::GetCurrentPen()
{
    Window* target = GetWindow();
    return target ? target->GetPen() : Pen();
}

Point OffsetSurface::GetPixelsPerInch()
{
    // The resolution comes from the page setup, not from the outer surface, so it is available
    // without one.
    const PageSetupFields& setup = GetPageSetup();
    return Point(setup.printerDpiX, setup.printerDpiY);
}

bool OffsetSurface::IsPrinter() { return outer && outer->IsPrinter(); }
bool OffsetSurface::IsMetafile() { return outer && outer->IsMetafile(); }

void OffsetSurface::SetAvoidCovered(bool avoid)
{
    if (outer)
        outer->SetAvoidCovered(avoid);
}

// The argument is shifted, but the outer surface's answer is passed back as it is.
Point OffsetSurface::MoveTo(Point where) { return outer ? outer->MoveTo(Shifted(where)) : Point(); }

void OffsetSurface::LineTo(Point where)
{
    if (outer)
        outer->LineTo(Shifted(where));
}

void OffsetSurface::PaintRectangle(const Rectangle& area, PaintMode mode)
{
    if (outer)
        outer->PaintRectangle(Shifted(area), mode);
}

void OffsetSurface::DrawRectangle(const RectangleObject& object)
{
    if (outer)
        outer->DrawRectangle(MovedTo(object, Shifted(object.GetPosition())));
}

void OffsetSurface::DrawLine(const LineObject& object)
{
    if (!outer)
        return;
    // A line is placed by its two ends, so both are shifted on a copy.
    LineObject shifted = object;
    shifted.ChangeStart(Shifted(object.GetStart()));
    shifted.ChangeEnd(Shifted(object.GetEnd()));
    outer->DrawLine(shifted);
}

void OffsetSurface::DrawEllipse(const EllipseObject& object)
{
    if (outer)
        outer->DrawEllipse(MovedTo(object, Shifted(object.GetPosition())));
}

void OffsetSurface::DrawBitmap(const BitmapObject& object)
{
    if (outer)
        outer->DrawBitmap(MovedTo(object, Shifted(object.GetPosition())));
}

Result OffsetSurface::DrawPicture(const Rectangle& area, const String& fileName)
{
    // Without an outer surface nothing is drawn and the answer is 0, the same as for success.
    return outer ? outer->DrawPicture(Shifted(area), fileName) : Result(0);
}

void OffsetSurface::FrameArea()
{
    // Calls FrameRect with the shifted area, because the outer surface's FrameArea knows nothing
    // of this surface's rect.
    if (outer)
        outer->FrameRect(Shifted(rect));
}

// Brushes, pens and fonts carry no coordinates and go through unchanged. The selection lives on
// the outer surface, so it stays in force for whatever else draws there.
void OffsetSurface::ChangeBrush(const Brush& brush)
{
    if (outer)
        outer->ChangeBrush(brush);
}

void OffsetSurface::ChangeBrushByIndex(int16_t index)
{
    if (outer)
        outer->ChangeBrushByIndex(index);
}

void OffsetSurface::ChangePen(const Pen& pen)
{
    if (outer)
        outer->ChangePen(pen);
}

void OffsetSurface::ChangePenByIndex(int16_t index)
{
    if (outer)
        outer->ChangePenByIndex(index);
}

void OffsetSurface::SelectFont(FontEntry* entry, bool underline)
{
    if (outer)
        outer->SelectFont(entry, underline);
}

void OffsetSurface::ChangePosition(Point where)
{
    // The offset includes the owner's position, while the window receives the position as it came.
    offset = InOwner(where);
    if (window)
        window->ChangePosition(where);
}

Dimension OffsetSurface::GetSize() { return rect.Size(); }

void OffsetSurface::ChangeSize(Dimension size)
{
    // The origin stays zero because the place is kept in offset alone; a position stored here too
    // would be added twice by Shifted.
    rect = Rectangle(Point(), size);
    if (window)
        window->ChangeSize(size);
}

void OffsetSurface::MoveChild(int16_t x, int16_t y, int16_t width, int16_t height, bool repaint)
{
    // Offset and size are updated even when there is no window, since drawing depends on them and
    // not on the window.
    offset = InOwner(Point(x, y));
    rect = Rectangle(0, 0, width, height);
    if (window)
        MoveChildWindow(window, x, y, width, height, repaint);
}

void OffsetSurface::MoveChildToRect(const Rectangle& area, bool repaint)
{
    rect = Rectangle(Point(), area.Size());
    offset = InOwner(area.Origin());
    if (window)
        MoveChildWindowToRect(window, area, repaint);
}

// Without an outer surface nothing counts as visible.
bool OffsetSurface::IsRectVisible(const Rectangle& area) { return outer && outer->IsRectVisible(Shifted(area)); }

void OffsetSurface::SetClipRect(const Rectangle& area)
{
    if (outer)
        outer->SetClipRect(Shifted(area));
}

void OffsetSurface::UseGraphicsClip(bool graphics)
{
    if (outer)
        outer->UseGraphicsClip(graphics);
}

Point OffsetSurface::GetOrigin() { return outer ? outer->GetOrigin() : Point(); }

void OffsetSurface::FrameRect(const Rectangle& area)
{
    if (outer)
        outer->FrameRect(Shifted(area));
}

void OffsetSurface::FrameBody()
{
    // Takes no area and is not shifted: the frame goes round the outer surface's body, whereas
    // FrameArea frames this surface.
    if (outer)
        outer->FrameBody();
}

void OffsetSurface::EraseRect(const Rectangle& area)
{
    if (outer)
        outer->EraseRect(Shifted(area));
}
