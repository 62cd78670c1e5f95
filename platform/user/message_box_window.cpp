/*
 * Shows a modal message box and runs its own message loop until a button is chosen. Present
 * measures the text, creates the box and its buttons, and registers a BoxState on its stack in the
 * map behind Boxes. The window procedures reach that state through StateOf and only record an
 * answer with Choose; they do not close anything. The loop sees the answer after the dispatch
 * returns, and Present then undoes its setup in order: state, owner, box, focus. An answer of 0
 * means undecided throughout.
 */
#include "platform/user/message_box_window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win::user {

namespace {

constexpr int16_t kButtonWidth = 76;
constexpr int16_t kButtonHeight = 24;
constexpr int16_t kGap = 12;
constexpr int16_t kIconSize = 32;

// One box's working data, owned by Present's stack frame. The map holds a bare pointer to it, so
// the entry must be erased before Present returns.
struct BoxState {
    HWND box = 0;
    std::string text;
    UINT style = 0;
    std::vector<HWND> buttons;
    // Stays 0 until a choice is made, so 0 can't serve as a button id.
    int16_t answer = 0;
    RECT textRect;
};

// The boxes up now, innermost last (a box may open over another).
std::map<HWND, BoxState*>& Boxes()
{
    static std::map<HWND, BoxState*> boxes;
    return boxes;
}

BoxState* StateOf(HWND window)
{
    // Serves both window procedures: a box is found directly, a button through its parent. Null
    // comes back while the box is still being created and again once Present has erased the entry,
    // so callers must check.
    auto& boxes = Boxes();
    auto it = boxes.find(window);
    if (it == boxes.end())
        it = boxes.find(GetParent(window));
    return it == boxes.end() ? nullptr : it->second;
}

const char* Label(int16_t id)
{
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    case IDNO:
        return "&No";
    default:
        return "";
    }
}

char Mnemonic(int16_t id)
{
    // Gives the upper-case letter after the ampersand: "&Yes" gives 'Y', while "OK" has no
    // ampersand and gives '\0', which callers must treat as no letter.
    const char* label = Label(id);
    const char* amp = std::strchr(label, '&');
    return amp && amp[1] ? char(std::toupper(static_cast<unsigned char>(amp[1]))) : '\0';
}

void Choose(BoxState& state, int16_t id)
{
    // The first choice wins. Several events may be handled before the loop looks at the answer,
    // and a later one must not change it.
    if (state.answer == 0)
        state.answer = id;
}

int16_t EscapeAnswer(const BoxState& state)
{
    // Works out what Escape or Close means from the style's buttons. With neither a Cancel button
    // nor a lone OK, as in a box of just Yes and No, it gives 0 and callers ignore the request.
    const std::vector<int16_t> ids = MessageBoxButtons(state.style);
    if (std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end())
        return IDCANCEL;
    if (ids.size() == 1 && ids[0] == IDOK)
        return IDOK;
    return 0;
}

void MoveFocus(BoxState& state, HWND from, int step)
{
    const auto it = std::find(state.buttons.begin(), state.buttons.end(), from);
    if (it == state.buttons.end() || state.buttons.empty())
        return;
    const int n = int(state.buttons.size());
    // Adding n keeps the left operand of % from going negative, which would give a negative index.
    // With three buttons, stepping back from index 0 gives (0 - 1 + 3) % 3 = 2, so the focus wraps
    // to the last one.
    const int next = (int(it - state.buttons.begin()) + step + n) % n;
    SetFocus(state.buttons[size_t(next)]);
}

