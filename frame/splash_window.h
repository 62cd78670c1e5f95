// The start-up logo: a borderless child window that shows the logo bitmap at its natural size,
// centred on the screen. It is shown over the main frame while start-up reads the settings and
// opens the files named on the command line, and it is the picture of the About dialog. Once
// shown it stays at least four seconds: its destruction waits out what is left of them.
#pragma once

#include <cstdint>

#include "draw/child_pane.h"
#include "platform/classlib/bitmap.h"
#include "platform/classlib/draw_objects.h"
#include "platform/classlib/geometry.h"

namespace logo_ids {
// The logo of a screen is this bitmap plus the screen class (0 to 3).
inline constexpr uint16_t BitmapBase = 686;
}  // namespace logo_ids

// The logo bitmap of a screen class: the first of BitmapBase + screenClass down to BitmapBase
// that loads; an invalid bitmap when none does. idOut, when given, gets the id used (0: none).
Bitmap LoadLogoBitmap(int16_t screenClass, uint16_t* idOut = nullptr);

// Waits until at least minimumMs have passed since the tick count since, on the monotonic tick
// clock (a clock set back or forward does not change the wait). Messages keep flowing meanwhile,
// so windows paint and timers tick; the window and every window above it (parents and owners)
// are disabled for the wait, so that no click or key acts before start-up has finished. A quit
// message ends the wait and is posted again.
void WaitOutMinimumTime(win::HWND window, uint32_t since, uint32_t minimumMs);

class SplashWindow : public BarePane {
public:
    static constexpr uint32_t kMinimumShownMs = 4000;

    // show: shown and painted at once, the four seconds counted from now; otherwise hidden,
    // and its destruction does not wait.
    SplashWindow(::Window* parent, bool show);
    ~SplashWindow() override;
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    // The window's size while it is visible, otherwise the bitmap's.
    Dimension Size() const;
    // The id of the bitmap shown, 0 when none loaded and the window is empty.
    uint16_t BitmapId() const { return bitmapId_; }
    bool WasShown() const { return shown_ != 0; }

    long Expose(const ExposeEvt& event) override;

private:
    Bitmap bitmap_;
    BitmapObject picture_;
    Dimension bitmapSize_;
    uint16_t bitmapId_ = 0;
    uint8_t shown_ = 0;
    uint32_t shownAt_ = 0;  // tick count when it was shown
};
