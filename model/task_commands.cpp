/*
 * Applies commands to the marked tasks of the open projects and moves a project's active task. For
 * the option, indent and summarize commands, an entry point opens a command group, lets a
 * ProjectList method edit the tasks, closes the group with whether that method reported a change,
 * and then calls FinishEdit. The list methods find their targets through a per-project flag and a
 * per-task bit, so both must be set before a command runs. Option, indent, summarize and baseline
 * commands clear the selection when they end, so a second command needs new marks. Moving the
 * active task edits no task data and only broadcasts the change.
 */
#include "model/edit_commit.h"
#include "model/task_commands.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/window_calls.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "model/outline_list.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/summarize_tasks.h"
#include "model/task.h"
#include "model/undo_store.h"

namespace {

constexpr uint8_t kTaskMarkedForCommand = 0x02;
// The question box's OK and Cancel buttons and its OK answer.
constexpr uint16_t kOkCancelButtons = 0x0001;
constexpr int16_t kOkAnswer = 1;

bool IsMarked(const Task& task) { return (task.marks & kTaskMarkedForCommand) != 0; }
// A marked task is reached only if its project also carries this flag; without it the whole
// project is skipped.
bool HasMarks(const Project& project) { return (project.markFlags & Project::kHasMarkedTasks) != 0; }

// Calls act(task) for every marked task, in sheet order, of every open project that has marks.
template <class Act>
void ForEachMarkedTask(ProjectList& projects, Act act)
{
    for (Project* project = projects.first; project; project = project->next) {
        if (!HasMarks(*project))
            continue;
        for (Task* task = project->firstSheet; task; task = task->nextInSheet)
            if (IsMarked(*task))
                act(*project, *task);
    }
}

void SetBit(uint8_t& cell, uint8_t bit, bool on)
{
    // The operands are promoted to int, so the result is cast back to the cell's width. Clearing
    // bit 0x04 in 0x05 stores 0x01; the other bits keep their values.
    StoreWithUndo(cell, on ? uint8_t(cell | bit) : uint8_t(cell & ~bit));
}

// One option command on one task (the caller marks the task changed afterwards).
void ApplyOption(Task& task, TaskOptionCommand command)
{
    switch (command) {
    case TaskOptionCommand::RemoveDelays:
        // -1 stands for no delay date.
        task.SetDelayUntil(-1);
        break;
    case TaskOptionCommand::SetAlap:
    case TaskOptionCommand::SetAsap:
        // A hammock task keeps its Alap bit as it is, yet the caller still marks it changed and
        // counts it.
        if (!task.Is(TaskOption::Hammock))
            SetBit(task.options, TaskOption::Alap, command == TaskOptionCommand::SetAlap);
        break;
    case TaskOptionCommand::OverrideResourceCal:
    case TaskOptionCommand::DoNotOverrideResourceCal:
        SetBit(task.displayOptions, TaskDisplay::OverrideResCal, command == TaskOptionCommand::OverrideResourceCal);
        break;
    case TaskOptionCommand::UseOvertime:
    case TaskOptionCommand::DoNotUseOvertime:
        StoreWithUndo(task.overtime, int16_t(command == TaskOptionCommand::UseOvertime ? 1 : 0));
        break;
    case TaskOptionCommand::CanSplit:
    case TaskOptionCommand::CannotSplit:
        SetBit(task.displayOptions, TaskDisplay::CanSplit, command == TaskOptionCommand::CanSplit);
        break;
    default:
        break;
    }
}

// Every mode other than ObsOrder yields the WBS node. The pointer refers to a member of the task,
// so it is valid only as long as the task is.
OutlineNode* NodeInOrder(Task& task, int16_t mode) { return mode == ObsOrder ? &task.obsNode : &task.wbsNode; }

// The task before `task` in the project's order, or null for the first (or no) task.
Task* PreviousInOrder(const Project& project, const Task* task)
{
    Task* previous = nullptr;
    // Walks from the first task, keeping the one just passed: in A, B, C with task C it stops at C
    // holding B. A null task never matches, so the walk runs to the end and yields the last task,
    // which LastInOrder relies on.
    for (Task* t = project.FirstTask(); t && t != task; t = t->NextInOrder(project.orderMode))
        previous = t;
    return previous;
}

// The last task of the project's order.
Task* LastInOrder(const Project& project) { return PreviousInOrder(project, nullptr); }

// The active task moved to the candidate; true when it changed.
bool MoveActiveTask(Project& project, Task* candidate)
{
    if (!candidate || candidate == project.activeTask)
        return false;
    project.activeTask = candidate;
    return true;
}

}  // namespace

