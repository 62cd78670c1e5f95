#include "model/project.h"

#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/link.h"
#include "model/prototypes.h"
#include "model/task.h"

#include <unordered_set>
#include <vector>

namespace {

FieldTable projectFieldTable;
FieldLocatorTable projectLocators;

constexpr uint16_t kFirstProjectNameId = 630;

template <class T, T Project::*Member>
void* Locate(DataRecord& record)
{
    return &(static_cast<Project&>(record).*Member);
}

}  // namespace

Project::Project() : calendar(DefaultCalendarCell())
{
    earliestLateStart = startDate;
    latestLateFinish = finishDate;
}

Project::~Project() = default;

Task* Project::FirstTaskInOrder(int16_t mode) const
{
    switch (mode) {
    case SheetOrder:
        return firstSheet;
    case WbsOrder:
        return firstWbs ? firstWbs->task : nullptr;
    case ObsOrder:
        return firstObs ? firstObs->task : nullptr;
    default:
        return nullptr;
    }
}

bool Project::HasTaskNumber(int16_t taskNumber, const Task* except) const
{
    for (const Task* task = firstSheet; task; task = task->nextInSheet) {
        if (task != except && task->taskNumber == taskNumber)
            return true;
    }
    return false;
}

void Project::AppendTask(Task* task)
{
    task->project = this;
    task->nextInSheet = nullptr;
    if (lastSheet)
        lastSheet->nextInSheet = task;
    else
        firstSheet = task;
    lastSheet = task;

    task->numberLink.next = nullptr;
    task->numberLink.prev = lastNumber;
    if (lastNumber)
        lastNumber->next = &task->numberLink;
    else
        firstNumber = &task->numberLink;
    lastNumber = &task->numberLink;

    auto appendNode = [](OutlineNode& node, OutlineNode*& first, OutlineNode*& last) {
        node.Init();
        node.level = kMinOutlineLevel;
        if (last)
            last->next = &node;
        else
            first = &node;
        last = &node;
    };
    appendNode(task->wbsNode, firstWbs, lastWbs);
    appendNode(task->obsNode, firstObs, lastObs);
}

int16_t Project::WouldLoop(const Task* predecessor, const Task* successor) const
{
    if (!predecessor || !successor)
        return 0;
    if (predecessor == successor)
        return 2;
    // The link closes a circle when the successor already leads to the predecessor: walk the
    // predecessor's own predecessors, each task once.
    std::vector<const Task*> pending{predecessor};
    std::unordered_set<const Task*> seen{predecessor};
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        for (const Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
            const Task* before = link->predecessor;
            if (!before)
                continue;
            if (before == successor)
                return 2;
            if (seen.insert(before).second)
                pending.push_back(before);
        }
    }
    return 0;
}

int16_t Project::AddLink(Task* predecessor, Task* successor, int16_t type)
{
    if (successor->LinkFrom(*predecessor))
        return 1;
    if (WouldLoop(predecessor, successor) == 2)
        return 2;
    Link* link = new Link();
    if (!link)
        return 3;
    link->type = type;
    link->predecessor = predecessor;
    InsertLink(*successor, link);
    OrderForLink(predecessor, successor);
    return 0;
}

int32_t Project::NumberPosition(const Task* task) const
{
    int32_t position = 0;
    for (const NumberListNode* node = firstNumber; node; node = node->next, ++position) {
        if (node->task == task)
            return position;
    }
    return -1;
}

namespace {

template <class T>
void StorePointer(T*& cell, T* value)
{
    if (cell == value)
        return;
    RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell));
    cell = value;
}

}  // namespace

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
            if (before && !moving.count(before) && NumberPosition(before) > successorAt) {
                moving.insert(before);
                pending.push_back(before);
            }
        }
    }
    // Take them out in list order and link each in front of the successor.
    std::vector<NumberListNode*> nodes;
    for (NumberListNode* node = successor->numberLink.next; node; node = node->next) {
        if (moving.count(node->task))
            nodes.push_back(node);
    }
    NumberListNode* target = &successor->numberLink;
    for (NumberListNode* node : nodes) {
        // Unlink.
        if (node->prev)
            StorePointer(node->prev->next, node->next);
        else
            StorePointer(firstNumber, node->next);
        if (node->next)
            StorePointer(node->next->prev, node->prev);
        else
            StorePointer(lastNumber, node->prev);
        // Link before the successor.
        NumberListNode* before = target->prev;
        StorePointer(node->prev, before);
        StorePointer(node->next, target);
        if (before)
            StorePointer(before->next, node);
        else
            StorePointer(firstNumber, node);
        StorePointer(target->prev, node);
    }
}

