/*
 * Moves a report from record to record through the open model. A stepping method reads the slot of
 * its kind, finds the record after it and stores that back; First, Next and HasAny choose the
 * method from a block's kind mask through StepKind. The slots of other kinds narrow the walk: with
 * a resource current, tasks without an assignment of it are passed over, and the reverse holds for
 * resources under a current task. An empty slot means both "not begun" and "finished", so a Next
 * call after the end starts over, and a caller has to stop at the first false.
 */
#include "report/record_cursor.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "filters/filter.h"
#include "filters/services/filter_services.h"
#include "frame/services/frame_services.h"
#include "gantt/graph_list.h"
#include "model/formula_descriptor.h"
#include "model/link.h"
#include "model/outline_list.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_settings.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource/task_assignments.h"

#include <cstring>
#include <type_traits>
#include <string>
#include <vector>

namespace {

bool CumulateParents() { return GetGlobalPreferences().cumulateParents != 0; }

// The report's looping choices; without a current report every list is walked whole.
const ReportSettings& LoopSettings()
{
    // Static because the caller gets a reference to it, which has to outlive this call.
    static const ReportSettings defaults;
    const ReportSettings* settings = CurrentReportSettings();
    return settings ? *settings : defaults;
}

// The entry after current in the list, the first one from null; null at the end or when the
// current entry is not in the list.
template <class Entry>
Entry* EntryAfter(const std::vector<Entry*>& list, std::type_identity_t<const Entry*> current)
{
    if (!current)
        return list.empty() ? nullptr : list.front();
    // The place is found again by pointer at each step, so a list rebuilt between two steps serves
    // as well as the first one, provided it holds the same objects. Entries have to be distinct,
    // since the first match decides what comes next.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == current)
            return i + 1 < list.size() ? list[i + 1] : nullptr;
    }
    return nullptr;
}

// The filters of a list, in list order.
std::vector<Filter*> FiltersOf(FilterList* list)
{
    std::vector<Filter*> filters;
    if (!list)
        return filters;
    FilterServices& services = GetFilterServices();
    const int16_t count = services.count(list);
    for (int16_t position = 0; position < count; ++position) {
        // A position gives a number and the number gives the filter. A number that yields null is
        // left out, so the result can be shorter than count.
        if (Filter* filter = services.byNumber(list, services.numberAt(list, position)))
            filters.push_back(filter);
    }
    return filters;
}

// With "All Filters" the next filter of the list; else the current filter alone.
Filter* NextFilter(FilterList* list, Filter* applied, Filter* current)
{
    // This walk has one entry at most: from null it gives the applied filter, which may itself be
    // null, and from any current filter it ends.
    if (!LoopSettings().AllFilters())
        return current ? nullptr : applied;
    return EntryAfter(FiltersOf(list), current);
}

// The tasks an assignment search covers: the task, and below a summary that stands for its
// children every task of its sub-tree, in outline order.
std::vector<Task*> SearchedTasks(Project& project, Task& task, bool listOrder)
{
    // The task itself comes first, so an assignment made directly on a summary is found before
    // those of its children.
    std::vector<Task*> tasks{&task};
    if (listOrder)
        return tasks;
    // An order mode other than these two gives no outline to descend, and the task is searched
    // alone.
    const OutlineNode* node = project.orderMode == WbsOrder   ? &task.wbsNode
                              : project.orderMode == ObsOrder ? &task.obsNode
                                                              : nullptr;
    if (!node || !OutlineList::HasChildren(node) || !(node->collapsed || CumulateParents()))
        return tasks;
    // The outline is a flat chain in which a sub-tree is the run of deeper nodes after its head.
    // From the first node of levels 1, 2, 3, 2, 1 this takes the 2, 3 and 2 and stops at the
    // second 1. A node without a task is passed over without ending the run.
    for (const OutlineNode* below = node->next; below && below->level > node->level; below = below->next) {
        if (Task* each = RecordOf<Task>(below))
            tasks.push_back(each);
    }
    return tasks;
}

