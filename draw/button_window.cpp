/*
 * Draws a bevelled button and turns mouse input into clicks. A press captures the mouse, drags
 * move the pressed look in and out with the pointer, and a release inside the canvas sends the
 * click to the parent and then calls OnClick. Two states run side by side: down_ is the lasting
 * state of the button, drawnPressed_ the look of the moment, which goes back to down_ when the
 * press ends. Painting runs from Expose through DrawFace, which the derived class supplies, to the
 * bevel edges. Sizes given from outside include the bevel, so border_ has to be set before an
 * inner size is worked out.
 */
#include "draw/button_window.h"

#include "draw/child_pane.h"
#include "core/window_wrappers.h"
#include "platform/classlib/control.h"
#include "platform/user/user.h"

namespace {

// The colours of the tables' standard entries the button uses, for a button drawn while no
// drawing layer is installed.
Color StandardPenColor(int16_t index)
{
    // Index 9 gives white for the lit edges, 11 dark grey for the shaded ones, and every other
    // index, the frame pen 1 among them, gives black.
    switch (index) {
    case ButtonWindow::kLightEdgePen:
        return Color(255, 255, 255);
    case ButtonWindow::kShadowEdgePen:
        return Color(84, 84, 84);
    default:
        return Color(0, 0, 0);
    }
}

Color StandardBrushColor(int16_t index)
{
    switch (index) {
    case ButtonWindow::kLatchedFrameBrush:
        return Color(0, 0, 255);
    case ButtonWindow::kFaceBrush:
        return Color(192, 192, 192);
    default:
        return Color(0, 0, 0);
    }
}

void Line(Window& window, int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    window.MoveTo(Point(x0, y0));
    window.LineTo(Point(x1, y1));
}

}  // namespace

ButtonWindow::ButtonWindow(Window* parent, uint16_t id, Point position, Dimension size, bool toggle, int16_t border)
    : ChildAppWindow(parent, nullptr, id), parentWindow_(parent ? parent->Handle() : 0), controlId_(id)
{
    Init(border, toggle);
    size_ = size;
    ChangePosition(position);
    ChangeSize(size_);
}

ButtonWindow::ButtonWindow(Window* parent, uint16_t id, Point position, bool toggle, int16_t border)
    : ChildAppWindow(parent, nullptr, id), parentWindow_(parent ? parent->Handle() : 0), controlId_(id)
{
    // Init comes before the size because BevelExtra reads border_. With the default border of 2
    // the extra is 2 * 2 + 2 = 6, which makes a window of 38 x 38 around a face of 32 x 32.
    Init(border, toggle);
    size_ = Dimension(int16_t(32 + BevelExtra()), int16_t(32 + BevelExtra()));
    ChangePosition(position);
    ChangeSize(size_);
}

ButtonWindow::ButtonWindow(DialogWindow* dialog, uint16_t controlId, bool toggle, int16_t border)
    : ChildAppWindow(dialog, nullptr, 1), parentWindow_(dialog ? dialog->Handle() : 0), controlId_(controlId)
{
    Init(border, toggle);
    Point position;
    {
        // The wrapper is needed just to read the control's size and position, so its block ends
        // before the button is placed there. The button window itself has id 1, while clicks are
        // reported under controlId.
        FixedText place(dialog, controlId);
        size_ = place.GetSize();
        position = place.GetPosition();
    }
    ChangePosition(position);
    ChangeSize(size_);
}

ButtonWindow::~ButtonWindow()
{
    // Pen and brush are taken out of the window before the surface that may have supplied them
    // goes away.
    ChangePen(nullptr);
    ChangeBrush(nullptr);
    surface_.reset();
    ResetHook();
}

void ButtonWindow::UsePen(int16_t index)
{
    if (surface_)
        surface_->ChangePenByIndex(index);
    else
        ChangePen(Pen(StandardPenColor(index)));
}

void ButtonWindow::UseBrush(int16_t index)
{
    if (surface_)
        surface_->ChangeBrushByIndex(index);
    else
        ChangeBrush(Brush(StandardBrushColor(index)));
}

void ButtonWindow::Init(int16_t border, bool toggle)
{
    if (PaneSurfaceFactory factory = GetPaneSurfaceFactory())
        surface_ = factory(this, nullptr);
    EnableBorder(false);
    toggle_ = toggle ? 1 : 0;
    // Only -1 stands for the default. A border of 0 is kept and gives a button with a frame but no
    // bevel edges.
    border_ = border == -1 ? kDefaultBorder : border;
}

// Answers 1 for the erase message alone; Expose paints frame and face itself, so the background
// needs no erasing first.
long ButtonWindow::HookMessage(const Event& event) { return event.Message() == win::WM_ERASEBKGND ? 1 : 0; }

void ButtonWindow::OnClick(uint16_t, int32_t) {}

void ButtonWindow::Enable()
{
    enabled_ = 1;
    drawnPressed_ = down_;
    RePaint();
}

