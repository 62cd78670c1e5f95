/*
 * Runs the spreadsheet's functions on the selected rows or cells and changes the calendar scale on
 * zooming. RunFunction opens the undo group and the row cache, then calls the method for the code.
 * That method goes through the selection with WalkSelection, which gets each position from
 * NextSelectedCell. Only if the method reports a change are the caches dropped, the change
 * broadcast and the panes repainted. Several functions choose between a period's start and end by
 * what is already set, so running one twice on the same period can take the first run back.
 */
#include "lists/dist_commands.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/pointer_set.h"
#include "core/undo_group_scope.h"
#include "grid/sheet_grid.h"
#include "grid/task_sheet.h"
#include "lists/dist_field_panes.h"
#include "lists/dist_period_pane.h"
#include "lists/dist_sheet_view.h"
#include "lists/list_strings.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/task_assignments.h"

namespace codes = change_codes;

namespace {

struct Candidate {
    int32_t row = -1;
    int32_t column = -1;
};

// The busy pointer while a function runs.
class BusyPointer {
public:
    // The earlier state is kept and put back, so a nested use does not end the busy pointer of the
    // one around it.
    BusyPointer() : before_(SetMainWindowBusyPointer(true)) {}
    ~BusyPointer() { (void)SetMainWindowBusyPointer(before_); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool before_;
};

}  // namespace

// Finds the first selected position after the given one, so a walk starts with -1, -1 and feeds
// each answer back in. By rows it answers each row once, with its rightmost selected column. Since
// the answer lies strictly after the last one, overlapping ranges do not yield a position twice.
bool NextSelectedCell(const SelectionBlock& selection, int32_t rowCount, int32_t columnCount, int32_t& row,
                      int32_t& column, bool byCells)
{
    Candidate best;
    for (int16_t i = 0; i < selection.rangeCount; ++i) {
        const SelectionRange& range = selection.ranges[size_t(i)];
        // The anchor may lie on either side of the end, so the range is put in order first.
        int32_t b = std::min(range.anchorRow, range.endRow);
        int32_t bb = std::max(range.anchorRow, range.endRow);
        int32_t d = std::min(range.anchorColumn, range.endColumn);
        int32_t dd = std::max(range.anchorColumn, range.endColumn);
        if (range.wholeRows) {
            d = 0;
            dd = columnCount - 1;
        }
        if (range.wholeColumns) {
            b = 0;
            bb = rowCount - 1;
        }
        // Unset ranges are dropped here, and so are whole rows or columns of a pane that has none.
        if (b < 0 || d < 0 || bb < b || dd < d)
            continue;
        Candidate candidate;
        // For rows 2 to 4 and columns 1 to 3, a walk by cells goes (2,1), (2,2), (2,3), (3,1) and
        // so on. By rows it gives (2,3), (3,3), (4,3).
        if (byCells && row >= b && row <= bb && column < dd)
            candidate = {row, std::max(column + 1, d)};
        else if (bb >= row + 1)
            candidate = {std::max(row + 1, b), byCells ? d : dd};
        else
            continue;
        // The lowest row wins. On the same row, a walk by cells takes the leftmost candidate and a
        // walk by rows the rightmost, so ranges ending at columns 3 and 6 answer 6.
        const bool better =
            best.row < 0 || candidate.row < best.row ||
            (candidate.row == best.row && (byCells ? candidate.column < best.column : candidate.column > best.column));
        if (better)
            best = candidate;
    }
    if (best.row < 0)
        return false;
    row = best.row;
    column = best.column;
    return true;
}

// Callers need this test before RunFunction, which treats a code it does not know as
// kCompleteUpToDate.
bool DistCommands::IsFunction(int16_t code)
{
    namespace c = dist_commands;
    return code == c::kPlanToBaseline || code == c::kBaselineToBcwp || code == c::kDelay || code == c::kExtend ||
           code == c::kCompleteUpToDate;
}

bool DistCommands::RunFunction(DistPane& pane, int16_t code)
{
    namespace c = dist_commands;
    namespace names = dist_strings;
    Project* project = DistRowModel::ActiveProject();
    if (!project)
        return false;
    // The preset name serves kPlanToBaseline, which has no case of its own in the switch.
    uint16_t group = names::kBaseline;
    switch (code) {
    case c::kBaselineToBcwp:
        group = names::kBcwpGroup;
        break;
    case c::kDelay:
        group = names::kModifyDelay;
        break;
    case c::kExtend:
        group = names::kExtendTask;
        break;
    case c::kCompleteUpToDate:
        group = names::kModifyComplete;
        break;
    default:
        break;
    }
    bool changed = false;
    {
        // The inner block ends the undo group before the change is broadcast below.
        UndoGroupScope scope(group, codes::kTaskDataChanged);
        view_.BeginRowCache();
        switch (code) {
        case c::kPlanToBaseline:
            changed = PlanToBaseline(pane);
            break;
        case c::kBaselineToBcwp:
            changed = BaselineToBcwp(pane);
            break;
        case c::kDelay:
            changed = DelayToPeriod(pane);
            break;
        case c::kExtend:
            changed = ExtendToPeriod(pane);
            break;
        default:
            changed = CompleteToPeriod(pane);
            break;
        }
        // The methods return early in several places, so the cache is closed here, where each of
        // those returns arrives.
        view_.EndRowCache();
    }
    if (!changed)
        return false;
    project->NoteScheduleChange();
    // Row mapping and cell texts may both be out of date now, so they are dropped before the
    // broadcast and the repaints can read them.
    view_.Rows().MarkStale();
    view_.PeriodPane().ForgetCellCache();
    const int16_t broadcast = code == c::kPlanToBaseline ? codes::kBaselineChanged : codes::kAssignmentsChanged;
    (void)FinishEdit({.sender = &view_, .code = broadcast, .edited = project});
    view_.PeriodPane().RepaintAll();
    view_.TaskPane().RepaintAll();
    view_.ResourcePane().RepaintAll();
    return true;
}

// ---- The walks --------------------------------------------------------------------------------

namespace {

// Each selected row (by rows) or cell (by cells) of a pane that is neither a totals row nor in
// the value-kind column, with the row it maps to.
template <typename Visit>
void WalkSelection(DistSheetView& view, DistPane& pane, bool byCells, Visit&& visit)
{
    const SelectionBlock& selection = pane.Selection();
    // Only the period pane has a column that stands for no period, so the column test is left out
    // for the other panes.
    const bool periods = &pane == &static_cast<DistPane&>(view.PeriodPane());
    int32_t row = -1;
    int32_t column = -1;
    while (NextSelectedCell(selection, pane.RowCount(), pane.ColumnCount(), row, column, byCells)) {
        const DistRow mapped = view.Rows().MapRow(row);
        if (mapped.totals || (periods && DistPeriodPane::PeriodOfColumn(column) < 0))
            continue;
        visit(mapped, column);
    }
}

bool IsEffortUnits(const DistRow& row) { return row.kind == 1 && row.units; }

}  // namespace

bool DistCommands::PlanToBaseline(DistPane& pane)
{
    BusyPointer busy;
    bool changed = false;
    // What a selection means depends on the pane: tasks in the task pane, whole assignments in the
    // resource pane, and single periods in the period pane. That is why only the last walk goes by
    // cells.
    if (&pane == &static_cast<DistPane&>(view_.TaskPane())) {
        ProjectList* list = OpenProjects();
        if (!list || !DistRowModel::ActiveProject())
            return false;
        (void)view_.MarkSelectedTasks(false, nullptr);
        return list->SetBaselines(true, true, pane.Handle());
    }
    if (&pane == &static_cast<DistPane&>(view_.ResourcePane())) {
        WalkSelection(view_, pane, false, [&](const DistRow& row, int32_t) {
            if (row.assignment) {
                row.assignment->ResetBaseline(true);
                changed = true;
            }
        });
        return changed;
    }
    DistPeriodPane& periods = view_.PeriodPane();
    // Each selected period is copied by itself, so gaps in the selection leave the baseline
    // between them alone.
    WalkSelection(view_, pane, true, [&](const DistRow& row, int32_t column) {
        if (!IsEffortUnits(row) || !row.assignment)
            return;
        const DistSpan span = periods.Periods().Bounds(DistPeriodPane::PeriodOfColumn(column));
        row.assignment->SetBaselineFromPlan(span.start, span.end);
        changed = true;
    });
    return changed;
}

bool DistCommands::BaselineToBcwp(DistPane& pane)
{
    if (&pane != &static_cast<DistPane&>(view_.PeriodPane()))
        return false;
    BusyPointer busy;
    bool changed = false;
    const Assignment* previous = nullptr;
    DistPeriodPane& periods = view_.PeriodPane();
    WalkSelection(view_, pane, false, [&](const DistRow& row, int32_t column) {
        // An assignment can have a units and a cost row of this kind. Without the test against the
        // previous one, selecting both would set the performed work and then take it back.
        if (row.kind != 2 || !row.assignment || row.assignment == previous)
            return;
        previous = row.assignment;
        if (row.task->Is(TaskOption::Subproject))
            return;
        const DistSpan span = periods.Periods().Bounds(DistPeriodPane::PeriodOfColumn(column));
        const DateTime reached = SignedDateMagnitude(row.assignment->WorkPerformedDate());
        // For a period from 10 to 17, work performed up to 10 is moved on to 17. Work that already
        // reaches 12 or 17 is set back to 10.
        row.assignment->SetWorkPerformedToBaselineUntil(span.start < reached ? span.start : span.end);
        changed = true;
    });
    return changed;
}

bool DistCommands::CompleteToPeriod(DistPane& pane)
{
    if (&pane != &static_cast<DistPane&>(view_.PeriodPane()))
        return false;
    bool changed = false;
    const Task* previous = nullptr;
    DistPeriodPane& periods = view_.PeriodPane();
    WalkSelection(view_, pane, false, [&](const DistRow& row, int32_t column) {
        // Rows of one task's assignments can follow each other, and a second pass could undo the
        // first, so the task is handled once per run of rows.
        if (!IsEffortUnits(row) || !row.task || row.task == previous)
            return;
        previous = row.task;
        Task& task = *row.task;
        if (task.Is(TaskOption::Subproject) || task.Is(TaskOption::External))
            return;
        const DistSpan span = periods.Periods().Bounds(DistPeriodPane::PeriodOfColumn(column));
        const DateTime reached = SignedDateMagnitude(task.completedThrough);
        DateTime date = span.end;
        // A task completed through 10 moves on to 17 for a period from 10 to 17, and one completed
        // through 14 goes back to 10. A stored -10 has the same magnitude as 10 but counts as past
        // the start, so it goes to 10 as well.
        if (reached > span.start || (reached == span.start && task.completedThrough < 0))
            date = span.start;
        const DateTime before = task.completedThrough;
        (void)task.SetCompletedThrough(date);
        // The stored date is compared afterwards, since the call may leave it as it was; then
        // nothing is reported as changed.
        changed = changed || task.completedThrough != before;
    });
    return changed;
}

bool DistCommands::ExtendToPeriod(DistPane& pane)
{
    if (&pane != &static_cast<DistPane&>(view_.PeriodPane()))
        return false;
    bool changed = false;
    const Assignment* previous = nullptr;
    DistPeriodPane& periods = view_.PeriodPane();
    WalkSelection(view_, pane, false, [&](const DistRow& row, int32_t column) {
        if (!IsEffortUnits(row) || !row.assignment || row.assignment == previous)
            return;
        previous = row.assignment;
        if (row.task->IsSubprojectOrHammock() || row.task->Is(TaskOption::External))
            return;
        const DistSpan span = periods.Periods().Bounds(DistPeriodPane::PeriodOfColumn(column));
        Assignment& assignment = *row.assignment;
        const bool spread = assignment.HasSpreadRemaining();
        // Without spread remaining work the finish is the period's end. With it, a period from 10
        // to 17 gives 17 if the remaining work starts at 8, and 10 if it starts at 12.
        const DateTime date = !spread || span.start >= assignment.RemainingStart() ? span.end : span.start;
        assignment.SetFinish(date, false);
        changed = true;
    });
    return changed;
}

bool DistCommands::DelayToPeriod(DistPane& pane)
{
    if (&pane != &static_cast<DistPane&>(view_.PeriodPane()))
        return false;
    bool changed = false;
    DistPeriodPane& periods = view_.PeriodPane();
    WalkSelection(view_, pane, false, [&](const DistRow& row, int32_t column) {
        // No previous task is remembered here: the date does not depend on the current delay, so a
        // second row of the same task with the same column sets the same date again.
        if (!IsEffortUnits(row) || !row.task || !row.task->CanEditDelay())
            return;
        const DistSpan span = periods.Periods().Bounds(DistPeriodPane::PeriodOfColumn(column));
        const DateTime earliest = row.task->project ? row.task->project->startDate : 0;
        // A period that begins before the project is raised to the project start, so the delay
        // never points to an earlier date.
        row.task->SetDelayUntil(std::max(span.start, earliest));
        changed = true;
    });
    return changed;
}

// ---- Zoom -------------------------------------------------------------------------------------

bool DistCommands::Zoom(int16_t code)
{
    DistributionSettings& settings = GetDistributionSettings();
    const int16_t scale = settings.calendarScale;
    // One step is taken at a time. At the hour or month end of the scale, or for another code, the
    // wanted scale stays the same and nothing is touched.
    int16_t wanted = scale;
    if (code == dist_commands::kZoomIn && scale > dist_scales::Hour)
        wanted = int16_t(scale - 1);
    else if (code == dist_commands::kZoomOut && scale < dist_scales::Month)
        wanted = int16_t(scale + 1);
    if (wanted == scale)
        return false;
    DistPeriodPane& periods = view_.PeriodPane();
    const int32_t oldLeft = periods.LeftColumn();
    // The date must be taken before the scale changes, because the same column stands for another
    // date afterwards.
    const DateTime leftDate = periods.PeriodStart(oldLeft);
    settings.calendarScale = wanted;
    settings.RefreshCalendarFormat();
    periods.ForgetCellCache();
    // Looking the date up in the new scale keeps the left edge at about the same time, whatever
    // number its column now has.
    const int32_t newLeft = periods.ColumnOfDate(leftDate);
    if (newLeft != oldLeft)
        (void)periods.ScrollToTopLeft(-1, newLeft, true);
    periods.RepaintAll();
    return true;
}
