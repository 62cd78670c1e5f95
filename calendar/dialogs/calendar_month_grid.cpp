/*
 * Draws one month of a calendar as six rows of seven days under a weekday row and a title, and
 * lets the user select and change days or weekdays. DrawMonth fills cellDays_, the map from cells
 * to days that hit testing, dates and selection rely on, so input is ignored until Expose has
 * painted. Mouse input sets mode_, anchor_ and end_; ApplyDayState then changes the calendar for
 * that selection and repaints it. The host is told of the selection through ShowDay, and its typed
 * but unapplied hours are dealt with before a click moves the selection.
 */
#include "calendar/dialogs/calendar_month_grid.h"

#include <algorithm>
#include <cstdio>

#include "calendar/calendar.h"
#include "calendar/dialogs/calendar_dialog_ids.h"
#include "calendar/calendar_string_ids.h"
#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "core/res_message.h"
#include "core/string.h"
#include "draw/brush_table.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/dialog_window.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/user.h"

namespace {

// The colours of the brush table's entries the grid uses, for when no table exists.
Color FallbackColor(int16_t brush)
{
    switch (brush) {
    case CalendarMonthGrid::kSpecialHoursBrush:
        return Color(192, 192, 192);
    case CalendarMonthGrid::kNonWorkingBrush:
        return Color(127, 127, 127);
    case CalendarMonthGrid::kFrameBrush:
        return Color(0, 0, 0);
    default:
        return Color(255, 255, 255);
    }
}

// Both working states count alike here, whether the work comes from the standard week or from an
// exception. The double click uses this to decide which way to toggle.
bool Works(int16_t state) { return state == WorkingByWeek || state == WorkingByException; }

int16_t StateBrush(int16_t state)
{
    switch (state) {
    case WorkingByWeek:
        return CalendarMonthGrid::kStandardDayBrush;
    case WorkingByException:
        return CalendarMonthGrid::kSpecialHoursBrush;
    default:
        return CalendarMonthGrid::kNonWorkingBrush;
    }
}

// The shown month brought into 1..12, the year carrying the rest: the month index may run
// past either end of the year while the grid is stepped.
struct MonthOfYear {
    // An index counted from 1980, not a calendar year; DrawTitle converts it for display.
    int16_t year;
    int16_t month;
    // The day number of the month's first day.
    int32_t FirstDay() const { return 365 * int32_t(year) + (year + 3) / 4 + DaysBeforeMonth(year, month); }
};

// Month 13 becomes month 1 of the next year. Month 0 takes the second branch: (0 - 12) / 12 takes
// one year off and 0 % 12 + 12 gives December.
MonthOfYear NormalizedMonth(int16_t year, int16_t month)
{
    if (month >= 1)
        return {int16_t(year + (month - 1) / 12), int16_t((month - 1) % 12 + 1)};
    return {int16_t(year + (month - 12) / 12), int16_t(month % 12 + 12)};
}

}  // namespace

