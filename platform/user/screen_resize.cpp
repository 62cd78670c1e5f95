// The screen takes a new size (its real window was resized): the desktop takes it too, the
// windows laid over the whole screen keep their distances from its edges, the rest stay on it,
// and everything is painted again.
#include <algorithm>

#include "platform/user/user.h"
#include "platform/user/window_state.h"
#include "platform/user/window_system.h"

namespace win::user {

namespace {

// How close to an edge a window lies that follows that edge: a maximised window lies just over
// it, the main window of a program a few pixels inside.
constexpr int32_t kEdgeSlack = 8;

bool SpansScreen(const PixelBox& r, int32_t width, int32_t height)
{
    return r.left <= kEdgeSlack && r.top <= kEdgeSlack && r.right >= width - kEdgeSlack &&
           r.bottom >= height - kEdgeSlack;
}

// Where a top-level window goes on the new screen.
PixelBox PlaceOnResizedScreen(const PixelBox& r, int32_t oldWidth, int32_t oldHeight, int32_t width, int32_t height)
{
    if (SpansScreen(r, oldWidth, oldHeight))
        return {r.left, r.top, r.right + (width - oldWidth), r.bottom + (height - oldHeight)};
    // Anything else keeps its size and is moved back onto the screen as far as it fits.
    const int32_t dx = std::max<int32_t>(std::min<int32_t>(0, width - r.right), -std::max<int32_t>(0, r.left));
    const int32_t dy = std::max<int32_t>(std::min<int32_t>(0, height - r.bottom), -std::max<int32_t>(0, r.top));
    return r.Offset(dx, dy);
}

}  // namespace

bool ResizeScreen(int32_t width, int32_t height)
{
    WindowSystemState& s = State();
    const int32_t oldWidth = s.screen->Width();
    const int32_t oldHeight = s.screen->Height();
    if (!s.screen->Resize(width, height))
        return false;
    width = s.screen->Width();
    height = s.screen->Height();
    if (WindowRecord* desktop = Find(s.desktop)) {
        desktop->rect = {0, 0, width, height};
        desktop->client = desktop->rect;
    }
    s.cursorPos.x = int16_t(std::clamp<int32_t>(s.cursorPos.x, 0, width - 1));
    s.cursorPos.y = int16_t(std::clamp<int32_t>(s.cursorPos.y, 0, height - 1));

    const std::vector<HWND> tops = Find(s.desktop)->children;
    for (HWND top : tops) {
        WindowRecord* w = FindLive(top);
        if (!w)
            continue;
        // The place a minimised or maximised window goes back to follows the screen too.
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE))
            w->restore = PlaceOnResizedScreen(w->restore, oldWidth, oldHeight, width, height);
        PixelBox target = PlaceOnResizedScreen(w->rect, oldWidth, oldHeight, width, height);
        if (w->style & WS_MINIMIZE) {
            // Icons sit at the bottom of the screen.
            target = w->rect.Offset(0, height - oldHeight);
        }
        if (target == w->rect)
            continue;
        SetWindowPos(top, 0, int16_t(target.left), int16_t(target.top), int16_t(target.Width()),
                     int16_t(target.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateTree(s.desktop, true);
    return true;
}

}  // namespace win::user
