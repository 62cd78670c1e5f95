/*
 * Connects window handles to Window objects and gives them a canvas whose origin is the
 * bottom-left corner, with y growing upwards. WindowProc finds the object in a handle table, wraps
 * the message in an Event and dispatches it; DefaultProc passes unhandled messages to the window's
 * earlier procedure. Drawing goes through a short-lived CanvasDC, which picks the device context
 * and selects the window's tools. The conversion functions flip y between the canvas and the
 * top-down window manager, so other methods should use them rather than raw coordinates.
 */
#include "platform/classlib/window.h"

#include <unordered_map>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

const char* const Window::kClassName = "ClassLibWindow";

namespace {

// The handle table of the class library: which object receives a window's messages.
std::unordered_map<win::HWND, Window*>& Windows()
{
    // A local static is built on first use, so the table exists even for a window made during
    // static initialization.
    static std::unordered_map<win::HWND, Window*> windows;
    return windows;
}

// The object whose window is being created: its first messages arrive before CreateWindow
// returns the handle.
Window* g_creating = nullptr;

bool EnsureClassRegistered()
{
    // The class is registered once; later windows find it here.
    win::WNDCLASS info;
    if (win::GetClassInfo(0, Window::kClassName, &info))
        return true;
    win::WNDCLASS windowClass;
    windowClass.style = win::CS_DBLCLKS;
    windowClass.lpfnWndProc = &Window::WindowProc;
    windowClass.hCursor = win::LoadCursor(0, win::IDC_ARROW);
    // A system colour number plus one stands for that colour's brush in a window class and in
    // FillRect.
    windowClass.hbrBackground = win::HBRUSH(win::COLOR_WINDOW + 1);
    windowClass.lpszClassName = Window::kClassName;
    return win::RegisterClass(&windowClass) != 0;
}

// Flipping y is done in 32 bits and can leave the 16-bit range; 40000 becomes 32767 here instead
// of wrapping to a negative coordinate.
int16_t Clamp16(int32_t value) { return int16_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value); }

}  // namespace

// A device context for drawing on a window's canvas: the paint DC while the window paints,
// else one of its own; the window's pen, brush and font are selected into it and everything
// is put back when it goes.
class CanvasDC {
public:
    // Only a context obtained here with GetDC is released by the destructor; the paint DC and the
    // device DC belong to others.
    explicit CanvasDC(Window& window)
        : window_(window.handle_), dc_(window.paintDC_    ? window.paintDC_
                                       : window.deviceDC_ ? window.deviceDC_
                                                          : win::GetDC(window.handle_)),
          release_(window.paintDC_ == 0 && window.deviceDC_ == 0)
    {
        if (!dc_)
            return;
        // The saved state also covers what a drawing method selects or sets afterwards, so those
        // methods need not restore pens, brushes or text alignment themselves.
        saved_ = win::SaveDC(dc_);
        win::SelectObject(dc_, window.pen_.Handle());
        win::SelectObject(dc_, window.brush_.Handle());
        win::SelectObject(dc_, window.font_.Handle());
        win::SetBkMode(dc_, win::TRANSPARENT);
        win::SetTextColor(dc_, window.textColor_.ColorRef());
    }
    ~CanvasDC()
    {
        if (!dc_)
            return;
        win::RestoreDC(dc_, saved_);
        if (release_)
            win::ReleaseDC(window_, dc_);
    }
    CanvasDC(const CanvasDC&) = delete;
    CanvasDC& operator=(const CanvasDC&) = delete;
    win::HDC Handle() const { return dc_; }
    explicit operator bool() const { return dc_ != 0; }

private:
    win::HWND window_;
    win::HDC dc_;
    bool release_;
    int16_t saved_ = 0;
};

namespace {
Window::DestroyObserver destroyObserver = nullptr;
}

void Window::SetDestroyObserver(DestroyObserver observer) { destroyObserver = observer; }

Window::~Window()
{
    // The observer runs while the handle is still bound, but the derived parts of the object are
    // already destroyed.
    if (destroyObserver)
        destroyObserver(this);
    // Unbind clears handle_, so both values are copied first. Unbinding must precede
    // DestroyWindow: the messages sent during destruction then find no object and cannot reach one
    // that is half destroyed.
    const win::HWND handle = handle_;
    const bool owned = owned_;
    Unbind();
    if (owned && handle && win::IsWindow(handle))
        win::DestroyWindow(handle);
}

