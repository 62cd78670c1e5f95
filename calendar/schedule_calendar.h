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

#include <climits>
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
    // Move by -n: d moved back by n working minutes. The most negative n has no negation: it
    // moves as far as the largest n moves.
    DateTime MoveBack(DateTime d, int32_t n);
    // Calendar::HasWorkBetween.
    bool HasWorkBetween(DateTime a, DateTime b);
    // The first working minute at or after d: d itself when the working minute before it ends
    // at d, else AddWorkingMinutes(d, 1) - 1; that is, for d >= 0,
    //     before = SubtractWorkingMinutes(d, -1); before + 1 == d ? d : AddWorkingMinutes(d, 1) - 1
    // found with one look at the table. A missing (negative) date comes back unchanged.
    DateTime FirstWorkAtOrAfter(DateTime d);
    // FirstWorkAtOrAfter(d) in start and AddWorkingMinutes(start, amount) in finish, for
    // amount > 0, with d's day looked up once: no work lies between d and its first working
    // minute, so the start's working-minute count is d's, and the finish is found from there.
    // False (nothing set) where the table cannot answer both so: d's day or the finish not
    // held (the table is never grown here), a kind of day without the lookup, the table's
    // first day, and the ends of the time axis.
    [[gnu::always_inline]] inline bool FirstWorkAndAdd(DateTime d, int32_t amount, DateTime& start,
                                                       DateTime& finish) const;
    // The start of the working minute at or after d in which work can begin: d itself inside
    // working time, else the start of the next working minute, also where a working period
    // ends at d (work that begins there is done in the next period); that is,
    // AddWorkingMinutes(d, 1) - 1. A missing (negative) date comes back unchanged.
    [[gnu::always_inline]] inline DateTime NextWorkStart(DateTime d);
    // NextWorkStart(d) in start and AddWorkingMinutes(start, amount) in finish, for amount > 0,
    // with d's day looked up once (no work lies between d and the start: the finish is found
    // from d's working-minute count). False (nothing set) where the table cannot answer both
    // so: d's day or the finish not held (the table is never grown here), a kind of day
    // without the lookup, and the ends of the time axis.
    [[gnu::always_inline]] inline bool NextWorkAndAdd(DateTime d, int32_t amount, DateTime& start,
                                                      DateTime& finish) const;
    // The end of the working minute at or before d in which work can end: d itself where the
    // working minute before d ends at d, else the end of the last working minute before d
    // (for an instant at the start of a working period, the end of the period before); d when
    // no work lies before it. That is AddWorkingMinutes(SubtractWorkingMinutes(d, -1), 1)
    // where that is not after d. A missing (negative) date comes back unchanged.
    [[gnu::always_inline]] inline DateTime WorkEndAtOrBefore(DateTime d);

    // The steps a scheduler asks one after the other of one date, each date's day looked up
    // once. Each gives exactly what the separate steps give, or false (and sets nothing) where
    // it cannot tell without them: a day the table does not hold (it is never grown here), a
    // kind of day without the lookup, or a step that leaves the table.

    // HasWorkBetween(from, to) in work for 0 <= from <= to, and, when before is given,
    // SubtractWorkingMinutes(to, -amount) in *before for amount > 0; when end is given and
    // work lies between the two, WorkEndAtOrBefore(to) in *end (not set without work).
    [[gnu::always_inline]] inline bool WorkBetweenAndSubtract(DateTime from, DateTime to, int32_t amount, bool& work,
                                                              DateTime* before, DateTime* end = nullptr) const;

    // The same for two finishes after one from, from's day looked up once: for
    // 0 <= from <= free <= late and amount > 0, HasWorkBetween(from, late) in lateWork and
    // HasWorkBetween(from, free) in freeWork, and for each finish with work after from
    // SubtractWorkingMinutes(finish, -amount) in lateBefore or freeBefore (not set for a
    // finish without), and, where the ends are given, WorkEndAtOrBefore(finish) in *lateEnd
    // or *freeEnd (the same). A scheduler asks it of Early Finish and the late and the free
    // finish.
    [[gnu::always_inline]] inline bool WorkBetweenAndSubtractForTwo(DateTime from, DateTime late, DateTime free,
                                                                    int32_t amount, bool& lateWork,
                                                                    DateTime& lateBefore, bool& freeWork,
                                                                    DateTime& freeBefore, DateTime* lateEnd = nullptr,
                                                                    DateTime* freeEnd = nullptr) const;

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
    DateTime WorkEndSlowly(DateTime d);
    // For d on day index the table looks up, with reached working minutes before it (below
    // the table's total): the start of the next working minute, the (reached + 1)th. It lies
    // on d's day when d lies inside the day's work; before it (or on a day without work) it
    // is where the day's (or the next working day's) work starts, and after it where the
    // next working day's does: no search.
    [[gnu::always_inline]] DateTime NextStartOnHeldDay(uint32_t index, int32_t reached) const
    {
        const DayEntry& entry = days_[index];
        const bool workBefore = reached > entry.before;
        if (workBefore && reached < TotalBefore(index + 1))
            return TimeAt(uint32_t(entry.workDays), reached + 1) - 1;
        return workStarts_[uint32_t(entry.workDays) + (workBefore ? 1u : 0u)];
    }
    // For d at timeOfDay on day index the table looks up, with reached > 0 working minutes
    // before it: the end of the reached-th working minute, the last that ends at or before d.
    // That is d itself where the minute before d works (d's day then works before d, and d
    // lies after its midnight); else it lies on d's day when that day works before d, else on
    // the working day before: no search.
    [[gnu::always_inline]] DateTime EndOnHeldDay(uint32_t index, DateTime d, int32_t timeOfDay, int32_t reached) const
    {
        const DayEntry& entry = days_[index];
        if (reached > entry.before) {
            if (entry.minutes[uint32_t(timeOfDay - 1)] + entry.before < reached)
                return d;
            return TimeAt(uint32_t(entry.workDays), reached);
        }
        return workEnds_[uint32_t(entry.workDays) - 1u];
    }
    DateTime FirstWorkByTwoMoves(DateTime d);
    // FirstWorkAtOrAfter for d on day index > 0 of the table, 1 < d < the far date, with the
    // table's working minutes before it in reached (d's own: no work lies between the two);
    // -1 (reached not set) when the table cannot tell (a kind of day without the lookup, or
    // the next working minute lies beyond the table).
    template <bool kAsk = false>
    [[gnu::always_inline]] DateTime FirstWorkOnHeldDay(uint32_t index, DateTime d, int32_t& reached) const;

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
    // Points each day's rows into lookup_ (once the kinds of day are made), from day fromDay
    // and working day fromWork on (the rows before them already point there).
    void PointRows(size_t fromDay, uint32_t fromWork);
    uint16_t ShapeOf(const WorkDay& day, int16_t weekday);
    DayShape MakeShape(const WorkDay& day);
    static int32_t AskedMinutesBefore(const DayShape& shape, int32_t timeOfDay);
    static int32_t AskedTimeAtMinute(const DayShape& shape, int32_t minutes);

    // The day of an instant that is not negative (divided as an unsigned number, which
    // spares the correction a signed division makes for negative numbers).
    static int32_t DayOf(DateTime d) { return int32_t(uint32_t(d) / uint32_t(MinutesPerDay)); }
    // The running total before day index (index <= dayCount_).
    int32_t TotalBefore(uint32_t index) const { return days_[index].before; }
    const DayShape& Shape(uint32_t index) const { return shapes_[shapeOf_[index]]; }
    // Working minutes from the table's first day to the time of day on day index. Asked
    // (kAsk) also answers a day whose kind has no lookup; the inline steps ask only tables
    // whose every kind has one.
    template <bool kAsk = false>
    [[gnu::always_inline]] int32_t MinutesTo(uint32_t index, int32_t timeOfDay) const
    {
        const DayEntry& day = days_[index];
        if constexpr (kAsk)
            if (!day.minutes)
                return day.before + AskedMinutesBefore(Shape(index), timeOfDay);
        return day.before + day.minutes[uint32_t(timeOfDay)];
    }
    // The instant on working day work by which minutes of the table's work have been done.
    template <bool kAsk = false>
    [[gnu::always_inline]] DateTime TimeAt(uint32_t work, int32_t minutes) const
    {
        const WorkEntry& day = work_[work];
        const int32_t amount = minutes - day.before;
        if constexpr (kAsk)
            if (!day.times) {
                const int32_t t =
                    day.midnight + AskedTimeAtMinute(Shape(uint32_t(day.midnight / MinutesPerDay - firstDay_)), amount);
                return t > FarDate ? FarDate : t;
            }
        // (The last day of the time axis reads rows clamped to its end.)
        return day.midnight + day.times[uint32_t(amount)];
    }
    // How many of the table's longest working days fit in minutes (0 <= minutes < 2^26):
    // multiplied by a reciprocal, exact for every such amount and day length up to a day.
    uint32_t LongestDays(uint32_t minutes) const { return uint32_t((uint64_t(minutes) * perLongestDay_) >> 37); }
    // |n| as an unsigned number (2^31 for the most negative n, which has no negation).
    static uint32_t Magnitude(int32_t n) { return n < 0 ? 0u - uint32_t(n) : uint32_t(n); }
    // d moved later (later) or earlier by minutes > 0 of the table's work, when d's day is
    // held and the step stays inside the table: the one step Add-, SubtractWorkingMinutes,
    // Move and MoveBack take there, the moved date in moved; false (moved not set) where the
    // table cannot answer it so.
    [[gnu::always_inline]] inline bool MoveWithin(DateTime d, bool later, uint32_t minutes, DateTime& moved) const;
    // The earliest instant by which target minutes have been worked, for target above the
    // minutes before day from and not above the table's total.
    template <bool kAsk = false>
    [[gnu::always_inline]] inline DateTime ForwardTo(uint32_t from, int32_t target) const;
    // The instant at which target minutes have been worked, searched back from day from, for
    // 0 <= target below the minutes to the instant the step started from on that day.
    template <bool kAsk = false>
    [[gnu::always_inline]] inline DateTime BackwardTo(uint32_t from, int32_t target) const;
    // The searches past the first guess: from working day work, which lies before (forward)
    // or after (backward) the one sought.
    uint32_t SearchForward(uint32_t work, int32_t target) const;
    uint32_t SearchBackward(uint32_t work, int32_t target) const;

    // Working days looked at one by one past a first guess before a search.
    static constexpr uint32_t kLook = 8;

    // One day of the table as the steps read it: the working minutes of the days before it,
    // how many of those days work, and its minutes before each time of day (null for a kind
    // without the lookup). One more entry follows the last day: the table's total.
    struct DayEntry {
        int32_t before;
        int32_t workDays;
        const int16_t* minutes;
    };
    // One working day (a day the calendar holds work on) as the steps read it: the working
    // minutes of the days before it, its midnight, and the time of day by which each amount of
    // its work is done (null for a kind without the lookup; on the last day of the time axis
    // clamped to the axis' end). One more entry follows the last: the table's total.
    struct WorkEntry {
        int32_t before;
        int32_t midnight;
        const int16_t* times;
    };

    const Calendar* calendar_;
    bool overtime_;
    // The calendar answers every step itself: a kind of day counts more minutes than a day has.
    bool asksCalendar_ = false;
    int32_t firstDay_ = 0;
    uint32_t dayCount_ = 0;
    // dayCount_ when every kind of day has its lookup, else 0: the inline steps answer only
    // days below it, and hand the others to the full steps.
    uint32_t lookedUpDays_ = 0;
    uint32_t workCount_ = 0;
    int32_t total_ = 0;                 // the working minutes the table holds
    uint64_t perLongestDay_ = 0;        // 2^37 / the longest working day + 1
    int32_t longestDayRoundUp_ = 0;     // minutes of the longest working day (at least 1) - 1
    std::vector<int16_t> farTimes_;     // the last day of the time axis' times, clamped to its end (empty: none)
    std::vector<DayEntry> days_;        // dayCount_ + 1
    std::vector<WorkEntry> work_;       // workCount_ + 1
    std::vector<DateTime> workOpens_;   // each working day's time at no work done (workCount_)
    std::vector<DateTime> workStarts_;  // where each working day's first working minute starts
    std::vector<DateTime> workEnds_;    // where each working day's work ends
    std::vector<uint16_t> shapeOf_;     // the kind of each day
    std::vector<DayShape> shapes_;      // the kinds of day the table holds
    std::vector<int16_t> lookup_;       // their minutes before each time and times at each amount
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

    ScheduleCalendar* For(const Calendar* calendar, bool overtime) { return TableOf(calendar, overtime); }
    // The calendar's table, made on first use; null for no calendar. The tables stand where
    // they were made until this object goes, so a schedule network holds them by address.
    // A run asks for every task's table, and most tasks share one calendar: the last one
    // asked is answered with one compare. (A table with overtime is made with the table of
    // the same calendar without it, which WithoutOvertime finds.)
    ScheduleCalendar* TableOf(const Calendar* calendar, bool overtime)
    {
        if (KeyOf(calendar, overtime) == lastKey_)
            return lastTable_;
        Find(calendar, overtime);
        return lastTable_;
    }
    // The number of the calendar's table, made on first use (0 for no calendar).
    uint32_t IndexOf(const Calendar* calendar, bool overtime)
    {
        if (KeyOf(calendar, overtime) == lastKey_)
            return last_;
        return Find(calendar, overtime);
    }
    ScheduleCalendar* At(uint32_t index) const { return byIndex_[index]; }
    // The number of a table made here (0 for null).
    uint32_t NumberOf(const ScheduleCalendar* table) const;
    // The table of table's calendar without overtime: table itself when it counts none. A
    // table with overtime made here always has its partner (made with it), so the search only
    // reads; null for null.
    [[gnu::pure]] ScheduleCalendar* WithoutOvertime(ScheduleCalendar* table) const;
    // Drops what every table holds of its calendar's days, keeping each table's number.
    void ForgetDays();
    // ForgetDays when any calendar has changed since the tables were made or last emptied
    // (a schedule run asks this first); true when it forgot.
    bool ForgetDaysIfCalendarsChanged();

