/*
 * Drives combo boxes of the drop-down list, drop-down and simple kinds with messages and injected
 * keys and mouse input, then checks their choice, their text and the notification codes the host
 * window recorded. The fixture fills a box with four strings, and the expected indexes follow from
 * the order they are added in, or from the sorted order under CBS_SORT. Checks on injected input
 * come after a pump, and tests that compare codes twice empty the record with Forget in between.
 */
#include "controls_test_support.h"

namespace controlstest {
namespace {

using namespace win;

class ComboBoxTest : public ControlsTest {
protected:
    HWND MakeCombo(DWORD kind, int16_t id = 70)
    {
        // The height of 120 is meant for field and list together; a drop-down kind keeps only the
        // field's height while closed.
        const HWND c = Make("COMBOBOX", "", kind | WS_VSCROLL | WS_TABSTOP, 20, 20, 160, 120, id);
        // Unsorted indexes are Standard 0, Night Shift 1, 24 Hours 2 and Weekend 3. No choice is
        // made here, so a new box starts without one.
        for (const char* t : {"Standard", "Night Shift", "24 Hours", "Weekend"})
            SendText(c, CB_ADDSTRING, 0, t);
        Pump();
        return c;
    }
    static void Key(uint16_t key, uint16_t modifier = 0)
    {
        // Pumping after each key lets the next check see its effect. Being static, this calls
        // PumpUntilIdle itself instead of the fixture's Pump.
        user::inject::PressKey(key, modifier);
        user::PumpUntilIdle();
    }
    static bool Dropped(HWND c) { return SendMessage(c, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }
    static int Current(HWND c) { return int(SendMessage(c, CB_GETCURSEL, 0, 0)); }
};

TEST_F(ComboBoxTest, ADropDownListShrinksToItsFieldAndKeepsTheListHeightForDropping)
{
    const HWND c = MakeCombo(CBS_DROPDOWNLIST);
    RECT r;
    GetWindowRect(c, &r);
    // The window was made 120 high, so a height below 40 shows that it shrank to the field.
    EXPECT_LT(r.bottom - r.top, 40);
    RECT dropped;
    {
        LParamPointer p(&dropped);
        SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, p.Value());
    }
    EXPECT_EQ(dropped.bottom - dropped.top, 120);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 4);
}

TEST_F(ComboBoxTest, DroppedAndChosenByKeyboard)
{
    const HWND c = MakeCombo(CBS_DROPDOWNLIST);
    SetFocus(c);
    Pump();
    // The whole record is compared, so this also shows that creating and filling the box sent no
    // codes.
    EXPECT_EQ(Codes(c), std::vector<WORD>{CBN_SETFOCUS});
    Forget();
    Key(VK_F4);
    EXPECT_TRUE(Dropped(c));
    // The first Down goes from no choice to item 0, the second to item 1, and each sends its own
    // CBN_SELCHANGE.
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Current(c), 1);
    Key(VK_RETURN);
    EXPECT_FALSE(Dropped(c));
    EXPECT_EQ(Current(c), 1);
    EXPECT_EQ(Text(c), "Night Shift");
    EXPECT_EQ(Codes(c), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_CLOSEUP}));
    // Alt+Down drops it too; Esc closes it and takes the old choice back.
    Forget();
    Key(VK_DOWN, VK_MENU);
    EXPECT_TRUE(Dropped(c));
    Key(VK_DOWN);
    EXPECT_EQ(Current(c), 2);
    // Down moved the choice from 1 to 2 and Esc moves it back to 1. Both moves are reported, which
    // is why two CBN_SELCHANGE codes stand before the CBN_CLOSEUP.
    Key(VK_ESCAPE);
    EXPECT_FALSE(Dropped(c));
    EXPECT_EQ(Current(c), 1);
    EXPECT_EQ(Codes(c), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_CLOSEUP}));
    // Closed, the arrows still move the choice, and a letter finds an item.
    Key(VK_UP);
    EXPECT_EQ(Current(c), 0);
    // The lower-case letter finds "Weekend", so the search ignores case.
    user::inject::TypeText("w");
    Pump();
    EXPECT_EQ(Current(c), 3);
}

TEST_F(ComboBoxTest, WhileDroppedItWantsEnterAndEscapeForItself)
{
    const HWND c = MakeCombo(CBS_DROPDOWNLIST);
    const LRESULT closed = SendMessage(c, WM_GETDLGCODE, 0, 0);
    // A dialog asks for this code before it handles Enter and Esc itself. Without the flag those
    // keys go to the default and Cancel buttons, which is right only while the list is closed.
    EXPECT_FALSE(closed & DLGC_WANTALLKEYS);
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(Dropped(c));
}