Window* Window::FromHandle(win::HWND handle)
{
    auto found = Windows().find(handle);
    return found == Windows().end() ? nullptr : found->second;
}

void Window::Bind(win::HWND window)
{
    handle_ = window;
    Windows()[window] = this;
}

void Window::Unbind()
{
    if (!handle_)
        return;
    auto found = Windows().find(handle_);
    // The entry is removed only if it still names this object, so another object's binding
    // survives.
    if (found != Windows().end() && found->second == this)
        Windows().erase(found);
    // An attached window gets its earlier procedure back, but only while WindowProc is still the
    // current one. If something else was installed on top, restoring would cut that procedure out
    // of the chain.
    if (!owned_ && defaultProc_ && win::IsWindow(handle_) && win::GetWindowProc(handle_) == &Window::WindowProc)
        win::SetWindowProc(handle_, defaultProc_);
    handle_ = 0;
}

bool Window::CreateOwnWindow(const char* className, const char* title, win::DWORD style, win::DWORD exStyle, int16_t x,
                             int16_t y, int16_t width, int16_t height, win::HWND parent, win::HMENU menuOrId)
{
    if (handle_ || !EnsureClassRegistered())
        return false;
    const char* cls = className ? className : kClassName;
    defaultProc_ = &win::DefWindowProc;
    owned_ = true;
    // Creations can nest, since a window may create children while handling its own creation
    // messages. The outer object is kept and put back afterwards.
    Window* outer = g_creating;
    g_creating = this;
    const win::HWND window =
        win::CreateWindowEx(exStyle, cls, title ? title : "", style, x, y, width, height, parent, menuOrId, 0, nullptr);
    g_creating = outer;
    if (!window) {
        owned_ = false;
        return false;
    }
    // A window of this library's class was bound by its first message inside CreateWindowEx, so
    // handle_ is set by now. AttachWindow marks the window as not owned, hence owned_ is set again
    // after it.
    if (!handle_) {  // a class of another procedure: its messages pass through this object from now on
        AttachWindow(window);
        owned_ = true;
    }
    return true;
}

bool Window::AttachWindow(win::HWND window)
{
    // A window that already has an object is refused: a second one would take over its table entry
    // and store WindowProc as its own default procedure.
    if (!window || !win::IsWindow(window) || FromHandle(window))
        return false;
    owned_ = false;
    defaultProc_ = win::SetWindowProc(window, &Window::WindowProc);
    Bind(window);
    return true;
}

void Window::DetachWindow() { Unbind(); }

win::LRESULT Window::WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    Window* self = FromHandle(window);
    // A message for an unknown handle during creation belongs to the object being created. The
    // test on handle_ keeps an object that is already bound from taking a second window.
    if (!self && g_creating && !g_creating->handle_) {
        self = g_creating;
        self->Bind(window);
    }
    if (!self)
        return win::DefWindowProc(window, message, wParam, lParam);
    win::RECT client;
    win::GetClientRect(window, &client);
    const Event event(window, uint16_t(message), wParam, lParam, int16_t(client.bottom - client.top));
    const win::LRESULT result = self->Dispatch(event);
    // The object may have been deleted by its own event operation: look it up again rather
    // than touch it.
    if (message == win::WM_NCDESTROY && FromHandle(window) == self) {
        // WM_NCDESTROY is the last message a window gets, so the binding ends here and the
        // destructor will not destroy the handle again. WindowDestroyed comes last, with handle_
        // already 0, and self is not used after it.
        self->Unbind();
        self->owned_ = false;
        self->WindowDestroyed();
    }
    return result;
}