// The resources a summary resource of the RBS outline stands for on a task: itself and those
// below it that the task has an assignment of.
std::vector<Resource*> TakenResources(Resource& resource)
{
    // No task is consulted here: the resources below are listed whether assigned or not, and
    // FindAssignment then looks each of them up on the task.
    std::vector<Resource*> taken{&resource};
    ResourceTable* table = ResourceTable::Global();
    const OutlineNode* node = &resource.rbs;
    if (!table || table->Order() != 1 || !OutlineList::HasChildren(node) || !(node->collapsed || CumulateParents()))
        return taken;
    for (const OutlineNode* below = node->next; below && below->level > node->level; below = below->next) {
        if (Resource* each = Resource::OfNode(below))
            taken.push_back(each);
    }
    return taken;
}

// The formulas the report walks, in their fixed order, "0" (never defined) left out.
std::vector<const FormulaDescriptor*> WalkedFormulas()
{
    std::vector<const FormulaDescriptor*> formulas;
    const ReportSettings& settings = LoopSettings();
    const ModelPrototypes& prototypes = GetPrototypes();
    // The order of this table is the order in which formulas are walked; each row pairs a formula
    // table with the setting that switches it on.
    const std::pair<const FormulaTable*, bool> tables[] = {
        {prototypes.projectFormulas, settings.ProjectFormulas() != 0},
        {prototypes.taskFormulas, settings.TaskFormulas() != 0},
        {prototypes.resourceFormulas, settings.ResourceFormulas() != 0},
        {prototypes.assignmentFormulas, settings.AssignmentFormulas() != 0},
    };
    for (const auto& [table, walked] : tables) {
        if (!table || !walked)
            continue;
        // Bound by reference because the entry's address is kept as the cursor's slot; the address
        // of a copy would match nothing at the next step.
        for (const FormulaDescriptor& entry : table->entries) {
            const char* source = entry.Source();
            // Only the exact text "0" counts: "00", "0+1" and an empty source are all walked. The
            // second character is read only after a '0', so an empty source is not read past its
            // end.
            const bool undefined = source[0] == '0' && source[1] == '\0';
            if (!undefined)
                formulas.push_back(&entry);
        }
    }
    return formulas;
}

}  // namespace

// ---- CursorState ----

CursorState& CursorState::operator=(const CursorState& other)
{
    if (this == &other)
        return *this;
    // Records and positions are copied apart because CopyRecordsFrom must leave this state's page
    // and row alone when it is called by itself.
    CopyRecordsFrom(other);
    pageDown_ = other.pageDown_;
    rowTop_ = other.rowTop_;
    rowBottom_ = other.rowBottom_;
    return *this;
}

void CursorState::Clear()
{
    task_ = linkedTask_ = nullptr;
    project_ = nullptr;
    resource_ = nullptr;
    line_ = nullptr;
    setup_.reset();
    pageDown_ = 0;
    notesLine_ = 0;
    rowTop_ = rowBottom_ = 0;
}

// Each state owns its setup slots: they are copied by value into this state's own allocation,
// which is reused when there is one. If a new one cannot be made, the setup slots of the copy read
// null. The records pointed to are shared, so they have to outlive every saved state.
void CursorState::CopyRecordsFrom(const CursorState& from)
{
    if (this == &from)
        return;
    task_ = from.task_;
    linkedTask_ = from.linkedTask_;
    project_ = from.project_;
    resource_ = from.resource_;
    line_ = from.line_;
    if (!from.setup_)
        setup_.reset();
    else if (setup_)
        *setup_ = *from.setup_;
    else
        setup_.reset(new (std::nothrow) CursorSetupSlots(*from.setup_));
    notesLine_ = from.notesLine_;
}

// ---- RecordCursor ----