void PaintButton(HWND button, HDC dc)
{
    RECT r;
    GetClientRect(button, &r);
    const bool focused = GetFocus() == button;
    const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &r, face);
    DeleteObject(face);
    // Black outline with rounded corners left open; a thicker one for the button with the focus.
    const HPEN frame = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
    const HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    const HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    // Only this first SelectObject returns the DC's own pen; the later ones return pens made here.
    // This is the handle to put back before the three pens are deleted, since a pen must not be
    // deleted while selected.
    const HGDIOBJ old = SelectObject(dc, frame);
    const int16_t w = r.right, h = r.bottom;
    const int16_t t = focused ? 2 : 1;
    for (int16_t i = 0; i < t; ++i) {
        // LineTo leaves out its end point. For a 76 wide button the first top line covers x 1 to
        // 74, so the corner pixels at 0 and 75 stay open.
        MoveTo(dc, int16_t(1 + i), i);
        LineTo(dc, int16_t(w - 1 - i), i);
        MoveTo(dc, int16_t(1 + i), int16_t(h - 1 - i));
        LineTo(dc, int16_t(w - 1 - i), int16_t(h - 1 - i));
        MoveTo(dc, i, int16_t(1 + i));
        LineTo(dc, i, int16_t(h - 1 - i));
        MoveTo(dc, int16_t(w - 1 - i), int16_t(1 + i));
        LineTo(dc, int16_t(w - 1 - i), int16_t(h - 1 - i));
    }
    // The bevel starts at offset t, just inside the outline, so it moves in by a pixel when the
    // focus thickens the frame. The shadow is drawn after the highlight and wins where the two
    // meet.
    SelectObject(dc, light);
    MoveTo(dc, t, int16_t(h - 1 - t));
    LineTo(dc, t, t);
    LineTo(dc, int16_t(w - 1 - t), t);
    SelectObject(dc, shadow);
    MoveTo(dc, int16_t(w - 1 - t), t);
    LineTo(dc, int16_t(w - 1 - t), int16_t(h - 1 - t));
    LineTo(dc, t, int16_t(h - 1 - t));
    MoveTo(dc, int16_t(w - 2 - t), int16_t(t + 1));
    LineTo(dc, int16_t(w - 2 - t), int16_t(h - 2 - t));
    LineTo(dc, int16_t(t + 1), int16_t(h - 2 - t));
    SelectObject(dc, old);
    DeleteObject(frame);
    DeleteObject(light);
    DeleteObject(shadow);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const std::string label = WindowText(button);
    RECT text = r;
    // DT_NOPREFIX is left out here so that the ampersand underlines the next letter. The box's
    // message text passes it, so an ampersand there is shown as typed.
    DrawText(dc, label.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused) {
        RECT focus{int16_t(6), int16_t(4), int16_t(w - 6), int16_t(h - 4)};
        DrawFocusRect(dc, &focus);
    }
    SelectObject(dc, oldFont);
}

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    BoxState* state = StateOf(button);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(button, &ps);
        if (dc)
            PaintButton(button, dc);
        EndPaint(button, &ps);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The outline's thickness and the focus rectangle depend on the focus, so both changes
        // need a repaint. No erase is asked for because PaintButton fills the whole client area
        // itself.
        InvalidateRect(button, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(button);
        // With the capture held, the release comes here even when the mouse has left the button,
        // so a press can be abandoned by dragging away.
        SetCapture(button);
        return 0;
    case WM_LBUTTONUP: {
        // A release counts only if the press began on this button and the capture was not lost in
        // between.
        if (GetCapture() != button)
            return 0;
        ReleaseCapture();
        RECT r;
        GetClientRect(button, &r);
        const POINT p = MAKEPOINT(lParam);
        // The point is in client coordinates and the right and bottom edges are outside: on a 76
        // by 24 button, x 75 chooses and x 76 does not.
        if (state && p.x >= 0 && p.y >= 0 && p.x < r.right && p.y < r.bottom)
            Choose(*state, GetDlgCtrlID(button));
        return 0;
    }
    case WM_KEYDOWN:
        if (!state)
            return 0;
        switch (wParam) {
        case VK_RETURN:
        case VK_SPACE:
            // Enter and Space choose the button that received the key, which need not be the
            // style's default once the focus has moved.
            Choose(*state, GetDlgCtrlID(button));
            return 0;
        case VK_ESCAPE:
            if (int16_t id = EscapeAnswer(*state))
                Choose(*state, id);
            return 0;
        case VK_TAB:
            MoveFocus(*state, button, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            MoveFocus(*state, button, 1);
            return 0;
        case VK_LEFT:
        case VK_UP:
            MoveFocus(*state, button, -1);
            return 0;
        default:
            return 0;
        }
    case WM_CHAR: {
        if (!state)
            return 0;
        const char typed = char(std::toupper(int(wParam & 0xFF)));
        // Both sides are upper case, so 'y' chooses "&Yes". The test on typed stops a zero
        // character from matching labels that have no mnemonic. If two buttons shared a letter,
        // Choose would keep the first.
        for (HWND b : state->buttons)
            if (Mnemonic(GetDlgCtrlID(b)) == typed && typed)
                Choose(*state, GetDlgCtrlID(b));
        return 0;
    }
    default:
        return DefWindowProc(button, message, wParam, lParam);
    }
}

