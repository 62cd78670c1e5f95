// The working time of one calendar and one overtime variant as a day table, for the span of
// days a schedule run works in: for each day the working minutes of the days before it and
// the kind of day it is, with each kind's minutes before every time and time at every amount
// laid out for lookup. Stepping over working time becomes a short look along (or a search in)
// the running totals plus two lookups, instead of a walk over days, exception entries and
// work periods. Every answer equals what the calendar itself answers; for instants the table
// does not hold (it grows on demand, never past the end of the time axis) the calendar is
// asked.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Calendar;
struct WorkDay;

class ScheduleCalendar {
public:
    ScheduleCalendar(const Calendar& calendar, bool overtime);
    // Each day's rows point into the table's own lookup: a copy points its rows into its
    // own. A move keeps the lookup's buffer, and with it what the rows point to.
    ScheduleCalendar(const ScheduleCalendar& other);
    ScheduleCalendar& operator=(const ScheduleCalendar& other);
    ScheduleCalendar(ScheduleCalendar&&) = default;
    ScheduleCalendar& operator=(ScheduleCalendar&&) = default;

    const Calendar& Source() const { return *calendar_; }
    bool Overtime() const { return overtime_; }

    // Calendar::AddWorkingMinutes (amount > 0) and Calendar::SubtractWorkingMinutes
    // (amount < 0, that many minutes earlier); other amounts are passed on unchanged.
    DateTime AddWorkingMinutes(DateTime start, int32_t amount);
    DateTime SubtractWorkingMinutes(DateTime start, int32_t amount);
    // d moved by n working minutes, as the scheduler moves dates: later for n > 0, earlier
    // for n < 0, never before 0; for n = 0, and for open and missing dates, d itself.
    // Either sign takes one look at d's day when the step stays inside the table.
    DateTime Move(DateTime d, int32_t n);
    // Calendar::HasWorkBetween.
    bool HasWorkBetween(DateTime a, DateTime b);
    // The first working minute at or after d: d itself when the working minute before it ends
    // at d, else AddWorkingMinutes(d, 1) - 1; that is, for d >= 0,
    //     before = SubtractWorkingMinutes(d, -1); before + 1 == d ? d : AddWorkingMinutes(d, 1) - 1
    // found with one look at the table. A missing (negative) date comes back unchanged.
    DateTime FirstWorkAtOrAfter(DateTime d);

    // The steps a scheduler asks one after the other of one date, each date's day looked up
    // once. Each gives exactly what the separate steps give, or false (and sets nothing) where
    // it cannot tell without them: a day the table does not hold (it is never grown here), a
    // kind of day without the lookup, or a step that leaves the table.

    // HasWorkBetween(from, to) in work for 0 <= from <= to, and, when before is given,
    // SubtractWorkingMinutes(to, -amount) in *before for amount > 0.
    [[gnu::always_inline]] inline bool WorkBetweenAndSubtract(DateTime from, DateTime to, int32_t amount, bool& work,
                                                              DateTime* before) const;

    // Days the table holds (for tests of its growth), and how many times its days were made.
    int32_t FirstDay() const { return firstDay_; }
    int32_t DayCount() const { return int32_t(dayCount_); }
    uint32_t Rebuilds() const { return rebuilds_; }
    // The calendar the table was made for, as an address only: it may be gone.
    const Calendar* SourceAddress() const { return calendar_; }
    // Empties the table; it is made again on the next question, from the calendar as it
    // then stands.
    void ForgetDays();

private:
    // One kind of day as the steps read it: the minutes it works before each time of the day
    // (0 to 1440) and the time by which each amount of its work (0 to its total) is done, as
    // the day's own WorkDay answers them, and for each time the first working minute at or
    // after it that the day itself holds, laid out in lookup_ so that a step reads them with
    // one load. Kinds beyond the first few of a table ask the WorkDay instead.
    struct DayShape {
        int32_t minutesAt;    // where the day's minutes before each time start in lookup_; -1: none
        int32_t timesAt;      // where the day's time at each amount of work starts in lookup_
        int32_t firstWorkAt;  // where its first working minute at or after each time (0 to 1439)
                              // starts (-1 after its last work); -1: none (its periods are not
                              // sorted, separate and inside the day, or do not make its total)
        int32_t total;        // the minutes the day counts: none when it is switched off
        bool endsAtMidnight;  // its work ends at midnight, where the step back by a minute finds it
        const WorkDay* source;
    };

