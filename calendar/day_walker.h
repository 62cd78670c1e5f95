// Reads the working day of each date on one calendar and variant while an operation moves
// from day to day, forwards or backwards. It finds its place in the exception days once and
// then moves one entry at a time. It steps over whole weeks with the week's cached totals,
// corrected by what the exception days inside the weeks stepped over hold beyond their
// weekdays (taken from the calendar's running sums, so a long skip costs two searches).
#pragma once

#include "calendar/calendar.h"

#include <cstddef>
#include <cstdint>
#include <limits>

class DayWalker {
public:
    // What a week skip counts: minutes, clock hours or working days.
    enum class Measure { Minutes, Hours, Days };

    DayWalker(const Calendar& calendar, bool overtime);

    // Places the position at the first exception day at or after day.
    void Seek(int64_t day);

    // The day of the selected variant in effect on day d, moving forwards (or backwards).
    const WorkDay& Forward(int64_t d);
    const WorkDay& Backward(int64_t d);
    const WorkDay& Standard(int64_t d) const;

    // Steps d forwards over w weeks (the days d to d + 7w - 1) and returns what they hold.
    int64_t SkipForward(int64_t& d, int64_t w, Measure measure);
    // Steps d backwards over at most w weeks (never below day 0: the days d - 7w to d - 1) and
    // returns what they hold; weeksDone tells how many weeks were stepped over.
    int64_t SkipBackward(int64_t& d, int64_t w, Measure measure, int64_t& weeksDone);

    // True when some exception day lies at or after day d.
    bool ExceptionsFrom(int64_t d);
    // True when some exception day lies in first..last.
    bool ExceptionsWithin(int64_t first, int64_t last);

    int32_t WeekTotal(Measure measure) const;
    static int32_t DayTotal(const WorkDay& day, Measure measure);

    // What the days strictly between d1 and d2 hold (d1 < d2; d1 has just been read forwards).
    int64_t TotalBetween(int64_t d1, int64_t d2, Measure measure);

    // How a day measures its part of a span: within one day, from a time to the day's end,
    // and from the day's start to a time (minutes or clock hours).
    struct DayMeasure {
        Measure measure;
        int16_t (WorkDay::*between)(int16_t, int16_t) const;
        int16_t (WorkDay::*after)(int16_t) const;
        int16_t (WorkDay::*before)(int16_t) const;
    };
    // The signed amount of work from one instant to another (negative when to lies before
    // from), saturated to 32 bits; 0 when either has no date.
    static int32_t MeasureBetween(const Calendar& calendar, bool overtime, DateTime from, DateTime to,
                                  const DayMeasure& day);

    // Spends r > 0 (what is still to go after the start day) on the days from d on: whole weeks
    // first, then single days. Afterwards r <= 0 (its magnitude is what the last day has left
    // over), d is the day after the last one spent and last is that day's work (null when no
    // single day was read). False when no more work is to be had (a week without work and no
    // exception day ahead).
    bool SpendForward(int64_t& d, int64_t& r, Measure measure, const WorkDay*& last);
    // The same backwards: spends r < 0 on the days before d. Afterwards r >= 0 (what the day
    // reached has before the result), d is that day and current its work (null when no single
    // day was read). False when day 0 was passed.
    bool SpendBackward(int64_t& d, int64_t& r, Measure measure, const WorkDay*& current);

private:
    int64_t DayAt(int64_t index) const
    {
        if (index < 0)
            return std::numeric_limits<int64_t>::min();
        if (index >= int64_t(exceptions_.size()))
            return std::numeric_limits<int64_t>::max();
        return exceptions_[std::size_t(index)].day;
    }
    const WorkDay& ExceptionAt(int64_t index) const { return exceptions_[std::size_t(index)].pair[overtime_]; }
    // Moves the position to the first exception day at or after d, one entry at a time.
    void MoveTo(int64_t d);
    static int16_t WeekdayIndex(int64_t d) { return int16_t(((d % 7) + 9) % 7); }
    // What the exception days in [from, to) of the list hold beyond their standard weekdays.
    int64_t ExcessBetween(int64_t from, int64_t to, Measure measure) const;
    // The first entry at or after day d, searched in [low, high).
    int64_t FirstAtOrAfter(int64_t d, int64_t low, int64_t high) const;

    const Calendar& calendar_;
    const CalendarWeek& week_;
    const ExceptionDayList& exceptions_;
    bool overtime_;
    int64_t position_ = 0;
};