private:
    // The calendar's table's number, made when missing (with its partner without overtime),
    // noted as the last one asked.
    uint32_t Find(const Calendar* calendar, bool overtime);
    uint32_t FindOrMake(const Calendar* calendar, bool overtime);
    // A calendar and an overtime flag as one word: calendars stand at even addresses.
    static uintptr_t KeyOf(const Calendar* calendar, bool overtime)
    {
        return reinterpret_cast<uintptr_t>(calendar) | uintptr_t(overtime);
    }

    // The calendars' change count when the tables were made or last emptied: every day they
    // hold was made from the calendars as they stood at that count or later.
    uint64_t madeAt_;

    std::vector<std::unique_ptr<ScheduleCalendar>> tables_;
    std::vector<ScheduleCalendar*> byIndex_{nullptr};  // each table by its number; 0: none
    // The last calendar asked (no key of a calendar is all ones), its table and number.
    uintptr_t lastKey_ = ~uintptr_t(0);
    ScheduleCalendar* lastTable_ = nullptr;
    uint32_t last_ = 0;
};

// The steps on a day the table holds, inline for the scheduler's passes.

template <bool kAsk>
inline DateTime ScheduleCalendar::ForwardTo(uint32_t from, int32_t target) const
{
    // The day on which the amount is used up: the last working day whose running total lies
    // below it. No working day holds more than the longest, so as many of those as fit in the
    // amount past from's total end no later than it: a first guess that is exact where the
    // working days are alike, and otherwise a few days short. (The guess lies before the
    // table's last working day, whose following total is the table's, not below the target.)
    const DayEntry& day = days_[from];
    const uint32_t work = uint32_t(day.workDays) + LongestDays(uint32_t(target - 1 - day.before));
    const int32_t after = work_[work + 1].before;
    if (after < target) [[unlikely]]
        return TimeAt<kAsk>(SearchForward(work, target), target);
    // (An amount that uses up the day's work ends where the day's work ends.)
    if constexpr (!kAsk)
        if (after == target)
            return workEnds_[work];
    return TimeAt<kAsk>(work, target);
}

