/*
 * Lists the rows of the Gantt chart as a task spreadsheet and keeps the two in step. The row
 * count, the row lookup and the reverse lookup pass the same settings to the project list, so that
 * they agree on what a row number means; the text, font, height and editing of a cell then start
 * from that lookup. Counts and found rows are cached until ResetRowCache, which a relisting change
 * runs before it repaints. Scrolling is passed on in both directions between sheet and chart. A
 * thin wrapper at the end lends the same sheet to the print jobs.
 */
#include "gantt/gantt_sheet.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "frame/edit_bar.h"
#include "frame/services/frame_services.h"
#include "gantt/gantt_chart.h"
#include "gantt/services/gantt_preferences.h"
#include "grid/default_column_sets.h"
#include "grid/task_sheet_strings.h"
#include "model/project.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "model/undo_store.h"
#include "platform/user/user.h"

using namespace change_codes;

namespace {

// The codes after which the sheet lists its rows again: the chart's, and the sheet fonts.
bool RelistsRows(int16_t code) { return GanttChart::RecountsRowsOn(code) || code == kSheetFontsChanged; }

// Another pane took the focus (all the pane codes but 66).
bool DropsBlockSelection(int16_t code) { return code >= kFirstPaneActive && code <= kLastPaneActive && code != 66; }

}  // namespace

GanttSheet::GanttSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, GanttChart* chart,
                       DrawSurface* pageSurface)
    : ViewTaskSheet(parent, ownerNode, editBar, sheet_kinds::GanttTaskSheet, kFocusCode, Remembered(), pageSurface),
      chart_(chart)
{
    // The projects get one common order before the sheet is set up, so the rows are not first
    // counted under mixed orders.
    if (AllProjects())
        AlignOrderModes();
    // Called here and not in the base constructor because virtual calls reach this class's
    // overrides only once the bases are built; chart_ is set by now too.
    Initialize();
}

GanttSheet::~GanttSheet()
{
    // Runs in this destructor while the overrides still exist; in a base destructor virtual calls
    // would no longer reach them.
    Shutdown();
    // The link is cleared only while it still points here, since another sheet may have linked
    // itself in the meantime. The chart is dereferenced, so it must outlive the sheet.
    if (chart_ && chart_->LinkedSheet() == this)
        chart_->LinkSheet(nullptr);
}

RememberedSheetPosition& GanttSheet::Remembered()
{
    // One position for all Gantt sheets, created on the first call and kept until the program
    // ends.
    static RememberedSheetPosition position;
    return position;
}

ColumnSet* GanttSheet::Columns() { return GetGanttSheetColumns(); }

// ---- The chart's settings ----

bool GanttSheet::AllProjects() const
{
    // With a chart, its own preferences decide, so the sheet lists what that chart draws; the
    // shared preferences serve only a sheet without a chart.
    const GanttPreferences& preferences = chart_ ? chart_->Preferences() : GetGanttPreferences();
    return preferences.allProjects != 0;
}

bool GanttSheet::FullSummary() const
{
    const GanttPreferences& preferences = chart_ ? chart_->Preferences() : GetGanttPreferences();
    // The full summary counts only together with the listing of all projects: fullSummary 1 with
    // allProjects 0 gives false.
    return preferences.allProjects != 0 && preferences.fullSummary != 0;
}

int16_t GanttSheet::OverviewLines() const
{
    const GanttPreferences& preferences = chart_ ? chart_->Preferences() : GetGanttPreferences();
    // The upper limit is the one that overviewNames is checked against before it is indexed; a
    // stored -1 counts as 0 lines.
    return std::clamp<int16_t>(preferences.overviewLines, 0, Project::kOverviewLines);
}

void GanttSheet::AlignOrderModes()
{
    ProjectList* list = OpenProjects();
    if (!list || !list->active)
        return;
    const int16_t mode = list->active->orderMode;
    for (Project* p = list->first; p; p = p->next)
        if (p->orderMode != mode) {
            p->orderMode = mode;
            // -1 marks the count as unknown. Projects already in the active project's order keep
            // their count.
            p->cachedRowCount = -1;
        }
}

// ---- Rows ----

void GanttSheet::ResetRowCache()
{
    ViewTaskSheet::ResetRowCache();
    // The cached row holds task and project pointers, so it must be dropped whenever tasks or
    // projects may have gone, along with the anchors and both counts.
    rowCache_ = RowCache{};
    rowAnchors_.Clear();
    rowCount_ = -1;
    listedRows_ = -1;
    ProjectList* list = OpenProjects();
    if (list && AllProjects())
        for (Project* p = list->first; p; p = p->next)
            p->cachedRowCount = -1;
}

