/*
 * Keeps a project's tasks in four linked orders at once (the sheet list, the number list and the
 * WBS and OBS outlines) and answers questions about rows, links, dates and totals from them. An
 * undoable insertion starts with shared bookkeeping and the end of the number list, then links the
 * task into the sheet and both outlines; a removal takes it out of the same places. The number
 * list holds predecessors ahead of their successors, so a link is made only after that list has
 * been rearranged for it or the link refused. Edits mark the project as needing a schedule; the
 * inserting methods can run it at once, while removals and new links leave the run to their
 * callers. Totals are cached, a negative value meaning that the sum is still to be made.
 */
#include "model/project.h"
#include "model/scheduler.h"

#include "core/owned_object.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "filters/services/filter_services.h"
#include "model/changed_mark_undo.h"
#include "model/code_sort_key.h"
#include "model/field_list.h"
#include "model/kept_schedule.h"
#include "model/link.h"
#include "model/placement_undo.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/task_value_sums.h"
#include "model/undo_store.h"
#include "resource/services/resource_services.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unordered_set>
#include <vector>

namespace {

#ifndef NDEBUG
// Checked builds compare a task's chain of successor links with the predecessor lists before
// the task is freed: a link left out of the chain would be left naming the freed task.
void CheckSuccessorLinks(const Project& project, const Task& task)
{
    if (!SuccessorLinksMatch(project, task)) {
        std::fprintf(stderr, "the chains of successor links no longer match the predecessor lists\n");
        std::abort();
    }
}
#endif

// Lets PlacementUndo hold a task. An insertion records it with ownership off, because the project
// holds the task, and a removal with ownership on. Undoing either one flips the flag, so a task
// whose insertion was undone is freed when its redo record is discarded.
struct TaskPlacement {
    using Object = Task;
    static void Free(Task* task) { FreeOwnedObject(task, DeleteAs<Task>); }
    static constexpr const char* kName = "TaskPlacementUndo";
};
using TaskPlacementUndo = PlacementUndo<TaskPlacement>;

const Task* TaskOf(const OutlineNode* node) { return RecordOf<const Task>(node); }

// A null task is rejected, while a missing current filter accepts every task. The cast is there
// because the filter service takes a non-const task.
bool FilterAccepts(const Task* task)
{
    if (!task)
        return false;
    const FilterServices& filters = GetFilterServices();
    Filter* filter = filters.currentTaskFilter();
    return !filter || filters.matches(filter, const_cast<Task*>(task));
}

}  // namespace

// ---- The outlines ----

int16_t ProjectWbsOutline::Compare(const OutlineNode* a, const OutlineNode* b) const
{
    // The outline hands the comparison back to its project, so that sorting siblings uses the
    // project's sort keys; Accept does the same for the project's filter.
    return project_.CompareWbs(a, b);
}
bool ProjectWbsOutline::Accept(const OutlineNode* node) const { return project_.AcceptWbs(node); }
int16_t ProjectObsOutline::Compare(const OutlineNode* a, const OutlineNode* b) const
{
    return project_.CompareObs(a, b);
}
bool ProjectObsOutline::Accept(const OutlineNode* node) const { return project_.AcceptObs(node); }

// ---- Construction ----

Project::Project() : calendar(DefaultCalendarCell())
{
    const DateTime today = TodayAsDateMinutes();
    // All six dates start equal, so a new project has a duration of 0 until its finish moves past
    // its start.
    startDate = lateStart = finishDate = lateFinish = revisionDate = asOfDate = today;
    projectId.MakeRandomId();
    char overview[40];
    LoadResString(2164, overview, int16_t(sizeof overview));
    // An empty resource text falls back to the English word, so the lines are named "Overview 1",
    // "Overview 2" and so on. The 48 bytes of a line take the longest text of 39 characters, the
    // space, up to 8 digits and the end mark.
    if (!overview[0])
        std::snprintf(overview, sizeof overview, "Overview");
    for (int i = 0; i < kOverviewLines; ++i) {
        char line[48];
        std::snprintf(line, sizeof line, "%s %d", overview, i + 1);
        overviewNames[i] = line;
    }
}

namespace {

// One hook serves all projects; setting another replaces it, and null switches it off.
void (*projectDestroyedHook)(Project&) = nullptr;

}  // namespace

Project::~Project()
{
    // Runs before any member is destroyed, so the hook can still read the project's fields and
    // orders.
    if (projectDestroyedHook)
        projectDestroyedHook(*this);
}

void Project::SetDestroyedHook(void (*hook)(Project& project)) { projectDestroyedHook = hook; }

// ---- Orders and rows ----

Task* Project::FirstTaskInOrder(int16_t mode) const
{
    switch (mode) {
    case SheetOrder:
        return firstSheet;
    case WbsOrder:
        return RecordOf<Task>(wbsOutline.head);
    case ObsOrder:
        return RecordOf<Task>(obsOutline.head);
    default:
        return nullptr;
    }
}

// Null for the sheet order and for unknown modes. The callers test for the sheet order first and
// then take null to mean an unknown mode.
OutlineList* Project::OutlineOfMode(int16_t mode)
{
    if (mode == WbsOrder)
        return &wbsOutline;
    if (mode == ObsOrder)
        return &obsOutline;
    return nullptr;
}

namespace {

OutlineNode* NodeOfMode(Task* task, int16_t mode)
{
    if (!task)
        return nullptr;
    // Every mode but ObsOrder gives the WBS node, so the mode has to be known as an outline mode
    // before the node is used.
    return mode == ObsOrder ? &task->obsNode : &task->wbsNode;
}

}  // namespace