long Window::DefaultProc(const Event& event)
{
    // Answering 1 tells the window manager that the background is erased, so the class brush is
    // not used.
    if (event.Message() == win::WM_ERASEBKGND && ownBackground_ && background_.isValid()) {
        win::RECT client;
        win::GetClientRect(handle_, &client);
        win::FillRect(win::HDC(event.WParam()), &client, background_.Handle());
        return 1;
    }
    // Only the client area shows the chosen pointer; borders and captions fall through and keep
    // their own cursors. The WParam test leaves out messages passed up from child windows.
    if (event.Message() == win::WM_SETCURSOR && pointerSet_ && event.WParam() == handle_ &&
        event.LParamLo() == win::HTCLIENT) {
        win::SetCursor(pointer_.Handle());
        return 1;
    }
    // For an attached window or a foreign class this is the procedure that was replaced, so a
    // control keeps its built-in behaviour.
    const win::WNDPROC proc = defaultProc_ ? defaultProc_ : &win::DefWindowProc;
    return win::CallWindowProc(proc, event.WindowHandle(), event.Message(), event.WParam(), event.LParam());
}

long Window::PaintEvent(const Event& event)
{
    win::PAINTSTRUCT paint;
    const win::HDC dc = win::BeginPaint(handle_, &paint);
    // While Expose runs, paintDC_ makes each CanvasDC use this context, which is clipped to the
    // area needing paint. The previous value is put back so that a nested paint leaves the outer
    // one intact.
    const win::HDC outer = paintDC_;
    paintDC_ = dc;
    const long result = Expose(ExposeEvt(event, ToCanvasRect(paint.rcPaint)));
    paintDC_ = outer;
    win::EndPaint(handle_, &paint);
    return result;
}

// ---- Coordinates ---------------------------------------------------------------------------

void Window::DrawOnDevice(win::HDC dc, Dimension canvasSize)
{
    // Until this is called with 0, drawing and canvas measurements refer to the given device
    // instead of the window.
    deviceDC_ = dc;
    deviceSize_ = dc ? canvasSize : Dimension();
}

int16_t Window::CanvasHeight() const
{
    if (deviceDC_)
        return deviceSize_.Height();
    win::RECT client;
    win::GetClientRect(handle_, &client);
    return int16_t(client.bottom - client.top);
}

win::POINT Window::ToWindowPoint(Point where) const
{
    // Points name pixels, hence the -1: on a canvas 200 high, y 0 becomes row 199 and y 199
    // becomes row 0. ToCanvasPoint applies the same formula, which is its own inverse.
    return win::POINT{where.X(), Clamp16(int32_t(CanvasHeight()) - 1 - where.Y())};
}

Point Window::ToCanvasPoint(win::POINT where) const
{
    return Point(where.x, Clamp16(int32_t(CanvasHeight()) - 1 - where.y));
}

win::RECT Window::ToWindowRect(const Rectangle& area) const
{
    const int32_t height = CanvasHeight();
    // Rectangle edges lie between pixels, so there is no -1 here: with height 200, an area from
    // bottom 10 to top 30 becomes rows 170 to 190, still 20 high.
    return win::RECT{area.Left(), Clamp16(height - area.Top()), area.Right(), Clamp16(height - area.Bottom())};
}

Rectangle Window::ToCanvasRect(const win::RECT& rect) const
{
    const int32_t height = CanvasHeight();
    // The origin is the lower edge: with height 200, a bottom of 190 gives y 10.
    return Rectangle(rect.left, Clamp16(height - rect.bottom), int16_t(rect.right - rect.left),
                     int16_t(rect.bottom - rect.top));
}

// ---- Text ----------------------------------------------------------------------------------

Dimension Window::TextSize(const char* text)
{
    CanvasDC dc(*this);
    if (!dc || !text)
        return Dimension();
    win::SIZE size;
    win::GetTextExtentPoint(dc.Handle(), text, int16_t(std::char_traits<char>::length(text)), &size);
    return Dimension(size.cx, size.cy);
}

void Window::TextPrint(const char* text, Point where)
{
    CanvasDC dc(*this);
    if (!dc || !text)
        return;
    // With bottom alignment, where is the lower left corner of the text, matching the upward
    // canvas.
    win::SetTextAlign(dc.Handle(), win::TA_LEFT | win::TA_BOTTOM);
    win::TextOut(dc.Handle(), where.X(), Clamp16(int32_t(CanvasHeight()) - where.Y()), text,
                 int16_t(std::char_traits<char>::length(text)));
}