CalendarMonthGrid::CalendarMonthGrid(DialogWindow* dialog, MonthGridHost* host, int16_t width, int16_t height,
                                     int16_t x, int16_t y)
    : ChildAppWindow(dialog, nullptr, 0), host_(host)
{
    EnableBorder(false);
    // At least one pixel each way, because CellAt divides by both sizes. The pixel taken off the
    // width is the closing grid line: a width of 211 gives columns of 30 and a grid of 7 * 30 + 1.
    cellWidth_ = int16_t(std::max(1, (width - 1) / 7));
    cellHeight_ = int16_t(std::max(1, (height - 66) / 6));
    const int16_t w = cellWidth_;
    const int16_t h = cellHeight_;
    const int16_t dayTop = int16_t(6 * h + 1);
    // Vertical positions grow upwards, so the day cells lie at the bottom, the weekday row above
    // them and the title on top.
    dayArea_ = Rectangle(0, 0, int16_t(7 * w + 1), dayTop);
    weekdayRow_ = Rectangle(0, dayTop, int16_t(7 * w + 1), kWeekdayRowHeight);
    titleRow_ = Rectangle(0, int16_t(dayTop + kWeekdayRowHeight), int16_t(7 * w + 1), kTitleRowHeight);
    whole_ = Rectangle(0, 0, int16_t(7 * w + 1), int16_t(6 * h + 46));
    ChangePosition(Point(x, y));
    ChangeSize(whole_.Size());

    const int32_t today = TodayAsDateMinutes() / MinutesPerDay;
    const CalendarDate date = DayNumberToDate(today < 0 ? 0 : today);
    shownYear_ = date.yearIndex;
    shownMonth_ = date.month;
    initialDay_ = date.day;
    // Together with initialDay_ this makes the first DrawMonth in day mode select today.
    selectInitialDay_ = 1;
    needsFullPaint_ = 1;
    EnableHelp(true);
}

// Setting the flag also shuts out keys and mouse until the next Expose, since cellDays_ may still
// describe the month painted before.
void CalendarMonthGrid::MarkForFullPaint()
{
    needsFullPaint_ = 1;
    RePaint();
}

// ---- Geometry --------------------------------------------------------------------------------

Rectangle CalendarMonthGrid::CellRect(int16_t cell) const
{
    const int16_t column = int16_t(cell % 7);
    const int16_t row = int16_t(cell / 7);
    // Row 0 is the top week, so the row is counted down from 5 to get its height above the bottom.
    // With cells 20 high, cell 0 starts at 101 and cell 35 at 1. The added and subtracted pixels
    // keep the cell clear of the grid lines.
    return Rectangle(int16_t(column * cellWidth_ + 1), int16_t((5 - row) * cellHeight_ + 1), int16_t(cellWidth_ - 1),
                     int16_t(cellHeight_ - 1));
}

Rectangle CalendarMonthGrid::WeekdayRect(int16_t weekday) const
{
    return Rectangle(int16_t(weekday * cellWidth_ + 1), weekdayRow_.Bottom(), int16_t(cellWidth_ - 1),
                     kWeekdayRowHeight);
}

// Leaves out the one-pixel border in which Frame draws, so that a fill of the inside keeps the
// frame.
Rectangle CalendarMonthGrid::Inset(const Rectangle& area)
{
    return Rectangle(int16_t(area.Left() + 1), int16_t(area.Bottom() + 1), int16_t(area.Width() - 2),
                     int16_t(area.Height() - 2));
}

int16_t CalendarMonthGrid::RegionAt(Point where) const
{
    if (dayArea_.PtInRect(where))
        return 0;
    if (weekdayRow_.PtInRect(where))
        return 1;
    if (titleRow_.PtInRect(where))
        return 2;
    return -1;
}

// Returns a cell index in day mode and a weekday from 0 to 6 in weekday mode, or -1 when the point
// lies outside the area belonging to that mode.
int16_t CalendarMonthGrid::CellAt(Point where, int16_t mode) const
{
    if (mode == kDays && dayArea_.PtInRect(where)) {
        // Points on the outermost grid lines are drawn into the nearest column.
        const int16_t column = int16_t(std::min(6, std::max(0, (where.X() - 1) / cellWidth_)));
        const int16_t rowFromBottom = int16_t(where.Y() / cellHeight_);
        // Cell 35 starts the bottom row, and each row further up takes off 7: with cells 20 high,
        // y = 25 is row 1 from the bottom, cells 28 to 34. The day area is one pixel taller than
        // six rows, so its top line can give row 6 and a negative cell, which the next line turns
        // into -1.
        const int16_t cell = int16_t(35 + column - 7 * rowFromBottom);
        return cell >= 0 && cell < kCellCount ? cell : int16_t(-1);
    }
    if (mode == kWeekdays && weekdayRow_.PtInRect(where))
        return int16_t(std::min(6, where.X() / cellWidth_));
    return -1;
}

