// Working time in coarser units: clock hours that hold work, working days, and weeks, months,
// quarters and years that contain a working day; the dispatchers over all units.
#include "calendar/calendar.h"
#include "calendar/day_walker.h"

#include <algorithm>
#include <cmath>

namespace {

using Measure = DayWalker::Measure;

// Takes 64 bits so that callers can multiply days by minutes first and clamp afterwards, to 0 at
// the low end and FarDate at the high end.
DateTime SaturateForward(int64_t value) { return value > FarDate ? FarDate : DateTime(value < 0 ? 0 : value); }

int32_t SaturateCount(int64_t value) { return int32_t(std::clamp<int64_t>(value, -2147483647 - 1, 2147483647)); }

// The time must not be negative: the remainder would keep the sign.
int16_t TimeOfDay(int64_t t) { return int16_t(t % MinutesPerDay); }

// A double amount truncated toward zero into 32 bits; out-of-range amounts saturate and a
// value that is not a number counts as 0.
int32_t TruncateAmount(double amount)
{
    // Tested first because a NaN fails both range comparisons below and would reach the cast,
    // which is undefined for it, as it is for values outside 32 bits.
    if (std::isnan(amount))
        return 0;
    if (amount >= 2147483647.0)
        return 2147483647;
    if (amount <= -2147483648.0)
        return -2147483647 - 1;
    return int32_t(amount);
}

// Months counted from January 1980 (year index y, month m as y * 12 + m - 1), and back.
int32_t MonthIndexOfDay(int32_t day)
{
    CalendarDate date = DayNumberToDate(day);
    return date.yearIndex * 12 + date.month - 1;
}

int64_t FirstDayOfMonthIndex(int64_t index)
{
    // Division rounded down, so that months before 1980 work too: index -1 gives y = -1 and m =
    // 12, December 1979, where plain division would give month 0. Index 14 gives y = 1 and m = 3,
    // March 1981.
    int64_t y = index >= 0 ? index / 12 : -((11 - index) / 12);
    int64_t m = index - y * 12 + 1;
    return DateToDayNumber(int16_t(y), int16_t(m), 1);
}

}  // namespace

int32_t Calendar::WorkingHoursBetween(DateTime from, DateTime to, bool overtime) const
{
    static constexpr DayWalker::DayMeasure kDay{Measure::Hours, &WorkDay::HoursBetween, &WorkDay::HoursFrom,
                                                &WorkDay::HoursBefore};
    // The result counts clock hours that hold work, not working minutes divided by 60.
    return DayWalker::MeasureBetween(*this, overtime, from, to, kDay);
}

namespace {

// The first working day at or after d and the start of its first work-holding clock hour.
DateTime FirstWorkHourFrom(DayWalker& walker, int64_t d)
{
    // The walker already carries the choice of regular or overtime days. When no working day turns
    // up by a week past FarDay, the answer is FarDate.
    for (; d <= FarDay + 7; ++d) {
        const WorkDay& work = walker.Forward(d);
        if (work.IsWorking())
            return SaturateForward(d * MinutesPerDay + work.FirstWorkHour());
    }
    return FarDate;
}

}  // namespace

DateTime Calendar::AddWorkingHours(DateTime start, int32_t hours, bool overtime) const
{
    if (start < 0)
        return start;
    // Zero hours stay here and SubtractWorkingHours sends zero back, so the two never call each
    // other in a circle.
    if (hours < 0)
        return SubtractWorkingHours(start, hours, overtime);
    int64_t day = start / MinutesPerDay;
    DayWalker walker(*this, overtime);
    walker.Seek(day);
    const WorkDay& startDay = walker.Forward(day);
    // What is left after the start day's remaining hours. With 6 work hours left and 2 to add, r
    // is -4 and the answer is the hour HourBeforeEnd(4) gives in the same day. An r of exactly 0
    // uses the day up and moves on to a later one.
    int64_t r = int64_t(hours) - startDay.HoursFrom(TimeOfDay(start));
    if (r < 0)
        return SaturateForward(day * MinutesPerDay + startDay.HourBeforeEnd(int16_t(-r)));
    int64_t d = day + 1;
    const WorkDay* last = nullptr;
    if (!walker.SpendForward(d, r, Measure::Hours, last))
        return FarDate;
    // A negative r means the last day spent held more hours than were needed. d already stands one
    // past that day, hence d - 1.
    if (r < 0)
        return SaturateForward((d - 1) * MinutesPerDay +
                               (last ? *last : walker.Backward(d - 1)).HourBeforeEnd(int16_t(-r)));
    // Used up with a day's last working hour: the next working day's first hour.
    return FirstWorkHourFrom(walker, d);
}

