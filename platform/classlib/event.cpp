/*
 * Answers the typed views' questions from the stored message number, wParam and lParam of one
 * event, changing nothing. Two answers need more than that: key modifiers come from the keyboard
 * state, and control focus depends on the class of the sending window.
 */
#include "platform/classlib/event.h"

#include <strings.h>

#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

// Mirrors y with the canvas height kept in the event: at height 100, window row 0 becomes 99 and
// row 99 becomes 0. The halves are read as signed, so 0xFFFF is -1, a point outside the window.
Point Event::CanvasPoint() const
{
    const int16_t x = int16_t(LParamLo());
    const int16_t y = int16_t(LParamHi());
    return Point(x, int16_t(canvasHeight_ - 1 - y));
}

int16_t MouseEvt::Button() const
{
    switch (Message()) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONUP:
    case win::WM_LBUTTONDBLCLK:
        return 1;
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_RBUTTONDBLCLK:
        return 2;
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONUP:
    case win::WM_MBUTTONDBLCLK:
        return 3;
    default:
        return 0;
    }
}

bool MouseEvt::isLeftHeld() const { return (WParam() & win::MK_LBUTTON) != 0; }
bool MouseEvt::isRightHeld() const { return (WParam() & win::MK_RBUTTON) != 0; }
bool MouseEvt::isShiftHeld() const { return (WParam() & win::MK_SHIFT) != 0; }
bool MouseEvt::isCtrlHeld() const { return (WParam() & win::MK_CONTROL) != 0; }

bool KeyEvt::isSysKey() const
{
    return Message() == win::WM_SYSKEYDOWN || Message() == win::WM_SYSKEYUP || Message() == win::WM_SYSCHAR;
}
bool KeyEvt::isKeyDown() const { return Message() == win::WM_KEYDOWN || Message() == win::WM_SYSKEYDOWN; }
bool KeyEvt::isCharacter() const { return Message() == win::WM_CHAR || Message() == win::WM_SYSCHAR; }
// The top bit of the state means the key is down, which makes the signed result negative.
bool KeyEvt::isShiftHeld() const { return win::GetKeyState(int16_t(win::VK_SHIFT)) < 0; }
bool KeyEvt::isCtrlHeld() const { return win::GetKeyState(int16_t(win::VK_CONTROL)) < 0; }

bool ScrollEvt::isVertical() const { return Message() == win::WM_VSCROLL; }

bool FocusChangeEvt::gainedFocus() const { return Message() == win::WM_SETFOCUS; }

bool MenuCommandEvt::isAccelerator() const { return Message() == win::WM_COMMAND && LParamHi() == 1; }

// The classes number their notifications separately, so the class name picks the constant to
// compare with.
bool ControlEvt::isFocusGained() const
{
    char name[32] = {};
    win::GetClassName(GetControl(), name, int16_t(sizeof(name)));
    const uint16_t code = GetNotification();
    if (strcasecmp(name, "EDIT") == 0)
        return code == win::EN_SETFOCUS;
    if (strcasecmp(name, "LISTBOX") == 0)
        return code == win::LBN_SETFOCUS;
    if (strcasecmp(name, "COMBOBOX") == 0)
        return code == win::CBN_SETFOCUS;
    return false;
}
