/*
 * Routes a window message to one virtual event operation and returns that operation's answer as
 * the message result. Dispatch chooses by message number and wraps the event in the matching typed
 * view; WM_COMMAND takes a second step through CommandEvent, which chooses by the sending
 * control's class and notification code. What finds no operation of its own ends in UserEvent or
 * OtherEvent. Most operations by default pass the event on to DefaultProc, so an override that
 * does not call its base version keeps default processing from seeing the message. No state is
 * kept between messages.
 */
#include "platform/classlib/event_context.h"

#include <cstring>

#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace {

enum class ControlKind { Button, Edit, ListBox, ComboBox, Other };

// Compares without regard to case, since window class names are case-insensitive. A control of
// another class is Other even if it behaves like an edit or a button, and its notifications then
// go to OtherEvent.
ControlKind KindOf(win::HWND control)
{
    char name[32] = {};
    win::GetClassName(control, name, int16_t(sizeof(name)));
    if (strcasecmp(name, "BUTTON") == 0)
        return ControlKind::Button;
    if (strcasecmp(name, "EDIT") == 0)
        return ControlKind::Edit;
    if (strcasecmp(name, "LISTBOX") == 0)
        return ControlKind::ListBox;
    if (strcasecmp(name, "COMBOBOX") == 0)
        return ControlKind::ComboBox;
    return ControlKind::Other;
}

}  // namespace

long EventContext::Dispatch(const Event& event)
{
    using namespace win;
    switch (event.Message()) {
    case WM_PAINT:
        return PaintEvent(event);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return MouseButtonDn(MouseEvt(event));
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        return MouseButtonUp(MouseEvt(event));
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        return MouseButtonDblClk(MouseEvt(event));
    case WM_MOUSEMOVE:
        // Only the button bits make a move a drag. Shift alone (0x0004) is still a MouseMove,
        // while Shift with the left button (0x0005) is a MouseDrag.
        if (event.WParam() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))
            return MouseDrag(MouseEvt(event));
        return MouseMove(MouseEvt(event));
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Alt+F1 counts as well, because both key-down messages come here. Without help enabled F1
        // is an ordinary KeyDown, and its release goes to KeyUp in either case.
        if (event.WParam() == VK_F1 && isHelpEnabled())
            return HelpRequest(event);
        return KeyDown(KeyEvt(event));
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return KeyUp(KeyEvt(event));
    // WM_SYSCHAR has no case, so characters typed with Alt reach OtherEvent. Its default hands
    // them to DefaultProc, where menu mnemonics are normally handled.
    case WM_CHAR:
        return Character(KeyEvt(event));
    case WM_SIZE:
        return ReSize(ReSizeEvt(event));
    case WM_MOVE:
        return Move(MoveEvt(event));
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return FocusChange(FocusChangeEvt(event));
    case WM_ACTIVATE:
        return Activate(event);
    case WM_HSCROLL:
        return HorizScroll(ScrollEvt(event));
    case WM_VSCROLL:
        return VertScroll(ScrollEvt(event));
    case WM_COMMAND:
        return CommandEvent(event);
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
        return MenuInit(event);
    case WM_MENUSELECT:
        return MenuSelect(MenuCommandEvt(event));
    case WM_CLOSE:
        // A refusal must end here: default processing of WM_CLOSE normally destroys the window.
        // QueryClose's answer only decides whether that happens and is not itself the message
        // result.
        if (!QueryClose(event))
            return 0;
        return DefaultProc(event);
    case WM_QUERYENDSESSION:
        // Here the answer is the message result, with every non-zero value reduced to 1.
        return QueryEnd(event) ? 1 : 0;
    case WM_TIMER:
        return Timer(event);
    default:
        // UserEvent gets 0x0400 to 0x7FFF. Higher numbers, among them the registered messages from
        // 0xC000, go to OtherEvent together with the system messages that have no case above.
        if (event.Message() >= WM_USER && event.Message() < 0x8000)
            return UserEvent(event);
        return OtherEvent(event);
    }
}