DateTime Calendar::SubtractWorkingHours(DateTime start, int32_t hours, bool overtime) const
{
    if (start < 0)
        return start;
    // No hours back is the work-holding hour at or after the start, as going forwards; this
    // also covers a start after the day's last working hour, where the count stops.
    if (hours >= 0)
        return AddWorkingHours(start, hours, overtime);
    int64_t day = start / MinutesPerDay;
    DayWalker walker(*this, overtime);
    walker.Seek(day);
    const WorkDay& startDay = walker.Backward(day);
    // hours is negative here, so a positive r is the number of the day's work hours that stay
    // before the answer: 6 hours before the start and -2 to add leave HourStart(4).
    int64_t r = int64_t(hours) + startDay.HoursBefore(TimeOfDay(start));
    if (r > 0)
        return SaturateForward(day * MinutesPerDay + startDay.HourStart(int16_t(r)));
    int64_t d = day;
    const WorkDay* current = nullptr;
    if (!walker.SpendBackward(d, r, Measure::Hours, current))
        return 0;
    // Nothing is left over, so the answer is the first work hour at or after d, stepping over days
    // without work.
    if (r == 0)
        return FirstWorkHourFrom(walker, d);
    return SaturateForward(d * MinutesPerDay + (current ? *current : walker.Forward(d)).HourStart(int16_t(r)));
}

int32_t Calendar::WorkingDaysBetween(int32_t first, int32_t last, bool overtime) const
{
    int64_t sign = 1;
    int64_t a = first, b = last;
    if (a > b) {
        std::swap(a, b);
        sign = -1;
    }
    DayWalker walker(*this, overtime);
    walker.Seek(a);
    int64_t d = a;
    // Whole weeks are taken by their totals and move d along; the loop adds the days that remain.
    // The range leaves out its end: from day 0 to day 17, two weeks are skipped and days 14, 15
    // and 16 are looked at singly.
    int64_t total = walker.SkipForward(d, (b - a) / 7, Measure::Days);
    for (; d < b; ++d)
        total += DayWalker::DayTotal(walker.Forward(d), Measure::Days);
    return SaturateCount(sign * total);
}

// Both ends belong to the range, unlike in WorkingDaysBetween; a range with first after last holds
// no day and gives false.
bool Calendar::HasWorkingDay(int32_t first, int32_t last, bool overtime) const
{
    DayWalker walker(*this, overtime);
    walker.Seek(first);
    for (int64_t d = first; d <= last; ++d) {
        // Seven or more days without an exception contain every weekday, so the standard week
        // settles the answer. The test is repeated for each day, so it can take effect once the
        // exceptions are passed.
        if (last - d >= 6 && !walker.ExceptionsWithin(d, last))
            return week_.workingDays[overtime ? 1 : 0] > 0;
        if (walker.Forward(d).IsWorking())
            return true;
    }
    return false;
}

namespace {

int32_t FirstWorkingDayFrom(DayWalker& walker, int64_t d)
{
    if (d < 0)
        d = 0;
    for (; d <= FarDay; ++d)
        if (walker.Forward(d).IsWorking())
            return int32_t(d);
    // Given even if FarDay itself is not a working day.
    return FarDay;
}

}  // namespace

// Takes whole weeks first, then single days, then moves to a working day. With a five-day week and
// no exceptions, 12 days from a Monday skip two weeks, spend Monday and Tuesday and end on
// Wednesday. Zero days give the first working day at or after the given one.
int32_t Calendar::AddWorkingDays(int32_t day, int32_t days, bool overtime) const
{
    if (days < 0)
        return SubtractWorkingDays(day, days, overtime);
    int64_t n = days;
    int64_t d = day;
    DayWalker walker(*this, overtime);
    walker.Seek(d);
    int32_t workingDays = walker.WeekTotal(Measure::Days);
    if (workingDays > 0) {
        // Exceptions can make the skipped weeks hold fewer working days than the standard week
        // promises, so the division is repeated until less than a week is left.
        while (n >= workingDays)
            n -= walker.SkipForward(d, n / workingDays, Measure::Days);
        int64_t weeksDone = 1;
        // Exceptions that add working days can also make the skip go too far; single weeks are
        // then given back until n is no longer negative.
        while (n < 0 && weeksDone > 0)
            n += walker.SkipBackward(d, 1, Measure::Days, weeksDone);
    }
    while (n > 0) {
        // With no working day in the week and no exception ahead, n could never fall, so the walk
        // ends at once.
        if (d > FarDay || (workingDays <= 0 && !walker.ExceptionsFrom(d)))
            return FarDay;
        n -= DayWalker::DayTotal(walker.Forward(d), Measure::Days);
        ++d;
    }
    if (d > FarDay)
        return FarDay;
    return FirstWorkingDayFrom(walker, d);
}

