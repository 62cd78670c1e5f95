#include "frame/frame_places.h"

#include "draw/frames_3d.h"
#include "platform/classlib/color.h"
#include "platform/classlib/draw_objects.h"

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
    const int16_t r = int16_t(box.Right() - 1);
    const int16_t t = int16_t(box.Top() - 1);
    Line(window, l, t, r, t, kShadow);
    Line(window, l, b, l, t, kShadow);
    Line(window, l, b, r + 1, b, Color(255, 255, 255));
    Line(window, r, b, r, t, Color(255, 255, 255));
    window.ChangeBrush(nullptr);
}

// A small raised button face with a mark drawn by the caller.
void RaisedBox(::Window& window, const Rectangle& box)
{
    window.ChangeBrush(Brush(kFace));
    window.PaintRectangle(box);
    window.ChangeBrush(nullptr);
    const int16_t l = box.Left();
    const int16_t b = box.Bottom();
    const int16_t r = int16_t(box.Right() - 1);
    const int16_t t = int16_t(box.Top() - 1);
    Line(window, l, t, r, t, Color(255, 255, 255));
    Line(window, l, b, l, t, Color(255, 255, 255));
    Line(window, l, b, r + 1, b, Color(0, 0, 0));
    Line(window, r, b, r, t, Color(0, 0, 0));
    Line(window, l + 1, b + 1, r, b + 1, kShadow);
    Line(window, r - 1, b + 1, r - 1, t - 1, kShadow);
}

}  // namespace

EditBarPlace::EditBarPlace(::Window* parent) : BarePane(parent, 463) { ChangeBackground(Brush(kFace)); }

long EditBarPlace::Expose(const ExposeEvt&)
{
    const Rectangle all = CanvasRect();
    const int16_t h = all.Height();
    // OK: a check mark; Cancel: a cross, both dimmed while no cell is edited.
    const Rectangle ok(0, 0, h, h);
    const Rectangle cancel(h, 0, h, h);
    RaisedBox(*this, ok);
    RaisedBox(*this, cancel);
    const Color dim(128, 128, 128);
    const int16_t m = int16_t(h / 2);
    Line(*this, int16_t(ok.Left() + 5), m, int16_t(ok.Left() + m - 1), int16_t(6), dim);
    Line(*this, int16_t(ok.Left() + m - 1), int16_t(6), int16_t(ok.Right() - 5), int16_t(h - 6), dim);
    Line(*this, int16_t(cancel.Left() + 6), int16_t(6), int16_t(cancel.Right() - 6), int16_t(h - 6), dim);
    Line(*this, int16_t(cancel.Left() + 6), int16_t(h - 7), int16_t(cancel.Right() - 6), int16_t(5), dim);
    // The field and its list button.
    const int16_t fieldLeft = int16_t(2 * h + 2);
    const Rectangle field(fieldLeft, 0, int16_t(all.Width() - fieldLeft - h), h);
    SunkenBox(*this, field, Color(255, 255, 255));
    const Rectangle list(field.Right(), 0, h, h);
    RaisedBox(*this, list);
    const int16_t cx = int16_t(list.Left() + h / 2);
    for (int16_t i = 0; i < 4; ++i)
        Line(*this, int16_t(cx - 3 + i), int16_t(m + 1 - i), int16_t(cx + 4 - i), int16_t(m + 1 - i), Color(0, 0, 0));
    return 0;
}

StatusLinePlace::StatusLinePlace(::Window* parent) : BarePane(parent, 700) { ChangeBackground(Brush(kFace)); }

long StatusLinePlace::Expose(const ExposeEvt&)
{
    const Rectangle all = CanvasRect();
    DrawRaisedFrame(*this, Point(0, int16_t(all.Height() - 1)), Point(int16_t(all.Width() - 1), 0));
    // Project, task and resource take the most room; the filters and the edit mode less.
    const int16_t shares[] = {30, 25, 20, 10, 10, 5};
    const int16_t inner = int16_t(all.Width() - 8);
    int16_t x = 3;
    for (int16_t share : shares) {
        const int16_t w = int16_t(inner * share / 100);
        SunkenBox(*this, Rectangle(x, 3, int16_t(w - 3), int16_t(all.Height() - 6)), kFace);
        x = int16_t(x + w);
    }
    return 0;
}

TemplateHostPlace::TemplateHostPlace(::Window* parent) : ChildPane(parent, nullptr, 3)
{
    ChangeBackground(Brush(kFace));
}

long TemplateHostPlace::Expose(const ExposeEvt&)
{
    SunkenBox(*this, CanvasRect(), kFace);
    return 0;
}
