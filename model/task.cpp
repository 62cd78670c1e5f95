/*
 * Builds and frees a task and answers what views, filters and outline walks ask of it, next to the
 * ordering of signed dates. Construction ties the task's list nodes and own assignment back to it,
 * then draws a free Task ID from the project and moves the project's highest ID on. Record walks
 * first settle on a listing project, the active one if there is one, and then follow the task's
 * own next pointer for that project's order mode. Lookups of the calendar and the related record
 * fall back step by step when the nearer source is null.
 */
#include "model/task.h"

#include "filters/services/filter_services.h"
#include "frame/services/frame_services.h"
#include "model/link.h"
#include "model/project.h"
#include "model/prototypes.h"
#include "model/task_fields.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>

// ---- Signed dates ----

int SignedDateCompare(DateTime a, DateTime b)
{
    const DateTime ma = SignedDateMagnitude(a);
    const DateTime mb = SignedDateMagnitude(b);
    if (ma != mb)
        return ma < mb ? -1 : 1;
    // Only equal magnitudes get here, so the sign decides: 600 against -600 gives -1, since the
    // negative one stands for the end of that minute.
    const bool laterA = a < 0;
    const bool laterB = b < 0;
    if (laterA == laterB)
        return 0;
    return laterA ? 1 : -1;
}

DateTime SignedDateMax(DateTime a, DateTime b) { return SignedDateCompare(a, b) >= 0 ? a : b; }
DateTime SignedDateMin(DateTime a, DateTime b) { return SignedDateCompare(a, b) <= 0 ? a : b; }

// ---- Construction ----

namespace {

// A Task ID not used by another task of the project: one past the highest given so far,
// moved on while another task holds it. The project's key index knows which numbers its tasks
// hold, so neither the first candidate nor a run of taken ones costs a walk over the tasks.
void MakeTaskIdUnique(Task& task)
{
    // A task without a project has no IDs to clash with and keeps its empty one.
    Project* project = task.project;
    if (!project)
        return;
    // Text that does not start with a number reads as 0, so the first candidate is 1. The test
    // against LONG_MAX keeps the addition from overflowing, and a negative number in the text is
    // lifted to 1 below.
    const long highest = std::strtol(project->highestTaskId.Text(), nullptr, 10);
    long next = highest < LONG_MAX ? highest + 1 : LONG_MAX;
    if (next < 1)
        next = 1;
    next = project->taskKeys.FirstFreeIdNumber(*project, next, &task);
    // (Every new task is given one: written by hand, as an import makes thousands.)
    char text[24];
    *std::to_chars(text, text + sizeof text - 1, next).ptr = '\0';
    task.taskId = text;
    // Stored as the new highest, so the search for the next task starts one past this number.
    project->highestTaskId = text;
}

}  // namespace

Task::Task(Project* owner) : project(owner)
{
    numberLink.task = this;
    wbsNode.record = this;
    obsNode.record = this;
    ownAssignment.task = this;
    // The own assignment heads the list from the start, so the list is not empty even before a
    // resource is assigned.
    assignments.first = &ownAssignment;
    const int16_t unit = GetGlobalPreferences().defaultDurationUnit;
    // A preference outside 0..4 falls back to unit 2, the field's own default.
    durationUnit = unit >= 0 && unit <= 4 ? unit : int16_t(2);
    SetResumeDate(-1);
    MakeTaskIdUnique(*this);
}

Task::~Task()
{
    // The predecessor links are the task's own; the real assignments belong to whoever
    // deletes the task.
    SingleListNode* node = predecessors.Head();
    while (node) {
        // The node goes with its link, so the next pointer has to be read before the delete.
        SingleListNode* next = node->next;
        delete Link::FromNode(node);
        node = next;
    }
    predecessors.HeadCell() = nullptr;
}

// ---- Navigation ----

Task* Task::NextInOrder(int16_t mode) const
{
    switch (mode) {
    case SheetOrder:
        return nextInSheet;
    case WbsOrder:
        return RecordOf<Task>(wbsNode.next);
    case ObsOrder:
        return RecordOf<Task>(obsNode.next);
    default:
        return nullptr;
    }
}

int16_t Task::OutlineLevel(int16_t mode) const
{
    if (mode == WbsOrder)
        return wbsNode.level;
    if (mode == ObsOrder)
        return obsNode.level;
    return -1;
}

bool Task::HasOutlineChildren(int16_t mode) const
{
    const Task* next = NextInOrder(mode);
    // The outline lists run parent first, so a child can only be the very next task: levels 2, 3
    // give true, levels 2, 2 or 2, 1 give false.
    return next && mode != SheetOrder && next->OutlineLevel(mode) > OutlineLevel(mode);
}

Project* Task::ListingProject() const
{
    // The active project wins even when this task belongs to another one. The task's own project
    // serves only while no task template prototype exists.
    ProjectList* list = OpenProjects();
    if (list && list->active)
        return list->active;
    if (!GetPrototypes().taskTemplate && project)
        return project;
    return nullptr;
}

Link* Task::FirstPredecessor() const { return Link::FromNode(predecessors.Head()); }

Link* Task::LinkFrom(const Task& predecessor) const
{
    for (Link* link = FirstPredecessor(); link; link = link->NextLink()) {
        if (link->predecessor == &predecessor)
            return link;
    }
    return nullptr;
}

int16_t Task::AddPredecessor(Task* predecessor, int16_t type)
{
    if (!project || !predecessor)
        return LinkResult::Refused;
    return project->AddLink(predecessor, this, type);
}

Calendar* Task::EffectiveCalendar() const
{
    if (calendar)
        return calendar;
    if (project)
        return project->EffectiveCalendar();
    return DefaultCalendarCell();
}

// ---- Record protocol ----