    // The steps in full: growing the table, or handing the question to the calendar. The
    // inline steps below take the common case, a day the table holds, and come here otherwise.
    DateTime MoveSlowly(DateTime d, int32_t n);
    DateTime AddSlowly(DateTime start, int32_t amount);
    DateTime SubtractSlowly(DateTime start, int32_t amount);
    bool HasWorkSlowly(DateTime a, DateTime b);
    DateTime FirstWorkSlowly(DateTime d);
    DateTime FirstWorkByTwoMoves(DateTime d);
    // FirstWorkAtOrAfter for d on day index > 0 of the table, 1 < d < the far date; -1 when
    // the table cannot tell (a kind of day without the lookup, or the next working minute lies
    // beyond the table).
    DateTime FirstWorkOnHeldDay(uint32_t index, DateTime d) const;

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
    // Points each day's rows into lookup_ (once the kinds of day are made).
    void PointRows();
    uint16_t ShapeOf(const WorkDay& day, int16_t weekday);
    DayShape MakeShape(const WorkDay& day);
    static int32_t AskedMinutesBefore(const DayShape& shape, int32_t timeOfDay);
    static int32_t AskedTimeAtMinute(const DayShape& shape, int32_t minutes);

    // The day of an instant that is not negative (divided as an unsigned number, which
    // spares the correction a signed division makes for negative numbers).
    static int32_t DayOf(DateTime d) { return int32_t(uint32_t(d) / uint32_t(MinutesPerDay)); }
    // The running total before day index (index <= dayCount_; sentinels follow it).
    const int32_t* Totals() const { return before_.data(); }
    const DayShape& Shape(uint32_t index) const { return shapes_[shapeOf_[index]]; }
    // Working minutes from the table's first day to the time of day on day index.
    [[gnu::always_inline]] int32_t MinutesTo(uint32_t index, int32_t timeOfDay) const
    {
        const int16_t* minutes = rows_[index].minutes;
        if (!minutes) [[unlikely]]
            return Totals()[index] + AskedMinutesBefore(Shape(index), timeOfDay);
        return Totals()[index] + minutes[timeOfDay];
    }
    // The instant on day index by which minutes of the table's work have been done.
    [[gnu::always_inline]] DateTime TimeAt(uint32_t index, int32_t minutes) const
    {
        const int16_t* times = rows_[index].times;
        const int32_t amount = minutes - Totals()[index];
        const int32_t t = (firstDay_ + int32_t(index)) * MinutesPerDay +
                          (times ? int32_t(times[amount]) : AskedTimeAtMinute(Shape(index), amount));
        return t > FarDate ? FarDate : t;
    }
    // The earliest instant by which target minutes have been worked, for target above the
    // minutes before day from and not above the table's total.
    [[gnu::always_inline]] inline DateTime ForwardTo(uint32_t from, int32_t target) const;
    // The instant at which target minutes have been worked, searched back from day from, for
    // 0 <= target below the minutes to the instant the step started from on that day.
    [[gnu::always_inline]] inline DateTime BackwardTo(uint32_t from, int32_t target) const;
    uint32_t SearchForward(uint32_t from, int32_t target) const;
    uint32_t SearchBackward(uint32_t from, int32_t target) const;

    // Days looked at one after the other before a search: a duration or a lag of up to two
    // weeks ends among them. As many sentinels (INT32_MAX) follow the running totals, so that
    // the look never leaves the array.
    static constexpr uint32_t kWindow = 16;

    const Calendar* calendar_;
    bool overtime_;
    int32_t firstDay_ = 0;
    uint32_t dayCount_ = 0;
    std::vector<int32_t> before_;                          // dayCount_ + 1 running totals, kWindow sentinels
    std::vector<uint16_t> shapeOf_;                        // the kind of each day
    // Where each day's minutes before each time and times at each amount stand in lookup_
    // (null for a kind without the lookup): a step reads a day's answer with one load less
    // than through its kind. Set when the table is made, after lookup_ has its size.
    struct DayRows {
        const int16_t* minutes;
        const int16_t* times;
    };
    std::vector<DayRows> rows_;
    std::vector<DayShape> shapes_;                         // the kinds of day the table holds
    std::vector<int16_t> lookup_;                          // their minutes before each time and times at each amount
    int32_t weekShape_[7] = {-1, -1, -1, -1, -1, -1, -1};  // the standard weekdays' kinds
    uint32_t rebuilds_ = 0;
};

