/*
 * Binds control objects to windows in two ways: by attaching to a control that a dialog already
 * has, or by creating a child window inside a parent. The derived constructors pick the window
 * class and style bits. Check states are not stored in the objects but read and changed in the
 * window through Send.
 */
#include "platform/classlib/control.h"

#include "platform/classlib/dialog_window.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

Control::Control(DialogWindow* dialog, uint16_t id) : id_(id)
{
    if (dialog)
        AttachWindow(dialog->ControlHandle(id));
}

Control::Control(Window* parent, uint16_t id, const char* className, win::DWORD style, const Rectangle& area,
                 const char* text)
    : id_(id)
{
    // Without a valid parent no window is made; the object keeps just its id.
    if (!parent || !parent->isValid())
        return;
    const win::RECT rect = parent->ToWindowRect(area);
    // For a child window the menu argument carries the control id, which WM_COMMAND later reports
    // to the parent.
    CreateOwnWindow(className, text, style | win::WS_CHILD | win::WS_VISIBLE, 0, rect.left, rect.top,
                    int16_t(rect.right - rect.left), int16_t(rect.bottom - rect.top), parent->Handle(), win::HMENU(id));
}

long Control::Send(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) const
{
    // The 0 answered without a window makes a check box or radio button read as clear.
    return Handle() ? long(win::SendMessage(Handle(), message, wParam, lParam)) : 0;
}

FixedText::FixedText(Window* parent, uint16_t id, const Rectangle& area, const char* text, win::DWORD style)
    : Control(parent, id, "STATIC", style, area, text)
{}

GroupBox::GroupBox(Window* parent, uint16_t id, const Rectangle& area, const char* text)
    : Control(parent, id, "BUTTON", win::BS_GROUPBOX, area, text)
{}

PushButton::PushButton(Window* parent, uint16_t id, const Rectangle& area, const char* text, bool isDefault)
    : Control(parent, id, "BUTTON", (isDefault ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON) | win::WS_TABSTOP, area,
              text)
{}

// The notification is sent, not posted, so the parent has handled it before this returns. The
// button itself gets no message.
void PushButton::Click()
{
    const win::HWND parent = win::GetParent(Handle());
    if (parent)
        win::SendMessage(parent, win::WM_COMMAND, GetID(), win::MAKELPARAM(Handle(), win::BN_CLICKED));
}

CheckBox::CheckBox(Window* parent, uint16_t id, const Rectangle& area, const char* text, bool automatic)
    : Control(parent, id, "BUTTON", (automatic ? win::BS_AUTOCHECKBOX : win::BS_CHECKBOX) | win::WS_TABSTOP, area, text)
{}

// Clamps to the three known states: -3 is sent as 0 and 7 as 2.
void CheckBox::SetCheck(int16_t state) { Send(win::BM_SETCHECK, win::WPARAM(state < 0 ? 0 : state > 2 ? 2 : state)); }

int16_t CheckBox::GetCheck() const { return int16_t(Send(win::BM_GETCHECK) & 3); }

RadioButton::RadioButton(Window* parent, uint16_t id, const Rectangle& area, const char* text, bool automatic)
    : Control(parent, id, "BUTTON", automatic ? win::BS_AUTORADIOBUTTON : win::BS_RADIOBUTTON, area, text)
{}

void RadioButton::SetCheck(bool checked) { Send(win::BM_SETCHECK, checked ? 1 : 0); }

bool RadioButton::isChecked() const { return (Send(win::BM_GETCHECK) & 3) == 1; }
