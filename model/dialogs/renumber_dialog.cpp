/*
 * Asks for a start and an increment and renumbers records with them. RenumberDialog validates the
 * two fields and runs the buttons, while a derived class supplies HasRecords, RecordCount and
 * Renumber; here that class works on the active project's tasks. RunRenumberTasks runs the dialog
 * inside a command group and supplies the function that records the old numbers for undo.
 */
#include "model/dialogs/renumber_dialog.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "frame/services/frame_services.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"

namespace ids = RenumberIds;

namespace {

constexpr int16_t kNumberTextLimit = 9;

Project* ActiveProject()
{
    ProjectList* projects = OpenProjects();
    return projects ? projects->active : nullptr;
}

}  // namespace

// Tells whether the last number, start + increment * (count - 1), still fits in 16 bits. From 1 in
// steps of 10, 3277 records end at 32761 and fit, while 3278 would end at 32771 and do not. The
// sum is made in double because the product can exceed a 32-bit integer.
bool RenumberingFits(int16_t start, int16_t increment, int32_t count)
{
    if (count <= 0)
        return true;
    return double(start) + double(increment) * double(count - 1) <= 32767.0;
}

RenumberDialog::RenumberDialog(::Window* parent, ChangeNode* parentNode, uint16_t dialogId, uint16_t startId,
                               uint16_t incrementId, int16_t changeCode)
    : StandardDialog(parent, dialogId, parentNode), dialogId_(dialogId), changeCode_(changeCode),
      startField_(this, startId, this), incrementField_(this, incrementId, this)
{
    startField_.SetTextLimit(kNumberTextLimit);
    incrementField_.SetTextLimit(kNumberTextLimit);
    ShowNumber(startField_, start_);
    ShowNumber(incrementField_, increment_);
    EnableHelp(true);
}

void RenumberDialog::ShowNumber(SingleLineField& field, int16_t value)
{
    String text;
    text.FormatInt(value);
    field.SetText(text.Text());
    field.SetModified(false);
}

bool RenumberDialog::IsValidatedField(int16_t controlId)
{
    return uint16_t(controlId) == startField_.GetControl()->GetID() ||
           uint16_t(controlId) == incrementField_.GetControl()->GetID();
}

// Takes a whole number above zero into start_ or increment_. Anything else, including 0, leaves
// the old value in force.
bool RenumberDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    if (!IsValidatedField(fieldId))
        return true;
    const bool isStart = uint16_t(fieldId) == startField_.GetControl()->GetID();
    SingleLineField& field = isStart ? startField_ : incrementField_;
    // A reference, so that the assignment below changes the member itself.
    int16_t& value = isStart ? start_ : increment_;
    char buffer[kNumberTextLimit + 2] = {};
    field.GetText(buffer, int16_t(sizeof buffer));
    field.SetModified(false);
    int16_t number = 0;
    const bool valid = String(buffer).ToInt(number) && number > 0;
    if (valid)
        value = number;
    // Shows the accepted number or puts the old one back, before any error box opens.
    ShowNumber(field, value);
    if (!valid)
        ShowError(isStart ? ids::kStartRefused : ids::kIncrementRefused, Handle());
    return valid;
}

long RenumberDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // Cancel is handled before the pending field is checked, so an invalid entry cannot keep the
    // dialog open.
    if (id == win::IDCANCEL) {
        EndDlg(0);
        return 0;
    }
    const bool passed = CheckPendingField(kTriggerButton, id);
    if (id == ids::kHelpButton) {
        HelpRequest(event);
        return 0;
    }
    if (id != win::IDOK || !passed)
        return 0;
    // With nothing to renumber, OK still closes with 1 and finishes the edit under the same change
    // code.
    if (!HasRecords()) {
        EndDlg(1);
        (void)FinishEdit({.sender = this, .code = changeCode_});
        return 0;
    }
    // Each field was checked alone, but the highest number depends on both fields and the record
    // count, so it is tested only now. A refusal leaves the dialog open with nothing renumbered.
    if (!RenumberingFits(start_, increment_, RecordCount())) {
        ShowError(ids::kTooLarge, Handle());
        return 0;
    }
    // The records get their numbers before the change code goes out in FinishEdit.
    Renumber(start_, increment_);
    EndDlg(1);
    (void)FinishEdit({.sender = this, .code = changeCode_});
    return 0;
}

long RenumberDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(dialogId_);
    return 0;
}

// ---- Tasks ----

RenumberTasksDialog::RenumberTasksDialog(::Window* parent, ChangeNode* parentNode)
    : RenumberDialog(parent, parentNode, ids::kTasksDialog, ids::kTasksStart, ids::kTasksIncrement,
                     change_codes::kTaskNumbersChanged)
{}

bool RenumberTasksDialog::HasRecords() const { return ActiveProject() != nullptr; }

int32_t RenumberTasksDialog::RecordCount() const
{
    Project* project = ActiveProject();
    return project ? project->taskCount : 0;
}

void RenumberTasksDialog::Renumber(int16_t start, int16_t increment)
{
    if (Project* project = ActiveProject()) {
        // Project::Renumber forgets the task key index, so lookups by Task# see the new numbers.
        project->Renumber(start, increment);
        project->SetSaved(false);
    }
}

int16_t RunRenumberTasks(::Window* owner)
{
    // Records the highest number and the number of each task in the sheet list, as renumbering can
    // change them all. Without an active project it records nothing.
    const auto saveNumbers = [] {
        if (Project* project = ActiveProject()) {
            RecordCellUndo(project->highestTaskNumber);
            for (Task* task = project->firstSheet; task; task = task->nextInSheet)
                RecordCellUndo(task->taskNumber);
        }
    };
    // The dialog lives inside the callback, so its whole run falls within the command group, and
    // its result is handed back to RunInCommandGroup.
    return RunInCommandGroup(ids::kTasksUndoGroup, change_codes::kTaskNumbersChanged, saveNumbers, [&] {
        RenumberTasksDialog dialog(owner);
        return dialog.Show();
    });
}