// Finds row n, counted from 0 among the rows that the filter accepts; null when there are fewer.
// The hint is a task whose row the caller already knows, which shortens the walk. In the sheet
// order showParents and expandAll have no effect.
Task* Project::NthTaskInOrder(int32_t n, int16_t mode, bool showParents, bool expandAll, int32_t hintIndex,
                              Task* hintTask)
{
    if (n < 0)
        return nullptr;
    if (mode == SheetOrder) {
        Task* task = firstSheet;
        // The hint helps only when it stands at or before the wanted row, since the list cannot be
        // walked backwards. For row 12 with a hint at row 10 the walk starts at the hint with n =
        // 2 and returns the third accepted task from there, the hint included. A wrong hintIndex
        // would shift the answer by the same amount.
        if (hintTask && hintIndex > 0 && hintIndex <= n) {
            task = hintTask;
            n -= hintIndex;
        }
        for (; task; task = task->nextInSheet) {
            // The order of the two tests matters: n goes down only for accepted tasks, so filtered
            // ones do not use up a row.
            if (AcceptSheet(task) && n-- == 0)
                return task;
        }
        return nullptr;
    }
    OutlineList* outline = OutlineOfMode(mode);
    if (!outline)
        return nullptr;
    OutlineNode* node = outline->NthVisible(n, showParents, expandAll, hintIndex, NodeOfMode(hintTask, mode));
    return RecordOf<Task>(node);
}

Task* Project::NthTask(int32_t n, bool showParents, bool expandAll)
{
    // The hint index of -1 and the null task make the search start at the head of the order.
    return NthTaskInOrder(n, orderMode, showParents, expandAll, -1, nullptr);
}

int16_t Project::VisibleTaskCount(int16_t mode, bool showParents, bool expandAll, bool collapsedProjects)
{
    int32_t count = 0;
    if (mode == SheetOrder) {
        for (const Task* task = firstSheet; task; task = task->nextInSheet)
            count += AcceptSheet(task) ? 1 : 0;
    } else if (OutlineList* outline = OutlineOfMode(mode)) {
        count = outline->CountVisible(showParents, expandAll);
    } else {
        // An unknown mode counts all tasks without asking the filter.
        count = taskCount;
    }
    // A collapsed project shows a single row, but only when it has at least one visible task; an
    // empty or fully filtered one still gives 0.
    if (count > 0 && collapsedProjects)
        return 1;
    // Counted in 32 bits and capped, so 40000 rows are reported as 32767 instead of wrapping to a
    // negative number.
    return int16_t(count > INT16_MAX ? INT16_MAX : count);
}

int16_t Project::VisibleRowCount(bool showParents, bool expandAll, bool collapsedProjects)
{
    return VisibleTaskCount(orderMode, showParents, expandAll, collapsedProjects);
}

// The row of a task, counting the accepted rows before it. A collapsed project has only row 0, so
// that is the answer for any task; an unknown mode answers 0 as well.
int16_t Project::VisibleIndexOf(const Task* task, int16_t mode, bool showParents, bool expandAll,
                                bool collapsedProjects)
{
    if (collapsedProjects)
        return 0;
    if (mode == SheetOrder) {
        int16_t rows = 0;
        for (const Task* t = firstSheet; t; t = t->nextInSheet) {
            // The task is matched before it is filtered, so a task that the filter hides gets the
            // row it would have taken. With accepted tasks A and B around a hidden H, both H and B
            // answer 1.
            if (t == task)
                return rows;
            if (AcceptSheet(t))
                ++rows;
        }
        // The walk ran out: the task is null or not in this sheet.
        return -1;
    }
    OutlineList* outline = OutlineOfMode(mode);
    if (!outline)
        return 0;
    if (!task)
        return -1;
    return outline->VisibleIndexOf(mode == ObsOrder ? &task->obsNode : &task->wbsNode, showParents, expandAll);
}

int16_t Project::VisibleRowOf(const Task* task, bool showParents, bool expandAll, bool collapsedProjects)
{
    return VisibleIndexOf(task, orderMode, showParents, expandAll, collapsedProjects);
}

// ---- Inserting and removing tasks ----

void Project::AppendTask(Task* task)
{
    // Puts the task at the end of all four orders as a root, writing its links directly instead of
    // through undo, and without marking the schedule or running it. The task must not be null, and
    // its number must already be set, because the highest number and the key index are updated
    // from it.
    task->project = this;
    task->nextInSheet = nullptr;
    if (lastSheet)
        lastSheet->nextInSheet = task;
    else
        firstSheet = task;
    lastSheet = task;

    NoteTaskPlaced(*task);
    task->numberLink.task = task;
    task->numberLink.next = nullptr;
    task->numberLink.prev = lastNumber;
    if (lastNumber)
        lastNumber->next = &task->numberLink;
    else
        firstNumber = &task->numberLink;
    lastNumber = &task->numberLink;

    for (OutlineNode* node : {&task->wbsNode, &task->obsNode}) {
        // Cleared before linking: Init wipes next, so calling it on a linked node would cut the
        // outline off behind it. It leaves the parent null, as a root needs.
        node->Init();
        node->record = task;
    }
    wbsOutline.InsertAfter(wbsOutline.tail, &task->wbsNode, false, false);
    // InsertAfter was told to leave the levels alone, so the level is set by hand; Init had left
    // it at 0, which is below the lowest valid level.
    task->wbsNode.level = kMinOutlineLevel;
    obsOutline.InsertAfter(obsOutline.tail, &task->obsNode, false, false);
    task->obsNode.level = kMinOutlineLevel;
    ++taskCount;
    if (task->taskNumber > highestTaskNumber)
        highestTaskNumber = task->taskNumber;
    taskKeys.Added(*task);
}