// Gives -1 for a cell without a day. The date is right only while cellDays_ was filled for the
// month now in shownYear_ and shownMonth_.
int32_t CalendarMonthGrid::CellDate(int16_t cell) const
{
    const int16_t day = CellDay(cell);
    if (day == 0)
        return -1;
    return NormalizedMonth(shownYear_, shownMonth_).FirstDay() + day - 1;
}

int16_t CalendarMonthGrid::CellBrush(int16_t cell) const
{
    if (!calendar_)
        return kStandardDayBrush;
    const int32_t date = CellDate(cell);
    // Cells before the first and after the last day take the colour of their weekday column, so a
    // column looks the same from top to bottom. The remainder is a weekday because column 0 is
    // Sunday.
    if (date < 0)
        return WeekdayBrush(int16_t(cell % 7));
    int16_t state = 0;
    calendar_->DayStates(date, date, &state, false);
    return StateBrush(state);
}

int16_t CalendarMonthGrid::WeekdayBrush(int16_t weekday) const
{
    if (!calendar_)
        return kStandardDayBrush;
    return Works(calendar_->WeekdayState(weekday, false)) ? kStandardDayBrush : kNonWorkingBrush;
}

bool CalendarMonthGrid::WeekdaySelected(int16_t weekday) const
{
    // In weekday mode anchor_ and end_ hold weekdays, in day mode they hold cells. During a drag
    // either may be the larger.
    return mode_ == kWeekdays && weekday >= std::min(anchor_, end_) && weekday <= std::max(anchor_, end_);
}

// ---- Drawing ---------------------------------------------------------------------------------

void CalendarMonthGrid::Fill(const Rectangle& area, int16_t brush)
{
    // A null result means the table has no brush to offer, and the matching fixed colour stands
    // in.
    if (const Brush* shared = ::GetBrush(brush, false))
        ChangeBrush(*shared);
    else
        ChangeBrush(Brush(FallbackColor(brush)));
    // The qualified name is needed because the member function Fill hides the global one inside
    // this class.
    PaintRectangle(area, ::Fill);
    ChangeBrush(nullptr);
}

// Draws four strips one pixel wide just inside the area. There is no separate way to remove a
// frame: callers draw it again in the colour of the cell beneath.
void CalendarMonthGrid::Frame(const Rectangle& area, int16_t brush)
{
    if (area.IsEmpty())
        return;
    Fill(Rectangle(area.Left(), area.Bottom(), area.Width(), 1), brush);
    Fill(Rectangle(area.Left(), int16_t(area.Top() - 1), area.Width(), 1), brush);
    Fill(Rectangle(area.Left(), area.Bottom(), 1, area.Height()), brush);
    Fill(Rectangle(int16_t(area.Right() - 1), area.Bottom(), 1, area.Height()), brush);
}

void CalendarMonthGrid::CenterText(const char* text, const Rectangle& area)
{
    const Dimension size = TextSize(text);
    TextPrint(text, Point(int16_t(area.Left() + (area.Width() - size.Width()) / 2),
                          int16_t(area.Bottom() + (area.Height() - size.Height()) / 2)));
}

void CalendarMonthGrid::PaintCell(int16_t cell, bool inset)
{
    const Rectangle area = CellRect(cell);
    Fill(inset ? Inset(area) : area, CellBrush(cell));
    if (const int16_t day = CellDay(cell)) {
        char digits[8];
        // The remainder bounds the text to what the small buffer holds; day numbers themselves
        // stay at 31 or below.
        std::snprintf(digits, sizeof digits, "%d", day % 1000);
        CenterText(digits, area);
    }
}

// The background goes first because it covers the whole grid; the parts drawn later fill only
// their own areas on top of it.
void CalendarMonthGrid::DrawAll()
{
    Fill(whole_, kStandardDayBrush);
    Frame(whole_, kFrameBrush);
    DrawWeekdayRow();
    DrawMonth();
}