// Maps a command to the name of its undo group; 0 means the command is unknown, and
// RunTaskOptionCommand then does nothing.
uint16_t TaskCommandGroupName(TaskOptionCommand command)
{
    switch (command) {
    case TaskOptionCommand::RemoveDelays:
        return TaskCommandGroup::RemoveDelays;
    case TaskOptionCommand::SetAlap:
        return TaskCommandGroup::SetAlap;
    case TaskOptionCommand::SetAsap:
        return TaskCommandGroup::SetAsap;
    case TaskOptionCommand::OverrideResourceCal:
        return TaskCommandGroup::OverrideResourceCal;
    case TaskOptionCommand::DoNotOverrideResourceCal:
        return TaskCommandGroup::NoOverrideResourceCal;
    case TaskOptionCommand::UseOvertime:
        return TaskCommandGroup::UseOvertime;
    case TaskOptionCommand::DoNotUseOvertime:
        return TaskCommandGroup::DoNotUseOvertime;
    case TaskOptionCommand::CanSplit:
        return TaskCommandGroup::SetSplitable;
    case TaskOptionCommand::CannotSplit:
        return TaskCommandGroup::SetNonSplitable;
    default:
        return 0;
    }
}

void SaveTaskBaseline(Task& task, bool save)
{
    // Assignment baselines are handled first and the task's own assignment second, so that the
    // closing update works from the values both steps left. When removing, the span is set to -1,
    // -1, the negative start that SetBaselines reads as no baseline.
    task.ResetAssignmentBaselines(save);
    if (save)
        task.ownAssignment.SetBaselineSpan(task.schedStart, task.schedFinish);
    else
        task.ownAssignment.SetBaselineSpan(-1, -1);
    task.UpdateBaselineFromAssignments();
}

bool BaselineChangeLosesBcwp(const Task& task, bool save) { return task.HasAssignmentBaselineData(save); }

// ---- The list-level commands ----

bool ProjectList::ApplyTaskCommand(TaskOptionCommand command)
{
    bool any = false;
    ForEachMarkedTask(*this, [&](Project&, Task& task) {
        ApplyOption(task, command);
        // Every marked task is rescheduled, also one the command left as it was.
        task.MarkChanged();
        any = true;
    });
    // The marks steer the walk above, so they may be cleared only after it.
    ClearAllSelections();
    return any;
}

bool ProjectList::IndentMarkedTasks(bool indent)
{
    bool changed = false;
    for (Project* project = first; project; project = project->next) {
        // The outline belongs to the project's current order; a project without one for that order
        // is left alone.
        OutlineList* outline = project->OutlineOfMode(project->orderMode);
        if (!HasMarks(*project) || !outline)
            continue;
        const int16_t mode = project->orderMode;
        for (Task* task = project->FirstTaskInOrder(mode); task; task = task->NextInOrder(mode)) {
            if (!IsMarked(*task))
                continue;
            // Neighbouring marked tasks are gathered into one run and moved by a single call. With
            // A, B, C marked and D not, head is A's node and count is 3.
            Task* last = task;
            int32_t count = 1;
            for (Task* next = last->NextInOrder(mode); next && IsMarked(*next); next = next->NextInOrder(mode)) {
                last = next;
                ++count;
            }
            OutlineNode* head = NodeInOrder(*task, mode);
            const bool moved = indent ? outline->IndentRun(head, count) : outline->UndentRun(head, count);
            if (moved) {
                changed = true;
                project->SetSaved(false);
            }
            // Resumes behind the run, so its members are not moved a second time.
            task = last;
        }
    }
    ClearAllSelections();
    return changed;
}

bool ProjectList::SummarizeMarkedTasks(bool summarize)
{
    bool changed = false;
    ForEachMarkedTask(*this, [&](Project& project, Task& task) {
        OutlineList* outline = project.OutlineOfMode(project.orderMode);
        if (!outline)
            return;
        OutlineNode* node = NodeInOrder(task, project.orderMode);
        const uint8_t value = summarize ? 1 : 0;
        // A node already in the wanted state, or one whose change is refused, leaves the project's
        // saved state untouched.
        if (node->collapsed == value || !outline->SetCollapsed(node, value))
            return;
        changed = true;
        project.SetSaved(false);
    });
    ClearAllSelections();
    return changed;
}

bool ProjectList::CollapseToLevel(int16_t level, bool allProjects)
{
    return SummarizeToLevel(*this, level, allProjects);
}

bool ProjectList::SetDurationTimeScale(int16_t unit)
{
    bool changed = false;
    ForEachMarkedTask(*this, [&](Project& project, Task& task) {
        // Only a store that reports a change counts. The selection is kept here, so the same tasks
        // stay marked.
        if (StoreWithUndo(task.durationUnit, unit)) {
            changed = true;
            project.SetSaved(false);
        }
    });
    return changed;
}