TEST_F(ComboBoxTest, ChosenWithTheMouseFromTheDroppedList)
{
    const HWND c = MakeCombo(CBS_DROPDOWNLIST);
    RECT r;
    GetClientRect(c, &r);
    ClickAt(c, int16_t(r.right - 5), 5);  // the arrow
    ASSERT_TRUE(Dropped(c));
    EXPECT_EQ(GetFocus(), c);
    // The list hangs under the field, as wide as the combo box.
    RECT field;
    GetWindowRect(c, &field);
    // Three pixels below the field and 20 in from its left edge is a point that only the dropped
    // list should cover.
    const POINT below{int16_t(field.left + 20), int16_t(field.bottom + 3)};
    const HWND list = WindowFromPoint(below);
    ASSERT_NE(list, 0);
    // Finding neither nothing nor the host proves that the list is a window of its own, which can
    // then be asked for its item height.
    ASSERT_NE(list, host_);
    const LRESULT h = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    // The middle of the third row, which is item 2: with a height of 16 this gives y = 40, inside
    // the row from 32 to 47.
    POINT third{5, int16_t(2 * h + h / 2)};
    ClientToScreen(list, &third);
    // A second passes between the two clicks, so they cannot be paired as a double click.
    clock::AdvanceFakeClock(1000);
    user::inject::Click(third.x, third.y);
    Pump();
    EXPECT_FALSE(Dropped(c));
    EXPECT_EQ(Current(c), 2);
    EXPECT_EQ(Text(c), "24 Hours");
    EXPECT_FALSE(IsWindowVisible(list));
    // A click outside a dropped list closes it and keeps the choice.
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    clock::AdvanceFakeClock(1000);
    // This point lies in the host's client area, clear of the box, which ends at 180 across and
    // 140 down.
    const POINT away = At(host_, 500, 400);
    user::inject::Click(away.x, away.y);
    Pump();
    EXPECT_FALSE(Dropped(c));
    EXPECT_EQ(Current(c), 2);
    // No window may still hold the mouse after the list closes, or later clicks would go to the
    // wrong place.
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ComboBoxTest, PressedOnTheArrowAndLetGoOverAnItemChoosesIt)
{
    const HWND c = MakeCombo(CBS_DROPDOWNLIST);
    RECT r;
    GetClientRect(c, &r);
    const POINT arrow = At(c, int16_t(r.right - 5), 5);
    // The button stays down across the pump, so the list must drop on the press and not wait for
    // the release.
    user::inject::ButtonDown(arrow.x, arrow.y);
    Pump();
    ASSERT_TRUE(Dropped(c));
    RECT field;
    GetWindowRect(c, &field);
    const HWND list = WindowFromPoint(POINT{int16_t(field.left + 20), int16_t(field.bottom + 3)});
    const LRESULT h = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    // Half a row below three full rows is the middle of the fourth, item 3.
    POINT last{5, int16_t(3 * h + h / 2)};
    ClientToScreen(list, &last);
    user::inject::MoveMouse(last.x, last.y);
    user::inject::ButtonUp(last.x, last.y);
    Pump();
    EXPECT_FALSE(Dropped(c));
    EXPECT_EQ(Current(c), 3);
    EXPECT_EQ(Codes(c).back(), CBN_CLOSEUP);
}

TEST_F(ComboBoxTest, AnOwnerDrawnDropDownListHasItsFieldDrawnByTheOwner)
{
    std::vector<DRAWITEMSTRUCT> draws;
    // The hook is in place before the box is made because WM_MEASUREITEM comes during creation.
    // Drawing requests are only copied into the list; the empty answer lets default handling go
    // on.
    hook_ = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            LParamTo<MEASUREITEMSTRUCT>(l)->itemHeight = 18;
            return TRUE;
        }
        if (m == WM_DRAWITEM)
            draws.push_back(*LParamTo<DRAWITEMSTRUCT>(l));
        return std::nullopt;
    };
    const HWND c = Make("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 20, 20, 160, 120, 71);
    // Without CBS_HASSTRINGS the box stores the lParam itself as the item's data, so 22 comes back
    // in itemData for item 1.
    SendMessage(c, CB_ADDSTRING, 0, 11);
    SendMessage(c, CB_ADDSTRING, 0, 22);
    SendMessage(c, CB_SETCURSEL, 1, 0);
    Pump();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, ODT_COMBOBOX);
    EXPECT_EQ(draws.back().CtlID, 71u);
    EXPECT_EQ(draws.back().itemID, 1u);
    EXPECT_EQ(draws.back().itemData, 22u);
    EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 0, 0), 18);
    draws.clear();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    size_t listItems = 0;
    // Requests for the field name the combo box in hwndItem, those for the dropped items name
    // another window. Counting the latter leaves out any redraw of the field.
    for (const DRAWITEMSTRUCT& d : draws)
        listItems += d.hwndItem != c ? 1 : 0;
    EXPECT_EQ(listItems, 2u) << "the dropped list's items";
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    // The hook refers to the local draws, so it is removed before that vector goes away.
    hook_ = nullptr;
}

