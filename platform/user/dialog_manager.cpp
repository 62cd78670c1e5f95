// The dialog manager: making dialogs from templates, the dialog window's own handling of its
// messages, the keyboard interface (IsDialogMessage), the modal loop and the item helpers.
#include "platform/user/dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"
#include "platform/user/controls.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_state.h"

namespace win {

namespace {

// Builds dialog windows from templates and runs them, keeping what a dialog needs beyond its
// window in a map by handle. The create and box functions lead to MakeDialog, the box ones through
// RunModal, whose loop feeds messages to IsDialogMessage until EndDialog marks the state ended or
// the window is gone. Messages for the dialog itself reach DefDlgProc, which asks the dialog's
// procedure first and then applies its own handling. Keyboard moves set the focus and the default
// button's border together in SetDialogFocus. A sent message can destroy a dialog, so its state
// must be looked up again with StateOf afterwards.
struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = 0;
    // True only when MakeDialog created the font, which makes the dialog responsible for deleting
    // it.
    bool ownsFont = false;
    int16_t baseX = 8;   // pixels of four horizontal dialog units
    int16_t baseY = 16;  // pixels of eight vertical dialog units
    bool modal = false;
    // Set by EndModalState and read by RunModal's loop. Setting it closes nothing by itself; the
    // loop destroys the window after it has stopped.
    bool ended = false;
    int16_t result = 0;
    // The control that had the focus when the dialog was deactivated. It is checked again before
    // use, since it may be gone, hidden or disabled by then.
    HWND savedFocus = 0;
    // The id Enter presses when no push button has the focus, 0 for none. It can differ from
    // shownDefault, which follows the focus.
    uint16_t defId = 0;
    HWND shownDefault = 0;  // the push button drawn with the thick border now
};

// Dialogs by handle. An entry goes when its window is destroyed; a handle handed out again by a
// new window system overwrites a stale one when its dialog is made.
std::map<HWND, DialogState>& Dialogs()
{
    // A std::map keeps its entries in place while others come and go, so a DialogState pointer
    // stays good when a nested dialog is made and fails only when its own entry is erased.
    static std::map<HWND, DialogState> dialogs;
    return dialogs;
}

DialogState* StateOf(HWND dialog)
{
    auto it = Dialogs().find(dialog);
    // The window is checked as well as the entry, so a state left behind by a dead window is not
    // handed out.
    return it == Dialogs().end() || !IsWindow(dialog) ? nullptr : &it->second;
}

// The procedure itself is kept in DialogState and reached through GetDialogProc and SetDialogProc;
// this value only fills the window's slot.
constexpr LONG kDialogProcToken = 0x44504C47;  // what GetWindowLong(DWL_DLGPROC) reads

LRESULT DialogWndProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProc(dialog, message, wParam, lParam);
}

void RegisterDialogClass()
{
    WNDCLASS wc;
    // MakeDialog calls this for each dialog, so a class that is already registered is left as it
    // is.
    if (GetClassInfo(0, kDialogClassName, &wc))
        return;
    wc = WNDCLASS{};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = DialogWndProc;
    // Reserves the window bytes that the DWL_ offsets address, among them DWL_MSGRESULT, which
    // DefDlgProc writes for each message it gives to a dialog procedure.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = kDialogClassName;
    RegisterClass(&wc);
}

// Asks a control which keys it wants and what kind it is. With msg the question is about that one
// key, so a control can claim it alone; without msg the answer is used for the kind of control.
LRESULT DlgCode(HWND control, MSG* msg = nullptr)
{
    LParamPointer p(msg);
    return SendMessage(control, WM_GETDLGCODE, 0, p.Value());
}