void ButtonWindow::Disable()
{
    // A press in progress is not ended here. Tracking and mouse capture stay until MouseButtonUp,
    // which then finds the button disabled and lets go without a click.
    enabled_ = 0;
    drawnPressed_ = down_;
    RePaint();
}

void ButtonWindow::SetState(bool down)
{
    // During a press the look belongs to the mouse, so only the lasting state changes and the
    // release picks it up. No click is reported for a state set this way.
    if (!tracking_)
        drawnPressed_ = down ? 1 : 0;
    // Compared before down_ is overwritten, so that setting the same state again causes no
    // repaint.
    const bool changed = (down_ != 0) != down;
    down_ = down ? 1 : 0;
    if (toggle_)
        latchedLook_ = down_;
    if (changed)
        RePaint();
}

void ButtonWindow::SetBorderWidth(int16_t width)
{
    // The inner size is read with the old border and applied with the new one, so the face keeps
    // its size and the window grows or shrinks. Going from border 2 to 4 around a 32 pixel face
    // changes the outer width from 38 to 42.
    const Dimension inner = GetInnerSize();
    border_ = width;
    SetInnerSize(inner);
}

Dimension ButtonWindow::GetInnerSize() const
{
    return Dimension(int16_t(size_.Width() - BevelExtra()), int16_t(size_.Height() - BevelExtra()));
}

void ButtonWindow::SetInnerSize(Dimension inner)
{
    SetSize(Dimension(int16_t(inner.Width() + BevelExtra()), int16_t(inner.Height() + BevelExtra())));
}

void ButtonWindow::SetSize(Dimension size)
{
    size_ = size;
    ChangeSize(size_);
}

// The y axis runs upwards, so the pressed face sits one pixel right and one pixel down of the
// released one: with a border of 2 the origins are (3, 3) released and (4, 2) pressed.
Point ButtonWindow::GetFaceOrigin(bool pressed) const
{
    if (pressed)
        return Point(int16_t(border_ + 2), border_);
    return Point(int16_t(border_ + 1), int16_t(border_ + 1));
}

long ButtonWindow::MouseButtonDn(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    if (!enabled_) {
        Beep(500, 75);
        return 0;
    }
    // With the mouse captured, drags and the release reach the button even when the pointer has
    // left it.
    MouseTrap(true);
    tracking_ = 1;
    inside_ = 1;
    drawnPressed_ = 1;
    // The latched frame goes away while the button is held; MouseButtonUp brings it back if the
    // toggle ends up down.
    latchedLook_ = 0;
    RePaint();
    return 0;
}

long ButtonWindow::MouseDrag(const MouseEvt& event)
{
    if (!tracking_)
        return 0;
    const int16_t inside = CanvasRect().PtInRect(event.Where()) ? 1 : 0;
    drawnPressed_ = inside;
    // Repaints when the pointer crosses the button's edge, not on every movement.
    if (inside != inside_) {
        inside_ = inside;
        RePaint();
    }
    return 0;
}

long ButtonWindow::MouseButtonUp(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    if (!tracking_)
        return 0;
    if (!enabled_) {
        // Disabled while it was held: the press ends without a click and the mouse is let go,
        // so that the rest of the program gets its input again.
        MouseTrap(false);
        tracking_ = 0;
        inside_ = 0;
        const int16_t wasDrawn = drawnPressed_;
        drawnPressed_ = down_;
        if (drawnPressed_ != wasDrawn)
            RePaint();
        return 0;
    }
    const int16_t wasDrawn = drawnPressed_;
    MouseTrap(false);
    inside_ = CanvasRect().PtInRect(event.Where()) ? 1 : 0;
    tracking_ = 0;
    if (toggle_) {
        // A toggle flips only on a release inside; dragging out first leaves it as it was.
        if (inside_)
            down_ = down_ ? 0 : 1;
        latchedLook_ = down_;
    }
    drawnPressed_ = down_;
    // The second condition covers a toggle that has just gone down: it was drawn pressed and stays
    // pressed, but the latched frame cleared at the press has to be drawn again.
    if (drawnPressed_ != wasDrawn || latchedLook_)
        RePaint();
    if (inside_) {
        SendButtonClick(parentWindow_, controlId_, win::LPARAM(Handle()));
        OnClick(controlId_, userData_);
    }
    inside_ = 0;
    return 0;
}

