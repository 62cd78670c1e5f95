/*
 * Drives BUTTON controls with messages and injected input, covering clicks, the space bar, focus,
 * check marks, radio groups, dialog codes and painting. A test creates controls on a shared
 * parent, injects mouse or key events and pumps the queue before it looks at the outcome. It then
 * reads the notifications recorded for a control, the state the control reports, or the pixels on
 * the screen. Tests that need to watch or react to the parent's messages set `hook_`, which
 * returns nullopt to leave the normal handling in place. Time comes from a fake clock, so clicks
 * that must stay separate need it advanced between them.
 */
#include "controls_test_support.h"

#include "platform/gdi/gdi.h"

namespace controlstest {
namespace {

using namespace win;

class ButtonTest : public ControlsTest {};

TEST_F(ButtonTest, AClickTellsTheParentWithTheIdAndTheControlInLParam)
{
    const HWND ok = Make("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 80, 26, 1);
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    hook_ = [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_COMMAND)
            commands.emplace_back(w, l);
        return std::nullopt;
    };
    ClickAt(ok, 40, 13);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, WPARAM(1));
    // The 16-bit form of WM_COMMAND is used: wParam holds only the id, while lParam carries the
    // control in its low word and the notification code in its high word.
    EXPECT_EQ(commands[0].second, MAKELONG(ok, BN_CLICKED));
    EXPECT_EQ(GetFocus(), ok);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ButtonTest, ReleasingOutsideTheButtonIsNoClick)
{
    const HWND b = Make("BUTTON", "Go", BS_PUSHBUTTON, 10, 10, 80, 26, 5);
    // At turns a point inside the control into the screen position that injected input needs.
    const POINT in = At(b, 20, 10);
    user::inject::ButtonDown(in.x, in.y);
    Pump();
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    user::inject::MoveMouse(300, 300);
    Pump();
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED) << "shown up again once the pointer leaves";
    user::inject::ButtonUp(300, 300);
    Pump();
    EXPECT_TRUE(Codes(b).empty());
    // The button captured the mouse on the press, so the release far away still reaches it and
    // must end the capture, even though no click follows.
    EXPECT_EQ(GetCapture(), 0);
}

