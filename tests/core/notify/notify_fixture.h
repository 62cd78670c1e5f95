// A fresh headless window system on the fake clock for each test, and a window class that
// logs what it is sent into a shared event log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

namespace notifytest {

// One line per event, e.g. "N:A 9" (node A notified with code 9) or "U:A" (A's window got
// WM_USER) or "P:A" (A's window painted).
std::vector<std::string>& EventLog();

// Called after a logging window has logged WM_USER or WM_PAINT, with what it logged.
std::function<void(const std::string&)>& OnWindowEvent();

class NotifyFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level window of the logging class, titled with the name it logs under.
    win::HWND MakeWindow(const char* name);
};

}  // namespace notifytest
