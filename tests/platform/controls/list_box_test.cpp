/*
 * Creates list boxes of different styles, drives them with window messages and injected mouse and
 * key input, and compares the answers with plain strings, index vectors and, for tab stops, pixels
 * on the fake screen. Input is injected first and Pump runs before the state is read. Notices to
 * the parent pile up in Codes until Forget clears them, so a test calls Forget before the step it
 * wants to judge alone. The clock is a fake one and moves only when a test advances it.
 */
#include "controls_test_support.h"

#include "platform/gdi/gdi.h"

namespace controlstest {
namespace {

using namespace win;

class ListBoxTest : public ControlsTest {
protected:
    // Height comes before width, so MakeList(style, 100) is 100 high and still 200 wide. The
    // position and the id 60 are fixed, so a test that needs a second list calls Make itself with
    // another place and id.
    HWND MakeList(DWORD style, int16_t h = 120, int16_t w = 200)
    {
        return Make("LISTBOX", "", WS_BORDER | WS_TABSTOP | style, 10, 10, w, h, 60);
    }
    static void Add(HWND list, std::initializer_list<const char*> texts)
    {
        for (const char* t : texts)
            SendText(list, LB_ADDSTRING, 0, t);
    }
    static std::string ItemText(HWND list, int index)
    {
        // LB_GETTEXT is given no buffer size, so an item read here must fit in 255 characters and
        // the terminator.
        char buffer[256] = {};
        LParamPointer p(buffer);
        // A refused index becomes the text <err>, which keeps a failed read apart from an item
        // whose text is empty.
        if (SendMessage(list, LB_GETTEXT, WPARAM(index), p.Value()) == LB_ERR)
            return "<err>";
        return buffer;
    }
    static std::vector<std::string> Items(HWND list)
    {
        std::vector<std::string> out;
        // The count is asked again on each pass. Were the answer LB_ERR, which is -1, the loop
        // would not run and the result would be empty.
        for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i)
            out.push_back(ItemText(list, int(i)));
        return out;
    }
    static std::vector<int16_t> Selected(HWND list)
    {
        // The size of this vector goes along as wParam and caps the answer at 32 indices, so a
        // test with more selected items needs a larger one.
        std::vector<int16_t> out(32, -1);
        LParamPointer p(out.data());
        const LRESULT n = SendMessage(list, LB_GETSELITEMS, WPARAM(out.size()), p.Value());
        // Cuts the vector to the indices filled in. A list without multiple selection answers
        // LB_ERR, which ends up as an empty vector just like a list with nothing selected.
        out.resize(n < 0 ? 0 : size_t(n));
        return out;
    }
    static RECT ItemRect(HWND list, int index)
    {
        RECT r;
        LParamPointer p(&r);
        SendMessage(list, LB_GETITEMRECT, WPARAM(index), p.Value());
        return r;
    }
    void ClickItem(HWND list, int index, uint16_t modifier = 0)
    {
        const RECT r = ItemRect(list, index);
        // Aims 5 pixels inside the left edge and half way down the item: a rectangle from 20 to 40
        // is clicked at y 30. The item has to be scrolled into view already, as nothing here
        // brings it there.
        const POINT p = At(list, int16_t(r.left + 5), int16_t((r.top + r.bottom) / 2));
        // A second passes before each click, so two clicks in a row on one item stay single clicks
        // and no LBN_DBLCLK turns up among the codes.
        clock::AdvanceFakeClock(1000);
        // Zero stands for no modifier. A key that is given goes down before the click and comes up
        // after it, so it cannot affect the next click.
        if (modifier)
            user::inject::KeyDown(modifier);
        user::inject::Click(p.x, p.y);
        if (modifier)
            user::inject::KeyUp(modifier);
        Pump();
    }
};

TEST_F(ListBoxTest, SortedListsOrderCaseInsensitivelyAndOthersKeepTheirOrder)
{
    const HWND sorted = MakeList(LBS_SORT);
    // LB_ADDSTRING answers with the index where the item landed: Alpha goes in front of beta and
    // takes 0, and gamma goes behind both at 2.
    EXPECT_EQ(SendText(sorted, LB_ADDSTRING, 0, "beta"), 0);
    EXPECT_EQ(SendText(sorted, LB_ADDSTRING, 0, "Alpha"), 0);
    EXPECT_EQ(SendText(sorted, LB_ADDSTRING, 0, "gamma"), 2);
    // The list holds Alpha, beta, gamma at this point. BETA equals beta when case is ignored, so
    // it goes in at 2 and pushes gamma to 3.
    EXPECT_EQ(SendText(sorted, LB_ADDSTRING, 0, "BETA"), 2) << "after the equal one";
    EXPECT_EQ(Items(sorted), (std::vector<std::string>{"Alpha", "beta", "BETA", "gamma"}));
    // Starts at x 250, to the right of the first list, which ends at 210, and has no LBS_SORT, so
    // items stay where they are put.
    const HWND plain = Make("LISTBOX", "", WS_BORDER, 250, 10, 100, 100, 61);
    Add(plain, {"b", "a"});
    EXPECT_EQ(SendText(plain, LB_INSERTSTRING, 1, "mid"), 1);
    // An index of -1 appends: the list holds three items, so the new one gets index 3.
    EXPECT_EQ(SendText(plain, LB_INSERTSTRING, WPARAM(-1), "end"), 3);
    EXPECT_EQ(Items(plain), (std::vector<std::string>{"b", "mid", "a", "end"}));
}

TEST_F(ListBoxTest, ASingleSelectionListFollowsClicksAndKeys)
{
    const HWND list = MakeList(LBS_NOTIFY);
    Add(list, {"one", "two", "three", "four"});
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    ClickItem(list, 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), list);
    // The first click also brings the focus, and its notice comes before the one for the
    // selection.
    EXPECT_EQ(Codes(list), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
    Forget();
    ClickItem(list, 2);
    EXPECT_TRUE(Codes(list).empty()) << "no change, no notice";
    user::inject::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    user::inject::PressKey(VK_HOME);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    // The search starts after the current item 0, so it meets "two" at 1 before "three" at 2.
    user::inject::TypeText("t");
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << "the next item with the letter";
    // One notice for each of the three keys since Forget: down, home and the letter.
    EXPECT_EQ(Codes(list), (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
    // Double click
    Forget();
    const RECT r = ItemRect(list, 0);
    const POINT p = At(list, 5, int16_t(r.top + 3));
    clock::AdvanceFakeClock(1000);
    user::inject::DoubleClick(p.x, p.y);
    Pump();
    // Item 1 was selected, so the first press on item 0 changes the selection and the second press
    // reports the double click.
    EXPECT_EQ(Codes(list), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
    // Without LBS_NOTIFY the parent hears only of the focus.
    const HWND quiet = Make("LISTBOX", "", WS_BORDER, 250, 10, 100, 100, 61);
    Add(quiet, {"x", "y"});
    Forget();
    ClickItem(quiet, 1);
    // Shows that the click did reach the list, so a missing LBN_SELCHANGE below cannot come from a
    // click that went astray.
    EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 1);
    for (WORD c : Codes(quiet))
        EXPECT_NE(c, LBN_SELCHANGE);
}

TEST_F(ListBoxTest, SetCurSelRefusesWhatIsNotThere)
{
    const HWND list = MakeList(0);
    Add(list, {"a", "b"});
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR) << "out of range takes the selection away";
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 0), LB_ERR) << "LB_SETSEL is for multiple selection";
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), LB_ERR);
    // With two items the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(ItemText(list, 2), "<err>");
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 9, 0), LB_ERR);
    // An insert position may run from 0 up to the count. With two items 3 is refused and 2
    // appends; the final count of 3 shows that the refused calls neither added nor removed an
    // item.
    EXPECT_EQ(SendText(list, LB_INSERTSTRING, 3, "far"), LB_ERR);
    EXPECT_EQ(SendText(list, LB_INSERTSTRING, 2, "last"), 2) << "right after the end is the end";
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
}

