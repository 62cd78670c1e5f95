/*
 * Adds up working time over spans of days without reading each day when whole weeks can be
 * skipped. All reading methods share position_, the index of the next relevant entry in the
 * exception days, which must be sorted by day. MeasureBetween totals the work between two
 * instants, while SpendForward and SpendBackward use up a given amount and report the day where it
 * ends.
 */
#include "calendar/day_walker.h"

#include <algorithm>

DayWalker::DayWalker(const Calendar& calendar, bool overtime)
    : calendar_(calendar), week_(calendar.Week()), exceptions_(calendar.ExceptionDays()), overtime_(overtime)
{}

void DayWalker::Seek(int64_t day)
{
    auto it = std::lower_bound(exceptions_.begin(), exceptions_.end(), day,
                               [](const CalendarExceptionDay& entry, int64_t d) { return entry.day < d; });
    position_ = it - exceptions_.begin();
}

// DayAt returns the smallest and largest 64-bit values beyond the two ends of the list, which
// stops both loops there without a bounds check.
void DayWalker::MoveTo(int64_t d)
{
    while (DayAt(position_) < d)
        ++position_;
    while (DayAt(position_ - 1) >= d)
        --position_;
}

const WorkDay& DayWalker::Standard(int64_t d) const { return week_.days[WeekdayIndex(d)][overtime_]; }

// Days must be asked for in ascending order: an exception entry is consumed when it is read, and
// this method never steps back. Asking for the same day twice would give its standard weekday the
// second time.
const WorkDay& DayWalker::Forward(int64_t d)
{
    while (DayAt(position_) < d)
        ++position_;
    if (DayAt(position_) == d)
        return ExceptionAt(position_++);
    return Standard(d);
}

const WorkDay& DayWalker::Backward(int64_t d)
{
    // The position goes to the first entry after d, so an exception for d itself can only be the
    // entry just before it.
    MoveTo(d + 1);
    if (DayAt(position_ - 1) == d) {
        --position_;
        return ExceptionAt(position_);
    }
    return Standard(d);
}

int32_t DayWalker::DayTotal(const WorkDay& day, Measure measure)
{
    switch (measure) {
    case Measure::Minutes:
        return day.count > 0 ? day.totalMinutes : 0;
    case Measure::Hours:
        return day.count > 0 ? day.workHours : 0;
    case Measure::Days:
        return day.IsWorking() ? 1 : 0;
    }
    return 0;
}

int32_t DayWalker::WeekTotal(Measure measure) const
{
    int v = overtime_ ? 1 : 0;
    switch (measure) {
    case Measure::Minutes:
        return week_.weekMinutes[v];
    case Measure::Hours:
        return week_.weekHours[v];
    case Measure::Days:
        return week_.workingDays[v];
    }
    return 0;
}

int64_t DayWalker::ExcessBetween(int64_t from, int64_t to, Measure measure) const
{
    if (from >= to)
        return 0;
    const std::vector<ExceptionExcessSum>& sums = calendar_.ExceptionExcessSums();
    int v = overtime_ ? 1 : 0;
    int m = int(measure);
    // Each sum covers the entries before its index, so the difference covers from up to but not
    // including to. The sums need one element more than the list, because to may equal its size.
    return int64_t(sums[std::size_t(to)].value[v][m]) - sums[std::size_t(from)].value[v][m];
}

int64_t DayWalker::FirstAtOrAfter(int64_t d, int64_t low, int64_t high) const
{
    auto begin = exceptions_.begin() + low, end = exceptions_.begin() + high;
    auto it =
        std::lower_bound(begin, end, d, [](const CalendarExceptionDay& entry, int64_t day) { return entry.day < day; });
    return it - exceptions_.begin();
}

int64_t DayWalker::SkipForward(int64_t& d, int64_t w, Measure measure)
{
    if (w <= 0)
        return 0;
    int64_t end = d + 7 * w;
    int64_t total = w * WeekTotal(measure);
    MoveTo(d);
    int64_t after = FirstAtOrAfter(end, position_, int64_t(exceptions_.size()));
    total += ExcessBetween(position_, after, measure);
    position_ = after;
    d = end;
    return total;
}

