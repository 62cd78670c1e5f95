// Self-drawn buttons driven by the mouse: the click reported to the parent as message 0x410
// before OnClick, disabled and dragged-out clicks, toggles, the bevel, and picture bitmaps
// chosen by the screen's height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/button_window.h"
#include "draw/standard_dialog.h"
#include "core/window_wrappers.h"
#include "draw/brush_table.h"
#include "draw/pane_surface_factory.h"
#include "draw/pen_table.h"
#include "platform/user/input_injection.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::FoundationTest;
namespace inject = win::user::inject;

// A tool bar that answers the button's click message as a dialog does.
class ToolBar : public ChildPane {
public:
    explicit ToolBar(::Window* parent) : ChildPane(parent) {}
    // Returning 1 marks the click as answered and 0 leaves any other message alone. Clicks go into
    // the same log that PlainButton::OnClick writes to, so the order of the entries shows which of
    // the two came first.
    long HookMessage(const Event& event) override
    {
        if (event.Message() != kButtonClickMessage)
            return 0;
        log.push_back("click " + std::to_string(event.WParam()));
        // The click message carries the button's id in WParam and its window handle in LParam.
        senders.push_back(win::HWND(event.LParam()));
        return 1;
    }
    std::vector<std::string> log;
    std::vector<win::HWND> senders;
};

class PlainButton : public ButtonWindow {
public:
    PlainButton(ToolBar* bar, uint16_t id, bool toggle) : ButtonWindow(bar, id, Point(10, 10), toggle), bar_(bar) {}
    // The face stays empty, so pixel tests see just the frame, the bevel and the face brush.
    void DrawFace(bool, bool) override {}
    void OnClick(uint16_t id, int32_t data) override
    {
        bar_->log.push_back("on click " + std::to_string(id) + " " + std::to_string(data));
    }

private:
    // Not owned. The buttons are locals of the test bodies, so they are gone before TearDown
    // resets the bar.
    ToolBar* bar_;
};

// A plain button in the place of a dialog's control.
class PlainButtonInDialog : public ButtonWindow {
public:
    // No position is passed here: the button takes it from the dialog control that has the same
    // id.
    PlainButtonInDialog(DialogWindow* dialog, uint16_t id) : ButtonWindow(dialog, id, false) {}
    void DrawFace(bool, bool) override {}
};

// Gives each test a visible 300 x 80 tool bar under the main frame, with the brush and pen tables
// and the drawing layer in place, and turns points on a window into mouse input.
class ButtonTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        CreateBrushTable();
        CreatePenTable();
        InstallPaneSurfaceFactory();
        // The base SetUp must have run by now, because the bar is a child of its frame.
        bar = std::make_unique<ToolBar>(frame.get());
        bar->ChangePosition(Point(0, 0));
        bar->ChangeSize(Dimension(300, 80));
        bar->Show();
        Pump();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the bar goes while its frame and the drawing tables still
        // exist, and the base fixture is torn down last.
        bar.reset();
        RemovePaneSurfaceFactory();
        DestroyPenTable();
        DestroyBrushTable();
        FoundationTest::TearDown();
    }
    // Down, Move and Up take a point in the window's own coordinates, with y counted from the
    // bottom edge. The point may lie outside the window, which is how the tests drag off a button.
    // Each helper pumps the queue before it returns, so the effects can be checked at once.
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
    // The default inner size is 32; a frame of 1 and a bevel of 2 on each side make 32 + 2 * 3 =
    // 38.
    EXPECT_EQ(button.GetSize(), Dimension(38, 38));
    Down(button, Point(10, 10));
    EXPECT_TRUE(button.IsDrawnPressed());
    Up(button, Point(10, 10));
    // The 7 is the value given to SetUserData, which OnClick receives as its second argument.
    EXPECT_EQ(bar->log, (std::vector<std::string>{"click 640", "on click 640 7"}));
    EXPECT_EQ(bar->senders, (std::vector<win::HWND>{button.Handle()}));
    EXPECT_FALSE(button.IsDrawnPressed());
    // This button is not a toggle, so a completed click leaves its state off.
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
    // A toggle is used so that a click wrongly counted would also show up as a latched state.
    PlainButton button(bar.get(), 642, true);
    button.Show();
    Pump();
    Down(button, Point(10, 10));
    // The button is 38 wide, so x 100 is well outside it. The drag goes on, and the face alone
    // reacts to leaving and coming back.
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
    // The mouse is up by now, so the pressed look comes from the latched state and not from a
    // drag.
    EXPECT_TRUE(button.IsDrawnPressed());
    Down(button, Point(10, 10));
    Up(button, Point(10, 10));
    EXPECT_FALSE(button.GetState());
    // Each click writes two entries, the bar's and OnClick's, so two clicks make 4: coming up is
    // reported just as latching is.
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
    // Released outside, this is no click and does not flip the toggle, so the state set during the
    // drag survives.
    Up(button, Point(100, 10));
    EXPECT_TRUE(button.IsDrawnPressed());  // the drag ended: the face follows the state
}