// Visible and enabled by its own style: a dialog not yet shown still has its tab order.
bool IsUsable(HWND control)
{
    if (!IsWindow(control))
        return false;
    const DWORD style = DWORD(GetWindowLong(control, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

DWORD StyleOf(HWND window) { return DWORD(GetWindowLong(window, GWL_STYLE)); }

// The dialog's direct children in dialog order (template order for the controls it made).
std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        controls.push_back(c);
    return controls;
}

// The direct child of the dialog that holds the window (the window itself for a control).
HWND ControlOf(HWND dialog, HWND window)
{
    // Climbs the parents, so a window nested inside a control, such as the edit of a combo box,
    // gives the control itself. The dialog or a window outside it climbs to the top and gives 0.
    while (window && GetParent(window) != dialog) {
        window = GetParent(window);
        if (window == dialog)
            return 0;
    }
    return window;
}

// Moves the thick border from one push button to another, or takes it away when button is 0. This
// is only the drawing: the id Enter uses as default stays in defId.
void ShowDefault(HWND dialog, DialogState& st, HWND button)
{
    if (st.shownDefault == button)
        return;
    // The old button is asked again before it is changed, since it may have been destroyed or
    // given another style since it was recorded.
    if (st.shownDefault && IsWindow(st.shownDefault) && (DlgCode(st.shownDefault) & DLGC_DEFPUSHBUTTON))
        SendMessage(st.shownDefault, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    st.shownDefault = 0;
    // Only a push button is recorded, so shownDefault stays 0 when the given control cannot carry
    // the border.
    if (button && IsWindow(button) && (DlgCode(button) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        st.shownDefault = button;
    }
    (void)dialog;
}

// Focus to a control as the keyboard gives it: an edit has its text selected, and a push button
// with the focus is drawn as the default while it has it.
void SetDialogFocus(HWND dialog, HWND control)
{
    if (!control)
        return;
    DialogState* st = StateOf(dialog);
    const LRESULT code = DlgCode(control);
    if (st) {
        // Leaving a push button for another kind of control gives the border back to the button
        // named by defId, or to none when defId is 0.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
            ShowDefault(dialog, *st, control);
        else
            ShowDefault(dialog, *st, st->defId ? GetDlgItem(dialog, int16_t(st->defId)) : HWND(0));
    }
    // The low word is the start and the high word the end of the selection, so 0 to 0xFFFF takes
    // in the whole text.
    if (code & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SetFocus(control);
}

uint8_t FoldCase(uint8_t c)
{
    if (c >= 'a' && c <= 'z')
        return uint8_t(c - 32);
    // The accented small letters of Windows-1252 also lie 32 above their capitals, as 0xE9 does
    // above 0xC9. 0xF7 is the division sign and has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return uint8_t(c - 32);
    return c;
}

// The letter after the single '&' of a text, 0 for none ("&&" is a '&' shown).
uint8_t MnemonicOf(const std::string& text)
{
    // Stopping one short of the end means a '&' as the last character marks nothing. "Save &&
    // E&xit" skips the pair and gives 'X'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return FoldCase(uint8_t(text[i + 1]));
    }
    return 0;
}

void PressButton(HWND dialog, HWND button)
{
    // A missing or disabled button only beeps, and the dialog hears nothing.
    if (!button || !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    // The dialog gets the command directly and the button is sent nothing. The low word of lParam
    // is the button's handle and the high word the notification code.
    SendMessage(dialog, WM_COMMAND, WPARAM(GetDlgCtrlID(button)), MAKELPARAM(button, BN_CLICKED));
}

// Clicks a check box or radio button as its space bar does, so it checks itself and notifies.
void ToggleButton(HWND button)
{
    SendMessage(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
    SendMessage(button, WM_KEYUP, VK_SPACE, LPARAM(0xC0390001));
}

// Finds the control whose text marks the typed letter and acts on it by its kind: a label passes
// the focus on, a push button is pressed, a check box or radio button is focused and clicked, and
// another control is focused. True means the key is used up.
bool DoMnemonic(HWND dialog, HWND focusControl, uint8_t typed)
{
    typed = FoldCase(typed);
    // MnemonicOf returns 0 for a text without a mark, so a typed 0 would match the first such
    // control.
    if (!typed)
        return false;
    const std::vector<HWND> controls = Controls(dialog);
    if (controls.empty())
        return false;
    size_t start = 0;
    // The search starts after the focused control and wraps, so controls sharing a letter take
    // turns. With three controls and the focus on index 1 the order is 2, 0, 1.
    if (auto it = std::find(controls.begin(), controls.end(), focusControl); it != controls.end())
        start = size_t(it - controls.begin()) + 1;
    for (size_t k = 0; k < controls.size(); ++k) {
        const size_t i = (start + k) % controls.size();
        const HWND c = controls[i];
        if (!(StyleOf(c) & WS_VISIBLE))
            continue;
        const LRESULT code = DlgCode(c);
        char cls[16] = {};
        GetClassName(c, cls, int16_t(sizeof cls));
        const bool isStatic = (code & DLGC_STATIC) != 0;
        // With SS_NOPREFIX a '&' in a label is plain text and marks no letter.
        if (isStatic && std::string(cls) == "STATIC" && (StyleOf(c) & SS_NOPREFIX))
            continue;
        if (MnemonicOf(WindowText(c)) != typed)
            continue;
        if (isStatic) {
            // A label gives the focus to the control after it.
            for (size_t j = 1; j < controls.size(); ++j) {
                const HWND next = controls[(i + j) % controls.size()];
                if (!IsUsable(next) || (DlgCode(next) & DLGC_STATIC))
                    continue;
                SetDialogFocus(dialog, next);
                return true;
            }
            // The label matched, so the key counts as used even when no control can take the
            // focus.
            return true;
        }
        // A disabled match is passed over, so a later enabled control with the same letter can
        // still answer.
        if (!IsWindowEnabled(c))
            continue;
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            PressButton(dialog, c);
        } else if (code & DLGC_BUTTON) {
            SetDialogFocus(dialog, c);
            ToggleButton(c);
        } else {
            SetDialogFocus(dialog, c);
        }
        return true;
    }
    return false;
}

int16_t TextHeight(HFONT font, int16_t* averageWidth)
{
    const HDC dc = GetDC(0);
    if (!dc) {
        *averageWidth = 8;
        // Without a device context the 8 by 16 fallback keeps the dialog units usable.
        return 16;
    }
    const HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The average is taken over the 52 letters and rounded: a width of 390 gives 390 / 26 = 15,
    // then (15 + 1) / 2 = 8 for a true average of 7.5.
    SIZE extent{};
    GetTextExtentPoint(dc, kLetters, 52, &extent);
    *averageWidth = int16_t(std::max(1, (extent.cx / 26 + 1) / 2));
    // The old font goes back before the release, since a font must not be deleted while a device
    // context still has it selected.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return std::max<int16_t>(1, tm.tmHeight);
}

// Dialog units to pixels, with divisor 4 across and 8 down: 50 units at a base of 8 give 50 * 8 /
// 4 = 100. The product is formed in 32 bits because it can exceed 16 before the division.
int16_t Scale(int32_t units, int32_t base, int32_t divisor) { return int16_t(units * base / divisor); }

void EndModalState(DialogState& st, int16_t result)
{
    st.ended = true;
    st.result = result;
}

}  // namespace

// ---- Making dialogs -----------------------------------------------------------------------------

namespace {

// Makes the window hidden, then its controls, sends WM_INITDIALOG and only then shows it. Returns
// 0 when the template is null, when a window cannot be made, or when the dialog is destroyed
// during its own initialization.
HWND MakeDialog(HINSTANCE instance, const DialogResource* t, HWND owner, DLGPROC proc, LPARAM param, bool modal)
{
    if (!t)
        return 0;
    RegisterDialogClass();
    if (owner && !IsWindow(owner))
        owner = 0;

    DialogState st;
    st.proc = proc;
    st.modal = modal;
    if ((t->style & DS_SETFONT) && t->faceName && t->pointSize > 0) {
        const HDC dc = GetDC(0);
        const int16_t dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : int16_t(96);
        if (dc)
            ReleaseDC(0, dc);
        // Points to pixels, rounded by adding half of 72: 8 points at 96 dpi give -(768 + 36) / 72
        // = -11. The minus sign asks CreateFont for a character height rather than a cell height.
        const int16_t height = int16_t(-(int32_t(t->pointSize) * dpi + 36) / 72);
        st.font = CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, t->faceName);
        st.ownsFont = st.font != 0;
    }
    int16_t averageWidth = 8;
    // The dialog's own font sets the units, so everything in the template grows with it. This has
    // to come before the first Scale.
    const int16_t height = TextHeight(st.font, &averageWidth);
    st.baseX = averageWidth;
    st.baseY = height;

    // Kept hidden for now, so the user does not see the controls appear one by one; the template's
    // own flag is looked at again at the end.
    DWORD style = t->style & ~WS_VISIBLE;
    DWORD exStyle = 0;
    if (t->style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    const bool child = (style & WS_CHILD) != 0;
    HMENU menu = 0;
    // A child window has no menu, because CreateWindowEx takes its menu argument as the child's
    // id.
    if (!child && (t->menu.id || t->menu.name))
        menu = LoadMenu(instance, t->menu.name ? t->menu.name : MAKEINTRESOURCE(t->menu.id));

    // The template gives the size of the client area; AdjustWindowRectEx adds the frame, caption
    // and menu around it.
    RECT outer{0, 0, Scale(t->cx, st.baseX, 4), Scale(t->cy, st.baseY, 8)};
    AdjustWindowRectEx(&outer, style, menu != 0, exStyle);
    POINT at{Scale(t->x, st.baseX, 4), Scale(t->y, st.baseY, 8)};
    const int16_t width = int16_t(outer.right - outer.left);
    const int16_t heightPx = int16_t(outer.bottom - outer.top);
    if (!child) {
        // A template position counts from the owner's client area unless DS_ABSALIGN makes it a
        // screen position.
        if (owner && !(t->style & DS_ABSALIGN))
            ClientToScreen(owner, &at);
        // Keep the whole dialog on the screen.
        const int16_t screenW = GetSystemMetrics(SM_CXSCREEN);
        const int16_t screenH = GetSystemMetrics(SM_CYSCREEN);
        // The outer max wins, so a dialog wider than the screen starts at 0. On a 640 pixel screen
        // a 200 pixel dialog asked for at 600 lands at 440.
        at.x = int16_t(std::max(0, std::min<int32_t>(at.x, screenW - width)));
        at.y = int16_t(std::max(0, std::min<int32_t>(at.y, screenH - heightPx)));
    }
    const char* className = t->className && *t->className ? t->className : kDialogClassName;
    const HWND dialog = CreateWindowEx(exStyle, className, t->caption ? t->caption : "", style, at.x, at.y, width,
                                       heightPx, owner, child ? HMENU(0) : menu, instance, nullptr);
    if (!dialog) {
        // No window took over the font and the menu, so both are released here.
        if (st.ownsFont)
            DeleteObject(st.font);
        if (menu)
            DestroyMenu(menu);
        return 0;
    }
    // The state can be stored only now that the handle is known. It must be there before
    // WM_SETFONT below, which already goes to the dialog procedure, at a time when there are no
    // controls yet.
    Dialogs()[dialog] = st;
    SetWindowLong(dialog, DWL_DLGPROC, kDialogProcToken);
    if (st.font)
        SendMessage(dialog, WM_SETFONT, WPARAM(st.font), FALSE);

    std::vector<HWND> made;
    for (uint16_t i = 0; i < t->count; ++i) {
        const DialogItemResource& item = t->items[i];
        // A text written as a number names a resource (the icon of an ICON statement): "#id".
        const std::string text = item.text     ? std::string(item.text)
                                 : item.textId ? "#" + std::to_string(item.textId)
                                               : "";
        const HWND c =
            CreateWindowEx(0, item.className ? item.className : "STATIC", text.c_str(), item.style | WS_CHILD,
                           Scale(item.x, st.baseX, 4), Scale(item.y, st.baseY, 8), Scale(item.cx, st.baseX, 4),
                           Scale(item.cy, st.baseY, 8), dialog, HMENU(item.id), instance, nullptr);
        if (!c) {
            // A control of a class nobody registered: the dialog cannot be made.
            DestroyWindow(dialog);
            return 0;
        }
        // Kept in template order for the restacking below: sending A, B and C to the bottom in
        // turn leaves A first and C last.
        made.push_back(c);
        if (st.font)
            SendMessage(c, WM_SETFONT, WPARAM(st.font), FALSE);
        // The first default push button of the template sets defId; later ones do not replace it.
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && item.className &&
            std::string(item.className) == "BUTTON" && !Dialogs()[dialog].defId)
            Dialogs()[dialog].defId = item.id;
    }
    // Template order is the order of the dialog's children, which is its tab order.
    for (HWND c : made)
        SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // This button was created with the default style, so it is only recorded as shown and needs no
    // BM_SETSTYLE.
    if (DialogState* s = StateOf(dialog); s && s->defId)
        s->shownDefault = GetDlgItem(dialog, int16_t(s->defId));

    // Works while the dialog is hidden, because IsUsable reads each control's own style and not
    // whether it can be seen.
    const HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
    // Sent when all controls exist and have their font, so the procedure can fill them. It may
    // also destroy the dialog, hence the check that follows.
    const LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, WPARAM(first), param);
    if (!IsWindow(dialog))
        return 0;
    if (setFocus && first && IsWindow(first))
        SetDialogFocus(dialog, first);
    // A modal dialog is shown even if its template lacks WS_VISIBLE, since its disabled owner
    // would otherwise wait for something nobody can see.
    if ((t->style & WS_VISIBLE) || modal) {
        ShowWindow(dialog, SW_SHOW);
        if (!child)
            SetActiveWindow(dialog);
        // Showing and activating can move the focus, so it is set again if it is no longer on the
        // first control.
        if (setFocus && first && IsWindow(first) && GetFocus() != first)
            SetDialogFocus(dialog, first);
    }
    return dialog;
}

// Disables the owner, makes the dialog and runs a message loop of its own until the dialog has
// ended, then puts activation and focus back. Returns the value given to EndDialog, or -1 when the
// dialog could not be made.
int16_t RunModal(HINSTANCE instance, const DialogResource* t, HWND owner, DLGPROC proc, LPARAM param)
{
    if (owner && !IsWindow(owner))
        owner = 0;
    // The whole top-level window is disabled, even when the caller named a child inside it.
    const HWND top = owner ? user::TopLevelOf(owner) : HWND(0);
    // Remembered so that a nested dialog does not enable a window that an outer one had already
    // disabled.
    const bool ownerWasEnabled = top && IsWindowEnabled(top);
    // Read before the owner is disabled, since that and the new dialog can both move the focus.
    const HWND focusBefore = GetFocus();
    if (ownerWasEnabled)
        EnableWindow(top, FALSE);
    const HWND dialog = MakeDialog(instance, t, top, proc, param, true);
    if (!dialog) {
        if (ownerWasEnabled && IsWindow(top))
            EnableWindow(top, TRUE);
        return -1;
    }
    user::WindowSystemState& s = user::State();
    MSG msg;
    for (;;) {
        // Looked up on each round because the last message may have destroyed the dialog. It also
        // ends the loop at once when EndDialog was called during WM_INITDIALOG.
        DialogState* st = StateOf(dialog);
        if (!st || st->ended)
            break;
        // The filter is open, so messages for the program's other windows are handled here too
        // while the dialog is up.
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // The owner hears that the dialog waits for input.
            if (top && !(t->style & DS_NOIDLEMSG) && IsWindow(top))
                SendMessage(top, WM_ENTERIDLE, MSGF_DIALOGBOX, LPARAM(dialog));
            st = StateOf(dialog);
            if (!st || st->ended)
                break;
            // The WM_ENTERIDLE handler may have posted something; it is fetched before the loop
            // goes to sleep.
            if (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE))
                continue;
            // Headless, only injected input can answer: with none left, the dialog is cancelled.
            if (s.screen->IsHeadless() && s.rawInput.empty() && s.inputMessages.empty() && s.posted.empty()) {
                EndModalState(*st, IDCANCEL);
                break;
            }
            if (!WaitMessage())
                break;
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The quit message was removed from the queue here, so it is posted again for the loop
            // outside to see.
            PostQuitMessage(int16_t(msg.wParam));
            EndModalState(*st, IDCANCEL);
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    const DialogState* st = StateOf(dialog);
    // Read before DestroyWindow, which erases the state. A dialog that was destroyed without
    // EndDialog counts as cancelled.
    const int16_t result = st ? st->result : int16_t(IDCANCEL);
    // The owner is enabled before the dialog goes, because a disabled window cannot be activated
    // and activation could pass to another program.
    if (ownerWasEnabled && IsWindow(top))
        EnableWindow(top, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (top && IsWindow(top))
        SetActiveWindow(top);
    // Comes last, since activating the owner can itself move the focus.
    if (focusBefore && IsWindow(focusBefore))
        SetFocus(focusBefore);
    return result;
}

const DialogResource* FindTemplate(const char* name)
{
    return name ? FindDialogResource(ResourceNameOf(name)) : nullptr;
}

}  // namespace

HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    return MakeDialog(instance, FindTemplate(templateName), owner, proc, param, false);
}

HWND CreateDialogIndirect(HINSTANCE instance, const DialogResource* dialogTemplate, HWND owner, DLGPROC proc)
{
    return MakeDialog(instance, dialogTemplate, owner, proc, 0, false);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogResource* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param)
{
    return MakeDialog(instance, dialogTemplate, owner, proc, param, false);
}

int16_t DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int16_t DialogBoxParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    const DialogResource* t = FindTemplate(templateName);
    // A missing template gives -1 before the owner is touched, the same value as a dialog that
    // fails to be made.
    return t ? RunModal(instance, t, owner, proc, param) : int16_t(-1);
}

int16_t DialogBoxIndirect(HINSTANCE instance, const DialogResource* dialogTemplate, HWND owner, DLGPROC proc)
{
    return DialogBoxIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

int16_t DialogBoxIndirectParam(HINSTANCE instance, const DialogResource* dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param)
{
    return dialogTemplate ? RunModal(instance, dialogTemplate, owner, proc, param) : int16_t(-1);
}

// A modal dialog is only marked here and destroyed by RunModal, so the procedure that calls this
// can still use the window until it returns. A modeless one is hidden and stays alive until
// somebody destroys it.
BOOL EndDialog(HWND dialog, int16_t result)
{
    DialogState* st = StateOf(dialog);
    if (!st)
        return FALSE;
    if (st->modal) {
        EndModalState(*st, result);
        PostMessage(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    } else {
        st->result = result;
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}

DLGPROC GetDialogProc(HWND dialog)
{
    const DialogState* st = StateOf(dialog);
    return st ? st->proc : nullptr;
}

DLGPROC SetDialogProc(HWND dialog, DLGPROC proc)
{
    DialogState* st = StateOf(dialog);
    if (!st)
        return nullptr;
    const DLGPROC old = st->proc;
    st->proc = proc;
    return old;
}

// ---- The dialog window's own handling -----------------------------------------------------------

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState* st = StateOf(dialog);
    if (st && st->proc) {
        // Cleared first, so a handled message whose procedure sets no result returns 0. A message
        // sent to the same dialog from inside the procedure clears it again, so a result should be
        // set just before returning.
        SetWindowLong(dialog, DWL_MSGRESULT, 0);
        const BOOL handled = st->proc(dialog, message, wParam, lParam);
        // Done whatever the procedure returned: an entry left behind could be found by a later
        // window with the same handle.
        if (message == WM_NCDESTROY) {
            if (DialogState* gone = StateOf(dialog); gone && gone->ownsFont)
                DeleteObject(gone->font);
            Dialogs().erase(dialog);
            return DefWindowProc(dialog, message, wParam, lParam);
        }
        if (handled) {
            switch (message) {
            // For these messages the procedure's return value is itself the answer, such as the
            // brush for WM_CTLCOLOR, and DWL_MSGRESULT is not read.
            case WM_CTLCOLOR:
            case WM_COMPAREITEM:
            case WM_VKEYTOITEM:
            case WM_CHARTOITEM:
            case WM_QUERYDRAGICON:
            case WM_INITDIALOG:
                return handled;
            default:
                // The procedure may have destroyed the dialog, and then there are no window bytes
                // left to read.
                return IsWindow(dialog) ? GetWindowLong(dialog, DWL_MSGRESULT) : 0;
            }
        }
        st = StateOf(dialog);
    }
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_NCDESTROY:
        if (st && st->ownsFont)
            DeleteObject(st->font);
        Dialogs().erase(dialog);
        return DefWindowProc(dialog, message, wParam, lParam);
    case WM_GETFONT:
        return st ? LRESULT(st->font) : 0;
    case WM_SETFOCUS: {
        if (!st)
            break;
        // The dialog does not keep the focus for itself: it goes back to the remembered control,
        // or to the first tab stop if that one can no longer take it.
        HWND target = st->savedFocus;
        if (!target || !IsChild(dialog, target) || !IsUsable(target))
            target = GetNextDlgTabItem(dialog, 0, FALSE);
        if (target)
            SetDialogFocus(dialog, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (!st)
            break;
        if (LOWORD(DWORD(wParam)) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                st->savedFocus = focus;
        } else if (!IsIconic(dialog)) {
            HWND target = st->savedFocus;
            if (!target || !IsChild(dialog, target) || !IsUsable(target))
                target = GetNextDlgTabItem(dialog, 0, FALSE);
            const HWND focus = GetFocus();
            // A focus that is already inside the dialog is left alone, so activation does not pull
            // it away from a control that has just received it.
            if (!(focus && IsChild(dialog, focus))) {
                if (target)
                    SetDialogFocus(dialog, target);
                else
                    SetFocus(dialog);
            }
        }
        return 0;
    case WM_CLOSE: {
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // Closing is turned into the Cancel command. It is sent even without such a button, with a
        // handle of 0, but a disabled Cancel button blocks it.
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case WM_NEXTDLGCTL: {
        // A nonzero low word of lParam means wParam is the handle of the control to focus;
        // otherwise wParam gives the direction, nonzero for backwards.
        HWND target = LOWORD(DWORD(lParam)) ? HWND(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target && IsChild(dialog, target))
            SetDialogFocus(dialog, target);
        return 0;
    }
    case DM_GETDEFID:
        // The high word tells a real id from none, so a caller has to check it before using the
        // low word.
        if (st && st->defId)
            return LRESULT(MAKELONG(st->defId, DC_HASDEFID));
        return 0;
    case DM_SETDEFID:
        if (!st)
            return FALSE;
        st->defId = uint16_t(wParam);
        {
            const HWND focus = GetFocus();
            const bool focusIsButton =
                focus && IsChild(dialog, focus) && (DlgCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
            // A focused push button keeps the border. The new default then shows when
            // SetDialogFocus moves on to another kind of control.
            if (!focusIsButton)
                ShowDefault(dialog, *st, wParam ? GetDlgItem(dialog, int16_t(wParam)) : HWND(0));
        }
        return TRUE;
    default:
        break;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

// ---- The keyboard interface ---------------------------------------------------------------------

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    const UINT m = msg->message;
    // Other messages for the dialog and its children are simply delivered. WM_SYSKEYDOWN is among
    // them, and translating it produces the WM_SYSCHAR handled at the end.
    if (m != WM_KEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) {
        TranslateMessage(msg);
        DispatchMessage(msg);
        return TRUE;
    }
    const LRESULT code = msg->hwnd != dialog ? DlgCode(msg->hwnd, msg) : 0;
    const HWND focusControl = ControlOf(dialog, GetFocus());
    auto dispatch = [&] {
        TranslateMessage(msg);
        DispatchMessage(msg);
        return TRUE;
    };
    // The control claimed this very key, which comes before all the dialog's own uses of it.
    if (code & DLGC_WANTMESSAGE)
        return dispatch();
    if (m == WM_KEYDOWN) {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                return dispatch();
            if (const HWND next = GetNextDlgTabItem(dialog, focusControl, shift))
                SetDialogFocus(dialog, next);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS)
                return dispatch();
            const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            const HWND next = GetNextDlgGroupItem(dialog, focusControl, back);
            if (next && next != focusControl) {
                SetDialogFocus(dialog, next);
                // Arrows check an automatic radio button as they reach it; another kind of control
                // only gets the focus.
                if ((DlgCode(next) & DLGC_RADIOBUTTON) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    ToggleButton(next);
            }
            return TRUE;
        }
        case VK_RETURN: {
            // A focused push button takes Enter ahead of the default id.
            if (focusControl && (DlgCode(focusControl) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) &&
                IsWindowEnabled(focusControl)) {
                PressButton(dialog, focusControl);
                return TRUE;
            }
            const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
            // With no default set, Enter means IDOK, and the command is sent even if the dialog
            // has no such button.
            const int16_t id = HIWORD(DWORD(def)) == DC_HASDEFID ? int16_t(LOWORD(DWORD(def))) : int16_t(IDOK);
            const HWND button = GetDlgItem(dialog, id);
            if (button && !IsWindowEnabled(button)) {
                MessageBeep(0);
                return TRUE;
            }
            SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(button, BN_CLICKED));
            return TRUE;
        }
        case VK_ESCAPE: {
            const HWND cancel = GetDlgItem(dialog, IDCANCEL);
            // Only a disabled Cancel button stops Escape; a dialog without one still gets the
            // command.
            if (cancel && !IsWindowEnabled(cancel)) {
                MessageBeep(0);
                return TRUE;
            }
            SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
            return TRUE;
        }
        default:
            return dispatch();
        }
    }
    if (m == WM_CHAR) {
        if (code & DLGC_WANTCHARS)
            return dispatch();
        // Tab, Enter and Escape do their work at WM_KEYDOWN, so their characters are dropped here
        // and are neither tried as mnemonics nor passed to the control.
        if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 27)
            return TRUE;
        // A control that does not want characters lets a plain letter work as a mnemonic, without
        // Alt.
        if (DoMnemonic(dialog, focusControl, uint8_t(msg->wParam)))
            return TRUE;
        return dispatch();
    }
    // Alt with a letter: a control's mnemonic, else the menu's.
    if (DoMnemonic(dialog, focusControl, uint8_t(msg->wParam)))
        return TRUE;
    return dispatch();
}

// ---- Navigation ---------------------------------------------------------------------------------

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    const std::vector<HWND> controls = Controls(dialog);
    const size_t n = controls.size();
    if (n == 0)
        return 0;
    const HWND from = control ? ControlOf(dialog, control) : HWND(0);
    const auto it = std::find(controls.begin(), controls.end(), from);
    const bool found = it != controls.end();
    // Without a starting control the index is placed so that the first step lands on the end
    // wanted: of four controls, forward goes from 3 to 0 and backward from 0 to 3.
    size_t at = found ? size_t(it - controls.begin()) : (previous ? 0 : n - 1);
    for (size_t k = 0; k < n; ++k) {
        at = previous ? (at + n - 1) % n : (at + 1) % n;
        const HWND c = controls[at];
        if ((StyleOf(c) & WS_TABSTOP) && IsUsable(c))
            return c;
    }
    // No other tab stop was found, so the focus stays where it was.
    return found ? from : HWND(0);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    const std::vector<HWND> controls = Controls(dialog);
    const HWND from = ControlOf(dialog, control);
    const auto it = std::find(controls.begin(), controls.end(), from);
    if (it == controls.end())
        return 0;
    // The group runs from the nearest control at or before this one with WS_GROUP up to the next one with it.
    size_t first = size_t(it - controls.begin());
    // Falls back to the first control when none before this one has WS_GROUP.
    while (first > 0 && !(StyleOf(controls[first]) & WS_GROUP))
        --first;
    size_t end = first + 1;
    while (end < controls.size() && !(StyleOf(controls[end]) & WS_GROUP))
        ++end;
    const size_t n = end - first;
    size_t at = size_t(it - controls.begin()) - first;
    for (size_t k = 0; k < n; ++k) {
        // Wraps inside the group. With WS_GROUP at indexes 2 and 5 and the control at 3, first is
        // 2 and n is 3, so going forward visits 4, then 2, then 3.
        at = previous ? (at + n - 1) % n : (at + 1) % n;
        const HWND c = controls[first + at];
        if (IsUsable(c))
            return c;
    }
    return from;
}

// ---- Dialog units -------------------------------------------------------------------------------

void MapDialogRect(HWND dialog, RECT* rect)
{
    if (!rect)
        return;
    int16_t bx = 8, by = 16;
    // A dialog made here uses the units of its own font; another window gets those of the system
    // font. At a base of 8 by 16, a right edge of 50 becomes 100 and a bottom of 14 becomes 28.
    if (const DialogState* st = StateOf(dialog)) {
        bx = st->baseX;
        by = st->baseY;
    } else {
        const DWORD units = GetDialogBaseUnits();
        bx = int16_t(LOWORD(units));
        by = int16_t(HIWORD(units));
    }
    rect->left = Scale(rect->left, bx, 4);
    rect->right = Scale(rect->right, bx, 4);
    rect->top = Scale(rect->top, by, 8);
    rect->bottom = Scale(rect->bottom, by, 8);
}

DWORD GetDialogBaseUnits()
{
    int16_t width = 8;
    const int16_t height = TextHeight(0, &width);
    return MAKELONG(WORD(width), WORD(height));
}

// ---- Items --------------------------------------------------------------------------------------

void SetDlgItemText(HWND dialog, int16_t id, const char* text)
{
    if (const HWND item = GetDlgItem(dialog, id))
        SetWindowText(item, text ? text : "");
}

int16_t GetDlgItemText(HWND dialog, int16_t id, char* buffer, int16_t size)
{
    // Emptied first, so the caller has a valid string even when the item does not exist.
    if (buffer && size > 0)
        buffer[0] = '\0';
    const HWND item = GetDlgItem(dialog, id);
    if (!item || !buffer || size <= 0)
        return 0;
    return GetWindowText(item, buffer, size);
}

void SetDlgItemInt(HWND dialog, int16_t id, UINT value, BOOL isSigned)
{
    char text[16];
    // The value is cut to 16 bits either way: 0xFFFF is written as "-1" when signed and as "65535"
    // when not.
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", int(int16_t(value)));
    else
        std::snprintf(text, sizeof text, "%u", unsigned(uint16_t(value)));
    SetDlgItemText(dialog, id, text);
}

// Reads a whole number with blanks allowed around it. Each failure returns 0, so only translated
// tells a failure from a real 0. A signed " -12 " returns 65524, which is -12 in 16 bits.
UINT GetDlgItemInt(HWND dialog, int16_t id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    const HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    const std::string text = WindowText(item);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (isSigned && i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // At least one digit is needed, so an empty text or a sign alone fails.
    if (i >= text.size() || !std::isdigit(uint8_t(text[i])))
        return 0;
    int64_t value = 0;
    while (i < text.size() && std::isdigit(uint8_t(text[i]))) {
        value = value * 10 + (text[i++] - '0');
        // Stops long before a long row of digits could overflow, at a limit beyond both ranges
        // checked below.
        if (value > 70000)
            return 0;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // Anything left after the number makes it fail, so "12a" is not read as 12.
    if (i != text.size())
        return 0;
    if (negative)
        value = -value;
    // "40000" passes when unsigned and fails when signed.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535)
        return 0;
    if (translated)
        *translated = TRUE;
    return isSigned ? UINT(uint16_t(int16_t(value))) : UINT(value);
}

void CheckDlgButton(HWND dialog, int16_t id, UINT check)
{
    SendDlgItemMessage(dialog, id, BM_SETCHECK, WPARAM(check), 0);
}

UINT IsDlgButtonChecked(HWND dialog, int16_t id)
{
    const HWND item = GetDlgItem(dialog, id);
    return item ? UINT(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

void CheckRadioButton(HWND dialog, int16_t firstId, int16_t lastId, int16_t checkId)
{
    // The counter is wider than the ids, so a lastId of 32767 cannot wrap round and keep the loop
    // going. Ids without a control are skipped, and a checkId outside the range clears the whole
    // group.
    for (int32_t id = firstId; id <= lastId; ++id)
        if (const HWND item = GetDlgItem(dialog, int16_t(id)))
            SendMessage(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND item = GetDlgItem(dialog, id);
    // A missing item gives 0, which a caller cannot tell from a control that answered 0.
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

}  // namespace win
