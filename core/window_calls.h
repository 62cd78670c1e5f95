// The few things the lower libraries ask of the window system: a message box, the focus kept
// across it, and the notices a change node sends to its window. The window library fills the
// table at start-up (InstallCoreWindowCalls, core/core_window_calls.h); until then a box is
// not shown and answers 0, the focus is left alone and windows get no notices, so code below
// the window library neither includes nor links window code.
#pragma once

#include "platform/kernel/win_types.h"

#include <cstdint>

struct WindowCalls {
    // Shows a message box of the given type and answers the button chosen (IDOK ...).
    int16_t (*showMessageBox)(win::HWND owner, const char* text, const char* caption, uint16_t type) = nullptr;
    // The window that has the focus, and giving it back to a window that still exists and
    // has lost it.
    win::HWND (*focusedWindow)() = nullptr;
    void (*giveFocusBack)(win::HWND window) = nullptr;
    // A change node's window is asked to refresh itself (a plain WM_USER), and repaints what
    // is invalid in it at once; both skip a handle that is no longer a window.
    void (*requestRefresh)(win::HWND window) = nullptr;
    void (*updateWindow)(win::HWND window) = nullptr;
    // Shows or ends the busy pointer on the main frame; answers whether it was busy before.
    bool (*setMainWindowBusy)(bool busy) = nullptr;
};

WindowCalls& GetWindowCalls();

// The calls through the table, each doing nothing (and answering 0 or false) while unset.
int16_t ShowMessageBoxThroughWindows(win::HWND owner, const char* text, const char* caption, uint16_t type);
void RequestWindowRefresh(win::HWND window);
void UpdateWindowNow(win::HWND window);
bool SetMainWindowBusy(bool busy);

// Keeps the focus across a box with no owner: gives it back, at the end of its life, to the
// window that had it.
class FocusKeeper {
public:
    explicit FocusKeeper(win::HWND owner);
    ~FocusKeeper();
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    win::HWND focus_;
};
