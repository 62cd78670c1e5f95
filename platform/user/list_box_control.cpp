// The "LISTBOX" class: single, multiple and extended selection, sorted or in the given order,
// columns by tab stops (LBS_USETABSTOPS, LB_SETTABSTOPS in dialog units), owner-drawn items of
// fixed or variable height, several columns side by side, and the vertical or horizontal
// scroll bar. Its twin "ComboLBox" is the list a combo box drops down.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/combo_list.h"
#include "platform/user/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace win::user {

namespace {

// One entry of a list. In a list without strings the value passed by the program lives in data and
// text stays empty. The selected flag counts in multiple and extended lists; a single-selection
// list goes by ListState::current instead.
struct Item {
    std::string text;
    DWORD data = 0;
    bool selected = false;
    // Zero means "use ListState::itemHeight"; ItemHeight() makes that choice.
    int16_t height = 0;  // owner-drawn items of variable height
};

// All that one list window remembers between messages. Indexes count from 0 and -1 stands for
// none, so Insert and Delete must shift current, caret and anchor along with the items they move.
struct ListState {
    std::vector<Item> items;
    int32_t top = 0;       // the first item shown
    int32_t caret = -1;    // the item with the focus rectangle
    int32_t anchor = -1;   // where an extended selection with Shift starts
    int32_t current = -1;  // the one selected item of a single-selection list
    HFONT font = 0;
    // Height of an item without one of its own: the font height, the owner's answer to
    // WM_MEASUREITEM, or the value set by LB_SETITEMHEIGHT.
    int16_t itemHeight = 16;
    // Zero makes a column as wide as the client area.
    int16_t columnWidth = 0;
    std::vector<int16_t> tabStops;  // pixels
    int16_t horizontalExtent = 0;
    bool focused = false;
    // The button went down in this list and is not yet up; a plain list ignores mouse moves
    // without it.
    bool tracking = false;
    bool comboList = false;
    bool vscroll = false;  // made with a window scroll bar, shown only when the items need it
    bool hscroll = false;
    HWND combo = 0;  // the combo box a dropped list belongs to
};

// One table serves both window classes. An entry is made on WM_NCCREATE and dropped on
// WM_NCDESTROY, so a lookup outside that span finds nothing.
ControlTable<ListState>& Lists()
{
    static ControlTable<ListState> table;
    return table;
}

// This and the tests below read the style afresh at each call, so nothing about the kind of list
// is cached except the two scroll bar flags and comboList.
DWORD StyleOf(HWND window) { return DWORD(GetWindowLong(window, GWL_STYLE)); }
bool IsMulti(HWND window) { return (StyleOf(window) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool IsExtended(HWND window) { return (StyleOf(window) & LBS_EXTENDEDSEL) != 0; }
bool IsOwnerDraw(HWND window) { return (StyleOf(window) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// An owner-drawn list without LBS_HASSTRINGS holds bare DWORD values, which cannot be searched,
// sorted by text or read back as text.
bool HasStrings(HWND window) { return !IsOwnerDraw(window) || (StyleOf(window) & LBS_HASSTRINGS); }
bool IsMultiColumn(HWND window) { return (StyleOf(window) & LBS_MULTICOLUMN) != 0; }
int32_t Count(const ListState& s) { return int32_t(s.items.size()); }

// The control the owner knows: the list itself, or the combo box whose list it is.
HWND OwnerControl(HWND window, const ListState& s) { return s.comboList && s.combo ? s.combo : window; }

// Where notifications go: the parent, or the combo box of a dropped list.
void Notify(HWND window, const ListState& s, WORD code)
{
    // Focus changes are reported even without LBS_NOTIFY; the other codes of a plain list need
    // that style.
    const bool always = code == LBN_SETFOCUS || code == LBN_KILLFOCUS;
    if (s.comboList) {
        // A dropped list reports to its combo box whatever its own LBS_NOTIFY says, but not once
        // that window is gone. The WM_COMMAND is packed the 16-bit way: id in wParam, window and
        // code in lParam.
        if (s.combo && IsWindow(s.combo))
            SendMessage(s.combo, WM_COMMAND, WPARAM(GetDlgCtrlID(window)), MAKELPARAM(window, code));
        return;
    }
    if (always || (StyleOf(window) & LBS_NOTIFY))
        NotifyParent(window, code);
}

// Sets the common item height from the control's font. The old font goes back into the DC before
// the DC is released, so the control's font is not left selected there.
void MeasureFont(HWND window, ListState& s)
{
    const HDC dc = GetDC(window);
    const HFONT old = SelectControlFont(dc, s.font);
    s.itemHeight = FontHeight(dc);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

// An index outside the list gives the common height instead of failing. ItemRect on an empty list
// and LB_GETITEMHEIGHT with an unchecked index depend on that.
int16_t ItemHeight(const ListState& s, int32_t index)
{
    if (index >= 0 && index < Count(s) && s.items[size_t(index)].height > 0)
        return s.items[size_t(index)].height;
    return s.itemHeight;
}

RECT Client(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    return r;
}

// Counts whole rows: a client height of 100 with items of 16 gives 6. The result is at least 1
// because callers divide by it, and the item height is held to at least 1 for the same reason.
int32_t RowsPerColumn(HWND window, const ListState& s)
{
    return std::max<int32_t>(1, Client(window).bottom / std::max<int16_t>(1, s.itemHeight));
}

int32_t ColumnWidth(HWND window, const ListState& s)
{
    return s.columnWidth > 0 ? s.columnWidth : std::max<int32_t>(1, Client(window).right);
}

// How many whole items fit from the top one down.
int32_t VisibleCount(HWND window, const ListState& s)
{
    const RECT c = Client(window);
    // With several columns just the whole ones count: 6 rows, a client width of 200 and columns of
    // 80 give 6 * 2 = 12.
    if (IsMultiColumn(window))
        return RowsPerColumn(window, s) * std::max<int32_t>(1, c.right / ColumnWidth(window, s));
    // Heights are added up one by one since they may differ. An item ending exactly on the bottom
    // edge still counts: with a client height of 50 and items of 16, y runs 16, 32, 48, then 64
    // ends the loop, so 3 fit.
    int32_t y = 0, n = 0;
    for (int32_t i = s.top; i < Count(s); ++i) {
        y += ItemHeight(s, i);
        if (y > c.bottom)
            break;
        ++n;
    }
    // Never less than 1, so that paging and MakeVisible still move when even the first item is too
    // tall for the client area.
    return std::max<int32_t>(1, n + (n == 0 ? 1 : 0));
}

// Gives an item's place in client coordinates, also for items scrolled out of sight, which may lie
// at negative coordinates. Index 0 is accepted for an empty list and gives the place a first item
// would take. On false, out is left untouched.
bool ItemRect(HWND window, const ListState& s, int32_t index, RECT* out)
{
    if (index < 0 || index >= std::max<int32_t>(Count(s), 1))
        return false;
    const RECT c = Client(window);
    if (IsMultiColumn(window)) {
        const int32_t rows = RowsPerColumn(window, s);
        // Division in C++ rounds toward zero, so items before the top one need a correction to
        // land in the column to the left. With 5 rows and index - top = -1, the quotient 0 becomes
        // column -1, and the row is then -1 + 5 = 4, the last of that column.
        const int32_t column = (index - s.top) / rows - ((index - s.top) % rows < 0 ? 1 : 0);
        const int32_t row = index - s.top - column * rows;
        const int32_t w = ColumnWidth(window, s);
        *out = MakeRect(column * w, row * s.itemHeight, column * w + w, (row + 1) * s.itemHeight);
        return true;
    }
    // Sums the heights between the top item and this one, downward or upward. With top 3, index 1
    // and heights of 16, y ends at -32.
    int32_t y = 0;
    if (index >= s.top)
        for (int32_t i = s.top; i < index; ++i)
            y += ItemHeight(s, i);
    else
        for (int32_t i = index; i < s.top; ++i)
            y -= ItemHeight(s, i);
    *out = MakeRect(0, y, c.right, y + ItemHeight(s, index));
    return true;
}

// The reverse of ItemRect: the item under a client point, or -1 where there is none, such as below
// the last item.
int32_t ItemAt(HWND window, const ListState& s, POINT p)
{
    const RECT c = Client(window);
    if (IsMultiColumn(window)) {
        const int32_t rows = RowsPerColumn(window, s);
        const int32_t column = std::max<int32_t>(0, p.x) / ColumnWidth(window, s);
        // A strip too low for a whole row belongs to the last row: with a height of 100 and items
        // of 16 there are 6 rows, and y = 98 gives 6, clamped to 5. Without the clamp it would hit
        // the first item of the next column.
        const int32_t row = std::clamp<int32_t>(p.y / std::max<int16_t>(1, s.itemHeight), 0, rows - 1);
        const int32_t index = s.top + column * rows + row;
        return index < Count(s) ? index : -1;
    }
    // A point above the list means the item just before the top one, or the first item when
    // nothing is scrolled.
    if (p.y < 0)
        return s.top > 0 ? s.top - 1 : (Count(s) ? 0 : -1);
    int32_t y = 0;
    for (int32_t i = s.top; i < Count(s); ++i) {
        y += ItemHeight(s, i);
        if (p.y < y)
            return i;
    }
    (void)c;
    return -1;
}

int32_t MaxTop(HWND window, const ListState& s);

// Brings range and thumb in line with the items. It has to run after whatever changes the item
// count, the heights, the client size or the top item; SetTop calls it even when the top stays
// put.
void UpdateScrollBar(HWND window, ListState& s)
{
    if (IsMultiColumn(window)) {
        const int32_t rows = RowsPerColumn(window, s);
        // The horizontal bar counts in columns, not items. With 23 items and 6 rows there are (23
        // + 5) / 6 = 4 columns; if 2 are shown the range is 0 to 2, and top item 6 puts the thumb
        // at 1. ScrollCode multiplies by the rows again on the way back.
        const int32_t columns = (Count(s) + rows - 1) / rows;
        const int32_t shown = std::max<int32_t>(1, Client(window).right / ColumnWidth(window, s));
        if (s.hscroll) {
            SetScrollRange(window, SB_HORZ, 0, int16_t(std::max<int32_t>(0, columns - shown)), FALSE);
            SetScrollPos(window, SB_HORZ, int16_t(s.top / rows), TRUE);
        }
        return;
    }
    // A list made without a vertical bar is left alone, as setting a range could bring one into
    // sight.
    if (!s.vscroll)
        return;
    const int32_t maxTop = MaxTop(window, s);
    // An empty range of 0 to 0 would hide the bar, so the style that keeps it visible gets a range
    // of 0 to 1 with both arrows disabled.
    if (maxTop == 0 && (StyleOf(window) & LBS_DISABLENOSCROLL)) {
        // Kept in sight with its arrows off while every item fits.
        SetScrollRange(window, SB_VERT, 0, 1, FALSE);
        SetScrollPos(window, SB_VERT, 0, FALSE);
        EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH);
        return;
    }
    // An earlier call may have turned the arrows off while everything fitted, so they are turned
    // on again before the real range is set.
    if (StyleOf(window) & LBS_DISABLENOSCROLL)
        EnableScrollBar(window, SB_VERT, ESB_ENABLE_BOTH);
    SetScrollRange(window, SB_VERT, 0, int16_t(std::min<int32_t>(0x7FFF, maxTop)), FALSE);
    SetScrollPos(window, SB_VERT, int16_t(s.top), TRUE);
}

// The furthest top item that scrolling allows.
int32_t MaxTop(HWND window, const ListState& s)
{
    if (IsMultiColumn(window)) {
        const int32_t rows = RowsPerColumn(window, s);
        // With several columns the last column may become the first one shown: 23 items in 6 rows
        // give 22 / 6 * 6 = 18. The max covers an empty list with one row, where the sum gives -1.
        return std::max<int32_t>(0, (Count(s) - 1) / rows * rows);
    }
    // Takes items from the end as long as they fit. With 10 items of 16 and a client height of 50,
    // room goes 34, 18, 2 and the answer is 7: items 7 to 9 fill the list without a gap below.
    int32_t lastTop = Count(s);
    int32_t room = Client(window).bottom;
    while (lastTop > 0 && room - ItemHeight(s, lastTop - 1) >= 0)
        room -= ItemHeight(s, --lastTop);
    return lastTop;
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// The way to scroll: it accepts any number, limits it, and repaints if the top really moves.
// Passing the present s.top is useful too, as it fits the top again after the client size or the
// item count has changed.
void SetTop(HWND window, ListState& s, int32_t top)
{
    top = std::clamp<int32_t>(top, 0, std::max<int32_t>(0, MaxTop(window, s)));
    // The top item must start a column, because RowsPerColumn and the scroll bar position count
    // from there. With 6 rows, 8 becomes 6.
    if (IsMultiColumn(window))
        top -= top % RowsPerColumn(window, s);
    if (top != s.top) {
        s.top = top;
        Redraw(window);
    }
    UpdateScrollBar(window, s);
}

// Scrolls no more than needed: an item above becomes the first one shown, an item below comes in
// at the far end, and one already in view causes no move. An index of -1, as Select passes when it
// clears the selection, does nothing.
void MakeVisible(HWND window, ListState& s, int32_t index)
{
    if (index < 0 || index >= Count(s))
        return;
    if (index < s.top) {
        SetTop(window, s, index);
    } else {
        const int32_t visible = VisibleCount(window, s);
        if (index >= s.top + visible) {
            // Puts the item in the last visible column. With 6 rows, 12 items in view and index
            // 13, 13 - 12 + 6 = 7, which SetTop rounds down to 6, so items 6 to 17 are shown.
            if (IsMultiColumn(window))
                SetTop(window, s, index - visible + RowsPerColumn(window, s));
            else {
                // Back from the item until the list is full.
                int32_t top = index, room = Client(window).bottom - ItemHeight(s, index);
                // Subtracting a count would be wrong with heights that differ, so they are summed.
                // For index 9, items of 16 and a client height of 50, room goes from 34 to 18 to 2
                // and the top becomes 7.
                while (top > 0 && room - ItemHeight(s, top - 1) >= 0)
                    room -= ItemHeight(s, --top);
                SetTop(window, s, top);
            }
        }
    }
}

// ---- Painting -----------------------------------------------------------------------------------

void DrawItem(HWND window, HDC dc, const ListState& s, int32_t index, const RECT& r)
{
    const Item& item = s.items[size_t(index)];
    // The two selection models meet here: flags on the items for multiple lists, the current index
    // for single ones.
    const bool selected = IsMulti(window) ? item.selected : index == s.current;
    // The owner paints the whole item, focus mark included, so nothing below runs for it. The
    // structure is on the stack and valid just for the length of the message.
    if (IsOwnerDraw(window)) {
        DRAWITEMSTRUCT d;
        d.CtlType = s.comboList ? ODT_COMBOBOX : ODT_LISTBOX;
        d.CtlID = UINT(GetDlgCtrlID(s.comboList ? s.combo : window));
        d.itemID = UINT(index);
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = (selected ? ODS_SELECTED : 0) | (s.focused && index == s.caret ? ODS_FOCUS : 0) |
                      (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
        d.hwndItem = window;
        d.hDC = dc;
        d.rcItem = r;
        d.itemData = item.data;
        // A dropped list is drawn by the parent of its combo box, under the combo box's id, since
        // that is the control the program knows.
        const HWND owner = s.comboList ? GetParent(s.combo) : GetParent(window);
        LParamPointer pointer(&d);
        if (owner)
            SendMessage(owner, WM_DRAWITEM, WPARAM(d.CtlID), pointer.Value());
        return;
    }
    // Paint sets the colours once for the whole loop, so a highlighted item has to put them back
    // or the items after it would be drawn in highlight colours.
    const COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
    if (selected) {
        FillColor(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    }
    SetBkMode(dc, TRANSPARENT);
    const int16_t x = int16_t(r.left + 2);
    const int16_t y = int16_t(r.top + std::max<int32_t>(0, (r.bottom - r.top - s.itemHeight) / 2));
    // The clip region keeps long text inside its own item or column. Saving and restoring the DC
    // around it stops the regions of successive items from intersecting down to nothing.
    SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    if (StyleOf(window) & LBS_USETABSTOPS) {
        // The last argument measures the tab stops from the start of the text instead of the
        // window's edge, so they line up in every column of the list.
        TabbedTextOut(dc, x, y, item.text.data(), int16_t(item.text.size()), int16_t(s.tabStops.size()),
                      s.tabStops.empty() ? nullptr : s.tabStops.data(), x);
    } else {
        TextOut(dc, x, y, item.text.data(), int16_t(item.text.size()));
    }
    RestoreDC(dc, -1);
    // RestoreDC went back to the state at SaveDC, which already had the highlight colours, so the
    // original ones are still to be set here.
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    if (s.focused && index == s.caret && !s.comboList)
        DrawFocusRect(dc, &r);
}

void Paint(HWND window, HDC dc, ListState& s)
{
    const RECT c = Client(window);
    const HFONT old = SelectControlFont(dc, s.font);
    const HBRUSH back = ControlColors(window, dc, CTLCOLOR_LISTBOX);
    // WM_ERASEBKGND does no erasing, so this fill is what clears old items and the space below the
    // last one.
    FillRect(dc, &c, back);
    // Comes after ControlColors so that the grey is not replaced by a text colour set there. A
    // selected item still switches to the highlight text colour in DrawItem.
    if (!IsWindowEnabled(window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    for (int32_t i = s.top; i < Count(s); ++i) {
        RECT r;
        ItemRect(window, s, i, &r);
        // In a single column the first item below the client area ends the loop. With several
        // columns a later item may start again at the top of the next one, so there only the right
        // edge ends it.
        if (r.top >= c.bottom && !IsMultiColumn(window))
            break;
        if (r.left >= c.right)
            break;
        DrawItem(window, dc, s, i, r);
    }
    // An empty list that has the focus still shows where it is.
    if (s.focused && s.items.empty() && !s.comboList) {
        RECT r = MakeRect(0, 0, c.right, s.itemHeight);
        DrawFocusRect(dc, &r);
    }
    SelectObject(dc, old);
}

// ---- Contents -----------------------------------------------------------------------------------

void Measure(HWND window, ListState& s, int32_t index)
{
    if (!(StyleOf(window) & LBS_OWNERDRAWVARIABLE))
        return;
    MEASUREITEMSTRUCT m;
    m.CtlType = s.comboList ? ODT_COMBOBOX : ODT_LISTBOX;
    m.CtlID = UINT(GetDlgCtrlID(OwnerControl(window, s)));
    m.itemID = UINT(index);
    m.itemHeight = UINT(s.itemHeight);
    m.itemData = s.items[size_t(index)].data;
    LParamPointer pointer(&m);
    if (const HWND parent = GetParent(OwnerControl(window, s)))
        SendMessage(parent, WM_MEASUREITEM, WPARAM(m.CtlID), pointer.Value());
    s.items[size_t(index)].height = int16_t(std::clamp<UINT>(m.itemHeight, 1, 255));
}

// Adds an item and returns its index. An at outside the list, such as the -1 of LB_ADDSTRING,
// means the end; with sorted set and strings present, at is worked out from the text instead.
LRESULT Insert(HWND window, ListState& s, int32_t at, LPARAM lParam, bool sorted)
{
    // Messages carry indexes as signed 16-bit numbers, so the count must stay within that range.
    if (Count(s) >= 0x7FFE)
        return LB_ERRSPACE;
    Item item;
    // Strings are copied, so the caller's buffer is free afterwards, and a null pointer gives an
    // empty text. Without strings lParam itself is the item's value.
    if (HasStrings(window)) {
        const char* text = LParamTo<const char>(lParam);
        item.text = text ? text : "";
    } else {
        item.data = DWORD(lParam);
    }
    if (sorted && HasStrings(window)) {
        // After the last item that does not come later, case aside.
        const auto after = std::upper_bound(s.items.begin(), s.items.end(), item, [](const Item& a, const Item& b) {
            return strcasecmp(a.text.c_str(), b.text.c_str()) < 0;
        });
        at = int32_t(after - s.items.begin());
    }
    if (at < 0 || at > Count(s))
        at = Count(s);
    s.items.insert(s.items.begin() + at, std::move(item));
    // The item that stood at this place has moved down by one, hence >= and not >. A value of -1
    // stays as it is, since at is 0 or more by now.
    if (s.current >= at)
        ++s.current;
    if (s.caret >= at)
        ++s.caret;
    if (s.anchor >= at)
        ++s.anchor;
    Measure(window, s, at);
    UpdateScrollBar(window, s);
    Redraw(window);
    return at;
}

// Lets the owner release what belongs to an item's data. It reads the item, so it must run before
// the item is erased.
void TellDeleted(HWND window, const ListState& s, int32_t index)
{
    if (!IsOwnerDraw(window))
        return;
    DELETEITEMSTRUCT d;
    d.CtlType = s.comboList ? ODT_COMBOBOX : ODT_LISTBOX;
    d.CtlID = UINT(GetDlgCtrlID(OwnerControl(window, s)));
    d.itemID = UINT(index);
    d.hwndItem = OwnerControl(window, s);
    d.itemData = s.items[size_t(index)].data;
    LParamPointer pointer(&d);
    if (const HWND parent = GetParent(OwnerControl(window, s)))
        SendMessage(parent, WM_DELETEITEM, WPARAM(d.CtlID), pointer.Value());
}

// Returns the number of items left, or LB_ERR for an index outside the list.
LRESULT Delete(HWND window, ListState& s, int32_t index)
{
    if (index < 0 || index >= Count(s))
        return LB_ERR;
    TellDeleted(window, s, index);
    s.items.erase(s.items.begin() + index);
    // An index to the deleted item becomes none, and one behind it follows its item: after
    // deleting 3, a current of 5 becomes 4.
    auto shift = [&](int32_t& v) {
        if (v == index)
            v = -1;
        else if (v > index)
            --v;
    };
    shift(s.current);
    shift(s.caret);
    shift(s.anchor);
    if (s.top >= Count(s))
        s.top = std::max<int32_t>(0, Count(s) - 1);
    // With fewer items the furthest allowed top may be lower, so the present one is passed through
    // the limits again.
    SetTop(window, s, s.top);
    UpdateScrollBar(window, s);
    Redraw(window);
    return Count(s);
}

void Reset(HWND window, ListState& s)
{
    // The owner hears of the items while the list is still whole, so the indexes it gets are the
    // ones it knows.
    for (int32_t i = 0; i < Count(s); ++i)
        TellDeleted(window, s, i);
    s.items.clear();
    s.top = 0;
    s.current = s.caret = s.anchor = -1;
    UpdateScrollBar(window, s);
    Redraw(window);
}

// Searches without regard to case, either for the whole text or for a beginning. It starts behind
// start, wraps round and tries start itself last: with 5 items and start 3 the order is 4, 0, 1,
// 2, 3. A start outside the list begins at item 0.
int32_t Find(const ListState& s, int32_t start, const char* text, bool exact)
{
    if (!text || s.items.empty())
        return -1;
    const size_t n = std::strlen(text);
    const int32_t count = Count(s);
    const int32_t first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = (first + k) % count;
        const std::string& t = s.items[size_t(i)].text;
        if (exact ? strcasecmp(t.c_str(), text) == 0 : strncasecmp(t.c_str(), text, n) == 0)
            return i;
    }
    return -1;
}

// ---- Selection ----------------------------------------------------------------------------------

void SetCaret(HWND window, ListState& s, int32_t index)
{
    if (index == s.caret)
        return;
    s.caret = index;
    Redraw(window);
}

// Single selection: the current item. Returns whether it changed.
bool Select(HWND window, ListState& s, int32_t index)
{
    // An index past the end clears the selection. The caret then stays where it was, so the arrow
    // keys go on from there.
    if (index >= Count(s))
        index = -1;
    const bool changed = s.current != index;
    s.current = index;
    if (index >= 0)
        s.caret = index;
    if (changed)
        Redraw(window);
    // Runs even if the selection is unchanged, so choosing the current item again brings it back
    // into view. Telling the parent is left to the callers: clicks and keys do it, LB_SETCURSEL
    // does not.
    MakeVisible(window, s, index);
    return changed;
}

// Selects from one index to another, given in either order. With only set, items outside the range
// lose their selection; otherwise they keep it. If item 0 is selected, the range 4 to 2 leaves 2,
// 3 and 4 with only, and 0, 2, 3 and 4 without. Returns whether any flag changed.
bool SelectRange(HWND window, ListState& s, int32_t from, int32_t to, bool only)
{
    if (from > to)
        std::swap(from, to);
    bool changed = false;
    for (int32_t i = 0; i < Count(s); ++i) {
        const bool want = (i >= from && i <= to) ? true : (only ? false : s.items[size_t(i)].selected);
        if (s.items[size_t(i)].selected != want) {
            s.items[size_t(i)].selected = want;
            changed = true;
        }
    }
    if (changed)
        Redraw(window);
    return changed;
}

// Applies a press, or a drag to another item, according to the kind of list. A negative index, as
// ItemAt gives below the last item, leaves the selection alone.
void ClickItem(HWND window, ListState& s, int32_t index, WPARAM keys, bool dragging)
{
    if (index < 0)
        return;
    bool changed = false;
    if (!IsMulti(window)) {
        changed = Select(window, s, index);
    } else if (IsExtended(window)) {
        // Shift leaves an existing anchor in place, so further clicks pivot around it: with anchor
        // 2, a click on 5 selects 2 to 5, and a following one on 3 leaves 2 to 3. Control in
        // addition keeps the items outside the range.
        if (keys & MK_SHIFT) {
            if (s.anchor < 0)
                s.anchor = index;
            changed = SelectRange(window, s, s.anchor, index, !(keys & MK_CONTROL));
        } else if ((keys & MK_CONTROL) && !dragging) {
            s.items[size_t(index)].selected = !s.items[size_t(index)].selected;
            s.anchor = index;
            changed = true;
            Redraw(window);
        } else if (dragging) {
            changed = SelectRange(window, s, s.anchor < 0 ? index : s.anchor, index, true);
        } else {
            s.anchor = index;
            changed = SelectRange(window, s, index, index, true);
        }
        SetCaret(window, s, index);
        MakeVisible(window, s, index);
    } else {
        // Here a press flips the item, so a drag must not, or passing the mouse over items would
        // switch them on and off.
        if (!dragging) {
            s.items[size_t(index)].selected = !s.items[size_t(index)].selected;
            changed = true;
            Redraw(window);
        }
        SetCaret(window, s, index);
        MakeVisible(window, s, index);
    }
    // Comes last, as the parent may alter the list while it handles the notice; s is not used
    // after it.
    if (changed)
        Notify(window, s, LBN_SELCHANGE);
}

void KeyMove(HWND window, ListState& s, int32_t to)
{
    if (s.items.empty())
        return;
    // The limits are applied here, so KeyDown can pass plain sums such as from - 1 or from + page
    // without checking the ends.
    to = std::clamp<int32_t>(to, 0, Count(s) - 1);
    bool changed = false;
    if (!IsMulti(window)) {
        changed = Select(window, s, to);
    } else if (IsExtended(window)) {
        // Shift stretches the selection from the anchor, which falls back to the caret and then to
        // the target. Control alone moves just the caret, and a plain key selects the target and
        // makes it the new anchor.
        if (ShiftDown()) {
            if (s.anchor < 0)
                s.anchor = s.caret < 0 ? to : s.caret;
            changed = SelectRange(window, s, s.anchor, to, true);
        } else if (!ControlDown()) {
            s.anchor = to;
            changed = SelectRange(window, s, to, to, true);
        }
        SetCaret(window, s, to);
        MakeVisible(window, s, to);
    } else {
        // In a multiple-selection list the arrows move the caret without selecting; Space does the
        // selecting.
        SetCaret(window, s, to);
        MakeVisible(window, s, to);
    }
    if (changed)
        Notify(window, s, LBN_SELCHANGE);
}

void KeyDown(HWND window, ListState& s, WPARAM key)
{
    // Without a caret a single-selection list starts from -1, so the first Down lands on item 0. A
    // multiple one counts as standing on item 0.
    const int32_t from = s.caret < 0 ? (IsMulti(window) ? 0 : -1) : s.caret;
    // One item less than a full page, so that an item from the old view stays in sight: 10 visible
    // items move by 9.
    const int32_t page = std::max<int32_t>(1, VisibleCount(window, s) - 1);
    const int32_t rows = IsMultiColumn(window) ? RowsPerColumn(window, s) : 1;
    switch (key) {
    case VK_UP:
        KeyMove(window, s, from < 0 ? 0 : from - 1);
        break;
    case VK_DOWN:
        KeyMove(window, s, from + 1);
        break;
    case VK_LEFT:
        // With several columns Left and Right move by a whole column and stay in the same row; in
        // a single column they act like Up and Down.
        KeyMove(window, s, IsMultiColumn(window) ? from - rows : (from < 0 ? 0 : from - 1));
        break;
    case VK_RIGHT:
        KeyMove(window, s, IsMultiColumn(window) ? from + rows : from + 1);
        break;
    case VK_PRIOR:
        KeyMove(window, s, from - page);
        break;
    case VK_NEXT:
        KeyMove(window, s, from < 0 ? page : from + page);
        break;
    case VK_HOME:
        KeyMove(window, s, 0);
        break;
    case VK_END:
        KeyMove(window, s, Count(s) - 1);
        break;
    case VK_SPACE:
        if (IsMulti(window) && s.caret >= 0 && s.caret < Count(s)) {
            // Without Control, Space selects the caret's item and, unless Shift is held, clears
            // the others. With Control, or in a plain multiple-selection list, it flips that one
            // item.
            if (IsExtended(window) && !ControlDown()) {
                s.anchor = s.caret;
                SelectRange(window, s, s.caret, s.caret, !ShiftDown());
            } else {
                s.items[size_t(s.caret)].selected = !s.items[size_t(s.caret)].selected;
                s.anchor = s.caret;
                Redraw(window);
            }
            Notify(window, s, LBN_SELCHANGE);
        }
        break;
    default:
        break;
    }
}

// A typed character goes to the next item beginning with it. The search starts behind the caret,
// so pressing the same key again steps through the matches and wraps to the first. Control
// characters below 0x20 are ignored.
void CharDown(HWND window, ListState& s, uint8_t c)
{
    if (c < 0x20 || !HasStrings(window))
        return;
    const char prefix[2] = {char(c), 0};
    const int32_t found = Find(s, s.caret, prefix, false);
    if (found >= 0)
        KeyMove(window, s, found);
}

void ScrollCode(HWND window, ListState& s, WPARAM code, int16_t thumb, bool horizontal)
{
    // The horizontal bar moves by columns, so one step there is a column's worth of items.
    const int32_t step = horizontal ? RowsPerColumn(window, s) : 1;
    const int32_t page = horizontal ? VisibleCount(window, s) : std::max<int32_t>(1, VisibleCount(window, s) - 1);
    switch (code) {
    case SB_LINEUP:
        SetTop(window, s, s.top - step);
        break;
    case SB_LINEDOWN:
        SetTop(window, s, s.top + step);
        break;
    case SB_PAGEUP:
        SetTop(window, s, s.top - page);
        break;
    case SB_PAGEDOWN:
        SetTop(window, s, s.top + page);
        break;
    case SB_TOP:
        SetTop(window, s, 0);
        break;
    case SB_BOTTOM:
        // Deliberately too far: SetTop brings it back to the furthest allowed top.
        SetTop(window, s, Count(s));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb position is in the bar's own units. Column 2 with 6 rows means top item 12;
        // vertically the step is 1 and the position is the item.
        SetTop(window, s, thumb * step);
        break;
    default:
        break;
    }
}

bool InsideClient(HWND window, POINT p)
{
    const RECT c = Client(window);
    return p.x >= 0 && p.y >= 0 && p.x < c.right && p.y < c.bottom;
}

// Serves both window classes; comboList tells them apart. Each message looks up the window's state
// first, and messages without a case go to DefWindowProc.
LRESULT ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool comboList)
{
    if (message == WM_NCCREATE) {
        ListState& s = Lists().Make(window);
        s.comboList = comboList;
        s.vscroll = (StyleOf(window) & WS_VSCROLL) != 0;
        s.hscroll = (StyleOf(window) & WS_HSCROLL) != 0;
        // The creator of a dropped list passes a pointer to the combo box's window handle. The
        // handle is copied here, so the pointer is not needed after this message.
        if (auto* cs = LParamTo<CREATESTRUCT>(lParam); cs && comboList && cs->lpCreateParams)
            s.combo = *static_cast<const HWND*>(cs->lpCreateParams);
        MeasureFont(window, s);
        // Fixed-height owner-drawn lists ask for their height once, here, before there are items;
        // variable ones ask per item in Insert. The font height, measured just above, is the
        // proposal the owner may leave unchanged.
        if (StyleOf(window) & LBS_OWNERDRAWFIXED) {
            MEASUREITEMSTRUCT m;
            m.CtlType = comboList ? ODT_COMBOBOX : ODT_LISTBOX;
            m.CtlID = UINT(GetDlgCtrlID(comboList ? s.combo : window));
            m.itemHeight = UINT(s.itemHeight);
            LParamPointer pointer(&m);
            const HWND owner = comboList ? (s.combo ? GetParent(s.combo) : 0) : GetParent(window);
            if (owner)
                SendMessage(owner, WM_MEASUREITEM, WPARAM(m.CtlID), pointer.Value());
            s.itemHeight = int16_t(std::clamp<UINT>(m.itemHeight, 1, 255));
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
    ListState* sp = Lists().Find(window);
    if (!sp)
        return DefWindowProc(window, message, wParam, lParam);
    ListState& s = *sp;
    switch (message) {
    case WM_NCDESTROY:
        // The owner still gets its WM_DELETEITEM for each item, which needs the state, so Drop
        // comes afterwards. From then on s must not be used.
        for (int32_t i = 0; i < Count(s); ++i)
            TellDeleted(window, s, i);
        Lists().Drop(window);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_CREATE:
        // The range Windows starts a window scroll bar with would show it on an empty list.
        UpdateScrollBar(window, s);
        return 0;
    case WM_SIZE:
        // A taller client area lowers the furthest top, so the list moves up to fill the space
        // instead of leaving it blank.
        SetTop(window, s, s.top);
        Redraw(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        Paint(window, dc, s);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // A click on the dropped list must not take the activation away from the window with the combo
    // box.
    case WM_MOUSEACTIVATE:
        if (comboList)
            return MA_NOACTIVATE;
        return DefWindowProc(window, message, wParam, lParam);
    case WM_SETFOCUS:
        s.focused = true;
        // A multiple-selection list shows its caret on the first item without selecting it. In a
        // single-selection list the caret follows the selection, so it is left alone.
        if (s.caret < 0 && !s.items.empty() && IsMulti(window))
            s.caret = 0;
        Redraw(window);
        Notify(window, s, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        Redraw(window);
        Notify(window, s, LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Redraw(window);
        return 0;
    case WM_SETFONT:
        s.font = HFONT(wParam);
        // An owner-drawn list keeps the height its owner gave; a new font must not overwrite it.
        if (!IsOwnerDraw(window))
            MeasureFont(window, s);
        UpdateScrollBar(window, s);
        if (LOWORD(DWORD(lParam)))
            Redraw(window);
        return 0;
    case WM_GETFONT:
        return LRESULT(s.font);
    case WM_LBUTTONDOWN: {
        const POINT p = PointOf(lParam);
        if (comboList) {
            // A press outside the dropped list cancels it. One inside only selects; the choice is
            // reported on WM_LBUTTONUP.
            if (!InsideClient(window, p)) {
                SendMessage(s.combo, WM_COMMAND, 0, MAKELPARAM(window, kComboListCancelled));
                return 0;
            }
            s.tracking = true;
            const int32_t at = ItemAt(window, s, p);
            if (at >= 0 && Select(window, s, at))
                Notify(window, s, LBN_SELCHANGE);
            return 0;
        }
        if (GetFocus() != window)
            SetFocus(window);
        // SetFocus sends focus notices to the parent, whose handler may destroy this list. The
        // table is asked again before s is touched.
        if (!Lists().Find(window))
            return 0;
        // With the capture, moves outside the window still arrive, which is what lets a drag
        // scroll the list.
        SetCapture(window);
        s.tracking = true;
        ClickItem(window, s, ItemAt(window, s, p), wParam, false);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT p = PointOf(lParam);
        if (comboList) {
            // The dropped list follows the mouse while it is over it.
            if (InsideClient(window, p)) {
                const int32_t at = ItemAt(window, s, p);
                if (at >= 0 && at != s.current && Select(window, s, at))
                    Notify(window, s, LBN_SELCHANGE);
            }
            return 0;
        }
        if (!s.tracking)
            return 0;
        // While the mouse is above or below the client area, each move message scrolls by one
        // item.
        if (p.y < 0)
            SetTop(window, s, s.top - 1);
        else if (p.y >= Client(window).bottom)
            SetTop(window, s, s.top + 1);
        // The point is pulled to the nearest edge so that the drag reaches the item there: with a
        // client height of 50, y = 80 counts as 49.
        const int32_t at =
            ItemAt(window, s, POINT{p.x, int16_t(std::clamp<int32_t>(p.y, 0, Client(window).bottom - 1))});
        // Moves within the same item are skipped, and so are plain multiple-selection lists, where
        // dragging does not select.
        if (at >= 0 && at != s.caret && !(IsMulti(window) && !IsExtended(window)))
            ClickItem(window, s, at, wParam, true);
        return 0;
    }
    case WM_LBUTTONUP:
        if (comboList) {
            // Let go over the dropped list, whether pressed there or on the combo box's arrow
            // and dragged down: the item under the pointer is chosen.
            s.tracking = false;
            const POINT p = PointOf(lParam);
            if (InsideClient(window, p)) {
                const int32_t at = ItemAt(window, s, p);
                if (at >= 0 && Select(window, s, at))
                    Notify(window, s, LBN_SELCHANGE);
                // The selection notice may have led to the list being destroyed, so its state is
                // looked up again before s.combo is read.
                if (Lists().Find(window))
                    SendMessage(s.combo, WM_COMMAND, 0, MAKELPARAM(window, kComboListChosen));
            }
            return 0;
        }
        if (s.tracking) {
            s.tracking = false;
            // The capture may have passed to another window in the meantime, and that one must
            // keep it.
            if (GetCapture() == window)
                ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        // The second press of a double click arrives as this message, so the dropped list treats
        // it as an ordinary press.
        if (comboList)
            return ListProc(window, WM_LBUTTONDOWN, wParam, lParam, true);
        if (ItemAt(window, s, PointOf(lParam)) >= 0)
            Notify(window, s, LBN_DBLCLK);
        return 0;
    case WM_KEYDOWN:
        KeyDown(window, s, wParam);
        return 0;
    case WM_CHAR:
        CharDown(window, s, uint8_t(wParam));
        return 0;
    case WM_VSCROLL:
        ScrollCode(window, s, wParam, int16_t(LOWORD(DWORD(lParam))), false);
        return 0;
    case WM_HSCROLL:
        ScrollCode(window, s, wParam, int16_t(LOWORD(DWORD(lParam))), true);
        return 0;

    case LB_ADDSTRING:
        return Insert(window, s, -1, lParam, (StyleOf(window) & LBS_SORT) != 0);
    case LB_INSERTSTRING: {
        // -1 is the end; a place past the end is refused, as nothing can stand there.
        const int32_t at = int16_t(wParam);
        if (at < -1 || at > Count(s))
            return LB_ERR;
        // The caller's place is kept even in a list with LBS_SORT.
        return Insert(window, s, at, lParam, false);
    }
    case LB_DELETESTRING:
        return Delete(window, s, int16_t(wParam));
    case LB_RESETCONTENT:
        Reset(window, s);
        return LB_OKAY;
    case LB_GETCOUNT:
        return Count(s);
    case LB_GETCURSEL:
        // A multiple-selection list has no single current item, so it answers with the caret.
        if (IsMulti(window))
            return s.caret >= 0 && s.caret < Count(s) ? s.caret : LB_ERR;
        return s.current >= 0 ? s.current : LB_ERR;
    case LB_SETCURSEL: {
        if (IsMulti(window))
            return LB_ERR;
        const int32_t index = int16_t(wParam);
        // An index outside the list, -1 included, clears the selection, and the answer is still
        // LB_ERR.
        Select(window, s, index >= 0 && index < Count(s) ? index : -1);
        return index >= 0 && index < Count(s) ? index : LB_ERR;
    }
    case LB_GETSEL: {
        const int32_t index = int16_t(wParam);
        if (index < 0 || index >= Count(s))
            return LB_ERR;
        return IsMulti(window) ? (s.items[size_t(index)].selected ? 1 : 0) : (index == s.current ? 1 : 0);
    }
    case LB_SETSEL: {
        if (!IsMulti(window))
            return LB_ERR;
        // The index is in the low word of lParam and wParam says on or off. An index of -1 sets
        // every item and leaves caret and anchor alone.
        const int32_t index = int16_t(LOWORD(DWORD(lParam)));
        if (index == -1) {
            for (Item& it : s.items)
                it.selected = wParam != 0;
        } else if (index >= 0 && index < Count(s)) {
            s.items[size_t(index)].selected = wParam != 0;
            s.caret = index;
            s.anchor = index;
        } else {
            return LB_ERR;
        }
        Redraw(window);
        return LB_OKAY;
    }
    case LB_SELITEMRANGE: {
        if (!IsMulti(window))
            return LB_ERR;
        const int32_t first = std::max<int32_t>(0, LOWORD(DWORD(lParam)));
        // First and last are in the low and high word: 0x00050002 means items 2 to 5. The end is
        // limited to the last item, so in an empty list it is -1 and the loop does not run.
        const int32_t last = std::min<int32_t>(Count(s) - 1, HIWORD(DWORD(lParam)));
        for (int32_t i = first; i <= last; ++i)
            s.items[size_t(i)].selected = wParam != 0;
        Redraw(window);
        return LB_OKAY;
    }
    case LB_GETSELCOUNT: {
        if (!IsMulti(window))
            return LB_ERR;
        return LRESULT(std::count_if(s.items.begin(), s.items.end(), [](const Item& it) { return it.selected; }));
    }
    case LB_GETSELITEMS: {
        if (!IsMulti(window))
            return LB_ERR;
        auto* out = LParamTo<int16_t>(lParam);
        int32_t n = 0;
        // wParam is the room in the caller's array, in items. Writing stops there, and the answer
        // is the number of indexes stored.
        for (int32_t i = 0; i < Count(s) && n < int32_t(wParam); ++i)
            if (s.items[size_t(i)].selected) {
                if (out)
                    out[n] = int16_t(i);
                ++n;
            }
        return n;
    }
    case LB_GETTEXT: {
        const int32_t index = int16_t(wParam);
        if (index < 0 || index >= Count(s))
            return LB_ERR;
        // Without strings the caller gets the item's 4-byte value, and the length is given as 4.
        if (!HasStrings(window)) {
            if (auto* data = LParamTo<DWORD>(lParam))
                *data = s.items[size_t(index)].data;
            return 4;
        }
        char* buffer = LParamTo<char>(lParam);
        const std::string& t = s.items[size_t(index)].text;
        // The buffer must hold one byte more than LB_GETTEXTLEN reports, for the closing zero.
        // Without a buffer just the length comes back.
        if (buffer) {
            std::memcpy(buffer, t.data(), t.size());
            buffer[t.size()] = '\0';
        }
        return LRESULT(t.size());
    }
    case LB_GETTEXTLEN: {
        const int32_t index = int16_t(wParam);
        if (index < 0 || index >= Count(s))
            return LB_ERR;
        return HasStrings(window) ? LRESULT(s.items[size_t(index)].text.size()) : 4;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        if (!HasStrings(window))
            return LB_ERR;
        const int32_t found = Find(s, int16_t(wParam), LParamTo<const char>(lParam), message == LB_FINDSTRINGEXACT);
        return found >= 0 ? found : LB_ERR;
    }
    case LB_SELECTSTRING: {
        const int32_t found = HasStrings(window) ? Find(s, int16_t(wParam), LParamTo<const char>(lParam), false) : -1;
        if (found < 0)
            return LB_ERR;
        // In a multiple-selection list the match is added to the items already selected; in a
        // single one it replaces the current item. Neither sends a notice.
        if (IsMulti(window)) {
            s.items[size_t(found)].selected = true;
            SetCaret(window, s, found);
            MakeVisible(window, s, found);
            Redraw(window);
        } else {
            Select(window, s, found);
        }
        return found;
    }
    case LB_GETITEMDATA: {
        const int32_t index = int16_t(wParam);
        if (index < 0 || index >= Count(s))
            return LB_ERR;
        return LRESULT(s.items[size_t(index)].data);
    }
    case LB_SETITEMDATA: {
        const int32_t index = int16_t(wParam);
        if (index < 0 || index >= Count(s))
            return LB_ERR;
        s.items[size_t(index)].data = DWORD(lParam);
        return LB_OKAY;
    }
    case LB_GETTOPINDEX:
        return s.top;
    case LB_SETTOPINDEX: {
        const int32_t index = int16_t(wParam);
        // Index 0 is accepted for an empty list as well. SetTop may settle on a lower top than
        // asked for when the items after it would not fill the list.
        if (index < 0 || index >= std::max<int32_t>(1, Count(s)))
            return LB_ERR;
        SetTop(window, s, index);
        return LB_OKAY;
    }
    case LB_GETITEMRECT: {
        RECT* r = LParamTo<RECT>(lParam);
        RECT at;
        if (!r || !ItemRect(window, s, int16_t(wParam), &at))
            return LB_ERR;
        *r = at;
        return LB_OKAY;
    }
    case LB_SETTABSTOPS: {
        // Dialog units (a quarter of the average character width); none: every 32 units.
        const HDC dc = GetDC(window);
        // The average width must come from the list's own font, so that font is selected before
        // measuring. The stops are kept in pixels of the font in use at this moment.
        const HFONT old = SelectControlFont(dc, s.font);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        const int32_t unit = std::max<int16_t>(1, tm.tmAveCharWidth);
        s.tabStops.clear();
        const auto* stops = LParamTo<const int16_t>(lParam);
        if (wParam == 0 || !stops) {
            // With an average width of 8 this gives 32 * 8 / 4 = 64 pixels.
            s.tabStops.push_back(int16_t(32 * unit / 4));
        } else if (wParam == 1) {
            // TabbedTextOut repeats a single stop at equal distances, so the distance is kept at 1
            // or more.
            s.tabStops.push_back(int16_t(std::max<int32_t>(1, stops[0] * unit / 4)));
        } else {
            for (WPARAM i = 0; i < wParam; ++i)
                s.tabStops.push_back(int16_t(stops[i] * unit / 4));
        }
        Redraw(window);
        return TRUE;
    }
    case LB_SETCOLUMNWIDTH:
        s.columnWidth = int16_t(wParam);
        UpdateScrollBar(window, s);
        Redraw(window);
        return 0;
    case LB_SETHORIZONTALEXTENT:
        s.horizontalExtent = int16_t(wParam);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return s.horizontalExtent;
    case LB_SETITEMHEIGHT: {
        const int32_t height = std::clamp<int32_t>(LOWORD(DWORD(lParam)), 1, 255);
        const int32_t index = int16_t(wParam);
        // In a variable-height list a valid index changes that one item; in other cases the common
        // height is set.
        if ((StyleOf(window) & LBS_OWNERDRAWVARIABLE) && index >= 0 && index < Count(s))
            s.items[size_t(index)].height = int16_t(height);
        else
            s.itemHeight = int16_t(height);
        UpdateScrollBar(window, s);
        Redraw(window);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        return ItemHeight(s, int16_t(wParam));
    case LB_SETCARETINDEX: {
        const int32_t index = int16_t(wParam);
        if (index < 0 || index >= Count(s))
            return LB_ERR;
        // Moves the focus rectangle and scrolls to it; the selection is unchanged and no notice is
        // sent.
        SetCaret(window, s, index);
        MakeVisible(window, s, index);
        return LB_OKAY;
    }
    case LB_GETCARETINDEX:
        return s.caret;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ListBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ListProc(window, message, wParam, lParam, false);
}

// Windows of this class report to the combo box passed at creation, so lpCreateParams has to point
// to its handle.
LRESULT ComboListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ListProc(window, message, wParam, lParam, true);
}

}  // namespace win::user