// ---- Shapes --------------------------------------------------------------------------------

void Window::PaintRectangle(const Rectangle& area, PaintMode mode)
{
    CanvasDC dc(*this);
    if (!dc || area.IsEmpty())
        return;
    const win::RECT rect = ToWindowRect(area);
    switch (mode) {
    // Fill and Invert cover the area without a border, while Outline uses the window's pen.
    case Fill:
        win::FillRect(dc.Handle(), &rect, brush_.Handle());
        break;
    case Invert:
        win::InvertRect(dc.Handle(), &rect);
        break;
    case Outline:
        // Rectangle also fills with the selected brush; the null brush leaves the inside
        // untouched.
        win::SelectObject(dc.Handle(), win::GetStockObject(win::NULL_BRUSH));
        win::Rectangle(dc.Handle(), rect.left, rect.top, rect.right, rect.bottom);
        break;
    }
}

void Window::Draw(const RectangleObject& object)
{
    CanvasDC dc(*this);
    if (!dc)
        return;
    const win::RECT rect = ToWindowRect(object.Area());
    // The object's own tools replace the window's, which CanvasDC had selected, for this drawing
    // only.
    win::SelectObject(dc.Handle(), object.GetPen().Handle());
    win::SelectObject(dc.Handle(), object.GetBrush().Handle());
    win::Rectangle(dc.Handle(), rect.left, rect.top, rect.right, rect.bottom);
}

void Window::Draw(const LineObject& object)
{
    CanvasDC dc(*this);
    if (!dc)
        return;
    const win::POINT start = ToWindowPoint(object.GetStart());
    const win::POINT end = ToWindowPoint(object.GetEnd());
    win::SelectObject(dc.Handle(), object.GetPen().Handle());
    win::MoveTo(dc.Handle(), start.x, start.y);
    // GDI does not draw the end point itself, so the last pixel of the line stays unset.
    win::LineTo(dc.Handle(), end.x, end.y);
}

void Window::Draw(const EllipseObject& object)
{
    CanvasDC dc(*this);
    if (!dc)
        return;
    const win::RECT rect = ToWindowRect(Rectangle(object.GetPosition(), object.GetSize()));
    win::SelectObject(dc.Handle(), object.GetPen().Handle());
    win::SelectObject(dc.Handle(), object.GetBrush().Handle());
    win::Ellipse(dc.Handle(), rect.left, rect.top, rect.right, rect.bottom);
}

void Window::Draw(const BitmapObject& object)
{
    CanvasDC dc(*this);
    if (!dc || !object.GetBitmap().isValid())
        return;
    const Dimension own = object.GetBitmap().Size();
    const Dimension size = object.GetSize();
    const win::RECT rect = ToWindowRect(Rectangle(object.GetPosition(), size));
    // A bitmap can only be copied from a device context, so it is selected into a temporary one
    // made compatible with the target.
    const win::HDC memory = win::CreateCompatibleDC(dc.Handle());
    const win::HGDIOBJ old = win::SelectObject(memory, object.GetBitmap().Handle());
    // Equal sizes are copied pixel for pixel; otherwise the whole bitmap is scaled to the object's
    // size.
    if (size == own)
        win::BitBlt(dc.Handle(), rect.left, rect.top, size.Width(), size.Height(), memory, 0, 0,
                    object.RasterOperation());
    else
        win::StretchBlt(dc.Handle(), rect.left, rect.top, size.Width(), size.Height(), memory, 0, 0, own.Width(),
                        own.Height(), object.RasterOperation());
    // The bitmap must be deselected before the context goes, as it belongs to the object and will
    // be selected again at the next drawing.
    win::SelectObject(memory, old);
    win::DeleteDC(memory);
}

Point Window::MoveTo(Point where)
{
    // The position is kept here in canvas coordinates because a device context's own current
    // position is lost when CanvasDC restores it.
    const Point previous = position_;
    position_ = where;
    return previous;
}

void Window::LineTo(Point where)
{
    CanvasDC dc(*this);
    if (dc) {
        const win::POINT from = ToWindowPoint(position_);
        const win::POINT to = ToWindowPoint(where);
        win::MoveTo(dc.Handle(), from.x, from.y);
        win::LineTo(dc.Handle(), to.x, to.y);
    }
    // The position advances even when no device context was available, so a chain of lines keeps
    // its shape.
    position_ = where;
}

