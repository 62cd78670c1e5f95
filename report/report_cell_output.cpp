/*
 * Turns a report cell into text for the record its cursor stands on, and draws that text or hands
 * it to a sink. DrawCell is the way in for output: it drops content not allowed in this run, gets
 * the text from CellContentText and then takes the surface or the sink path. CellContentText picks
 * a helper by content kind; the helpers read the current records from the cursor, and the page,
 * view and summaries from the context. The cursor must therefore already stand on the right row. A
 * missing record usually gives empty text, but project cells can say "No projects" instead.
 */
#include "report/report_cell_output.h"

#include "calendar/calendar.h"
#include "calendar/date_text.h"
#include "calendar/work_day.h"
#include "core/string.h"
#include "draw/draw_surface.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/operator_words.h"
#include "filters/services/filter_services.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_item_cells.h"
#include "gantt/graph_list.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/graph_view_preferences.h"
#include "model/data_record.h"
#include "model/formula_descriptor.h"
#include "model/link.h"
#include "model/outline_list.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "report/print_settings.h"
#include "report/record_cursor.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_line.h"
#include "report/report_context.h"
#include "report/report_dates.h"
#include "report/report_library.h"
#include "report/report_settings.h"
#include "report/summary_table.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int16_t kBorderPen = 1;

// The buffer starts zeroed, so a record that writes nothing yields an empty string. The summary
// flag asks the record for the value that stands for its children too.
std::string FieldTextOf(DataRecord& record, int16_t field, bool summary)
{
    // The record writes at most kFieldTextBuffer bytes; the cell's text grows as it needs.
    char text[kFieldTextBuffer] = {};
    record.FieldText(field, text, summary ? 1 : 0);
    return text;
}

std::string Number(int32_t value) { return std::to_string(value); }

// Keeps page numbers and counts from showing below 1: a count of 0 is printed as "1".
std::string AtLeastOne(int32_t value) { return Number(value < 1 ? 1 : value); }

bool CumulateParents() { return GetGlobalPreferences().cumulateParents != 0; }

// Null means that the project is in neither outline order; TaskText then neither indents the name
// nor shows summary values.
const OutlineNode* TaskNodeInOrder(const Project& project, const Task& task)
{
    if (project.orderMode == WbsOrder)
        return &task.wbsNode;
    if (project.orderMode == ObsOrder)
        return &task.obsNode;
    return nullptr;
}

// The guard matters because a negative count converted to size_t would ask for a huge string.
// Level 0 gives a count of -2 and thus no blanks.
std::string Blanks(int32_t count) { return std::string(size_t(count > 0 ? count : 0), ' '); }

std::string TaskText(RecordCursor& cursor, const ReportCell& cell)
{
    Task* task = cursor.CurrentTask();
    Project* project = cursor.CurrentProject();
    if (!task)
        return {};
    const OutlineNode* node = project ? TaskNodeInOrder(*project, *task) : nullptr;
    // A parent shows summary values when its children are folded away, or when the preference asks
    // for cumulated parents even while they are visible.
    const bool summary = node && OutlineList::HasChildren(node) && (node->collapsed || CumulateParents());
    std::string text = FieldTextOf(*task, cell.FieldId(), summary);
    // Only a left-justified name is indented, by two blanks for each level below the first: level
    // 3 gets four blanks.
    if (node && cell.FieldId() == TaskField::TaskName && cell.Justification() == kJustifyLeft)
        text = Blanks(2 * (node->level - 1)) + text;
    return text;
}

std::string ResourceText(RecordCursor& cursor, const ReportCell& cell)
{
    Resource* resource = cursor.CurrentResource();
    if (!resource)
        return {};
    const ResourceTable* table = ResourceTable::Global();
    // Every resource carries an rbs node, so the table's order has to say whether the outline
    // counts. In any other order there is no summary and no indent.
    const bool rbs = table && table->Order() == 1;
    const OutlineNode* node = &resource->rbs;
    const bool summary = rbs && OutlineList::HasChildren(node) && (node->collapsed || CumulateParents());
    std::string text = FieldTextOf(*resource, cell.FieldId(), summary);
    if (rbs && cell.FieldId() == ResourceField::ResourceName && cell.Justification() == kJustifyLeft)
        text = Blanks(2 * (node->level - 1)) + text;
    return text;
}