RecordCursor::RecordCursor(int16_t runKind) : runKind_(runKind) {}

// Only the CursorState part is kept. Scales, meter, list order, period range and the notes layout
// stay with the cursor, so after a restore CurrentNotesLinePlace still tells of the line laid out
// last, until LayOutNotesLine is called for the restored line.
void RecordCursor::SaveState(CursorState& state) const { state = *this; }

// The base operator is named because RecordCursor's own assignment hides it and does not accept a
// CursorState.
void RecordCursor::RestoreState(const CursorState& state) { CursorState::operator=(state); }

bool RecordCursor::SlotIsSet(uint32_t mask) const
{
    switch (mask) {
    case RecordKind::Project:
        return CurrentProject() != nullptr;
    case RecordKind::Task:
        return CurrentTask() != nullptr;
    case RecordKind::Resource:
        return CurrentResource() != nullptr;
    // Both link kinds keep their place in the one linked-task slot, so stepping either kind
    // replaces the place of the other.
    case RecordKind::Predecessor:
    case RecordKind::Successor:
        return LinkedTask() != nullptr;
    case RecordKind::Notes:
        return NotesLine() != 0;
    case RecordKind::Calendar:
        return CurrentCalendar() != nullptr;
    case RecordKind::StandardDay:
        return StandardDay() != nullptr;
    case RecordKind::ExceptionDay:
        return ExceptionDay() != nullptr;
    case RecordKind::Graph:
        return CurrentGraph() != nullptr;
    case RecordKind::GraphElement:
        return GraphElement() != nullptr;
    case RecordKind::Formula:
        return CurrentFormula() != nullptr;
    case RecordKind::TaskFilter:
        return TaskFilter() != nullptr;
    case RecordKind::ResourceFilter:
        return ResourceFilter() != nullptr;
    case RecordKind::FilterCriterion:
        return FilterCriterion() != nullptr;
    default:
        return false;
    }
}

// Makes one step and answers whether it landed on a record. The step methods return nothing, so
// the answer is read back from the slot. The mask is compared as a whole value, not bit by bit.
bool RecordCursor::StepKind(uint32_t mask, ReportBlock* block, bool first)
{
    switch (mask) {
    case RecordKind::Project:
        first ? FirstProject() : NextProject();
        break;
    case RecordKind::Task:
        first ? FirstTask() : NextTask();
        break;
    case RecordKind::Resource:
        first ? FirstResource() : NextResource();
        break;
    case RecordKind::Predecessor:
        first ? FirstPredecessor() : NextPredecessor();
        break;
    case RecordKind::Successor:
        first ? FirstSuccessor() : NextSuccessor();
        break;
    case RecordKind::Notes:
        // Notes lines are counted against a cell of the block, so without a block there is nothing
        // to step.
        if (!block) {
            SetNotesLine(0);
            break;
        }
        first ? FirstNotesLine(*block) : NextNotesLine(*block);
        break;
    case RecordKind::Calendar:
        first ? FirstCalendar() : NextCalendar();
        break;
    case RecordKind::StandardDay:
        first ? FirstStandardDay() : NextStandardDay();
        break;
    case RecordKind::ExceptionDay:
        first ? FirstExceptionDay() : NextExceptionDay();
        break;
    case RecordKind::Graph:
        first ? FirstGraph() : NextGraph();
        break;
    case RecordKind::GraphElement:
        first ? FirstGraphElement() : NextGraphElement();
        break;
    case RecordKind::Formula:
        first ? FirstFormula() : NextFormula();
        break;
    case RecordKind::TaskFilter:
        first ? FirstTaskFilter() : NextTaskFilter();
        break;
    case RecordKind::ResourceFilter:
        first ? FirstResourceFilter() : NextResourceFilter();
        break;
    case RecordKind::FilterCriterion:
        first ? FirstFilterCriterion() : NextFilterCriterion();
        break;
    default:
        return false;
    }
    return SlotIsSet(mask);
}