// Packs a colour as 0xRRGGBB, the form PixelAt is compared in: red, green and blue of 0x54 give
// 0x545454.
uint32_t Pixel(Color c) { return (uint32_t(c.Red()) << 16) | (uint32_t(c.Green()) << 8) | c.Blue(); }

TEST_F(ButtonTest, TheBevelIsLightAboveAndDarkBelowInTheTablesColoursAndSwapsWhenPressed)
{
    // The tables' pens 1 (frame), 9 (light edges), 11 (shadow edges) and brush 9 (face).
    const uint32_t frameColour = Pixel(GetPenColor(ButtonWindow::kFramePen));
    const uint32_t light = Pixel(GetPenColor(ButtonWindow::kLightEdgePen));
    const uint32_t shadow = Pixel(GetPenColor(ButtonWindow::kShadowEdgePen));
    const uint32_t face = Pixel(GetBrushColor(ButtonWindow::kFaceBrush));
    // Ties two of the table's colours to fixed values; the pixel checks below compare with the
    // table alone.
    ASSERT_EQ(shadow, 0x545454u);
    ASSERT_EQ(face, 0xC0C0C0u);
    // Drawn before the drawing layer exists, a button takes the same standard colours.
    for (bool drawingLayer : {true, false}) {
        SCOPED_TRACE(drawingLayer);
        // The pass without the drawing layer has to come second, because nothing in the loop
        // installs the factory again. TearDown then calls RemovePaneSurfaceFactory once more, so a
        // repeated call must be harmless.
        if (!drawingLayer)
            RemovePaneSurfaceFactory();
        PlainButton button(bar.get(), 645, true);
        button.Show();
        Pump();
        // Both points lie on the inner line of the bevel. From each side, pixel 0 is the frame, 1
        // and 2 are the bevel and 3 starts the face; as y counts upwards, 37 - 2 = 35 is near the
        // top.
        const Point upperLeft(2, 35);
        const Point lowerRight(35, 2);
        EXPECT_EQ(PixelAt(button, upperLeft), light);
        EXPECT_EQ(PixelAt(button, lowerRight), shadow);
        EXPECT_EQ(PixelAt(button, Point(0, 0)), frameColour);
        EXPECT_EQ(PixelAt(button, Point(18, 18)), face);
        button.SetState(true);
        Pump();
        EXPECT_EQ(PixelAt(button, upperLeft), shadow);
        EXPECT_EQ(PixelAt(button, lowerRight), light);
        EXPECT_EQ(PixelAt(button, Point(18, 18)), face);
    }
}

TEST_F(ButtonTest, ALatchedToggleWithADeepBevelHasADoubleFrame)
{
    PlainButton button(bar.get(), 647, true);
    // The width is 32 + 2 * (1 + 3) = 40, so the last column is x 39.
    button.SetBorderWidth(3);
    button.SetState(true);  // latched
    button.Show();
    Pump();
    // 40 wide: the outer frame at x 39, the second one inside it at x 38 where the shadow
    // edge is otherwise.
    const uint32_t frameColour = Pixel(GetPenColor(ButtonWindow::kFramePen));
    const uint32_t shadow = Pixel(GetPenColor(ButtonWindow::kShadowEdgePen));
    EXPECT_EQ(PixelAt(button, Point(39, 20)), frameColour);
    EXPECT_EQ(PixelAt(button, Point(38, 20)), frameColour);
    // Once released, the second frame line gives way to the shadow edge, while the outer frame
    // stays.
    button.SetState(false);
    Pump();
    EXPECT_EQ(PixelAt(button, Point(39, 20)), frameColour);
    EXPECT_EQ(PixelAt(button, Point(38, 20)), shadow);
}

