/*
 * Finds where a calendar period begins and how many minutes it lasts. Starts come from cutting
 * minutes off the time for hours and days, from a weekday offset for weeks, and from stepping back
 * through months for quarters and years. PeriodLength trusts its argument to be a period start, as
 * AlignToPeriodStart returns it, and does no aligning itself.
 */
#include "report/period_arithmetic.h"

#include "gantt/services/time_axis_settings.h"

namespace {

DateTime StartOfMonth(DateTime t)
{
    const DateAndTime parts = MinutesToDateTime(t);
    // For 3 January 1980 10:00, t is 3480: less 600 minutes of the day and 2 whole days it gives
    // 0.
    return t - t % MinutesPerDay - (parts.day - 1) * MinutesPerDay;
}

// Steps back a month at a time from the first of t's month until the month matches.
template <typename Matches>
DateTime BackToMonth(DateTime t, Matches matches)
{
    for (;;) {
        const DateTime first = StartOfMonth(t);
        if (matches(MinutesToDateTime(first).month))
            return first;
        t = first - 1;
        // Stepping back from January 1980 gives -1: no matching month exists since the epoch, and
        // the search ends there.
        if (t < 0)
            return t;
    }
}

}  // namespace

DateTime AlignToPeriodStart(DateTime t, int16_t unit)
{
    if (t < 0)
        return t;
    const DateTime day = t - t % MinutesPerDay;
    const int16_t fiscalStart = GetTimeAxisSettings().StartYearOn;
    switch (unit) {
    case TimeUnitHour:
        return t - t % 60;
    case TimeUnitDay:
        return day;
    case TimeUnitWeek: {
        const int32_t weekday = (t / MinutesPerDay + 2) % 7;  // 0 = Sunday; day 0 was a Tuesday
        // StartWeekOn counts from 1 for Sunday. With Monday (2), Sunday 13 January 1980 gives 0 -
        // 2 + 1 = -1, raised to 6, so the week began on 7 January.
        int32_t back = weekday - GetTimeAxisSettings().StartWeekOn + 1;
        if (back < 0)
            back += 7;
        return day - back * MinutesPerDay;
    }
    case TimeUnitMonth:
        return StartOfMonth(t);
    case TimeUnitQuarter:
        // Quarters begin three months apart, so equal remainders suffice: a fiscal start of 2
        // matches months 2, 5, 8 and 11.
        return BackToMonth(t, [fiscalStart](int16_t month) { return fiscalStart % 3 == month % 3; });
    case TimeUnitYear:
        return BackToMonth(t, [fiscalStart](int16_t month) { return month == fiscalStart; });
    default:
        return t;
    }
}

int32_t PeriodLength(DateTime start, int16_t unit)
{
    const DateAndTime parts = MinutesToDateTime(start);
    const int16_t y = parts.yearIndex;
    const int16_t m = parts.month;
    switch (unit) {
    case TimeUnitHour:
        return 60;
    case TimeUnitWeek:
        return 7 * MinutesPerDay;
    case TimeUnitMonth:
        return DaysInMonth(y, m) * MinutesPerDay;
    case TimeUnitQuarter: {
        int32_t days = 0;
        for (int16_t i = 0; i < 3; ++i) {
            const int16_t month = int16_t(m + i);
            days += month > 12 ? DaysInMonth(int16_t(y + 1), int16_t(month - 12)) : DaysInMonth(y, month);
        }
        return days * MinutesPerDay;
    }
    case TimeUnitYear: {
        // A year begun in March or later meets its February in the next calendar year.
        bool holdsLeapDay = false;
        if (m == 1)
            holdsLeapDay = IsLeapYear(y);
        else if (m == 2)
            holdsLeapDay = parts.day <= 28 && IsLeapYear(y);
        else
            holdsLeapDay = IsLeapYear(int16_t(y + 1));
        return 365 * MinutesPerDay + (holdsLeapDay ? MinutesPerDay : 0);
    }
    default:
        return MinutesPerDay;
    }
}
