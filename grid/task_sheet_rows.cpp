// The task sheet's operations on whole tasks: inserting, deleting, and pasting rows that were
// cut (moved) or copied (duplicated) in a task sheet.
#include <algorithm>
#include <string>
#include <vector>

#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/window_wrappers.h"
#include "grid/task_sheet.h"
#include "grid/task_sheet_strings.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"

namespace {

bool IsMarked(const Task& task) { return (task.marks & kTaskMarkedForCommand) != 0; }
bool IsOutlineMode(int16_t mode) { return mode == WbsOrder || mode == ObsOrder; }
// Falls back to the WBS node for anything but ObsOrder, sheet order included, so the mode has to
// be checked with IsOutlineMode first.
OutlineNode* NodeOf(Task& task, int16_t mode) { return mode == ObsOrder ? &task.obsNode : &task.wbsNode; }

// Moves a task in the project's sheet order to just before target (to the end for null),
// with undo of every link it changes.
void MoveInSheetBefore(Project& project, Task& task, Task* target)
{
    // A task placed before itself stays where it is. Going on would unlink it and then make its
    // nextInSheet point at itself.
    if (&task == target)
        return;
    // The sheet order is chained forward through nextInSheet, so the neighbour before the task has
    // to be looked up. Without one the task was the first, and the project's firstSheet is what
    // moves on.
    Task* previous = project.PreviousInSheet(&task);
    if (previous)
        StoreWithUndo(previous->nextInSheet, task.nextInSheet);
    else
        StoreWithUndo(project.firstSheet, task.nextInSheet);
    if (project.lastSheet == &task)
        StoreWithUndo(project.lastSheet, previous);
    // Looked up only after the task is unlinked, so it cannot find the task itself. With A B C and
    // B placed before C, the chain is A C by now and the neighbour is A; an earlier lookup would
    // have given B, and B would end up linked to itself.
    Task* before = target ? project.PreviousInSheet(target) : project.lastSheet;
    StoreWithUndo(task.nextInSheet, target);
    if (before)
        StoreWithUndo(before->nextInSheet, &task);
    else
        StoreWithUndo(project.firstSheet, &task);
    if (!target)
        StoreWithUndo(project.lastSheet, &task);
}

using CopyPairs = std::vector<std::pair<Task*, Task*>>;  // source, copy

Task* CopyOf(const CopyPairs& copies, const Task& source)
{
    // A linear search by address; null tells the caller that the task was not among the copied
    // ones.
    for (const auto& [from, copy] : copies)
        if (from == &source)
            return copy;
    return nullptr;
}

}  // namespace

// ---- Insert ----------------------------------------------------------------------------------

void TaskSheet::InsertTask(bool after)
{
    const int32_t row = CurrentRow();
    const TaskRow info = RowInfo(row);
    // A row with an overview line is not a task position, so nothing is inserted there.
    if (!info.project || info.overviewLine >= 0)
        return;
    Project& project = *info.project;
    if (NotifyLimit(project))
        return;
    // The entry row has no task to insert after. Inserting before it is allowed and appends the
    // new task at the end of the project.
    if (after && !info.task) {
        Beep(500, 75);
        return;
    }
    // The task gets its number before it is linked into the project's order.
    Task* task = new Task(&project);
    task->taskNumber = project.NewTaskNumber();
    if (after)
        (void)project.InsertTaskAfter(info.task, task);
    else if (info.task)
        (void)project.InsertTaskBefore(info.task, task);
    else
        project.AppendTask(task, false);
    // The previous active task is recorded before it is overwritten; after the assignment its
    // value would be gone.
    RecordCellUndo(project.activeTask);
    project.activeTask = task;
    ClearCopyMarquee();
    // The cached row count and row-to-task lookup predate the new task, so they go before the
    // calls below turn rows into tasks again.
    ResetRowCache();
    project.NoteScheduleChange();
    // A task inserted before takes over the current row, so the cell need not move; one inserted
    // after is looked for a row further down. From row 4 the cell stays on 4 or goes to 5. A
    // current column below 0 becomes column 0.
    if (after)
        (void)SetCurrentCell(row + 1, std::max<int32_t>(CurrentColumn(), 0), true);
    SetActiveFromRow(CurrentRow(), false);
    CommitChange(change_codes::kTaskRowsPasted, -1, &project);
}

void TaskSheet::InsertBefore() { InsertTask(false); }
void TaskSheet::InsertAfter() { InsertTask(true); }

// ---- Delete ----------------------------------------------------------------------------------

