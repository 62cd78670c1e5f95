/*
 * Relinks tasks from one project's lists into another's: the sheet order, the number order and the
 * two outlines. No task is copied. Appending joins whole chains end to end, while moving by a test
 * splits each order into a staying and a moving chain. Both ways hand over a task's calendar
 * segments and project pointer, adjust the task counts, and finish by marking both networks
 * changed and forgetting both projects' task keys.
 */
#include "files/task_transfer.h"

#include "model/outline_list.h"
#include "model/project.h"
#include "model/task.h"
#include "resource/calendar_registrations.h"

#include <vector>

namespace {

void AppendOutlineChain(OutlineList& target, OutlineList& source)
{
    // An empty source must stop here: going on would set the target's tail to null while its head
    // still held nodes.
    if (!source.head)
        return;
    if (target.tail)
        target.tail->next = source.head;
    else
        target.head = source.head;
    target.tail = source.tail;
    // Emptying the source leaves each node reachable from one outline only. Parents and levels
    // inside the chain stay as they were.
    source.head = source.tail = nullptr;
}

// The calendar copies of the task's segments move to the pool of the project it joins.
void RebindTaskCalendars(Task& task, Project& from, Project& to)
{
    if (&from == &to)
        return;
    from.calendarPool.RebindSegments(
        [&task](const CalendarPool::SegmentVisitor& visit) { WalkTaskSegments(task, visit); }, to.calendarPool);
}

// Changes only the calendars and the owner; relinking the four orders is left to the caller.
void AdoptTask(Task& task, Project& from, Project& to)
{
    RebindTaskCalendars(task, from, to);
    task.project = &to;
}

// One part of a split outline: its nodes in outline order, each with its nearest ancestor in
// the same part.
struct OutlinePart {
    std::vector<OutlineNode*> nodes;
    // Runs in step with nodes: parents[i] belongs to nodes[i] and is null for a node that becomes
    // a root.
    std::vector<OutlineNode*> parents;
};

// Appends the part's nodes to the outline as a chain, their levels following their parents.
void AppendPart(OutlineList& outline, const OutlinePart& part)
{
    // Starting at the present tail puts the part after the nodes already in the outline; with an
    // empty outline the first node becomes the head.
    OutlineNode* last = outline.tail;
    for (std::size_t i = 0; i < part.nodes.size(); ++i) {
        OutlineNode* node = part.nodes[i];
        node->parent = part.parents[i];
        // This relies on a parent standing before its children in the part, so that its level is
        // already final. A root gets kMinOutlineLevel and its child kMinOutlineLevel + 1.
        node->level = uint8_t(node->parent ? node->parent->level + 1 : kMinOutlineLevel);
        node->next = nullptr;
        if (last)
            last->next = node;
        else
            outline.head = node;
        last = node;
    }
    if (last)
        outline.tail = last;
}

// Splits an outline by the test: the picked nodes are appended to toOutline, the others stay,
// each part in its order. Every parent is found in the old tree before any node is relinked.
void SplitOutline(OutlineList& fromOutline, OutlineList& toOutline, const std::function<bool(const Task&)>& picks)
{
    OutlinePart parts[2];  // staying, moving
    for (OutlineNode* node = fromOutline.head; node; node = node->next) {
        const bool moves = picks(*RecordOf<Task>(node));
        OutlineNode* parent = node->parent;
        // Climbs past ancestors that go the other way. With A over B over C and only B staying, C
        // passes over B and gets A as its parent, while B finds no staying ancestor and becomes a
        // root.
        while (parent && picks(*RecordOf<Task>(parent)) != moves)
            parent = parent->parent;
        parts[moves ? 1 : 0].nodes.push_back(node);
        parts[moves ? 1 : 0].parents.push_back(parent);
    }
    fromOutline.head = fromOutline.tail = nullptr;
    AppendPart(fromOutline, parts[0]);
    AppendPart(toOutline, parts[1]);
}

}  // namespace

