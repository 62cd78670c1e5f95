// A fresh headless window system for each drawing test, a white frame that paints with the
// test's own callable, and the screen's pixels read back at canvas points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/classlib/app_window.h"
#include "platform/classlib/window.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace drawtest {

constexpr uint32_t kWhitePixel = 0xFFFFFF;
constexpr uint32_t kBlackPixel = 0x000000;

class PaintedFrame : public TopAppWindow {
public:
    PaintedFrame() : TopAppWindow("Drawing", nullptr, Dimension(240, 180)) { ChangeBackground(Brush(Brush::White)); }
    long Expose(const ExposeEvt&) override
    {
        if (paint)
            paint(*this);
        return 0;
    }
    std::function<void(Window&)> paint;
};

class WindowTest : public ::testing::Test {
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
    static void Paint(PaintedFrame& frame, std::function<void(Window&)> paint)
    {
        frame.paint = std::move(paint);
        frame.Show();
        frame.RePaint();
        win::user::PumpUntilIdle();
    }
    // The screen pixel (0x00RRGGBB) under a canvas point of the window.
    static uint32_t PixelAt(const Window& window, Point where)
    {
        win::POINT p = window.ToWindowPoint(where);
        win::ClientToScreen(window.Handle(), &p);
        return win::user::CurrentScreen().PixelAt(p.x, p.y);
    }
    // The pixels of a row of the canvas from x0 to x1 inclusive, as '#' (not white) and '.'.
    static std::string Row(const Window& window, int16_t y, int16_t x0, int16_t x1)
    {
        std::string row;
        for (int16_t x = x0; x <= x1; ++x)
            row += PixelAt(window, Point(x, y)) == kWhitePixel ? '.' : '#';
        return row;
    }
};

}  // namespace drawtest