long ButtonWindow::Expose(const ExposeEvt&)
{
    const Rectangle canvas = CanvasRect();
    int16_t left = canvas.Left();
    int16_t bottom = canvas.Bottom();
    int16_t right = canvas.Right();
    int16_t top = canvas.Top();
    const bool latched = toggle_ && latchedLook_;

    UsePen(kFramePen);
    UseBrush(latched ? kLatchedFrameBrush : kFrameBrush);
    PaintRectangle(Rectangle(left, bottom, int16_t(right - left), int16_t(top - bottom)), Outline);
    --top;
    --right;
    int16_t depth = border_;
    // A border above 2 has room for a second frame line while latched. It takes one pixel from
    // each side, so the bevel loses one step of depth.
    if (latched && border_ > 2) {
        PaintRectangle(Rectangle(left, bottom, int16_t(right - left), int16_t(top - bottom)), Outline);
        ++left;
        ++bottom;
        --right;
        --top;
        --depth;
    }
    UseBrush(kFaceBrush);
    ++left;
    ++bottom;
    PaintRectangle(Rectangle(left, bottom, int16_t(right - left), int16_t(top - bottom)), Fill);

    // The face goes on before the bevel, so the edges are drawn over a picture that reaches into
    // them.
    DrawFace(enabled_ != 0, drawnPressed_ != 0);

    const bool pressed = drawnPressed_ != 0;
    // Swapping the light and shadow pens, with light on the upper and left edges when released, is
    // what makes the button look raised or sunken. Each pass of the loop draws the four edges one
    // pixel further in.
    const int16_t upperEdges = pressed ? kShadowEdgePen : kLightEdgePen;
    const int16_t lowerEdges = pressed ? kLightEdgePen : kShadowEdgePen;
    for (int16_t i = 0; i < depth; ++i) {
        UsePen(upperEdges);
        Line(*this, int16_t(left + i), pressed ? bottom : int16_t(bottom + i), int16_t(left + i), top);
        Line(*this, left, int16_t(top - 1 - i), pressed ? right : int16_t(right - i), int16_t(top - 1 - i));
        UsePen(lowerEdges);
        Line(*this, int16_t(left + 1 + i), int16_t(bottom + i), right, int16_t(bottom + i));
        Line(*this, int16_t(right - 1 - i), bottom, int16_t(right - 1 - i), int16_t(top - i));
    }
    ChangePen(nullptr);
    ChangeBrush(nullptr);
    return 0;
}

// ---- PictureButton ------------------------------------------------------------------------------

PictureButton::PictureButton(Window* parent, uint16_t id, Point position, Dimension size, uint16_t bitmapBase,
                             bool centre, bool toggle, int16_t border)
    : ButtonWindow(parent, id, position, size, toggle, border)
{
    LoadImages(bitmapBase, centre);
}

PictureButton::PictureButton(Window* parent, uint16_t id, Point position, uint16_t bitmapBase, bool toggle,
                             int16_t border)
    : ButtonWindow(parent, id, position, toggle, border)
{
    // The window still has its default size here, so nothing is centred; the face origins depend
    // on the border alone and stay right after the resize that follows.
    LoadImages(bitmapBase, false);
    SetInnerSize(bitmap_ ? bitmap_->Size() : Dimension(32, 32));
}

PictureButton::PictureButton(DialogWindow* dialog, uint16_t controlId, uint16_t bitmapBase, bool centre, bool toggle,
                             int16_t border)
    : ButtonWindow(dialog, controlId, toggle, border)
{
    LoadImages(bitmapBase, centre);
}

// Tries the bitmap for the screen's class first and then each lower one down to base itself: class
// 2 tries base + 2, base + 1 and base. When none is valid the images stay null, the id stays 0 and
// DrawFace draws nothing.
void PictureButton::LoadImages(uint16_t base, bool centre)
{
    for (int16_t screenClass = GetScreenClass(); screenClass >= 0; --screenClass) {
        auto bitmap = std::make_unique<Bitmap>(uint16_t(base + screenClass));
        if (bitmap->isValid()) {
            bitmap_ = std::move(bitmap);
            loadedId_ = uint16_t(base + screenClass);
            break;
        }
    }
    if (!bitmap_)
        return;
    const Dimension size = bitmap_->Size();
    int16_t dx = 0;
    int16_t dy = 0;
    if (centre) {
        const Dimension inner = GetInnerSize();
        // A picture 32 wide on a face 40 wide moves right by 4; one larger than the face gets a
        // negative offset and sticks out on both sides.
        dx = int16_t((inner.Width() - size.Width()) / 2);
        dy = int16_t((inner.Height() - size.Height()) / 2);
    }
    const Point up = GetFaceOrigin(false);
    const Point down = GetFaceOrigin(true);
    released_ = std::make_unique<BitmapObject>(*bitmap_, Point(int16_t(up.X() + dx), int16_t(up.Y() + dy)), size);
    pressed_ = std::make_unique<BitmapObject>(*bitmap_, Point(int16_t(down.X() + dx), int16_t(down.Y() + dy)), size);
}

void PictureButton::DrawFace(bool enabled, bool pressed)
{
    // Pressed is tested first, so a disabled button that is latched down shows its picture
    // undimmed.
    if (pressed) {
        if (pressed_)
            Draw(*pressed_);
        return;
    }
    if (!released_)
        return;
    if (!enabled) {
        // Dimmed: the picture's white parts take the face's grey.
        released_->ChangeRasterOperation(win::SRCAND);
        Draw(*released_);
        // The same object serves the next painting, so the plain copy operation is put back.
        released_->ChangeRasterOperation(win::SRCCOPY);
        return;
    }
    Draw(*released_);
}
