/*
 * Forwards calls through one table of function pointers shared by the whole program, testing a
 * pointer before it is called.
 */
#include "core/window_calls.h"

WindowCalls& GetWindowCalls()
{
    // Built on the first call, so the table can be used even while other static objects are being
    // initialised.
    static WindowCalls calls;
    return calls;
}

int16_t ShowMessageBoxThroughWindows(win::HWND owner, const char* text, const char* caption, uint16_t type)
{
    const WindowCalls& calls = GetWindowCalls();
    return calls.showMessageBox ? calls.showMessageBox(owner, text, caption, type) : int16_t(0);
}

void RequestWindowRefresh(win::HWND window)
{
    if (window && GetWindowCalls().requestRefresh)
        GetWindowCalls().requestRefresh(window);
}

void UpdateWindowNow(win::HWND window)
{
    if (window && GetWindowCalls().updateWindow)
        GetWindowCalls().updateWindow(window);
}

bool SetMainWindowBusy(bool busy)
{
    const WindowCalls& calls = GetWindowCalls();
    return calls.setMainWindowBusy ? calls.setMainWindowBusy(busy) : false;
}

// A zero focus_ means there is nothing to give back: an owner was given, focusedWindow is unset,
// or it answered 0.
FocusKeeper::FocusKeeper(win::HWND owner)
    : focus_(owner || !GetWindowCalls().focusedWindow ? win::HWND(0) : GetWindowCalls().focusedWindow())
{}

FocusKeeper::~FocusKeeper()
{
    if (focus_ && GetWindowCalls().giveFocusBack)
        GetWindowCalls().giveFocusBack(focus_);
}
