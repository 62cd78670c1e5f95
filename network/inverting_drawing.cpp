/*
 * Draws each figure through a short-lived device context whose raster operation is R2_NOT.
 * InvertingContext sets that mode when made and puts the old one back when it goes out of scope;
 * in between, a figure converts its canvas points to window points and draws. Without a device
 * context the figure is skipped. RectangleOutline takes no context itself, as it hands its corners
 * to ClosedPolyline.
 */
#include "network/inverting_drawing.h"

#include "platform/classlib/window.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// The window's device context with the inverting raster operation for the life of the scope.
class InvertingContext {
public:
    explicit InvertingContext(Window& window) : window_(window)
    {
        // A context the window already has is used and not released here; otherwise one is
        // fetched, and the null borrowed_ tells the destructor to release it.
        borrowed_ = window.CurrentDC();
        dc_ = borrowed_ ? borrowed_ : win::GetDC(window.Handle());
        if (dc_)
            oldRop_ = win::SetROP2(dc_, win::R2_NOT);
    }
    ~InvertingContext()
    {
        if (!dc_)
            return;
        win::SetROP2(dc_, oldRop_);
        if (!borrowed_)
            win::ReleaseDC(window_.Handle(), dc_);
    }
    // A copy would restore the mode and release the same device context a second time.
    InvertingContext(const InvertingContext&) = delete;
    InvertingContext& operator=(const InvertingContext&) = delete;
    win::HDC Dc() const { return dc_; }

private:
    Window& window_;
    win::HDC borrowed_ = 0;
    win::HDC dc_ = 0;
    int16_t oldRop_ = 0;
};

}  // namespace

void InvertingDrawing::WideLine(Point from, Point to, int16_t width) const
{
    const InvertingContext context(window_);
    if (!context.Dc())
        return;
    // The pen's colour does not matter, since R2_NOT inverts the pixel underneath.
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, width, win::RGB(0, 0, 0));
    const win::HGDIOBJ previous = win::SelectObject(context.Dc(), pen);
    const win::POINT a = window_.ToWindowPoint(from);
    const win::POINT b = window_.ToWindowPoint(to);
    win::MoveTo(context.Dc(), a.x, a.y);
    win::LineTo(context.Dc(), b.x, b.y);
    // The old pen goes back first, because a pen must not be deleted while it is selected.
    win::SelectObject(context.Dc(), previous);
    win::DeleteObject(pen);
}

void InvertingDrawing::Line(Point from, Point to) const
{
    const InvertingContext context(window_);
    if (!context.Dc())
        return;
    const win::POINT a = window_.ToWindowPoint(from);
    const win::POINT b = window_.ToWindowPoint(to);
    win::MoveTo(context.Dc(), a.x, a.y);
    win::LineTo(context.Dc(), b.x, b.y);
}

void InvertingDrawing::ClosedPolyline(const Point* points, int16_t count) const
{
    if (count < 2)
        return;
    const InvertingContext context(window_);
    if (!context.Dc())
        return;
    const win::POINT first = window_.ToWindowPoint(points[0]);
    win::MoveTo(context.Dc(), first.x, first.y);
    // Running up to count with i % count adds the closing line: 4 points give the line ends 1, 2,
    // 3, 0. LineTo leaves out its last point, so a corner is inverted once, by the line that
    // starts there.
    for (int16_t i = 1; i <= count; ++i) {
        const win::POINT p = window_.ToWindowPoint(points[i % count]);
        win::LineTo(context.Dc(), p.x, p.y);
    }
}

void InvertingDrawing::RectangleOutline(Point origin, Dimension size) const
{
    const Point corners[4] = {Point(origin.X(), int16_t(origin.Y() + size.Height())),
                              Point(int16_t(origin.X() + size.Width()), int16_t(origin.Y() + size.Height())),
                              Point(int16_t(origin.X() + size.Width()), origin.Y()), origin};
    ClosedPolyline(corners, 4);
}

void InvertingDrawing::Ellipse(Point origin, Dimension size, bool inside) const
{
    const InvertingContext context(window_);
    if (!context.Dc())
        return;
    const win::HGDIOBJ brush =
        win::SelectObject(context.Dc(), win::GetStockObject(inside ? win::BLACK_BRUSH : win::NULL_BRUSH));
    const win::HGDIOBJ pen = win::SelectObject(context.Dc(), win::GetStockObject(win::BLACK_PEN));
    // The canvas's y grows upward and the window's downward: the upper edge is origin.Y() +
    // height, and the lower edge lies a height further down in window points.
    const win::POINT topLeft = window_.ToWindowPoint(Point(origin.X(), int16_t(origin.Y() + size.Height())));
    win::Ellipse(context.Dc(), topLeft.x, topLeft.y, int16_t(topLeft.x + size.Width()),
                 int16_t(topLeft.y + size.Height()));
    win::SelectObject(context.Dc(), pen);
    win::SelectObject(context.Dc(), brush);
}