TEST_F(ButtonTest, BorderWidthKeepsTheInnerSize)
{
    PlainButton button(bar.get(), 646, false);
    EXPECT_EQ(button.GetInnerSize(), Dimension(32, 32));
    button.SetBorderWidth(4);
    EXPECT_EQ(button.GetInnerSize(), Dimension(32, 32));
    // The window grows around the fixed inner size: 32 + 2 * (1 + 4) = 42, and the face starts at
    // 1 + 4 = 5.
    EXPECT_EQ(button.GetSize(), Dimension(42, 42));
    EXPECT_EQ(button.GetFaceOrigin(false), Point(5, 5));
    // A pressed face moves one pixel right and one down; down is a smaller y, so (5, 5) becomes
    // (6, 4).
    EXPECT_EQ(button.GetFaceOrigin(true), Point(6, 4));
}

TEST_F(ButtonTest, APictureButtonTakesTheBitmapOfTheScreenClassOrTheNextBelow)
{
    // 600 pixels high is screen class 2: 952 is missing, 951 is there.
    PictureButton button(bar.get(), 650, Point(60, 10), 950, false);
    // The screen class is added to the base id, 950 + 2 = 952, and the search steps down from
    // there to 951.
    EXPECT_EQ(button.LoadedBitmapId(), 951);
    EXPECT_EQ(button.GetInnerSize(), Dimension(24, 24));  // fits its picture
    PictureButton none(bar.get(), 651, Point(100, 10), 960, false);
    // With no bitmap found the id stays 0 and the inner size keeps its default of 32 x 32.
    EXPECT_EQ(none.LoadedBitmapId(), 0);
    EXPECT_EQ(none.GetInnerSize(), Dimension(32, 32));
    none.Show();
    Pump();  // draws without a picture
}

TEST_F(ButtonTest, OnlyTheLeftButtonPresses)
{
    PlainButton button(bar.get(), 652, false);
    button.Show();
    Pump();
    const win::POINT p = ScreenPoint(button, Point(10, 10));
    inject::ButtonDown(p.x, p.y, win::screen::InputEvent::Right);
    Pump();
    EXPECT_FALSE(button.IsTracking());
    EXPECT_FALSE(button.IsDrawnPressed());
    inject::ButtonUp(p.x, p.y, win::screen::InputEvent::Right);
    Pump();
    EXPECT_TRUE(bar->log.empty());
}

TEST_F(ButtonTest, AButtonDisabledWhileHeldLetsTheMouseGoWithoutAClick)
{
    PlainButton button(bar.get(), 653, true);
    button.Show();
    Pump();
    Down(button, Point(10, 10));
    ASSERT_TRUE(button.IsTracking());
    // The capture is what brings the mouse to the button even when the pointer has left it, so a
    // capture left behind would keep input from other windows.
    EXPECT_EQ(win::GetCapture(), button.Handle());
    button.Disable();
    Up(button, Point(10, 10));
    EXPECT_TRUE(bar->log.empty());
    EXPECT_FALSE(button.IsTracking());
    EXPECT_FALSE(button.GetState());
    EXPECT_FALSE(button.IsDrawnPressed());
    // Checked after the button-up, so the test holds whether Disable or the release gives up the
    // capture.
    EXPECT_NE(win::GetCapture(), button.Handle());
    // Enabled again, it clicks as before.
    button.Enable();
    Down(button, Point(10, 10));
    Up(button, Point(10, 10));
    // The log was empty until here, so these two entries belong to the new click. The data is 0
    // because SetUserData was not called.
    EXPECT_EQ(bar->log, (std::vector<std::string>{"click 653", "on click 653 0"}));
}

