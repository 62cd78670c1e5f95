// The panes and the main window base beside their drawing: a resized pane repaints only what
// was uncovered, a pane that gains the focus goes to the top of the focus stack, the main
// window's timers and button clicks reach its hook, and the bare pane paints all of itself.
#include <gtest/gtest.h>

#include <vector>

#include "draw/child_pane.h"
#include "core/focus_stack.h"
#include "core/window_wrappers.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::FoundationTest;

// Paints its whole canvas red the first time, blue every time after.
class CountingPane : public ChildPane {
public:
    explicit CountingPane(::Window* parent) : ChildPane(parent) {}
    long Expose(const ExposeEvt&) override
    {
        const Brush brush(exposes == 0 ? Color(255, 0, 0) : Color(0, 0, 255));
        ChildAppWindow::ChangeBrush(brush);
        ChildAppWindow::PaintRectangle(ChildAppWindow::CanvasRect(), Fill);
        ChildAppWindow::ChangeBrush(nullptr);
        ++exposes;
        return 0;
    }
    int exposes = 0;
};

TEST_F(FoundationTest, AResizedPaneRepaintsOnlyWhatWasUncovered)
{
    // The child windows' class as a class library that redraws on every resize registers it.
    const win::WORD redraw = win::CS_HREDRAW | win::CS_VREDRAW;
    ChildAppWindow plain(frame.get());
    const win::WORD original = win::GetClassWord(plain.Handle(), win::GCW_STYLE);
    win::SetClassWord(plain.Handle(), win::GCW_STYLE, win::WORD(original | redraw));

    CountingPane pane(frame.get());
    EXPECT_EQ(win::GetClassWord(pane.Handle(), win::GCW_STYLE) & redraw, 0);
    // Sized with its top-left corner kept in place.
    win::MoveWindow(pane.Handle(), 0, 0, 100, 80, true);
    pane.Show();
    win::user::PumpUntilIdle();
    ASSERT_EQ(pane.exposes, 1);
    win::MoveWindow(pane.Handle(), 0, 0, 160, 120, true);
    win::user::PumpUntilIdle();
    ASSERT_EQ(pane.exposes, 2);
    const Rectangle canvas = pane.ChildAppWindow::CanvasRect();
    // What was shown before keeps its first paint; the uncovered strips get the second.
    EXPECT_EQ(PixelAt(pane, Point(20, int16_t(canvas.Height() - 10))), 0xFF0000u);
    EXPECT_EQ(PixelAt(pane, Point(int16_t(canvas.Width() - 5), int16_t(canvas.Height() - 10))), 0x0000FFu);
    EXPECT_EQ(PixelAt(pane, Point(20, 5)), 0x0000FFu);
    win::SetClassWord(plain.Handle(), win::GCW_STYLE, original);
}

TEST_F(FoundationTest, APaneThatGainsTheFocusGoesToTheTopOfTheFocusStack)
{
    ChildPane first(frame.get());
    ChildPane second(frame.get());
    first.Show();
    second.Show();
    FocusStack::PushRestorable(&first);
    FocusStack::PushRestorable(&second);
    ASSERT_EQ(FocusStack::TopRestorableHandle(), second.Handle());
    first.SetFocus();
    win::user::PumpUntilIdle();
    EXPECT_EQ(FocusStack::TopRestorableHandle(), first.Handle());
    EXPECT_EQ(FocusStack::Count(), 2);
}

// A main window that records what its hook hands on.
class RecordingFrame : public BroadcastWindow {
public:
    void OnTimer(const Event& event) override { timers.push_back(uint16_t(event.WParam())); }
    long ButtonClick(const ControlEvt& event) override
    {
        clicks.push_back(event.GetControlID());
        return 0;
    }
    std::vector<uint16_t> timers;
    std::vector<int16_t> clicks;
};

TEST_F(FoundationTest, TheMainWindowsTimersAndButtonClicksReachItsHook)
{
    RecordingFrame main;
    ASSERT_TRUE(main.StartTimer(7, 100));
    win::clock::AdvanceFakeClock(150);
    win::user::PumpUntilIdle();
    main.StopTimer(7);
    ASSERT_FALSE(main.timers.empty());
    EXPECT_EQ(main.timers.front(), 7);

    EXPECT_EQ(win::SendMessage(main.Handle(), kButtonClickMessage, 33, 0), 1);
    EXPECT_EQ(main.clicks, std::vector<int16_t>{33});  // before the send returned
}

TEST_F(FoundationTest, TheBarePaneErasesNothingAndItsPopupFormIsAPopup)
{
    BarePane pane(frame.get());
    BarePopup popup(frame.get());
    EXPECT_EQ(win::SendMessage(pane.Handle(), win::WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(win::SendMessage(popup.Handle(), win::WM_ERASEBKGND, 0, 0), 1);
    const auto style = [](const Window& w) { return win::DWORD(win::GetWindowLong(w.Handle(), win::GWL_STYLE)); };
    EXPECT_EQ(style(pane) & win::WS_POPUP, 0u);
    EXPECT_EQ(style(pane) & win::WS_BORDER, 0u);
    EXPECT_NE(style(popup) & win::WS_POPUP, 0u);
}

}  // namespace