TEST_F(ListBoxTest, AMultipleSelectionListTogglesEachClickedItem)
{
    const HWND list = MakeList(LBS_MULTIPLESEL | LBS_NOTIFY);
    Add(list, {"a", "b", "c", "d", "e"});
    ClickItem(list, 3);
    ClickItem(list, 1);
    ClickItem(list, 4);
    ClickItem(list, 3);
    // Item 3 was clicked twice and is off again. The indices come back in ascending order, not in
    // the order of the clicks 1 and 4 came in.
    EXPECT_EQ(Selected(list), (std::vector<int16_t>{1, 4}));
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 3, 0), 0);
    // LB_SETCURSEL belongs to single selection lists and is refused here, the counterpart of
    // LB_SETSEL being refused by a single selection list.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 0, 0), LB_ERR);
    // Select all, then the space bar toggles the item with the focus.
    SendMessage(list, LB_SETSEL, TRUE, MAKELPARAM(WORD(-1), 0));
    // The -1 in the low word of lParam addresses all the items at once, hence 5.
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 5);
    user::inject::PressKey(VK_UP);  // moves the focus only
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 5);
    // The last click left the focus on item 3 and the up key moved it to 2, so the space bar
    // clears item 2 and leaves the other four selected.
    user::inject::PressKey(VK_SPACE);
    Pump();
    EXPECT_EQ(Selected(list), (std::vector<int16_t>{0, 1, 3, 4}));
}

