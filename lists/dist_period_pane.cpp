/*
 * Shows and edits assignment values by period, one column per calendar period, with an optional
 * leading column naming each row's kind. Painting and hit tests go through Contents, which maps
 * the row, asks DistCellContents for the cell and remembers the last one during a paint. Typed
 * text goes through CommitCell to DistCellEntry; a single edit repaints just the affected rows and
 * leaves its broadcast pending. PayPendingBroadcast sends it later, and has to run before dialogs
 * or insertions that work on the same assignments. Double-clicks open a breakdown of the period
 * where there is one, otherwise Preferences.
 */
#include "lists/dist_period_pane.h"

#include <algorithm>

#include "calendar/calendar.h"
#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "draw/settings_fonts.h"
#include "frame/command_ids.h"
#include "frame/preferences_dialog.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "gantt/services/time_axis_settings.h"
#include "gantt/time_scale_labels.h"
#include "grid/services/sheet_grid_services.h"
#include "grid/task_filter_tests.h"
#include "lists/detailed_effort_dialogs.h"
#include "lists/dist_cell_entry.h"
#include "lists/dist_field_panes.h"
#include "lists/dist_sheet_view.h"
#include "lists/list_strings.h"
#include "model/edit_commit.h"
#include "model/project.h"
#include "model/task.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/resource.h"
#include "resource/value_kind.h"

namespace {

constexpr int16_t kTotalCostTextLimit = 32;
constexpr int16_t kTitleCentred = 1;

int16_t HundredthsToPixels(int16_t hundredths, int16_t perInch)
{
    // Adding 50 rounds to the nearest pixel: 83 hundredths at 96 pixels per inch is (7968 + 50) /
    // 100 = 80.
    return int16_t(std::clamp<int32_t>((int32_t(hundredths) * perInch + 50) / 100, 0, INT16_MAX));
}

}  // namespace

DistPeriodPane::DistPeriodPane(DistSheetView& view, const EditBarParts& editBar, DrawSurface* pageSurface)
    : DistPane(view, dist_focus_codes::PeriodPane, true, editBar, pageSurface), periods_(pageSurface == nullptr)
{
    // The anchor and left date start at the beginning of the range, so Reanchor does nothing until
    // that start moves.
    Initialize();
    anchorStart_ = periods_.Range().start;
    leftDate_ = anchorStart_;
}

DistPeriodPane::~DistPeriodPane() { Shutdown(); }

DateTime DistPeriodPane::PeriodStart(int32_t column)
{
    // The kind column has no period of its own, so it answers with the start of the first one.
    return periods_.Bounds(std::max(PeriodOfColumn(column), 0)).start;
}

int32_t DistPeriodPane::ColumnOfDate(DateTime date)
{
    // Period indexes skip the kind column: with it shown, period 3 stands in column 4. A negative
    // result becomes column 0.
    const int32_t column = periods_.IndexOfDate(date) + (HasKindColumn() ? 1 : 0);
    return std::max(column, 0);
}

int32_t DistPeriodPane::ColumnCount() { return periods_.Count() + (HasKindColumn() ? 1 : 0); }

int16_t DistPeriodPane::ColumnWidth(int32_t column)
{
    // All period columns share one stored width, so resizing one resizes them all.
    const DistributionSettings& settings = GetDistributionSettings();
    const int16_t perInch = int16_t(GetPixelsPerInch().X());
    const bool kind = HasKindColumn() && column == 0;
    return HundredthsToPixels(kind ? settings.headerWidth : settings.calendarWidth, perInch);
}

bool DistPeriodPane::SetColumnWidth(int32_t column, int16_t pixels)
{
    const int16_t perInch = int16_t(GetPixelsPerInch().X());
    if (perInch <= 0 || pixels <= 0)
        return false;
    // A change of more than 4 pixels snaps to the nearest multiple of 8, so 77 becomes 80; a
    // smaller one is kept exactly, allowing fine adjustment.
    if (std::abs(pixels - ColumnWidth(column)) > 4)
        pixels = int16_t((pixels + 4) / 8 * 8);
    // Stored in hundredths of an inch, at least 1, so a width snapped down to 0 pixels still
    // leaves a valid setting.
    const int16_t hundredths = int16_t(std::clamp<int32_t>(int32_t(pixels) * 100 / perInch, 1, INT16_MAX));
    DistributionSettings& settings = GetDistributionSettings();
    (HasKindColumn() && column == 0 ? settings.headerWidth : settings.calendarWidth) = hundredths;
    GetGeneralSettings().preferencesSaved = 0;
    RepaintAll();
    return true;
}