// The link of a Predecessor or Successor cell: between the current and the linked task.
std::string LinkText(RecordCursor& cursor, const ReportCell& cell, uint32_t enclosingLoop)
{
    Task* task = cursor.CurrentTask();
    Task* linked = cursor.LinkedTask();
    if (!task || !linked)
        return {};
    const int16_t field = cell.FieldId();
    // Fields from 3 up belong to the linked task, shifted by 3: field 5 reads task field 2. They
    // need no link, so they work whichever block encloses the row.
    if (field >= 3)
        return FieldTextOf(*linked, int16_t(field - 3), false);
    Link* link = nullptr;
    // The enclosing block gives the direction: for a successor block the two tasks change places
    // in the search. With neither block around the row, no link is looked up and the text is
    // empty.
    if (enclosingLoop == RecordKind::Predecessor)
        link = FindLinkTo(*task, *linked);
    else if (enclosingLoop == RecordKind::Successor)
        link = FindLinkTo(*linked, *task);
    // The cell's numbering runs against the link's: fields 0, 1 and 2 read link fields 4, 3 and 2.
    return link ? FieldTextOf(*link, int16_t(4 - field), false) : std::string();
}

// The kind of the innermost link loop around the row's line: a Predecessor or Successor block.
uint32_t EnclosingLinkLoop(const RecordCursor& cursor)
{
    // Walks outwards from the line's own block and stops at the first match, so with nested link
    // blocks the inner one decides. Returns 0 if there is no line or no such block.
    const ReportLine* line = cursor.Line();
    for (const ReportBlock* block = line ? line->Parent() : nullptr; block; block = block->Parent()) {
        if (block->RecordMask() == RecordKind::Predecessor || block->RecordMask() == RecordKind::Successor)
            return block->RecordMask();
    }
    return 0;
}

std::string ProjectText(RecordCursor& cursor, const ReportCell& cell, const CellOutputContext& context)
{
    ProjectList* projects = OpenProjects();
    if (!projects || !projects->first)
        return "No projects";
    const ReportSettings* settings = CurrentReportSettings();
    // Each view has its own source for the all-projects choice. In a report it counts only when
    // the run kind is not 1, because a run of kind 1 takes its project from the cursor.
    const bool allProjects = context.viewType == view_types::ProjectList ||
                             (context.viewType == view_types::ReportWriter && cursor.RunKind() != 1 && settings &&
                              settings->AllProjects()) ||
                             (context.viewType == view_types::GanttChart && GetGanttPreferences().allProjects != 0) ||
                             (context.viewType == view_types::Graphs && GetGraphViewPreferences().allProjects != 0);
    if (allProjects)
        return "All projects";
    Project* project = context.viewType == view_types::ReportWriter && cursor.RunKind() == 1 ? cursor.CurrentProject()
                                                                                             : projects->active;
    // A report run of kind 1 that stands on no project leaves the cell empty; elsewhere a missing
    // active project is spelled out.
    if (!project)
        return cursor.RunKind() == 1 && context.viewType == view_types::ReportWriter ? std::string() : "No projects";
    return FieldTextOf(*project, cell.FieldId(), false);
}

std::string DateText(DateTime value)
{
    String text;
    // Dates are counted in minutes, 1440 to a day, so 3000 falls on day 2. Negative values are
    // mapped to -1 explicitly, as integer division would round -5 / 1440 to 0, a real day number.
    FormatDate(value < 0 ? -1 : value / 1440, text, false);
    return text.Text();
}

std::string TimeText(DateTime value)
{
    if (value < 0)
        return {};
    String text;
    // The remainder is the minute within the day: 3000 gives 120, two hours after midnight.
    FormatTime(value % 1440, text, false);
    return text.Text();
}

// The title a view prints with: its print settings' Title String; a graph's name; the
// active report's name.
std::string TitleOfView(int16_t viewType)
{
    // Views with print settings only choose a pointer here and share the null check at the end;
    // graphs and reports return their own names directly.
    const PrintSettings* settings = nullptr;
    switch (viewType) {
    case view_types::ResourceList:
        settings = GetResourceListPrintSettings();
        break;
    case view_types::TaskList:
        settings = GetTaskListPrintSettings();
        break;
    case view_types::ProjectList:
        settings = GetProjectListPrintSettings();
        break;
    case view_types::NetworkDiagram:
        settings = GetNetworkPrintSettings();
        break;
    case view_types::GanttChart:
        settings = GetGanttPrintSettings();
        break;
    case view_types::OutlineTree:
        settings = GetOutlineTreePrintSettings();
        break;
    case view_types::DistributionSpreadsheet:
        settings = GetDistributionPrintSettings();
        break;
    case view_types::Graphs: {
        const GraphDefinition* graph = SelectedGraph();
        // The placeholder for an empty graph counts as no selection, so its name is not printed as
        // a title.
        return graph && graph != EmptyGraph() ? graph->name : std::string();
    }
    case view_types::ReportWriter: {
        const ReportLibraryItem* item = ActiveReportItem();
        return item ? item->Name().Text() : "";
    }
    default:
        return {};
    }
    return settings ? settings->Title.Text() : "";
}