bool RecordCursor::First(ReportBlock& block)
{
    // Together with the false in Next this gives such a block exactly one pass.
    if (BlockRunsOnce(block.RecordMask()))
        return true;
    return StepKind(block.RecordMask(), &block, true);
}

bool RecordCursor::Next(ReportBlock& block)
{
    if (BlockRunsOnce(block.RecordMask()))
        return false;
    return StepKind(block.RecordMask(), &block, false);
}

bool RecordCursor::HasAny(uint32_t mask)
{
    if (!IsLoopableRecordKind(mask))
        return false;
    // Answered from the text itself, since stepping notes needs a block and HasAny has none to
    // give.
    if (mask == RecordKind::Notes)
        return CurrentTask() && CurrentTask()->notes.Text()[0] != '\0';
    if (SlotIsSet(mask))
        return true;
    // Probing for a first record overwrites the slot and the slots that depend on it; a step to a
    // project, for example, also clears the task and linked task. The whole state is therefore put
    // aside and brought back.
    CursorState kept;
    SaveState(kept);
    const bool found = StepKind(mask, nullptr, true);
    RestoreState(kept);
    return found;
}

// ---- Projects ----

void RecordCursor::FirstProject()
{
    SetProject(nullptr);
    NextProject();
}

void RecordCursor::NextProject()
{
    ProjectList* projects = OpenProjects();
    Project* candidate = CurrentProject();
    for (;;) {
        if (!projects) {
            candidate = nullptr;
        } else if (LoopSettings().AllProjects()) {
            candidate = candidate ? candidate->next : projects->first;
        } else {
            // An active project turned down by the resource test below comes round again as
            // candidate and becomes null here, which ends the loop.
            candidate = candidate ? nullptr : projects->active;
        }
        // With a resource current, a project counts only if one of its tasks has an assignment of
        // that resource. The test clears the task slots, which does no harm as they are cleared
        // after the loop anyway.
        if (!candidate || !CurrentResource() || ProjectHasTaskOfResource(*candidate))
            break;
    }
    SetProject(candidate);
    // The old task and linked task belong to the project being left.
    SetTask(nullptr);
    SetLinkedTask(nullptr);
}

// Tries the project by making it current and stepping to its first task; NextTask does the
// matching against the current resource. With no resource current, having any task to step to is
// enough. Only the project slot is put back: the task and linked task end up null, so call this
// only where they may be lost.
bool RecordCursor::ProjectHasTaskOfResource(Project& project)
{
    Project* keptProject = CurrentProject();
    SetProject(&project);
    SetTask(nullptr);
    NextTask();
    const bool found = CurrentTask() != nullptr;
    SetProject(keptProject);
    SetTask(nullptr);
    SetLinkedTask(nullptr);
    return found;
}

// ---- Tasks ----

Task* RecordCursor::NextTaskInOrder(Project& project, Task* from) const
{
    // List order overrides the project's own order here, just as it stops summaries from answering
    // for their children in SearchedTasks.
    const int16_t mode = listOrder_ ? int16_t(SheetOrder) : project.orderMode;
    const bool showParents = CumulateParents();
    if (!from)
        return project.NthTaskInOrder(0, mode, showParents, false, -1, nullptr);
    // Row 1 counted from the current task as row 0: the next accepted task after it.
    return project.NthTaskInOrder(2, mode, showParents, false, 1, from);
}

void RecordCursor::FirstTask()
{
    SetTask(nullptr);
    NextTask();
}

void RecordCursor::NextTask()
{
    SetLinkedTask(nullptr);
    Project* project = CurrentProject();
    if (!project) {
        SetTask(nullptr);
        return;
    }
    Task* task = CurrentTask();
    // Null has to end the loop before the assignment test is reached: a search from null begins at
    // the first task again, so the loop would never finish.
    do
        task = NextTaskInOrder(*project, task);
    while (task && CurrentResource() && !FindAssignment(project, task, CurrentResource(), nullptr));
    SetTask(task);
}

