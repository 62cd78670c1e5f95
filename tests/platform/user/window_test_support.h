// A fresh window system per test (headless screen, fake clock) and a window class that records
// every message it receives, with a hook that lets a test answer messages itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace usertest {

struct Recorded {
    win::HWND hwnd;
    win::UINT message;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

using Hook = std::function<std::optional<win::LRESULT>(win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;

class MessageLog {
public:
    static std::vector<Recorded>& Entries();
    static Hook& OnMessage();
    static void Clear() { Entries().clear(); }
    // The messages of one window, or of all windows, in order, leaving out the noisy ones
    // (hit tests and cursor requests) unless asked for.
    static std::vector<win::UINT> Messages(win::HWND window = 0, bool all = false);
    static std::vector<Recorded> Of(win::HWND window, win::UINT message);
};

win::LRESULT RecordingProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// "Recorder" (no double clicks), "DblRecorder" (CS_DBLCLKS) and "Painter" (CS_HREDRAW|CS_VREDRAW,
// white background) are registered by the fixture.
class WindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    win::HWND MakeFrame(const char* title = "Frame", win::DWORD style = win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE,
                        int16_t x = 10, int16_t y = 10, int16_t w = 400, int16_t h = 300, const char* cls = "Recorder");
    win::HWND MakeChild(win::HWND parent, int16_t id, int16_t x, int16_t y, int16_t w, int16_t h,
                        win::DWORD style = win::WS_CHILD | win::WS_VISIBLE, const char* cls = "Recorder");
};

}  // namespace usertest
