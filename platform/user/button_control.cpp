// The "BUTTON" class: push and default push buttons, check boxes (plain, automatic, 3-state),
// radio buttons (plain and automatic), group boxes and owner-drawn buttons, in the grey 3-D
// look with black borders, X check marks and round radio circles.
#include <strings.h>

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace win::user {

namespace {

// Runs button windows: the window procedure turns mouse, keyboard and focus messages into changes
// of a per-window state record, and painting draws from that record and the window's style. The
// record is made at WM_NCCREATE and dropped at WM_NCDESTROY; a message that finds none goes to the
// default procedure. A press by mouse or space bar only changes the look, and the release turns it
// into a click, which updates the automatic types and then notifies the parent. Changes of state
// are stored before the redraw, because the redraw can paint at once.
struct ButtonState {
    // One of BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; BM_SETCHECK keeps it in that range,
    // and the last value occurs just for the 3-state types.
    WORD check = BST_UNCHECKED;
    // The pressed look, which can be off while tracking is on: the pointer has then been dragged
    // off the button.
    bool pushed = false;
    bool focused = false;
    bool tracking = false;   // the left button went down on it and is still held
    bool spaceDown = false;  // the space bar went down on it and is still held
    // Set by WM_SETFONT and not deleted here, so the font stays the property of whoever sent it.
    HFONT font = 0;
};

// The table is built on first use and shared by the buttons of all parents, with the window handle
// as the key.
ControlTable<ButtonState>& Buttons()
{
    static ControlTable<ButtonState> table;
    return table;
}

// The type is read from the style each time and not kept in the state, since BM_SETSTYLE can
// change it while the window lives.
DWORD TypeOf(HWND window) { return DWORD(GetWindowLong(window, GWL_STYLE)) & BS_TYPEMASK; }

bool IsCheckType(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsPushType(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

// Paints before returning when the window is visible, so a press shows without waiting for the
// message loop. WM_PAINT therefore re-enters the window procedure from here, and the state must
// already hold its new values. Nothing is erased first, as the painters lay down their own
// background.
void Redraw(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
    if (IsWindowVisible(window))
        UpdateWindow(window);
}

// The box or circle of a check box or radio button: square, as tall as the font allows.
constexpr int16_t kMarkSize = 12;

// Measures the text first and then places it by hand within the area. A text 40 wide centred in
// 0..100 goes to 30..70; one 120 wide goes to -10..110 and sticks out evenly on both sides. The
// caller gets the final rectangle through drawn, which may be null, to put the focus frame around
// it.
void DrawLabel(HDC dc, HWND window, RECT area, UINT format, RECT* drawn)
{
    const std::string text = WindowText(window);
    SetBkMode(dc, TRANSPARENT);
    // Comes after the caller's own choice of text colour, so grey wins on a disabled button.
    if (!IsWindowEnabled(window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT measure = area;
    DrawText(dc, text.c_str(), -1, &measure, format | DT_CALCRECT);
    const int16_t w = int16_t(measure.right - measure.left);
    const int16_t h = int16_t(measure.bottom - measure.top);
    RECT place = area;
    if (format & DT_CENTER)
        place.left = int16_t((area.left + area.right - w) / 2);
    else if (format & DT_RIGHT)
        place.left = int16_t(area.right - w);
    place.right = int16_t(place.left + w);
    if (format & DT_VCENTER)
        place.top = int16_t((area.top + area.bottom - h) / 2);
    place.bottom = int16_t(place.top + h);
    // The alignment flags are taken out because the rectangle is already in its final place, and
    // clipping is off so that a long label is not cut to it.
    DrawText(dc, text.c_str(), -1, &place, (format & ~UINT(DT_VCENTER | DT_CENTER | DT_RIGHT)) | DT_NOCLIP);
    if (drawn)
        *drawn = place;
}

// The frame lies one pixel outside the text but is held within limit, so a long label cannot push
// it over the button's border.
void FocusAround(HDC dc, const RECT& text, const RECT& limit)
{
    RECT r = MakeRect(std::max<int32_t>(limit.left, text.left - 1), std::max<int32_t>(limit.top, text.top - 1),
                      std::min<int32_t>(limit.right, text.right + 1), std::min<int32_t>(limit.bottom, text.bottom + 1));
    DrawFocusRect(dc, &r);
}

// Builds the button from the outside in: background, border, a second border for the default
// button, face, label. A default button of 75 x 23 has its face at 2,2..73,21.
void PaintPushButton(HWND window, HDC dc, const ButtonState& s, bool isDefault, const RECT& client)
{
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    // The parent's colour shows at the cut corners.
    const HBRUSH back = ControlColors(window, dc, CTLCOLOR_BTN);
    FillRect(dc, &client, back);
    const int16_t w = client.right, h = client.bottom;
    // Black border with its four corner pixels left out: the rounded look of the time.
    FillColor(dc, MakeRect(1, 0, w - 1, 1), frame);
    FillColor(dc, MakeRect(1, h - 1, w - 1, h), frame);
    FillColor(dc, MakeRect(0, 1, 1, h - 1), frame);
    FillColor(dc, MakeRect(w - 1, 1, w, h - 1), frame);
    RECT face = MakeRect(1, 1, w - 1, h - 1);
    if (isDefault) {
        FrameColor(dc, face, frame);
        face = MakeRect(2, 2, w - 2, h - 2);
    }
    int16_t shift = 0;
    // A pressed face is flat with a shadow line along its top and left, in place of the raised
    // edges, and the label moves 2 pixels right and down.
    if (s.pushed) {
        FillColor(dc, face, GetSysColor(COLOR_BTNFACE));
        FillColor(dc, MakeRect(face.left, face.top, face.right, face.top + 1), GetSysColor(COLOR_BTNSHADOW));
        FillColor(dc, MakeRect(face.left, face.top, face.left + 1, face.bottom), GetSysColor(COLOR_BTNSHADOW));
        shift = 2;
    } else {
        RaisedFace(dc, face, 2);
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // All four sides move by the shift, so the area keeps its size and the centred label moves by
    // exactly that much. With the face at 2,2..73,21 the area is 4,4..71,19, or 6,6..73,21 when
    // pressed.
    RECT area = MakeRect(face.left + 2 + shift, face.top + 2 + shift, face.right - 2 + shift, face.bottom - 2 + shift);
    RECT drawn;
    DrawLabel(dc, window, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE, &drawn);
    // The limit is taken without the shift, which keeps the focus frame inside the face while the
    // button is down.
    if (s.focused)
        FocusAround(dc, drawn, MakeRect(face.left + 2, face.top + 2, face.right - 2, face.bottom - 2));
}

// Draws check boxes and radio buttons: the mark at the left edge, or at the right edge with
// BS_LEFTTEXT, and the label in the rest with a gap of 4 pixels.
void PaintMarked(HWND window, HDC dc, const ButtonState& s, DWORD type, const RECT& client)
{
    const HBRUSH back = ControlColors(window, dc, CTLCOLOR_BTN);
    FillRect(dc, &client, back);
    const bool leftText = (DWORD(GetWindowLong(window, GWL_STYLE)) & BS_LEFTTEXT) != 0;
    // Centres the mark in the height: a client 20 high gives (20 - 12) / 2 = 4, so the box covers
    // rows 4 to 15.
    const int16_t top = int16_t((client.bottom - kMarkSize) / 2);
    const int16_t left = leftText ? int16_t(client.right - kMarkSize) : int16_t(0);
    const RECT box = MakeRect(left, top, left + kMarkSize, top + kMarkSize);
    const COLORREF ink = IsWindowEnabled(window) ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_GRAYTEXT);
    if (IsRadioType(type)) {
        const HBRUSH fill = CreateSolidBrush(s.pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
        const HPEN pen = CreatePen(PS_SOLID, 1, ink);
        const HGDIOBJ oldBrush = SelectObject(dc, fill);
        const HGDIOBJ oldPen = SelectObject(dc, pen);
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        if (s.check) {
            const HBRUSH dot = CreateSolidBrush(ink);
            SelectObject(dc, dot);
            Ellipse(dc, int16_t(box.left + 3), int16_t(box.top + 3), int16_t(box.right - 3), int16_t(box.bottom - 3));
            // The dot's brush must be out of the device context before it is deleted, so the fill
            // brush goes back in first. The old brush and pen are restored below for the same
            // reason.
            SelectObject(dc, fill);
            DeleteObject(dot);
        }
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(fill);
        DeleteObject(pen);
    } else {
        const bool grey = s.check == BST_INDETERMINATE;
        FillColor(dc, box, s.pushed || grey ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
        FrameColor(dc, box, ink);
        if (s.check) {
            // The X from corner to corner, one pixel inside the frame.
            const HPEN pen = CreatePen(PS_SOLID, 1, grey ? GetSysColor(COLOR_BTNSHADOW) : ink);
            const HGDIOBJ oldPen = SelectObject(dc, pen);
            MoveTo(dc, int16_t(box.left + 1), int16_t(box.top + 1));
            LineTo(dc, int16_t(box.right - 1), int16_t(box.bottom - 1));
            // LineTo leaves out its end point, so the ends are given one pixel further on. In a
            // box at 0,0 the first stroke covers 1,1 to 10,10 and this one 10,1 to 1,10.
            MoveTo(dc, int16_t(box.right - 2), int16_t(box.top + 1));
            LineTo(dc, int16_t(box.left), int16_t(box.bottom - 1));
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
    }
    RECT area =
        leftText ? MakeRect(0, 0, left - 4, client.bottom) : MakeRect(kMarkSize + 4, 0, client.right, client.bottom);
    RECT drawn;
    DrawLabel(dc, window, area, DT_VCENTER | DT_SINGLELINE | (leftText ? DT_RIGHT : DT_LEFT), &drawn);
    // Without a label there is no text to frame, so the focus is not shown.
    if (s.focused && !WindowText(window).empty())
        FocusAround(dc, drawn, client);
}

// Draws the frame first and then the label over its top line. The inside is not filled, so what
// lies beneath the group box stays visible.
void PaintGroupBox(HWND window, HDC dc, const RECT& client)
{
    const HBRUSH back = ControlColors(window, dc, CTLCOLOR_BTN);
    const int16_t height = FontHeight(dc);
    const std::string text = WindowText(window);
    // The frame starts at half the font height so that its top line runs through the middle of the
    // label: at row 8 for a font 16 high.
    const RECT frame = MakeRect(0, height / 2, client.right, client.bottom);
    FrameColor(dc, frame, GetSysColor(COLOR_WINDOWFRAME));
    if (!text.empty()) {
        RECT measure = MakeRect(0, 0, client.right, height);
        DrawText(dc, text.c_str(), -1, &measure, DT_SINGLELINE | DT_CALCRECT);
        RECT label =
            MakeRect(8, 0, std::min<int32_t>(client.right - 2, 8 + (measure.right - measure.left) + 4), height);
        // Clears a gap in the frame for the text, 2 pixels wider on each side. A text 40 wide gets
        // a gap from 8 to 52 and starts at 10; a long one has its gap stopped 2 pixels before the
        // right edge.
        FillRect(dc, &label, back);
        RECT at = MakeRect(label.left + 2, 0, label.right, height);
        DrawLabel(dc, window, at, DT_SINGLELINE | DT_LEFT, nullptr);
    }
}

// Leaves the drawing to the parent, which gets WM_DRAWITEM with the state translated to ODS_
// flags. A button without a parent draws nothing.
void PaintOwnerDrawn(HWND window, HDC dc, const ButtonState& s, UINT action, const RECT& client)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = UINT(GetDlgCtrlID(window));
    item.itemID = 0;
    item.itemAction = action;
    item.itemState =
        (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) | (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
    item.hwndItem = window;
    item.hDC = dc;
    item.rcItem = client;
    const HWND parent = GetParent(window);
    // Both the item and this wrapper are locals, so the parent can use the pointer only until
    // SendMessage returns.
    LParamPointer pointer(&item);
    if (parent)
        SendMessage(parent, WM_DRAWITEM, WPARAM(item.CtlID), pointer.Value());
}

void Paint(HWND window, HDC dc, const ButtonState& s)
{
    RECT client;
    GetClientRect(window, &client);
    // The old font is selected again at the end, so the device context is given back with the font
    // it came with.
    const HFONT old = SelectControlFont(dc, s.font);
    const DWORD type = TypeOf(window);
    if (IsPushType(type) || type == BS_USERBUTTON)
        PaintPushButton(window, dc, s, type == BS_DEFPUSHBUTTON, client);
    else if (IsCheckType(type) || IsRadioType(type))
        PaintMarked(window, dc, s, type, client);
    else if (type == BS_GROUPBOX)
        PaintGroupBox(window, dc, client);
    else if (type == BS_OWNERDRAW)
        PaintOwnerDrawn(window, dc, s, ODA_DRAWENTIRE, client);
    SelectObject(dc, old);
}

// An automatic radio button that is clicked takes the check from the others of its group.
void CheckInGroup(HWND window)
{
    const HWND parent = GetParent(window);
    if (!parent)
        return;
    // The group runs from the nearest sibling at or before this one with WS_GROUP to the next one with it.
    HWND first = window;
    while (!(DWORD(GetWindowLong(first, GWL_STYLE)) & WS_GROUP)) {
        const HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != first && (DWORD(GetWindowLong(sibling, GWL_STYLE)) & WS_GROUP))
            break;
        // Room for 15 characters is enough: a longer class name cut to fit still cannot equal the
        // 6 letters of BUTTON.
        char cls[16] = {};
        GetClassName(sibling, cls, int16_t(sizeof cls));
        // Other controls between the radio buttons are passed over but do not end the group.
        if (strcasecmp(cls, "BUTTON") != 0 || TypeOf(sibling) != BS_AUTORADIOBUTTON)
            continue;
        // The clicked button gets its check through the same message, and a button whose check
        // does not change is not redrawn.
        SendMessage(sibling, BM_SETCHECK, sibling == window ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// Only the automatic types change their own mark; the plain ones leave that to the parent. The
// parent is told last, so that BM_GETCHECK already gives it the new value.
void Clicked(HWND window, ButtonState& s)
{
    const DWORD type = TypeOf(window);
    if (type == BS_AUTOCHECKBOX) {
        SendMessage(window, BM_SETCHECK, s.check ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (type == BS_AUTO3STATE) {
        // Goes round unchecked, checked, indeterminate: 0 to 1, 1 to 2, and 2 to (2 + 1) % 3 = 0.
        SendMessage(window, BM_SETCHECK, WPARAM((s.check + 1) % 3), 0);
    } else if (type == BS_AUTORADIOBUTTON) {
        CheckInGroup(window);
    }
    NotifyParent(window, BN_CLICKED);
}

void SetPushed(HWND window, ButtonState& s, bool pushed)
{
    // Mouse moves call this over and over while a button is held, so an unchanged state must not
    // cause a repaint.
    if (s.pushed == pushed)
        return;
    s.pushed = pushed;
    Redraw(window);
}

// The right and bottom edges do not count as inside: in a client 75 wide, x runs from 0 to 74.
bool Inside(HWND window, LPARAM lParam)
{
    RECT client;
    GetClientRect(window, &client);
    const POINT p = PointOf(lParam);
    return p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        Buttons().Make(window);
        // Done once at creation, so that a group box does not cover the controls it surrounds.
        if (TypeOf(window) == BS_GROUPBOX)
            MakeSeeThrough(window);
        return DefWindowProc(window, message, wParam, lParam);
    }
    ButtonState* s = Buttons().Find(window);
    if (!s)
        return DefWindowProc(window, message, wParam, lParam);
    const DWORD type = TypeOf(window);
    // A group box offers mouse messages to what lies beneath it before handling them itself.
    if (type == BS_GROUPBOX && PassMouseBeneath(window, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_NCDESTROY:
        // The record is gone after this, so s must not be used again.
        Buttons().Drop(window);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        Paint(window, dc, *s);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as done; the painters fill what they need, and erasing first
        // would make the button flicker.
        return 1;
    case WM_GETDLGCODE:
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON || type == BS_USERBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadioType(type))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    case WM_LBUTTONDBLCLK:
        // These types report a double click; the others treat the second press as an ordinary one,
        // so fast clicking on a push button or check box loses no click.
        if (IsRadioType(type) || type == BS_OWNERDRAW || type == BS_USERBUTTON) {
            NotifyParent(window, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX)
            return 0;
        if (GetFocus() != window)
            SetFocus(window);
        // A window that kept the focus while losing it (a field that refused its entry) keeps
        // the button from being pressed.
        if (GetFocus() != window)
            return 0;
        // SetFocus sends messages to other windows, whose handlers may have destroyed this button,
        // so the record is looked up again.
        if (!(s = Buttons().Find(window)))
            return 0;
        // With the capture, the button still gets the moves and the release when the pointer has
        // left it.
        SetCapture(window);
        s->tracking = true;
        SetPushed(window, *s, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button lifts it and dragging back presses it again, so the user can
        // still back out before letting go.
        if (s->tracking)
            SetPushed(window, *s, Inside(window, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!s->tracking)
            return 0;
        s->tracking = false;
        // Must be worked out before SetPushed clears the pressed state that it reads.
        const bool hit = s->pushed && Inside(window, lParam);
        if (GetCapture() == window)
            ReleaseCapture();
        SetPushed(window, *s, false);
        // Comes last because the parent may do anything in answer to a click, even destroy this
        // window.
        if (hit)
            Clicked(window, *s);
        return 0;
    }
    case WM_CANCELMODE:
        // Ends a press without a click.
        if (s->tracking) {
            s->tracking = false;
            if (GetCapture() == window)
                ReleaseCapture();
            SetPushed(window, *s, false);
        }
        return 0;
    case WM_KEYDOWN:
        // A held key repeats WM_KEYDOWN; spaceDown lets only the first one through.
        if (wParam == VK_SPACE && type != BS_GROUPBOX && !s->spaceDown) {
            s->spaceDown = true;
            SetPushed(window, *s, true);
        }
        return 0;
    case WM_KEYUP:
        // Losing the focus clears spaceDown, so a space bar released after that does not click.
        if (wParam == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            SetPushed(window, *s, false);
            Clicked(window, *s);
        }
        return 0;
    case WM_SETFOCUS:
        s->focused = true;
        Redraw(window);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        s->spaceDown = false;
        if (s->tracking) {
            s->tracking = false;
            if (GetCapture() == window)
                ReleaseCapture();
        }
        // Set directly instead of through SetPushed, since the lost focus needs a redraw anyway
        // and one covers both.
        s->pushed = false;
        Redraw(window);
        return 0;
    case WM_ENABLE:
        Redraw(window);
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the text, so it has to run before the redraw that reads it.
        const LRESULT r = DefWindowProc(window, message, wParam, lParam);
        Redraw(window);
        return r;
    }
    case WM_SETFONT:
        s->font = HFONT(wParam);
        if (LOWORD(DWORD(lParam)))
            Redraw(window);
        return 0;
    case WM_GETFONT:
        return LRESULT(s->font);
    case BM_GETCHECK:
        return (IsCheckType(type) || IsRadioType(type)) ? LRESULT(s->check) : 0;
    case BM_SETCHECK: {
        if (!IsCheckType(type) && !IsRadioType(type))
            return 0;
        WORD check = WORD(wParam);
        // Values above the known range count as checked, and so does indeterminate on a type
        // without a third state.
        if (check > BST_INDETERMINATE)
            check = BST_CHECKED;
        if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
            check = BST_CHECKED;
        if (s->check != check) {
            s->check = check;
            Redraw(window);
        }
        return 0;
    }
    case BM_GETSTATE:
        // Puts the mark and the flags in one value: with the Windows constants, checked, pressed
        // and focused is 1 | 4 | 8 = 13.
        return LRESULT(s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        SetPushed(window, *s, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD style = DWORD(GetWindowLong(window, GWL_STYLE));
        // Replaces the type bits and nothing else, so visibility, WS_GROUP and BS_LEFTTEXT stay as
        // they were.
        SetWindowLong(window, GWL_STYLE, LONG((style & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK)));
        if (LOWORD(DWORD(lParam)))
            Redraw(window);
        return 0;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ButtonProc(window, message, wParam, lParam);
}

}  // namespace win::user
