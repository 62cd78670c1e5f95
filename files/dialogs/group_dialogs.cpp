/*
 * Lets the user pick from several open projects and then joins them or rolls subprojects up. The
 * merge dialog passes its choice on as flags on the projects: OK marks the selected ones, Join
 * works on the marked ones, and the marks are cleared again whatever the outcome. The update
 * dialog instead keeps a task vector parallel to its rows. Both switch undo off and show the main
 * window as busy during the work, end with 1 only if something changed, and tell the rest of the
 * program only then. The group opening dialog merely lists paths and returns the user's answer.
 */
#include "files/dialogs/group_dialogs.h"

#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "core/window_calls.h"
#include "files/group_project.h"
#include "files/group_records.h"
#include "files/project_merge.h"
#include "frame/services/frame_services.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

#include <string>

namespace ids = group_dialog_ids;

namespace {

// The table lists: a narrow first column, a number and a name (widths 1, 6 and 80 characters).
const std::vector<int16_t> kTableStops = {4, 28};

constexpr uint16_t kYesNoQuestion = 0x0004 | 0x0020;  // Yes and No buttons, question icon
// The message box result for the No button.
constexpr int16_t kNo = 7;

void ShowHelpTopic(uint16_t topic) { GetFrameServices().showHelp(topic); }

// Asks the list box row by row, so the result is in ascending order. LB_GETSEL gives a positive
// value for a selected row, 0 for an unselected one and a negative one on error, so only values
// above 0 count.
std::vector<int16_t> SelectedRows(const ListBox& list)
{
    std::vector<int16_t> rows;
    const int16_t count = list.GetCount();
    for (int16_t row = 0; row < count; ++row)
        if (win::SendMessage(list.Handle(), win::LB_GETSEL, win::WPARAM(row), 0) > 0)
            rows.push_back(row);
    return rows;
}

// LB_SETSEL works on multiple-selection list boxes only; a row of -1 would address all rows at
// once.
void SelectRow(const ListBox& list, int16_t row, bool on)
{
    win::SendMessage(list.Handle(), win::LB_SETSEL, on ? 1 : 0, int32_t(row));
}

// Undo off and cleared while projects are joined or updated; on again however the dialog ends.
class UndoPause {
public:
    UndoPause()
    {
        if (UndoManager* undo = UndoManager::Instance())
            undo->DisableAndClear();
    }
    ~UndoPause()
    {
        if (UndoManager* undo = UndoManager::Instance())
            undo->Enable();
    }
    // Not copyable: a copy's destructor would switch undo on again while the original still needs
    // it off.
    UndoPause(const UndoPause&) = delete;
    UndoPause& operator=(const UndoPause&) = delete;
};

}  // namespace

std::vector<Task*> SubprojectTasks(const Project& project)
{
    std::vector<Task*> tasks;
    // A task linked to its own project is left out, as a project can't be rolled up into itself.
    for (Task* task = project.FirstTask(); task; task = task->NextInOrder(project.orderMode))
        if (Project* named = task->FindLinkedProject(); named && named != &project)
            tasks.push_back(task);
    return tasks;
}

// ---- Open Group Project ----

OpenGroupProjectDialog::OpenGroupProjectDialog(::Window* owner, const Project& group)
    : StandardDialog(owner, ids::OpenGroupDialog, nullptr), members_(this, ids::MemberList)
{
    SetText((GetText() + " " + group.FileName()).c_str());
    // The member records have no count here; the first null record ends the loop.
    for (int32_t n = 0; const GroupMember* member = NthMemberRecord(group, n); ++n)
        members_.AddString(member->path.Text());
    EnableHelp(true);
}

long OpenGroupProjectDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    if (id == win::IDOK)
        EndDlg(1);
    else if (id == win::IDCANCEL)
        EndDlg(0);
    return 0;
}

long OpenGroupProjectDialog::HelpRequest(const Event&)
{
    ShowHelpTopic(ids::OpenGroupDialog);
    return 0;
}

// ---- Merge Projects and Group Projects ----

