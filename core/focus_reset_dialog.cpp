/*
 * A dialog that dismisses itself: being activated posts its own button's command, and the button
 * click ends the dialog with result 0.
 */
#include "core/focus_reset_dialog.h"

#include "platform/user/user.h"

FocusResetDialog::FocusResetDialog(::Window* parent, bool show)
    : PaneDialog(parent, kFocusResetDialogId, true), button_(this, kFocusResetButtonId)
{
    if (show && isValid())
        DialogWindow::Show();
}

long FocusResetDialog::Activate(const Event& event)
{
    // Posted, not sent, so that this activation is finished before the dialog ends.
    if (event.WParam() != win::WA_INACTIVE)
        PostEvent(win::WM_COMMAND, kFocusResetButtonId, win::LPARAM(button_.Handle()));
    return PaneDialog::Activate(event);
}

long FocusResetDialog::ButtonClick(const ControlEvt& event)
{
    PaneDialog::ButtonClick(event);
    EndDlg(0);
    return 0;
}
