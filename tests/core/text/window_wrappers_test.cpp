/*
 * Runs the window wrappers on a headless screen, so messages, positions and device contexts can be
 * checked without a display. A test calls Start with a screen size before any window call, then
 * makes windows and compares their rectangles, contexts or recorded messages. Recorded messages go
 * from the window procedure into one list shared by all tests. TearDown empties that list, stops
 * the window system and returns to the real clock.
 */
#include "core/window_wrappers.h"
#include "platform/classlib/app_window.h"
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

// The window procedure has no test object to reach, so it shares this static list with the tests.
// The list outlives a test and has to be cleared after each one.
std::vector<Click>& Clicks()
{
    static std::vector<Click> clicks;
    return clicks;
}

win::LRESULT ClickProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == kButtonClickMessage || message == win::WM_USER + 1) {
        Clicks().push_back({message, wParam, lParam});
        // The Send wrappers return this 1 to the test, which shows that the message reached this
        // procedure and was not handled by default.
        return 1;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

class WindowWrappersTest : public ::testing::Test {
protected:
    void Start(int32_t width, int32_t height)
    {
        // The clock is faked first, so the window system already starts on controlled time.
        win::clock::UseFakeClock(1000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(width, height));
        started_ = true;
    }
    void TearDown() override
    {
        Clicks().clear();
        // A test may have stopped the system itself and cleared started_; then it must not be
        // stopped again.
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
        // The size belongs to the screen object, so every row needs a newly started window system.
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
    // The number is written out, so a changed message constant fails here.
    EXPECT_EQ(Clicks()[0].message, 0x0410u);
    EXPECT_EQ(Clicks()[0].wParam, 632);

    EXPECT_TRUE(PostUserMessage(window, 636, window));
    EXPECT_TRUE(PostWindowMessage(window, win::WM_USER + 1, 7, 8));
    EXPECT_EQ(Clicks().size(), 1u) << "posted messages wait for the loop";
    win::user::PumpUntilIdle();
    ASSERT_EQ(Clicks().size(), 3u);
    // Index 1 and 2 follow the order of posting: the queue delivers first in, first out.
    EXPECT_EQ(Clicks()[1].wParam, 636);
    EXPECT_EQ(Clicks()[1].lParam, window);
    EXPECT_EQ(Clicks()[2].message, win::WM_USER + 1);

    EXPECT_EQ(SendWindowMessage(window, win::WM_USER + 1, 1, 2), 1);
    EXPECT_EQ(Clicks().size(), 4u);
    win::DestroyWindow(window);
}

TEST_F(WindowWrappersTest, CenterOnScreenPlacesTopLevelAndChildWindowsAtTheScreenCentre)
{
    Start(1024, 768);
    const win::HWND frame = MakeWindow();
    CenterOnScreen(frame);
    win::RECT rect;
    win::GetWindowRect(frame, &rect);
    // For a window of 200 by 100 this gives left 412 and top 334.
    EXPECT_EQ(rect.left, (1024 - 200) / 2);
    EXPECT_EQ(rect.top, (768 - 100) / 2);

    // The frame is moved away from the centre and the origin, so centring the child in its parent,
    // or mixing parent and screen coordinates, would give a different place.
    win::SetWindowPos(frame, 0, 30, 40, 500, 400, win::SWP_NOZORDER);
    const win::HWND child =
        win::CreateWindow("ClickTarget", "", win::WS_CHILD | win::WS_VISIBLE, 5, 5, 100, 50, frame, 0, 0, nullptr);
    ASSERT_NE(child, 0);
    CenterOnScreen(child);
    win::GetWindowRect(child, &rect);
    EXPECT_EQ(rect.left, (1024 - 100) / 2) << "the screen's centre, not the parent's";
    EXPECT_EQ(rect.top, (768 - 50) / 2);
    // Destroying the frame destroys its child as well.
    win::DestroyWindow(frame);
}

TEST_F(WindowWrappersTest, FlipPointY)
{
    Start(1024, 768);
    const win::HWND frame = MakeWindow();
    win::RECT client;
    win::GetClientRect(frame, &client);
    win::POINT out;
    // The flipped y is the height minus y, so 0 becomes the client height. The result is returned
    // and also stored in out, which may be null. Without a window the screen counts: 768 - 68 =
    // 700.
    const win::POINT flipped = FlipPointY(&out, frame, win::POINT{10, 0});
    EXPECT_EQ(flipped.x, 10);
    EXPECT_EQ(flipped.y, client.bottom);
    EXPECT_EQ(out.y, client.bottom);
    EXPECT_EQ(FlipPointY(nullptr, frame, flipped).y, 0) << "flipping twice gives the point back";
    EXPECT_EQ(FlipPointY(nullptr, win::HWND(0), win::POINT{3, 68}).y, 700)
        << "without a window the screen height is the top";
    win::DestroyWindow(frame);
}

win::LRESULT PlainProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    return win::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WindowWrappersTest, WindowDCReleasesOnlyAContextItAskedFor)
{
    Start(1024, 768);
    win::WNDCLASS wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "Shared";
    ASSERT_NE(win::RegisterClass(&wc), 0);
    // The second class differs from the first only in this style, which gives each window a
    // context of its own for its whole life, so there is nothing to release.
    wc.style = win::CS_OWNDC;
    wc.lpszClassName = "Own";
    ASSERT_NE(win::RegisterClass(&wc), 0);
    const win::HWND shared =
        win::CreateWindow("Shared", "", win::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    const win::HWND own = win::CreateWindow("Own", "", win::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    {
        // The inner block ends the WindowDC before its window is destroyed.
        WindowDC dc(shared);
        EXPECT_NE(dc.Context(), 0);
        EXPECT_TRUE(dc.ReleasesContext());
    }
    {
        WindowDC dc(own);
        EXPECT_NE(dc.Context(), 0);
        EXPECT_FALSE(dc.ReleasesContext());
    }
    win::DestroyWindow(shared);
    win::DestroyWindow(own);
}

}  // namespace

namespace {

// The class-library forms take the window object and act on its window.
TEST_F(WindowWrappersTest, ClassLibraryWindowsAreFlippedAndCentred)
{
    Start(1024, 768);
    TopAppWindow frame("Frame", nullptr, Dimension(300, 200));
    const Rectangle canvas = frame.CanvasRect();
    const win::POINT flipped = FlipPointY(nullptr, &frame, win::POINT{10, 0});
    EXPECT_EQ(flipped.x, 10);
    EXPECT_EQ(flipped.y, canvas.Height());
    // The cast chooses the class-library overload; a bare null would not name one.
    EXPECT_EQ(FlipPointY(nullptr, static_cast<const Window*>(nullptr), win::POINT{3, 68}).y, 700);

    CenterOnScreen(frame);
    win::RECT placed;
    win::GetWindowRect(frame.Handle(), &placed);
    // Uses the size the window really got, as its outer size may differ from the requested
    // dimension.
    EXPECT_EQ(placed.left, (1024 - (placed.right - placed.left)) / 2);
    EXPECT_EQ(placed.top, (768 - (placed.bottom - placed.top)) / 2);

    // Declared after frame and so destroyed before it, while the window still exists.
    WindowDC dc(frame);
    EXPECT_NE(dc.Context(), 0);
}

}  // namespace
