/*
 * Edits inflation dates and rates in a grid that works on a private copy of the global schedule.
 * The dialog fills the copy first, then builds the grid on a reference to it, so the copy must
 * outlive the grid. Typed text reaches SetCellText, which changes the copy through CommitDate or
 * CommitRate, and CellChanged refits the rows to the dates. OK takes the open edit, assigns the
 * copy to the global schedule and announces the change; Cancel just closes.
 */
#include "resource/dialogs/inflation_schedule_dialog.h"

#include "calendar/date_text.h"
#include "calendar/duration_text.h"
#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/string.h"
#include "draw/window_helpers.h"
#include "frame/services/frame_services.h"
#include "model/edit_commit.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

#include <vector>

namespace ids = InflationDialogIds;

namespace {

const char* const kTableLetters[InflationSchedule::kTableCount] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};

// The date column is as wide as "X12/22/92", each rate column as "X999.99%": the weights are
// those widths in characters.
std::vector<GridColumn> InflationColumns()
{
    std::vector<GridColumn> columns;
    // The date must stay column 0 with the letters after it in order, since LetterOfColumn and the
    // cell methods count on that layout.
    columns.push_back({ids::kDateHead, 9, false, false, nullptr, false});
    for (const char* letter : kTableLetters)
        columns.push_back({0, 8, false, false, letter, true});
    return columns;
}

// Column 1 gives 'A' and column 10 gives 'J'. Column 0 is the date and must not be passed: it
// would give '@'.
char LetterOfColumn(int16_t column) { return char('A' + column - 1); }

// A whole text read by a parser that answers the characters it used.
bool UsedWhole(int16_t used, const String& text) { return used > 0 && used >= text.Length(); }

}  // namespace

// ---- The grid ----

InflationGrid::InflationGrid(DialogWindow& dialog, const DialogGridPlace& place, InflationSchedule& copy)
    : DialogGridTable(dialog, place, 1, InflationColumns()), copy_(copy)
{
    FitRows();
}

void InflationGrid::FitRows()
{
    // No dates give 1 row and 19 dates give 20. A full list of 20 also gives 20, with no empty row
    // left.
    const int16_t dates = copy_.Dates().Count();
    SetRowCount(dates < kMaxRows ? int16_t(dates + 1) : kMaxRows);
}

std::string InflationGrid::GetCellText(int16_t row, int16_t column) const
{
    // The empty last row has no entry in the date list, so it must be turned away before At(row).
    if (!RowHasDate(row))
        return {};
    const DateTime date = copy_.Dates().At(row);
    // Dates are held in minutes, while FormatDate takes a day number, hence the division.
    String text;
    if (column == 0)
        FormatDate(date / MinutesPerDay, text, false);
    else
        FormatPercent(copy_.RateOn(LetterOfColumn(column), date), text);
    return text.Text();
}

Result InflationGrid::SetCellText(int16_t row, int16_t column, const std::string& text)
{
    // A commit answers 0 when the text is taken or dropped, and otherwise the id of the message to
    // show.
    const uint16_t refusal = column == 0 ? CommitDate(row, text) : CommitRate(row, column, text);
    if (refusal != 0)
        ShowError(refusal, Handle());
    return 0;
}

Result InflationGrid::CommitDate(int16_t row, const std::string& typed)
{
    String text(typed.c_str());
    text.Trim();
    // Clearing the date of a filled row removes that date from the schedule; on the empty row it
    // does nothing.
    if (text.IsBlank()) {
        if (RowHasDate(row))
            copy_.RemoveDate(copy_.Dates().At(row));
        return 0;
    }
    int32_t day = -1;
    // The parser must use the whole text. If it stops after the 8 characters of "12/22/92" in
    // "12/22/92x", 8 is less than 9 and the text is refused.
    if (!UsedWhole(ParseDate(text, day), text) || day < 0)
        return ids::kNotADate;
    const DateTime date = DateTime(day) * MinutesPerDay;
    int16_t at = -1;
    // Retyping a row's own date finds that same row and changes nothing; a date held by another
    // row is refused, so dates stay unique.
    if (copy_.Dates().Contains(date, at))
        return at == row ? 0 : ids::kDateExists;
    // A filled row moves its date, the empty row adds one. The empty row exists only while there
    // are fewer than 20 dates, so AddDate has room.
    if (RowHasDate(row))
        copy_.ChangeDate(copy_.Dates().At(row), date);
    else
        copy_.AddDate(date);
    return 0;
}