// ---- Resources ----

void RecordCursor::FirstResource()
{
    SetResource(nullptr);
    NextResource();
}

void RecordCursor::NextResource()
{
    ResourceTable* table = ResourceTable::Global();
    if (!table) {
        SetResource(nullptr);
        return;
    }
    FilterServices& filters = GetFilterServices();
    Filter* filter = filters.currentResourceFilter();
    const bool showParents = CumulateParents();
    Resource* resource = CurrentResource();
    for (;;) {
        // The walk goes on from the local candidate, not from the slot, so resources that are
        // turned down are stepped past as well.
        resource = resource ? table->NthVisible(2, table->Order(), showParents, false, 1, resource)
                            : table->NthInCurrentOrder(0, showParents);
        if (!resource)
            break;
        if (filter && !filters.matches(filter, resource))
            continue;
        // A current task decides alone, and the project is then not searched. If a task is current
        // without a project, FindAssignment finds nothing and the walk runs to its end.
        if (CurrentTask()) {
            if (FindAssignment(CurrentProject(), CurrentTask(), resource, nullptr))
                break;
            continue;
        }
        if (!CurrentProject())
            break;
        // The candidate must be in the slot before the test, because NextTask reads the current
        // resource from there. The store after the loop sets the final result, which also removes
        // a last rejected candidate when the table runs out.
        SetResource(resource);
        if (ProjectHasTaskOfResource(*CurrentProject()))
            break;
    }
    SetResource(resource);
}

// Keeps no place between calls: the search is repeated from the start, task by task and within
// each task resource by resource, and hits are passed over up to and including previous. With hits
// A, B, C and previous B, A leaves the flag false, B sets it and C is returned. After C, or with a
// previous that is not among the hits, the result is null.
Assignment* RecordCursor::FindAssignment(Project* project, Task* task, Resource* resource, Assignment* previous) const
{
    if (!project || !task || !resource)
        return nullptr;
    bool passedPrevious = previous == nullptr;
    for (Task* searched : SearchedTasks(*project, *task, listOrder_)) {
        const AssignmentList assignments(*searched);
        for (Resource* taken : TakenResources(*resource)) {
            Assignment* hit = assignments.FindByResource(taken);
            if (!hit)
                continue;
            if (passedPrevious)
                return hit;
            passedPrevious = hit == previous;
        }
    }
    return nullptr;
}

// ---- Links ----

void RecordCursor::FirstPredecessor()
{
    SetLinkedTask(nullptr);
    NextPredecessor();
}

void RecordCursor::NextPredecessor()
{
    Task* task = CurrentTask();
    if (!CurrentProject() || !task) {
        SetLinkedTask(nullptr);
        return;
    }
    Link* link = task->FirstPredecessor();
    // The slot holds the task and not the link, so the link is searched for again and the one
    // behind it taken. A linked task that is no predecessor of the current task ends the walk.
    if (LinkedTask()) {
        while (link && link->predecessor != LinkedTask())
            link = link->NextLink();
        link = link ? link->NextLink() : nullptr;
    }
    SetLinkedTask(link ? link->predecessor : nullptr);
}

void RecordCursor::FirstSuccessor()
{
    SetLinkedTask(nullptr);
    NextSuccessor();
}

void RecordCursor::NextSuccessor()
{
    Task* task = CurrentTask();
    if (!CurrentProject() || !task) {
        SetLinkedTask(nullptr);
        return;
    }
    // Successors follow their predecessor in the task-number chain: one placed before the
    // current task is not looked for.
    const Task* from = LinkedTask() ? LinkedTask() : task;
    // The linked task is itself part of the chain, so the search resumes behind it. With task 2
    // current and successors 3 and 5, the first call looks from 2 and finds 3, the next looks from
    // 3 and finds 5, and the one after that finds none.
    Task* found = nullptr;
    for (const NumberListNode* node = from->numberLink.next; node && !found; node = node->next) {
        if (node->task && FindLinkTo(*node->task, *task))
            found = node->task;
    }
    SetLinkedTask(found);
}