FontEntry* DistPeriodPane::ColumnTitle(int32_t column, std::string& text)
{
    if (HasKindColumn() && column == 0) {
        text = LoadResText(dist_strings::kKindTitle);
        return HeaderFont();
    }
    // Without an active project the label is still built, with 0 for both project dates.
    const Project* project = DistRowModel::ActiveProject();
    const TimeAxisSettings& axis = GetTimeAxisSettings();
    String label;
    FormatTimeScaleLabel(label, GetDistributionSettings().calendarFormat, PeriodStart(column), axis.StartYearOn,
                         project ? project->startDate : 0, project ? project->finishDate : 0, axis.ReferenceDate,
                         AllPeriodCalendar);
    text = label.Text();
    return HeaderFont();
}

int16_t DistPeriodPane::ColumnAlignment(int32_t row, int32_t column)
{
    if (row < 0)
        return HasKindColumn() && column == 0 ? int16_t(0) : kTitleCentred;
    return HasKindColumn() && column == 0 ? int16_t(0) : int16_t(2);
}

// Text, font, brush and pen of a cell are asked for separately, so the last cell is kept while the
// view's row cache is on and computed once for all of them. The reference returned points at that
// single slot and the next call may overwrite it; copy what must last.
const DistCell& DistPeriodPane::Contents(int32_t row, int32_t column)
{
    const bool painting = View().Rows().RowCacheOn();
    if (painting && row == cachedRow_ && column == cachedColumn_)
        return cachedCell_;
    const DistRow mapped = View().Rows().MapRow(row);
    if (HasKindColumn() && column == 0) {
        cachedCell_ = DistCell{};
        cachedCell_.text = mapped.kind ? DistCellContents::KindName(mapped.kind, mapped.units, true) : "";
    } else {
        cachedCell_ = DistCellContents::Of(mapped, PeriodOfCell(column), !IsOffScreen(), painting);
    }
    // Outside a paint the slot is marked -2, which matches no cell, so a value computed then is
    // never reused.
    cachedRow_ = painting ? row : -2;
    cachedColumn_ = painting ? column : -2;
    return cachedCell_;
}

std::string DistPeriodPane::CellText(int32_t row, int32_t column) { return Contents(row, column).text; }

FontEntry* DistPeriodPane::CellFont(int32_t row, int32_t column)
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    if (!fonts)
        return nullptr;
    switch (Contents(row, column).font) {
    case DistCellFont::Complete:
        return fonts->CompleteDistributionFont();
    case DistCellFont::Mixed:
        return fonts->MixedDistributionFont();
    default:
        return fonts->SpreadsheetDataFont();
    }
}

int16_t DistPeriodPane::CellBrush(int32_t row, int32_t column)
{
    return Contents(row, column).grey ? View().GreyBrush() : int16_t(0);
}

int16_t DistPeriodPane::CellTextPen(int32_t row, int32_t column)
{
    return Contents(row, column).green ? View().GreenPen() : int16_t(0);
}

bool DistPeriodPane::IsCellReadOnly(int32_t row, int32_t column)
{
    if (HasKindColumn() && column == 0)
        return true;
    return DistCellContents::IsReadOnly(View().Rows().MapRow(row), PeriodOfCell(column));
}

int16_t DistPeriodPane::TextLimit(int32_t, int32_t) { return kTotalCostTextLimit; }

