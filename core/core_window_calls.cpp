/*
 * Puts small window-system functions into the shared WindowCalls table, so that code holding only
 * the table can show boxes, move the focus and repaint windows once InstallCoreWindowCalls has
 * run.
 */
#include "core/core_window_calls.h"

#include "core/pointer_set.h"
#include "core/window_calls.h"
#include "platform/classlib/mess_box.h"
#include "platform/user/user.h"

namespace {

int16_t ShowBox(win::HWND owner, const char* text, const char* caption, uint16_t type)
{
    MessBox box(owner, text, caption, type);
    return box.Show();
}

void GiveFocusBack(win::HWND window)
{
    // A window that already has the focus is left alone, so no needless focus change happens.
    if (win::IsWindow(window) && win::GetFocus() != window)
        win::SetFocus(window);
}

void RequestRefresh(win::HWND window)
{
    // SendMessage returns only after the window has handled the message.
    if (win::IsWindow(window))
        win::SendMessage(window, win::WM_USER, 0, 0);
}

void UpdateIfWindow(win::HWND window)
{
    if (win::IsWindow(window))
        win::UpdateWindow(window);
}

win::HWND FocusedWindow() { return win::GetFocus(); }

}  // namespace

void InstallCoreWindowCalls()
{
    WindowCalls& calls = GetWindowCalls();
    calls.showMessageBox = &ShowBox;
    calls.focusedWindow = &FocusedWindow;
    calls.giveFocusBack = &GiveFocusBack;
    calls.requestRefresh = &RequestRefresh;
    calls.updateWindow = &UpdateIfWindow;
    calls.setMainWindowBusy = &SetMainWindowBusyPointer;
}
