// Drags the window manager runs itself: moving by the caption, sizing by the frame, dragging a
// scroll-bar thumb, and cancelling with Escape.
#include "platform/user/input_injection.h"
#include "window_test_support.h"

namespace usertest {
namespace {

using namespace win;
namespace inject = win::user::inject;

using MouseTrackingTest = WindowSystemTest;

// Screen coordinates, read anew at each call: a RECT fetched before a drag does not follow the
// window.
RECT RectOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

// Everything is injected before the pump, so the drag starts and runs wholly inside PumpUntilIdle.
// The grab at (250, 110) is 10 pixels below the top edge, on the caption. The window follows the
// pointer's total offset from the grab, (300 - 250, 150 - 110) = (50, 40), which takes its corner
// from (100, 100) to (150, 140).
TEST_F(MouseTrackingTest, DraggingTheCaptionMovesTheWindow)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    user::PumpUntilIdle();
    inject::ButtonDown(250, 110);
    inject::MoveMouse(270, 130);
    inject::MoveMouse(300, 150);
    inject::ButtonUp(300, 150);
    user::PumpUntilIdle();
    const RECT r = RectOf(frame);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 140);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(GetCapture(), 0);
    // The number of WM_MOVE messages is left open; the test needs only that the window was told at
    // least once.
    const auto moves = MessageLog::Of(frame, WM_MOVE);
    ASSERT_FALSE(moves.empty());
}

TEST_F(MouseTrackingTest, DraggingTheFrameSizesTheWindowWithinItsLimits)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    // The limit is written through the lParam, and returning nullopt leaves the message to its
    // normal handling, so the sizing code picks up the changed minimum.
    MessageLog::OnMessage() = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_GETMINMAXINFO)
            LParamTo<MINMAXINFO>(l)->ptMinTrackSize = POINT{250, 150};
        return std::nullopt;
    };
    user::PumpUntilIdle();
    // Right and bottom are exclusive: the frame ends at 400 by 300, so (399, 299) is its last
    // pixel. The drag by (50, 20) makes 300 x 200 into 350 x 220.
    inject::ButtonDown(399, 299);  // bottom-right corner
    inject::MoveMouse(449, 319);
    inject::ButtonUp(449, 319);
    user::PumpUntilIdle();
    RECT r = RectOf(frame);
    EXPECT_EQ(r.right - r.left, 350);
    EXPECT_EQ(r.bottom - r.top, 220);
    // Dragging the left edge far to the right stops at the minimum width.
    inject::ButtonDown(100, 200);
    // The frame now spans 100 to 450. An edge at 380 would leave 70 pixels, so the left edge has
    // to stop at 450 - 250 = 200 while the right edge stays where it was.
    inject::MoveMouse(380, 200);
    inject::ButtonUp(380, 200);
    user::PumpUntilIdle();
    r = RectOf(frame);
    EXPECT_EQ(r.right - r.left, 250);
    EXPECT_EQ(r.right, 450);
}

TEST_F(MouseTrackingTest, EscapeCancelsADragAndPutsTheWindowBack)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    user::PumpUntilIdle();
    inject::ButtonDown(250, 110);
    inject::MoveMouse(400, 300);
    // Escape is queued between the move and the release, so it must end the drag while the button
    // is still down. The release at (400, 300) that follows must not move the window again.
    inject::PressKey(VK_ESCAPE);
    inject::ButtonUp(400, 300);
    user::PumpUntilIdle();
    EXPECT_EQ(RectOf(frame).left, 100);
    EXPECT_EQ(RectOf(frame).top, 100);
}

TEST_F(MouseTrackingTest, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    // A popup without border or caption at (0, 0) makes window and screen coordinates the same.
    // The bar takes the rightmost 17 pixels, 183 to 200, and x = 190 falls inside it.
    const HWND pane = MakeFrame("Pane", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 200);
    SetScrollRange(pane, SB_VERT, 0, 100, FALSE);
    user::PumpUntilIdle();
    MessageLog::Clear();
    // The thumb sits right below the top arrow at position 0; the travel is 200 - 3 * 17 = 149.
    inject::ButtonDown(190, 20);
    // 75 of the 149 pixels of travel over a range of 100 is 50.3, reported as position 50.
    inject::MoveMouse(190, 20 + 75);
    inject::MoveMouse(190, 400);  // beyond the end: the last position
    inject::ButtonUp(190, 400);
    user::PumpUntilIdle();
    const auto scrolls = MessageLog::Of(pane, WM_VSCROLL);
    // Two tracking messages, the final position and the end make four. The release may add more
    // tracking, which is why the last two are looked up from the back.
    ASSERT_GE(scrolls.size(), 4u);
    EXPECT_EQ(scrolls[0].wParam, SB_THUMBTRACK);
    EXPECT_EQ(LOWORD(DWORD(scrolls[0].lParam)), 50);
    EXPECT_EQ(scrolls[1].wParam, SB_THUMBTRACK);
    EXPECT_EQ(LOWORD(DWORD(scrolls[1].lParam)), 100);
    const auto& last = scrolls[scrolls.size() - 2];
    EXPECT_EQ(last.wParam, SB_THUMBPOSITION);
    EXPECT_EQ(LOWORD(DWORD(last.lParam)), 100);
    EXPECT_EQ(scrolls.back().wParam, SB_ENDSCROLL);
    // The bar's position is the program's to set: the drag only reports.
    EXPECT_EQ(GetScrollPos(pane, SB_VERT), 0);
}

