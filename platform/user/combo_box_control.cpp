// The "COMBOBOX" class: a simple combo box (an edit over a list that is always shown), a
// drop-down (an edit with a list dropped by its arrow button) and a drop-down list (a field that
// shows the chosen item, with the same list). The list drops with a click on the arrow, F4 or
// Alt+Down; arrows move the choice, Enter closes it, Esc closes it and takes the old choice back.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/combo_list.h"
#include "platform/user/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace win::user {

namespace {

// Command tells the edit and the list apart by window handle, so these ids serve only the owner of
// the handles; the dropped list is a popup and gets no id.
constexpr int16_t kEditId = 1001;
constexpr int16_t kListId = 1000;

// One record for each combo box window, made at WM_NCCREATE and dropped at WM_NCDESTROY. The items
// and the current choice are not kept here: the list holds them, and they are asked for with LB_
// messages each time.
struct ComboState {
    HWND edit = 0;
    HWND list = 0;
    bool dropped = false;
    // True while the focus is in the combo box or one of its parts, so that a move between the
    // field, the edit and the list does not send the parent CBN_SETFOCUS again.
    bool focused = false;
    // The starting value lasts until WM_CREATE, where MeasureField works it out from the font.
    int16_t fieldHeight = 24;
    int16_t fullHeight = 100;  // the height it was made with: the field and the dropped list
    // The index that Esc puts back, -1 if nothing was chosen; DropDown sets it each time the list
    // opens.
    int32_t selectionAtDrop = -1;
    HFONT font = 0;
    // While it is set, Command ignores LBN_SELCHANGE, so the code making the change decides itself
    // whether the parent gets CBN_SELCHANGE.
    bool choosing = false;  // the list's selection is being changed from here
    DWORD listScrollBars = 0;
};

ControlTable<ComboState>& Combos()
{
    static ControlTable<ComboState> table;
    return table;
}

DWORD StyleOf(HWND window) { return DWORD(GetWindowLong(window, GWL_STYLE)); }
// The kinds are numbers and not flags: CBS_DROPDOWNLIST (3) has the bits of both CBS_SIMPLE (1)
// and CBS_DROPDOWN (2), so the masked value must be compared as a whole.
DWORD KindOf(HWND window) { return StyleOf(window) & CBS_TYPEMASK; }
bool HasEdit(HWND window) { return KindOf(window) != CBS_DROPDOWNLIST; }
bool IsSimple(HWND window) { return KindOf(window) == CBS_SIMPLE; }

int16_t ArrowWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT Client(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    return r;
}

// Painting and mouse clicks both use this rectangle, so the drawn button and the place that reacts
// stay the same. With a client width of 120 and an arrow width of 16 it runs from x 104 to 120.
RECT ArrowRect(HWND window, const ComboState& s)
{
    const RECT c = Client(window);
    return MakeRect(c.right - ArrowWidth(), 0, c.right, s.fieldHeight);
}

// The answer is cut to 16 bits and then widened with its sign, so "none" comes out as -1 whether
// it arrives as 0xFFFF or as a full -1.
int32_t CurrentIndex(const ComboState& s) { return int32_t(int16_t(SendMessage(s.list, LB_GETCURSEL, 0, 0))); }

// Asks for the length first to size the buffer. An error (a negative length) and an item without
// text both give an empty string.
std::string ItemText(const ComboState& s, int32_t index)
{
    const LRESULT length = SendMessage(s.list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length <= 0)
        return std::string();
    // One character more than the text, for the zero that LB_GETTEXT writes at the end; the resize
    // below takes it off again.
    std::string text(size_t(length) + 1, '\0');
    LParamPointer pointer(text.data());
    SendMessage(s.list, LB_GETTEXT, WPARAM(index), pointer.Value());
    text.resize(size_t(length));
    return text;
}

// The field shows what is chosen: the edit takes the item's text, all of it selected.
void ShowChoice(HWND window, ComboState& s)
{
    // With nothing chosen the edit is emptied. A drop-down list has no edit: its field is painted
    // from the list's current item, so the repaint below is what updates it.
    if (s.edit) {
        const int32_t index = CurrentIndex(s);
        const std::string text = index >= 0 ? ItemText(s, index) : std::string();
        LParamPointer pointer(text.c_str());
        SendMessage(s.edit, WM_SETTEXT, 0, pointer.Value());
        SendMessage(s.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    InvalidateRect(window, nullptr, FALSE);
}

// Places the parts that are child windows. The dropped list is a popup in screen coordinates, and
// DropDown places it each time it opens.
void Layout(HWND window, ComboState& s)
{
    const RECT c = Client(window);
    if (s.edit) {
        // Two pixels stay free between the edit and the arrow, and PaintField fills them. With a
        // client width of 120 and an arrow of 16, the edit is 102 wide, the gap is 102 to 104 and
        // the arrow starts at 104. The lower limit of 1 keeps the width positive in a very narrow
        // box.
        const int16_t right = IsSimple(window) ? c.right : int16_t(c.right - ArrowWidth() - 2);
        MoveWindow(s.edit, 0, 0, std::max<int16_t>(1, right), s.fieldHeight, TRUE);
    }
    if (IsSimple(window) && s.list)
        MoveWindow(s.list, 0, s.fieldHeight, c.right, std::max<int16_t>(1, int16_t(c.bottom - s.fieldHeight)), TRUE);
}

// Only works out the number, with the control's font selected into the DC for measuring. The
// caller must then resize the window and call Layout, as WM_CREATE and WM_SETFONT do.
void MeasureField(HWND window, ComboState& s)
{
    const HDC dc = GetDC(window);
    const HFONT old = SelectControlFont(dc, s.font);
    s.fieldHeight = int16_t(FontHeight(dc) + 8);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

// With keep the present choice stands; without it the choice from before the drop comes back, and
// the parent hears of that as of any other change. Does nothing when the list is not dropped.
void CloseUp(HWND window, ComboState& s, bool keep)
{
    if (!s.dropped)
        return;
    // Cleared before the list is hidden and the parent is notified, so a call that comes back in
    // here on the way returns at once.
    s.dropped = false;
    if (GetCapture() == s.list)
        ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
    InvalidateRect(window, nullptr, FALSE);
    // If the list opened on item 2 and the arrows moved to 5, Esc finds 5 against 2, selects 2
    // again and sends CBN_SELCHANGE. A saved -1 clears the selection.
    if (!keep && CurrentIndex(s) != s.selectionAtDrop) {
        s.choosing = true;
        SendMessage(s.list, LB_SETCURSEL, WPARAM(s.selectionAtDrop), 0);
        s.choosing = false;
        ShowChoice(window, s);
        NotifyParent(window, CBN_SELCHANGE);
        // The parent may destroy the combo box while it handles a notification, and s would then
        // refer to a dropped record. The table has to be asked before s or the window is used
        // again.
        if (!Combos().Find(window))
            return;
    }
    NotifyParent(window, CBN_CLOSEUP);
}

void DropDown(HWND window, ComboState& s)
{
    if (s.dropped || IsSimple(window) || !s.list)
        return;
    // Sent before the selection and the item height are read, so a parent that fills the list in
    // answer to CBN_DROPDOWN gets it opened with the new items. It may also destroy the window,
    // hence the test that follows.
    NotifyParent(window, CBN_DROPDOWN);
    if (!Combos().Find(window) || !IsWindow(s.list))
        return;
    s.dropped = true;
    s.selectionAtDrop = CurrentIndex(s);
    RECT on;
    GetWindowRect(window, &on);
    // The list gets what the field leaves of the full height: 100 less a field of 24 gives 76.
    // However small the box was made, one item and two pixels for the border still fit.
    const int16_t height = std::max<int16_t>(int16_t(s.fullHeight - s.fieldHeight),
                                             int16_t(SendMessage(s.list, LB_GETITEMHEIGHT, 0, 0) + 2));
    SetWindowPos(s.list, HWND_TOP, on.left, int16_t(on.top + s.fieldHeight), int16_t(on.right - on.left), height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Scrolls the chosen item to the top, so that it can be seen as soon as the list opens.
    const int32_t index = CurrentIndex(s);
    if (index >= 0)
        SendMessage(s.list, LB_SETTOPINDEX, WPARAM(std::max<int32_t>(0, index)), 0);
    // With the capture the list also receives clicks outside itself, which it needs to report
    // kComboListCancelled. CloseUp gives the capture back.
    SetCapture(s.list);
    InvalidateRect(window, nullptr, FALSE);
}

void Toggle(HWND window, ComboState& s)
{
    if (s.dropped)
        CloseUp(window, s, true);
    else
        DropDown(window, s);
}

// Up, Down and the rest move the choice, dropped or not; a closed list moves by one.
void MoveChoice(HWND window, ComboState& s, WPARAM key)
{
    // An empty list must stop here, since the clamp below would otherwise get an upper limit of -1
    // under its lower limit of 0.
    const int32_t count = int32_t(SendMessage(s.list, LB_GETCOUNT, 0, 0));
    if (count <= 0)
        return;
    int32_t index = CurrentIndex(s);
    const int32_t page = 8;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        index = index < 0 ? 0 : index - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        index = index + 1;
        break;
    case VK_PRIOR:
        index = index - page;
        break;
    case VK_NEXT:
        index = index < 0 ? page : index + page;
        break;
    case VK_HOME:
        index = 0;
        break;
    case VK_END:
        index = count - 1;
        break;
    default:
        return;
    }
    // Steps past either end stop at the end: with 10 items, Page Down from 5 gives 13 and then 9.
    // With nothing chosen, Up, Down and Page Up all arrive at item 0. A key that leaves the choice
    // where it was sends no notification.
    index = std::clamp<int32_t>(index, 0, count - 1);
    if (index == CurrentIndex(s))
        return;
    // An LBN_SELCHANGE that comes back from the list is ignored meanwhile, so the parent gets the
    // single CBN_SELCHANGE sent below.
    s.choosing = true;
    SendMessage(s.list, LB_SETCURSEL, WPARAM(index), 0);
    s.choosing = false;
    ShowChoice(window, s);
    NotifyParent(window, CBN_SELCHANGE);
}

// The keys a combo box takes for itself, from its own keyboard or from its edit's.
bool ComboKey(HWND window, ComboState& s, UINT message, WPARAM key, LPARAM lParam)
{
    // Bit 29 of a key message's lParam is set while Alt is held down.
    const bool alt = (lParam & (1L << 29)) != 0;
    if (message == WM_SYSKEYDOWN && alt && (key == VK_DOWN || key == VK_UP)) {
        // A simple combo box has nothing to drop, but the key is still taken, so it goes no
        // further.
        if (!IsSimple(window))
            Toggle(window, s);
        return true;
    }
    if (message != WM_KEYDOWN)
        return false;
    switch (key) {
    case VK_F4:
        if (!IsSimple(window))
            Toggle(window, s);
        return true;
    case VK_RETURN:
        // With the list closed, Enter is not the combo box's key and goes on to the default
        // handling; the same holds for Esc below.
        if (!s.dropped)
            return false;
        CloseUp(window, s, true);
        return true;
    case VK_ESCAPE:
        if (!s.dropped)
            return false;
        CloseUp(window, s, false);
        return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        MoveChoice(window, s, key);
        return true;
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
        if (s.edit)
            return false;  // the edit moves its caret
        MoveChoice(window, s, key);
        return true;
    default:
        return false;
    }
}

// The edit of a combo box hands the combo's keys to it.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state belongs to the parent, so it is looked up by the parent's handle. If there is
    // none, the window behaves as a plain edit.
    const HWND combo = GetParent(edit);
    ComboState* s = Combos().Find(combo);
    if (s && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && ComboKey(combo, *s, message, wParam, lParam))
        return 0;
    if (s && message == WM_CHAR && s->dropped && (wParam == '\r' || wParam == 0x1B))
        return 0;
    // The edit has the focus, so it is the one a dialog asks which keys it wants. While the list
    // is dropped it must claim them all, or the dialog would take Enter and Esc as its own buttons
    // before ComboKey saw them.
    if (s && message == WM_GETDLGCODE) {
        LRESULT code = EditWindowProc(edit, message, wParam, lParam);
        if (s->dropped)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    return EditWindowProc(edit, message, wParam, lParam);
}

void PaintField(HWND window, HDC dc, ComboState& s)
{
    const RECT c = Client(window);
    const HFONT old = SelectControlFont(dc, s.font);
    // Behind the pieces: the colours of the dialog.
    const HBRUSH back = ControlColors(window, dc, CTLCOLOR_LISTBOX);
    // The edit and the list cover a simple combo box and paint themselves. The old font must go
    // back into the DC on this way out too.
    if (IsSimple(window)) {
        SelectObject(dc, old);
        return;
    }
    const RECT arrow = ArrowRect(window, s);
    if (KindOf(window) == CBS_DROPDOWNLIST) {
        // One pixel wider than the space left of the arrow, so that the field's frame and the
        // button share a line.
        const RECT field = MakeRect(0, 0, arrow.left + 1, s.fieldHeight);
        FillRect(dc, &field, back);
        FrameColor(dc, field, GetSysColor(COLOR_WINDOWFRAME));
        RECT inside = MakeRect(field.left + 2, field.top + 2, field.right - 2, field.bottom - 2);
        const int32_t index = CurrentIndex(s);
        // While the list is dropped it shows the highlight itself, so the field is lit only when
        // closed and focused.
        const bool lit = s.focused && !s.dropped;
        if (lit) {
            FillColor(dc, inside, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        if (!IsWindowEnabled(window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        SetBkMode(dc, TRANSPARENT);
        if (StyleOf(window) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
            // The owner draws the chosen item in the field as it draws it in the list.
            DRAWITEMSTRUCT d;
            d.CtlType = ODT_COMBOBOX;
            d.CtlID = UINT(GetDlgCtrlID(window));
            d.itemID = UINT(index);  // -1 for none: the owner draws an empty field
            d.itemAction = ODA_DRAWENTIRE;
            d.itemState = (lit ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
            d.hwndItem = window;
            d.hDC = dc;
            d.rcItem = inside;
            d.itemData = index >= 0 ? DWORD(SendMessage(s.list, LB_GETITEMDATA, WPARAM(index), 0)) : 0;
            LParamPointer pointer(&d);
            if (const HWND parent = GetParent(window))
                SendMessage(parent, WM_DRAWITEM, WPARAM(d.CtlID), pointer.Value());
        } else if (index >= 0) {
            const std::string text = ItemText(s, index);
            RECT at = MakeRect(inside.left + 1, inside.top, inside.right, inside.bottom);
            DrawText(dc, text.c_str(), -1, &at, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        }
        // An owner that draws the item learns of the focus from ODS_FOCUS and draws its own mark.
        if (lit && !(StyleOf(window) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
            DrawFocusRect(dc, &inside);
    } else {
        const RECT gap = MakeRect(arrow.left - 2, 0, arrow.left, s.fieldHeight);
        FillRect(dc, &gap, ControlColors(window, dc, CTLCOLOR_BTN));
    }
    ArrowButton(dc, arrow, ArrowDirection::Down, s.dropped, IsWindowEnabled(window) != 0);
    // The bar under the arrow that marks a drop-down button.
    const int16_t cx = int16_t((arrow.left + arrow.right) / 2);
    const int16_t by = int16_t(arrow.bottom - 6 + (s.dropped ? 1 : 0));
    // For an arrow from x 104 to 120 in a field 24 high, the bar runs from 109 to 115 at y 18.
    // While the list is dropped it moves one pixel right and down with the pressed button.
    FillColor(dc, MakeRect(cx - 3 + (s.dropped ? 1 : 0), by, cx + 3 + (s.dropped ? 1 : 0), by + 1),
              IsWindowEnabled(window) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_BTNSHADOW));
    // The window can be sized taller than its field. WM_ERASEBKGND erases nothing, so the rest has
    // to be filled here.
    if (c.bottom > s.fieldHeight) {
        const RECT below = MakeRect(0, s.fieldHeight, c.right, c.bottom);
        FillRect(dc, &below, ControlColors(window, dc, CTLCOLOR_BTN));
    }
    SelectObject(dc, old);
}

HWND MakeList(HWND window, const ComboState& s)
{
    const DWORD style = StyleOf(window);
    // LBS_NOTIFY makes the list send the LBN_ codes that Command relies on. The other flags carry
    // the combo box's sorting and drawing styles over to the list.
    DWORD listStyle = s.listScrollBars | LBS_NOTIFY;
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    const RECT c = Client(window);
    if (IsSimple(window))
        return CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | listStyle, 0, s.fieldHeight, c.right,
                            int16_t(std::max<int32_t>(1, c.bottom - s.fieldHeight)), window, HMENU(kListId), 0,
                            nullptr);
    HWND self = window;
    // A popup is not clipped to the combo box, so it can hang below it. It is made without
    // WS_VISIBLE and with a size that does not matter, as DropDown sets both. The creation
    // parameter points to a local variable, so the handle must be read from it during this call.
    return CreateWindow("ComboLBox", "", WS_POPUP | WS_BORDER | listStyle, 0, 0, c.right, 10, window, HMENU(0), 0,
                        &self);
}

// Most CB_ messages have an LB_ twin with the same parameters and an error value of -1, so the
// list's answer can go back unchanged. After WM_DESTROY has cleared the list, the answer is
// CB_ERR.
LRESULT Forward(const ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    return s.list ? SendMessage(s.list, message, wParam, lParam) : CB_ERR;
}

void Command(HWND window, ComboState& s, HWND from, WORD code)
{
    if (from && from == s.edit) {
        switch (code) {
        case EN_SETFOCUS:
            if (!s.focused) {
                s.focused = true;
                NotifyParent(window, CBN_SETFOCUS);
            }
            break;
        case EN_KILLFOCUS:
            // Focus that went to the combo box itself or to its list has not left the control.
            // Only a real departure closes the list, keeping the choice, and tells the parent.
            if (GetFocus() != window && GetFocus() != s.list) {
                s.focused = false;
                CloseUp(window, s, true);
                if (Combos().Find(window))
                    NotifyParent(window, CBN_KILLFOCUS);
            }
            break;
        case EN_CHANGE:
            if (s.dropped) {
                // The dropped list follows what is typed to the first item that starts so.
                const std::string typed = WindowText(s.edit);
                LParamPointer pointer(typed.c_str());
                // The search starts at the top. With "apple" and "banana", typing "b" selects item
                // 1, while "bx" finds nothing and the -1 clears the selection. ShowChoice is not
                // called, as it would overwrite what is being typed.
                const LRESULT found =
                    typed.empty() ? -1 : SendMessage(s.list, LB_FINDSTRING, WPARAM(-1), pointer.Value());
                s.choosing = true;
                SendMessage(s.list, LB_SETCURSEL, WPARAM(found), 0);
                s.choosing = false;
            }
            NotifyParent(window, CBN_EDITCHANGE);
            break;
        case EN_UPDATE:
            NotifyParent(window, CBN_EDITUPDATE);
            break;
        default:
            break;
        }
        return;
    }
    if (!from || from != s.list)
        return;
    switch (code) {
    case LBN_SELCHANGE:
        if (s.choosing)
            return;
        ShowChoice(window, s);
        NotifyParent(window, CBN_SELCHANGE);
        break;
    case LBN_DBLCLK:
        NotifyParent(window, CBN_DBLCLK);
        break;
    case kComboListChosen:
        CloseUp(window, s, true);
        break;
    // A click outside keeps the choice as well; Esc, through ComboKey, is what brings the old one
    // back.
    case kComboListCancelled:
        CloseUp(window, s, true);
        break;
    case LBN_SETFOCUS:
        if (!s.focused) {
            s.focused = true;
            NotifyParent(window, CBN_SETFOCUS);
        }
        break;
    case LBN_KILLFOCUS:
        if (GetFocus() != window && GetFocus() != s.edit) {
            s.focused = false;
            NotifyParent(window, CBN_KILLFOCUS);
        }
        break;
    default:
        break;
    }
}

}  // namespace

LRESULT ComboBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        ComboState& s = Combos().Make(window);
        // The height has to be noted here, because WM_CREATE shrinks a dropping combo box to its
        // field and DropDown needs the full height later.
        if (auto* cs = LParamTo<CREATESTRUCT>(lParam))
            s.fullHeight = cs->cy;
        // Scroll bars asked of a combo box belong to its list, not to its field.
        const DWORD style = StyleOf(window);
        s.listScrollBars = style & (WS_VSCROLL | WS_HSCROLL);
        // Must happen before DefWindowProc sees the message, so that the window itself gets no
        // scroll bars; MakeList gives the saved bits to the list.
        SetWindowLong(window, GWL_STYLE, LONG(style & ~(WS_VSCROLL | WS_HSCROLL)));
        return DefWindowProc(window, message, wParam, lParam);
    }
    ComboState* sp = Combos().Find(window);
    if (!sp)
        return DefWindowProc(window, message, wParam, lParam);
    ComboState& s = *sp;
    switch (message) {
    case WM_CREATE: {
        // The field height comes first, as the window, the edit and a simple list are all sized
        // from it. The resizing may bring a WM_SIZE before the edit and the list exist, which is
        // why Layout tests for both.
        MeasureField(window, s);
        {
            RECT r;
            GetWindowRect(window, &r);
            // A drop-down made 100 high with a font 16 high shrinks to 24 here, and the other 76
            // are left for its list. A simple combo box keeps its whole height.
            const int16_t height = IsSimple(window) ? int16_t(r.bottom - r.top) : s.fieldHeight;
            SetWindowPos(window, 0, 0, 0, int16_t(r.right - r.left), height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
        if (HasEdit(window)) {
            DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
            if (StyleOf(window) & CBS_AUTOHSCROLL)
                editStyle |= ES_AUTOHSCROLL;
            s.edit = CreateWindow("EDIT", "", editStyle, 0, 0, 10, s.fieldHeight, window, HMENU(kEditId), 0, nullptr);
            SetWindowProc(s.edit, ComboEditProc);
        }
        s.list = MakeList(window, s);
        Layout(window, s);
        // Returning -1 from WM_CREATE makes the creation of the window fail: a combo box cannot
        // work without its list.
        return s.list ? 0 : -1;
    }
    case WM_DESTROY:
        // The dropped list is a popup and not a child, so it is destroyed here. A simple combo
        // box's list goes with its parent.
        if (s.list && IsWindow(s.list) && !IsSimple(window))
            DestroyWindow(s.list);
        s.list = 0;
        return 0;
    case WM_NCDESTROY:
        // The reference s is no longer valid after this, so nothing but the default handling may
        // follow.
        Combos().Drop(window);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_SIZE:
        Layout(window, s);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        PaintField(window, dc, s);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (s.dropped)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS:
        // The edit takes the focus over, and its EN_SETFOCUS then brings the parent CBN_SETFOCUS
        // through Command.
        if (s.edit) {
            SetFocus(s.edit);
            SendMessage(s.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
            return 0;
        }
        if (!s.focused) {
            s.focused = true;
            NotifyParent(window, CBN_SETFOCUS);
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        // With an edit, this arrives when the focus is merely handed on to it; EN_KILLFOCUS deals
        // with the focus leaving the control.
        if (s.edit)
            return 0;
        s.focused = false;
        CloseUp(window, s, true);
        if (!Combos().Find(window))
            return 0;
        InvalidateRect(window, nullptr, FALSE);
        NotifyParent(window, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (s.edit)
            EnableWindow(s.edit, wParam ? TRUE : FALSE);
        if (s.list)
            EnableWindow(s.list, wParam ? TRUE : FALSE);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p = PointOf(lParam);
        const RECT arrow = ArrowRect(window, s);
        const bool onArrow = p.x >= arrow.left && p.x < arrow.right && p.y >= arrow.top && p.y < arrow.bottom;
        // Moving the focus runs the parent's handlers, which may destroy this window, so the table
        // is asked again before s is used.
        if (GetFocus() != window && GetFocus() != s.edit)
            SetFocus(window);
        if (!Combos().Find(window))
            return 0;
        // A drop-down list opens with a click anywhere on its field, a drop-down only on its
        // arrow, since its edit takes the other clicks.
        if (!IsSimple(window) && (onArrow || KindOf(window) == CBS_DROPDOWNLIST))
            Toggle(window, s);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (ComboKey(window, s, message, wParam, lParam))
            return 0;
        return DefWindowProc(window, message, wParam, lParam);
    case WM_CHAR:
        if (!s.edit && wParam >= 0x20) {
            // The first item after the current one that starts with the letter.
            const char prefix[2] = {char(wParam), 0};
            LParamPointer pointer(prefix);
            // The search begins after the current item and wraps round. With "Blue", "Black" and
            // "Red" and the first one chosen, "b" goes to "Black" and a second "b" back to "Blue".
            // If the current item is the sole match, nothing is sent.
            const LRESULT found = SendMessage(s.list, LB_FINDSTRING, WPARAM(CurrentIndex(s)), pointer.Value());
            if (found >= 0 && found != CurrentIndex(s)) {
                s.choosing = true;
                SendMessage(s.list, LB_SETCURSEL, WPARAM(found), 0);
                s.choosing = false;
                ShowChoice(window, s);
                NotifyParent(window, CBN_SELCHANGE);
            }
        }
        return 0;
    case WM_COMMAND:
        // The low word of lParam is the handle of the sender and the high word its code, the same
        // packing as in combo_list.h.
        Command(window, s, HWND(LOWORD(DWORD(lParam))), HIWORD(DWORD(lParam)));
        return 0;
    case WM_SETFONT:
        s.font = HFONT(wParam);
        MeasureField(window, s);
        if (s.edit)
            SendMessage(s.edit, WM_SETFONT, wParam, lParam);
        if (s.list)
            SendMessage(s.list, WM_SETFONT, wParam, lParam);
        // Here the window follows the new field height. A simple combo box keeps its outer size,
        // and Layout gives its list what remains.
        if (!IsSimple(window)) {
            RECT r;
            GetWindowRect(window, &r);
            SetWindowPos(window, 0, 0, 0, int16_t(r.right - r.left), s.fieldHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Layout(window, s);
        if (LOWORD(DWORD(lParam)))
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return LRESULT(s.font);
    case WM_SETTEXT: {
        if (s.edit)
            return SendMessage(s.edit, WM_SETTEXT, wParam, lParam);
        // A drop-down list can show only its items: the text chooses the item that has it.
        const LRESULT found = SendMessage(s.list, LB_FINDSTRINGEXACT, WPARAM(-1), lParam);
        // Text that no item has leaves the choice as it was. A match changes it without
        // CBN_SELCHANGE, because the program asked for it and not the user.
        if (found < 0)
            return CB_ERR;
        s.choosing = true;
        SendMessage(s.list, LB_SETCURSEL, WPARAM(found), 0);
        s.choosing = false;
        ShowChoice(window, s);
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (s.edit)
            return SendMessage(s.edit, message, wParam, lParam);
        const int32_t index = CurrentIndex(s);
        const std::string text = index >= 0 ? ItemText(s, index) : std::string();
        if (message == WM_GETTEXTLENGTH)
            return LRESULT(text.size());
        char* buffer = LParamTo<char>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // The size in wParam counts the closing zero: "Green" into a buffer of 4 copies "Gre" and
        // returns 3. A size of 0 was turned away above, as subtracting 1 would wrap round.
        const size_t n = std::min(text.size(), size_t(wParam) - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        return s.edit ? SendMessage(s.edit, message, wParam, lParam) : 0;

    case CB_ADDSTRING:
        return Forward(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return Forward(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        const LRESULT r = Forward(s, LB_DELETESTRING, wParam, lParam);
        // The deleted item may be the one a drop-down list shows in its field. Text in an edit
        // stays.
        InvalidateRect(window, nullptr, FALSE);
        return r;
    }
    case CB_RESETCONTENT:
        Forward(s, LB_RESETCONTENT, 0, 0);
        if (s.edit) {
            LParamPointer empty("");
            SendMessage(s.edit, WM_SETTEXT, 0, empty.Value());
        }
        InvalidateRect(window, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return Forward(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return Forward(s, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        // The parent is not notified of a choice the program makes. The field is brought up to
        // date even if the call fails, and an index of -1 empties it.
        s.choosing = true;
        const LRESULT r = Forward(s, LB_SETCURSEL, wParam, 0);
        s.choosing = false;
        ShowChoice(window, s);
        return r;
    }
    case CB_GETLBTEXT:
        return Forward(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return Forward(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
        return Forward(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return Forward(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        s.choosing = true;
        const LRESULT r = Forward(s, LB_SELECTSTRING, wParam, lParam);
        s.choosing = false;
        // A search without a match leaves the field and any typed text alone.
        if (r >= 0)
            ShowChoice(window, s);
        return r;
    }
    case CB_GETITEMDATA:
        return Forward(s, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return Forward(s, LB_SETITEMDATA, wParam, lParam);
    case CB_SETITEMHEIGHT:
        return Forward(s, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
        // An index of -1 asks for the height of the field instead of that of a list item.
        return wParam == WPARAM(-1) ? LRESULT(s.fieldHeight) : Forward(s, LB_GETITEMHEIGHT, wParam, 0);
    case CB_LIMITTEXT:
        if (!s.edit)
            return FALSE;
        SendMessage(s.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return s.edit ? SendMessage(s.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
        if (!s.edit)
            return CB_ERR;
        SendMessage(s.edit, EM_SETSEL, 0, lParam);
        return TRUE;
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(window, s);
        else
            CloseUp(window, s, true);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        RECT* r = LParamTo<RECT>(lParam);
        if (!r)
            return CB_ERR;
        GetWindowRect(window, r);
        // The answer is the same whether the list is dropped or not: with the top at 50 and a full
        // height of 100, the bottom is 150.
        r->bottom = int16_t(r->top + (IsSimple(window) ? (r->bottom - r->top) : s.fullHeight));
        return CB_OKAY;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace win::user