int32_t GanttSheet::ListedRows() const
{
    ProjectList* list = OpenProjects();
    if (!list || !list->active)
        return 0;
    const bool cumulate = GetGlobalPreferences().cumulateParents != 0;
    // As in the chart: a project that lists no task gives no row, not even its overview lines.
    if (!AllProjects() && list->active->VisibleRowCount(cumulate, false, false) == 0)
        return 0;
    return list->TotalRows(OverviewLines(), AllProjects(), cumulate, false, FullSummary());
}

int32_t GanttSheet::RowCount()
{
    if (rowCount_ >= 0)
        return rowCount_;
    // The 0 given without an active project is not cached, so a project opened later is counted on
    // the next call.
    ProjectList* list = OpenProjects();
    if (!list || !list->active)
        return 0;
    listedRows_ = ListedRows();
    // With 12 listed rows the screen gets 13 and a printed page 12; listedRows_ keeps the 12 so
    // that RowInfo can tell the entry row.
    int32_t rows = listedRows_;
    // On the screen one empty row more, in which typing makes a new task.
    if (!IsOffScreen())
        ++rows;
    rowCount_ = rows;
    return rows;
}

TaskRow GanttSheet::RowInfo(int32_t row)
{
    TaskRow info;
    ProjectList* list = OpenProjects();
    if (!list || !list->active || row < 0)
        return info;
    // RowCount fills this count as well, but a row may be asked for before the rows are counted.
    if (listedRows_ < 0)
        listedRows_ = ListedRows();
    // With 12 listed rows, row 12 is the entry row: it gets a project but no task, which is how
    // callers recognize it.
    if (row >= listedRows_) {
        // The entry row (and anything below it) belongs to the active project.
        info.project = list->active;
        return info;
    }
    int16_t overview = -1;
    const bool cumulate = GetGlobalPreferences().cumulateParents != 0;
    // The lambda gives its result in two ways: project, task and overview line go by reference
    // into the locals of this call, and the row worth remembering is its return value. A hint with
    // a negative row means there is none, and TaskAtRow then gets null.
    const RowCache found = rowAnchors_.Find(row, rowCache_, [&](int32_t r, RowCache hint) {
        list->TaskAtRow(info.project, info.task, overview, r, OverviewLines(), AllProjects(), cumulate, false,
                        FullSummary(), hint.row >= 0 ? &hint : nullptr);
        // Only task rows are remembered. An overview row also carries its project's first task,
        // and caching it would tie that task to the wrong row.
        return info.task && overview < 0 ? RowCache{r, info.task, info.project} : RowCache{};
    });
    info.overviewLine = overview;
    if (!info.project)
        info.project = list->active;
    // After an overview row the earlier cached row stays as the hint for the next lookup.
    if (found.row >= 0)
        rowCache_ = found;
    return info;
}

int32_t GanttSheet::RowOfTask(Project* project, Task* task)
{
    ProjectList* list = OpenProjects();
    if (!list || !project || !task)
        return -1;
    return list->RowOfTask(project, task, -1, OverviewLines(), AllProjects(),
                           GetGlobalPreferences().cumulateParents != 0, false, FullSummary());
}

int16_t GanttSheet::IsSummaryRow(Project* project, Task* task)
{
    // With the full summary on, each row that has a project and a task answers 2 without asking
    // the task sheet; the entry row, having no task, still goes there.
    if (FullSummary() && project && task)
        return 2;
    return ViewTaskSheet::IsSummaryRow(project, task);
}