TEST_F(ComboBoxTest, ADropDownHasAnEditWhoseChangesAreNotified)
{
    const HWND c = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    SetFocus(c);
    Pump();
    // In this style the focus passes on to a child edit, yet the parent still gets a single
    // CBN_SETFOCUS from the combo box.
    const HWND edit = GetFocus();
    ASSERT_NE(edit, c);
    EXPECT_EQ(GetParent(edit), c);
    EXPECT_EQ(Codes(c), std::vector<WORD>{CBN_SETFOCUS});
    Forget();
    user::inject::TypeText("8h");
    Pump();
    EXPECT_EQ(Text(c), "8h");
    EXPECT_EQ(Codes(c), (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    // The edit hands the combo box its keys.
    Forget();
    Key(VK_F4);
    EXPECT_TRUE(Dropped(c));
    // "8h" matches no item, so Down starts at item 0. "Standard" has 8 characters, hence the
    // selection from 0 to 8 below.
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(Dropped(c));
    EXPECT_EQ(Text(c), "Standard");
    EXPECT_EQ(SendMessage(c, CB_GETEDITSEL, 0, 0), MAKELONG(0, 8)) << "the chosen text is selected";
    EXPECT_EQ(SendMessage(c, CB_LIMITTEXT, 4, 0), TRUE);
    // Typing while the list is dropped moves its choice to the first item starting so.
    SendMessage(c, CB_LIMITTEXT, 0, 0);
    Key(VK_F4);
    ASSERT_TRUE(Dropped(c));
    // Selecting the whole text makes the typed letters replace "Standard" instead of joining it.
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    user::inject::TypeText("we");
    Pump();
    EXPECT_EQ(Current(c), 3);
    EXPECT_EQ(Text(c), "we") << "what is typed stays";
    Key(VK_ESCAPE);
}

TEST_F(ComboBoxTest, ASimpleComboBoxShowsItsListAlways)
{
    const HWND c = MakeCombo(CBS_SIMPLE);
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_EQ(r.bottom - r.top, 120);
    // The list is part of the window here, so asking it to drop changes nothing and the state
    // stays not dropped.
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_FALSE(Dropped(c));
    SendMessage(c, CB_SETCURSEL, 3, 0);
    EXPECT_EQ(Text(c), "Weekend");
}

TEST_F(ComboBoxTest, MessagesOfTheListAndTheirErrors)
{
    // Sorting gives 24 Hours 0, Night Shift 1, Standard 2 and Weekend 3, whatever the order of
    // adding.
    const HWND c = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT);
    char buffer[64] = {};
    {
        LParamPointer p(buffer);
        EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 0, p.Value()), 8);
    }
    EXPECT_STREQ(buffer, "24 Hours") << "sorted";
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(Current(c), CB_ERR);
    EXPECT_EQ(Text(c), "");
    // A start of -1 searches from the first item. The match needs the whole string but ignores
    // case, while CB_SELECTSTRING below is content with a beginning.
    EXPECT_EQ(SendText(c, CB_FINDSTRINGEXACT, WPARAM(-1), "weekend"), 3);
    EXPECT_EQ(SendText(c, CB_SELECTSTRING, WPARAM(-1), "Ni"), 1);
    EXPECT_EQ(Text(c), "Night Shift");
    EXPECT_EQ(SendMessage(c, CB_LIMITTEXT, 4, 0), FALSE) << "no edit to limit";
    SendMessage(c, CB_SETITEMDATA, 1, 99);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 1, 0), 99);
    SetText(c, "Weekend");
    EXPECT_EQ(Current(c), 3) << "the text chooses its item";
    // A list without an edit can show only its own items, so unknown text is refused and the
    // earlier choice stays.
    EXPECT_EQ(SendText(c, WM_SETTEXT, 0, "Holiday"), CB_ERR);
    EXPECT_EQ(Current(c), 3);
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Current(c), CB_ERR);
}

}  // namespace
}  // namespace controlstest