void CalendarMonthGrid::DrawWeekdayRow()
{
    // One letter for each column starting with Sunday, plus the closing zero. Columns beyond a
    // shorter text keep a zero and show no letter.
    char letters[8] = {};
    LoadResString(calendar_dialog_strings::WeekdayLetters, letters, int16_t(sizeof letters));
    for (int16_t i = 0; i < 7; ++i) {
        const Rectangle area = WeekdayRect(i);
        Fill(area, WeekdayBrush(i));
        const char letter[2] = {letters[i], 0};
        CenterText(letter, area);
    }
    if (mode_ == kWeekdays)
        FrameWeekdaySelection();
}

// Redraws all seven borders, so weekdays that have left the selection lose their frames without
// the caller having to track them.
void CalendarMonthGrid::FrameWeekdaySelection()
{
    for (int16_t i = 0; i < 7; ++i)
        Frame(WeekdayRect(i), WeekdaySelected(i) ? kFrameBrush : WeekdayBrush(i));
}

void CalendarMonthGrid::ClearWeekdayFrames()
{
    for (int16_t i = 0; i < 7; ++i)
        Frame(WeekdayRect(i), WeekdayBrush(i));
}

void CalendarMonthGrid::FrameDays(int16_t first, int16_t last, bool selected)
{
    // The two cells may come in either order, and indexes outside the grid are passed over.
    for (int16_t cell = std::min(first, last); cell <= std::max(first, last); ++cell)
        if (cell >= 0 && cell < kCellCount)
            Frame(CellRect(cell), selected ? kFrameBrush : CellBrush(cell));
}

void CalendarMonthGrid::DrawMonth()
{
    const int16_t w = cellWidth_;
    const int16_t h = cellHeight_;
    // The lines between the cells, the title, then the columns up to the weekday row's top.
    for (int16_t k = 1; k <= 6; ++k) {
        MoveTo(Point(0, int16_t(k * h)));
        LineTo(Point(dayArea_.Right(), int16_t(k * h)));
    }
    MoveTo(Point(0, weekdayRow_.Top()));
    LineTo(Point(dayArea_.Right(), weekdayRow_.Top()));
    DrawTitle();
    for (int16_t k = 1; k <= 6; ++k) {
        MoveTo(Point(int16_t(k * w), 0));
        LineTo(Point(int16_t(k * w), weekdayRow_.Top()));
    }

    // Which cell holds which day.
    std::fill(std::begin(cellDays_), std::end(cellDays_), int16_t(0));
    const MonthOfYear shown = NormalizedMonth(shownYear_, shownMonth_);
    // Day 0 is a Tuesday, so adding 2 gives the weekday with Sunday as 0. January 1980 starts at
    // cell 2 and fills cells 2 to 32. Even a 31-day month starting on Saturday ends at cell 36, so
    // six rows are enough.
    const int16_t first = int16_t((shown.FirstDay() + 2) % 7);
    const int16_t days = DaysInMonth(shown.year, shown.month);
    for (int16_t d = 1; d <= days && first + d - 1 < kCellCount; ++d)
        cellDays_[first + d - 1] = d;

    for (int16_t cell = 0; cell < kCellCount; ++cell)
        PaintCell(cell, false);

    if (mode_ == kDays) {
        if (selectInitialDay_) {
            // A day past the month's end is brought back to its last day: 31 becomes 30 in a month
            // of 30 days.
            const int16_t day = std::min(initialDay_, days);
            anchor_ = end_ = int16_t(first + std::max<int16_t>(day, 1) - 1);
            // Cleared so that later repaints keep what the user has selected since.
            selectInitialDay_ = 0;
        }
        FrameDays(anchor_, end_, true);
        // A repaint while hours are typed but not applied must not write over them.
        if (host_ && !host_->HasPendingTimes())
            host_->ShowDay(CellDate(std::min(anchor_, end_)), false, CellDate(std::min(anchor_, end_)) < 0);
    }
    // The starting day serves one painting; unless it is set again, a later initial selection
    // falls on the first of the month.
    initialDay_ = 1;
}

