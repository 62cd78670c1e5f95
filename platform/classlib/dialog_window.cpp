#include "platform/classlib/dialog_window.h"

#include "platform/classlib/app.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialogs.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace {

// The dialog whose window is being made: the dialog procedure hands it the window at the
// first message, so that even WM_INITDIALOG passes through its Dispatch.
DialogWindow* g_creating = nullptr;

}  // namespace

win::BOOL DialogWindow::DialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (g_creating && !g_creating->isValid() && !Window::FromHandle(dialog)) {
        DialogWindow* self = g_creating;
        g_creating = nullptr;
        self->AttachWindow(dialog);
        // Attached now: this first message goes through the object as every later one does.
        const win::LRESULT result = Window::WindowProc(dialog, message, wParam, lParam);
        if (message == win::WM_INITDIALOG)
            return win::BOOL(result);
        win::SetWindowLong(dialog, win::DWL_MSGRESULT, win::LONG(result));
        return win::TRUE;
    }
    // Messages come here from the default processing of an attached dialog: the dialog
    // manager's own handling applies.
    return win::FALSE;
}

DialogWindow::DialogWindow(Window* parent, uint16_t resourceId, bool modal)
    : parent_(parent), resourceId_(resourceId), modal_(modal)
{
    const win::DialogResource* found = win::FindDialogResource(win::ResourceNameOf(resourceId));
    if (!found) {
        result_ = -1;
        return;
    }
    // Made hidden: Show() shows it. Making it moves the focus into it: remember where it was.
    focusBefore_ = win::GetFocus();
    win::DialogResource hidden = *found;
    hidden.style &= ~win::WS_VISIBLE;
    DialogWindow* outer = g_creating;
    g_creating = this;
    const win::HWND dialog =
        win::CreateDialogIndirectParam(0, &hidden, parent ? parent->Handle() : 0, &DialogWindow::DialogProc, 0);
    g_creating = outer;
    if (!dialog) {
        result_ = -1;
        return;
    }
    if (!isValid())
        AttachWindow(dialog);
    if (!modal_)
        if (App* app = App::Current())
            app->AddModelessDialog(dialog);
}

DialogWindow::~DialogWindow()
{
    const win::HWND dialog = Handle();
    if (!dialog)
        return;
    if (App* app = App::Current())
        app->RemoveModelessDialog(dialog);
    DetachWindow();
    if (win::IsWindow(dialog))
        win::DestroyWindow(dialog);
}

win::HWND DialogWindow::ControlHandle(uint16_t id) const
{
    return Handle() ? win::GetDlgItem(Handle(), int16_t(id)) : 0;
}

int16_t DialogWindow::Show()
{
    if (!isValid())
        return result_ ? result_ : int16_t(-1);
    if (!modal_) {
        Window::Show(win::SW_SHOW);
        return 0;
    }
    return RunModal();
}

void DialogWindow::EndDlg(int16_t result)
{
    result_ = result;
    ended_ = true;
    if (isValid() && !modal_)
        Window::Show(win::SW_HIDE);
    else if (isValid())
        win::PostMessage(Handle(), win::WM_NULL, 0, 0);  // wakes the modal loop
}

// The modal loop: the owner's top window is disabled, the dialog shown and its keyboard
// interface run until EndDlg. A WM_QUIT ends the dialog as cancelled and is posted again for
// the outer loop; running out of input on a headless screen ends it as cancelled too.
int16_t DialogWindow::RunModal()
{
    if (running_)
        return result_;
    if (ended_) {
        Window::Show(win::SW_HIDE);
        return result_;
    }
    const win::HWND dialog = Handle();
    win::HWND owner = parent_ ? parent_->Handle() : 0;
    while (owner && (win::GetWindowLong(owner, win::GWL_STYLE) & win::WS_CHILD))
        owner = win::GetParent(owner);
    const bool ownerWasEnabled = owner && win::IsWindowEnabled(owner);
    const win::HWND focusBefore =
        focusBefore_ && focusBefore_ != dialog && !win::IsChild(dialog, focusBefore_) ? focusBefore_ : win::HWND(0);
    if (ownerWasEnabled)
        win::EnableWindow(owner, win::FALSE);
    running_ = true;
    Window::Show(win::SW_SHOW);
    if (win::HWND first = win::GetNextDlgTabItem(dialog, 0, win::FALSE);
        first && !win::IsChild(dialog, win::GetFocus()))
        win::SetFocus(first);
    win::MSG msg;
    while (!ended_ && win::IsWindow(dialog)) {
        if (!win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
            if (!win::WaitMessage())
                break;  // nothing can arrive any more (a headless screen out of input)
            continue;
        }
        if (msg.message == win::WM_QUIT) {
            win::PostQuitMessage(int16_t(msg.wParam));
            break;
        }
        if (!win::IsDialogMessage(dialog, &msg)) {
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    }
    running_ = false;
    if (!ended_)  // the dialog's window went away under it
        result_ = win::IDCANCEL, ended_ = true;
    if (ownerWasEnabled && win::IsWindow(owner))
        win::EnableWindow(owner, win::TRUE);
    if (win::IsWindow(dialog))
        win::ShowWindow(dialog, win::SW_HIDE);
    if (owner && win::IsWindow(owner))
        win::SetActiveWindow(owner);
    if (focusBefore && win::IsWindow(focusBefore))
        win::SetFocus(focusBefore);
    return result_;
}