bool ProjectList::SetBaselines(bool save, bool selectedOnly, win::HWND parent)
{
    // Visits the targets until act returns false, which ends the walk across all projects, not
    // just the current one. selectedOnly lifts or applies only the per-task test; the project flag
    // is checked either way.
    auto forEachTarget = [&](auto act) {
        for (Project* project = first; project; project = project->next) {
            if (!HasMarks(*project))
                continue;
            for (Task* task = project->firstSheet; task; task = task->nextInSheet)
                if (!selectedOnly || IsMarked(*task))
                    if (!act(*project, *task))
                        return;
        }
    };
    bool anyBaseline = false;
    bool losesBcwp = false;
    forEachTarget([&](Project&, Task& task) {
        if (task.baseStart < 0)
            return true;
        anyBaseline = true;
        // Stopping at the first task that would lose BCWP keeps the flag true; going on would let
        // a later task overwrite it.
        losesBcwp = BaselineChangeLosesBcwp(task, save);
        return !losesBcwp;
    });
    bool goOn = true;
    // With no existing baseline among the targets there is nothing to confirm, so the work goes
    // ahead without a question.
    if (anyBaseline) {
        const uint16_t question = save
                                      ? (losesBcwp ? BaselineQuestion::OverwriteLosesBcwp : BaselineQuestion::Overwrite)
                                      : (losesBcwp ? BaselineQuestion::RemoveLosesBcwp : BaselineQuestion::Remove);
        goOn = AskQuestion(question, kOkCancelButtons, parent) == kOkAnswer;
    }
    bool changed = false;
    if (goOn) {
        const bool wasBusy = SetMainWindowBusy(true);
        forEachTarget([&](Project& project, Task& task) {
            SaveTaskBaseline(task, save);
            // Set for each visited task, even if its baseline values come out the same.
            changed = true;
            project.SetSaved(false);
            return true;
        });
        // Puts back the earlier busy state instead of plain false, so a caller that had already
        // set it keeps it.
        SetMainWindowBusy(wasBusy);
    }
    // Runs after a cancelled question too.
    ClearAllSelections();
    return changed;
}

bool ProjectList::SelectNextTask()
{
    Project* project = active;
    if (!project)
        return false;
    // Past the last task, or with no active task, the choice falls to the first one. In a project
    // with a single task that is the active task itself, so nothing moves and the result is false.
    Task* candidate = project->activeTask ? project->activeTask->NextInOrder(project->orderMode) : nullptr;
    if (!candidate)
        candidate = project->FirstTask();
    return MoveActiveTask(*project, candidate);
}

bool ProjectList::SelectPreviousTask()
{
    Project* project = active;
    if (!project)
        return false;
    // The mirror image: before the first task it wraps round to the last.
    Task* candidate = project->activeTask ? PreviousInOrder(*project, project->activeTask) : nullptr;
    if (!candidate)
        candidate = LastInOrder(*project);
    return MoveActiveTask(*project, candidate);
}

// ---- Entry points ----

bool RunTaskOptionCommand(ProjectList& projects, TaskOptionCommand command)
{
    const uint16_t group = TaskCommandGroupName(command);
    // Leaves before a group is opened, so an unknown command also keeps the selection.
    if (group == 0)
        return false;
    // The group has to be open before the first task is edited, so that the stores for all marked
    // tasks fall inside it.
    UndoManager* opened = OpenCommandGroup(group, change_codes::kTaskDataChanged);
    const bool any = projects.ApplyTaskCommand(command);
    CloseCommandGroup(opened, any);
    (void)FinishEdit({.code = change_codes::kTaskDataChanged});
    return any;
}

bool RunIndentCommand(ProjectList& projects, bool indent)
{
    UndoManager* opened =
        OpenCommandGroup(indent ? TaskCommandGroup::Indent : TaskCommandGroup::Undent, change_codes::kTaskDataChanged);
    const bool changed = projects.IndentMarkedTasks(indent);
    // The group is closed on both outcomes, with the flag telling whether any run moved.
    CloseCommandGroup(opened, changed);
    (void)FinishEdit({.code = change_codes::kTaskDataChanged});
    return changed;
}

bool RunSummarizeCommand(ProjectList& projects, bool summarize)
{
    UndoManager* opened = OpenCommandGroup(summarize ? TaskCommandGroup::Summarize : TaskCommandGroup::Unsummarize,
                                           change_codes::kTaskDataChanged);
    const bool changed = projects.SummarizeMarkedTasks(summarize);
    CloseCommandGroup(opened, changed);
    (void)FinishEdit({.code = change_codes::kTaskDataChanged});
    return changed;
}

bool RunSelectNextTask(ProjectList& projects)
{
    const bool moved = projects.SelectNextTask();
    // Listeners are told only about a real move, not when the active task stayed where it was.
    if (moved)
        BroadcastChange(nullptr, change_codes::kCurrentTaskChanged);
    return moved;
}

bool RunSelectPreviousTask(ProjectList& projects)
{
    const bool moved = projects.SelectPreviousTask();
    if (moved)
        BroadcastChange(nullptr, change_codes::kCurrentTaskChanged);
    return moved;
}
