/*
 * Asks whether to save or remove baselines for the selected tasks or for all, and carries out the
 * choice. One dialog class serves both commands, with the save flag picking the resource ids. The
 * constructor opens or closes the two choices according to the open projects, and ButtonClick
 * hands the choice to ProjectList::SetBaselines and ends the dialog with 1 if anything changed,
 * else 0. RunBaselineCommand wraps the dialog in a command group.
 */
#include "model/dialogs/baseline_dialog.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/undo_manager.h"
#include "frame/services/frame_services.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_commands.h"
#include "model/undo_store.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"

namespace ids = BaselineDialogIds;

namespace {

constexpr uint8_t kTaskMarkedForCommand = 0x02;

bool AnyProjectHasMarks(const ProjectList& projects)
{
    for (const Project* p = projects.first; p; p = p->next)
        if (p->markFlags & Project::kHasMarkedTasks)
            return true;
    return false;
}

}  // namespace

BaselineDialog::BaselineDialog(::Window* owner, ChangeNode* parentNode, bool save)
    : StandardDialog(owner, save ? ids::kSaveDialog : ids::kRemoveDialog, parentNode), save_(save ? 1 : 0),
      helpTopic_(save ? ids::kSaveDialog : ids::kRemoveDialog),
      selected_(this, save ? ids::kSaveSelected : ids::kRemoveSelected),
      all_(this, save ? ids::kSaveAll : ids::kRemoveAll)
{
    // Marks are tested before the active project gets its own below, so the test sees only what
    // was marked earlier.
    ProjectList* projects = OpenProjects();
    if (!projects || !AnyProjectHasMarks(*projects))
        selected_.Disable();
    if (Project* project = projects ? projects->active : nullptr) {
        project->markFlags |= Project::kHasMarkedTasks;
        if (Task* task = project->activeTask) {
            task->marks |= kTaskMarkedForCommand;
            // An active task reopens the choice even if no project had marks, because it has just
            // been marked itself.
            selected_.Enable();
        }
    } else {
        all_.Disable();
    }
    EnableHelp(true);
}

long BaselineDialog::ButtonClick(const ControlEvt& event)
{
    const uint16_t id = uint16_t(event.GetControlID());
    // The save and remove forms use different control ids, so the event is compared with the
    // controls, not with constants.
    if (id == selected_.GetID() || id == all_.GetID()) {
        bool changed = false;
        if (ProjectList* projects = OpenProjects())
            changed = projects->SetBaselines(save_ != 0, id == selected_.GetID(), Handle());
        // Reported before EndDlg, while the dialog named as sender is still open.
        if (changed)
            (void)FinishEdit({.sender = this, .code = change_codes::kBaselineChanged});
        EndDlg(changed ? 1 : 0);
    } else if (id == win::IDCANCEL) {
        EndDlg(0);
    } else if (id == 8) {
        HelpRequest(event);
    }
    return 0;
}

long BaselineDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(helpTopic_);
    return 0;
}

int16_t RunBaselineCommand(::Window* owner, bool save)
{
    const uint16_t group = save ? TaskCommandGroup::BaselineSave : TaskCommandGroup::BaselineRemove;
    // The dialog is created inside the group, so the marks its constructor sets fall within it
    // too.
    const int16_t result = RunInCommandGroup(
        group, change_codes::kTaskDataChanged, [] {},
        [&] {
            BaselineDialog dialog(owner, nullptr, save);
            return dialog.Show();
        });
    (void)FinishEdit({.code = change_codes::kTaskDataChanged});
    return result;
}