// The validation of a field that refuses its entry when it loses the focus: the field takes the
// focus back, and the button whose press took it is not pressed and does not click.
TEST_F(ButtonTest, AFieldThatKeepsTheFocusWhileLosingItStopsThePress)
{
    const HWND field = Make("EDIT", "25:00", WS_BORDER | WS_TABSTOP, 10, 10, 80, 20, 3);
    const HWND ok = Make("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 40, 80, 26, 1);
    bool refuse = true;
    // The notification code sits in the high word of lParam. SetFocus runs inside the field's own
    // EN_KILLFOCUS, so the focus moves back while the button's press is still being handled.
    // `refuse` is captured by reference so that the test can switch this off later.
    hook_ = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_COMMAND && HIWORD(l) == EN_KILLFOCUS && refuse)
            SetFocus(field);
        return std::nullopt;
    };
    SetFocus(field);
    ClickAt(ok, 40, 13);
    EXPECT_TRUE(Codes(ok).empty());
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_FALSE(SendMessage(ok, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // Once the field lets the focus go, the same click works.
    refuse = false;
    ClickAt(ok, 40, 13);
    EXPECT_EQ(Codes(ok), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(GetFocus(), ok);
}

TEST_F(ButtonTest, CheckStatesFollowTheKindOfBox)
{
    struct Case {
        DWORD style;
        std::vector<LRESULT> afterClicks;  // BM_GETCHECK after each of three clicks
    };
    // Only the automatic kinds change by themselves. The three-state box cycles 0, 1, 2, 0, and
    // the radio button stays at 1 because a click never clears it.
    const Case cases[] = {
        {BS_CHECKBOX, {0, 0, 0}},  // the program toggles a plain one itself
        {BS_AUTOCHECKBOX, {1, 0, 1}}, {BS_3STATE, {0, 0, 0}},          {BS_AUTO3STATE, {1, 2, 0}},
        {BS_RADIOBUTTON, {0, 0, 0}},  {BS_AUTORADIOBUTTON, {1, 1, 1}},
    };
    int16_t id = 100;
    for (const Case& c : cases) {
        const HWND box = Make("BUTTON", "Box", c.style | WS_GROUP, 10, 50, 150, 20, id++);
        // Drops notifications gathered so far, so that the check after the loop sees only this
        // box's three clicks.
        Forget();
        for (size_t i = 0; i < 3; ++i) {
            clock::AdvanceFakeClock(1000);  // apart, not a double click
            ClickAt(box, 5, 10);
            EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), c.afterClicks[i]) << "style " << c.style << " click " << i;
        }
        // A click is reported each time, whether or not the check state changed.
        EXPECT_EQ(Codes(box), (std::vector<WORD>{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
        // The boxes all use the same place, so each must go before the next one can be clicked
        // there.
        DestroyWindow(box);
    }
}

TEST_F(ButtonTest, SetCheckKeepsTheGreyStateForThreeStateBoxesOnly)
{
    const HWND two = Make("BUTTON", "Two", BS_CHECKBOX, 10, 10, 100, 20, 1);
    const HWND three = Make("BUTTON", "Three", BS_3STATE, 10, 40, 100, 20, 2);
    const HWND push = Make("BUTTON", "Push", BS_PUSHBUTTON, 10, 70, 100, 24, 3);
    SendMessage(two, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
    // A two-state box takes the grey value 2 as plain checked, and a push button ignores the check
    // altogether.
    EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), 2);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);
    // The low two bits of the state repeat the check value; the mask removes the pushed and focus
    // bits.
    EXPECT_EQ(SendMessage(three, BM_GETSTATE, 0, 0) & 3, 2);
}

TEST_F(ButtonTest, AnAutomaticRadioButtonTakesTheCheckFromItsGroupOnly)
{
    // WS_GROUP starts a group that runs, in order of creation, up to the next control with that
    // style. So A, B and C belong together, and the fourth button starts another group.
    const HWND a = Make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 100, 20, 1);
    const HWND b = Make("BUTTON", "B", BS_AUTORADIOBUTTON, 10, 30, 100, 20, 2);
    const HWND c = Make("BUTTON", "C", BS_AUTORADIOBUTTON, 10, 50, 100, 20, 3);
    const HWND other = Make("BUTTON", "Other group", BS_AUTORADIOBUTTON | WS_GROUP, 10, 80, 100, 20, 4);
    // Set by message, so that the click on B has a check to take away from A, and the other group
    // has one to keep.
    SendMessage(a, BM_SETCHECK, 1, 0);
    SendMessage(other, BM_SETCHECK, 1, 0);
    ClickAt(b, 5, 10);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
    clock::AdvanceFakeClock(1000);
    ClickAt(c, 5, 10);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);
}

TEST_F(ButtonTest, ControlsInsideAGroupBoxShowAndTakeClicks)
{
    // The group box comes first, so it stands in front of what it surrounds.
    const HWND group = Make("BUTTON", "Units", BS_GROUPBOX, 10, 10, 200, 100, 1);
    const HWND radio = Make("BUTTON", "Days", BS_AUTORADIOBUTTON | WS_GROUP, 20, 30, 100, 20, 2);
    Pump();
    // A next sibling shows that the radio button stands behind the group box. The click below must
    // therefore pass through the box to reach it.
    EXPECT_NE(GetWindow(group, GW_HWNDNEXT), 0);
    // The radio's circle is drawn inside the box.
    const POINT centre = At(radio, 6, 10);
    // The mask drops the top byte, leaving only the colour to compare.
    EXPECT_EQ(user::CurrentScreen().PixelAt(centre.x, centre.y) & 0xFFFFFF, 0xFFFFFFu);
    ClickAt(radio, 6, 10);
    EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(Codes(radio), std::vector<WORD>{BN_CLICKED});
    EXPECT_TRUE(Codes(group).empty());
    EXPECT_EQ(user::CurrentScreen().PixelAt(centre.x, centre.y) & 0xFFFFFF, 0x000000u) << "the dot";
}