// ---- Notes lines ----

void RecordCursor::FirstNotesLine(ReportBlock& block)
{
    SetNotesLine(0);
    NextNotesLine(block);
}

void RecordCursor::NextNotesLine(ReportBlock& block)
{
    ReportCell* cell = block.FindNotesCell();
    if (!CurrentTask() || !cell) {
        SetNotesLine(0);
        return;
    }
    const int16_t next = int16_t(NotesLine() + 1);
    // A field id from 1 to 10 is a fixed number of lines, given whatever the text holds: with 3
    // the line runs 1, 2, 3 and then 0, even for empty notes. Nothing is laid out on this path, so
    // CurrentNotesLinePlace does not move.
    const int16_t fixedCount = cell->FieldId();
    if (fixedCount >= 1 && fixedCount <= 10) {
        SetNotesLine(next <= fixedCount ? next : 0);
        return;
    }
    if (CurrentTask()->notes.Text()[0] == '\0') {
        SetNotesLine(0);
        return;
    }
    // Outside the fixed range the text decides: the walk lasts as long as the next line can be
    // laid out.
    const int16_t code = LayOutNotesLine(*cell, next);
    SetNotesLine(code >= 2 && code <= 6 ? next : 0);
}

int16_t RecordCursor::LayOutNotesLine(ReportCell& cell, int16_t lineNumber)
{
    const Task* task = CurrentTask();
    NotesLinePlace place;
    int16_t line = 0;
    if (task && task == cachedTask_ && lineNumber == cachedLineNumber_ + 1) {
        place = cachedPlace_;
        line = cachedLineNumber_;
    }
    int16_t code = 7;
    while (task) {
        const MeasuredLine measured = MeasureNotesLine(cell, int16_t(place.start + place.length));
        // A length of 0 means the text cannot be advanced from here; going on would measure the
        // same place forever.
        if (measured.length == 0) {
            code = 7;
            break;
        }
        if (measured.code == 1) {
            code = 1;
            break;
        }
        place.start = int16_t(place.start + place.length);
        place.length = measured.length;
        place.shown = measured.count;
        if (++line == lineNumber) {
            code = measured.code;
            break;
        }
    }
    // A failed search leaves the place and the cache at the last line that was found.
    if (code >= 2 && code <= 6) {
        notesPlace_ = place;
        cachedPlace_ = place;
        cachedLineNumber_ = lineNumber;
        cachedTask_ = task;
    }
    return code;
}