// Indexed by the effort time scale's unit, so the order must match the unit numbers 0 to 5.
const char* const kUnitNames[] = {"Minute", "Hour", "Day", "Week", "Month", "Explicit"};

// The range the view prints, as its report fields show it; none for a view without one.
struct PrintedRange {
    // Tells a view without a range, whose fields stay empty, from a view whose range merely holds
    // unset dates.
    bool shown = false;
    DateTime start = -1;
    DateTime finish = -1;
};

PrintedRange RangeOf(const DateRangePrintSettings* settings)
{
    return settings ? PrintedRange{true, settings->GetRangeStart(), settings->GetRangeFinish()} : PrintedRange{};
}

PrintedRange PrintedRangeOf(int16_t viewType)
{
    switch (viewType) {
    case view_types::GanttChart:
        return RangeOf(GetGanttPrintSettings());
    case view_types::Graphs:
        return RangeOf(GetGraphPrintSettings());
    case view_types::DistributionSpreadsheet: {
        const DistributionPrintSettings* settings = GetDistributionPrintSettings();
        // This view's range is read straight from its manual start and finish, not through
        // RangeOf.
        return settings ? PrintedRange{true, settings->ManualStart, settings->ManualFinish} : PrintedRange{};
    }
    case view_types::ReportWriter:
        // A report's finish is never before its start.
        return PrintedRange{true, CurrentReportStart(), std::max(CurrentReportFinish(), CurrentReportStart())};
    default:
        return {};
    }
}

// Report fields 16 to 22: the current file of the filter, calendar, formula, graph,
// header/footer, report and batch libraries.
constexpr int16_t kFirstLibraryField = 16;
// The position in the array is the field number minus 16, so entries must keep the order of the
// fields. Its size also sets the upper bound tested in ReportFieldText.
constexpr int16_t kLibraryKinds[] = {FileKindId::Filters, FileKindId::Calendars,      FileKindId::Formulas,
                                     FileKindId::Graphs,  FileKindId::HeadersFooters, FileKindId::Reports,
                                     FileKindId::Batch};

std::string LibraryFileName(int16_t kind)
{
    const FileKind* fileKind = GetFileKind(kind);
    return fileKind ? fileKind->CurrentFileName() : std::string();
}