template <bool kAsk>
inline DateTime ScheduleCalendar::BackwardTo(uint32_t from, int32_t target) const
{
    // The working day that holds the target: the last whose running total does not pass it.
    // Day from works (the target lies below the minutes to an instant of it); the days before
    // it that the missing minutes need at the longest come first, and the guess goes back
    // further only where they are shorter. (The target lies less than the longest day past
    // from's total, so the count below is never negative, and 0 when the target is on day from;
    // the table's first total is 0, which no target is below: the guess never passes it.)
    const DayEntry& day = days_[from];
    const uint32_t work = uint32_t(day.workDays) - LongestDays(uint32_t(day.before - target + longestDayRoundUp_));
    const int32_t before = work_[work].before;
    if (before > target) [[unlikely]]
        return TimeAt<kAsk>(SearchBackward(work, target), target);
    // (A target that none of the day's work reaches: the day's time at no work done.)
    if constexpr (!kAsk)
        if (before == target)
            return workOpens_[work];
    return TimeAt<kAsk>(work, target);
}

inline bool ScheduleCalendar::MoveWithin(DateTime d, bool later, uint32_t minutes, DateTime& moved) const
{
    // A date the table holds is neither missing nor open (the open date lies beyond the end
    // of the time axis, and so beyond every table); the steps inside the table end inside it,
    // never before 0.
    if (d < 0)
        return false;
    const int32_t day = DayOf(d);
    const uint32_t index = uint32_t(day - firstDay_);
    if (index >= lookedUpDays_)
        return false;
    const uint32_t reached = uint32_t(MinutesTo(index, d - day * MinutesPerDay));
    if (later) {
        // (reached lies below 2^31 and minutes is at most 2^31: added as unsigned numbers they
        // never wrap, and a sum past the table's total leaves the step to the full one.)
        const uint32_t target = reached + minutes;
        if (target > uint32_t(total_))
            return false;
        moved = ForwardTo(index, int32_t(target));
        return true;
    }
    if (minutes > reached)
        return false;
    moved = BackwardTo(index, int32_t(reached - minutes));
    return true;
}