TEST_F(ListBoxTest, AnExtendedSelectionListTakesRangesWithShiftAndSinglesWithControl)
{
    const HWND list = MakeList(LBS_EXTENDEDSEL | LBS_NOTIFY);
    Add(list, {"a", "b", "c", "d", "e", "f"});
    ClickItem(list, 1);
    EXPECT_EQ(Selected(list), (std::vector<int16_t>{1}));
    // The plain click on 1 set the anchor, and shift selects everything from there to the clicked
    // item: 1, 2 and 3.
    ClickItem(list, 3, VK_SHIFT);
    EXPECT_EQ(Selected(list), (std::vector<int16_t>{1, 2, 3}));
    // Control changes the clicked item alone: 5 joins the range, and the next click takes 2 out of
    // the middle.
    ClickItem(list, 5, VK_CONTROL);
    EXPECT_EQ(Selected(list), (std::vector<int16_t>{1, 2, 3, 5}));
    ClickItem(list, 2, VK_CONTROL);
    EXPECT_EQ(Selected(list), (std::vector<int16_t>{1, 3, 5}));
    // A click without a modifier drops the whole selection, takes only its own item and makes it
    // the new anchor.
    ClickItem(list, 0);
    EXPECT_EQ(Selected(list), (std::vector<int16_t>{0}));
    // The anchor stays at 0 while the moving end goes to 1 and then 2, so the range grows by one
    // item with each press.
    user::inject::PressKey(VK_DOWN, VK_SHIFT);
    user::inject::PressKey(VK_DOWN, VK_SHIFT);
    Pump();
    EXPECT_EQ(Selected(list), (std::vector<int16_t>{0, 1, 2}));
    // Without shift the move starts from the moving end at 2, not from the anchor, and leaves 3 as
    // the only selected item.
    user::inject::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(Selected(list), (std::vector<int16_t>{3}));
}