std::string ReportFieldText(RecordCursor& cursor, const ReportCell& cell, const CellOutputContext& context)
{
    const BandPagePosition& page = context.page;
    // Rows and columns of pages count from 1, so zero means that no page is being printed. The
    // page numbers are then empty, while the totals in fields 4 to 6 are still given.
    const bool hasJob = page.pageRow > 0 && page.pageColumn > 0;
    const ReportSettings* settings = CurrentReportSettings();
    const bool reportView = context.viewType == view_types::ReportWriter;
    switch (cell.FieldId()) {
    case 0:
        return TitleOfView(context.viewType);
    case 1:
        // Pages are numbered along each row first. With 4 pages across, row 2 and column 3 give (2
        // - 1) * 4 + 3 = 7.
        return hasJob ? AtLeastOne((page.pageRow - 1) * page.pagesAcross + page.pageColumn) : std::string();
    case 2:
        return hasJob ? AtLeastOne(page.pageColumn) : std::string();
    case 3:
        return hasJob ? AtLeastOne(page.pageRow) : std::string();
    case 4:
        return AtLeastOne(int32_t(page.pagesAcross) * page.pagesDown);
    case 5:
        return AtLeastOne(page.pagesAcross);
    case 6:
        return AtLeastOne(page.pagesDown);
    case kPeriodDateField: {
        String label;
        // Cells outside a period column, or with the time scale off, get no label and stay empty.
        return cell.PeriodStartLabel(label) ? std::string(label.Text()) : std::string();
    }
    case 8:
    case 9:
    case 10:
    case 11: {
        const PrintedRange range = PrintedRangeOf(context.viewType);
        if (!range.shown)
            return {};
        // Two choices are packed into the field number: 8 and 9 read the start, 10 and 11 the
        // finish; even numbers show the date and odd ones the time.
        const DateTime at = cell.FieldId() < 10 ? range.start : range.finish;
        return cell.FieldId() % 2 == 0 ? DateText(at) : TimeText(at);
    }
    case 12: {
        // Without settings the unit is taken to be a day; a number outside the table gives empty
        // text.
        const int16_t unit = settings ? settings->UnitsTimeScale() : int16_t(EffortUnitDay);
        return unit >= 0 && unit <= 5 ? kUnitNames[unit] : "";
    }
    case 13: {
        String text;
        // The context may supply its own clock, which then replaces the system's current time.
        FormatDateTime(context.now ? context.now() : NowAsDateMinutes(), text, false);
        return text.Text();
    }
    case 14: {
        const int16_t v = context.viewType;
        // Views outside this list print "Not used", which keeps them apart from a view that could
        // have a task filter but has none and prints nothing.
        if (v != view_types::NetworkDiagram && v != view_types::GanttChart && v != view_types::OutlineTree &&
            v != view_types::DistributionSpreadsheet && !reportView)
            return "Not used";
        Filter* filter = GetFilterServices().currentTaskFilter();
        const char* name = filter ? GetFilterServices().name(filter) : nullptr;
        return name ? name : "";
    }
    case 15: {
        // Fewer views take a resource filter than a task filter, so the same view can fill field
        // 14 and show "Not used" here.
        if (context.viewType != view_types::DistributionSpreadsheet && !reportView)
            return "Not used";
        Filter* filter = GetFilterServices().currentResourceFilter();
        const char* name = filter ? GetFilterServices().name(filter) : nullptr;
        return name ? name : "";
    }
    default:
        if (cell.FieldId() >= kFirstLibraryField &&
            cell.FieldId() < kFirstLibraryField + int16_t(std::size(kLibraryKinds)))
            return LibraryFileName(kLibraryKinds[cell.FieldId() - kFirstLibraryField]);
        return {};
    }
    (void)cursor;
}

std::string StandardDayText(RecordCursor& cursor, const ReportCell& cell)
{
    const Calendar* calendar = cursor.CurrentCalendar();
    const WorkDayPair* day = cursor.StandardDay();
    if (!calendar || !day)
        return {};
    if (cell.FieldId() == 0) {
        String name;
        // The day's index comes from its distance to the start of the week's array, so the
        // cursor's day must belong to its current calendar. The fourth entry gives index 3.
        FormatDayName(int16_t(day - calendar->Week().days), name);
        return name.Text();
    }
    return cell.FieldId() == 1 ? WorkRangesText(*day) : std::string();
}

std::string ExceptionDayText(RecordCursor& cursor, const ReportCell& cell)
{
    const CalendarExceptionDay* day = cursor.ExceptionDay();
    if (!day)
        return {};
    switch (cell.FieldId()) {
    case 0: {
        String text;
        FormatDate(day->day, text, false);
        return text.Text();
    }
    case 1: {
        String name;
        // Shifts the day number so that the remainder matches the weekday index: day 0 gives 2 and
        // day 5 gives 0.
        FormatDayName(int16_t((day->day + 2) % 7), name);
        return name.Text();
    }
    case 2:
        return WorkRangesText(day->pair);
    default:
        return {};
    }
}

std::string GraphText(RecordCursor& cursor, const ReportCell& cell)
{
    const GraphDefinition* graph = cursor.CurrentGraph();
    if (!graph)
        return {};
    switch (cell.FieldId()) {
    case 0:
        return graph->name;
    case 1:
        return graph->units ? "Units" : "Cost";
    case 2:
        return graph->cumulative ? "Cumulative" : "Non-Cumulative";
    case 3:
        // A bar style that matches none of the cases falls out of the inner switch and gives empty
        // text.
        switch (graph->barStyle) {
        case GraphBarStyle::Stacked:
            return "Stacked Bars";
        case GraphBarStyle::SideBySide:
            return "Side-by-side Bars";
        case GraphBarStyle::Overlapped:
            return "Overlapped Bars";
        }
        return {};
    case 4:
        return Number(int32_t(graph->items.size()));
    default:
        return {};
    }
}

