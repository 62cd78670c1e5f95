/*
 * Forwards drawing, tool, font and geometry calls to the window it holds, and tolerates having
 * none: actions then do nothing and queries return a default-built value. Brushes and pens asked
 * for by index come from the shared tables, and fonts go through the font pool, so those paths do
 * not all depend on the window. No call here creates or destroys the window.
 */
#include "draw/window_surface.h"

#include "draw/window_helpers.h"
#include "draw/brush_table.h"
#include "draw/font_pool.h"
#include "draw/picture_file.h"
#include "draw/pen_table.h"
#include "draw/screen_resolution.h"

void WindowSurface::Show(int16_t showState)
{
    if (window)
        window->Show(showState);
}

void WindowSurface::CanvasErase()
{
    if (window)
        window->CanvasErase();
}

// Without a window the result is a default Rectangle, which a caller cannot tell apart from a real
// one of the same value.
Rectangle WindowSurface::CanvasRect() { return window ? window->CanvasRect() : Rectangle(); }
Rectangle WindowSurface::WindowRect() { return window ? window->WindowRect() : Rectangle(); }

// Looks the index up in the shared table and needs no window; the brush the window is using now
// comes from GetCurrentBrush.
Brush WindowSurface::GetBrush(int16_t index) { return SurfaceBrush(index, false); }

Pen WindowSurface::GetPen(int16_t index) { return SurfacePen(index, false); }

Brush WindowSurface::GetBackground() { return window ? window->GetBackground() : Brush(); }
Brush WindowSurface::GetCurrentBrush() { return window ? window->GetBrush() : Brush(); }
Font WindowSurface::GetCurrentFont() { return window ? window->GetFont() : Font(); }
Pen WindowSurface::GetCurrentPen() { return window ? window->GetPen() : Pen(); }

// Reports the screen's resolution, so it gives the same kind of answer with or without a window.
Point WindowSurface::GetPixelsPerInch() { return GetScreenPixelsPerInch(); }

Point WindowSurface::MoveTo(Point where) { return window ? window->MoveTo(where) : Point(); }

void WindowSurface::LineTo(Point where)
{
    if (window)
        window->LineTo(where);
}

void WindowSurface::PaintRectangle(const Rectangle& area, PaintMode mode)
{
    if (window)
        window->PaintRectangle(area, mode);
}

void WindowSurface::DrawRectangle(const RectangleObject& object)
{
    if (window)
        window->Draw(object);
}

void WindowSurface::DrawLine(const LineObject& object)
{
    if (window)
        window->Draw(object);
}

void WindowSurface::DrawEllipse(const EllipseObject& object)
{
    if (window)
        window->Draw(object);
}

void WindowSurface::DrawBitmap(const BitmapObject& object)
{
    if (window)
        window->Draw(object);
}

// Without a window nothing is drawn and the result is 0; otherwise it is whatever DrawPictureFile
// reports.
Result WindowSurface::DrawPicture(const Rectangle& area, const String& fileName)
{
    if (!window)
        return 0;
    // The picture's corners in the window's top-down device coordinates.
    const win::RECT corners = window->ToWindowRect(area);
    return DrawPictureFile(*window, win::POINT{corners.left, corners.top}, win::POINT{corners.right, corners.bottom},
                           fileName);
}

void WindowSurface::ChangeBackground(const Brush& brush)
{
    if (window)
        window->ChangeBackground(brush);
}

void WindowSurface::ChangeBrush(const Brush& brush)
{
    if (window)
        window->ChangeBrush(brush);
}

// The table lookup runs even without a window; ChangeBrush then drops the result.
void WindowSurface::ChangeBrushByIndex(int16_t index) { ChangeBrush(GetBrush(index)); }

void WindowSurface::ChangePen(const Pen& pen)
{
    if (window)
        window->ChangePen(pen);
}

void WindowSurface::ChangePenByIndex(int16_t index) { ChangePen(GetPen(index)); }

// Selecting puts the font variant into the window, so it needs the entry, the pool and the window;
// if one is absent the current font stays.
void WindowSurface::SelectFont(FontEntry* entry, bool underline)
{
    FontPool* pool = TheFontPool();
    if (entry && pool && window)
        pool->SelectVariant(*entry, *window, kScreenUse, underline);
}

// Unlike SelectFont, this goes ahead without a window and hands the null pointer on to the pool.
void WindowSurface::AcquireFont(FontEntry* entry, bool underline)
{
    FontPool* pool = TheFontPool();
    if (entry && pool)
        pool->AcquireVariant(*entry, window, kScreenUse, underline);
}

// Needs no window, so a font can still be released after the window pointer is cleared. Pass the
// entry and underline flag used to acquire it, since they name the variant.
void WindowSurface::ReleaseFont(FontEntry* entry, bool underline)
{
    FontPool* pool = TheFontPool();
    if (entry && pool)
        pool->ReleaseVariant(*entry, kScreenUse, underline);
}

Point WindowSurface::GetPosition() { return window ? window->GetPosition() : Point(); }

void WindowSurface::ChangePosition(Point where)
{
    if (window)
        window->ChangePosition(where);
}

Dimension WindowSurface::GetSize() { return window ? window->GetSize() : Dimension(); }

void WindowSurface::ChangeSize(Dimension size)
{
    if (window)
        window->ChangeSize(size);
}

// The window moved is the surface's own, placed as a child: x and y are its bottom-left corner in
// its parent's canvas, not a position inside this surface.
void WindowSurface::MoveChild(int16_t x, int16_t y, int16_t width, int16_t height, bool repaint)
{
    if (window)
        MoveChildWindow(window, x, y, width, height, repaint);
}

// Also moves the surface's own window, with the area given in the parent's canvas; its width and
// height come from the differences of the edges.
void WindowSurface::MoveChildToRect(const Rectangle& area, bool repaint)
{
    if (window)
        MoveChildWindowToRect(window, area, repaint);
}