namespace {

// Links a task into the sheet order behind `after` (at the front for null), with undo of the
// cells it changes.
void LinkIntoSheet(Project& project, Task* after, Task* task)
{
    // Read before any store, because the link behind `after` is overwritten below and the rest of
    // the list would be lost.
    Task* following = after ? after->nextInSheet : project.firstSheet;
    StoreWithUndo(task->nextInSheet, following);
    if (after)
        StoreWithUndo(after->nextInSheet, task);
    else
        StoreWithUndo(project.firstSheet, task);
    // One test covers two cases: the task went behind the last one, or the list was empty and both
    // sides are null. Putting a task at the front of a filled list leaves the last task as it was.
    if (project.lastSheet == after)
        StoreWithUndo(project.lastSheet, task);
}

void AppendToNumberList(Project& project, Task* task)
{
    // A new task goes to the end of the number list wherever it stands in the sheet.
    // CheckLinkOrder moves it later if a link requires another place.
    project.NoteTaskPlaced(*task);
    task->numberLink.task = task;
    StoreWithUndo(task->numberLink.next, static_cast<NumberListNode*>(nullptr));
    // The old tail is stored in the task before the project's tail changes at the end; the other
    // way round the task would point back at itself.
    StoreWithUndo(task->numberLink.prev, project.lastNumber);
    if (project.lastNumber)
        StoreWithUndo(project.lastNumber->next, &task->numberLink);
    else
        StoreWithUndo(project.firstNumber, &task->numberLink);
    StoreWithUndo(project.lastNumber, &task->numberLink);
}

}  // namespace

namespace {

// The first steps of every insertion: the placement record, the counters and the number list.
void BeginInsertion(Project& project, Task* task)
{
    // Recorded without ownership, as the project is about to hold the task; undoing the insertion
    // passes the task to the record.
    RecordUndo<TaskPlacementUndo>(task, false);
    task->project = &project;
    for (OutlineNode* node : {&task->wbsNode, &task->obsNode}) {
        node->Init();
        node->record = task;
    }
    // The count, the highest number and the list ends are stored with undo, so that they return
    // together with the links when the insertion is undone.
    StoreWithUndo(project.taskCount, int16_t(project.taskCount + 1));
    if (task->taskNumber > project.highestTaskNumber)
        StoreWithUndo(project.highestTaskNumber, task->taskNumber);
    AppendToNumberList(project, task);
    project.taskKeys.Added(*task);
}

}  // namespace

// The undoable way to append. It also makes the task the active one, which InsertTaskBefore with a
// given task and InsertTaskAfter do not. With reschedule false the project is only marked, so that
// a caller adding many tasks can schedule once at the end.
void Project::AppendTask(Task* task, bool reschedule)
{
    if (!task)
        return;
    BeginInsertion(*this, task);
    LinkIntoSheet(*this, lastSheet, task);
    wbsOutline.AppendRoot(&task->wbsNode);
    obsOutline.AppendRoot(&task->obsNode);
    StoreWithUndo(activeTask, task);
    NoteScheduleChange();
    if (reschedule)
        Schedule();
}

bool Project::InsertTaskBefore(Task* before, Task* task)
{
    if (!task)
        return false;
    // Without a task to stand before, the new one is appended and becomes active; the result is
    // then true regardless of how the scheduling run ends.
    if (!before) {
        AppendTask(task, true);
        return true;
    }
    BeginInsertion(*this, task);
    // Null for the first task of the sheet, which makes LinkIntoSheet put the new task at the
    // front.
    LinkIntoSheet(*this, PreviousInSheet(before), task);
    wbsOutline.InsertBefore(&before->wbsNode, &task->wbsNode, true);
    obsOutline.InsertBefore(&before->obsNode, &task->obsNode, true);
    NoteScheduleChange();
    return Schedule();
}

bool Project::InsertTaskAfter(Task* after, Task* task)
{
    if (!task)
        return false;
    // A null `after` puts the task at the front of the sheet. The number list still takes it at
    // the end.
    BeginInsertion(*this, task);
    LinkIntoSheet(*this, after, task);
    wbsOutline.InsertAfter(after ? &after->wbsNode : nullptr, &task->wbsNode, true, true);
    obsOutline.InsertAfter(after ? &after->obsNode : nullptr, &task->obsNode, true, true);
    NoteScheduleChange();
    return Schedule();
}

// Walks from the head, as the sheet list has no backward links. The head gives null; a null task
// or one not in the list gives the last task, because the walk runs to the end.
Task* Project::PreviousInSheet(const Task* task) const
{
    Task* previous = nullptr;
    for (Task* t = firstSheet; t && t != task; t = t->nextInSheet)
        previous = t;
    return previous;
}

// The caller must pass the task's true neighbour in the sheet, or null when the task is the head.
// The outlines treat it as a hint that they check, but the sheet list is relinked through it
// unchecked, so a wrong one would drop other tasks from the sheet. The project is marked for
// scheduling and not scheduled here.
void Project::RemoveTask(Task* previous, Task* task)
{
    if (!task)
        return;
    // Told while the task still has its number and its place in the orders.
    taskKeys.Removed(*task);
    StoreWithUndo(taskCount, int16_t(taskCount - 1));
    // Assignments and links go while the task still stands in the project's orders, before the
    // list cells around it are changed.
    task->RemoveAllAssignments();
    ClearLinks(*task, true);
    // The task before it in the sheet order often stands before it in the outlines too: the
    // outlines then need no walk for the node before it.
    wbsOutline.CutCount(&task->wbsNode, 1, true, previous ? &previous->wbsNode : nullptr);
    obsOutline.CutCount(&task->obsNode, 1, true, previous ? &previous->obsNode : nullptr);
    // The links that name the task go from their successors' lists: their chain under the
    // task holds every one, wherever the successor stands.
#ifndef NDEBUG
    CheckSuccessorLinks(*this, *task);
#endif
    RemoveSuccessorLinks(*task, nullptr);
    // Out of the number list.
    NoteTaskRemoved(*task);
    // Only the neighbours and the list ends are rewritten. The node keeps its own next and prev,
    // so restoring those cells on undo puts it back between the same two tasks.
    NumberListNode& link = task->numberLink;
    if (link.prev)
        StoreWithUndo(link.prev->next, link.next);
    else
        StoreWithUndo(firstNumber, link.next);
    if (link.next)
        StoreWithUndo(link.next->prev, link.prev);
    else
        StoreWithUndo(lastNumber, link.prev);
    // Out of the sheet order.
    if (previous)
        StoreWithUndo(previous->nextInSheet, task->nextInSheet);
    else
        StoreWithUndo(firstSheet, task->nextInSheet);
    // When the task was the only one, previous is null and both ends of the sheet become null.
    if (lastSheet == task)
        StoreWithUndo(lastSheet, previous);
    // The active task must not go on pointing at a task that is about to leave and may be freed.
    if (activeTask == task)
        StoreWithUndo(activeTask, static_cast<Task*>(nullptr));
    NoteScheduleChange();
    // Must stay the last step, since everything above reads the task. The record takes ownership;
    // when none was made nothing else holds the task, so it is freed here. Callers must not use
    // the pointer afterwards.
    if (!RecordUndo<TaskPlacementUndo>(task, true))
        delete task;
}

