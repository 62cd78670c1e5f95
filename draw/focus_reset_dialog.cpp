#include "draw/focus_reset_dialog.h"

#include "platform/user/user.h"

FocusResetDialog::FocusResetDialog(::Window* parent, bool show)
    : PaneDialog(parent, kFocusResetDialogId, true), button_(this, kFocusResetButtonId)
{
    if (show && isValid()) {
        // A dialog that is already the active window when it is shown gets no activation:
        // the click is posted here too, ahead of the modal loop.
        PostClick();
        DialogWindow::Show();
    }
}

long FocusResetDialog::Activate(const Event& event)
{
    if (event.WParam() != win::WA_INACTIVE)
        PostClick();
    return PaneDialog::Activate(event);
}

void FocusResetDialog::PostClick()
{
    if (clickPosted_)
        return;
    clickPosted_ = true;
    PostEvent(win::WM_COMMAND, kFocusResetButtonId, win::LPARAM(button_.Handle()));
}

long FocusResetDialog::ButtonClick(const ControlEvt& event)
{
    PaneDialog::ButtonClick(event);
    EndDlg(0);
    return 0;
}