inline DateTime ScheduleCalendar::AddWorkingMinutes(DateTime start, int32_t amount)
{
    DateTime moved;
    return amount > 0 && MoveWithin(start, true, Magnitude(amount), moved) ? moved : AddSlowly(start, amount);
}

inline DateTime ScheduleCalendar::SubtractWorkingMinutes(DateTime start, int32_t amount)
{
    DateTime moved;
    return amount < 0 && MoveWithin(start, false, Magnitude(amount), moved) ? moved : SubtractSlowly(start, amount);
}

inline DateTime ScheduleCalendar::Move(DateTime d, int32_t n)
{
    DateTime moved;
    // (Each sign takes its own step: the direction is then known inside it.)
    const bool within =
        n > 0 ? MoveWithin(d, true, Magnitude(n), moved) : n < 0 && MoveWithin(d, false, Magnitude(n), moved);
    return within ? moved : MoveSlowly(d, n);
}

inline DateTime ScheduleCalendar::MoveBack(DateTime d, int32_t n)
{
    // (The most negative n, which has no negation, moves later by 2^31 minutes: past every
    // table's total, so the full step moves it as far as the largest n moves.)
    DateTime moved;
    const bool within =
        n < 0 ? MoveWithin(d, true, Magnitude(n), moved) : n > 0 && MoveWithin(d, false, Magnitude(n), moved);
    return within ? moved : MoveSlowly(d, n == INT32_MIN ? INT32_MAX : -n);
}

