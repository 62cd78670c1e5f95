/*
 * Paints the template host as a sunken grey box and keeps its child windows at the size of its
 * client area. Painting works in canvas coordinates, where y grows upwards, while the children are
 * moved in window pixels from the top-left.
 */
#include "frame/frame_places.h"

#include "platform/classlib/color.h"
#include "platform/classlib/draw_objects.h"
#include "platform/user/user.h"

namespace {

const Color kFace(192, 192, 192);
const Color kShadow(128, 128, 128);

void Line(::Window& window, int16_t x0, int16_t y0, int16_t x1, int16_t y1, Color color)
{
    window.Draw(LineObject(Point(x0, y0), Point(x1, y1), Pen(color)));
}

// A sunken box in canvas coordinates: dark along the top and left, white along the bottom and
// right, filled inside.
void SunkenBox(::Window& window, const Rectangle& box, Color fill)
{
    window.ChangeBrush(Brush(fill));
    window.PaintRectangle(box);
    const int16_t l = box.Left();
    const int16_t b = box.Bottom();
    // Right and top lie one past the last pixel: a box from 0 to 100 has its edge lines at 99.
    const int16_t r = int16_t(box.Right() - 1);
    const int16_t t = int16_t(box.Top() - 1);
    Line(window, l, t, r, t, kShadow);
    Line(window, l, b, l, t, kShadow);
    // A GDI line leaves out its end point, so r + 1 makes the white edge take in the corner.
    Line(window, l, b, r + 1, b, Color(255, 255, 255));
    Line(window, r, b, r, t, Color(255, 255, 255));
    window.ChangeBrush(nullptr);
}

}  // namespace

TemplateHostPlace::TemplateHostPlace(::Window* parent) : ChildPane(parent, nullptr, 3)
{
    ChangeBackground(Brush(kFace));
}

long TemplateHostPlace::Expose(const ExposeEvt&)
{
    SunkenBox(*this, CanvasRect(), kFace);
    return 0;
}

long TemplateHostPlace::ReSize(const ReSizeEvt& event)
{
    const long result = ChildPane::ReSize(event);
    win::RECT client{};
    win::GetClientRect(Handle(), &client);
    // Goes through all direct children, hidden ones too, so a pane shown later already fits.
    for (win::HWND child = win::GetWindow(Handle(), win::GW_CHILD); child;
         child = win::GetWindow(child, win::GW_HWNDNEXT))
        win::MoveWindow(child, 0, 0, int16_t(client.right - client.left), int16_t(client.bottom - client.top), true);
    return result;
}