void Project::DeleteTask(Task* task)
{
    if (task)
        RemoveTask(PreviousInSheet(task), task);
}

// Removes the tasks for which the callback answers true and returns how many went. It is one pass
// over the sheet: the last task kept is the sheet neighbour of whatever is removed next, so no
// search for it is needed. With A, B, C, D and B and C leaving, both are removed with A as their
// neighbour.
int32_t Project::DeleteTasksWhere(const std::function<bool(Task&)>& leaves)
{
    int32_t deleted = 0;
    Task* kept = nullptr;
    for (Task* task = firstSheet; task;) {
        // Read before the removal, which may free the task.
        Task* next = task->nextInSheet;
        if (leaves(*task)) {
            RemoveTask(kept, task);
            ++deleted;
        } else {
            kept = task;
        }
        task = next;
    }
    return deleted;
}

void Project::DeleteAllTasks()
{
    // Removing the head each time needs no walk, since its neighbour in the sheet is null by
    // definition. RemoveTask moves the head on, which ends the loop.
    while (firstSheet)
        RemoveTask(nullptr, firstSheet);
}

// ---- Lookups and numbering ----

Task* Project::FindTaskByNumber(int16_t number) const
{
    // Should two tasks share a number, the one earlier in the sheet is found.
    for (Task* task = firstSheet; task; task = task->nextInSheet) {
        if (task->taskNumber == number)
            return task;
    }
    return nullptr;
}

bool Project::HasTaskNumber(int16_t taskNumber, const Task* except) const
{
    return taskKeys.HasTaskNumber(*this, taskNumber, except);
}

int16_t Project::MaxTaskNumber() const { return taskKeys.MaxTaskNumber(*this); }

int16_t Project::NewTaskNumber()
{
    // Worked out in 32 bits so that 32767 + 1 can be seen as too large. The search then starts
    // again at 1 for a gap: with 1 and 2 taken and 3 free the answer is 3.
    int32_t n = int32_t(MaxTaskNumber()) + 1;
    if (n > INT16_MAX) {
        n = 1;
        while (n < INT16_MAX && TaskNumberInUse(int16_t(n)))
            ++n;
    }
    StoreWithUndo(highestTaskNumber, int16_t(n));
    return int16_t(n);
}

// Numbers the tasks in the current order, hidden ones included. The numbers are written directly,
// so this method records no undo for them.
void Project::Renumber(int16_t start, int16_t step)
{
    int16_t number = start;
    for (Task* task = FirstTaskInOrder(orderMode); task; task = task->NextInOrder(orderMode)) {
        task->taskNumber = number;
        highestTaskNumber = number;
        // Past the 16-bit range the number wraps: 32760 with a step of 10 is followed by -32766.
        number = int16_t(uint16_t(number) + uint16_t(step));
    }
    // The key index was not told of the single changes, so it is dropped as a whole; keeping it
    // would answer number lookups from the old numbers.
    taskKeys.Forget();
    SetSaved(false);
}

void Project::ClearTaskSelection()
{
    // The project flag and the marks of the tasks are cleared together, as MarkTask sets them
    // together.
    markFlags &= uint8_t(~kHasMarkedTasks);
    for (Task* task = firstSheet; task; task = task->nextInSheet)
        task->marks &= uint8_t(~TaskMark::MarkedForCommand);
}

void Project::MarkTask(Task& task)
{
    task.marks |= TaskMark::MarkedForCommand;
    markFlags |= kHasMarkedTasks;
}

// ---- Links ----

int16_t Project::WouldLoop(const Task* predecessor, const Task* successor) const
{
    // A pure query that changes no order and no mark. A missing end cannot close a circle, so null
    // counts as linkable here, while AddLink and CheckLinkOrder refuse it. A task linked to itself
    // is refused.
    if (!predecessor || !successor)
        return LinkResult::Linked;
    if (predecessor == successor)
        return LinkResult::Refused;
    // The link closes a circle when the successor already leads to the predecessor: walk the
    // predecessor's own predecessors, each task once.
    std::vector<const Task*> pending{predecessor};
    // Holds the tasks already queued, so one reached by several paths is expanded once. With links
    // from A to B and B to C, asking for a link from C to A goes from C to B and then meets A, the
    // successor, and is refused.
    std::unordered_set<const Task*> seen{predecessor};
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        for (const Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
            const Task* before = link->predecessor;
            if (!before)
                continue;
            if (before == successor)
                return LinkResult::Refused;
            if (seen.insert(before).second)
                pending.push_back(before);
        }
    }
    return LinkResult::Linked;
}