void CalendarMonthGrid::DrawTitle()
{
    // Wipes the previous title while leaving the lines around the row in place.
    Fill(Inset(titleRow_), kStandardDayBrush);
    const MonthOfYear shown = NormalizedMonth(shownYear_, shownMonth_);
    String name;
    // The name lookup counts months from 0, the grid from 1.
    FormatMonthName(int16_t(shown.month - 1), name);
    char title[48];
    std::snprintf(title, sizeof title, "%s %04d", name.Text(), int(YearIndexToYear(shown.year)));
    CenterText(title, titleRow_);
}

// Must run in weekday mode, where anchor_ and end_ are weekdays. A change to the standard week can
// recolour any day in those columns, so each column is repainted from top to bottom. The header
// cells are filled inside their frames.
void CalendarMonthGrid::RepaintWeekdayColumns()
{
    const int16_t first = std::min(anchor_, end_);
    const int16_t last = std::max(anchor_, end_);
    for (int16_t weekday = first; weekday <= last; ++weekday) {
        const Rectangle area = WeekdayRect(weekday);
        Fill(Inset(area), WeekdayBrush(weekday));
        char letters[8] = {};
        LoadResString(calendar_dialog_strings::WeekdayLetters, letters, int16_t(sizeof letters));
        const char letter[2] = {letters[weekday], 0};
        CenterText(letter, area);
        for (int16_t cell = weekday; cell < kCellCount; cell = int16_t(cell + 7))
            PaintCell(cell, false);
    }
}

void CalendarMonthGrid::RepaintSelectedDays()
{
    for (int16_t cell = std::min(anchor_, end_); cell <= std::max(anchor_, end_); ++cell)
        if (cell >= 0 && cell < kCellCount)
            PaintCell(cell, true);
}

// ---- Editing ---------------------------------------------------------------------------------

void CalendarMonthGrid::ShowSelection()
{
    if (!host_)
        return;
    if (mode_ == kWeekdays) {
        // Of a longer selection the host is shown the lowest day or weekday. The second argument
        // tells weekdays from dates, the third marks a cell without a date.
        host_->ShowDay(std::min(anchor_, end_), true, false);
    } else {
        const int32_t date = CellDate(std::min(anchor_, end_));
        host_->ShowDay(date, false, date < 0);
    }
}

void CalendarMonthGrid::ApplyDayState(int16_t state)
{
    if (!calendar_)
        return;
    const int16_t first = std::min(anchor_, end_);
    const int16_t last = std::max(anchor_, end_);
    if (mode_ == kWeekdays) {
        if (state == kWork) {
            calendar_->SetWeekdaysWorking(first, last);
        } else if (state == kNonWork) {
            // The calendar can refuse this change. The error is then shown and the grid takes the
            // focus back, with nothing repainted.
            if (!calendar_->SetWeekdaysNonWorking(first, last)) {
                ShowError(calendar_strings::NoRegularWorkInWeek, Handle());
                SetFocus();
                return;
            }
        } else {
            return;  // the standard week has no default to go back to
        }
        // The columns are filled before the frames are drawn, because the borders of unselected
        // weekdays take the new colours too. The host comes last and shows the hours now in force.
        RepaintWeekdayColumns();
        FrameWeekdaySelection();
        ShowSelection();
        return;
    }
    const int32_t firstDate = CellDate(first);
    const int32_t lastDate = CellDate(last);
    // Both ends must be cells that hold a day; otherwise the calendar is left untouched.
    if (firstDate < 0 || lastDate < 0)
        return;
    if (state == kWork)
        calendar_->SetDaysWorking(firstDate, lastDate);
    else if (state == kNonWork)
        calendar_->SetDaysNonWorking(firstDate, lastDate);
    else
        calendar_->ResetDays(firstDate, lastDate);
    ShowSelection();
    RepaintSelectedDays();
}

