// The virtual screen kept only in memory: tests and scripts look at its pixels or save it as PNG;
// input comes only from the injection hook.
#pragma once

#include "platform/screen/screen.h"

namespace win::screen {

class HeadlessScreen : public Screen {
public:
    HeadlessScreen(int32_t width = kDefaultWidth, int32_t height = kDefaultHeight) : Screen(width, height) {}
    bool PollInput(InputSink& sink, uint32_t waitMs) override;
    bool IsHeadless() const override { return true; }
};

}  // namespace win::screen