namespace {

// Borrowed by CheckLinkOrder in the task's shared mark byte. It must be clear on all tasks between
// calls, or the next check would count stale tasks as leading to its predecessor.
constexpr uint8_t kScratchMark = 0x01;

bool IsMarked(const Task* task) { return (task->marks & kScratchMark) != 0; }

// Takes a node out of the number list and links it in front of target, or at the end when
// target is null, with undo of every cell it changes.
void MoveNumberNode(Project& project, NumberListNode* node, NumberListNode* target)
{
    // A node put in front of itself is already in place; going on would link it to itself.
    if (node == target)
        return;
    project.NoteTaskPlaced(*node->task);
    if (node->prev)
        StoreWithUndo(node->prev->next, node->next);
    else
        StoreWithUndo(project.firstNumber, node->next);
    if (node->next)
        StoreWithUndo(node->next->prev, node->prev);
    else
        StoreWithUndo(project.lastNumber, node->prev);
    // Read after the node has been taken out, because that may have changed it. In the list A, N,
    // T, moving N in front of T first makes A the neighbour of T; the earlier value would be N,
    // and N would end up linked to itself.
    NumberListNode* before = target ? target->prev : project.lastNumber;
    StoreWithUndo(node->prev, before);
    StoreWithUndo(node->next, target);
    if (before)
        StoreWithUndo(before->next, node);
    else
        StoreWithUndo(project.firstNumber, node);
    if (target)
        StoreWithUndo(target->prev, node);
    else
        StoreWithUndo(project.lastNumber, node);
}

}  // namespace

namespace {

// Where the predecessor stands in the number list from the successor: the list is walked from
// the successor both ways at once, so the walk is as long as the distance between the two.
enum class Placement { Before, After, Elsewhere };

// Elsewhere is certain only once both directions have run out, so for a task of another project
// the whole list is walked.
Placement PlaceFromSuccessor(const Task& predecessor, const Task& successor)
{
    const NumberListNode* back = successor.numberLink.prev;
    const NumberListNode* ahead = successor.numberLink.next;
    while (back || ahead) {
        if (back) {
            if (back->task == &predecessor)
                return Placement::Before;
            back = back->prev;
        }
        if (ahead) {
            if (ahead->task == &predecessor)
                return Placement::After;
            ahead = ahead->next;
        }
    }
    return Placement::Elsewhere;
}

}  // namespace

// Makes the number list fit a planned link, so that the predecessor stands before the successor.
// If it already does, nothing moves. A refusal also leaves the list as it was: the moves start
// only after the search for a circle is done.
int16_t Project::CheckLinkOrder(Task* predecessor, Task* successor)
{
    if (!predecessor || !successor || predecessor == successor)
        return LinkResult::Refused;
    switch (PlaceFromSuccessor(*predecessor, *successor)) {
    case Placement::Before:
        return LinkResult::Linked;
    case Placement::Elsewhere:
        // Not in this list: the two cannot be put in order.
        return LinkResult::Refused;
    case Placement::After:
        break;
    }
    // Mark the predecessor and, walking back to the successor, every task that leads to a
    // marked one: the successor marked means it already leads to the predecessor. The marked
    // tasks are kept, so that their marks are taken off wherever they lie.
    std::vector<Task*> marks{predecessor};
    int32_t range = 0;
    predecessor->marks |= kScratchMark;
    // One walk backwards is enough because predecessors stand before their successors in the list:
    // when a task is reached, everything it could lead to on this stretch has already been looked
    // at. For the same reason nothing in front of the successor needs expanding. The loop is sure
    // to end, as the successor is known to stand earlier.
    for (NumberListNode* node = &predecessor->numberLink; node->task != successor; node = node->prev) {
        Task* t = node->task;
        ++range;
        if (!IsMarked(t))
            continue;
        for (Link* link = t->FirstPredecessor(); link; link = link->NextLink()) {
            Task* before = link->predecessor;
            if (before && !IsMarked(before)) {
                before->marks |= kScratchMark;
                // The marked predecessor may lie in front of the successor, outside the walked
                // stretch, so the marks are cleared from this list and not by a second walk.
                marks.push_back(before);
            }
        }
    }
    const int32_t marked = int32_t(marks.size());
    int16_t result = LinkResult::Linked;
    if (IsMarked(successor)) {
        // range counts the tasks behind the successor up to and including the predecessor. In S,
        // X, Y, P with X leading to P, two of three are marked, so X and P move in front of S in
        // turn, giving X, P, S, Y. Were Y marked as well, three of three, just S would move,
        // giving X, Y, P, S.
        result = LinkResult::Refused;
    } else if (marked < range) {
        // Fewer tasks lead to the predecessor: they move in front of the successor.
        NumberListNode* node = &successor->numberLink;
        while (node) {
            // Read before the move, after which the node's next is the successor and the walk
            // would start over.
            NumberListNode* following = node->next;
            const bool last = node == &predecessor->numberLink;
            if (IsMarked(node->task))
                MoveNumberNode(*this, node, &successor->numberLink);
            if (last)
                break;
            node = following;
        }
    } else {
        // Fewer tasks are free of it: they move behind the predecessor, in their order.
        NumberListNode* node = predecessor->numberLink.prev;
        // Walks from the predecessor back to the successor, which is unmarked and so moves as
        // well.
        while (node) {
            NumberListNode* earlier = node->prev;
            const bool last = node == &successor->numberLink;
            // The target is read anew each time, so every moved task lands directly behind the
            // predecessor and in front of those moved before it. As the walk goes backwards, this
            // restores their old order.
            if (!IsMarked(node->task))
                MoveNumberNode(*this, node, predecessor->numberLink.next);
            if (last)
                break;
            node = earlier;
        }
    }
    // Taken off on refusal too, before the one return that follows the marking.
    for (Task* t : marks)
        t->marks &= uint8_t(~kScratchMark);
    return result;
}