void Window::CanvasErase()
{
    CanvasDC dc(*this);
    if (!dc)
        return;
    win::RECT client;
    if (deviceDC_)
        win::SetRect(&client, 0, 0, deviceSize_.Width(), deviceSize_.Height());
    else
        win::GetClientRect(handle_, &client);
    if (ownBackground_ && background_.isValid())
        win::FillRect(dc.Handle(), &client, background_.Handle());
    else
        win::FillRect(dc.Handle(), &client, win::HBRUSH(win::COLOR_WINDOW + 1));
}

void Window::ChangeBackground(const Brush& brush)
{
    // Changing the background repaints nothing; the new brush shows at the next erase or
    // CanvasErase.
    background_ = brush;
    ownBackground_ = true;
}

void Window::ChangeBackground(std::nullptr_t)
{
    background_ = Brush();
    ownBackground_ = false;
}

// ---- Geometry ------------------------------------------------------------------------------

namespace {

// The top-down rectangle of a window in its parent's client area (the screen's for a top
// window), and that area's height.
win::RECT RectInParent(win::HWND window, int16_t* parentHeight)
{
    win::RECT rect;
    win::GetWindowRect(window, &rect);
    // For a window without WS_CHILD, GetParent can return its owner, whose client area is not what
    // the position refers to; such windows are measured against the screen.
    const win::HWND parent = (win::GetWindowLong(window, win::GWL_STYLE) & win::WS_CHILD) ? win::GetParent(window) : 0;
    if (parent) {
        win::POINT topLeft{rect.left, rect.top};
        win::POINT bottomRight{rect.right, rect.bottom};
        win::ScreenToClient(parent, &topLeft);
        win::ScreenToClient(parent, &bottomRight);
        rect = win::RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        win::RECT client;
        win::GetClientRect(parent, &client);
        *parentHeight = int16_t(client.bottom - client.top);
    } else {
        *parentHeight = win::GetSystemMetrics(win::SM_CYSCREEN);
    }
    return rect;
}

}  // namespace

Rectangle Window::CanvasRect() const
{
    if (deviceDC_)
        return Rectangle(Point(0, 0), deviceSize_);
    win::RECT client;
    win::GetClientRect(handle_, &client);
    return Rectangle(0, 0, int16_t(client.right - client.left), int16_t(client.bottom - client.top));
}

Rectangle Window::WindowRect() const
{
    int16_t parentHeight = 0;
    const win::RECT rect = RectInParent(handle_, &parentHeight);
    // In a parent 480 high, a window from row 100 to row 300 has its origin at y 480 - 300 = 180.
    return Rectangle(rect.left, Clamp16(int32_t(parentHeight) - rect.bottom), int16_t(rect.right - rect.left),
                     int16_t(rect.bottom - rect.top));
}

Point Window::GetPosition() const { return WindowRect().Origin(); }

