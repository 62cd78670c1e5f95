/*
 * Works scroll bar controls, a window's own bar and a size box with injected mouse and key input,
 * and checks the scroll messages that reach the parent. Those messages gather in scrolls_ until
 * Forget empties it. A bar reports what the user wants but leaves its thumb where it is, so a test
 * in which the thumb has to move under paging plays the parent through hook_. Repeats of a held
 * button run on the fake clock, and each step in time needs a Pump before the result is read.
 */
#include "controls_test_support.h"

namespace controlstest {
namespace {

using namespace win;

class ScrollBarTest : public ControlsTest {
protected:
    // A vertical bar 17 wide and 150 long: arrows of 17, the thumb 17 long on a track of 116.
    HWND MakeBar(int16_t minPos = 0, int16_t maxPos = 99, int16_t pos = 0)
    {
        const HWND bar = Make("SCROLLBAR", "", SBS_VERT, 300, 20, 17, 150, 90);
        // The range comes first because a position is kept inside the current range; set the other
        // way round, it could be cut off by the old one.
        SetScrollRange(bar, SB_CTL, minPos, maxPos, FALSE);
        SetScrollPos(bar, SB_CTL, pos, TRUE);
        Pump();
        // Drops whatever the set-up recorded, so a test counts only its own messages.
        Forget();
        return bar;
    }
    // Keeps the codes in the order they arrived, which lets a test compare a whole sequence at
    // once.
    std::vector<WPARAM> ScrollCodes() const
    {
        std::vector<WPARAM> out;
        for (const Scroll& s : scrolls_)
            out.push_back(s.code);
        return out;
    }
};

TEST_F(ScrollBarTest, ClicksOnTheArrowsAndPageAreasSendTheirCodes)
{
    struct Case {
        int16_t y;
        WPARAM code;
    };
    // The thumb of position 50 of 0..99 stands at 17 + 99 * 50 / 99 = 67.
    const Case cases[] = {{5, SB_LINEUP}, {145, SB_LINEDOWN}, {30, SB_PAGEUP}, {110, SB_PAGEDOWN}};
    // The thumb covers 67 to 84 and the arrows cover 0 to 17 and 133 to 150, so 30 lies in the
    // area above the thumb and 110 in the one below it.
    const HWND bar = MakeBar(0, 99, 50);
    for (const Case& c : cases) {
        Forget();
        // Keeps the clicks far enough apart not to pair up as double clicks.
        clock::AdvanceFakeClock(1000);
        ClickAt(bar, 8, c.y);
        EXPECT_EQ(ScrollCodes(), (std::vector<WPARAM>{c.code, SB_ENDSCROLL})) << "at " << c.y;
        // Stops the test here when nothing was recorded, since the next lines read the first
        // entry.
        ASSERT_FALSE(scrolls_.empty());
        EXPECT_EQ(scrolls_[0].message, WM_VSCROLL);
        EXPECT_EQ(scrolls_[0].control, bar);
    }
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50) << "the parent moves the thumb, not the bar";
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsOnTheTimerUntilTheButtonComesUp)
{
    const HWND bar = MakeBar();
    const POINT p = At(bar, 8, 145);
    user::inject::ButtonDown(p.x, p.y);
    Pump();
    // The press itself sends the first code at once, and only the repeats wait for the timer.
    EXPECT_EQ(ScrollCodes(), std::vector<WPARAM>{SB_LINEDOWN});
    clock::AdvanceFakeClock(kScrollFirstDelayMs - 10);
    Pump();
    EXPECT_EQ(ScrollCodes().size(), 1u) << "not before the first delay";
    // Completes the first delay exactly; from here on the shorter wait kScrollRepeatMs applies.
    clock::AdvanceFakeClock(10);
    Pump();
    EXPECT_EQ(ScrollCodes().size(), 2u);
    clock::AdvanceFakeClock(kScrollRepeatMs);
    Pump();
    EXPECT_EQ(ScrollCodes().size(), 3u);
    // Off the arrow it waits; back on it goes on.
    const POINT away = At(bar, 8, 60);
    user::inject::MoveMouse(away.x, away.y);
    Pump();
    // A full repeat interval passes with the pointer at y 60, off the arrow, and the count stays
    // at 3.
    clock::AdvanceFakeClock(kScrollRepeatMs);
    Pump();
    EXPECT_EQ(ScrollCodes().size(), 3u);
    user::inject::ButtonUp(away.x, away.y);
    Pump();
    // A whole second after the release adds nothing, which shows that the timer has stopped.
    // SB_ENDSCROLL comes even though the button was let go away from the arrow.
    clock::AdvanceFakeClock(1000);
    Pump();
    EXPECT_EQ(ScrollCodes(), (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBarTest, AHeldPageAreaStopsWhenTheThumbReachesThePointer)
{
    const HWND bar = MakeBar(0, 99, 0);
    // Plays the parent that pages by 20 on each request. Without it the thumb would stay at the
    // top and never reach the pointer. The message is still recorded, as the hook returns no
    // answer.
    hook_ = [&](HWND, UINT m, WPARAM code, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_VSCROLL && code == SB_PAGEDOWN)
            SetScrollPos(bar, SB_CTL, int16_t(GetScrollPos(bar, SB_CTL) + 20), TRUE);
        return std::nullopt;
    };
    // The thumb's top goes from 17 to 37 and then to 57, where it covers 57 to 74 and so the
    // pointer at 70. That takes two pages.
    const POINT p = At(bar, 8, 70);  // under the thumb until it has moved about half way
    user::inject::ButtonDown(p.x, p.y);
    Pump();
    // Ten waits leave time for far more than three pages, so the upper limit below holds only if
    // the paging really stops.
    for (int i = 0; i < 10; ++i) {
        clock::AdvanceFakeClock(kScrollFirstDelayMs);
        Pump();
    }
    user::inject::ButtonUp(p.x, p.y);
    Pump();
    const auto codes = ScrollCodes();
    const auto pages = std::count(codes.begin(), codes.end(), SB_PAGEDOWN);
    EXPECT_GE(pages, 2);
    EXPECT_LE(pages, 3);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWhereItIsLetGo)
{
    const HWND bar = MakeBar(0, 99, 0);
    const POINT grab = At(bar, 8, 25);  // on the thumb at the top of the track
    // The thumb can travel 116 - 17 = 99 pixels for 99 positions, so one pixel is one position.
    // Moving by 99 / 2 = 49 pixels gives about 49, hence the tolerance of 1 below.
    const POINT middle = At(bar, 8, int16_t(25 + 99 / 2));
    // This is 115 pixels from the grab point, more than the 99 the thumb can travel.
    const POINT end = At(bar, 8, 140);
    user::inject::ButtonDown(grab.x, grab.y);
    user::inject::MoveMouse(middle.x, middle.y);
    user::inject::MoveMouse(end.x, end.y);
    user::inject::ButtonUp(end.x, end.y);
    Pump();
    // Each of the two moves gives one SB_THUMBTRACK, and the release gives the final position and
    // then the end.
    ASSERT_EQ(ScrollCodes(), (std::vector<WPARAM>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_NEAR(scrolls_[0].pos, 50, 1);
    EXPECT_EQ(scrolls_[1].pos, 99) << "held to the end of the range";
    EXPECT_EQ(scrolls_[2].pos, 99);
}

TEST_F(ScrollBarTest, RangeAndPositionThroughTheWindowCalls)
{
    const HWND bar = MakeBar(0, 2, 1);
    // Start values outside the range, so an output that was not written would show.
    int16_t lo = -1, hi = -1;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
    // The answer is the position before the call, not the new one. The 7 is cut to the upper limit
    // 2.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 7, TRUE), 1);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 2) << "kept inside the range";
    SetScrollRange(bar, SB_CTL, 0, 1000, TRUE);
    SetScrollPos(bar, SB_CTL, -5, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
}

TEST_F(ScrollBarTest, ADisabledArrowDoesNothing)
{
    const HWND bar = MakeBar(0, 99, 0);
    // The answer tells whether anything changed, so the same call a second time gives FALSE.
    EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_LTUP));
    EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_LTUP)) << "no change";
    ClickAt(bar, 8, 5);
    EXPECT_TRUE(ScrollCodes().empty());
    clock::AdvanceFakeClock(1000);
    // Only the upper arrow is off; the lower one still works.
    ClickAt(bar, 8, 145);
    EXPECT_EQ(ScrollCodes(), (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, AWindowsOwnBarIgnoresTheArrowsItsProgramKeepsOff)
{
    // This bar belongs to the window's frame and has no handle of its own, so the clicks below are
    // aimed from the window rectangle and not from a control.
    const HWND pane = CreateWindow("ControlHost", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 100, 100, 200, 200, 0, 0,
                                   kProgramInstance, nullptr);
    SetScrollRange(pane, SB_VERT, 0, 10, FALSE);
    Pump();
    Forget();
    EXPECT_TRUE(EnableScrollBar(pane, SB_VERT, ESB_DISABLE_LTUP));
    Pump();
    RECT r;
    GetWindowRect(pane, &r);
    const int16_t x = int16_t(r.right - 8);
    user::inject::Click(x, int16_t(r.top + 5));  // the top arrow, kept off
    Pump();
    EXPECT_TRUE(scrolls_.empty());
    clock::AdvanceFakeClock(1000);
    user::inject::Click(x, int16_t(r.bottom - 5));
    Pump();
    ASSERT_FALSE(scrolls_.empty());
    EXPECT_EQ(scrolls_[0].code, SB_LINEDOWN);
    // True asks for the vertical bar and false for the horizontal one, which SB_VERT left alone.
    EXPECT_EQ(user::WindowScrollBarDisabledArrows(pane, true), ESB_DISABLE_LTUP);
    EXPECT_EQ(user::WindowScrollBarDisabledArrows(pane, false), ESB_ENABLE_BOTH);
    // Both off: nothing on the bar answers; enabled again, it does.
    EnableScrollBar(pane, SB_BOTH, ESB_DISABLE_BOTH);
    Forget();
    clock::AdvanceFakeClock(1000);
    user::inject::Click(x, int16_t(r.bottom - 5));
    Pump();
    EXPECT_TRUE(scrolls_.empty());
    // Turns the arrows on again, so that the click on the top arrow, refused at the beginning, now
    // gets through.
    EnableScrollBar(pane, SB_BOTH, ESB_ENABLE_BOTH);
    clock::AdvanceFakeClock(1000);
    user::inject::Click(x, int16_t(r.top + 5));
    Pump();
    ASSERT_FALSE(scrolls_.empty());
    EXPECT_EQ(scrolls_[0].code, SB_LINEUP);
}

TEST_F(ScrollBarTest, KeysOfAFocusedBar)
{
    struct Case {
        uint16_t key;
        WPARAM code;
    };
    const Case cases[] = {{VK_DOWN, SB_LINEDOWN}, {VK_UP, SB_LINEUP}, {VK_NEXT, SB_PAGEDOWN},
                          {VK_PRIOR, SB_PAGEUP},  {VK_HOME, SB_TOP},  {VK_END, SB_BOTTOM}};
    const HWND bar = MakeBar();
    // Keys go to the window with the focus, so the bar must have it before any key is pressed.
    SetFocus(bar);
    Pump();
    EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    for (const Case& c : cases) {
        Forget();
        user::inject::PressKey(c.key);
        Pump();
        // A key press ends with SB_ENDSCROLL just as a click does.
        EXPECT_EQ(ScrollCodes(), (std::vector<WPARAM>{c.code, SB_ENDSCROLL})) << c.key;
    }
}

TEST_F(ScrollBarTest, ASizeBoxSizesItsFrame)
{
    const HWND frame = CreateWindow("ControlHost", "Sizable", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, 0, 0,
                                    kProgramInstance, nullptr);
    RECT client;
    GetClientRect(frame, &client);
    // A box of 17 by 17 that fills the lower right corner of the frame's client area.
    const HWND box = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX, int16_t(client.right - 17),
                                  int16_t(client.bottom - 17), 17, 17, frame, HMENU(9), kProgramInstance, nullptr);
    Pump();
    Forget();
    const POINT from = At(box, 8, 8);
    user::inject::ButtonDown(from.x, from.y);
    // The frame follows the pointer: 300 + 40 gives a width of 340, and 200 + 30 a height of 230.
    user::inject::MoveMouse(int16_t(from.x + 40), int16_t(from.y + 30));
    user::inject::ButtonUp(int16_t(from.x + 40), int16_t(from.y + 30));
    Pump();
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.right - r.left, 340);
    EXPECT_EQ(r.bottom - r.top, 230);
    EXPECT_TRUE(scrolls_.empty()) << "a size box scrolls nothing";
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBarTest, AHorizontalBarSendsHorizontalScrolls)
{
    const HWND bar = Make("SCROLLBAR", "", SBS_HORZ, 20, 300, 150, 17, 91);
    SetScrollRange(bar, SB_CTL, 0, 2, FALSE);
    SetScrollPos(bar, SB_CTL, 1, TRUE);
    // The bar is 150 wide, so x 145 is on the right arrow.
    ClickAt(bar, 145, 8);
    ASSERT_FALSE(scrolls_.empty());
    EXPECT_EQ(scrolls_[0].message, WM_HSCROLL);
    // SB_LINEDOWN and SB_LINERIGHT are the same value, so the code is right for a horizontal bar
    // too.
    EXPECT_EQ(scrolls_[0].code, SB_LINEDOWN);
}

}  // namespace
}  // namespace controlstest