int16_t Project::AddLink(Task* predecessor, Task* successor, int16_t type)
{
    if (!predecessor || !successor)
        return LinkResult::Refused;
    // Tested before the order check, so that a repeated link moves nothing in the number list.
    if (successor->LinkFrom(*predecessor))
        return LinkResult::AlreadyLinked;
    // Any result but zero ends the call, so LinkResult::Linked has to remain zero for a link to be
    // made.
    if (const int16_t order = CheckLinkOrder(predecessor, successor))
        return order;
    Link* link = new Link();
    if (!link)
        return LinkResult::NoMemory;
    // A type other than StartToStart and FinishToFinish becomes FinishToStart, so an unknown
    // number never gets into a link.
    link->type = type == StartToStart || type == FinishToFinish ? type : int16_t(FinishToStart);
    link->predecessor = predecessor;
    NoteScheduleChange();
    InsertLink(*successor, link);
    return LinkResult::Linked;
}

int16_t Project::AddLinkToActiveTask(Task* predecessor, int16_t type) { return AddLink(predecessor, activeTask, type); }

// The position from 0, found by a walk from the head; -1 when the task is not in the list.
int32_t Project::NumberPosition(const Task* task) const
{
    int32_t position = 0;
    for (const NumberListNode* node = firstNumber; node; node = node->next, ++position) {
        if (node->task == task)
            return position;
    }
    return -1;
}

// Moves the predecessor, with whatever must precede it, in front of the successor. Unlike
// CheckLinkOrder it always moves this side, and it reports nothing: it returns quietly when a task
// is not in the list or the order already fits. WouldLoop is the separate test for a circle.
void Project::OrderForLink(Task* predecessor, Task* successor)
{
    const int32_t successorAt = NumberPosition(successor);
    const int32_t predecessorAt = NumberPosition(predecessor);
    if (successorAt < 0 || predecessorAt < 0 || predecessorAt < successorAt)
        return;
    // The tasks that must come before the successor: the predecessor and, through links,
    // every task leading to it that stands after the successor.
    std::unordered_set<const Task*> moving{predecessor};
    std::vector<const Task*> pending{predecessor};
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        for (const Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
            const Task* before = link->predecessor;
            // Tasks already in front of the successor stay where they are. The positions can be
            // compared with successorAt because no node has moved yet.
            if (before && !moving.count(before) && NumberPosition(before) > successorAt) {
                moving.insert(before);
                pending.push_back(before);
            }
        }
    }
    // Take them out in list order and link each in front of the successor.
    std::vector<NumberListNode*> nodes;
    // Collected first, since moving a node changes the next pointer this walk depends on. In S, A,
    // B, P with B leading to P the list holds B and P, and the result is B, P, S, A.
    for (NumberListNode* node = successor->numberLink.next; node; node = node->next) {
        if (moving.count(node->task))
            nodes.push_back(node);
    }
    NumberListNode* target = &successor->numberLink;
    for (NumberListNode* node : nodes) {
        NoteTaskPlaced(*node->task);
        if (node->prev)
            StoreWithUndo(node->prev->next, node->next);
        else
            StoreWithUndo(firstNumber, node->next);
        if (node->next)
            StoreWithUndo(node->next->prev, node->prev);
        else
            StoreWithUndo(lastNumber, node->prev);
        // Read anew for each node: it is then the node placed just before, which keeps the moved
        // tasks in their order.
        NumberListNode* before = target->prev;
        StoreWithUndo(node->prev, before);
        StoreWithUndo(node->next, target);
        if (before)
            StoreWithUndo(before->next, node);
        else
            StoreWithUndo(firstNumber, node);
        StoreWithUndo(target->prev, node);
    }
}

// ---- Schedule marks and queries ----

Calendar* Project::EffectiveCalendar() const { return calendar ? calendar : DefaultCalendarCell(); }

void Project::NoteScheduleChange()
{
    UndoManager* undo = UndoManager::Instance();
    // One record of the schedule mark is enough for an undo group, however many edits the group
    // has; undoSerial remembers the group that has it. If recording fails the serial stays old,
    // and the next edit in the group tries again.
    if (undo && undo->IsRecording() && undoSerial != undo->GroupSerial()) {
        if (RecordProjectScheduleMark(*this, false))
            undoSerial = undo->GroupSerial();
    }
    scheduleFlags |= kNeedsSchedule;
    projectFlags &= uint8_t(~kSaved);
}

bool Project::Schedule() { return ScheduleProject(*this); }

bool Project::RecalcIfNeeded() { return ::RecalcIfNeeded(*this); }

// Sets the flags without recording undo, unlike NoteScheduleChange. A request for a full
// recalculation is added and never withdrawn here.
void Project::MarkNeedsSchedule(bool fullRecalculation)
{
    scheduleFlags |= kNeedsSchedule;
    if (fullRecalculation)
        scheduleFlags |= kNeedsFullRecalculation;
    projectFlags &= uint8_t(~kSaved);
}

void Project::SetSaved(bool saved)
{
    if (saved)
        projectFlags |= kSaved;
    else
        projectFlags &= uint8_t(~kSaved);
}

void Project::MarkChanged()
{
    // Recorded before the flags change, so that the record can see them as they were.
    RecordProjectScheduleMark(*this, true);
    MarkNeedsSchedule(true);
}

Result Project::SetStartDate(DateTime date)
{
    constexpr uint16_t kStartAfterActuals = 6523;
    if (date < 0)
        return kStartAfterActuals;
    // HasActuals is needed because the earliest start is -1 when there is none, and any valid date
    // would then count as later. A start on the same minute as the first actual start is allowed.
    if (HasActuals() && date > EarliestActualStart())
        return kStartAfterActuals;
    // A prototype keeps its date and still reports success with 0; an unusable date is refused
    // before this point even for a prototype.
    if (IsPrototype())
        return 0;
    StoreWithUndo(startDate, date);
    NoteScheduleChange();
    return 0;
}