void LegendSampleTask::FieldText(int16_t index, char* out, int16_t)
{
    char name[kFieldNameBuffer] = "";
    GetFieldName(index, name);
    // Cuts the name to fit; the caller's buffer must hold kFieldTextBuffer characters.
    std::snprintf(out, kFieldTextBuffer, "%s", name);
}

FormulaTable* Task::GetFormulaTable() const { return GetPrototypes().taskFormulas; }

DataRecord* Task::RelatedRecord()
{
    if (TaskAssignment* first = FirstRealAssignment())
        return first;
    const ModelPrototypes& prototypes = GetPrototypes();
    if (prototypes.assignmentRecordDefault)
        return prototypes.assignmentRecordDefault;
    return prototypes.assignmentDefault;
}

DataRecord* Task::Next(bool inOutlineOrder) const
{
    Project* listing = ListingProject();
    if (!listing)
        return nullptr;
    // The order mode comes from the listing project but the pointer followed is this task's, so a
    // task outside that project is walked through its own project's list.
    return NextInOrder(inOutlineOrder ? listing->orderMode : int16_t(SheetOrder));
}

DataRecord* Task::First(bool inOutlineOrder) const
{
    Project* listing = ListingProject();
    if (!listing)
        return nullptr;
    return listing->FirstTaskInOrder(inOutlineOrder ? listing->orderMode : int16_t(SheetOrder));
}

DataRecord* Task::LastInRange(int16_t mode)
{
    if (mode == 0 || !project)
        return this;
    const int16_t order = project->orderMode;
    if (mode == 1) {
        if (order == SheetOrder)
            return this;
        const OutlineNode& node = order == WbsOrder ? wbsNode : obsNode;
        const OutlineNode* last = &node;
        // Deeper levels directly after the task are its subtree, and the first task at its level
        // or above ends it: from the first of levels 1, 2, 3, 2, 1 the walk stops at the fourth.
        while (last->next && last->next->level > node.level)
            last = last->next;
        return RecordOf<Task>(last);
    }
    if (mode == 2) {
        Task* last = this;
        for (Task* next = last->NextInOrder(order); next; next = next->NextInOrder(order))
            last = next;
        return last;
    }
    return this;
}

DataRecord* Task::TemplatePrototype() const { return GetPrototypes().taskTemplate; }
DataRecord* Task::DefaultPrototype() const { return GetPrototypes().taskDefault; }

bool Task::IsExcludedFromFilters() const
{
    if (!project)
        return false;
    // Two bits hold the choice: display options 0x64 masked with 0x30 give 0x20, shifted down 2,
    // so the task is left out in OBS order only. Sheet order excludes nothing.
    const int exclude = (displayOptions & TaskDisplay::OutlineExcludeMask) >> TaskDisplay::OutlineExcludeShift;
    if (project->orderMode == WbsOrder)
        return exclude == 1 || exclude == 3;
    if (project->orderMode == ObsOrder)
        return exclude == 2 || exclude == 3;
    return false;
}

DataRecord* Task::CurrentRecord() const
{
    ProjectList* list = OpenProjects();
    return list && list->active ? list->active->activeTask : nullptr;
}

FilterList* Task::GetFilterList() const { return GetFilterServices().taskFilters(); }

Filter* Task::SummaryFilter() const { return GetFilterServices().currentTaskFilter(); }

const char* Task::UniqueSeed() const { return project ? project->highestTaskId.Text() : nullptr; }

void Task::SetUniqueSeed(const char* text)
{
    if (project)
        project->highestTaskId = text;
}

// The Task ID is checked against the tasks that First and Next walk, those of the listing
// project, through that project's key index.
std::optional<bool> Task::OtherHoldsUniqueText(int16_t index, const char* text)
{
    // No value means that this check does not cover the field, which differs from false, the
    // answer when no other task holds the text or no project is listed.
    if (index != TaskField::TaskId)
        return std::nullopt;
    Project* listing = ListingProject();
    return listing && listing->taskKeys.HasTaskId(*listing, text, this);
}

// ---- Queries ----

bool Task::IsPlainTask() const
{
    return !Is(TaskOption::Subproject) && !Is(TaskOption::Hammock) && !Is(TaskOption::External);
}

// Unlike a plain task, a hammock passes here.
bool Task::IsOwnTask() const { return !Is(TaskOption::Subproject) && !Is(TaskOption::External); }

bool Task::IsSubprojectOrHammock() const { return Is(TaskOption::Subproject) || Is(TaskOption::Hammock); }

bool Task::HasPinnedStart() const { return actualStart >= 0 || enteredActualStart >= 0; }

bool Task::HasNoPinnedStartYet() const
{
    // Not the opposite of HasPinnedStart: with the progress override set and both dates negative,
    // both answer false.
    return actualStart < 0 && !(state & TaskState::ProgressOverride) && enteredActualStart < 0;
}

int32_t Task::MaxRemainingWork() const
{
    // Starting from 0 keeps the answer from going negative, and with no remaining work anywhere it
    // is 0.
    int32_t most = 0;
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment) {
        if (a->RemainingWorkMinutes() > most)
            most = a->RemainingWorkMinutes();
    }
    return most;
}

int16_t Task::LastAssignmentIndex() const
{
    int16_t count = 0;
    for (const TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment)
        ++count;
    // The own assignment has index 0, so with two real ones the count of 3 gives 2, and 0 means
    // there are no real assignments.
    return int16_t(count - 1);
}

// ---- The export of the distribution table ----
bool Task::NextDistributionSegment(int16_t kind, const TaskAssignment* assignment, DistributionStretch& out,
                                   DistributionCursor& cursor) const
{
    const TaskAssignment* walked = assignment ? assignment : &ownAssignment;
    return walked->NextDistributionStretch(kind, cursor, out);
}
