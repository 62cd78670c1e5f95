// Self-drawn buttons driven by the mouse: the click reported to the parent as message 0x410
// before OnClick, disabled and dragged-out clicks, toggles, the bevel, and picture bitmaps
// chosen by the screen's height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/button_window.h"
#include "core/window_wrappers.h"
#include "platform/user/input_injection.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::FoundationTest;
namespace inject = win::user::inject;

// A tool bar that answers the button's click message as a dialog does.
class ToolBar : public ChildPane {
public:
    explicit ToolBar(::Window* parent) : ChildPane(parent) {}
    long HookMessage(const Event& event) override
    {
        if (event.Message() != kButtonClickMessage)
            return 0;
        log.push_back("click " + std::to_string(event.WParam()));
        senders.push_back(win::HWND(event.LParam()));
        return 1;
    }
    std::vector<std::string> log;
    std::vector<win::HWND> senders;
};

class PlainButton : public ButtonWindow {
public:
    PlainButton(ToolBar* bar, uint16_t id, bool toggle) : ButtonWindow(bar, id, Point(10, 10), toggle), bar_(bar) {}
    void DrawFace(bool, bool) override {}
    void OnClick(uint16_t id, int32_t data) override
    {
        bar_->log.push_back("on click " + std::to_string(id) + " " + std::to_string(data));
    }

private:
    ToolBar* bar_;
};

class ButtonTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        bar = std::make_unique<ToolBar>(frame.get());
        bar->ChangePosition(Point(0, 0));
        bar->ChangeSize(Dimension(300, 80));
        bar->Show();
        Pump();
    }
    void TearDown() override
    {
        bar.reset();
        FoundationTest::TearDown();
    }
    void Down(const ::Window& w, Point at)
    {
        const win::POINT p = ScreenPoint(w, at);
        inject::ButtonDown(p.x, p.y);
        Pump();
    }
    void Move(const ::Window& w, Point at)
    {
        const win::POINT p = ScreenPoint(w, at);
        inject::MoveMouse(p.x, p.y);
        Pump();
    }
    void Up(const ::Window& w, Point at)
    {
        const win::POINT p = ScreenPoint(w, at);
        inject::ButtonUp(p.x, p.y);
        Pump();
    }
    std::unique_ptr<ToolBar> bar;
};

TEST_F(ButtonTest, AClickReachesTheParentBeforeOnClick)
{
    PlainButton button(bar.get(), 640, false);
    button.Show();
    button.SetUserData(7);
    Pump();
    EXPECT_EQ(button.GetSize(), Dimension(38, 38));
    Down(button, Point(10, 10));
    EXPECT_TRUE(button.IsDrawnPressed());
    Up(button, Point(10, 10));
    EXPECT_EQ(bar->log, (std::vector<std::string>{"click 640", "on click 640 7"}));
    EXPECT_EQ(bar->senders, (std::vector<win::HWND>{button.Handle()}));
    EXPECT_FALSE(button.IsDrawnPressed());
    EXPECT_FALSE(button.GetState());
}

TEST_F(ButtonTest, ADisabledButtonSendsNothing)
{
    PlainButton button(bar.get(), 641, false);
    button.Show();
    button.Disable();
    Pump();
    Down(button, Point(10, 10));
    Up(button, Point(10, 10));
    EXPECT_TRUE(bar->log.empty());
    EXPECT_FALSE(button.IsTracking());
}

TEST_F(ButtonTest, ReleasedOutsideSendsNothingAndShowsTheButtonReleased)
{
    PlainButton button(bar.get(), 642, true);
    button.Show();
    Pump();
    Down(button, Point(10, 10));
    Move(button, Point(100, 10));
    EXPECT_FALSE(button.IsDrawnPressed());
    Move(button, Point(12, 10));
    EXPECT_TRUE(button.IsDrawnPressed());  // back inside
    Move(button, Point(100, 10));
    Up(button, Point(100, 10));
    EXPECT_TRUE(bar->log.empty());
    EXPECT_FALSE(button.GetState());
    EXPECT_FALSE(button.IsDrawnPressed());
}

TEST_F(ButtonTest, AToggleLatchesAndComesUpOnTheSecondClick)
{
    PlainButton button(bar.get(), 643, true);
    button.Show();
    Pump();
    Down(button, Point(10, 10));
    Up(button, Point(10, 10));
    EXPECT_TRUE(button.GetState());
    EXPECT_TRUE(button.IsDrawnPressed());
    Down(button, Point(10, 10));
    Up(button, Point(10, 10));
    EXPECT_FALSE(button.GetState());
    EXPECT_EQ(bar->log.size(), 4u);
}

TEST_F(ButtonTest, SetStateDuringADragChangesTheStateNotTheFace)
{
    PlainButton button(bar.get(), 644, true);
    button.Show();
    Pump();
    Down(button, Point(10, 10));
    Move(button, Point(100, 10));  // dragged out: drawn released
    button.SetState(true);
    EXPECT_TRUE(button.GetState());
    EXPECT_FALSE(button.IsDrawnPressed());
    Up(button, Point(100, 10));
    EXPECT_TRUE(button.IsDrawnPressed());  // the drag ended: the face follows the state
}

TEST_F(ButtonTest, TheBevelIsLightAboveAndDarkBelowAndSwapsWhenPressed)
{
    PlainButton button(bar.get(), 645, true);
    button.Show();
    Pump();
    const Point upperLeft(2, 35);
    const Point lowerRight(35, 2);
    EXPECT_EQ(PixelAt(button, upperLeft), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(button, lowerRight), 0x808080u);
    EXPECT_EQ(PixelAt(button, Point(0, 0)), 0x000000u);  // the frame
    EXPECT_EQ(PixelAt(button, Point(18, 18)), 0xC0C0C0u);  // the face
    button.SetState(true);
    Pump();
    EXPECT_EQ(PixelAt(button, upperLeft), 0x808080u);
    EXPECT_EQ(PixelAt(button, lowerRight), 0xFFFFFFu);
}

TEST_F(ButtonTest, BorderWidthKeepsTheInnerSize)
{
    PlainButton button(bar.get(), 646, false);
    EXPECT_EQ(button.GetInnerSize(), Dimension(32, 32));
    button.SetBorderWidth(4);
    EXPECT_EQ(button.GetInnerSize(), Dimension(32, 32));
    EXPECT_EQ(button.GetSize(), Dimension(42, 42));
    EXPECT_EQ(button.GetFaceOrigin(false), Point(5, 5));
    EXPECT_EQ(button.GetFaceOrigin(true), Point(6, 4));
}

TEST_F(ButtonTest, APictureButtonTakesTheBitmapOfTheScreenClassOrTheNextBelow)
{
    // 600 pixels high is screen class 2: 952 is missing, 951 is there.
    PictureButton button(bar.get(), 650, Point(60, 10), 950, false);
    EXPECT_EQ(button.LoadedBitmapId(), 951);
    EXPECT_EQ(button.GetInnerSize(), Dimension(24, 24));  // fits its picture
    PictureButton none(bar.get(), 651, Point(100, 10), 960, false);
    EXPECT_EQ(none.LoadedBitmapId(), 0);
    EXPECT_EQ(none.GetInnerSize(), Dimension(32, 32));
    none.Show();
    Pump();  // draws without a picture
}

}  // namespace
