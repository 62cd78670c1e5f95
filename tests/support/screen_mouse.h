// The left button pressed, moved and let go at points of the screen, each step handled before
// the next, as a user's hand does it.
#pragma once

#include "platform/kernel/clock.h"
#include "platform/kernel/win_types.h"
#include "platform/user/input_injection.h"
#include "platform/user/window_system.h"

namespace testsupport {

// A press and release at one point, on a fake clock moved on past the double-click time first so
// that the press is never taken as the second half of a double click.
inline void ClickOnScreen(win::POINT at)
{
    win::clock::AdvanceFakeClock(1000);
    win::user::inject::MoveMouse(int16_t(at.x), int16_t(at.y));
    win::user::inject::ButtonDown(int16_t(at.x), int16_t(at.y));
    win::user::PumpUntilIdle();
    win::user::inject::ButtonUp(int16_t(at.x), int16_t(at.y));
    win::user::PumpUntilIdle();
}

// A drag from one point through a point between to another; the caller moves the clock on
// first when the last press must not pair with this one.
inline void DragOnScreen(win::POINT from, win::POINT between, win::POINT to)
{
    win::user::inject::MoveMouse(int16_t(from.x), int16_t(from.y));
    win::user::inject::ButtonDown(int16_t(from.x), int16_t(from.y));
    win::user::PumpUntilIdle();
    win::user::inject::MoveMouse(int16_t(between.x), int16_t(between.y));
    win::user::PumpUntilIdle();
    win::user::inject::MoveMouse(int16_t(to.x), int16_t(to.y));
    win::user::PumpUntilIdle();
    win::user::inject::ButtonUp(int16_t(to.x), int16_t(to.y));
    win::user::PumpUntilIdle();
}

}  // namespace testsupport
