/*
 * Lets the user choose one duration unit and gives it to the selected tasks. The line numbers of
 * the combo box are the unit values themselves, so the selection goes to the model without a
 * lookup. The names must therefore stay in unit order. The whole dialog runs inside one command
 * group, which ties its edit to undo.
 */
#include "frame/change_time_scale_dialog.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "frame/services/frame_services.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"

namespace ids = change_time_scale_ids;

namespace {

// By duration unit: 0 minutes to 4 months.
constexpr const char* kUnitNames[] = {"Minute", "Hour", "Day", "Week", "Month"};
constexpr int16_t kUnitCount = int16_t(std::size(kUnitNames));
constexpr int16_t kDayUnit = 2;

}  // namespace

ChangeTimeScaleDialog::ChangeTimeScaleDialog(::Window* parent, ChangeNode* parentNode)
    : StandardDialog(parent, ids::Dialog, parentNode)
{
    timeScale_ = std::make_unique<ComboBox>(this, ids::TimeScale);
    for (const char* name : kUnitNames)
        timeScale_->AddString(name);
    int16_t unit = kDayUnit;
    if (ProjectList* projects = OpenProjects())
        if (Project* project = projects->active; project && project->activeTask)
            unit = project->activeTask->durationUnit;
    // The box opens on the active task's unit. A unit of 7 or -1 falls back to 2, Day, as does
    // having no active task.
    timeScale_->ChangeSelection(unit >= 0 && unit < kUnitCount ? unit : kDayUnit);
    EnableHelp(true);
}

long ChangeTimeScaleDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    switch (event.GetControlID()) {
    case win::IDOK:
        Accept();
        break;
    case win::IDCANCEL:
        EndDlg(0);
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    default:
        break;
    }
    return 0;
}

void ChangeTimeScaleDialog::Accept()
{
    // A negative selection means no line is chosen, and the tasks are then left alone.
    const int16_t unit = timeScale_->GetSelection();
    // A task field of every selected task (with undo): an edit of the model, each changed
    // project marked unsaved as its tasks take the unit.
    if (ProjectList* projects = OpenProjects(); projects && unit >= 0)
        (void)projects->SetDurationTimeScale(unit);
    EndDlg(1);
    (void)FinishEdit({.sender = this, .code = change_codes::kTaskDataChanged});
}

long ChangeTimeScaleDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}

int16_t RunChangeTimeScale(::Window* owner, ChangeNode* parentNode)
{
    // The dialog is built inside the second callback, so the edit made by Accept happens while the
    // group is open. The result of Show is passed on through the group.
    return RunInCommandGroup(
        ids::UndoGroupName, change_codes::kTaskDataChanged, [] {},
        [&] {
            ChangeTimeScaleDialog dialog(owner, parentNode);
            return dialog.Show();
        });
}
