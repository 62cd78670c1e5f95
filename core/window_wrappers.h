// Wrappers of the window system's screen metrics, messages and beep, so that the program
// does not call them directly. Screen-size decisions are those of system_wrappers.h.
#pragma once

#include "platform/kernel/win_types.h"

#include <cstdint>

class Window;

// The message of a deferred or immediate button click: wParam the control or command id,
// lParam the sender's window or 0.
inline constexpr win::UINT kButtonClickMessage = 0x0410;

// Width and height of the screen in pixels.
win::SIZE GetScreenSize();
// 0 to 3 by the screen height; bitmap users add it to a base resource id.
int16_t GetScreenClass();
// Width of a vertical scroll bar, height of a horizontal one.
win::SIZE GetScrollBarSize();
win::SIZE GetIconSize();
// (4, 4), or (3, 3) on a screen narrower than 800 pixels.
win::SIZE GetControlGap();
// The number of colours of the window's device context, of the screen's for window 0.
int16_t GetColorCount(win::HWND window);

// Moves window to the centre of the screen (in its parent's coordinates for a child).
void CenterOnScreen(win::HWND window);
// (x, top - y): converts between bottom-up canvas coordinates and the top-down coordinates of
// the window system; top is the height of the window's client area, or the screen height for
// window 0. The result is also stored in out when out is given.
win::POINT FlipPointY(win::POINT* out, win::HWND window, win::POINT point);

// The same for a window of the class library.
void CenterOnScreen(const Window& window);
win::POINT FlipPointY(win::POINT* out, const Window* window, win::POINT point);

// A device context held for a window: the window's own one when its class keeps one,
// otherwise one from GetDC that the destructor releases.
class WindowDC {
public:
    explicit WindowDC(win::HWND window);
    explicit WindowDC(const Window& window);
    ~WindowDC();
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    win::HDC Context() const { return context_; }
    bool ReleasesContext() const { return release_ != 0; }

private:
    uint8_t release_ = 0;
    win::HDC context_ = 0;
    win::HWND window_;
};

// Posts or sends a button click.
win::BOOL PostUserMessage(win::HWND window, win::WPARAM wParam, win::LPARAM lParam);
win::LRESULT SendButtonClick(win::HWND window, win::WPARAM wParam, win::LPARAM lParam);
win::LRESULT SendWindowMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::BOOL PostWindowMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// The system's beep of the given type; the duration is not used (every caller passes 500
// and 75, and 500 names no sound type, so the default beep plays).
void Beep(win::UINT value, int16_t duration);