inline bool ScheduleCalendar::HasWorkBetween(DateTime a, DateTime b)
{
    if (a > b)
        std::swap(a, b);
    if (a >= 0) {
        const int32_t dayA = DayOf(a), dayB = DayOf(b);
        const uint32_t indexA = uint32_t(dayA - firstDay_), indexB = uint32_t(dayB - firstDay_);
        if (indexA < lookedUpDays_ && indexB < lookedUpDays_)
            return MinutesTo(indexB, b - dayB * MinutesPerDay) > MinutesTo(indexA, a - dayA * MinutesPerDay);
    }
    return HasWorkSlowly(a, b);
}

template <bool kAsk>
inline DateTime ScheduleCalendar::FirstWorkOnHeldDay(uint32_t index, DateTime d, int32_t& reached) const
{
    const int32_t day = firstDay_ + int32_t(index);
    const int32_t timeOfDay = d - day * MinutesPerDay;
    const DayShape& shape = Shape(index);
    if (shape.firstWorkAt < 0) [[unlikely]]
        return -1;
    if (timeOfDay == 0) [[unlikely]] {
        // Midnight ends the day before's work when that work runs to midnight.
        const DayShape& before = Shape(index - 1);
        if (before.firstWorkAt < 0) [[unlikely]]
            return -1;
        if (before.endsAtMidnight) {
            reached = MinutesTo<kAsk>(index, 0);
            return d;
        }
    }
    const int32_t found = lookup_[uint32_t(shape.firstWorkAt + timeOfDay)];
    if (found >= 0) [[likely]] {
        reached = MinutesTo<kAsk>(index, timeOfDay);
        return day * MinutesPerDay + found;
    }
    // No more work on d's day: the next working minute lies on a later one.
    const int32_t worked = TotalBefore(index) + shape.total;
    if (worked >= total_)
        return -1;
    reached = worked;
    return ForwardTo<kAsk>(index, worked + 1) - 1;
}

