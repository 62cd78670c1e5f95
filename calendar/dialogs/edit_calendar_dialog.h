// The Edit Calendar dialog: one calendar's name, the working hours of the weekdays of its
// standard week or of single dates, and which days work, on a month grid. Every edit goes to a
// working copy that replaces the calendar only on OK, which then reschedules the open projects
// and tells the views.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "calendar/calendar.h"
#include "calendar/dialogs/calendar_month_grid.h"
#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class CalendarLibrary;

class EditCalendarDialog : public StandardDialog, public MonthGridHost {
public:
    static constexpr int16_t kTimeFieldCount = 8;
    static constexpr int16_t kPeriodCount = 4;
    static constexpr int16_t kNameFieldLimit = 34;
    static constexpr int16_t kTimeTextLimit = 9;

    EditCalendarDialog(::Window* parent, ChangeNode* parentNode, Calendar& calendar, CalendarLibrary* library,
                       bool isNew);
    ~EditCalendarDialog() override;

    // MonthGridHost.
    bool HasPendingTimes() const override;
    bool ApplyHours() override;
    void ShowDay(int32_t dayOrWeekday, bool weekdayMode, bool clear) override;

    // Takes the typed name when it is free; false (the old name back) when another calendar
    // has it.
    bool CheckName();

    long ButtonClick(const ControlEvt& event) override;
    long EditFocusChg(const ControlEvt& event) override;
    long HorizScroll(const ScrollEvt& event) override;
    long MouseButtonDn(const MouseEvt& event) override;
    long KeyDown(const KeyEvt& event) override;
    long Expose(const ExposeEvt& event) override;
    long HelpRequest(const Event& event) override;

    const Calendar& WorkingCopy() const { return working_; }
    CalendarMonthGrid& Grid() { return *grid_; }
    ScrollBar& MonthBar() { return *monthBar_; }
    SingleLineField& NameField() { return name_; }
    SingleLineField& TimeField(int16_t index) { return *times_[std::size_t(index)]; }
    CheckBox& OvertimeBox(int16_t period) { return *overtime_[std::size_t(period)]; }
    // The editor form of the hours shown: minute of day per field (1441 none), flag per period.
    int16_t ShownTime(int16_t index) const { return shownTimes_[std::size_t(index)]; }

private:
    void ShowTime(int16_t index, int16_t minuteOfDay);
    // The minute of day typed into a field; false (after telling the user) when it is no time.
    bool ReadTime(int16_t index, int16_t& minuteOfDay);
    void SelectField(int16_t index);
    void PaintSwatches();
    void Accept();

    Calendar* calendar_;
    Calendar working_;
    CalendarLibrary* library_;
    bool isNew_;
    SingleLineField name_;
    std::array<std::unique_ptr<SingleLineField>, kTimeFieldCount> times_;
    std::array<std::unique_ptr<CheckBox>, kPeriodCount> overtime_;
    std::unique_ptr<CalendarMonthGrid> grid_;
    std::unique_ptr<ScrollBar> monthBar_;
    std::array<std::unique_ptr<FixedText>, 3> swatches_;
    std::array<int16_t, kTimeFieldCount> shownTimes_;
    std::array<uint8_t, kPeriodCount> shownFlags_ = {};
};