RecordCursor::MeasuredLine RecordCursor::MeasureNotesLine(ReportCell& cell, int16_t start)
{
    MeasuredLine result;
    const char* text = CurrentTask() ? CurrentTask()->notes.Text() : "";
    const int32_t textLength = int32_t(std::strlen(text));
    // The width is scaled once here, so the meter's answers are compared in scaled units.
    const double limit = double(cell.DeviceWidth()) * horizontalScale_;
    int32_t end = start;
    bool cutByWidth = false;
    bool endOfText = false;
    for (;; ++end) {
        // Tested before the character is read, because start may already lie beyond the text: the
        // last line's length counts one character more than it has.
        if (end >= textLength) {
            endOfText = true;
            break;
        }
        // Tested before the length cap, so that 255 characters followed by a return form one line
        // and the return is not left over as an empty line.
        if (text[end] == '\r')
            break;
        // A line is never longer than the notes line holds.
        if (end - start >= kMaxNotesLineChars) {
            cutByWidth = true;
            break;
        }
        // The whole run including the new character is measured, not the character alone. Without
        // a meter a line ends only at a return, at the end of the text or at the cap.
        if (meter_ && meter_->TextWidth(cell, text + start, end - start + 1) > limit) {
            cutByWidth = true;
            break;
        }
    }
    int32_t count = end - start;
    // count is what the line shows and length is how far the next line's start moves. A return is
    // stepped over by the extra 1; a line cut by width has no separator to skip.
    int32_t length = cutByWidth ? count : count + 1;
    // A cut line is shortened to end just behind its last white space. If "one two three" is cut
    // after 9 characters, "one two t" becomes "one two " with 8, and the next line starts with
    // "three". A run without white space is cut where the width ran out.
    if (cutByWidth && count > 0) {
        int32_t shortened = count;
        auto isBreak = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; };
        while (shortened > 0 && !isBreak(text[start + shortened - 1]))
            --shortened;
        if (shortened > 0)
            count = length = shortened;
    }
    // Code 5, given below for this case, lies in the range the callers accept as a line, so this 0
    // is what makes LayOutNotesLine stop. It also means that a return at the very end of the notes
    // adds no empty line.
    if (endOfText && count == 0 && start >= textLength)
        length = 0;  // nothing left of the text
    // Neither value can overflow: the cap holds count to 255 and length to 256.
    result.count = int16_t(count);
    result.length = int16_t(length);
    // At the end of the text, 4 marks a last line with characters. Elsewhere 3 is a line closed by
    // a return, 2 an empty line closed by a return and 6 a line cut by width or cap.
    if (endOfText)
        result.code = count > 0 ? 4 : 5;
    else if (count > 0)
        result.code = cutByWidth ? 6 : 3;
    else
        result.code = cutByWidth ? 1 : 2;
    return result;
}

// ---- Calendars and days ----

void RecordCursor::FirstCalendar()
{
    SetCalendar(nullptr);
    NextCalendar();
}

void RecordCursor::NextCalendar()
{
    // Both day slots point into the calendar being left and would mean nothing for the next one.
    SetStandardDay(nullptr);
    SetExceptionDay(nullptr);
    CalendarLibrary* library = RegisteredCalendarLibrary();
    if (!library) {
        SetCalendar(nullptr);
        return;
    }
    Calendar* current = CurrentCalendar();
    int32_t index = 0;
    if (current) {
        index = library->IndexOf(current);
        // A calendar no longer in the library has index -1; adding 1 to that would start the walk
        // over, so it is sent to the end instead.
        index = index < 0 ? library->Count() : index + 1;
    }
    SetCalendar(index < library->Count() ? library->At(index) : nullptr);
}

void RecordCursor::FirstStandardDay()
{
    SetStandardDay(nullptr);
    NextStandardDay();
}

void RecordCursor::NextStandardDay()
{
    const Calendar* calendar = CurrentCalendar();
    if (!calendar) {
        SetStandardDay(nullptr);
        return;
    }
    const WorkDayPair* days = calendar->Week().days;
    const WorkDayPair* current = StandardDay();
    // A day left from another calendar's week ends the walk rather than being counted on from.
    const bool inWeek = current && current >= days && current < days + 7;
    if (current && !inWeek) {
        SetStandardDay(nullptr);
        return;
    }
    const WorkDayPair* next = current ? current + 1 : days;
    SetStandardDay(next < days + 7 ? next : nullptr);
}

void RecordCursor::FirstExceptionDay()
{
    SetExceptionDay(nullptr);
    NextExceptionDay();
}

void RecordCursor::NextExceptionDay()
{
    const Calendar* calendar = CurrentCalendar();
    if (!calendar) {
        SetExceptionDay(nullptr);
        return;
    }
    const ExceptionDayList& days = calendar->ExceptionDays();
    const CalendarExceptionDay* current = ExceptionDay();
    size_t index = 0;
    if (current) {
        // Days are matched by address, not by date. Starting at the size makes a day that is not
        // in this calendar's list end the walk.
        index = days.size();
        for (size_t i = 0; i < days.size(); ++i) {
            if (&days[i] == current)
                index = i + 1;
        }
    }
    SetExceptionDay(index < days.size() ? &days[index] : nullptr);
}