int32_t GanttSheet::MarkSelectedTasks(const SelectionCopy* selection, bool wholeRowsOnly)
{
    // Owns the fetched selection until the method returns, because selection then points into it.
    std::unique_ptr<SelectionCopy> own;
    if (!selection) {
        own = GetSelection();
        selection = own.get();
    }
    if (!selection)
        return ViewTaskSheet::MarkSelectedTasks(nullptr, wholeRowsOnly);
    // The ranges without their overview rows: an overview row's task is its project's first
    // task, which the row does not stand for.
    std::vector<CopiedRange> kept;
    // Each range is cut into pieces at its overview rows. A range of rows 0-6 with overview rows
    // 0, 1 and 4 becomes 2-3 and 5-6, while firstRow stays 0.
    int32_t firstRow = -1;
    const int32_t rows = RowCount();
    for (int16_t r = 0; r < selection->rangeCount; ++r) {
        const CopiedRange& range = selection->ranges[r];
        if (wholeRowsOnly && !range.wholeRows)
            continue;
        if (firstRow < 0)
            firstRow = range.rowFrom;
        CopiedRange piece = range;
        piece.rowFrom = -1;
        // The end is clipped for the lookups only, so that RowInfo is not asked about rows past
        // the last one.
        const int32_t to = std::min(range.rowTo, rows - 1);
        for (int32_t row = std::max(range.rowFrom, 0); row <= to; ++row) {
            const bool overview = RowInfo(row).overviewLine >= 0;
            if (!overview && piece.rowFrom < 0)
                piece.rowFrom = row;
            if (overview && piece.rowFrom >= 0) {
                piece.rowTo = row - 1;
                kept.push_back(piece);
                piece.rowFrom = -1;
            }
        }
        if (piece.rowFrom >= 0) {
            // The last piece takes the range's own end again, even one beyond the last row.
            piece.rowTo = range.rowTo;
            kept.push_back(piece);
        }
    }
    SelectionCopy filtered;
    filtered.currentRow = selection->currentRow;
    filtered.currentColumn = selection->currentColumn;
    // The count is a 16-bit field, so more pieces than it can hold are cut off. With no piece
    // left, the ranges stay null and the task sheet still gets the empty selection, not a null one
    // that could stand for the current selection.
    filtered.rangeCount = int16_t(std::min<size_t>(kept.size(), INT16_MAX));
    if (filtered.rangeCount > 0) {
        filtered.ranges = std::make_unique<CopiedRange[]>(size_t(filtered.rangeCount));
        std::copy_n(kept.begin(), filtered.rangeCount, filtered.ranges.get());
    }
    (void)ViewTaskSheet::MarkSelectedTasks(&filtered, wholeRowsOnly);
    // This is the start of the first range considered, before filtering, so it can be an overview
    // row; it is -1 when no range was considered.
    return firstRow;
}

// ---- Cells ----

FontEntry* GanttSheet::CellFont(int32_t row, int32_t column)
{
    if (!chart_)
        return ViewTaskSheet::CellFont(row, column);
    const TaskRow info = RowInfo(row);
    // Tested before the plain task case, because an overview row carries a task too and would
    // otherwise take that task's font.
    if (info.task && info.overviewLine >= 0)
        return chart_->RowFontEntryOf(chart_->OverviewFontSlot());
    if (info.task)
        return chart_->RowFontEntryOf(chart_->TaskFontSlot(*info.task));
    // Rows without a task, such as the entry row, use the font of slot 0.
    return chart_->RowFontEntryOf(0);
}

std::string GanttSheet::CellText(int32_t row, int32_t column)
{
    const TaskRow info = RowInfo(row);
    if (info.overviewLine < 0)
        return ViewTaskSheet::CellText(row, column);
    // An overview line shows its name in the Task Name column and nothing else.
    if (!info.project || info.overviewLine >= Project::kOverviewLines || ColumnFieldId(column) != TaskField::TaskName)
        return {};
    return info.project->overviewNames[info.overviewLine].Text();
}

int16_t GanttSheet::CellIndent(int32_t row, int32_t column)
{
    // The task that an overview row carries is not the one it shows, so its indent must not be
    // used.
    if (RowInfo(row).overviewLine >= 0)
        return 0;
    return ViewTaskSheet::CellIndent(row, column);
}

BitmapObject* GanttSheet::CellPicture(int32_t row, int32_t column)
{
    if (RowInfo(row).overviewLine >= 0)
        return nullptr;
    return ViewTaskSheet::CellPicture(row, column);
}

int16_t GanttSheet::TitleRowHeight()
{
    if (!chart_)
        return kUnlinkedTitleHeight;
    // As high as the chart's calendar bar, so that the first rows of sheet and chart start level.
    return chart_->AxisHeight();
}

int16_t GanttSheet::RowHeight(int32_t row)
{
    if (!chart_)
        return kUnlinkedRowHeight;
    const TaskRow info = RowInfo(row);
    // The chart computes the height from the same project, task and overview line, so both sides
    // stay aligned row by row. The entry row is passed with the active project and no task.
    GanttRow chartRow;
    chartRow.project = info.project;
    chartRow.task = info.task;
    chartRow.overviewLine = info.overviewLine;
    return chart_->RowHeight(chartRow);
}

