#include "draw/clip_region.h"

#include "core/window_wrappers.h"
#include "platform/classlib/window.h"
#include "platform/gdi/gdi.h"

ClipRegion::ClipRegion(Window* window, Point first, Point second, bool widen) : window_(window)
{
    Build(first, second, 1, 1, widen);
}

ClipRegion::ClipRegion(Window* window, Point first, Point second, int16_t xDivisor, int16_t yDivisor, bool widen)
    : window_(window)
{
    Build(first, second, xDivisor, yDivisor, widen || xDivisor > 1 || yDivisor > 1);
}

// A window of the window manager flips at its client height; a window object that draws on a
// device context of its own (a printer page) at the height of its canvas there.
win::POINT ClipRegion::Flip(Point point) const
{
    if (window_->isValid())
        return FlipPointY(nullptr, window_->Handle(), win::POINT{point.X(), point.Y()});
    return win::POINT{point.X(), int16_t(window_->CanvasHeight() - point.Y())};
}

void ClipRegion::Build(Point first, Point second, int16_t xDivisor, int16_t yDivisor, bool widen)
{
    if (!window_)
        return;
    win::POINT a = Flip(first);
    win::POINT b = Flip(second);
    // A divisor of 0 or less would divide by zero or mirror the region: it counts as 1.
    if (xDivisor > 1) {
        a.x = int16_t(a.x / xDivisor);
        b.x = int16_t(b.x / xDivisor);
    }
    if (yDivisor > 1) {
        a.y = int16_t(a.y / yDivisor);
        b.y = int16_t(b.y / yDivisor);
    }
    if (widen) {
        a.x = int16_t(a.x - 1);
        a.y = int16_t(a.y - 1);
        b.x = int16_t(b.x + 1);
        b.y = int16_t(b.y + 1);
    }
    region_ = win::CreateRectRgn(a.x, a.y, b.x, b.y);
}

ClipRegion::~ClipRegion()
{
    Deselect();
    if (region_)
        win::DeleteObject(region_);
}

void ClipRegion::Select()
{
    if (!window_ || !window_->isValid() || !region_)
        return;
    WindowDC dc(window_->Handle());
    if (dc.Context())
        win::SelectClipRgn(dc.Context(), region_);
}

void ClipRegion::Deselect()
{
    if (!window_ || !window_->isValid())
        return;
    WindowDC dc(window_->Handle());
    if (dc.Context())
        win::SelectClipRgn(dc.Context(), 0);
}

void ClipRegion::Select(win::HDC dc)
{
    if (dc && region_)
        win::SelectClipRgn(dc, region_);
}

void ClipRegion::Deselect(win::HDC dc)
{
    if (dc)
        win::SelectClipRgn(dc, 0);
}