void PaintIcon(HDC dc, UINT style, int16_t x, int16_t y)
{
    const UINT icon = style & MB_ICONMASK;
    if (!icon)
        return;
    // Blue with "i" is the fallback for every nonzero icon value not tested below.
    COLORREF colour = RGB(0, 0, 255);
    const char* glyph = "i";
    if (icon == MB_ICONHAND) {
        colour = RGB(255, 0, 0);
        glyph = "STOP";
    } else if (icon == MB_ICONQUESTION) {
        glyph = "?";
    } else if (icon == MB_ICONEXCLAMATION) {
        colour = RGB(255, 255, 0);
        glyph = "!";
    }
    const HBRUSH fill = CreateSolidBrush(colour);
    const HGDIOBJ oldBrush = SelectObject(dc, fill);
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    if (icon == MB_ICONEXCLAMATION) {
        const POINT tri[3] = {{int16_t(x + kIconSize / 2), y},
                              {int16_t(x + kIconSize - 1), int16_t(y + kIconSize - 1)},
                              {x, int16_t(y + kIconSize - 1)}};
        Polygon(dc, tri, 3);
    } else {
        Ellipse(dc, x, y, int16_t(x + kIconSize), int16_t(y + kIconSize));
    }
    // The brush must be out of the DC before it is deleted. The stock pen needs no deletion.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(fill);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
    // Starting 4 pixels down puts the glyph's centre at y + 18 rather than y + 16, slightly below
    // the middle of the 32 pixel icon.
    RECT r{x, int16_t(y + 4), int16_t(x + kIconSize), int16_t(y + kIconSize)};
    DrawText(dc, glyph, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    BoxState* state = StateOf(box);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(box, &ps);
        if (dc && state) {
            // The icon spans x 16 to 48. Present starts the text at 60 when there is an icon, so
            // these offsets and textLeft must change together.
            PaintIcon(dc, state->style, kGap + 4, kGap);
            const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            RECT r = state->textRect;
            DrawText(dc, state->text.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
            SelectObject(dc, oldFont);
        }
        EndPaint(box, &ps);
        return 0;
    }
    case WM_CLOSE:
        // The system menu's Close is Escape.
        if (state)
            if (int16_t id = EscapeAnswer(*state))
                Choose(*state, id);
        // Returning here keeps DefWindowProc from destroying the box on WM_CLOSE. Present destroys
        // it after its loop ends.
        return 0;
    default:
        return DefWindowProc(box, message, wParam, lParam);
    }
}

