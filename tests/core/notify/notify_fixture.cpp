/*
 * Gives tests an event log filled by a window procedure. SetUp starts a headless window system on
 * a fake clock and registers the window class, MakeWindow creates windows of it, and LoggingProc
 * turns their WM_USER and WM_PAINT messages into log lines, passing each line on to the hook. The
 * log and the hook are function statics that outlive a single test, so SetUp and TearDown both
 * reset them.
 */
#include "notify_fixture.h"

#include <memory>

#include "core/change_node.h"
#include "core/timer_service.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace notifytest {

using namespace win;

namespace {

std::string TitleOf(HWND window)
{
    char title[64] = {};
    GetWindowText(window, title, int16_t(sizeof title));
    return title;
}

LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) {
        EXPECT_EQ(wParam, 0);
        EXPECT_EQ(lParam, 0);
        EventLog().push_back("U:" + TitleOf(window));
        if (OnWindowEvent())
            OnWindowEvent()(EventLog().back());
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint validates the window; without it WM_PAINT would keep coming and pumping until
        // idle would not end. The hook runs after EndPaint, so it may destroy this window.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        EventLog().push_back("P:" + TitleOf(window));
        if (OnWindowEvent())
            OnWindowEvent()(EventLog().back());
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

std::vector<std::string>& EventLog()
{
    static std::vector<std::string> log;
    return log;
}

std::function<void(const std::string&)>& OnWindowEvent()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

void NotifyFixture::SetUp()
{
    SetNotificationsEnabled(1);
    OnWindowEvent() = nullptr;
    clock::UseFakeClock(100000);
    user::StartWindowSystem(std::make_unique<screen::HeadlessScreen>());
    EventLog().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "NotifyLogger";
    ASSERT_NE(RegisterClass(&wc), 0);
}

void NotifyFixture::TearDown()
{
    // The service outlives the window system: leave no slot behind for the next test.
    if (TimerService* service = TimerService::Existing())
        for (int16_t slot = 1; slot <= TimerService::kSlotCount; ++slot)
            service->Stop(slot);
    // The hook may hold references to locals of the finished test body, so it goes before the
    // windows do.
    OnWindowEvent() = nullptr;
    user::StopWindowSystem();
    clock::UseRealClock();
    EventLog().clear();
}

HWND NotifyFixture::MakeWindow(const char* name)
{
    const HWND window =
        CreateWindow("NotifyLogger", name, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, 0, 0, 0, nullptr);
    EXPECT_NE(window, 0);
    return window;
}

}  // namespace notifytest
