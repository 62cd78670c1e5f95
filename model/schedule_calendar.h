// The working time of one calendar and one overtime variant as a day table, for the span of
// days a schedule run works in: for each day the working minutes of the days before it and
// the day's work. Stepping over working time becomes one search in an array instead of a
// walk over days and exception entries. Every answer equals what the calendar itself answers;
// for instants the table does not hold (it grows on demand, never past the end of the time
// axis) the calendar is asked.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>
#include <memory>
#include <vector>

class Calendar;
struct WorkDay;

class ScheduleCalendar {
public:
    ScheduleCalendar(const Calendar& calendar, bool overtime);

    const Calendar& Source() const { return *calendar_; }
    bool Overtime() const { return overtime_; }

    // Calendar::AddWorkingMinutes (amount > 0) and Calendar::SubtractWorkingMinutes
    // (amount < 0, that many minutes earlier); other amounts are passed on unchanged.
    DateTime AddWorkingMinutes(DateTime start, int32_t amount);
    DateTime SubtractWorkingMinutes(DateTime start, int32_t amount);
    // Calendar::HasWorkBetween.
    bool HasWorkBetween(DateTime a, DateTime b);

    // Days the table holds (for tests of its growth).
    int32_t FirstDay() const { return firstDay_; }
    int32_t DayCount() const { return int32_t(days_.size()); }
    // Empties the table; it is made again on the next question.
    void ForgetDays();

private:
    // Makes the table hold day d (0 <= d <= the far day); false when it cannot.
    bool Covers(int64_t d);
    void Rebuild(int64_t first, int64_t end);
    // Working minutes from the table's first day to t (t on a day the table holds).
    int64_t MinutesTo(int64_t index, int16_t timeOfDay) const;

    const Calendar* calendar_;
    bool overtime_;
    int32_t firstDay_ = 0;
    std::vector<int64_t> before_;       // days_.size() + 1 running totals
    std::vector<const WorkDay*> days_;  // the work of each day, held by the calendar
};

// The day tables of the calendars one run uses, made on first use and numbered from 1 (0
// stands for no calendar). A run never changes a calendar; the tables live only as long as
// the run.
class ScheduleCalendars {
public:
    ScheduleCalendar* For(const Calendar* calendar, bool overtime) { return At(IndexOf(calendar, overtime)); }
    uint32_t IndexOf(const Calendar* calendar, bool overtime);
    ScheduleCalendar* At(uint32_t index) const { return index ? tables_[index - 1u].get() : nullptr; }
    // Drops what every table holds of its calendar's days, keeping each table's number: kept
    // between runs, the tables are made again from the calendars as they stand now.
    void ForgetDays();

private:
    std::vector<std::unique_ptr<ScheduleCalendar>> tables_;
    uint32_t last_ = 0;
};