Result InflationGrid::CommitRate(int16_t row, int16_t column, const std::string& typed)
{
    // Text typed on the empty last row has no date to go with: it is dropped.
    if (!RowHasDate(row))
        return 0;
    String text(typed.c_str());
    text.Trim();
    double rate = 0.0;
    if (!UsedWhole(ParsePercent(text, rate), text))
        return ids::kNotAPercent;
    // Rates are fractions, so the limits are -99.9949% and 999.9949%. Rounded to two decimals they
    // stay within -99.99% and 999.99%, which fits the column width.
    if (rate < kLowestRate || rate > kHighestRate)
        return ids::kRateOutOfRange;
    copy_.SetRate(LetterOfColumn(column), copy_.Dates().At(row), rate);
    return 0;
}

void InflationGrid::CellChanged(int16_t, int16_t)
{
    // A date added, moved or removed reorders the rows below it: the grid is drawn again.
    FitRows();
}

// ---- The dialog ----

InflationScheduleDialog::InflationScheduleDialog(::Window* owner, ChangeNode* parentNode)
    : StandardDialog(owner, ids::kDialog, parentNode), useInflation_(this, ids::kUseInflation)
{
    // The copy must be filled before the grid is made, because the grid's constructor sizes its
    // rows from the copy's dates.
    if (const InflationSchedule* global = InflationSchedule::Global())
        copy_.Assign(*global);
    useInflation_.SetCheck(copy_.UseInflation() ? 1 : 0);
    DialogGridPlace place;
    place.gridId = ids::kGrid;
    place.area = ControlArea(Handle(), ids::kGridPlace);
    const win::RECT bar = ControlArea(Handle(), ids::kEditBarPlace);
    place.barAt = win::POINT{bar.left, bar.top};
    place.fieldId = ids::kCellField;
    place.visibleRows = InflationGrid::kMaxRows;
    grid_ = std::make_unique<InflationGrid>(*this, place, copy_);
    (void)grid_->Create();
    // Puts the grid right behind the check box in the window order, which is also the Tab order.
    // The flags leave its place and size alone.
    if (grid_->isValid())
        win::SetWindowPos(grid_->Handle(), useInflation_.Handle(), 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
    EnableHelp(true);
}

// The reset clears grid_ before the grid is deleted, so an edit event sent meanwhile finds null in
// EditChange.
InflationScheduleDialog::~InflationScheduleDialog() { grid_.reset(); }

long InflationScheduleDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    switch (uint16_t(event.GetControlID())) {
    case win::IDOK:
        // An open cell edit is taken first, as if the user had pressed Enter.
        grid_->CommitEdit();
        copy_.SetUseInflation(useInflation_.isChecked());
        // The global schedule must hold the new rates before FinishEdit announces them, since the
        // views compute from it.
        if (InflationSchedule* global = InflationSchedule::Global())
            global->Assign(copy_);
        EndDlg(win::IDOK);
        // The schedule belongs to the resource table, which the main frame marks unsaved on
        // this code; the views compute their costs anew.
        (void)FinishEdit({.sender = this, .code = change_codes::kResourceDataChanged});
        break;
    case win::IDCANCEL:
        EndDlg(0);
        break;
    case ids::kHelpButton:
        HelpRequest(event);
        break;
    default:
        break;
    }
    return 0;
}

long InflationScheduleDialog::EditChange(const ControlEvt& event)
{
    // The grid is made late in the constructor and dropped first in the destructor, so events can
    // come without one.
    if (grid_ && grid_->TakeControlEvent(event, false))
        return 0;
    return StandardDialog::EditChange(event);
}

long InflationScheduleDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

int16_t RunInflationSchedule(::Window* owner)
{
    InflationScheduleDialog dialog(owner);
    return dialog.Show();
}