// ---- Overview names ----

String* GanttSheet::OverviewNameAt(int32_t row, int32_t column)
{
    const TaskRow info = RowInfo(row);
    if (info.overviewLine < 0 || info.overviewLine >= Project::kOverviewLines || !info.project ||
        ColumnFieldId(column) != TaskField::TaskName)
        return nullptr;
    // Points into the project's own record, so it is valid only as long as the project. CommitCell
    // and ClearCell take null as the sign to leave the cell to the task sheet.
    return &info.project->overviewNames[info.overviewLine];
}

void GanttSheet::SetOverviewName(String& name, Project& project, int32_t row, const char* text, bool edit)
{
    // An unchanged name leaves no undo step and does not mark the project as unsaved; null text
    // counts as empty.
    if (std::strcmp(name.Text(), text ? text : "") == 0)
        return;
    // A typed name is a step of its own; a paste or a clear belongs to the command around it.
    const bool ownStep = edit && !IsPasting();
    UndoManager* opened =
        ownStep ? OpenCommandGroup(task_sheet_strings::kEditOverviewTaskName, kTaskDataChanged) : nullptr;
    (void)RecordUndo<StringUndo>(&name);
    // The undo record above must come first, since it is handed the name while that still holds
    // the old text.
    name = text ? text : "";
    CloseCommandGroup(opened, true);
    (void)RefreshCells(row, -1, row, -1, false);
    // Inside a paste or a clear the project is only marked as unsaved, and the broadcast is left
    // to the surrounding command.
    if (ownStep)
        CommitChange(kTaskDataChanged, -1, &project);
    else
        project.SetSaved(false);
}

bool GanttSheet::CommitCell(const char* text, int32_t row, int32_t column)
{
    String* name = OverviewNameAt(row, column);
    if (!name)
        return ViewTaskSheet::CommitCell(text, row, column);
    // The task sheet ends the edit and stores nothing on an overview line.
    if (!ViewTaskSheet::CommitCell(text, row, column))
        return false;
    // The project is used unchecked because OverviewNameAt gives a name only for a row that has
    // one. This relies on the commit above leaving the listing as it was.
    SetOverviewName(*name, *RowInfo(row).project, row, text, true);
    return true;
}

void GanttSheet::ClearCell(int32_t row, int32_t column)
{
    String* name = OverviewNameAt(row, column);
    if (!name) {
        ViewTaskSheet::ClearCell(row, column);
        return;
    }
    SetOverviewName(*name, *RowInfo(row).project, row, "", false);
}

// ---- Scrolling with the chart ----

void GanttSheet::TopRowChanged(int32_t row)
{
    ViewTaskSheet::TopRowChanged(row);
    // A printed page's chart is placed by its print job, not by the sheet.
    if (chart_ && !IsOffScreen() && chart_->TopRow() != row)
        chart_->ScrollToRow(row);
}

void GanttSheet::ScrollSheetToRow(int32_t row)
{
    // Doing nothing for the row already shown ends the exchange with the chart: a scroll started
    // by TopRowChanged and passed back here does not start another round.
    if (IsClosing() || row == TopRow())
        return;
    (void)ScrollToTopLeft(std::max<int32_t>(row, 0), LeftColumn(), true);
}

// The key takes the same way as one typed into the sheet, as WM_KEYDOWN with a repeat count of 1.
// SendMessage returns only after it has been handled.
void GanttSheet::SheetNavigationKey(uint16_t virtualKey)
{
    if (IsClosing())
        return;
    (void)win::SendMessage(Handle(), win::WM_KEYDOWN, virtualKey, 1);
}

void GanttSheet::TakeSheetFocus()
{
    if (!IsClosing() && !IsOffScreen())
        SetFocus();
}

void GanttSheet::FinishFirstPlacement()
{
    if (placed_ || IsClosing())
        return;
    // Set before placing, so that a call arriving during PlaceAt does not place the sheet a second
    // time.
    placed_ = true;
    PlaceAt(Remembered().topRow, Remembered().leftColumn);
    // The chart gets the row the sheet actually ended on, which need not be the remembered one.
    if (chart_ && !IsOffScreen())
        chart_->ScrollToRow(TopRow());
}

// ---- Changes ----

