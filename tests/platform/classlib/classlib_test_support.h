// A fresh window system for each test of the class library: a headless screen and the fake
// clock, and the screen's pixels read back at canvas points of a window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/classlib/window.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace classlibtest {

class ClassLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
    }
    void TearDown() override
    {
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }

    // The screen pixel (0x00RRGGBB) under a canvas point of the window.
    static uint32_t PixelAt(const Window& window, Point where)
    {
        win::POINT p = window.ToWindowPoint(where);
        win::ClientToScreen(window.Handle(), &p);
        return win::user::CurrentScreen().PixelAt(p.x, p.y);
    }
    // The screen point under a canvas point of the window (for injected input).
    static win::POINT ScreenPoint(const Window& window, Point where)
    {
        win::POINT p = window.ToWindowPoint(where);
        win::ClientToScreen(window.Handle(), &p);
        return p;
    }
};

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBlue = 0x0000FF;

}  // namespace classlibtest