int32_t Calendar::SubtractWorkingDays(int32_t day, int32_t days, bool overtime) const
{
    if (days > 0)
        return AddWorkingDays(day, days, overtime);
    int64_t n = days;
    int64_t d = day;
    DayWalker walker(*this, overtime);
    walker.Seek(d);
    int32_t workingDays = walker.WeekTotal(Measure::Days);
    if (workingDays > 0) {
        int64_t weeksDone = 0;
        // n is negative and rises towards 0: -12 with a five-day week skips two weeks and leaves
        // -2.
        n += walker.SkipBackward(d, -n / workingDays, Measure::Days, weeksDone);
        while (n <= -workingDays) {
            // When no week could be taken, n stays the same and only the break ends the loop.
            n += walker.SkipBackward(d, -n / workingDays, Measure::Days, weeksDone);
            if (weeksDone == 0)
                break;
        }
        while (n > 0)
            n -= walker.SkipForward(d, 1, Measure::Days);
    }
    // Counting back past day 0 ends at day 0, whether or not that day works: there is no
    // earlier day to give.
    if (d < 0)
        return 0;
    while (n < 0) {
        // Stepped before counting, as the day reached so far is not itself one of the days counted
        // back: one day back from a Monday passes Sunday and Saturday and ends on Friday.
        --d;
        if (d < 0)
            return 0;
        n += DayWalker::DayTotal(walker.Backward(d), Measure::Days);
    }
    return FirstWorkingDayFrom(walker, d);
}

int32_t Calendar::WeeksWithWork(int32_t first, int32_t last, bool overtime) const
{
    // Both days move back to their week's start, so the week of first counts whole and the week of
    // last not at all. Two days in one week give 0, as does a last in an earlier week than first.
    int32_t a = WeekStartOf(first), b = WeekStartOf(last);
    int32_t count = 0;
    for (int32_t w = a; w < b; w += 7)
        if (HasWorkingDay(w, w + 6, overtime))
            ++count;
    return count;
}

DateTime Calendar::AddWeeksWithWork(int32_t day, int32_t weeks, bool overtime) const
{
    int64_t d = day;
    int64_t i = 0;
    if (weeks >= 0) {
        while (i < weeks) {
            if (d > FarDay)
                return FarDate;
            // The windows run from the given day, not from a week start, and one without work is
            // passed uncounted. Two weeks from day 100 with no work on days 107 to 113 end on day
            // 121.
            if (HasWorkingDay(int32_t(d), int32_t(d + 6), overtime))
                ++i;
            d += 7;
        }
    } else {
        while (i > weeks) {
            if (d - 7 < 0)
                return 0;
            if (HasWorkingDay(int32_t(d - 7), int32_t(d - 1), overtime))
                --i;
            d -= 7;
        }
    }
    return SaturateForward(d * MinutesPerDay);
}

int32_t Calendar::PeriodsWithWork(int32_t first, int32_t last, int16_t monthsPerPeriod, bool overtime) const
{
    int32_t k = monthsPerPeriod < 1 ? 1 : monthsPerPeriod;
    int64_t p = MonthIndexOfDay(first), e = MonthIndexOfDay(last);
    // Years are counted from January; other lengths run from the month of first. Quarters from
    // January to July start at p = 0 and p = 3, and the month of last is left out.
    if (k == 12) {
        p -= p % 12;
        e -= e % 12;
    }
    int32_t count = 0;
    for (; p < e; p += k) {
        int64_t startDay = FirstDayOfMonthIndex(p), nextDay = FirstDayOfMonthIndex(p + k);
        // HasWorkingDay includes its last day, so the run ends the day before the next one starts.
        if (HasWorkingDay(int32_t(startDay), int32_t(nextDay - 1), overtime))
            ++count;
    }
    return count;
}

DateTime Calendar::AddPeriodsWithWork(int32_t day, int32_t periods, int16_t monthsPerPeriod, bool overtime) const
{
    int32_t k = monthsPerPeriod < 1 ? 1 : monthsPerPeriod;
    // Only the month is kept, so the result is midnight on the first of a month, even for zero
    // periods. Years are not moved to January here: one year from March 1981 (index 14) gives
    // March 1982 (index 26) if that run holds work.
    int64_t p = MonthIndexOfDay(day);
    int64_t i = 0;
    if (periods >= 0) {
        while (i < periods) {
            if (FirstDayOfMonthIndex(p) > FarDay)
                return FarDate;
            if (HasWorkingDay(int32_t(FirstDayOfMonthIndex(p)), int32_t(FirstDayOfMonthIndex(p + k) - 1), overtime))
                ++i;
            p += k;
        }
    } else {
        while (i > periods) {
            // Index 0 is January 1980, the earliest month a result can have.
            if (p - k < 0)
                return 0;
            if (HasWorkingDay(int32_t(FirstDayOfMonthIndex(p - k)), int32_t(FirstDayOfMonthIndex(p) - 1), overtime))
                --i;
            p -= k;
        }
    }
    return SaturateForward(FirstDayOfMonthIndex(p) * MinutesPerDay);
}