void TaskSheet::Delete()
{
    ProjectList* list = OpenProjects();
    if (!list)
        return;
    // With no selection passed, the current one is used. The answer is -1 when it had no usable
    // range, and then no task is remembered below.
    const int32_t first = MarkSelectedTasks(nullptr, true);
    // The row above the first range is kept as a task rather than a number, since row numbers
    // shift once tasks are gone.
    const TaskRow before = RowInfo(first - 1);
    Task* rememberedTask = first > 0 ? before.task : nullptr;
    bool actualUsage = false;
    // Both loops stop at the first marked task with actual usage. The question comes before
    // anything has changed, so an answer other than Yes only has to clear the marks.
    for (Project* project = list->first; project && !actualUsage; project = project->next)
        for (Task* task = project->firstSheet; task && !actualUsage; task = task->nextInSheet)
            actualUsage = IsMarked(*task) && task->HasActualStartedAssignment();
    if (actualUsage &&
        AskQuestion(task_sheet_strings::kDeleteActualUsage, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) {
        list->ClearAllSelections();
        return;
    }
    ForgetCopiedRegionIfSelected();
    // Kept for comparison after the deletion, so that a change of the active project is broadcast
    // just when there was one.
    Project* activeBefore = list->active;
    int32_t deleted = 0;
    for (Project* project = list->first; project; project = project->next) {
        if (!(project->markFlags & Project::kHasMarkedTasks))
            continue;
        // The condition also does work on the tasks it accepts: it drops the project's pointer to
        // its active task, with undo, while the task still exists, and it takes the mark off.
        const int32_t gone = project->DeleteTasksWhere([project](Task& task) {
            if (!IsMarked(task))
                return false;
            if (project->activeTask == &task)
                StoreWithUndo(project->activeTask, static_cast<Task*>(nullptr));
            task.marks &= uint8_t(~kTaskMarkedForCommand);
            return true;
        });
        deleted += gone;
        // Only a project that lost tasks becomes unsaved and has its schedule noted as changed.
        if (gone > 0) {
            project->SetSaved(false);
            project->NoteScheduleChange();
        }
    }
    list->ClearAllSelections();
    if (deleted == 0)
        return;
    // The cache has to go before RowOfTask is asked, or the remembered task would be looked up
    // among the old rows.
    ResetRowCache();
    ClearCopyMarquee();
    // The cell goes to the row below the remembered task. If rows 5 to 7 were deleted, the task of
    // row 4 is still on row 4 and the cell lands on 5, where the next row has moved up. Without a
    // remembered task it lands on row 0.
    int32_t row = 0;
    if (rememberedTask)
        row = std::max<int32_t>(RowOfTask(before.project, rememberedTask) + 1, 0);
    (void)SetCurrentCell(row, std::max<int32_t>(CurrentColumn(), 0), true);
    SetActiveFromRow(row, false);
    if (list->active != activeBefore)
        BroadcastChangeCode(change_codes::kActiveProjectChanged);
    CommitChange(change_codes::kTasksDeleted);
}

void TaskSheet::MarkTasksOfRange(const CopiedRange& range)
{
    // The copied range is wrapped as a selection of one range, so that MarkSelectedTasks works on
    // it instead of the current selection, which by now is the place to paste.
    SelectionCopy selection;
    selection.rangeCount = 1;
    selection.ranges = std::make_unique<CopiedRange[]>(1);
    selection.ranges[0] = range;
    (void)MarkSelectedTasks(&selection, true);
}

// ---- Pasting cut rows ------------------------------------------------------------------------

void TaskSheet::MoveRows(const CopiedRange& range)
{
    const TaskRow target = RowInfo(CurrentRow());
    ProjectList* list = OpenProjects();
    if (!list || !target.project)
        return;
    MarkTasksOfRange(range);
    Project& project = *target.project;
    // The marks are checked in the target's project alone, so rows cut from another project do not
    // move here. A target inside the cut rows is refused too, because the block cannot be placed
    // before one of its own tasks.
    if (!HasAnyMarkedTask(project) || (target.task && IsMarked(*target.task))) {
        list->ClearAllSelections();
        Beep(500, 75);
        return;
    }
    const int16_t mode = project.orderMode;
    int32_t moved = 0;
    const int32_t firstRow = range.rowFrom;
    if (!IsOutlineMode(mode)) {
        // Collected first, because each move rewrites nextInSheet and a walk along the chain would
        // lose its way.
        std::vector<Task*> marked;
        for (Task* task = project.firstSheet; task; task = task->nextInSheet)
            if (IsMarked(*task))
                marked.push_back(task);
        // Placing the tasks one after another before the same target keeps their order. In A B C D
        // E with B and D moved before E, the steps give A C D B E and then A C B D E. With no
        // target each goes to the end, with the same effect.
        for (Task* task : marked) {
            MoveInSheetBefore(project, *task, target.task);
            task->marks &= uint8_t(~kTaskMarkedForCommand);
        }
        moved = int32_t(marked.size());
    } else {
        // In an outline order the rows move as one block, named by its first and last marked task
        // in that order.
        Task* firstMarked = nullptr;
        Task* lastMarked = nullptr;
        for (Task* task = project.FirstTaskInOrder(mode); task; task = task->NextInOrder(mode))
            if (IsMarked(*task)) {
                if (!firstMarked)
                    firstMarked = task;
                lastMarked = task;
            }
        OutlineList* outline = project.OutlineOfMode(mode);
        outline->CutBlock(NodeOf(*firstMarked, mode), NodeOf(*lastMarked, mode), true, true);
        if (target.task)
            outline->InsertBefore(NodeOf(*target.task, mode), NodeOf(*firstMarked, mode), true);
        else {
            // At the end: each level-1 entry of the block in turn, its sub-tree with it.
            OutlineNode* node = NodeOf(*firstMarked, mode);
            outline->InsertBefore(nullptr, node, true);
        }
        moved = RowOfTask(&project, lastMarked) - RowOfTask(&project, firstMarked) + 1;
    }
    project.SetSaved(false);
    project.NoteScheduleChange();
    list->ClearAllSelections();
    ResetRowCache();
    // Rows cut from above the target pull it up by their number. With rows 2 to 4 cut and the
    // target on row 8, the block now starts at 8 - 3 = 5. A target above the cut rows keeps its
    // row number.
    int32_t newFirst = CurrentRow();
    if (newFirst > firstRow)
        newFirst -= std::max<int32_t>(range.rowTo - range.rowFrom + 1, 0);
    SetActiveFromRow(newFirst, true);
    (void)SetCurrentCell(newFirst, std::max<int32_t>(CurrentColumn(), 0), true);
    (void)SelectRange(0x0001, newFirst, newFirst + std::max(moved, 1) - 1, 0, ColumnCount() - 1, true);
}

// ---- Pasting copied rows ---------------------------------------------------------------------

Task* TaskSheet::DuplicateTask(Task& source, Project& target)
{
    if (NotifyLimit(target))
        return nullptr;
    // The copy is not yet in the project's order: whoever called must place it or delete it. Links
    // and resource assignments are not made here, as they need the other copies.
    Task* copy = new Task(&target);
    copy->options = source.options;
    copy->displayOptions = source.displayOptions;
    copy->overtime = source.overtime;
    copy->durationUnit = source.durationUnit;
    copy->dependencyDate = source.dependencyDate;
    copy->requiredDate = source.requiredDate;
    copy->delay = source.delay;
    copy->calendar = source.calendar;
    copy->pertOptimistic = source.pertOptimistic;
    copy->pertMostLikely = source.pertMostLikely;
    copy->pertPessimistic = source.pertPessimistic;
    copy->baseStart = source.baseStart;
    copy->baseFinish = source.baseFinish;
    copy->priority = source.priority;
    copy->overviewNumber = source.overviewNumber;
    copy->topGanttLabel = source.topGanttLabel;
    copy->bottomGanttLabel = source.bottomGanttLabel;
    copy->leftGanttLabel = source.leftGanttLabel;
    copy->rightGanttLabel = source.rightGanttLabel;
    copy->date1 = source.date1;
    copy->date2 = source.date2;
    copy->taskName = source.taskName.Text();
    copy->wbsCode = source.wbsCode.Text();
    copy->obsCode = source.obsCode.Text();
    copy->notes = source.notes.Text();
    for (int i = 0; i < 5; ++i)
        copy->texts[i] = source.texts[i].Text();
    copy->ownAssignment.CopyValuesFrom(source.ownAssignment);
    // A temporary number: a copy of task 12 carries -12 until CopyRows places it and gives it a
    // new number of the target project.
    copy->taskNumber = int16_t(-source.taskNumber);
    copy->MarkChanged();
    return copy;
}

namespace {

// The links and assignments of a placed copy: links to the copies of marked predecessors,
// and the source's assignments on the same resources. False when one could not be made.
bool CopyLinksAndAssignments(Task& source, Task& copy, const CopyPairs& copies)
{
    // Relies on the sources still being marked. When 4 and 5 are copied out of the chain 3, 4, 5,
    // the copy of 5 is linked to the copy of 4, and the copy of 4 gets no link to 3.
    for (Link* link = source.FirstPredecessor(); link; link = link->NextLink()) {
        Task* predecessor = link->predecessor;
        if (!predecessor || !IsMarked(*predecessor))
            continue;
        Task* predecessorCopy = CopyOf(copies, *predecessor);
        if (!predecessorCopy)
            return false;
        if (copy.project->AddLink(predecessorCopy, &copy, link->type) != LinkResult::Linked)
            return false;
        // AddLink takes only the link's type, so the lag and the calendar are set on the new link
        // afterwards.
        if (Link* made = copy.LinkFrom(*predecessorCopy)) {
            made->lag = link->lag;
            made->calendar = link->calendar;
        }
    }
    for (TaskAssignment* a = source.FirstRealAssignment(); a; a = a->nextAssignment) {
        auto* assignment = static_cast<Assignment*>(a);
        Assignment* made = FindOrAddAssignment(copy, assignment->resource);
        if (!made)
            return false;
        // The copy is a new task without progress: it takes the assignment's terms (how its
        // units are given and at what rate) and its distributions, not its actual dates.
        made->unitsMode = assignment->unitsMode;
        made->rate = assignment->rate;
        made->fixedAmount = assignment->fixedAmount;
        made->number1 = assignment->number1;
        made->workUnit = assignment->workUnit;
        made->ratePeriodUnit = assignment->ratePeriodUnit;
        made->CopyDistributionsFrom(copy.schedStart, *assignment);
    }
    return true;
}

}  // namespace

void TaskSheet::FreeCopies(std::vector<Task*>& copies)
{
    // Meant for copies not yet placed in a project; once placed, a copy is linked into the
    // project's order and must not be deleted this way.
    for (Task* copy : copies)
        delete copy;
    copies.clear();
}

void TaskSheet::CopyRows(const CopiedRange& range)
{
    ProjectList* list = OpenProjects();
    if (!list)
        return;
    // The marked tasks may lie in several projects; their copies all go to the project of the
    // current row.
    MarkTasksOfRange(range);
    const int32_t targetRow = CurrentRow();
    const TaskRow target = RowInfo(targetRow);
    if (!target.project) {
        list->ClearAllSelections();
        return;
    }
    Project& project = *target.project;
    // Copies in task-number order, so that a copied predecessor's copy exists before the
    // links of its successors' copies are made.
    std::vector<Task*> sources;
    for (Project* p = list->first; p; p = p->next)
        if (p->markFlags & Project::kHasMarkedTasks)
            for (Task* task = p->firstSheet; task; task = task->nextInSheet)
                if (IsMarked(*task))
                    sources.push_back(task);
    // Task numbers are given per project, so two sources can share one; the stable sort then keeps
    // them in the order they were collected.
    std::stable_sort(sources.begin(), sources.end(),
                     [](const Task* a, const Task* b) { return a->taskNumber < b->taskNumber; });
    std::vector<Task*> copies;
    CopyPairs pairs;
    for (Task* source : sources) {
        // The copies made so far are not in the project yet, so their number is passed as pending.
        // With 19998 tasks and three sources, the third finds 19998 + 2 and is refused. The two
        // finished copies are then freed and the project has gained no task.
        Task* copy = NotifyLimit(project, int32_t(copies.size())) ? nullptr : DuplicateTask(*source, project);
        if (!copy) {
            FreeCopies(copies);
            list->ClearAllSelections();
            return;
        }
        copies.push_back(copy);
        pairs.emplace_back(source, copy);
    }
    if (copies.empty()) {
        list->ClearAllSelections();
        return;
    }
    // Placed in the sources' order on the sheet, before the target row's task.
    for (Project* p = list->first; p; p = p->next) {
        if (!(p->markFlags & Project::kHasMarkedTasks))
            continue;
        // This walk follows the source project's own order, not the task numbers. If source and
        // target project are the same, the walk can meet copies just inserted; they are passed
        // over, because the pairs list only sources on its left side.
        for (Task* task = p->FirstTask(); task; task = task->NextInOrder(p->orderMode)) {
            Task* copy = IsMarked(*task) ? CopyOf(pairs, *task) : nullptr;
            if (!copy)
                continue;
            copy->taskNumber = project.NewTaskNumber();
            if (target.task)
                (void)project.InsertTaskBefore(target.task, copy);
            else
                project.AppendTask(copy, false);
        }
    }
    // Done in a pass of its own after the placing, so that both ends of a link are already in the
    // project.
    for (const auto& [source, copy] : pairs)
        (void)CopyLinksAndAssignments(*source, *copy, pairs);
    ResetRowCache();
    const int32_t count = int32_t(copies.size());
    // The new rows push a copied range below them down, and its marquee has to follow. With rows
    // 10 to 12 copied to row 4, the marquee moves to 13 to 15.
    if (targetRow < range.rowFrom) {
        CopiedRange moved = range;
        moved.rowFrom += count;
        moved.rowTo += count;
        (void)SetCopyMarquee(&moved);
    }
    (void)SelectRange(0x0001, targetRow, targetRow + count - 1, 0, ColumnCount() - 1, true);
    project.NoteScheduleChange();
    SetActiveFromRow(targetRow, false);
    CommitChange(change_codes::kTaskRowsPasted, -1, &project);
    // The marks go last, since both the placing and the copying of links read them.
    list->ClearAllSelections();
}
