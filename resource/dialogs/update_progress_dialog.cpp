/*
 * Keeps a progress date and a method in two members and, on OK, applies them to the active project
 * within one undo group. The controls are a view of those members: the constructor fills them,
 * ShowDate and ShowMethod write them out, and ValidateField and the two method buttons change
 * them. OK takes the date from the member and not from the field, so a typed date has to pass
 * ValidateField first.
 */
#include "resource/dialogs/update_progress_dialog.h"

#include "calendar/date_text.h"
#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/pointer_set.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "frame/services/frame_services.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/undo_store.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"
#include "resource/distribution_settings.h"

namespace ids = ProgressDialogIds;

namespace {

constexpr int16_t kDateTextLimit = 30;

}  // namespace

UpdateProgressDialog::UpdateProgressDialog(::Window* owner, ChangeNode* parentNode)
    : StandardDialog(owner, ids::kDialog, parentNode), date_(this, ids::kDate, this), complete_(this, ids::kComplete),
      split_(this, ids::kSplit)
{
    ProjectList* projects = OpenProjects();
    Project* project = projects ? projects->active : nullptr;
    // A project that starts before its as-of date offers that date; any other project, or none,
    // offers today.
    progressDate_ = project && project->startDate < project->asOfDate ? project->asOfDate : TodayAsDateMinutes();
    completeMethod_ = GetDistributionSettings().updateProgressMethod == 1 ? 1 : 0;
    date_.SetTextLimit(kDateTextLimit);
    ShowDate();
    ShowMethod();
    EnableHelp(true);
}

void UpdateProgressDialog::ShowDate()
{
    String text;
    FormatDateTime(progressDate_, text, false);
    date_.SetText(text.Text());
    date_.SetModified(false);
}

void UpdateProgressDialog::ShowMethod()
{
    complete_.SetCheck(completeMethod_ == 1);
    split_.SetCheck(completeMethod_ != 1);
}

bool UpdateProgressDialog::IsValidatedField(int16_t controlId) { return uint16_t(controlId) == ids::kDate; }

bool UpdateProgressDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    // On Cancel the typed text no longer matters, so it passes unread and progressDate_ keeps its
    // value.
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    if (uint16_t(fieldId) != ids::kDate)
        return true;
    char buffer[kDateTextLimit + 1] = {};
    date_.GetText(buffer, int16_t(sizeof buffer));
    String text(buffer);
    text.Trim();
    // The parse works on a copy, so a rejected text cannot disturb progressDate_.
    DateTime value = progressDate_;
    const int16_t used = ParseDateTime(text, value);
    // Only a whole date is taken; a blank or broken text keeps the date shown before.
    const bool valid = used > 0 && used >= text.Length() && value >= 0;
    if (valid)
        progressDate_ = value;
    // Both outcomes rewrite the field: an accepted text in the standard form, a rejected one back
    // to the last good date.
    ShowDate();
    return valid;
}

long UpdateProgressDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    const bool passed = CheckPendingField(kTriggerButton, id);
    switch (uint16_t(id)) {
    case ids::kComplete:
    case ids::kSplit:
        completeMethod_ = id == ids::kComplete ? 1 : 0;
        ShowMethod();
        break;
    case win::IDOK: {
        if (!passed)
            break;
        ProjectList* projects = OpenProjects();
        if (Project* project = projects ? projects->active : nullptr) {
            const bool wasBusy = SetMainWindowBusyPointer(true);
            UndoManager* opened = OpenCommandGroup(ids::kUndoGroup, change_codes::kTaskDataChanged);
            // UpdateProgress is an argument here, so it runs while the group is open, and its
            // result is handed to the call that closes the group.
            CloseCommandGroup(opened, project->UpdateProgress(completeMethod_ == 1, progressDate_));
            SetMainWindowBusyPointer(wasBusy);
        }
        // The method is remembered even when no project is active.
        GetDistributionSettings().updateProgressMethod = completeMethod_;
        EndDlg(0);
        (void)FinishEdit({.sender = this, .code = change_codes::kTaskDataChanged});
        break;
    }
    case win::IDCANCEL:
        EndDlg(0);
        break;
    case ids::kHelpButton:
        ShowDialogHelp(ids::kDialog);
        break;
    default:
        break;
    }
    return 0;
}

long UpdateProgressDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

int16_t RunUpdateProgress(::Window* owner)
{
    UpdateProgressDialog dialog(owner);
    return dialog.Show();
}
