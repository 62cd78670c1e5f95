/*
 * Shows the resource table in a multiple-selection list and turns the chosen rows into assignments
 * when OK is pressed. The constructor fills the list and rows_ in step, so a list index leads back
 * to its resource. Accept first appends to the marked tasks of the open projects, and falls back
 * to a single task when it met none. The edit is committed once at the end, inside the undo group
 * that RunAssignResources opens around the dialog.
 */
#include "frame/assign_resources_dialog.h"

#include <string>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/pointer_set.h"
#include "frame/list_columns.h"
#include "frame/services/frame_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/edit_commit.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/classlib/event.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource/task_assignments.h"

namespace ids = assign_resources_ids;

namespace {

constexpr uint8_t kTaskSelected = 0x02;
constexpr int16_t kRbsOrder = 1;

// A project-level flag, tested first so that Accept walks the tasks only of projects that have
// marked ones.
bool HasSelectedTasks(const Project& project) { return (project.markFlags & Project::kHasMarkedTasks) != 0; }

// The leading tab leaves the marker column empty. In RBS order the name is indented one space per
// level below the first, so a level 3 resource gets two spaces.
std::string RowText(const Resource& resource, bool rbsOrder)
{
    std::string name(resource.name.Text());
    // The test also keeps a level of 0 from becoming a huge unsigned count in the insert.
    if (rbsOrder && resource.rbs.level > 1)
        name.insert(0, std::size_t(resource.rbs.level - 1), ' ');
    return "\t" + std::to_string(resource.number) + "\t" + resource.rbsCode.Text() + "\t" + name;
}

// Assigns the resources to the task (appended); answers how many were made.
int32_t AssignAppended(Task& task, const std::vector<Resource*>& resources)
{
    int32_t made = 0;
    for (Resource* resource : resources)
        if (AddAssignment(task, resource, true, false, nullptr, false, nullptr))
            ++made;
    return made;
}

}  // namespace

AssignResourcesDialog::AssignResourcesDialog(::Window* parent, ChangeNode* parentNode, const AssignTarget& target)
    : StandardDialog(parent, ids::Dialog, parentNode), target_(target)
{
    resources_ = std::make_unique<TabularListBox>(this, ids::Resources);
    // The marker, the Res#, the RBS code and the name.
    resources_->SetTabStops(TabStopsOfColumns({1, 6, 10, 80}));
    if (ResourceTable* table = ResourceTable::Global()) {
        const bool rbsOrder = table->Order() == kRbsOrder;
        // The null that follows the last resource ends the loop. Each row goes into the list and
        // into rows_ together, because ChosenResources uses the list index on rows_.
        for (int32_t n = 0; Resource* resource = table->NthInCurrentOrder(n); ++n) {
            resources_->AddString(RowText(*resource, rbsOrder).c_str());
            rows_.push_back(resource);
        }
    }
    EnableHelp(true);
}

// LB_SETSEL takes the flag first and the row second; a row of -1 applies the flag to the whole
// list.
void AssignResourcesDialog::SelectRow(int16_t row, bool selected)
{
    win::SendMessage(resources_->Handle(), win::LB_SETSEL, selected ? 1 : 0, win::LPARAM(row));
}

std::vector<Resource*> AssignResourcesDialog::ChosenResources() const
{
    std::vector<Resource*> chosen;
    // Rows are read from the top, so the resources come back in list order and not in the order
    // they were clicked. LB_GETSEL answers a negative value on error, which the test for more than
    // 0 leaves out.
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (win::SendMessage(resources_->Handle(), win::LB_GETSEL, win::WPARAM(row), 0) > 0)
            chosen.push_back(rows_[row]);
    return chosen;
}

long AssignResourcesDialog::ButtonClick(const ControlEvt& event)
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

void AssignResourcesDialog::Accept()
{
    // The earlier busy state is kept and put back below, so a pointer that was already busy stays
    // so.
    const bool wasBusy = SetMainWindowBusyPointer(true);
    const std::vector<Resource*> chosen = ChosenResources();
    ProjectList* projects = OpenProjects();
    Project* active = projects ? projects->active : nullptr;
    bool selectedTaskMet = false;
    bool anyAssigned = false;
    for (Project* project = projects ? projects->first : nullptr; project; project = project->next) {
        if (target_.selectionMode == 1 && HasSelectedTasks(*project)) {
            for (Task* task = project->firstSheet; task; task = task->nextInSheet) {
                if ((task->marks & kTaskSelected) == 0)
                    continue;
                // Set even when no resource could be added: a marked task that takes nothing still
                // rules out the fallback to the active task.
                selectedTaskMet = true;
                // The call stands left of the || on purpose; the other way round, the tasks after
                // the first success would be skipped.
                anyAssigned = AssignAppended(*task, chosen) > 0 || anyAssigned;
            }
        }
        // Runs for each open project in both modes, and only after the walk above has read the
        // marks.
        project->ClearTaskSelection();
    }
    // Mode 0 always comes here, since the walk above is limited to mode 1.
    if (!selectedTaskMet) {
        Task* task = nullptr;
        if (target_.selectionMode == 1 && active)
            task = active->activeTask;
        else if (target_.selectionMode == 0)
            task = target_.task;
        int32_t made = 0;
        if (task && target_.selectionMode == 1) {
            made = AssignAppended(*task, chosen);
        } else if (task) {
            // With no reference the new ones follow the task's first assignment, or come first.
            TaskAssignment* neighbour = target_.reference ? target_.reference : task->FirstRealAssignment();
            // Without a reference, "before" is true only for a task with no assignment yet, where
            // there is no neighbour to follow.
            bool before = target_.reference ? target_.insertBefore != 0 : neighbour == nullptr;
            // With A and B chosen and X as the reference, placing after gives X A B, because the
            // neighbour moves on to A; placing before gives A B X, because the neighbour stays X.
            for (Resource* resource : chosen) {
                if (!AddAssignment(*task, resource, false, before, neighbour, false, nullptr))
                    continue;
                ++made;
                // Placed after (or first), the next one follows the one just made, so that the
                // chosen order stays; placed before the reference, each goes just before it.
                if (!before || !neighbour) {
                    // The new assignment is looked up by its resource, as the result of
                    // AddAssignment is used only as success or failure. A skipped resource leaves
                    // the neighbour where it was.
                    neighbour = AssignmentList(*task).FindByResource(resource);
                    before = false;
                }
            }
        }
        anyAssigned = made > 0 || anyAssigned;
    }
    SetMainWindowBusyPointer(wasBusy);
    EndDlg(1);
    // Each new assignment marked its task changed, and with it its project unsaved and due for a
    // run: the commit runs every project that took one (a task given by its caller may lie in
    // another project than the active one).
    if (anyAssigned)
        (void)FinishEdit({.sender = this, .code = change_codes::kAssignmentsChanged});
}

long AssignResourcesDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}

int16_t RunAssignResources(::Window* owner, ChangeNode* parentNode, const AssignTarget& target)
{
    // The dialog lives inside the group's action, so the edits and the commit made by Accept fall
    // within the one undo step.
    return RunInCommandGroup(
        ids::UndoGroupName, change_codes::kAssignmentsChanged, [] {},
        [&] {
            AssignResourcesDialog dialog(owner, parentNode, target);
            return dialog.Show();
        });
}
