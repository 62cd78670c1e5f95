/*
 * Shows the failed-save message in a modal dialog and reduces its result to retry, exit without
 * saving or cancel.
 */
#include "frame/setup_save_dialog.h"

#include "core/app_dialog.h"
#include "frame/resource_ids.h"
#include "platform/classlib/res_string.h"
#include "platform/user/user.h"

namespace {

class SetupSaveDialog : public CenteredDialog {
public:
    explicit SetupSaveDialog(Window* owner) : CenteredDialog(owner, kSetupSaveDialogId, true)
    {
        const ResString text(string_ids::SetupSaveFailed);
        win::SetWindowText(ControlHandle(kSetupSaveTextId), text.Text());
    }
    long ButtonClick(const ControlEvt& event) override
    {
        const int16_t id = event.GetControlID();
        // Clicks from other controls leave the dialog open.
        if (id == kSetupSaveRetry || id == kSetupSaveExitWithoutSaving || id == kSetupSaveCancel)
            EndDlg(id);
        return 0;
    }
};

}  // namespace

int16_t RunSetupSaveDialog(Window* owner)
{
    SetupSaveDialog dialog(owner);
    const int16_t answer = dialog.Show();
    // A result outside the two named answers, such as -1, becomes cancel, so an unexpected ending
    // never counts as leave to exit without saving.
    return answer == kSetupSaveRetry || answer == kSetupSaveExitWithoutSaving ? answer : kSetupSaveCancel;
}