namespace {

void SetSwitch(Project& project, uint8_t bit, const char* text)
{
    if (project.IsPrototype())
        return;
    // Leading blanks are skipped and one letter decides. With "Yes" as the yes text, "  y" and
    // "YES" switch on, while "no", an empty text and null switch off.
    while (text && (*text == ' ' || *text == '\t'))
        ++text;
    const char* yes = Project::YesText();
    // The casts keep characters above 127 from reaching toupper as negative values, for which its
    // behaviour is undefined.
    const char yesFirst = char(std::toupper(static_cast<unsigned char>(yes[0] ? yes[0] : 'Y')));
    const bool on = text && std::toupper(static_cast<unsigned char>(*text)) == yesFirst;
    const uint8_t flags = on ? uint8_t(project.projectFlags | bit) : uint8_t(project.projectFlags & ~bit);
    // Both switches change how the project is scheduled: a change asks for the next run (and
    // its undo asks again).
    if (flags != project.projectFlags)
        project.NoteScheduleChange();
    StoreWithUndo(project.projectFlags, flags);
}

}  // namespace

void Project::SetHonorReqDates(const char* text) { SetSwitch(*this, kHonorReqDates, text); }
void Project::SetCpmTerminator(const char* text) { SetSwitch(*this, kCpmTerminator, text); }

void Project::UpdateBaselineRange()
{
    // The range is worked out only when a baseline change has made it stale, so whoever changes
    // the baseline dates must set that flag.
    if (!(markFlags & kBaselineRangeStale))
        return;
    markFlags &= uint8_t(~kBaselineRangeStale);
    // -1 stands for no date. The start needs its own test for it, as -1 is smaller than any date;
    // the finish does not, since any real date is larger. Without a baselined task both remain -1.
    baselineStart = baselineFinish = -1;
    for (const Task* task = firstSheet; task; task = task->nextInSheet) {
        if (task->baseStart < 0)
            continue;
        if (baselineStart < 0 || task->baseStart < baselineStart)
            baselineStart = task->baseStart;
        if (task->baseFinish > baselineFinish)
            baselineFinish = task->baseFinish;
    }
}

bool Project::HasActuals() const { return EarliestActualStart() >= 0; }

DateTime Project::EarliestActualStart() const
{
    DateTime earliest = -1;
    for (const NumberListNode* node = firstNumber; node; node = node->next) {
        const DateTime start = node->task->actualStart;
        // A negative date means that the task has not started, so it takes no part; when no task
        // has started the result is -1.
        if (start >= 0 && (earliest < 0 || start < earliest))
            earliest = start;
    }
    return earliest;
}

DateTime Project::EarliestOwnTaskStart() const
{
    DateTime earliest = -1;
    for (const Task* task = firstSheet; task; task = task->nextInSheet) {
        if (task->Is(TaskOption::External))
            continue;
        if (earliest < 0 || task->schedStart < earliest)
            earliest = task->schedStart;
    }
    // With no tasks, or external ones only, the project's own start date is the answer.
    return earliest < 0 ? startDate : earliest;
}

bool Project::HasOldFileExtension() const
{
    const char* path = file.Name();
    const char* slash = std::strrchr(path, '\\');
    const char* forward = std::strrchr(path, '/');
    // Both kinds of separator may occur, and the later one starts the file name. Looking for the
    // dot only behind it keeps a dot in a folder name from counting: "jobs.old/plan" has no
    // extension.
    const char* base = slash > forward ? slash : forward;
    const char* dot = std::strrchr(base ? base : path, '.');
    if (!dot)
        return false;
    char old[16];
    LoadResString(908, old, int16_t(sizeof old));
    // The resource text is a pattern such as "*.kpx"; from its last dot on it is the extension to
    // compare, ignoring case.
    const char* oldDot = std::strrchr(old[0] ? old : "*.kpx", '.');
    if (!oldDot)
        return false;
    return strcasecmp(dot, oldDot) == 0;
}

// A project without a file name has nowhere to be saved to, and one with the old extension must
// first get another name.
bool Project::NeedsSaveAs() const { return file.Name()[0] == '\0' || HasOldFileExtension(); }

int32_t Project::DurationMinutes() const
{
    const Calendar* cal = EffectiveCalendar();
    // An empty or reversed span gives 0 and not a negative duration.
    if (!cal || finishDate <= startDate)
        return 0;
    return cal->WorkingMinutesBetween(startDate, finishDate, false);
}

namespace {

// The task fields of the three totals summed over the tasks.
constexpr int16_t kAcwpField = 43;
constexpr int16_t kBcwsField = 44;
constexpr int16_t kBcwpField = 48;

// Adds the task's Decimal value of the field to total (nothing for a blank or unavailable one).
void AddTaskField(Task& task, int16_t field, double& total)
{
    // A field that is not held as a Decimal for this task adds nothing; reading it as a double
    // would give a meaningless amount.
    if (task.FieldTypeOf(field) != Decimal)
        return;
    // Kept in a variable because the pointer below is taken from it and must not outlive it.
    const FieldValue held = task.FieldValueOf(field);
    const void* value = held.Data();
    // Blank and unavailable are recognised by the address of their special values, so this test
    // has to come before the bytes are read as a number.
    if (!value || value == BlankValue || value == UnavailableValue)
        return;
    double amount = 0.0;
    // Copied bytewise, so the value's storage need not be aligned for a double.
    std::memcpy(&amount, value, sizeof amount);
    total += amount;
}

double SumTaskField(const Project& project, int16_t field)
{
    double total = 0.0;
    for (const NumberListNode* node = project.firstNumber; node; node = node->next)
        AddTaskField(*node->task, field, total);
    return total;
}

}  // namespace