TEST_F(ListBoxTest, FindingItemsByTheirStartOrWholeTextWrapsFromTheGivenItem)
{
    const HWND list = MakeList(0);
    Add(list, {"Design", "Build", "Debug", "Deliver"});
    struct Case {
        UINT message;
        // The search begins with the item after this one, so -1 begins at the top of the list.
        int16_t start;
        const char* text;
        LRESULT expected;
    };
    // "de" from 0 skips Design itself and finds Debug at 2; from 3 it runs past the end and comes
    // back to Design at 0. Case is ignored in both kinds of search, but the exact one wants the
    // whole text, so "deb" fails where "debug" succeeds.
    const Case cases[] = {
        {LB_FINDSTRING, -1, "de", 0},     {LB_FINDSTRING, 0, "de", 2},          {LB_FINDSTRING, 3, "de", 0},
        {LB_FINDSTRING, -1, "x", LB_ERR}, {LB_FINDSTRINGEXACT, -1, "debug", 2}, {LB_FINDSTRINGEXACT, -1, "deb", LB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendText(list, c.message, WPARAM(c.start), c.text), c.expected) << c.text << " from " << c.start;
    // Finds by the start of the text as LB_FINDSTRING does, and selects what it found as well.
    EXPECT_EQ(SendText(list, LB_SELECTSTRING, WPARAM(-1), "bu"), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListBoxTest, DeletingAndResettingKeepTheSelectionOnTheSameItem)
{
    const HWND list = MakeList(0);
    Add(list, {"a", "b", "c", "d"});
    SendMessage(list, LB_SETCURSEL, 2, 0);
    SendMessage(list, LB_SETITEMDATA, 2, 0x12345678);
    // The answer is the number of items left. With "a" gone, "c" moves from 2 to 1, and both the
    // selection and its item data have to move with it.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0x12345678);
    // This deletes the selected item itself, and the selection does not pass on to a neighbour.
    SendMessage(list, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, TabStopsInDialogUnitsPlaceTheColumnsOfATabularList)
{
    const HWND list = MakeList(LBS_USETABSTOPS, 120, 400);
    const int16_t stops[] = {40, 120};
    {
        // The inner block keeps the pointer wrapper alive for just the one message that uses it.
        LParamPointer p(stops);
        EXPECT_EQ(SendMessage(list, LB_SETTABSTOPS, 2, p.Value()), TRUE);
    }
    SendText(list, LB_ADDSTRING, 0, "\tX\tY");
    Pump();
    const HDC dc = GetDC(list);
    // The list was given no font and draws in the system font, so the widths have to be measured
    // in that font too.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(list, dc);
    // A horizontal dialog unit is a quarter of the average character width. With an average of 8
    // the stops 40 and 120 give 80 and 240 pixels, and the 2 pixels added in front make them 82
    // and 242.
    const int16_t x1 = int16_t(2 + 40 * tm.tmAveCharWidth / 4);
    const int16_t x2 = int16_t(2 + 120 * tm.tmAveCharWidth / 4);
    const RECT r = ItemRect(list, 0);
    const auto& screen = user::CurrentScreen();
    // Counts the black pixels over the full height of the item, from the first column up to but
    // not including the last. The mask leaves out the top byte, which is no part of the colour.
    auto inkBetween = [&](int16_t from, int16_t to) {
        int n = 0;
        for (int16_t x = from; x < to; ++x)
            for (int16_t y = r.top; y < r.bottom; ++y) {
                const POINT p = At(list, x, y);
                if ((screen.PixelAt(p.x, p.y) & 0xFFFFFF) == 0)
                    ++n;
            }
        return n;
    };
    EXPECT_EQ(inkBetween(0, int16_t(x1 - 1)), 0) << "nothing before the first stop";
    // One maximum character width is enough room for the whole X, so the stretch after it up to
    // the second stop has to be blank.
    EXPECT_GT(inkBetween(x1, int16_t(x1 + tm.tmMaxCharWidth)), 0) << "X at the first stop";
    EXPECT_EQ(inkBetween(int16_t(x1 + tm.tmMaxCharWidth + 1), int16_t(x2 - 1)), 0);
    EXPECT_GT(inkBetween(x2, int16_t(x2 + tm.tmMaxCharWidth)), 0) << "Y at the second stop";
}

TEST_F(ListBoxTest, ALongListScrollsToKeepTheChosenItemInView)
{
    const HWND list = MakeList(WS_VSCROLL | LBS_NOTIFY, 100);
    // Thirty items are more than 100 pixels can show, so the list needs its scroll bar.
    for (int i = 0; i < 30; ++i)
        SendText(list, LB_ADDSTRING, 0, "item " + std::to_string(100 + i));
    Pump();
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    SendMessage(list, LB_SETCURSEL, 20, 0);
    // The exact top index depends on the item height, so the test asks only that item 20 is not
    // above the top and that its lower edge lies inside the client area.
    const LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
    EXPECT_LE(top, 20);
    const RECT r = ItemRect(list, 20);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_LE(r.bottom, client.bottom);
    // The bar counts in items: its position is the index of the top item.
    EXPECT_EQ(GetScrollPos(list, SB_VERT), top);
    SendMessage(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, 99, 0), LB_ERR);
    // A short list needs no bar.
    const HWND shortList = Make("LISTBOX", "", WS_BORDER | WS_VSCROLL, 250, 10, 100, 100, 61);
    Add(shortList, {"a"});
    Pump();
    // The style bit itself is taken away while everything fits, although the list was created with
    // it.
    EXPECT_FALSE(GetWindowLong(shortList, GWL_STYLE) & WS_VSCROLL);
    // Unless it keeps its bar, arrows off, while all fits.
    const HWND keeps = Make("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL, 250, 150, 100, 100, 62);
    Add(keeps, {"a"});
    EXPECT_TRUE(GetWindowLong(keeps, GWL_STYLE) & WS_VSCROLL);
    // One item fits, so both arrows are off; twenty more overflow the 100 pixels and turn them on
    // again.
    EXPECT_EQ(user::WindowScrollBarDisabledArrows(keeps, true), ESB_DISABLE_BOTH);
    for (int i = 0; i < 20; ++i)
        SendText(keeps, LB_ADDSTRING, 0, "more");
    EXPECT_EQ(user::WindowScrollBarDisabledArrows(keeps, true), ESB_ENABLE_BOTH);
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheParent)
{
    std::vector<DRAWITEMSTRUCT> draws;
    // Set before the list exists, because the parent is asked for heights as items are added. The
    // hook stays in place for the second list further down as well.
    hook_ = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            auto* mi = LParamTo<MEASUREITEMSTRUCT>(l);
            // The item data decides the height: 7 gives 40, anything else gives 20.
            mi->itemHeight = mi->itemData == 7 ? 40 : 20;
            return TRUE;
        }
        if (m == WM_DRAWITEM)
            draws.push_back(*LParamTo<DRAWITEMSTRUCT>(l));
        return std::nullopt;
    };
    const HWND list = MakeList(LBS_OWNERDRAWVARIABLE);
    // Without LBS_HASSTRINGS the lParam is no string pointer but the item data itself, here 5 and
    // then 7.
    SendMessage(list, LB_ADDSTRING, 0, 5);
    SendMessage(list, LB_ADDSTRING, 0, 7);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    Pump();
    EXPECT_EQ(ItemRect(list, 0).bottom, 20);
    EXPECT_EQ(ItemRect(list, 1).top, 20);
    // Item 0 takes 0 to 20, and item 1 with its 40 pixels takes 20 to 60.
    EXPECT_EQ(ItemRect(list, 1).bottom, 60);
    ASSERT_GE(draws.size(), 2u);
    // The latest drawing is looked at because it shows item 1 in its selected state.
    const DRAWITEMSTRUCT& second = draws[draws.size() - 1];
    EXPECT_EQ(second.CtlType, ODT_LISTBOX);
    EXPECT_EQ(second.itemID, 1u);
    EXPECT_EQ(second.itemData, 7u);
    EXPECT_TRUE(second.itemState & ODS_SELECTED);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 7);

    const HWND fixed = Make("LISTBOX", "", WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 250, 10, 100, 200, 61);
    SendText(fixed, LB_ADDSTRING, 0, "kept");
    // The height comes from the same hook, whose answer for item data other than 7 is 20.
    EXPECT_EQ(SendMessage(fixed, LB_GETITEMHEIGHT, 0, 0), 20);
    // LBS_HASSTRINGS makes the list keep the text although the parent does the drawing.
    EXPECT_EQ(ItemText(fixed, 0), "kept");
}

TEST_F(ListBoxTest, AMultiColumnListRunsItemsDownThenAcross)
{
    const HWND list = MakeList(LBS_MULTICOLUMN, 100, 300);
    SendMessage(list, LB_SETCOLUMNWIDTH, 80, 0);
    for (int i = 0; i < 12; ++i)
        SendText(list, LB_ADDSTRING, 0, std::to_string(i));
    const LRESULT h = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    RECT client;
    GetClientRect(list, &client);
    // Only whole rows count: a client height of 98 with items 16 high gives 6 rows, so item 6
    // would head the second column.
    const int rows = int(client.bottom / h);
    // With a single row, item rows + 1 would fall into the third column and the steps below would
    // not hold.
    ASSERT_GT(rows, 1);
    const RECT second = ItemRect(list, rows);
    EXPECT_EQ(second.left, 80);
    EXPECT_EQ(second.top, 0);
    ClickItem(list, rows + 1);
    // Item rows + 1 is the second one in the second column. The left key goes back by a whole
    // column, which leads to item 1.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), rows + 1);
    user::inject::PressKey(VK_LEFT);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << "left goes to the column before";
}

}  // namespace
}  // namespace controlstest