void AppendAllTasks(Project& target, Project& source)
{
    // Appending a project to itself would tie its last task to its first and make an endless list.
    if (&target == &source || !source.firstSheet)
        return;
    for (Task* task = source.firstSheet; task; task = task->nextInSheet)
        AdoptTask(*task, source, target);
    if (target.lastSheet)
        target.lastSheet->nextInSheet = source.firstSheet;
    else
        target.firstSheet = source.firstSheet;
    target.lastSheet = source.lastSheet;
    if (source.firstNumber) {
        // The number order is linked both ways, so the joint needs prev set as well as next.
        source.firstNumber->prev = target.lastNumber;
        if (target.lastNumber)
            target.lastNumber->next = source.firstNumber;
        else
            target.firstNumber = source.firstNumber;
        target.lastNumber = source.lastNumber;
    }
    AppendOutlineChain(target.wbsOutline, source.wbsOutline);
    AppendOutlineChain(target.obsOutline, source.obsOutline);
    target.taskCount = int16_t(target.taskCount + source.taskCount);
    source.firstSheet = source.lastSheet = nullptr;
    source.firstNumber = source.lastNumber = nullptr;
    source.taskCount = 0;
    source.activeTask = nullptr;
    for (Project* project : {&target, &source}) {
        project->MarkNetworkChanged();
        project->taskKeys.Forget();
    }
}

// picks is asked about the same task several times, in the outlines, the number order and the
// sheet order, so its answer must not change during the move; otherwise a task could end up in
// different projects' orders.
void MoveTasks(Project& from, Project& to, const std::function<bool(const Task&)>& picks)
{
    if (&from == &to)
        return;
    // The outlines first: their parents are read from the old trees.
    SplitOutline(from.wbsOutline, to.wbsOutline, picks);
    SplitOutline(from.obsOutline, to.obsOutline, picks);

    std::vector<NumberListNode*> stayNumbers;
    std::vector<NumberListNode*> moveNumbers;
    for (NumberListNode* node = from.firstNumber; node; node = node->next)
        (picks(*node->task) ? moveNumbers : stayNumbers).push_back(node);
    // Appends to whatever list the two ends describe: from's ends are cleared first, so its list
    // is rebuilt, while to's list grows at its end.
    const auto relinkNumbers = [](std::vector<NumberListNode*>& nodes, NumberListNode*& first, NumberListNode*& last) {
        for (NumberListNode* node : nodes) {
            node->prev = last;
            node->next = nullptr;
            if (last)
                last->next = node;
            else
                first = node;
            last = node;
        }
    };
    from.firstNumber = from.lastNumber = nullptr;
    relinkNumbers(stayNumbers, from.firstNumber, from.lastNumber);
    relinkNumbers(moveNumbers, to.firstNumber, to.lastNumber);

    Task* keptLast = nullptr;
    Task* keptFirst = nullptr;
    int16_t moved = 0;
    for (Task* task = from.firstSheet; task;) {
        // The successor is read before the link is cleared, as the task may join the other list.
        Task* next = task->nextInSheet;
        task->nextInSheet = nullptr;
        if (picks(*task)) {
            AdoptTask(*task, from, to);
            if (to.lastSheet)
                to.lastSheet->nextInSheet = task;
            else
                to.firstSheet = task;
            to.lastSheet = task;
            ++moved;
        } else {
            if (keptLast)
                keptLast->nextInSheet = task;
            else
                keptFirst = task;
            keptLast = task;
        }
        task = next;
    }
    from.firstSheet = keptFirst;
    from.lastSheet = keptLast;
    from.taskCount = int16_t(from.taskCount - moved);
    to.taskCount = int16_t(to.taskCount + moved);
    // AdoptTask has given each moved task its new project, so this shows whether the active task
    // left. The first remaining task takes its place, or null when none remains.
    if (from.activeTask && from.activeTask->project != &from)
        from.activeTask = from.firstSheet;
    for (Project* project : {&from, &to}) {
        project->MarkNetworkChanged();
        project->taskKeys.Forget();
    }
}
