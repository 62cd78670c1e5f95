// Small wrappers that keep the program away from direct system calls: timing, the error
// mode, and the decisions taken from the screen's size (the screen class that picks bitmap
// variants and layouts, and the gap between bar controls).
#pragma once

#include <cstdint>

// Screen class by the screen height in pixels: 0 below 480, 1 to 599, 2 to 767, 3 above.
int16_t ScreenClassForHeight(int32_t height);
// The gap between the controls of the tool bar, the status line and the preview's bar:
// 4, or 3 on a screen narrower than 800 pixels.
int16_t ControlGapForWidth(int32_t width);

// Milliseconds since the system started.
uint32_t GetTickTime();
// A drive that is not ready or a disk error makes the failing call return an error instead
// of asking the user; called once at start-up.
void SetCriticalErrorMode();