TEST_F(ButtonTest, ADialogsControlGivesTheButtonItsPlaceAndSize)
{
    StandardDialog dialog(frame.get(), 900, nullptr, false);
    const win::HWND control = win::GetDlgItem(dialog.Handle(), 902);
    // Without the control there would be no rectangle to compare with, so the test stops here.
    ASSERT_NE(control, 0u);
    win::RECT expected{};
    // Measured before the button is built, so the result does not depend on what becomes of the
    // control when the button takes its place.
    win::GetWindowRect(control, &expected);
    PlainButtonInDialog button(&dialog, 902);
    win::RECT actual{};
    win::GetWindowRect(button.Handle(), &actual);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
    EXPECT_EQ(win::GetParent(button.Handle()), dialog.Handle());
    EXPECT_EQ(button.ControlId(), 902);
}

// Where the picture's green band (bitmap columns 14 to 20, rows 4 to 6 from the bottom) lands
// on the button: at the face origin, one pixel right and one down when pressed, in the middle
// of a larger face with centring.
TEST_F(ButtonTest, ThePictureSitsOnTheFaceAndMovesWithThePress)
{
    const uint32_t green = 0x008000;
    const uint32_t grey = 0xC0C0C0;
    PictureButton button(bar.get(), 654, Point(60, 10), 950, true);
    button.Show();
    Pump();
    // Released: face origin (3, 3), so the band starts at x 17, y 7.
    EXPECT_EQ(PixelAt(button, Point(17, 7)), green);
    // Column 13 of the picture, just left of the band; together with the check before it this
    // fixes the band's left edge.
    EXPECT_EQ(PixelAt(button, Point(16, 7)), grey);
    // The band's far corner, column 20 and row 6: 3 + 20 = 23 and 3 + 6 = 9.
    EXPECT_EQ(PixelAt(button, Point(23, 9)), green);
    button.SetState(true);
    Pump();
    // Pressed: face origin (4, 2).
    EXPECT_EQ(PixelAt(button, Point(17, 7)), grey);
    // The band now starts at 4 + 14 = 18 and 2 + 4 = 6, which leaves (17, 7) on column 13, outside
    // it.
    EXPECT_EQ(PixelAt(button, Point(18, 6)), green);
    EXPECT_EQ(PixelAt(button, Point(24, 8)), green);

    // Here the size is given instead of taken from the picture: 50 - 2 * 3 = 44 inside. The flag
    // after the bitmap id turns centring on.
    PictureButton centred(bar.get(), 655, Point(120, 10), Dimension(50, 50), 950, true, false);
    centred.Show();
    Pump();
    // Inside 44 x 44: the 24 x 24 picture is moved by (10, 10).
    EXPECT_EQ(PixelAt(centred, Point(27, 17)), green);
    EXPECT_EQ(PixelAt(centred, Point(26, 17)), grey);
    PictureButton uncentred(bar.get(), 656, Point(180, 10), Dimension(50, 50), 950, false, false);
    uncentred.Show();
    Pump();
    // Without centring the picture stays at the face origin, so the larger face does not move the
    // band.
    EXPECT_EQ(PixelAt(uncentred, Point(17, 7)), green);
}

TEST_F(ButtonTest, ADisabledPictureButtonStillShowsItsPictureAndBeepsInsteadOfPressing)
{
    PictureButton button(bar.get(), 657, Point(60, 10), 950, false);
    button.Disable();
    button.Show();
    Pump();
    EXPECT_EQ(PixelAt(button, Point(17, 7)), 0x008000u);
    Down(button, Point(17, 7));
    EXPECT_FALSE(button.IsDrawnPressed());
    // A pressed face would have moved the band to start at x 18 and left this pixel grey, so green
    // shows the picture has not shifted.
    EXPECT_EQ(PixelAt(button, Point(17, 7)), 0x008000u);  // not drawn pressed
    Up(button, Point(17, 7));
    EXPECT_TRUE(bar->log.empty());
}

}  // namespace
