/*
 * Answers questions about screen metrics and colours, centres windows, flips y coordinates, holds
 * device contexts and passes messages on to the window system. The overloads for a Window take its
 * handle and call the HWND versions, so the work is done in one place. Metrics are asked of the
 * system at each call and not cached here.
 */
#include "core/window_wrappers.h"

#include "core/system_wrappers.h"
#include "platform/classlib/window.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

win::SIZE GetScreenSize() { return {win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)}; }

int16_t GetScreenClass() { return ScreenClassForHeight(GetScreenSize().cy); }

win::SIZE GetScrollBarSize()
{
    return {win::GetSystemMetrics(win::SM_CXVSCROLL), win::GetSystemMetrics(win::SM_CYHSCROLL)};
}

win::SIZE GetIconSize() { return {win::GetSystemMetrics(win::SM_CXICON), win::GetSystemMetrics(win::SM_CYICON)}; }

win::SIZE GetControlGap()
{
    const int16_t gap = ControlGapForWidth(GetScreenSize().cx);
    return {gap, gap};
}

int16_t GetColorCount(win::HWND window)
{
    const win::HDC dc = win::GetDC(window);
    if (!dc)
        return 0;
    // NUMCOLORS gives -1 on devices with more than 8 bits per pixel, so the count can be negative.
    const int16_t colors = win::GetDeviceCaps(dc, win::NUMCOLORS);
    win::ReleaseDC(window, dc);
    return colors;
}

void CenterOnScreen(win::HWND window)
{
    win::RECT frame;
    win::GetWindowRect(window, &frame);
    const win::SIZE screen = GetScreenSize();
    const int16_t width = int16_t(frame.right - frame.left);
    const int16_t height = int16_t(frame.bottom - frame.top);
    // A 300 by 200 window on an 800 by 600 screen goes to (250, 200); one larger than the screen
    // gets a negative corner.
    win::POINT place{int16_t((screen.cx - width) / 2), int16_t((screen.cy - height) / 2)};
    // A child is placed in its parent's coordinates, whatever the parent's own position.
    if (const win::HWND parent = win::GetParent(window);
        parent && (win::GetWindowLong(window, win::GWL_STYLE) & win::WS_CHILD))
        win::ScreenToClient(parent, &place);
    // The two flags make the system ignore the zero size and the zero insert-after handle, so only
    // the position changes.
    win::SetWindowPos(window, 0, place.x, place.y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
}

win::POINT FlipPointY(win::POINT* out, win::HWND window, win::POINT point)
{
    int32_t top = GetScreenSize().cy;
    if (window) {
        win::RECT client;
        win::GetClientRect(window, &client);
        top = client.bottom - client.top;
    }
    // In a client area 200 pixels high, y 30 becomes 170, and flipping again gives 30. Since point
    // is a copy, out may be the address of the caller's own point.
    const win::POINT flipped{point.x, int16_t(top - point.y)};
    if (out)
        *out = flipped;
    return flipped;
}

void CenterOnScreen(const Window& window) { CenterOnScreen(window.Handle()); }

win::POINT FlipPointY(win::POINT* out, const Window* window, win::POINT point)
{
    return FlipPointY(out, window ? window->Handle() : win::HWND(0), point);
}

WindowDC::WindowDC(const Window& window) : WindowDC(window.Handle()) {}

WindowDC::WindowDC(win::HWND window) : window_(window)
{
    context_ = win::GetDC(window);
    // A window of a CS_OWNDC class keeps its context for life, so that one is not released. Window
    // 0 has no class to ask; its screen context is released like any other from GetDC.
    const bool ownContext = window && (win::GetClassWord(window, win::GCW_STYLE) & win::CS_OWNDC) != 0;
    release_ = (context_ && !ownContext) ? 1 : 0;
}

WindowDC::~WindowDC()
{
    if (release_)
        win::ReleaseDC(window_, context_);
}

// Returns before the click is handled, whereas SendButtonClick waits and gives back the window's
// result.
win::BOOL PostUserMessage(win::HWND window, win::WPARAM wParam, win::LPARAM lParam)
{
    return win::PostMessage(window, kButtonClickMessage, wParam, lParam);
}

win::LRESULT SendButtonClick(win::HWND window, win::WPARAM wParam, win::LPARAM lParam)
{
    return win::SendMessage(window, kButtonClickMessage, wParam, lParam);
}

win::LRESULT SendWindowMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    return win::SendMessage(window, message, wParam, lParam);
}

win::BOOL PostWindowMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    return win::PostMessage(window, message, wParam, lParam);
}

void Beep(win::UINT value, int16_t /*duration*/) { win::MessageBeep(value); }