// The button is never released here. With no real input device behind it, the drag has to finish
// once the injected events are used up, give back the capture and keep the position reached: 100 +
// 10 = 110.
TEST_F(MouseTrackingTest, MessagesGoOnDuringADragAndAHeadlessDragEndsWithTheInput)
{
    const HWND frame = MakeFrame("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    user::PumpUntilIdle();
    int ticks = 0;
    WPARAM posted = 0;
    MessageLog::OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER)
            ++ticks;
        if (m == WM_USER)
            posted = w;
        return std::nullopt;
    };
    SetTimer(frame, 3, 10, nullptr);  // a periodic timer: it alone must not keep the drag alive
    inject::ButtonDown(250, 110);
    inject::MoveMouse(260, 120);
    // The init-capture copies the current handler before the assignment replaces it. Calling
    // MessageLog::OnMessage() from inside would reach this same lambda again without end.
    MessageLog::OnMessage() = [&, inner = MessageLog::OnMessage()](HWND h, UINT m, WPARAM w,
                                                                   LPARAM l) -> std::optional<LRESULT> {
        // This runs before the message's normal handling begins the drag, so one timer period has
        // passed and a posted message is waiting when the drag starts. Both must still get
        // through.
        if (m == WM_NCLBUTTONDOWN) {
            clock::AdvanceFakeClock(10);
            PostMessage(h, WM_USER, 77, 0);
        }
        return inner(h, m, w, l);
    };
    user::PumpUntilIdle();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(posted, 77);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(RectOf(frame).left, 110);  // moved as far as the injected input went
}

TEST_F(MouseTrackingTest, HoldingAScrollArrowRepeatsWhileThePointerStaysOnIt)
{
    // How many SB_LINEDOWN messages are expected: the immediate one plus one repeat when held, the
    // immediate one alone when the pointer has left the arrow.
    struct Case {
        bool moveAway;
        size_t lineScrolls;
    };
    for (const Case c : {Case{false, 2u}, Case{true, 1u}}) {
        const HWND pane = MakeFrame("Pane", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 200);
        SetScrollRange(pane, SB_VERT, 0, 10, FALSE);
        user::PumpUntilIdle();
        bool first = true;
        MessageLog::OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            // Only the first line moves the clock. Doing so on each one would keep making another
            // repeat due, and the count would have no fixed end.
            if (m == WM_VSCROLL && w == SB_LINEDOWN && first) {
                first = false;
                clock::AdvanceFakeClock(400 + 50);  // the delay and one period
            }
            return std::nullopt;
        };
        MessageLog::Clear();
        inject::ButtonDown(190, 195);  // the bottom arrow
        if (c.moveAway)
            inject::MoveMouse(100, 100);
        user::PumpUntilIdle();
        size_t lines = 0;
        for (const Recorded& r : MessageLog::Of(pane, WM_VSCROLL))
            lines += r.wParam == SB_LINEDOWN ? 1 : 0;
        EXPECT_EQ(lines, c.lineScrolls) << (c.moveAway ? "moved away" : "held");
        ASSERT_FALSE(MessageLog::Of(pane, WM_VSCROLL).empty());
        // The release is injected only further down, so the end of scrolling here comes from the
        // input running out.
        EXPECT_EQ(MessageLog::Of(pane, WM_VSCROLL).back().wParam, SB_ENDSCROLL);
        inject::ButtonUp(100, 100);
        // The handler refers to this round's local variables, so it has to go before they do and
        // before the next messages are dispatched.
        MessageLog::OnMessage() = nullptr;
        user::PumpUntilIdle();
        DestroyWindow(pane);
    }
}

}  // namespace
}  // namespace usertest