bool DistPeriodPane::CommitCell(const char* text, int32_t row, int32_t column)
{
    (void)EditSheet::CommitCell(text, row, column);
    // A read-only cell counts as accepted though nothing is stored; false is kept for text that
    // the entry code refuses.
    if (IsCellReadOnly(row, column))
        return true;
    if (HasKindColumn() && column == 0)
        return true;
    const DistRow mapped = View().Rows().MapRow(row);
    const bool pasting = IsPasting();
    const DistEntryResult result = DistCellEntry::Commit(mapped, periods_, PeriodOfColumn(column), text, pasting);
    // Refused text returns false; accepted text that changed nothing returns true with no
    // reschedule, broadcast or repaint.
    if (!result.accepted || result.changedKind == 0)
        return result.accepted;
    Project* project = DistRowModel::ActiveProject();
    ForgetCellCache();
    if (pasting) {
        // The end of the paste reschedules, broadcasts and repaints once.
        (void)FinishEdit({.sender = nullptr, .code = 0, .edited = project});
        return true;
    }
    // With a task filter on, the broadcast goes out at once and the whole pane is repainted,
    // instead of single rows with the broadcast deferred.
    if (!TaskFilterIsAllTasks()) {
        (void)FinishEdit({.sender = this, .code = change_codes::kAssignmentsChanged, .edited = project});
        RepaintAll();
        return true;
    }
    // The edit is finished now but without a sender or code; the flag records that the broadcast
    // is still owed.
    pendingBroadcast_ = true;
    (void)FinishEdit({.sender = nullptr, .code = 0, .edited = project});
    // An assignment to the placeholder resource is looked up as null, meaning no resource.
    const Resource* resource = mapped.assignment && mapped.assignment->resource != PlaceholderResource()
                                   ? mapped.assignment->resource
                                   : nullptr;
    const int32_t first = View().Rows().FirstRowOf(mapped.task, resource);
    // An effort edit touches only the effort row; any other changed kind repaints both the
    // baseline and the work-performed rows.
    if (result.changedKind == ValueKind::Effort) {
        RepaintRowsOfKind(first, ValueKind::Effort);
    } else {
        RepaintRowsOfKind(first, ValueKind::Baseline);
        RepaintRowsOfKind(first, ValueKind::WorkPerformed);
    }
    return true;
}

void DistPeriodPane::RepaintRowsOfKind(int32_t firstRow, int16_t kind)
{
    // KindOfRow counts from 1 while grid rows count from 0: with the block starting at row 12, its
    // third kind is on row 12 + 3 - 1 = 14.
    for (int16_t n = 1; n <= DistRowModel::ShownRows(); ++n)
        if (DistRowModel::KindOfRow(n).kind == kind)
            RepaintRow(firstRow + n - 1);
}

void DistPeriodPane::ClearCell(int32_t row, int32_t column)
{
    // Clearing is a commit of the one-character clear mark, so it obeys the same read-only, paste
    // and repaint rules as typing.
    const char clear[2] = {kDistClearMark, 0};
    (void)CommitCell(clear, row, column);
}

void DistPeriodPane::PayPendingBroadcast()
{
    if (!pendingBroadcast_)
        return;
    // Reset before broadcasting, so a nested call triggered by the broadcast returns at once. No
    // project is passed, because the commit that set the flag already did so.
    pendingBroadcast_ = false;
    (void)FinishEdit({.sender = this, .code = change_codes::kAssignmentsChanged});
    RepaintAll();
}

void DistPeriodPane::BeginPaste(bool rows)
{
    EditSheet::BeginPaste(rows);
    BeginPasteErrors();
}

void DistPeriodPane::EndPaste(bool rows)
{
    // Undoes BeginPaste in reverse order: the error collection ends before the base class closes
    // the paste.
    EndPasteErrors();
    EditSheet::EndPaste(rows);
    // Only the view's own period pane settles an earlier edit here; the call after it covers the
    // cells just pasted.
    if (&View().PeriodPane() == this)
        PayPendingBroadcast();
    (void)FinishEdit(
        {.sender = this, .code = change_codes::kAssignmentsChanged, .edited = DistRowModel::ActiveProject()});
    ForgetCellCache();
    RepaintAll();
}

