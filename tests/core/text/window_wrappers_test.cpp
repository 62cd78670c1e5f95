#include "core/window_wrappers.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct Click {
    win::UINT message;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

std::vector<Click>& Clicks()
{
    static std::vector<Click> clicks;
    return clicks;
}

win::LRESULT ClickProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == kButtonClickMessage || message == win::WM_USER + 1) {
        Clicks().push_back({message, wParam, lParam});
        return 1;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

class WindowWrappersTest : public ::testing::Test {
protected:
    void Start(int32_t width, int32_t height)
    {
        win::clock::UseFakeClock(1000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(width, height));
        started_ = true;
    }
    void TearDown() override
    {
        Clicks().clear();
        if (started_)
            win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }
    win::HWND MakeWindow()
    {
        win::WNDCLASS wc;
        wc.lpfnWndProc = ClickProc;
        wc.lpszClassName = "ClickTarget";
        EXPECT_NE(win::RegisterClass(&wc), 0);
        return win::CreateWindow("ClickTarget", "Target", win::WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    }

    bool started_ = false;
};

TEST_F(WindowWrappersTest, ScreenMetricsFollowTheScreen)
{
    struct Case {
        int32_t width;
        int32_t height;
        int16_t screenClass;
        int16_t gap;
    } cases[] = {{640, 350, 0, 3}, {640, 480, 1, 3}, {800, 600, 2, 4}, {1024, 768, 3, 4}, {1280, 1024, 3, 4}};
    for (const Case& c : cases) {
        Start(c.width, c.height);
        const win::SIZE size = GetScreenSize();
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, c.height);
        EXPECT_EQ(GetScreenClass(), c.screenClass) << c.height;
        EXPECT_EQ(GetControlGap().cx, c.gap) << c.width;
        EXPECT_EQ(GetControlGap().cy, c.gap) << c.width;
        EXPECT_GT(GetScrollBarSize().cx, 0);
        EXPECT_GT(GetIconSize().cy, 0);
        win::user::StopWindowSystem();
        started_ = false;
    }
}

TEST_F(WindowWrappersTest, SentClicksArriveAtOncePostedOnesFromTheQueue)
{
    Start(1024, 768);
    const win::HWND window = MakeWindow();
    ASSERT_NE(window, 0);
    EXPECT_EQ(SendButtonClick(window, 632, 0), 1);
    ASSERT_EQ(Clicks().size(), 1u);
    EXPECT_EQ(Clicks()[0].message, 0x0410u);
    EXPECT_EQ(Clicks()[0].wParam, 632);

    EXPECT_TRUE(PostUserMessage(window, 636, window));
    EXPECT_TRUE(PostWindowMessage(window, win::WM_USER + 1, 7, 8));
    EXPECT_EQ(Clicks().size(), 1u) << "posted messages wait for the loop";
    win::user::PumpUntilIdle();
    ASSERT_EQ(Clicks().size(), 3u);
    EXPECT_EQ(Clicks()[1].wParam, 636);
    EXPECT_EQ(Clicks()[1].lParam, window);
    EXPECT_EQ(Clicks()[2].message, win::WM_USER + 1);

    EXPECT_EQ(SendWindowMessage(window, win::WM_USER + 1, 1, 2), 1);
    EXPECT_EQ(Clicks().size(), 4u);
    win::DestroyWindow(window);
}

}  // namespace