DateTime Calendar::AddTimeUnits(DateTime start, double amount, int16_t unit, int16_t unitsPerStep, bool overtime) const
{
    if (start < 0)
        return start;
    // Truncated after multiplying, so 1.5 steps of 2 units make 3 units, not 2. Minutes ignore
    // unitsPerStep and truncate the amount alone.
    int32_t scaled = TruncateAmount(amount * unitsPerStep);
    switch (unit) {
    case UnitMinute: {
        int32_t c = TruncateAmount(amount);
        if (c >= 0)
            return AddWorkingMinutes(start, c, overtime);
        DateTime result = SubtractWorkingMinutes(start, c, overtime);
        return result < 0 ? 0 : result;
    }
    case UnitHour: {
        DateTime result =
            scaled >= 0 ? AddWorkingHours(start, scaled, overtime) : SubtractWorkingHours(start, scaled, overtime);
        return result < 0 ? 0 : result;
    }
    case UnitDay: {
        int32_t day = start / MinutesPerDay;
        int32_t d = scaled >= 0 ? AddWorkingDays(day, scaled, overtime) : SubtractWorkingDays(day, scaled, overtime);
        if (d <= 0)
            d = 0;
        // The time of day is carried over as it is, without moving it into working time; weeks and
        // longer units return midnight instead.
        return SaturateForward(int64_t(d) * MinutesPerDay + start % MinutesPerDay);
    }
    case UnitWeek:
        return AddWeeksWithWork(start / MinutesPerDay, scaled, overtime);
    case UnitMonth:
        return AddPeriodsWithWork(start / MinutesPerDay, scaled, 1, overtime);
    case UnitQuarter:
        return AddPeriodsWithWork(start / MinutesPerDay, scaled, 3, overtime);
    case UnitYear:
        return AddPeriodsWithWork(start / MinutesPerDay, scaled, 12, overtime);
    default:
        return start;  // not a unit: the date stays where it is
    }
}

double Calendar::TimeUnitsBetween(DateTime from, DateTime to, int16_t unit, int16_t unitsPerStep, bool overtime) const
{
    if (from < 0 || to < 0)
        return 0.0;
    double sign = 1.0;
    // Put in order because the week and period counts give 0 for a reversed range; the sign is
    // restored at the end.
    if (from > to) {
        std::swap(from, to);
        sign = -1.0;
    }
    int32_t step = unitsPerStep == 0 ? 1 : unitsPerStep;  // a zero step would divide by zero
    // From days upwards the time of day plays no part: 23:00 to 01:00 the next day counts the
    // first day if it works.
    int32_t d1 = from / MinutesPerDay, d2 = to / MinutesPerDay;
    int32_t value = 0;
    switch (unit) {
    case UnitMinute:
        value = WorkingMinutesBetween(from, to, overtime);
        break;
    case UnitHour:
        // Whole-number division drops the unfinished step: 7 hours in steps of 2 give 3.
        value = WorkingHoursBetween(from, to, overtime) / step;
        break;
    case UnitDay:
        value = WorkingDaysBetween(d1, d2, overtime) / step;
        break;
    case UnitWeek:
        value = WeeksWithWork(d1, d2, overtime) / step;
        break;
    case UnitMonth:
        value = PeriodsWithWork(d1, d2, 1, overtime) / step;
        break;
    case UnitQuarter:
        value = PeriodsWithWork(d1, d2, 3, overtime) / step;
        break;
    case UnitYear:
        value = PeriodsWithWork(d1, d2, 12, overtime) / step;
        break;
    default:
        return 0.0;
    }
    return sign * double(value);
}

int32_t Calendar::MinutesPerUnit(int16_t unit, bool overtime) const
{
    int32_t v = overtime ? 1 : 0;
    int32_t weekMinutes = week_.weekMinutes[v];
    switch (unit) {
    case UnitMinute:
        return 1;
    case UnitHour:
        return 60;
    case UnitDay:
        return week_.medianDayMinutes[v];
    case UnitWeek:
        return weekMinutes;
    case UnitMonth:
        // weekMinutes x 4.333333333333333 truncated: the factor lies just below 13/3, so a
        // product that would be a whole number comes out one less.
        if (weekMinutes > 0)
            return 13 * weekMinutes / 3 - (weekMinutes % 3 == 0 ? 1 : 0);
        return 13 * weekMinutes / 3;
    case UnitQuarter:
        // Thirteen weeks, not three times the month value: 2400 minutes a week give 31200 here,
        // against 3 x 10399 = 31197.
        return weekMinutes * 13;
    case UnitYear:
        return weekMinutes * 52;
    default:
        return 1;  // not a unit: never 0, so that no caller divides by it
    }
}