// The cells that hold days form one unbroken run, so its first and last cell are enough to
// describe the month. Before anything has been filled in there is no such run, and the selection
// stays as it was.
void CalendarMonthGrid::SelectWholeMonth()
{
    int16_t firstCell = -1;
    int16_t lastCell = -1;
    for (int16_t cell = 0; cell < kCellCount; ++cell) {
        if (cellDays_[cell] == 0)
            continue;
        if (firstCell < 0)
            firstCell = cell;
        lastCell = cell;
    }
    if (firstCell < 0)
        return;
    // The old frames must go while mode_ still says what anchor_ and end_ mean; in weekday mode
    // they are not cells.
    if (mode_ == kDays)
        FrameDays(anchor_, end_, false);
    mode_ = kDays;
    ClearWeekdayFrames();
    anchor_ = firstCell;
    end_ = lastCell;
    FrameDays(anchor_, end_, true);
    ShowSelection();
}

// ---- Input -----------------------------------------------------------------------------------

long CalendarMonthGrid::Dispatch(const Event& event)
{
    if (event.Message() == win::WM_ERASEBKGND)
        return 1;  // Expose paints every pixel
    return ChildAppWindow::Dispatch(event);
}

long CalendarMonthGrid::Expose(const ExposeEvt&)
{
    // Every expose paints the whole grid: a part uncovered by another window needs its cells,
    // numbers and selection frames as much as a full repaint does.
    DrawAll();
    // cellDays_ now matches the month on screen, so keys and mouse are accepted again.
    needsFullPaint_ = 0;
    return 0;
}

long CalendarMonthGrid::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(calendar_dialog_ids::MonthGridHelp);
    return 0;
}

long CalendarMonthGrid::KeyDown(const KeyEvt& event)
{
    if (needsFullPaint_)
        return 0;
    // Return applies hours that have been typed but not yet applied, and goes no further. Without
    // such hours it is handled like any other key by the base class.
    if (event.VirtualKey() == win::VK_RETURN && host_ && host_->HasPendingTimes()) {
        host_->ApplyHours();
        return 0;
    }
    return ChildAppWindow::KeyDown(event);
}

long CalendarMonthGrid::MouseButtonDn(const MouseEvt& event)
{
    if (needsFullPaint_ || !event.isLeftButton())
        return 0;
    // Typed hours belong to the old selection, so they are applied before it moves. If the host
    // refuses them the click is dropped and the selection stays.
    if (host_ && host_->HasPendingTimes() && !host_->ApplyHours())
        return 0;
    SetFocus();
    const Point where = event.Where();
    const int16_t region = RegionAt(where);
    if (region == 0) {
        if (SelectDayAt(where) < 0)
            return 0;
    } else if (region == 1) {
        if (SelectWeekdayAt(where) < 0)
            return 0;
    } else {
        // A single click on the title selects nothing; the double click handles that row.
        return 0;
    }
    // The drag starts only once a day or weekday was really hit. The flag and the mouse trap are
    // set together and MouseButtonUp releases both.
    tracking_ = 1;
    MouseTrap(true);
    return 0;
}

// Returns -1 and leaves the old selection alone when the point hits no day. The host is not told
// here: MouseButtonUp does that after a click, ApplyDayState after a double click.
int16_t CalendarMonthGrid::SelectDayAt(Point where)
{
    const int16_t cell = CellAt(where, kDays);
    if (cell < 0 || cellDays_[cell] == 0)
        return -1;
    if (mode_ == kDays)
        FrameDays(anchor_, end_, false);
    mode_ = kDays;
    ClearWeekdayFrames();
    anchor_ = end_ = cell;
    FrameDays(cell, cell, true);
    return cell;
}