MergeProjectsDialog::MergeProjectsDialog(::Window* owner, ChangeNode* parentNode, bool groupMode)
    : StandardDialog(owner, ids::MergeDialog, parentNode), groupMode_(groupMode), projects_(this, ids::ProjectList)
{
    if (groupMode)
        SetText(LoadResText(ids::GroupProjectsCaption).c_str());
    projects_.SetTabStops(kTableStops);
    if (ProjectList* list = OpenProjects()) {
        int16_t row = 0;
        for (Project* project = list->first; project; project = project->next, ++row) {
            // The leading tab leaves the narrow first column empty, and numbers start at 1: row 0
            // reads tab, 1, tab, project name. Rows follow the order of the project list, which
            // lets OK turn a row back into a project.
            projects_.AddString(("\t" + std::to_string(row + 1) + "\t" + project->projectName.Text()).c_str());
            if (project == list->active)
                SelectRow(projects_, row, true);
        }
        // Drops marks left from elsewhere, so that only the rows chosen at OK count as members.
        list->ClearGroupMemberFlags();
    }
    EnableHelp(true);
}

long MergeProjectsDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    if (id == win::IDCANCEL) {
        EndDlg(0);
    } else if (id == ids::HelpButton) {
        HelpRequest(event);
    } else if (id == win::IDOK) {
        ProjectList* list = OpenProjects();
        const std::vector<int16_t> rows = SelectedRows(projects_);
        bool joined = false;
        {
            const bool wasBusy = SetMainWindowBusy(true);
            UndoPause undoOff;
            // A row is the project's position in the list; one without a project is passed over.
            for (const int16_t row : rows)
                if (Project* project = list ? list->At(row) : nullptr)
                    project->projectFlags |= Project::kGroupMember;
            // Join uses the project list without checking it, so the test for null has to come
            // first. With no row selected nothing is joined and the dialog ends with 0.
            joined = list && !rows.empty() && Join();
            // Also done after a failed or declined join, or the marks would carry over into the
            // next operation that reads them.
            if (list)
                list->ClearGroupMemberFlags();
            EndDlg(joined ? 1 : 0);
            // Sent after Join has set the new active project, so receivers find it in place.
            if (joined)
                BroadcastChange(this, change_codes::kActiveProjectChanged);
            SetMainWindowBusy(wasBusy);
        }
    }
    return 0;
}

// Expects an existing project list and the members already marked. On success the result becomes
// the active project and counts as unsaved.
bool MergeProjectsDialog::Join()
{
    ProjectList& list = *OpenProjects();
    if (groupMode_) {
        // One task with an origin number above 0 in any marked project is enough to ask the user;
        // both loops stop at the first. Answering No leaves everything as it was.
        bool grouped = false;
        for (Project* project = list.first; project && !grouped; project = project->next) {
            if ((project->projectFlags & Project::kGroupMember) == 0)
                continue;
            for (const Task* task = project->firstSheet; task && !grouped; task = task->nextInSheet)
                grouped = task->originNumber > 0;
        }
        if (grouped && AskQuestion(ids::AlreadyGroupedQuestion, kYesNoQuestion, Handle()) == kNo)
            return false;
        Project* group = nullptr;
        SingleList none;
        if (!MergeGroupMembers(group_mode::Form, group, none) || !group)
            return false;
        list.active = group;
        group->SetSaved(false);
        return true;
    }
    Project* target = nullptr;
    bool partial = false;
    // Nothing marked leaves the target null, which is told below.
    (void)MergeProjects(merge_mode::Merge, target, partial);
    // A partial merge is reported but not abandoned: if there is a target, it still becomes active
    // and is scheduled.
    if (partial)
        ShowError(group_text::NotAllMerged, Handle());
    if (!target)
        return false;
    list.active = target;
    target->MarkNeedsSchedule(true);
    target->Schedule();
    target->SetSaved(false);
    return true;
}

long MergeProjectsDialog::HelpRequest(const Event&)
{
    ShowHelpTopic(groupMode_ ? ids::OpenGroupDialog : ids::MergeDialog);
    return 0;
}

// ---- Update Subprojects ----