// WM_COMMAND: a menu item or accelerator when no control sent it, else a control's
// notification, told apart by the control's class because the codes of the classes overlap.
long EventContext::CommandEvent(const Event& event)
{
    using namespace win;
    const ControlEvt control(event);
    // An accelerator also has no control handle; its code 1 sits in the high word, which is not
    // tested here. Where commands are buttons, ButtonClick therefore gets a ControlEvt whose
    // control is 0 and whose id is the command's, so an override should go by the id.
    if (control.GetControl() == 0)
        return CommandsAreButtons() ? ButtonClick(control) : MenuCommand(MenuCommandEvt(event));
    const WORD code = control.GetNotification();
    switch (KindOf(control.GetControl())) {
    case ControlKind::Button:
        if (code == BN_CLICKED)
            return ButtonClick(control);
        if (code == BN_DOUBLECLICKED)
            return ButtonDblClk(control);
        // A code without an operation leaves the switch and reaches OtherEvent below, as it does
        // for the other classes.
        break;
    case ControlKind::Edit:
        if (code == EN_CHANGE)
            return EditChange(control);
        if (code == EN_SETFOCUS || code == EN_KILLFOCUS)
            return EditFocusChg(control);
        if (code == EN_HSCROLL || code == EN_VSCROLL)
            return EditScroll(control);
        if (code == EN_ERRSPACE || code == EN_MAXTEXT)
            return EditError(control);
        break;
    case ControlKind::ListBox:
        if (code == WORD(LBN_SELCHANGE))
            return ListBoxSel(control);
        if (code == WORD(LBN_DBLCLK))
            return ListBoxClk(control);
        if (code == WORD(LBN_SETFOCUS) || code == WORD(LBN_KILLFOCUS))
            return ListBoxFocusChg(control);
        break;
    case ControlKind::ComboBox:
        // A combo box has no operations of its own: its list part reports through the list box
        // operations and its edit part through the edit ones. An override serving both kinds has
        // to tell them apart by control id.
        if (code == WORD(CBN_SELCHANGE))
            return ListBoxSel(control);
        if (code == WORD(CBN_DBLCLK))
            return ListBoxClk(control);
        if (code == WORD(CBN_EDITCHANGE))
            return EditChange(control);
        // Focus changes of the whole combo box arrive as EditFocusChg, not ListBoxFocusChg.
        if (code == WORD(CBN_SETFOCUS) || code == WORD(CBN_KILLFOCUS))
            return EditFocusChg(control);
        break;
    case ControlKind::Other:
        break;
    }
    return OtherEvent(event);
}

long EventContext::MouseButtonDn(const MouseEvt& e) { return DefaultProc(e); }
long EventContext::MouseButtonUp(const MouseEvt& e) { return DefaultProc(e); }
long EventContext::MouseButtonDblClk(const MouseEvt& e) { return DefaultProc(e); }
long EventContext::MouseMove(const MouseEvt& e) { return DefaultProc(e); }
long EventContext::MouseDrag(const MouseEvt& e) { return DefaultProc(e); }
long EventContext::KeyDown(const KeyEvt& e) { return DefaultProc(e); }
long EventContext::KeyUp(const KeyEvt& e) { return DefaultProc(e); }
long EventContext::Character(const KeyEvt& e) { return DefaultProc(e); }
long EventContext::HelpRequest(const Event& e) { return DefaultProc(e); }
// Runs inside the window's own painting, so it answers 0 instead of starting default processing
// for the paint message.
long EventContext::Expose(const ExposeEvt&) { return 0; }
long EventContext::ReSize(const ReSizeEvt& e) { return DefaultProc(e); }
long EventContext::Move(const MoveEvt& e) { return DefaultProc(e); }
long EventContext::FocusChange(const FocusChangeEvt& e) { return DefaultProc(e); }
long EventContext::Activate(const Event& e) { return DefaultProc(e); }
long EventContext::HorizScroll(const ScrollEvt& e) { return DefaultProc(e); }
long EventContext::VertScroll(const ScrollEvt& e) { return DefaultProc(e); }
long EventContext::MenuCommand(const MenuCommandEvt& e) { return DefaultProc(e); }
long EventContext::MenuInit(const Event& e) { return DefaultProc(e); }
long EventContext::MenuSelect(const MenuCommandEvt& e) { return DefaultProc(e); }
// The value is a permission: 1 lets Dispatch go on to DefaultProc, which does the closing.
long EventContext::QueryClose(const Event&) { return 1; }
long EventContext::QueryEnd(const Event&) { return 1; }
long EventContext::ButtonClick(const ControlEvt& e) { return DefaultProc(e); }
long EventContext::ButtonDblClk(const ControlEvt& e) { return DefaultProc(e); }
long EventContext::EditChange(const ControlEvt& e) { return DefaultProc(e); }
long EventContext::EditFocusChg(const ControlEvt& e) { return DefaultProc(e); }
long EventContext::EditScroll(const ControlEvt& e) { return DefaultProc(e); }
long EventContext::EditError(const ControlEvt& e) { return DefaultProc(e); }
long EventContext::ListBoxSel(const ControlEvt& e) { return DefaultProc(e); }
long EventContext::ListBoxClk(const ControlEvt& e) { return DefaultProc(e); }
long EventContext::ListBoxFocusChg(const ControlEvt& e) { return DefaultProc(e); }
long EventContext::Timer(const Event& e) { return DefaultProc(e); }
long EventContext::UserEvent(const Event& e) { return DefaultProc(e); }
long EventContext::OtherEvent(const Event& e) { return DefaultProc(e); }