SheetReaction GanttSheet::ReactionTo(int16_t code)
{
    // The first match wins, so a code that also fits a later test still rebuilds the rows.
    if (RelistsRows(code))
        return SheetReaction::Rebuild;
    if (DropsBlockSelection(code))
        return SheetReaction::SelectNothing;
    if (code == kPaintEnabled)
        return SheetReaction::RepaintPending;
    if (code == kGridLayoutChanged)
        return SheetReaction::Marquee;
    return SheetReaction::None;
}

void GanttSheet::ActiveTaskChanged() { FollowActiveTask(); }

void GanttSheet::Notify(const ChangeRecord& record)
{
    if (IsClosing())
        return;
    const int16_t code = record.code;
    if (record.sender == this) {
        // The sheet's own edit has been committed (schedule included) and repainted by it.
        if (code == kCurrentTaskChanged)
            RepaintForFilter(false);
        return;
    }
    switch (ReactionTo(code)) {
    case SheetReaction::Rebuild: {
        // The change may have brought in a project with another order, or given the active project
        // a new one.
        if (AllProjects())
            AlignOrderModes();
        // The sheet takes its fonts and row heights from the chart, so these are renewed before
        // the repaint, whether or not the chart has had the notice yet. Without an active project
        // the metrics use SheetOrder.
        if (GanttChart::ChangesRowFontsOn(code) && chart_) {
            ProjectList* list = OpenProjects();
            chart_->LoadRowFonts();
            chart_->ComputeBarMetrics(list && list->active ? list->active->orderMode : int16_t(SheetOrder));
        }
        ClearCopyMarquee();
        // Must come before the repaint, which looks the rows up again and would otherwise meet old
        // counts and pointers.
        ResetRowCache();
        if (code == kCurrentTaskChanged)
            RepaintForFilter(false);
        else if (code == kCurrentResourceChanged)
            RepaintForFilter(true);
        else
            (void)RefreshCells(-1, -1, -1, -1, false);
        // In the active sheet the current row decides the active task. Only when the current task
        // itself changed does the sheet first follow that task and then set the active one from
        // the row it reached; an inactive sheet just follows.
        if (IsActive() && code != kCurrentTaskChanged) {
            SetActiveFromRow(CurrentRow(), true);
            break;
        }
        FollowActiveTask();
        if (IsActive() && code == kCurrentTaskChanged)
            SetActiveFromRow(CurrentRow(), true);
        break;
    }
    case SheetReaction::SelectNothing:
        (void)SelectRange(0, -1, -1, -1, -1, false);
        break;
    case SheetReaction::RepaintPending:
        // The qualified call goes straight to the grid's handler, past any override in
        // ViewTaskSheet.
        SheetGrid::Notify(record);
        break;
    case SheetReaction::Marquee:
        ClearCopyMarquee();
        (void)RefreshCells(CurrentRow(), CurrentColumn(), CurrentRow(), CurrentColumn(), false);
        break;
    default:
        break;
    }
}

// ---- The printed sheet ----

GanttPrintedSheet::GanttPrintedSheet(::Window* parent, GanttChart& chart, DrawSurface* page)
    : sheet_(std::make_unique<GanttSheet>(parent, nullptr, EditBarParts{}, &chart, page))
{}

GanttPrintedSheet::~GanttPrintedSheet() = default;

ChildPane& GanttPrintedSheet::Pane() { return *sheet_; }

void GanttPrintedSheet::HideFocusMarks() { sheet_->HideFocusMarks(); }

// The field has the opposite sense: showing the title row writes 0.
void GanttPrintedSheet::ShowTitleRow(bool shown) { sheet_->Overrides().withoutTitleRow = shown ? 0 : 1; }

int16_t GanttPrintedSheet::FittingColumnsWidth(int16_t available)
{
    // A negative width counts as 0. The result is limited before it is narrowed, so 40000 becomes
    // 32767 and not a negative number.
    return int16_t(std::clamp<int32_t>(sheet_->FittingColumnsWidth(std::max<int16_t>(available, 0)), 0, INT16_MAX));
}

void GanttPrintedSheet::ScrollToTopLeft(int32_t row, int32_t column)
{
    (void)sheet_->ScrollToTopLeft(std::max<int32_t>(row, 0), std::max<int32_t>(column, 0), false);
}

void GanttPrintedSheet::Paint() { sheet_->PaintAll(); }

std::unique_ptr<GanttPrintSheet> MakeGanttPrintSheet(::Window* parent, GanttChart& chart, DrawSurface* page)
{
    // The caller owns the sheet and must destroy it before the chart, which the sheet's destructor
    // still uses.
    return std::make_unique<GanttPrintedSheet>(parent, chart, page);
}