bool Project::SumTotalsTogether()
{
    // While a reading lives a task's amounts, which give all three fields, are made once for
    // the three read one after another; without one each field makes them anew, so then only
    // the total asked for is summed. Each total adds the same values in the same order.
    if (!earnedValueReading)
        return false;
    double sums[3] = {0.0, 0.0, 0.0};
    for (const NumberListNode* node = firstNumber; node; node = node->next) {
        AddTaskField(*node->task, kAcwpField, sums[0]);
        AddTaskField(*node->task, kBcwsField, sums[1]);
        AddTaskField(*node->task, kBcwpField, sums[2]);
    }
    // All three caches are filled whichever total was asked for, so the other two are then
    // answered without another walk.
    acwp = sums[0];
    bcws = sums[1];
    bcwp = sums[2];
    return true;
}

double Project::TotalAcwp()
{
    // A negative cache means that the sum is still to be made. When SumTotalsTogether answers true
    // it has already filled acwp, and the single sum is skipped.
    if (acwp < 0.0 && !SumTotalsTogether())
        acwp = SumTaskField(*this, kAcwpField);
    return acwp;
}

double Project::TotalBcws()
{
    if (bcws < 0.0 && !SumTotalsTogether())
        bcws = SumTaskField(*this, kBcwsField);
    return bcws;
}

double Project::TotalBcwp()
{
    if (bcwp < 0.0 && !SumTotalsTogether())
        bcwp = SumTaskField(*this, kBcwpField);
    return bcwp;
}

namespace {

// The project's total of a value kind as cost, summed by the resource layer over all its
// tasks and resources; until that layer has registered the sum the project shows none and
// keeps its total uncomputed, to be summed once the layer is there.
double CostTotal(const Project& project, double& cache, int16_t kind)
{
    if (cache >= 0.0)
        return cache;
    const ResourceServices& resources = GetResourceServices();
    const double total = resources.projectValueTotal(project, kind, false);
    if (Provided(resources, &ResourceServices::projectValueTotal))
        cache = total;
    return total;
}

}  // namespace

double Project::TotalEac() { return CostTotal(*this, eac, kEffortValues); }

double Project::TotalBac() { return CostTotal(*this, bac, kBaselineValues); }

void Project::DistributionSpan(DateTime& earliest, DateTime& latest) const
{
    // Starting from the project's own dates gives a project without tasks a usable span.
    earliest = startDate;
    latest = finishDate;
    const auto widen = GetResourceServices().widenToDistributions;
    for (const Task* task = firstSheet; task; task = task->nextInSheet) {
        // The task's own assignment first, then its resources' assignments.
        for (const TaskAssignment* each = &task->ownAssignment; each; each = each->nextAssignment)
            widen(*each, earliest, latest);
    }
}

DateTime Project::EarliestDistributionDate() const
{
    DateTime earliest = 0, latest = 0;
    DistributionSpan(earliest, latest);
    return earliest;
}

DateTime Project::LatestDistributionDate() const
{
    DateTime earliest = 0, latest = 0;
    DistributionSpan(earliest, latest);
    return latest;
}

// Sets all five totals to the value that the Total methods take as not yet summed. After a change
// to the amounts this has to be called, or they go on returning the kept sums.
void Project::ForgetTotals() { acwp = bcws = bcwp = eac = bac = -1.0; }

// ---- Order operations ----

int16_t Project::CompareNumberOrder(const Task* a, const Task* b) const
{
    // The network column goes first and the task number decides within a column: number 9 in
    // column 2 comes before number 1 in column 3.
    if (a->networkColumn != b->networkColumn)
        return a->networkColumn > b->networkColumn ? 1 : -1;
    return a->taskNumber > b->taskNumber ? 1 : -1;
}

// The sort keys in turn, each field compared by its type (numbers and dates by value, texts
// as texts, WBS Code and OBS Code as codes on their code structure); the first key that tells
// the two tasks apart decides, negated when it descends.
int16_t Project::CompareSortKeys(const Task* a, const Task* b) const
{
    // The two callbacks supply what the shared comparison needs from tasks: the text of a WBS or
    // OBS code, and the comparison of any other field by its type. The casts are there because
    // CompareRecords takes non-const records.
    return CompareBySortKeys<SortKey>(
        sortKeys, kTaskCodeKeyFields, *a, *b,
        [](const Task& task, CodeKind kind) { return (kind == CodeKind::Obs ? task.obsCode : task.wbsCode).Text(); },
        [](const Task& first, const Task& second, int16_t field) {
            return CompareRecords(const_cast<Task&>(first), field, const_cast<Task&>(second));
        });
}

// The outlines order siblings by the sort keys, as the sheet order does.
int16_t Project::CompareWbs(const OutlineNode* a, const OutlineNode* b) const
{
    return CompareSortKeys(TaskOf(a), TaskOf(b));
}

int16_t Project::CompareObs(const OutlineNode* a, const OutlineNode* b) const
{
    return CompareSortKeys(TaskOf(a), TaskOf(b));
}

// The sheet and both outlines ask the same filter, so a task is accepted in all orders or in none.
// Their row counts can still differ, as the outlines also take collapsed nodes and hidden parents
// into account.
bool Project::AcceptWbs(const OutlineNode* node) const { return FilterAccepts(TaskOf(node)); }
bool Project::AcceptObs(const OutlineNode* node) const { return FilterAccepts(TaskOf(node)); }
bool Project::AcceptSheet(const Task* task) const { return FilterAccepts(task); }

// ---- Record protocol ----

FormulaTable* Project::GetFormulaTable() const { return GetPrototypes().projectFormulas; }

DataRecord* Project::RelatedRecord()
{
    // The first task stands for the project's tasks; an empty project offers the task template
    // instead.
    if (firstSheet)
        return firstSheet;
    return GetPrototypes().taskTemplate;
}

// The flag is ignored: the first open project is returned whatever is asked, and null when there
// is no list of open projects.
DataRecord* Project::First(bool) const
{
    ProjectList* list = OpenProjects();
    return list ? list->first : nullptr;
}

DataRecord* Project::TemplatePrototype() const { return GetPrototypes().projectTemplate; }
DataRecord* Project::DefaultPrototype() const { return GetPrototypes().projectDefault; }