inline DateTime ScheduleCalendar::FirstWorkAtOrAfter(DateTime d)
{
    // At the ends of the time axis the two moves stop at 0 and at the far date: they answer
    // there. So they do on the table's first day, whose day before it does not hold.
    if (d > 1 && d < FarDate) {
        const uint32_t index = uint32_t(DayOf(d) - firstDay_);
        if (index < lookedUpDays_ && index > 0) {
            int32_t reached;
            const DateTime found = FirstWorkOnHeldDay(index, d, reached);
            if (found >= 0)
                return found;
        }
    }
    return FirstWorkSlowly(d);
}

inline bool ScheduleCalendar::FirstWorkAndAdd(DateTime d, int32_t amount, DateTime& start, DateTime& finish) const
{
    // (The bounds are those FirstWorkAtOrAfter answers from the table within.)
    if (d <= 1 || d >= FarDate || amount <= 0) [[unlikely]]
        return false;
    const uint32_t index = uint32_t(DayOf(d) - firstDay_);
    if (index >= lookedUpDays_ || index == 0) [[unlikely]]
        return false;
    int32_t reached = 0;
    const DateTime found = FirstWorkOnHeldDay(index, d, reached);
    // (The working minutes before the start lie below 2^31 and amount is at most 2^31 - 1: as
    // unsigned numbers they never wrap, and a sum past the table's total leaves the finish to
    // the full step.)
    const uint32_t target = uint32_t(reached) + uint32_t(amount);
    if (found < 0 || target > uint32_t(total_)) [[unlikely]]
        return false;
    start = found;
    finish = ForwardTo(index, int32_t(target));
    return true;
}

inline DateTime ScheduleCalendar::NextWorkStart(DateTime d)
{
    if (d >= 0 && d < FarDate) [[likely]] {
        const int32_t day = DayOf(d);
        const uint32_t index = uint32_t(day - firstDay_);
        if (index < lookedUpDays_) {
            const int32_t reached = MinutesTo(index, d - day * MinutesPerDay);
            if (reached < total_)
                return NextStartOnHeldDay(index, reached);
        }
    }
    return d < 0 ? d : AddWorkingMinutes(d, 1) - 1;
}

inline bool ScheduleCalendar::NextWorkAndAdd(DateTime d, int32_t amount, DateTime& start, DateTime& finish) const
{
    if (d < 0 || d >= FarDate || amount <= 0) [[unlikely]]
        return false;
    const int32_t day = DayOf(d);
    const uint32_t index = uint32_t(day - firstDay_);
    if (index >= lookedUpDays_) [[unlikely]]
        return false;
    const int32_t reached = MinutesTo(index, d - day * MinutesPerDay);
    // (reached lies below 2^31 and amount is at most 2^31 - 1: as unsigned numbers they never
    // wrap, and a sum past the table's total leaves the finish to the full step.)
    const uint32_t target = uint32_t(reached) + uint32_t(amount);
    if (target > uint32_t(total_)) [[unlikely]]
        return false;
    start = NextStartOnHeldDay(index, reached);
    finish = ForwardTo(index, int32_t(target));
    return true;
}