// The day tables of the calendars one run uses, made on first use and numbered from 1 (0
// stands for no calendar). A run never changes a calendar. Kept between runs, the tables keep
// their days while no calendar of the process has changed since they were last emptied
// (Calendar::ChangeCount); the tables only remember their calendars' addresses, and never
// look at a calendar to tell whether it changed (it may be gone).
class ScheduleCalendars {
public:
    ScheduleCalendars();
    // The tables' numbers point into this object's lists: it is never copied.
    ScheduleCalendars(const ScheduleCalendars&) = delete;
    ScheduleCalendars& operator=(const ScheduleCalendars&) = delete;

    ScheduleCalendar* For(const Calendar* calendar, bool overtime) { return At(IndexOf(calendar, overtime)); }
    // The number of the calendar's table, made on first use. A run asks it for every task,
    // and most tasks share one calendar: the last one asked is answered without a look.
    uint32_t IndexOf(const Calendar* calendar, bool overtime)
    {
        if (last_ && calendar == lastCalendar_ && overtime == lastOvertime_)
            return last_;
        return calendar ? Find(calendar, overtime) : 0;
    }
    ScheduleCalendar* At(uint32_t index) const { return byIndex_[index]; }
    // Drops what every table holds of its calendar's days, keeping each table's number.
    void ForgetDays();
    // ForgetDays when any calendar has changed since the tables were made or last emptied
    // (a schedule run asks this first); true when it forgot.
    bool ForgetDaysIfCalendarsChanged();

private:
    uint32_t Find(const Calendar* calendar, bool overtime);

    // The calendars' change count when the tables were made or last emptied: every day they
    // hold was made from the calendars as they stood at that count or later.
    uint64_t madeAt_;

    std::vector<std::unique_ptr<ScheduleCalendar>> tables_;
    std::vector<ScheduleCalendar*> byIndex_{nullptr};  // each table by its number; 0: none
    const Calendar* lastCalendar_ = nullptr;
    bool lastOvertime_ = false;
    uint32_t last_ = 0;
};

// The steps on a day the table holds, inline for the scheduler's passes.

inline DateTime ScheduleCalendar::ForwardTo(uint32_t from, int32_t target) const
{
    // The day on which the amount is used up: the last whose running total lies below it.
    // Durations and lags span a few days: the totals of the next days are counted first (the
    // totals never fall, so those below the target come first, and the sentinels after them
    // end the count in time; a count without branches is not misled by the lengths of the
    // steps), and only a longer step searches.
    const int32_t* totals = Totals() + from + 1;
    uint32_t below = 0;
    for (uint32_t k = 0; k <= kWindow; ++k)
        below += totals[k] < target ? 1u : 0u;
    return TimeAt(below <= kWindow ? from + below : SearchForward(from, target), target);
}

inline DateTime ScheduleCalendar::BackwardTo(uint32_t from, int32_t target) const
{
    // The working day that holds the target: the last whose running total does not pass it.
    // The totals of the days before are counted as ForwardTo counts them; close to the
    // table's start they are looked at one by one (the first day's total is 0, which no
    // target is below: the look stops there).
    const int32_t* totals = Totals();
    if (from >= kWindow) {
        // (Counted along a pointer to the window's first day, so that the compiler counts
        // several days in one vector step.)
        const int32_t* window = totals + (from - kWindow);
        uint32_t above = 0;
        for (uint32_t k = 0; k <= kWindow; ++k)
            above += window[k] > target ? 1u : 0u;
        return TimeAt(above <= kWindow ? from - above : SearchBackward(from, target), target);
    }
    uint32_t index = from;
    for (uint32_t k = 0; k < kWindow && totals[index] > target; ++k)
        --index;
    return TimeAt(totals[index] <= target ? index : SearchBackward(from, target), target);
}

inline DateTime ScheduleCalendar::AddWorkingMinutes(DateTime start, int32_t amount)
{
    if (start >= 0 && amount > 0) {
        const int32_t day = DayOf(start);
        const uint32_t index = uint32_t(day - firstDay_);
        if (index < dayCount_) {
            const int32_t reached = MinutesTo(index, start - day * MinutesPerDay);
            if (amount <= Totals()[dayCount_] - reached)
                return ForwardTo(index, reached + amount);
        }
    }
    return AddSlowly(start, amount);
}