TEST_F(ButtonTest, TheSpaceBarPushesAndReleaseClicks)
{
    const HWND box = Make("BUTTON", "Check", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 100, 20, 7);
    SetFocus(box);
    Pump();
    EXPECT_TRUE(SendMessage(box, BM_GETSTATE, 0, 0) & BST_FOCUS);
    user::inject::KeyDown(VK_SPACE);
    Pump();
    EXPECT_TRUE(SendMessage(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // Pressing the key only shows the button pushed. The notification and the change of check both
    // wait for the release.
    EXPECT_TRUE(Codes(box).empty());
    user::inject::KeyUp(VK_SPACE);
    Pump();
    EXPECT_EQ(Codes(box), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
    EXPECT_FALSE(SendMessage(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(ButtonTest, DoubleClicksAreTheirOwnNotificationOnRadioAndOwnerDrawnButtonsOnly)
{
    const HWND radio = Make("BUTTON", "R", BS_RADIOBUTTON, 10, 10, 100, 20, 1);
    const HWND push = Make("BUTTON", "P", BS_PUSHBUTTON, 10, 40, 100, 24, 2);
    const POINT r = At(radio, 5, 10);
    user::inject::DoubleClick(r.x, r.y);
    Pump();
    // The second press of a double click has its own code on a radio button. On a push button it
    // counts as another ordinary click, so fast clicking loses nothing.
    EXPECT_EQ(Codes(radio), (std::vector<WORD>{BN_CLICKED, BN_DOUBLECLICKED}));
    const POINT p = At(push, 30, 12);
    user::inject::DoubleClick(p.x, p.y);
    Pump();
    EXPECT_EQ(Codes(push), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
}

TEST_F(ButtonTest, DialogCodesTellTheDialogManagerWhatEachButtonIs)
{
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        const HWND b = Make("BUTTON", "x", c.style, 10, 10, 80, 24, 1);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        DestroyWindow(b);
    }
    const HWND b = Make("BUTTON", "x", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    // The dialog code must follow the style the button has now, not the one it was created with. A
    // dialog manager relies on this when the default button changes.
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, AnOwnerDrawnButtonAsksItsParentToDrawWithThePushedState)
{
    std::vector<DRAWITEMSTRUCT> draws;
    hook_ = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // The structure is copied because the pointer is good only while the message is being
        // handled.
        if (m == WM_DRAWITEM)
            draws.push_back(*LParamTo<DRAWITEMSTRUCT>(l));
        return std::nullopt;
    };
    const HWND b = Make("BUTTON", "", BS_OWNERDRAW, 10, 10, 40, 30, 422);
    Pump();
    // Fatal on failure, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, ODT_BUTTON);
    EXPECT_EQ(draws.back().CtlID, 422u);
    EXPECT_EQ(draws.back().hwndItem, b);
    EXPECT_EQ(draws.back().rcItem.right, 40);
    EXPECT_FALSE(draws.back().itemState & ODS_SELECTED);
    const POINT p = At(b, 10, 10);
    user::inject::ButtonDown(p.x, p.y);
    Pump();
    // The press has to cause a repaint of its own, because the newest request is the one examined
    // here.
    EXPECT_TRUE(draws.back().itemState & ODS_SELECTED);
    user::inject::ButtonUp(p.x, p.y);
    Pump();
    EXPECT_FALSE(draws.back().itemState & ODS_SELECTED);
    EXPECT_EQ(Codes(b), std::vector<WORD>{BN_CLICKED});
}

TEST_F(ButtonTest, APushButtonHasABlackBorderThickerWhenDefaultAndACheckedBoxShowsItsX)
{
    const HWND plain = Make("BUTTON", "", BS_PUSHBUTTON, 10, 10, 60, 24, 1);
    const HWND def = Make("BUTTON", "", BS_DEFPUSHBUTTON, 100, 10, 60, 24, 2);
    const HWND box = Make("BUTTON", "", BS_CHECKBOX, 10, 60, 60, 20, 3);
    Pump();
    const auto& screen = user::CurrentScreen();
    // Reads a colour at a point given relative to the control, without the top byte.
    auto pixel = [&](HWND w, int16_t x, int16_t y) {
        const POINT p = At(w, x, y);
        return screen.PixelAt(p.x, p.y) & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(plain, 30, 0), 0x000000u);
    // The plain border is one pixel thick, so row 1 is already face. The default button is still
    // black at row 1.
    EXPECT_NE(pixel(plain, 30, 1), 0x000000u);
    EXPECT_EQ(pixel(def, 30, 0), 0x000000u);
    EXPECT_EQ(pixel(def, 30, 1), 0x000000u);
    // Centre of the 12-pixel box at the left: white, then crossed.
    const int16_t mid = 4 + 6;
    EXPECT_EQ(pixel(box, 6, mid), 0xFFFFFFu);
    SendMessage(box, BM_SETCHECK, 1, 0);
    // The new check shows on the screen only after the repaint has been pumped.
    Pump();
    EXPECT_EQ(pixel(box, 6, mid), 0x000000u);
}

}  // namespace
}  // namespace controlstest