inline DateTime ScheduleCalendar::WorkEndAtOrBefore(DateTime d)
{
    if (d > 0) [[likely]] {
        const int32_t day = DayOf(d);
        const uint32_t index = uint32_t(day - firstDay_);
        if (index < lookedUpDays_) {
            const int32_t timeOfDay = d - day * MinutesPerDay;
            const int32_t reached = MinutesTo(index, timeOfDay);
            if (reached > 0)
                return EndOnHeldDay(index, d, timeOfDay, reached);
        }
    }
    return d <= 0 ? d : WorkEndSlowly(d);
}

inline bool ScheduleCalendar::WorkBetweenAndSubtract(DateTime from, DateTime to, int32_t amount, bool& work,
                                                     DateTime* before, DateTime* end) const
{
    if (from < 0 || to < from)
        return false;
    const int32_t dayFrom = DayOf(from), dayTo = DayOf(to);
    const uint32_t indexFrom = uint32_t(dayFrom - firstDay_), indexTo = uint32_t(dayTo - firstDay_);
    if (indexFrom >= lookedUpDays_ || indexTo >= lookedUpDays_)
        return false;
    const int32_t timeTo = to - dayTo * MinutesPerDay;
    const int32_t reached = MinutesTo(indexTo, timeTo);
    if (before) {
        if (amount <= 0 || amount > reached)
            return false;
        *before = BackwardTo(indexTo, reached - amount);
    }
    work = reached > MinutesTo(indexFrom, from - dayFrom * MinutesPerDay);
    // (Work before to: to's minutes reach past from's, which are never below 0.)
    if (end && work)
        *end = EndOnHeldDay(indexTo, to, timeTo, reached);
    return true;
}

inline bool ScheduleCalendar::WorkBetweenAndSubtractForTwo(DateTime from, DateTime late, DateTime free, int32_t amount,
                                                           bool& lateWork, DateTime& lateBefore, bool& freeWork,
                                                           DateTime& freeBefore, DateTime* lateEnd,
                                                           DateTime* freeEnd) const
{
    if (from < 0 || free < from || late < free || amount <= 0)
        return false;
    const int32_t dayFrom = DayOf(from), dayLate = DayOf(late), dayFree = DayOf(free);
    const uint32_t indexFrom = uint32_t(dayFrom - firstDay_), indexLate = uint32_t(dayLate - firstDay_);
    // (The free finish's day lies between the other two: held when they are.)
    if (indexFrom >= lookedUpDays_ || indexLate >= lookedUpDays_)
        return false;
    const uint32_t indexFree = uint32_t(dayFree - firstDay_);
    const int32_t reachedFrom = MinutesTo(indexFrom, from - dayFrom * MinutesPerDay);
    const int32_t timeLate = late - dayLate * MinutesPerDay, timeFree = free - dayFree * MinutesPerDay;
    const int32_t reachedLate = MinutesTo(indexLate, timeLate);
    const int32_t reachedFree = MinutesTo(indexFree, timeFree);
    const bool worksToLate = reachedLate > reachedFrom, worksToFree = reachedFree > reachedFrom;
    // (Work before the free finish is work before the late one, and fewer minutes reach it.)
    if (worksToFree ? amount > reachedFree : worksToLate && amount > reachedLate)
        return false;
    if (worksToLate) {
        lateBefore = BackwardTo(indexLate, reachedLate - amount);
        if (lateEnd)
            *lateEnd = EndOnHeldDay(indexLate, late, timeLate, reachedLate);
    }
    if (worksToFree) {
        freeBefore = BackwardTo(indexFree, reachedFree - amount);
        if (freeEnd)
            *freeEnd = EndOnHeldDay(indexFree, free, timeFree, reachedFree);
    }
    lateWork = worksToLate;
    freeWork = worksToFree;
    return true;
}