void Window::ChangePosition(Point where)
{
    int16_t parentHeight = 0;
    const win::RECT rect = RectInParent(handle_, &parentHeight);
    const int32_t height = rect.bottom - rect.top;
    // SetWindowPos wants the top edge, so the window's height is subtracted too: y 180 with height
    // 200 in a parent 480 high gives row 100.
    win::SetWindowPos(handle_, 0, where.X(), Clamp16(int32_t(parentHeight) - where.Y() - height), 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

Dimension Window::GetSize() const
{
    win::RECT rect;
    win::GetWindowRect(handle_, &rect);
    return Dimension(int16_t(rect.right - rect.left), int16_t(rect.bottom - rect.top));
}

// The bottom-left corner stays where it is, as it does in canvas coordinates.
void Window::ChangeSize(Dimension size)
{
    // Read before resizing, because growing upwards means moving the top edge: at y 180 in a
    // parent 480 high, a new height of 250 puts the top at row 50.
    const Point bottomLeft = GetPosition();
    int16_t parentHeight = 0;
    RectInParent(handle_, &parentHeight);
    win::SetWindowPos(handle_, 0, bottomLeft.X(), Clamp16(int32_t(parentHeight) - bottomLeft.Y() - size.Height()),
                      size.Width(), size.Height(), win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

// ---- State ---------------------------------------------------------------------------------

void Window::Show(int16_t showCommand) { win::ShowWindow(handle_, showCommand); }
bool Window::isVisible() const { return win::IsWindowVisible(handle_) != 0; }
void Window::Enable() { win::EnableWindow(handle_, win::TRUE); }
void Window::Disable() { win::EnableWindow(handle_, win::FALSE); }
bool Window::isEnabled() const { return win::IsWindowEnabled(handle_) != 0; }
void Window::SetFocus() { win::SetFocus(handle_); }
// GetFocus may return 0, which would equal the handle of an object without a window.
bool Window::hasFocus() const { return handle_ && win::GetFocus() == handle_; }
void Window::SetText(const char* text) { win::SetWindowText(handle_, text ? text : ""); }
std::string Window::GetText() const { return handle_ ? win::WindowText(handle_) : std::string(); }

void Window::SetStyle(win::DWORD style, bool on)
{
    const win::DWORD old = win::DWORD(win::GetWindowLong(handle_, win::GWL_STYLE));
    // Only the given bits change; nothing is redrawn here.
    win::SetWindowLong(handle_, win::GWL_STYLE, win::LONG(on ? (old | style) : (old & ~style)));
}

win::DWORD Window::GetStyle() const { return win::DWORD(win::GetWindowLong(handle_, win::GWL_STYLE)); }

// ---- Painting and input ----------------------------------------------------------------------

void Window::RePaint() { win::InvalidateRect(handle_, nullptr, win::TRUE); }

void Window::RePaintRect(const Rectangle& area)
{
    const win::RECT rect = ToWindowRect(area);
    win::InvalidateRect(handle_, &rect, win::TRUE);
}

void Window::Update() { win::UpdateWindow(handle_); }

void Window::Scroll(const Rectangle& area, int16_t dx, int16_t dy)
{
    const win::RECT rect = ToWindowRect(area);
    // Canvas y grows upwards, so a dy of 10 is passed as -10 and moves the contents up. The area
    // is both what is scrolled and the clipping limit.
    win::ScrollWindow(handle_, dx, int16_t(-dy), &rect, &rect);
}

void Window::MouseTrap(bool trap)
{
    // The capture is released only if this window holds it, so another window's capture is left
    // alone.
    if (trap)
        win::SetCapture(handle_);
    else if (win::GetCapture() == handle_)
        win::ReleaseCapture();
}

void Window::ChangePointer(const Pointer& pointer)
{
    pointer_ = pointer;
    pointerSet_ = true;
    win::POINT cursor;
    win::GetCursorPos(&cursor);
    // WM_SETCURSOR comes only with mouse activity, so a pointer already resting over the window is
    // changed at once.
    if (handle_ && win::WindowFromPoint(cursor) == handle_)
        win::SetCursor(pointer_.Handle());
}

void Window::EnableHelp(bool enable, HelpDisplay* display)
{
    helpEnabled_ = enable;
    // A null display keeps the one set earlier, so help can be switched off and on without naming
    // it again.
    if (display)
        helpDisplay_ = display;
}

bool Window::StartTimer(uint16_t id, uint16_t milliseconds)
{
    // Without a callback the ticks arrive as WM_TIMER messages and pass through Dispatch like
    // other events.
    return handle_ && win::SetTimer(handle_, id, milliseconds, nullptr) != 0;
}

void Window::StopTimer(uint16_t id)
{
    if (handle_)
        win::KillTimer(handle_, id);
}

long Window::SendEvent(uint16_t message, win::WPARAM wParam, win::LPARAM lParam)
{
    // SendMessage returns after the message has been handled, so its result is available;
    // PostEvent only queues the message and reports whether that worked.
    return handle_ ? long(win::SendMessage(handle_, message, wParam, lParam)) : 0;
}

bool Window::PostEvent(uint16_t message, win::WPARAM wParam, win::LPARAM lParam)
{
    return handle_ && win::PostMessage(handle_, message, wParam, lParam) != 0;
}