UpdateSubprojectsDialog::UpdateSubprojectsDialog(::Window* owner, ChangeNode* parentNode)
    : StandardDialog(owner, ids::UpdateDialog, parentNode), subprojects_(this, ids::SubprojectList),
      allLevels_(this, ids::AllLevels), dependencyDates_(this, ids::DependencyDates),
      subprojectStarts_(this, ids::SubprojectStarts)
{
    subprojects_.SetTabStops(kTableStops);
    const ProjectList* list = OpenProjects();
    // The rows are added in the order of this vector, so row 2 stands for tasks_[2]; Update
    // depends on that, and the list must not be sorted or filtered on its own.
    if (list && list->active)
        tasks_ = SubprojectTasks(*list->active);
    for (const Task* task : tasks_)
        subprojects_.AddString(("\t" + std::to_string(task->taskNumber) + "\t" + task->taskName.Text()).c_str());
    EnableHelp(true);
}

long UpdateSubprojectsDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    switch (id) {
    case ids::AllLevels: {
        // Every level is updated through the project's own roll-up: the list is all chosen.
        const bool all = allLevels_.isChecked();
        for (int16_t row = 0; row < subprojects_.GetCount(); ++row)
            SelectRow(subprojects_, row, all);
        // The list is locked while all levels are chosen. Unticking the box unlocks it with
        // nothing selected; earlier picks don't come back.
        win::EnableWindow(subprojects_.Handle(), !all);
        return 0;
    }
    case win::IDCANCEL:
        EndDlg(0);
        return 0;
    case ids::HelpButton:
        HelpRequest(event);
        return 0;
    case win::IDOK: {
        // The inner block ends before the dialog closes and the edit is finished, so undo is
        // enabled again by the time FinishEdit runs.
        bool updated = false;
        {
            UndoPause undoOff;
            const bool wasBusy = SetMainWindowBusy(true);
            updated = Update();
            SetMainWindowBusy(wasBusy);
        }
        EndDlg(updated ? 1 : 0);
        if (updated)
            (void)FinishEdit({.sender = this, .code = change_codes::kTaskDataChanged});
        return 0;
    }
    default:
        return 0;
    }
}

// Works in one of two ways: all levels at once through the active project, or just the selected
// rows one by one. False means nothing was updated, and the caller then announces no change.
bool UpdateSubprojectsDialog::Update()
{
    ProjectList* list = OpenProjects();
    Project* active = list ? list->active : nullptr;
    if (!active)
        return false;
    const bool forceDates = dependencyDates_.isChecked();
    const bool moveStarts = subprojectStarts_.isChecked();
    bool warned = false;
    if (allLevels_.isChecked()) {
        if (tasks_.empty())
            return false;
        // Task marks and selections are cleared in every open project both before and after the
        // roll-up, so it starts without old marks and leaves none behind.
        for (Project* project = list->first; project; project = project->next)
            project->markFlags &= uint8_t(~Project::kHasMarkedTasks);
        list->ClearAllSelections();
        active->UpdateSubprojects(moveStarts, forceDates, &warned);
        for (Project* project = list->first; project; project = project->next)
            project->markFlags &= uint8_t(~Project::kHasMarkedTasks);
        list->ClearAllSelections();
        return true;
    }
    bool updated = false;
    for (const int16_t row : SelectedRows(subprojects_)) {
        Task* task = tasks_[std::size_t(row)];
        Project* sub = task->FindLinkedProject();
        // The link is looked up afresh for each row; a task that no longer leads to another open
        // project is skipped and doesn't count as an update.
        if (!sub || sub == active)
            continue;
        // The start is moved first, so the roll-up that follows works with the subproject as
        // moved.
        if (moveStarts)
            active->MoveSubprojectStart(*task, *sub, forceDates);
        // All rows share one warned flag, which starts false for each run of Update.
        active->RollUpSubproject(*task, *sub, forceDates, &warned);
        active->SetSaved(false);
        updated = true;
    }
    return updated;
}

long UpdateSubprojectsDialog::HelpRequest(const Event&)
{
    ShowHelpTopic(ids::UpdateDialog);
    return 0;
}

bool RunMergeProjects(::Window* owner, ChangeNode* parentNode, bool groupMode)
{
    MergeProjectsDialog dialog(owner, parentNode, groupMode);
    // Show returns the value given to EndDlg, so only a completed join counts as true.
    return dialog.Show() == 1;
}

bool RunUpdateSubprojects(::Window* owner, ChangeNode* parentNode)
{
    UpdateSubprojectsDialog dialog(owner, parentNode);
    return dialog.Show() == 1;
}