Calendar* Project::EffectiveCalendar() const { return calendar ? calendar : DefaultCalendarCell(); }

void Project::MarkNeedsSchedule(bool fullRecalculation)
{
    scheduleFlags |= kNeedsSchedule;
    if (fullRecalculation)
        scheduleFlags |= kNeedsFullRecalculation;
    saved = 0;
}

void Project::MarkChanged() { MarkNeedsSchedule(false); }

FormulaTable* Project::GetFormulaTable() const { return GetPrototypes().projectFormulas; }

const FieldDescriptor& Project::BuiltInDescriptor(int16_t index) const { return projectFieldTable.At(index); }

DataRecord* Project::First(bool) const
{
    ProjectList* list = OpenProjects();
    return list ? list->first : nullptr;
}

DataRecord* Project::TemplatePrototype() const { return GetPrototypes().projectTemplate; }
DataRecord* Project::DefaultPrototype() const { return GetPrototypes().projectDefault; }

const FieldLocatorTable& Project::FieldOffsetTable() const { return projectLocators; }

FieldLocator Project::FieldOffset(int16_t index) const
{
    switch (index) {
    case 0: return Locate<int16_t, &Project::number>;
    case 2: return Locate<RecordString, &Project::name>;
    case 8: return Locate<DateTime, &Project::asOfDate>;
    case 32: return Locate<RecordString, &Project::text1>;
    case 33: return Locate<RecordString, &Project::text2>;
    default: return nullptr;
    }
}

void BuildProjectFieldTable(Project& templatePrototype)
{
    // The fields that task fields show of their project; the others keep their names until
    // the project's own field handlers describe them.
    projectFieldTable = FieldTable(Project::kFieldCount);
    for (int16_t i = 0; i < Project::kFieldCount; ++i) {
        FieldDescriptorSpec spec;
        spec.nameId = uint16_t(kFirstProjectNameId + i);
        spec.fieldId = uint16_t(i);
        spec.columnWidth = 72;
        spec.charWidth = 10;
        spec.flags = FieldFlag::ReadOnly;
        switch (i) {
        case 0:
            spec.type = Integer;
            spec.flags = FieldFlag::MustBePositive | FieldFlag::KeepOnClear;
            spec.charWidth = 6;
            spec.summaryRule = 1;
            break;
        case 2:
            spec.type = LongText;
            spec.flags = 0;
            spec.charWidth = 30;
            spec.summaryRule = 1;
            break;
        case 8:
            spec.type = Date;
            spec.flags = 0;
            spec.charWidth = 20;
            break;
        case 32:
        case 33:
            spec.type = LongText;
            spec.flags = 0;
            spec.charWidth = 15;
            spec.summaryRule = 1;
            break;
        default:
            break;
        }
        projectFieldTable.Set(i, FieldDescriptor(spec));
    }
    templatePrototype.BuildFieldOffsetTable(projectLocators);
}

void ProjectList::Add(Project* project)
{
    project->nextOpen = nullptr;
    Project** cell = &first;
    while (*cell)
        cell = &(*cell)->nextOpen;
    *cell = project;
    if (!active)
        active = project;
}

void ProjectList::Remove(Project* project)
{
    for (Project** cell = &first; *cell; cell = &(*cell)->nextOpen) {
        if (*cell == project) {
            *cell = project->nextOpen;
            break;
        }
    }
    if (active == project)
        active = first;
    project->nextOpen = nullptr;
}

ProjectList*& OpenProjects()
{
    static ProjectList* list = nullptr;
    return list;
}