// Keeps the date rather than the column, since column numbers shift when the range gets a new
// start.
void DistPeriodPane::LeftColumnChanged(int32_t column) { leftDate_ = PeriodStart(column); }

// Keeps the same dates in view after the range start has moved; returns false when it has not.
bool DistPeriodPane::Reanchor()
{
    const DistSpan range = periods_.Range();
    if (range.start == anchorStart_)
        return false;
    const DateTime date = std::clamp(leftDate_, range.start, range.end);
    // Taken while the grid still holds its old column numbers. With the current column 7 and left
    // column 4 the distance is 3, so a new left column 10 puts the current cell in column 13.
    const int32_t distance = CurrentColumn() - LeftColumn();
    const int32_t left = ColumnOfDate(date);
    anchorStart_ = range.start;
    (void)SetCurrentCell(std::max(CurrentRow(), int32_t(0)), left + std::max(distance, int32_t(0)), false);
    (void)ScrollToTopLeft(-1, left, true);
    // LeftColumnChanged would reduce the date to its period's start; putting the exact date back
    // stops repeated reanchoring from drifting.
    leftDate_ = date;
    return true;
}

void DistPeriodPane::EditMenuInit(win::HMENU bar)
{
    EditSheet::EditMenuInit(bar);
    win::EnableMenuItem(bar, menu_items::Clear, win::MF_BYCOMMAND | win::MF_ENABLED);
}

bool DistPeriodPane::Command(int16_t commandId)
{
    namespace names = assignment_pane_strings;
    // Used when the selection or clipboard does not allow the command: it beeps and reports the
    // command as not carried out.
    auto refuse = [] {
        win::MessageBeep(0);
        return false;
    };
    switch (commandId) {
    case int16_t(buttons::Cut):
    case int16_t(buttons::Copy): {
        const bool cut = commandId == int16_t(buttons::Cut);
        if (!CanCopy())
            return refuse();
        UndoGroupScope group(cut ? names::kCutData : names::kCopyData, change_codes::kAssignmentsChanged);
        if (cut)
            Cut();
        else
            Copy();
        return true;
    }
    case int16_t(buttons::Paste): {
        if (!CanPaste())
            return refuse();
        {
            // The inner block closes the undo group before the last copy command is recorded.
            UndoGroupScope group(names::kPasteData, change_codes::kAssignmentsChanged);
            Paste();
        }
        SetLastCopyCommand(kLastCopyWasCopy);
        return true;
    }
    case int16_t(kClearCommandId): {
        {
            UndoGroupScope group(names::kClearData, change_codes::kAssignmentsChanged);
            Clear(nullptr);
        }
        // The broadcast below also covers any edit still pending, including those the clearing
        // itself made, so the flag is dropped instead of paid.
        pendingBroadcast_ = false;
        (void)FinishEdit(
            {.sender = this, .code = change_codes::kAssignmentsChanged, .edited = DistRowModel::ActiveProject()});
        ForgetCellCache();
        RepaintAll();
        return true;
    }
    case int16_t(buttons::InsertBefore):
    case int16_t(buttons::InsertAfter):
        if (!DistRowModel::ActiveProject())
            return false;
        // Any edit still owed is broadcast first, so the insertion does not start with listeners
        // out of date.
        PayPendingBroadcast();
        InsertAssignmentsAt(View(), *this, commandId == int16_t(buttons::InsertAfter));
        ForgetCellCache();
        return true;
    default:
        return DistPane::Command(commandId);
    }
}

// ---- Double-clicks ----------------------------------------------------------------------------

void DistPeriodPane::OpenPreferences()
{
    constexpr int16_t kDistributionPage = 14;
    (void)RunPreferencesDialog(this, this, view_types::DistributionSpreadsheet, kDistributionPage);
}

void DistPeriodPane::CellDoubleClick(int32_t row, int32_t column)
{
    // A negative row or column is a title. The kind column does nothing, and a period cell without
    // a breakdown falls back to Preferences.
    if (row < 0 || column < 0) {
        OpenPreferences();
        return;
    }
    const int32_t period = PeriodOfColumn(column);
    if (period < 0)
        return;
    const DistRow mapped = View().Rows().MapRow(row);
    if (!ShowDetailedEffort(mapped, periods_.Bounds(period)))
        OpenPreferences();
}

