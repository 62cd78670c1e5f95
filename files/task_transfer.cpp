#include "files/task_transfer.h"

#include "model/outline_list.h"
#include "model/project.h"
#include "model/task.h"
#include "resource/calendar_registrations.h"

#include <vector>

namespace {

void AppendOutlineChain(OutlineList& target, OutlineList& source)
{
    if (!source.head)
        return;
    if (target.tail)
        target.tail->next = source.head;
    else
        target.head = source.head;
    target.tail = source.tail;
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

void AdoptTask(Task& task, Project& from, Project& to)
{
    RebindTaskCalendars(task, from, to);
    task.project = &to;
}

// Splits an outline by the test: the picked nodes are appended to toOutline, the others stay,
// each part in its order with its parents taken from the old tree.
void SplitOutline(OutlineList& fromOutline, OutlineList& toOutline, const std::function<bool(const Task&)>& picks)
{
    std::vector<OutlineNode*> moving;
    std::vector<OutlineNode*> staying;
    // Whether a node moves, decided before any parent pointer changes.
    for (OutlineNode* node = fromOutline.head; node; node = node->next)
        (picks(*RecordOf<Task>(node)) ? moving : staying).push_back(node);
    // The moving part is rebuilt first: an ancestor that stays still points at its old parent.
    const auto rebuildMoving = [&](OutlineList& outline) {
        OutlineNode* last = outline.tail;
        for (OutlineNode* node : moving) {
            OutlineNode* parent = node->parent;
            while (parent && !picks(*RecordOf<Task>(parent)))
                parent = parent->parent;
            node->parent = parent;
            node->level = uint8_t(parent ? parent->level + 1 : kMinOutlineLevel);
            node->next = nullptr;
            if (last)
                last->next = node;
            else
                outline.head = node;
            last = node;
        }
        if (last)
            outline.tail = last;
    };
    fromOutline.head = fromOutline.tail = nullptr;
    // The staying part takes its parents while the moving nodes still point at theirs.
    std::vector<OutlineNode*> stayingParents(staying.size());
    for (std::size_t i = 0; i < staying.size(); ++i) {
        OutlineNode* parent = staying[i]->parent;
        while (parent && picks(*RecordOf<Task>(parent)))
            parent = parent->parent;
        stayingParents[i] = parent;
    }
    rebuildMoving(toOutline);
    OutlineNode* last = nullptr;
    for (std::size_t i = 0; i < staying.size(); ++i) {
        OutlineNode* node = staying[i];
        node->parent = stayingParents[i];
        node->level = uint8_t(node->parent ? node->parent->level + 1 : kMinOutlineLevel);
        node->next = nullptr;
        if (last)
            last->next = node;
        else
            fromOutline.head = node;
        last = node;
    }
    fromOutline.tail = last;
}

}  // namespace

void AppendAllTasks(Project& target, Project& source)
{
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
    if (from.activeTask && from.activeTask->project != &from)
        from.activeTask = from.firstSheet;
    for (Project* project : {&from, &to}) {
        project->MarkNetworkChanged();
        project->taskKeys.Forget();
    }
}
