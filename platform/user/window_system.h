// Starting and stopping the window manager, and driving its message loop from tests and
// scripts. The layer keeps all its state (windows, classes, queue, timers, focus ...) in tables
// it owns; StopWindowSystem throws them all away, so each test can start from nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/kernel/win_types.h"
#include "platform/screen/screen.h"

namespace win::user {

// Starts on the given screen, or on the one CreateScreen picks. Calls made before a start start
// a headless screen of the default size on their own.
void StartWindowSystem(std::unique_ptr<screen::Screen> screen = nullptr);
void StopWindowSystem();
bool IsWindowSystemStarted();
screen::Screen& CurrentScreen();
// The screen takes a new size (within 640 x 480 and 8192 on a side): the desktop with it, the
// windows laid over the whole screen keep their distances from its edges (and are sent
// WM_SIZE), the others are kept on it; all is painted again. False when the size stays.
bool ResizeScreen(int32_t width, int32_t height);

// Dispatches every message that is ready now (posted, input, paint, timers that are due) and
// returns how many. Never waits: a test moves the fake clock to make timers due.
int32_t PumpUntilIdle();

// Paints everything that is invalid now (what the loop does when it goes idle).
void PaintAll();

// How many times MessageBeep has sounded in this process.
uint32_t MessageBeepCount();

}  // namespace win::user
