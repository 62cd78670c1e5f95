/*
 * Loads a logo for the screen class, shows it in a centred pane and keeps it up for a minimum
 * time. The constructor notes the tick count once the picture is painted, and the destructor
 * passes it to WaitOutMinimumTime, which runs its own message loop for the time left.
 */
#include "frame/splash_window.h"

#include <utility>
#include <vector>

#include "core/window_wrappers.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"

Bitmap LoadLogoBitmap(int16_t screenClass, uint16_t* idOut)
{
    if (idOut)
        *idOut = 0;
    // Class 2 tries ids 688, 687 and 686 in turn; a negative class tries none.
    for (int16_t n = screenClass; n >= 0; --n) {
        const uint16_t id = uint16_t(logo_ids::BitmapBase + n);
        Bitmap bitmap(id);
        if (bitmap.isValid()) {
            if (idOut)
                *idOut = id;
            return bitmap;
        }
    }
    return Bitmap();
}

namespace {

void NoTimerAction(win::HWND, win::UINT, win::UINT, win::DWORD) {}

// The windows above window that are enabled now, from the nearest up.
std::vector<win::HWND> EnabledWindowsAbove(win::HWND window)
{
    std::vector<win::HWND> windows;
    // Starts with the window itself. Those already disabled are left out, so the wait does not
    // enable them at its end.
    for (win::HWND w = window; w; w = win::GetParent(w))
        if (win::IsWindowEnabled(w))
            windows.push_back(w);
    return windows;
}

}  // namespace

void WaitOutMinimumTime(win::HWND window, uint32_t since, uint32_t minimumMs)
{
    // Unsigned differences of the tick count stay right across its wrap-around.
    const auto left = [since, minimumMs] {
        // Started at 0xFFFFFF00 and read at 0x00000100, the difference is 0x200, or 512 ms.
        const uint32_t elapsed = win::GetTickCount() - since;
        return elapsed >= minimumMs ? 0u : minimumMs - elapsed;
    };
    if (left() == 0)
        return;
    const win::HWND focus = win::GetFocus();
    const std::vector<win::HWND> disabled = EnabledWindowsAbove(window);
    for (win::HWND w : disabled)
        win::EnableWindow(w, win::FALSE);
    // The timer makes sure a message arrives when the time is up.
    const win::UINT timer = win::SetTimer(0, 0, left(), &NoTimerAction);
    while (left() > 0) {
        win::MSG msg;
        // GetMessage returns 0 for the quit message and removes it, so it is posted again for the
        // outer loop.
        if (!win::GetMessage(&msg, 0, 0, 0)) {
            win::PostQuitMessage(int16_t(msg.wParam));
            break;
        }
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    if (timer)
        win::KillTimer(0, timer);
    // Enabled again from the outermost window inwards, the reverse of the disabling.
    for (auto it = disabled.rbegin(); it != disabled.rend(); ++it)
        win::EnableWindow(*it, win::TRUE);
    // Messages dispatched during the wait may have destroyed the window that had the focus.
    if (focus && win::IsWindow(focus))
        win::SetFocus(focus);
}

SplashWindow::SplashWindow(::Window* parent, bool show) : BarePane(parent)
{
    bitmap_ = LoadLogoBitmap(GetScreenClass(), &bitmapId_);
    if (bitmap_.isValid()) {
        bitmapSize_ = bitmap_.Size();
        picture_ = BitmapObject(bitmap_, Point(0, 0), bitmapSize_);
    }
    Enable();
    ChangeSize(bitmapSize_);
    CenterOnScreen(*this);
    if (show) {
        Show();
        Update();
        shown_ = 1;
        shownAt_ = win::GetTickCount();
    }
}

SplashWindow::~SplashWindow()
{
    // Waiting here, in the destructor's body, comes before the bitmap and the base pane are
    // destroyed, so the logo can still be repainted.
    if (shown_)
        WaitOutMinimumTime(Handle(), shownAt_, kMinimumShownMs);
}

Dimension SplashWindow::Size() const { return isVisible() ? GetSize() : bitmapSize_; }

long SplashWindow::Expose(const ExposeEvt&)
{
    if (bitmap_.isValid())
        Draw(picture_);
    return 0;
}
