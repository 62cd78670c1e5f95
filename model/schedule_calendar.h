// The working time of one calendar and one overtime variant as a day table, for the span of
// days a schedule run works in: for each day the working minutes of the days before it and
// the kind of day it is. Stepping over working time becomes a short scan (or a search) in an
// array of running totals plus a few compares on the day reached, instead of a walk over days,
// exception entries and work periods. Every answer equals what the calendar itself answers;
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
    // The first working minute at or after d: d itself when the working minute before it ends
    // at d, else AddWorkingMinutes(d, 1) - 1; that is, for d >= 0,
    //     before = SubtractWorkingMinutes(d, -1); before + 1 == d ? d : AddWorkingMinutes(d, 1) - 1
    // found with one look at the table. A missing (negative) date comes back unchanged.
    DateTime FirstWorkAtOrAfter(DateTime d);

    // Days the table holds (for tests of its growth).
    int32_t FirstDay() const { return firstDay_; }
    int32_t DayCount() const { return int32_t(dayCount_); }
    // Empties the table; it is made again on the next question. (Kept between schedule runs,
    // the tables are made again from the calendars as they stand.)
    void ForgetDays();

private:
    // One kind of day as the steps read it. The used periods are kept as start and end times;
    // unused ones start and end at 1440, so that they count no minutes before any time of the
    // day. A day that is not regular (unsorted or overlapping periods, times outside the day,
    // a total that is not the sum of its periods) is asked through its WorkDay instead.
    struct DayShape {
        int32_t start[4];
        int32_t end[4];
        int32_t doneAt[3];  // working minutes at the end of periods 0 to 2; unused: INT32_MAX
        int32_t offset[4];  // a period's start less the working minutes before it
        int32_t total;      // the minutes the day counts: none when it is switched off
        bool regular;
        const WorkDay* source;
    };

    // Makes the table hold day d (0 <= d <= the far day); false when it cannot.
    bool Covers(int64_t d);
    // Sets index to day's place in the table, growing it when needed; false when it cannot.
    bool Holds(int32_t day, uint32_t& index)
    {
        index = uint32_t(day - firstDay_);
        if (index < dayCount_)
            return true;
        if (!Covers(day))
            return false;
        index = uint32_t(day - firstDay_);
        return true;
    }
    void Rebuild(int64_t first, int64_t end);
    uint16_t ShapeOf(const WorkDay& day, int64_t dayNumber);
    static DayShape MakeShape(const WorkDay& day);
    static int32_t MinutesBefore(const DayShape& shape, int32_t timeOfDay);
    static int32_t TimeAtMinute(const DayShape& shape, int32_t minutes);
    static bool WorksAt(const DayShape& shape, int32_t timeOfDay);

    // The running total before day index (index <= dayCount_; sentinels lie around it).
    const int32_t* Totals() const { return before_.data() + kPad; }
    const DayShape& Shape(uint32_t index) const { return shapes_[shapeOf_[index]]; }
    // Working minutes from the table's first day to the time of day on day index.
    int32_t MinutesTo(uint32_t index, int32_t timeOfDay) const
    {
        return Totals()[index] + MinutesBefore(Shape(index), timeOfDay);
    }
    // The earliest instant by which target minutes have been worked, for target above the
    // minutes before day from and not above the table's total.
    DateTime ForwardTo(uint32_t from, int32_t target) const;
    // The instant at which target minutes have been worked, searched back from day from, for
    // 0 <= target below the minutes to the instant the step started from on that day.
    DateTime BackwardTo(uint32_t from, int32_t target) const;

    // Sentinels before (INT32_MIN) and after (INT32_MAX) the running totals, so that a scan
    // over a fixed window of days never leaves the array.
    static constexpr uint32_t kPad = 16;

    const Calendar* calendar_;
    bool overtime_;
    int32_t firstDay_ = 0;
    uint32_t dayCount_ = 0;
    std::vector<int32_t> before_;     // kPad sentinels, dayCount_ + 1 running totals, kPad sentinels
    std::vector<uint16_t> shapeOf_;   // the kind of each day
    std::vector<DayShape> shapes_;    // the kinds of day the table holds
    int32_t weekShape_[7] = {-1, -1, -1, -1, -1, -1, -1};  // the standard weekdays' kinds
};

// The day tables of the calendars one run uses, made on first use and numbered from 1 (0
// stands for no calendar). A run never changes a calendar; the tables live only as long as
// the run.
class ScheduleCalendars {
public:
    ScheduleCalendar* For(const Calendar* calendar, bool overtime) { return At(IndexOf(calendar, overtime)); }
    uint32_t IndexOf(const Calendar* calendar, bool overtime);
    ScheduleCalendar* At(uint32_t index) const { return index ? tables_[index - 1u].get() : nullptr; }
    // Drops what every table holds of its calendar's days, keeping each table's number.
    void ForgetDays();

private:
    std::vector<std::unique_ptr<ScheduleCalendar>> tables_;
    uint32_t last_ = 0;
};
