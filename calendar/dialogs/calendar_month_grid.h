// CalendarMonthGrid: the month calendar of the Edit Calendar dialog. It shows one month of the
// calendar being edited as six weeks of seven day cells under a row of weekday letters and a
// title row, colours each day by its working state, and lets the user select a range of days
// or a range of weekdays, on which Work, Non-Work and Default (and the dialog's hour fields)
// then act. Coordinates are the canvas's: origin at the bottom-left, y upwards.
#pragma once

#include <cstdint>

#include "platform/classlib/app_window.h"

class Calendar;
class DialogWindow;

// What the grid asks of the dialog that owns it.
class MonthGridHost {
public:
    virtual ~MonthGridHost() = default;
    // True while hours typed into the dialog's time fields have not been applied.
    virtual bool HasPendingTimes() const = 0;
    // Applies them; false when they were refused (the dialog told the user).
    virtual bool ApplyHours() = 0;
    // Shows the hours of a date (day number) or of a weekday (0 = Sunday); clear empties them.
    virtual void ShowDay(int32_t dayOrWeekday, bool weekdayMode, bool clear) = 0;
};

class CalendarMonthGrid : public ChildAppWindow {
public:
    enum SelectionMode : int16_t { kDays = 0, kWeekdays = 1 };
    enum DayState : int16_t { kWork = 1, kNonWork = 2, kDefault = 3 };
    // Colour codes of cells: brush table indexes.
    static constexpr int16_t kStandardDayBrush = 10;  // white
    static constexpr int16_t kNonWorkingBrush = 12;   // grey 127
    static constexpr int16_t kSpecialHoursBrush = 9;  // grey 192
    static constexpr int16_t kFrameBrush = 2;         // black
    static constexpr int16_t kCellCount = 42;
    static constexpr int16_t kWeekdayRowHeight = 20;
    static constexpr int16_t kTitleRowHeight = 25;

    // Over the dialog, in an area of width x height, moved to (x, y) of the dialog's canvas and
    // sized to fit whole cells; it shows today's month.
    CalendarMonthGrid(DialogWindow* dialog, MonthGridHost* host, int16_t width, int16_t height, int16_t x, int16_t y);

    void SetCalendar(Calendar* calendar) { calendar_ = calendar; }
    Calendar* GetCalendar() const { return calendar_; }

    // The month shown (year index since 1980, month 1-12); DrawMonth shows it.
    int16_t ShownYear() const { return shownYear_; }
    int16_t ShownMonth() const { return shownMonth_; }
    void SetShownMonth(int16_t yearIndex, int16_t month)
    {
        shownYear_ = yearIndex;
        shownMonth_ = month;
    }
    // The next DrawMonth selects the initial day of month (day 1 once a month was shown).
    void SelectInitialDay() { selectInitialDay_ = 1; }
    // Asks for the whole grid to be painted at the next expose; input waits until it is.
    void MarkForFullPaint();
    bool NeedsFullPaint() const { return needsFullPaint_ != 0; }

    // Painting.
    void DrawAll();
    void DrawWeekdayRow();
    void DrawMonth();
    void DrawTitle();

    // Work, Non-Work or Default on the selection.
    void ApplyDayState(int16_t state);

    // Repaints the weekday cells anchor..end and every day cell of their columns (after the
    // standard week changed).
    void RepaintWeekdayColumns();
    // Refills the selected day cells inset (their frames stay) in their present colours.
    void RepaintSelectedDays();

    // Hit testing in canvas coordinates: 0 day area, 1 weekday row, 2 title row, -1 elsewhere;
    // the cell (day mode) or weekday (weekday mode) under a point, -1 for none.
    int16_t RegionAt(Point where) const;
    int16_t CellAt(Point where, int16_t mode) const;

    // The selection and what the cells show.
    int16_t Mode() const { return mode_; }
    int16_t Anchor() const { return anchor_; }
    int16_t End() const { return end_; }
    bool IsTracking() const { return tracking_ != 0; }
    int16_t CellDay(int16_t cell) const { return cell >= 0 && cell < kCellCount ? cellDays_[cell] : int16_t(0); }
    // The day number of a cell's date (its day of the shown month); -1 for a cell outside it.
    int32_t CellDate(int16_t cell) const;
    // The cell's colour code (brush index).
    int16_t CellBrush(int16_t cell) const;
    Rectangle CellRect(int16_t cell) const;
    Rectangle WeekdayRect(int16_t weekday) const;
    Rectangle TitleRect() const { return titleRow_; }
    int16_t CellWidth() const { return cellWidth_; }
    int16_t CellHeight() const { return cellHeight_; }

    long Dispatch(const Event& event) override;
    long MouseButtonDn(const MouseEvt& event) override;
    long MouseDrag(const MouseEvt& event) override;
    long MouseButtonUp(const MouseEvt& event) override;
    long MouseButtonDblClk(const MouseEvt& event) override;
    long KeyDown(const KeyEvt& event) override;
    long Expose(const ExposeEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    static Rectangle Inset(const Rectangle& area);
    void Fill(const Rectangle& area, int16_t brush);
    // The one-pixel ring just inside the area.
    void Frame(const Rectangle& area, int16_t brush);
    void CenterText(const char* text, const Rectangle& area);
    // A cell in its colour with its number; inset keeps the frame ring as it is.
    void PaintCell(int16_t cell, bool inset);
    void FrameWeekdaySelection();
    // Frames the day cells first..last (in either order) in black, or in their own colours.
    void FrameDays(int16_t first, int16_t last, bool selected);
    // Selects the one day cell (or the weekday column) under the point, framing it in place of
    // the previous selection; -1 when the point holds no day (or no weekday) and nothing changes.
    int16_t SelectDayAt(Point where);
    int16_t SelectWeekdayAt(Point where);
    void ClearWeekdayFrames();
    void ShowSelection();
    void SelectWholeMonth();
    bool WeekdaySelected(int16_t weekday) const;
    int16_t WeekdayBrush(int16_t weekday) const;

    MonthGridHost* host_;
    Calendar* calendar_ = nullptr;
    Rectangle dayArea_;
    Rectangle weekdayRow_;
    Rectangle titleRow_;
    Rectangle whole_;
    int16_t cellWidth_ = 0;
    int16_t cellHeight_ = 0;
    uint8_t tracking_ = 0;
    int16_t mode_ = kDays;
    int16_t anchor_ = 0;
    int16_t end_ = 0;
    int16_t shownYear_ = 0;
    int16_t shownMonth_ = 1;
    int16_t initialDay_ = 1;
    int16_t cellDays_[kCellCount] = {};
    int16_t originX_ = 0;
    int16_t originY_ = 0;
    int16_t selectInitialDay_ = 1;
    int16_t needsFullPaint_ = 1;
};