void RegisterClasses()
{
    WNDCLASS wc;
    // Every box calls this, so each class is registered only if it is not known yet.
    if (!GetClassInfo(0, "MessageBoxWindow", &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = BoxProc;
        // A system colour index plus one stands for a brush in this field. The button class sets
        // none because its painting covers the whole client area.
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = "MessageBoxWindow";
        wc.style = CS_GLOBALCLASS;
        RegisterClass(&wc);
    }
    if (!GetClassInfo(0, "MessageBoxButton", &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = ButtonProc;
        wc.lpszClassName = "MessageBoxButton";
        wc.style = CS_GLOBALCLASS;
        RegisterClass(&wc);
    }
}

}  // namespace

int16_t MessageBoxWindow::Present(HWND owner, const char* text, const char* caption, UINT style)
{
    const std::vector<int16_t> ids = MessageBoxButtons(style);
    const int16_t fallback = MessageBoxDefaultAnswer(style);
    // Leaving early also protects the width sum below, where ids.size() - 1 would wrap round for
    // an empty list.
    if (ids.empty())
        return 0;
    RegisterClasses();
    if (owner && !FindLive(owner))
        owner = 0;
    // The owner may be a child window; the whole top-level window above it is what gets disabled.
    const HWND top = owner ? TopLevelOf(owner) : HWND(0);

    // The text's size, wrapped to at most five eighths of the screen.
    BoxState state;
    state.text = text ? text : "";
    state.style = style;
    const int16_t screenW = GetSystemMetrics(SM_CXSCREEN);
    const int16_t screenH = GetSystemMetrics(SM_CYSCREEN);
    // Only the width is given: 640 pixels allow 400 for the text. DT_CALCRECT draws nothing and
    // writes the size needed back into the rectangle.
    RECT measure{0, 0, int16_t(screenW * 5 / 8), 0};
    if (const HDC dc = GetDC(0)) {
        const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DrawText(dc, state.text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        ReleaseDC(0, dc);
    }
    const bool hasIcon = (style & MB_ICONMASK) != 0;
    const int16_t textLeft = int16_t(kGap + (hasIcon ? kIconSize + kGap + 4 : 4));
    const int16_t textHeight = std::max<int16_t>(measure.bottom, hasIcon ? kIconSize : 16);
    // Three buttons take 3 * 76 + 2 * 12 = 252 pixels. The client area is then as wide as the
    // wider of this row and the text, with margins.
    const int16_t buttonsWidth = int16_t(ids.size() * kButtonWidth + (ids.size() - 1) * kGap);
    const int16_t clientW = int16_t(std::max<int32_t>(textLeft + measure.right + kGap, buttonsWidth + 2 * kGap));
    const int16_t clientH = int16_t(kGap + textHeight + kGap + kButtonHeight + kGap);
    // Text shorter than the icon is centred beside it: a 16 pixel line next to the 32 pixel icon
    // starts at 12 + 8 = 20.
    state.textRect = RECT{textLeft, int16_t(kGap + std::max(0, (textHeight - measure.bottom) / 2)),
                          int16_t(textLeft + measure.right), int16_t(kGap + textHeight)};

    const DWORD boxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT outer{0, 0, clientW, clientH};
    AdjustWindowRectEx(&outer, boxStyle, FALSE, WS_EX_DLGMODALFRAME);
    const int16_t w = int16_t(outer.right - outer.left);
    const int16_t h = int16_t(outer.bottom - outer.top);
    const HWND focusBefore = GetFocus();
    // Remembered so that a window already disabled, for instance by an outer box, is not enabled
    // when this one ends.
    const bool ownerWasEnabled = top && IsWindowEnabled(top);
    const HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME, "MessageBoxWindow", caption ? caption : "Error", boxStyle,
                                    int16_t((screenW - w) / 2), int16_t((screenH - h) / 3), w, h, top, 0, 0, nullptr);
    if (!box)
        return fallback;
    state.box = box;
    // Registered before the buttons are created, so messages reaching them from then on can find
    // the state through their parent.
    Boxes()[box] = &state;
    const int16_t firstX = int16_t((clientW - buttonsWidth) / 2);
    const int16_t buttonY = int16_t(clientH - kGap - kButtonHeight);
    for (size_t i = 0; i < ids.size(); ++i) {
        // The control id is the answer itself, which is how GetDlgCtrlID turns a button back into
        // a result. Buttons start 76 + 12 = 88 pixels apart.
        const HWND b = CreateWindow("MessageBoxButton", Label(ids[i]), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                    int16_t(firstX + i * (kButtonWidth + kGap)), buttonY, kButtonWidth, kButtonHeight,
                                    box, HMENU(ids[i]), 0, nullptr);
        if (b)
            state.buttons.push_back(b);
    }
    if (ownerWasEnabled)
        EnableWindow(top, FALSE);
    ShowWindow(box, SW_SHOW);
    const auto defaultButton =
        std::find_if(state.buttons.begin(), state.buttons.end(), [&](HWND b) { return GetDlgCtrlID(b) == fallback; });
    if (!(style & MB_NOFOCUS))
        SetFocus(defaultButton != state.buttons.end() ? *defaultButton : state.buttons.front());
    MessageBeep(style & MB_ICONMASK);

    WindowSystemState& s = State();
    MSG msg;
    while (state.answer == 0 && FindLive(box)) {
        // No window filter is used, so other windows still get their paints and timers while the
        // box is up.
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // Headless, only injected input can answer: with none left, the default button does.
            if (s.screen->IsHeadless() && s.rawInput.empty() && s.inputMessages.empty())
                break;
            if (!WaitMessage())
                break;
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The quit is posted again so that the loop outside this one also sees it. The box
            // itself ends with the default answer.
            PostQuitMessage(int16_t(msg.wParam));
            break;
        }
        // Keys typed while the box is up belong to it, whatever had the focus.
        if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) && msg.hwnd != box && !IsChild(box, msg.hwnd)) {
            if (state.buttons.empty())
                continue;
            msg.hwnd = IsChild(box, GetFocus()) ? GetFocus() : state.buttons.front();
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    const int16_t answer = state.answer ? state.answer : fallback;
    // Must come before DestroyWindow and the return: messages sent during destruction then find no
    // state instead of a pointer into this frame.
    Boxes().erase(box);
    // The owner may have been destroyed by a message handled in the loop. It is enabled before the
    // box goes, the usual order for modal windows, so that it can take over again.
    if (ownerWasEnabled && FindLive(top))
        EnableWindow(top, TRUE);
    DestroyWindow(box);
    if (focusBefore && FindLive(focusBefore))
        SetFocus(focusBefore);
    return answer;
}

}  // namespace win::user
