// A fresh window system per test (headless screen, fake clock) with a host window that records
// what its controls tell it: WM_COMMAND notifications, scroll messages, owner-draw requests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/controls.h"
#include "platform/user/input_injection.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace controlstest {

struct Note {
    win::HWND control;
    int16_t id;
    win::WORD code;
};

struct Scroll {
    win::UINT message;
    win::WPARAM code;
    int16_t pos;
    win::HWND control;
};

using HostHook = std::function<std::optional<win::LRESULT>(win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    win::HWND Make(const char* cls, const char* text, win::DWORD style, int16_t x, int16_t y, int16_t w, int16_t h,
                   int16_t id);
    // A point of a control's client area on the screen, for injected input.
    static win::POINT At(win::HWND control, int16_t x, int16_t y);
    static void ClickAt(win::HWND control, int16_t x, int16_t y);
    static std::string Text(win::HWND window);
    static void SetText(win::HWND window, const std::string& text);
    static win::LRESULT SendText(win::HWND window, win::UINT message, win::WPARAM wParam, const std::string& text);
    // The codes of the notifications from one control, in order.
    std::vector<win::WORD> Codes(win::HWND control) const;
    void Forget()
    {
        notes_.clear();
        scrolls_.clear();
    }
    void Pump() { win::user::PumpUntilIdle(); }
    void SaveScreen(const std::string& name) const;

    win::HWND host_ = 0;
    std::vector<Note> notes_;
    std::vector<Scroll> scrolls_;
    HostHook hook_;

private:
    static win::LRESULT HostProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    static ControlsTest* current_;
};

}  // namespace controlstest
