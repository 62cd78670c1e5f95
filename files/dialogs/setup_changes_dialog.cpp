/*
 * Shows a list of files with their names and stores the button pressed in the caller's answer. The
 * same dialog also serves as a notice about access problems, for which the constructor changes the
 * texts and leaves a single button.
 */
#include "files/dialogs/setup_changes_dialog.h"

#include "core/res_message.h"
#include "platform/user/user.h"

namespace {

constexpr uint16_t kAccessHeadingId = 7025;
constexpr uint16_t kAccessQuestionId = 7026;
constexpr uint16_t kOkTextId = 7027;

}  // namespace

SetupChangesDialog::SetupChangesDialog(::Window* owner, const SetupChangesContent& content, int16_t& answer)
    : StandardDialog(owner, setup_changes_ids::Dialog), answer_(answer)
{
    // Each row brings the ids of its own label and name controls. A row not shown has both hidden,
    // so no label is left without a name.
    for (const SetupChangesRow& row : content.rows) {
        win::SetWindowText(ControlHandle(row.nameId), row.fileName.c_str());
        if (!row.shown) {
            win::ShowWindow(ControlHandle(row.labelId), win::SW_HIDE);
            win::ShowWindow(ControlHandle(row.nameId), win::SW_HIDE);
        }
    }
    // In this mode the Discard button is relabelled as OK and the other two are hidden, so
    // pressing OK reports SetupChangesAnswer::Discard to the caller.
    if (content.accessProblemMode) {
        win::SetWindowText(ControlHandle(setup_changes_ids::Heading), LoadResText(kAccessHeadingId).c_str());
        win::SetWindowText(ControlHandle(setup_changes_ids::Question), LoadResText(kAccessQuestionId).c_str());
        win::ShowWindow(ControlHandle(setup_changes_ids::SaveButton), win::SW_HIDE);
        win::ShowWindow(ControlHandle(setup_changes_ids::CancelButton), win::SW_HIDE);
        win::SetWindowText(ControlHandle(setup_changes_ids::DiscardButton), LoadResText(kOkTextId).c_str());
    }
}

long SetupChangesDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case setup_changes_ids::SaveButton:
        answer_ = SetupChangesAnswer::Save;
        break;
    case setup_changes_ids::DiscardButton:
        answer_ = SetupChangesAnswer::Discard;
        break;
    case setup_changes_ids::CancelButton:
        answer_ = SetupChangesAnswer::Cancel;
        break;
    // Events from other controls leave the answer unchanged and the dialog open.
    default:
        return 0;
    }
    EndDlg(event.GetControlID());
    return 0;
}