int16_t CalendarMonthGrid::SelectWeekdayAt(Point where)
{
    const int16_t weekday = CellAt(where, kWeekdays);
    if (weekday < 0)
        return -1;
    // Day frames are removed before anchor_ is reused for a weekday, since their cells would be
    // lost after that.
    if (mode_ == kDays)
        FrameDays(anchor_, end_, false);
    mode_ = kWeekdays;
    anchor_ = end_ = weekday;
    FrameWeekdaySelection();
    return weekday;
}

long CalendarMonthGrid::MouseDrag(const MouseEvt& event)
{
    if (needsFullPaint_ || !tracking_)
        return 0;
    // Looking the point up in the mode of the first click confines the drag to the area where it
    // began; elsewhere the result is -1 and the selection holds.
    const int16_t cell = CellAt(event.Where(), mode_);
    if (mode_ == kWeekdays) {
        if (cell >= 0 && cell != end_) {
            end_ = cell;
            FrameWeekdaySelection();
        }
        return 0;
    }
    // Empty cells cannot become an end of the range, so both ends keep valid dates for
    // ApplyDayState.
    if (cell < 0 || cellDays_[cell] == 0 || cell == end_)
        return 0;
    // Cells that leave the range lose their frames; cells that join it get one.
    const int16_t oldLow = std::min(anchor_, end_);
    const int16_t oldHigh = std::max(anchor_, end_);
    end_ = cell;
    const int16_t newLow = std::min(anchor_, end_);
    const int16_t newHigh = std::max(anchor_, end_);
    // With anchor 10, moving the end from 12 to 8 walks cells 8 to 12: 8 and 9 gain a frame, 11
    // and 12 lose theirs, and 10 is not redrawn, which avoids flicker.
    for (int16_t c = std::min(oldLow, newLow); c <= std::max(oldHigh, newHigh); ++c) {
        const bool was = c >= oldLow && c <= oldHigh;
        const bool is = c >= newLow && c <= newHigh;
        if (was != is)
            Frame(CellRect(c), is ? kFrameBrush : CellBrush(c));
    }
    return 0;
}

long CalendarMonthGrid::MouseButtonUp(const MouseEvt&)
{
    if (!tracking_)
        return 0;
    tracking_ = 0;
    MouseTrap(false);
    // After the release the anchor is the lower end, whichever way the drag went.
    if (anchor_ > end_)
        std::swap(anchor_, end_);
    if (mode_ == kWeekdays)
        FrameWeekdaySelection();
    ShowSelection();
    return 0;
}

// Toggles the day or weekday under the pointer: working time becomes non-working and the reverse.
// On the title it selects the whole month without changing the calendar.
long CalendarMonthGrid::MouseButtonDblClk(const MouseEvt& event)
{
    if (needsFullPaint_ || !event.isLeftButton() || !calendar_)
        return 0;
    const Point where = event.Where();
    switch (RegionAt(where)) {
    case 0: {
        // The selection must be set first, because ApplyDayState works on anchor_ and end_ and not
        // on a cell passed to it.
        const int16_t cell = SelectDayAt(where);
        if (cell < 0)
            return 0;
        const int32_t date = CellDate(cell);
        int16_t state = 0;
        calendar_->DayStates(date, date, &state, false);
        ApplyDayState(Works(state) ? kNonWork : kWork);
        break;
    }
    case 1: {
        const int16_t weekday = SelectWeekdayAt(where);
        if (weekday < 0)
            return 0;
        // The standard week's own state decides here, so exceptions on single dates in that column
        // have no influence on the direction of the toggle.
        ApplyDayState(Works(calendar_->WeekdayState(weekday, false)) ? kNonWork : kWork);
        break;
    }
    case 2:
        SelectWholeMonth();
        break;
    default:
        break;
    }
    return 0;
}