// The element's cells as the graph's item table shows them: value kind, title, bar or line,
// colour, pattern or line style, task filter and resource filter.
std::string GraphElementText(RecordCursor& cursor, const ReportCell& cell)
{
    GraphDefinition* graph = cursor.CurrentGraph();
    const GraphItem* element = cursor.GraphElement();
    // The element must lie inside the current graph's items, because its row is worked out by
    // pointer subtraction below. One from another graph, or from an empty one, gives no text.
    if (!graph || !element || graph->items.empty() || element < graph->items.data() ||
        element >= graph->items.data() + graph->items.size())
        return {};
    if (cell.FieldId() < 0 || cell.FieldId() >= graph_item_columns::Count)
        return {};
    // The distance from the first item is the row in the item table: the third element reads row
    // 2.
    return GraphItemCells(*graph).Text(int16_t(element - graph->items.data()), cell.FieldId());
}

std::string FormulaText(RecordCursor& cursor, const ReportCell& cell)
{
    const FormulaDescriptor* formula = cursor.CurrentFormula();
    if (!formula)
        return {};
    const ModelPrototypes& prototypes = GetPrototypes();
    // The table that holds the descriptor tells its kind, so each table is paired with the name to
    // print.
    const std::pair<const FormulaTable*, const char*> tables[] = {
        {prototypes.projectFormulas, "Project"},
        {prototypes.taskFormulas, "Task"},
        {prototypes.resourceFormulas, "Resource"},
        {prototypes.assignmentFormulas, "Assignment"},
    };
    for (const auto& [table, kindName] : tables) {
        // The entries form a half-open range: a pointer just past the last one does not match. A
        // null table is passed over.
        if (!table || formula < table->entries || formula >= table->entries + FormulaDescriptor::kFormulasPerTable)
            continue;
        switch (cell.FieldId()) {
        case 0:
            return formula->formulaName;
        case 1:
            return formula->Source();
        case 2:
            return kindName;
        case 3:
            // The number is the place within its own table, counted from 0, so formulas of
            // different kinds can share one.
            return Number(int32_t(formula - table->entries));
        default:
            return {};
        }
    }
    return {};
}

// Serves task filters and resource filters alike; CellContentText chooses which one to pass in.
std::string FilterText(const Filter* filter, const ReportCell& cell)
{
    if (!filter)
        return {};
    switch (cell.FieldId()) {
    case 0:
        return filter->Name();
    case 1:
        return Number(filter->CriterionCount());
    case 2:
        return LogicAsWords(filter->LogicText());
    default:
        return {};
    }
}

// A criterion of the filter that the criterion block runs through: its field's short name and
// its values read in the field table of the filter's kind, its operator, its logic letter.
std::string CriterionText(const RecordCursor& cursor, const ReportCell& cell)
{
    const FilterCriterion* criterion = cursor.FilterCriterion();
    const Filter* filter = cursor.CriteriaFilter();
    if (!criterion || !filter)
        return {};
    DataRecord* record = filter->Prototype();
    switch (cell.FieldId()) {
    case 0: {
        // Checked before the name is read, as the criterion may hold a field number that this
        // record does not have.
        if (!record || !record->IsFieldIndex(criterion->field))
            return {};
        char name[kFieldNameBuffer] = {};
        record->GetFieldName(criterion->field, name);
        return name;
    }
    case 1:
        return OperatorWord(criterion->op);
    case 2:
        // The values cannot be turned into text without the record, so a filter without a
        // prototype shows none.
        return record ? criterion->ValuesText(*record) : std::string();
    case 3:
        // The letter follows from the criterion's place in its filter, so it changes when criteria
        // are reordered.
        return CriterionLetter(filter->IndexOfCriterion(criterion));
    default:
        return {};
    }
}

