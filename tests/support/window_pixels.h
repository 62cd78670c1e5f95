// What a window shows on the headless screen, for tests that check that nothing covered and
// uncovered was left unpainted.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace testsupport {

// The pixels of a window's rectangle on the screen, row by row, once what is pending is painted.
inline std::vector<uint32_t> WindowPixels(win::HWND window)
{
    win::user::PaintAll();
    win::RECT r;
    win::GetWindowRect(window, &r);
    std::vector<uint32_t> pixels;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            pixels.push_back(win::user::CurrentScreen().PixelAt(x, y));
    return pixels;
}

// Whether the screen shows the window (and its controls) as painting all of it again draws it:
// nothing a window covered and uncovered is left unpainted.
inline bool ShowsWhatARepaintDraws(win::HWND window)
{
    const std::vector<uint32_t> shown = WindowPixels(window);
    win::RedrawWindow(window, nullptr, 0, win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME | win::RDW_ALLCHILDREN);
    return WindowPixels(window) == shown;
}

}  // namespace testsupport