// Returns true once a dialog has been shown, even if the user cancelled it, and false when the
// cell has nothing to split, which makes the caller open Preferences.
bool DistPeriodPane::ShowDetailedEffort(const DistRow& row, DistSpan period)
{
    const DateTime s = period.start;
    const DateTime e = period.end;
    if (row.totals && row.kind == ValueKind::Effort) {
        DetailedEffortViewDialog totals(this, this, s, e, GetDistributionSettings().totalsUnit);
        // Values 0 and 2 must both be positive; with either side empty there is no split to show.
        if (totals.Current()[0] <= 0.0 || totals.Current()[2] <= 0.0)
            return false;
        (void)totals.Show();
        return true;
    }
    Assignment* assignment = row.assignment;
    if (row.totals || !assignment || !row.task)
        return false;
    Task& task = *row.task;
    if (row.kind == ValueKind::Effort) {
        if (DistCellContents::EffortState(row, period) != 2)
            return false;
        // The completed part runs from the period start to this date and the remaining part from
        // remainingStart to the period end. The stored date may carry a sign, which is stripped
        // first.
        const DateTime actualTo = SignedDateMagnitude(task.completedThrough);
        // Subproject tasks get a view-only dialog, so no edit has to be finished afterwards.
        if (task.Is(TaskOption::Subproject)) {
            const DetailedEffortValues values{
                assignment->ValueInRange(ValueKind::Actual, true, s, actualTo),
                assignment->ValueInRange(ValueKind::Actual, false, s, actualTo),
                assignment->ValueInRange(ValueKind::Remaining, true, task.remainingStart, e),
                assignment->ValueInRange(ValueKind::Remaining, false, task.remainingStart, e)};
            DetailedEffortViewDialog view(this, this, values, DistCellContents::DisplayUnit(*assignment));
            (void)view.Show();
            return true;
        }
        // Settled before the dialog opens, because the dialog works on the same assignment and may
        // lead to a broadcast of its own.
        PayPendingBroadcast();
        int16_t result = 0;
        if (assignment->unitsMode == UnitsMode::Spreadsheet) {
            DetailedEffortBothDialog dialog(this, this, *assignment, s, actualTo, task.remainingStart, e);
            result = dialog.Show();
        } else {
            DetailedEffortActualDialog dialog(this, this, *assignment, s, actualTo, task.remainingStart, e);
            result = dialog.Show();
        }
        // Only result 1 finishes the edit and repaints; all three panes are redrawn, since the
        // field panes can show values of the same assignment.
        if (result == 1) {
            (void)FinishEdit({.sender = this, .code = change_codes::kAssignmentsChanged, .edited = task.project});
            ForgetCellCache();
            View().TaskPane().RepaintAll();
            View().ResourcePane().RepaintAll();
            RepaintAll();
        }
        return true;
    }
    if (row.kind != ValueKind::Baseline)
        return false;
    // The baseline splits only where the work performed ends strictly inside the period. With 10
    // units before it, 8 in it and 13 performed, 3 are completed and 5 are not; at exactly 10 or
    // 18 performed there is no split.
    const double performed = assignment->WorkPerformedUnits();
    const double before = assignment->ValueInRange(ValueKind::Baseline, true, 0, s);
    const double inPeriod = assignment->ValueInRange(ValueKind::Baseline, true, s, e);
    if (!(before < performed && performed < before + inPeriod))
        return false;
    const double completed = performed - before;
    const double uncompleted = before + inPeriod - performed;
    // Units and cost alternate, completed first. Each cost is taken from where its share begins in
    // the baseline: after 10 units for the completed 3, after 13 for the other 5.
    const DetailedEffortValues values{completed, assignment->BaselineCostOfWork(before, completed), uncompleted,
                                      assignment->BaselineCostOfWork(performed, uncompleted)};
    DetailedEffortViewDialog split(this, this, *assignment, values);
    (void)split.Show();
    return true;
}
