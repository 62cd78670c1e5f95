#include "platform/screen/headless_screen.h"

namespace win::screen {

bool HeadlessScreen::PollInput(InputSink& sink, uint32_t waitMs)
{
    // Nothing arrives on its own: injected input goes straight to the window manager.
    (void)sink;
    (void)waitMs;
    return false;
}

}  // namespace win::screen