std::string NotesText(RecordCursor& cursor, const ReportCell& cell)
{
    const Task* task = cursor.CurrentTask();
    // Lines of notes count from 1; zero or less means that the cursor is not on one.
    if (!task || cursor.NotesLine() <= 0)
        return {};
    // The layout has to run first, as it decides which part of the notes the place read below
    // refers to. The cast is needed because the layout call takes a cell that it may change.
    const int16_t code = cursor.LayOutNotesLine(const_cast<ReportCell&>(cell), cursor.NotesLine());
    if (code != 3 && code != 4 && code != 6)
        return {};
    const NotesLinePlace place = cursor.CurrentNotesLinePlace();
    std::string text;
    const char* notes = task->notes.Text();
    // Stops at the shown length or at the end of the string, whichever comes first, so a place
    // that reaches too far does not read past the terminator.
    for (int16_t i = 0; i < place.shown && notes[place.start + i] != '\0'; ++i) {
        const char c = notes[place.start + i];
        // Line breaks are left out, so the result can be shorter than place.shown.
        if (c != '\r' && c != '\n')
            text += c;
    }
    return text;
}

}  // namespace

void ReplaceCharWithText(std::string& text, char character, const char* replacement)
{
    // A null replacement is taken as empty text, which removes the character.
    const std::string with = replacement ? replacement : "";
    size_t at = 0;
    while ((at = text.find(character, at)) != std::string::npos) {
        text.replace(at, 1, with);
        // Continues behind the inserted text. Otherwise a replacement that contains the character
        // itself would be found again and the loop would never end.
        at += with.size();
    }
}

// Turns "A*B+C" into "A AND B OR C". Each word brings its own blanks, so two operators in a row,
// as in "A*-B", leave two blanks between AND and NOT. No word contains one of the symbols, so the
// order of the calls does not matter.
std::string LogicAsWords(std::string logic)
{
    ReplaceCharWithText(logic, '*', " AND ");
    ReplaceCharWithText(logic, '+', " OR ");
    ReplaceCharWithText(logic, '-', " NOT ");
    ReplaceCharWithText(logic, '^', " XOR ");
    return logic;
}

std::string WorkRangesText(const WorkDayPair& pair)
{
    // The day with its overtime: every period, the overtime ones flagged.
    const WorkDay& day = pair[true].count > 0 ? pair[true] : pair[false];
    std::string text;
    // Reads at most four periods, even if the count says more.
    for (int16_t i = 0; i < day.count && i < 4; ++i) {
        const WorkPeriod& period = day.periods[i];
        // Periods that are empty or end no later than they start are passed over and leave no
        // trace in the list.
        if (period.IsEmpty() || period.end <= period.start)
            continue;
        String start, end;
        FormatTime(period.start, start, false);
        FormatTime(period.end, end, false);
        // Tests the text and not the index, so a skipped first period does not leave a leading
        // comma.
        if (!text.empty())
            text += ", ";
        text += std::string(start.Text()) + "-" + end.Text();
        if (period.overtime)
            text += " (OT)";
    }
    // A day with no usable period reads "None", whether it has no periods or all were passed over.
    return text.empty() ? "None" : text;
}

// Adds one blank on the side the text is aligned to, which keeps it off the cell's border. Centred
// and empty text is returned as it came.
std::string JustifiedText(std::string text, int16_t justification)
{
    if (text.empty())
        return text;
    if (justification == kJustifyLeft)
        text.insert(text.begin(), ' ');
    else if (justification == kJustifyRight)
        text += ' ';
    return text;
}

// Gives the bare text, without justification blanks, so that the sink and the surface start from
// the same content. Pictures and unknown kinds give empty text.
std::string CellContentText(RecordCursor& cursor, const ReportCell& cell, const CellOutputContext& context)
{
    switch (cell.ContentKind()) {
    case RecordKind::Text:
        return cell.Text().Text();
    case RecordKind::Report:
        return ReportFieldText(cursor, cell, context);
    case RecordKind::Project:
        return ProjectText(cursor, cell, context);
    case RecordKind::Task:
        return TaskText(cursor, cell);
    case RecordKind::Resource:
        return ResourceText(cursor, cell);
    case RecordKind::Link:
    case RecordKind::Predecessor:
    case RecordKind::Successor:
        // The same helper serves all three kinds, since the direction of the link comes from the
        // block around the row and not from the cell's own kind.
        return LinkText(cursor, cell, EnclosingLinkLoop(cursor));
    case RecordKind::Assignment:
        // Assignment values come from the summary table, so without one in the context these cells
        // are empty.
        return context.summaries ? SummaryCellText(cursor, *context.summaries, cell) : std::string();
    case RecordKind::Notes:
        return NotesText(cursor, cell);
    case RecordKind::Calendar:
        // A calendar has a single field, its name; any other field number gives empty text.
        return cursor.CurrentCalendar() && cell.FieldId() == 0 ? cursor.CurrentCalendar()->Name() : "";
    case RecordKind::StandardDay:
        return StandardDayText(cursor, cell);
    case RecordKind::ExceptionDay:
        return ExceptionDayText(cursor, cell);
    case RecordKind::Graph:
        return GraphText(cursor, cell);
    case RecordKind::GraphElement:
        return GraphElementText(cursor, cell);
    case RecordKind::Formula:
        return FormulaText(cursor, cell);
    case RecordKind::TaskFilter:
        return FilterText(cursor.TaskFilter(), cell);
    case RecordKind::ResourceFilter:
        return FilterText(cursor.ResourceFilter(), cell);
    case RecordKind::FilterCriterion:
        return CriterionText(cursor, cell);
    default:
        return {};
    }
}