int64_t DayWalker::SkipBackward(int64_t& d, int64_t w, Measure measure, int64_t& weeksDone)
{
    // Keeps the skip from passing day 0: with d = 17 and w = 3 only two weeks are taken and d
    // becomes 3.
    if (7 * w > d)
        w = d / 7;
    weeksDone = w < 0 ? 0 : w;
    if (w <= 0)
        return 0;
    int64_t begin = d - 7 * w;
    int64_t total = w * WeekTotal(measure);
    MoveTo(d);  // the entries before the position lie before d
    int64_t first = FirstAtOrAfter(begin, 0, position_);
    total += ExcessBetween(first, position_, measure);
    position_ = first;
    d = begin;
    return total;
}

bool DayWalker::ExceptionsFrom(int64_t d)
{
    MoveTo(d);
    return DayAt(position_) != std::numeric_limits<int64_t>::max();
}

bool DayWalker::ExceptionsWithin(int64_t first, int64_t last)
{
    MoveTo(first);
    return DayAt(position_) <= last;
}

int64_t DayWalker::TotalBetween(int64_t d1, int64_t d2, Measure measure)
{
    int64_t d = d1 + 1;
    // With d1 = 10 and d2 = 27, days 11 to 24 go as two weeks and days 25 and 26 are read singly.
    int64_t total = SkipForward(d, (d2 - d1 - 1) / 7, measure);
    for (; d < d2; ++d)
        total += DayTotal(Forward(d), measure);
    return total;
}

bool DayWalker::SpendForward(int64_t& d, int64_t& r, Measure measure, const WorkDay*& last)
{
    const int32_t week = WeekTotal(measure);
    if (week > 0) {
        // Exception days can make the skipped weeks hold less than the standard total, so the
        // division is repeated, or more, so the next loop hands weeks back until r is no longer
        // negative. With 2400 a week, r = 5000 skips two plain weeks and leaves 200 for the single
        // days.
        while (r >= week)
            r -= SkipForward(d, r / week, measure);
        int64_t weeksDone = 1;
        while (r < 0 && weeksDone > 0)
            r += SkipBackward(d, 1, measure, weeksDone);
    }
    last = nullptr;
    while (r > 0) {
        // When the standard week holds no work, only exception days can supply some, so the search
        // ends once none lies ahead.
        if (week <= 0 && !ExceptionsFrom(d))
            return false;  // a week without work: nothing more to be had
        last = &Forward(d);
        r -= DayTotal(*last, measure);
        ++d;
    }
    return true;
}

bool DayWalker::SpendBackward(int64_t& d, int64_t& r, Measure measure, const WorkDay*& current)
{
    const int32_t week = WeekTotal(measure);
    if (week > 0) {
        int64_t weeksDone = 0;
        r += SkipBackward(d, -r / week, measure, weeksDone);
        while (r <= -week) {
            r += SkipBackward(d, -r / week, measure, weeksDone);
            if (weeksDone == 0)
                break;  // less than a week is left before day 0: the days are counted singly
        }
        // Exception days may have supplied more than was needed; weeks are given back until r is
        // zero or negative again.
        while (r > 0)
            r -= SkipForward(d, 1, measure);
    }
    current = nullptr;
    while (r < 0) {
        --d;
        if (d < 0)
            return false;
        current = &Backward(d);
        r += DayTotal(*current, measure);
    }
    return true;
}

int32_t DayWalker::MeasureBetween(const Calendar& calendar, bool overtime, DateTime from, DateTime to,
                                  const DayMeasure& day)
{
    if (from < 0 || to < 0)
        return 0;
    int64_t sign = 1;
    if (from > to) {
        std::swap(from, to);
        sign = -1;
    }
    const int64_t d1 = from / MinutesPerDay, d2 = to / MinutesPerDay;
    const int16_t fromTime = int16_t(from % MinutesPerDay), toTime = int16_t(to % MinutesPerDay);
    DayWalker walker(calendar, overtime);
    walker.Seek(d1);
    const WorkDay& first = walker.Forward(d1);
    if (d1 == d2)
        return int32_t(sign * (first.*day.between)(fromTime, toTime));
    // The three parts read the days in ascending order, as Forward requires: the rest of the first
    // day, the days between, then the start of the last day.
    int64_t total = (first.*day.after)(fromTime);
    total += walker.TotalBetween(d1, d2, day.measure);
    total += (walker.Forward(d2).*day.before)(toTime);
    return int32_t(std::clamp<int64_t>(sign * total, -2147483647 - 1, 2147483647));
}