// ---- Graphs ----

void RecordCursor::FirstGraph()
{
    SetGraph(nullptr);
    NextGraph();
}

void RecordCursor::NextGraph()
{
    // The element belongs to the graph being left.
    SetGraphElement(nullptr);
    GraphDefinition* current = CurrentGraph();
    if (!LoopSettings().AllGraphs()) {
        GraphDefinition* selected = SelectedGraph();
        // The empty graph counts as no selection, so a report without a chosen graph gets no graph
        // record at all.
        const bool none = !selected || selected == EmptyGraph();
        SetGraph(current || none ? nullptr : selected);
        return;
    }
    GraphList* list = TheGraphList();
    SetGraph(list ? EntryAfter(list->Definitions(), current) : nullptr);
}

void RecordCursor::FirstGraphElement()
{
    SetGraphElement(nullptr);
    NextGraphElement();
}

void RecordCursor::NextGraphElement()
{
    const GraphDefinition* graph = CurrentGraph();
    if (!graph) {
        SetGraphElement(nullptr);
        return;
    }
    const std::vector<GraphItem>& items = graph->items;
    const GraphItem* current = GraphElement();
    size_t index = 0;
    // The slot points into the graph's vector, so adding or removing items while an element is
    // current, or held in a saved state, can leave it pointing at nothing valid.
    if (current) {
        index = items.size();
        for (size_t i = 0; i < items.size(); ++i) {
            if (&items[i] == current)
                index = i + 1;
        }
    }
    SetGraphElement(index < items.size() ? &items[index] : nullptr);
}

// ---- Formulas ----

void RecordCursor::FirstFormula()
{
    SetFormula(nullptr);
    NextFormula();
}

void RecordCursor::NextFormula()
{
    // The list is built anew at each step, which works because its pointers lead to the tables'
    // own entries. A current formula that is no longer walked ends the loop.
    const std::vector<const FormulaDescriptor*> formulas = WalkedFormulas();
    SetFormula(EntryAfter(formulas, CurrentFormula()));
}

// ---- Filters ----

void RecordCursor::FirstTaskFilter()
{
    SetTaskFilter(nullptr);
    NextTaskFilter();
}

void RecordCursor::NextTaskFilter()
{
    // Criteria are read from the current filter, so the old criterion has no place in the next
    // filter's list.
    SetFilterCriterion(nullptr);
    FilterServices& services = GetFilterServices();
    SetTaskFilter(NextFilter(services.taskFilters(), services.currentTaskFilter(), TaskFilter()));
}

void RecordCursor::FirstResourceFilter()
{
    SetResourceFilter(nullptr);
    NextResourceFilter();
}

void RecordCursor::NextResourceFilter()
{
    SetFilterCriterion(nullptr);
    FilterServices& services = GetFilterServices();
    SetResourceFilter(NextFilter(services.resourceFilters(), services.currentResourceFilter(), ResourceFilter()));
}

void RecordCursor::FirstFilterCriterion()
{
    SetFilterCriterion(nullptr);
    NextFilterCriterion();
}

void RecordCursor::NextFilterCriterion()
{
    // A built-in filter tests by a function of its own and has no criteria.
    const Filter* filter = CriteriaFilter();
    // The leading :: is needed because inside the class the plain name means the accessor method.
    // With no filter current the list stays empty and the slot becomes null.
    std::vector<const ::FilterCriterion*> criteria;
    for (int16_t i = 0; filter && i < filter->CriterionCount(); ++i)
        criteria.push_back(filter->CriterionAt(i));
    SetFilterCriterion(EntryAfter(criteria, FilterCriterion()));
}