void DrawCell(RecordCursor& cursor, ReportCell& cell, const CellOutputContext& context, DrawSurface* surface,
              const CellBox& box, ReportTextSink* sink)
{
    // Returns before anything is written, so disallowed content gets no borders either and the
    // sink is not called for it.
    if (!cell.ContentAllowed(cell.ContentKind(), cursor.RunKind()))
        return;
    // Limits a coordinate to 16 bits instead of letting it wrap: 40000 becomes 32767 and not a
    // negative number.
    auto clamp16 = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); };
    // The box is given by its edges, with the top above the bottom, and the rectangle by origin
    // and size. Edges 10, 110, 100 and 120 for left, right, bottom and top give origin (10, 100)
    // and size 100 by 20.
    const Rectangle area(clamp16(box.left), clamp16(box.bottom), clamp16(box.right - box.left),
                         clamp16(box.top - box.bottom));
    // Visibility is asked only of a real surface; output to a sink includes every cell.
    if (surface && !surface->IsRectVisible(area))
        return;
    const uint32_t kind = cell.ContentKind();
    if (kind == RecordKind::Bitmap || kind == RecordKind::Metafile) {
        // A picture needs both a surface and a file name. In a run without a surface it produces
        // nothing, not even an empty text for the sink.
        if (surface && cell.PictureFile().Length() > 0)
            (void)surface->DrawPicture(area, cell.PictureFile());
    } else {
        std::string text = CellContentText(cursor, cell, context);
        // The sink gets the text before JustifiedText pads it, and the function ends here because
        // borders need a surface. An empty text is still passed on, so the sink hears of each text
        // cell.
        if (!surface) {
            if (sink)
                sink->WriteCell(cell, text);
            return;
        }
        text = JustifiedText(std::move(text), cell.Justification());
        surface->ChangePenByIndex(kBorderPen);
        // A cell without a font of its own (the text lines of a new page header or footer) is
        // drawn in the default font, not in whatever the surface last had selected.
        if (FontEntry* font = cell.FontOrDefault())
            surface->SelectFont(font, cell.Underline() != 0);
        // Any value other than right or centre is drawn left-aligned.
        const int16_t horizontal = cell.Justification() == kJustifyRight    ? int16_t(kAlignRight)
                                   : cell.Justification() == kJustifyCentre ? int16_t(kAlignCentre)
                                                                            : int16_t(kAlignLeft);
        surface->TextPrintInRect(String(text.c_str()), area.Origin(), area.Size(), horizontal, kAlignMiddle, true);
    }
    if (!surface)
        return;
    // Chosen again because a picture cell gets here without having set the pen, and the borders
    // must look the same for both kinds of content.
    surface->ChangePenByIndex(kBorderPen);
    const int16_t left = area.Left(), right = area.Right(), top = area.Top(), bottom = area.Bottom();
    // Each side is drawn on its own, so any combination of borders works, and they come after the
    // content so that it does not cover them.
    if (cell.LeftBorder()) {
        surface->MoveTo(Point(left, top));
        surface->LineTo(Point(left, bottom));
    }
    if (cell.RightBorder()) {
        surface->MoveTo(Point(right, top));
        surface->LineTo(Point(right, bottom));
    }
    if (cell.TopBorder()) {
        surface->MoveTo(Point(left, top));
        surface->LineTo(Point(right, top));
    }
    if (cell.BottomBorder()) {
        surface->MoveTo(Point(left, bottom));
        // This line runs one unit past the right edge, unlike the top border, which ends on it.
        surface->LineTo(Point(int16_t(right + 1), bottom));
    }
}