inline DateTime ScheduleCalendar::SubtractWorkingMinutes(DateTime start, int32_t amount)
{
    if (start >= 0 && amount < 0) {
        const int32_t day = DayOf(start);
        const uint32_t index = uint32_t(day - firstDay_);
        if (index < dayCount_) {
            const int32_t reached = MinutesTo(index, start - day * MinutesPerDay);
            if (amount >= -reached)
                return BackwardTo(index, reached + amount);
        }
    }
    return SubtractSlowly(start, amount);
}

inline DateTime ScheduleCalendar::Move(DateTime d, int32_t n)
{
    // A date the table holds is neither missing nor open (the open date lies beyond the end
    // of the time axis, and so beyond every table); the steps inside the table end inside it,
    // never before 0.
    if (d >= 0) {
        const int32_t day = DayOf(d);
        const uint32_t index = uint32_t(day - firstDay_);
        if (index < dayCount_) {
            const int32_t reached = MinutesTo(index, d - day * MinutesPerDay);
            if (n > 0) {
                if (n <= Totals()[dayCount_] - reached)
                    return ForwardTo(index, reached + n);
            } else if (n < 0 && n >= -reached) {
                return BackwardTo(index, reached + n);
            }
        }
    }
    return MoveSlowly(d, n);
}

inline bool ScheduleCalendar::HasWorkBetween(DateTime a, DateTime b)
{
    if (a > b)
        std::swap(a, b);
    if (a >= 0) {
        const int32_t dayA = DayOf(a), dayB = DayOf(b);
        const uint32_t indexA = uint32_t(dayA - firstDay_), indexB = uint32_t(dayB - firstDay_);
        if (indexA < dayCount_ && indexB < dayCount_)
            return MinutesTo(indexB, b - dayB * MinutesPerDay) > MinutesTo(indexA, a - dayA * MinutesPerDay);
    }
    return HasWorkSlowly(a, b);
}

inline DateTime ScheduleCalendar::FirstWorkOnHeldDay(uint32_t index, DateTime d) const
{
    const int32_t day = firstDay_ + int32_t(index);
    const int32_t timeOfDay = d - day * MinutesPerDay;
    const DayShape& shape = Shape(index);
    if (shape.firstWorkAt < 0) [[unlikely]]
        return -1;
    if (timeOfDay == 0) {
        // Midnight ends the day before's work when that work runs to midnight.
        const DayShape& before = Shape(index - 1);
        if (before.firstWorkAt < 0) [[unlikely]]
            return -1;
        if (before.endsAtMidnight)
            return d;
    }
    const int32_t found = lookup_[size_t(shape.firstWorkAt + timeOfDay)];
    if (found >= 0)
        return day * MinutesPerDay + found;
    // No more work on d's day: the next working minute lies on a later one.
    const int32_t target = Totals()[index] + shape.total + 1;
    return target <= Totals()[dayCount_] ? ForwardTo(index, target) - 1 : -1;
}

inline DateTime ScheduleCalendar::FirstWorkAtOrAfter(DateTime d)
{
    // At the ends of the time axis the two moves stop at 0 and at the far date: they answer
    // there. So they do on the table's first day, whose day before it does not hold.
    if (d > 1 && d < FarDate) {
        const uint32_t index = uint32_t(DayOf(d) - firstDay_);
        if (index < dayCount_ && index > 0) {
            const DateTime found = FirstWorkOnHeldDay(index, d);
            if (found >= 0)
                return found;
        }
    }
    return FirstWorkSlowly(d);
}

inline bool ScheduleCalendar::WorkBetweenAndSubtract(DateTime from, DateTime to, int32_t amount, bool& work,
                                                     DateTime* before) const
{
    if (from < 0 || to < from)
        return false;
    const int32_t dayFrom = DayOf(from), dayTo = DayOf(to);
    const uint32_t indexFrom = uint32_t(dayFrom - firstDay_), indexTo = uint32_t(dayTo - firstDay_);
    if (indexFrom >= dayCount_ || indexTo >= dayCount_)
        return false;
    const int32_t reached = MinutesTo(indexTo, to - dayTo * MinutesPerDay);
    if (before) {
        if (amount <= 0 || amount > reached)
            return false;
        *before = BackwardTo(indexTo, reached - amount);
    }
    work = reached > MinutesTo(indexFrom, from - dayFrom * MinutesPerDay);
    return true;
}
