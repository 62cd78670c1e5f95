// The keyboard focus, the active window, mouse capture and enabling windows.
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win {

using namespace user;

HWND SetCapture(HWND window)
{
    WindowSystemState& s = State();
    const HWND old = s.capture;
    if (window && !FindLive(window))
        return old;
    s.capture = window;
    return old;
}

void ReleaseCapture() { State().capture = 0; }
HWND GetCapture() { return State().capture; }
HWND GetFocus() { return State().focus; }
HWND GetActiveWindow() { return State().active; }

HWND SetFocus(HWND window)
{
    WindowSystemState& s = State();
    const HWND old = s.focus;
    if (window == old)
        return old;
    if (window) {
        WindowRecord* w = FindLive(window);
        if (!w)
            return 0;
        // A window inside a disabled or minimised top-level window cannot take the keyboard.
        const HWND top = TopLevelOf(window);
        WindowRecord* t = Find(top);
        if (!t || (t->style & WS_MINIMIZE))
            return 0;
        for (WindowRecord* p = w; p; p = Find(p->parent))
            if (p->style & WS_DISABLED)
                return 0;
        if (s.active != top) {
            // The activation must not move the focus on its way: that is done here.
            const bool nested = s.activatingForFocus;
            s.activatingForFocus = true;
            SetActiveWindow(top);
            s.activatingForFocus = nested;
            if (!FindLive(window))
                return old;
        }
        // The focus moves first, then the windows hear of it: a window that gives the focus
        // elsewhere while it loses it wins, and the first move ends there.
        const HWND previous = s.focus;
        if (previous == window)
            return old;
        s.focus = window;
        if (previous && Find(previous))
            SendMessage(previous, WM_KILLFOCUS, window, 0);
        if (s.focus != window || !FindLive(window))
            return old;
        SendMessage(window, WM_SETFOCUS, previous, 0);
        return old;
    }
    s.focus = 0;
    if (old && Find(old))
        SendMessage(old, WM_KILLFOCUS, 0, 0);
    return old;
}

HWND SetActiveWindow(HWND window)
{
    WindowSystemState& s = State();
    const HWND old = s.active;
    if (window)
        window = TopLevelOf(window);
    if (window == old)
        return old;
    WindowRecord* w = window ? FindLive(window) : nullptr;
    if (window && (!w || (w->style & WS_DISABLED)))
        return old;
    if (old && Find(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(window, IsIconic(old) ? 1 : 0));
    }
    if (s.active != old)
        return old;  // the deactivated window activated another one itself
    s.active = window;
    if (!window) {
        SetFocus(0);
        return old;
    }
    // Activating brings the window to the front of its siblings.
    if (WindowRecord* desktop = Find(s.desktop);
        desktop && !desktop->children.empty() && desktop->children.front() != window)
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!FindLive(window))
        return old;
    // The focus leaves the window that is no longer active.
    if (s.focus && TopLevelOf(s.focus) != window && !s.activatingForFocus) {
        const HWND lost = s.focus;
        s.focus = 0;
        if (Find(lost))
            SendMessage(lost, WM_KILLFOCUS, 0, 0);
    }
    SendMessage(window, WM_NCACTIVATE, TRUE, 0);
    SendMessage(window, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(old, IsIconic(window) ? 1 : 0));
    return old;
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    WindowSystemState& s = State();
    WindowRecord* w = Find(window);
    if (!w)
        return FALSE;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(window, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        SendMessage(window, WM_ENABLE, FALSE, 0);
        if (s.focus && (s.focus == window || IsChild(window, s.focus)))
            SetFocus(0);
        if (s.capture && (s.capture == window || IsChild(window, s.capture)))
            ReleaseCapture();
    }
    return wasDisabled ? TRUE : FALSE;
}

}  // namespace win
