// Days, instants and calendars shared by the calendar tests.
#pragma once

#include "calendar/calendar.h"

#include <algorithm>
#include <initializer_list>

namespace calendartest {

// Monday 8 January 2024.
inline const int32_t Monday = DateToDayNumber(YearToYearIndex(2024), 1, 8);
inline const int32_t Tuesday = Monday + 1, Wednesday = Monday + 2, Thursday = Monday + 3, Friday = Monday + 4,
                     Saturday = Monday + 5, Sunday = Monday + 6;

inline DateTime At(int32_t day, int hour, int minute = 0) { return day * MinutesPerDay + hour * 60 + minute; }

inline constexpr int16_t E = EmptyTime;

// Monday to Friday 08:00-12:00 and 13:00-17:00 with overtime 17:00-19:00.
inline Calendar WeekWithOvertime()
{
    Calendar calendar("Overtime");
    const int16_t times[8] = {480, 720, 780, 1020, 1020, 1140, E, E};
    const uint8_t flags[4] = {0, 0, 1, 0};
    int16_t index = -1;
    calendar.SetWeekdayHours(1, 5, times, flags, index);
    return calendar;
}

// A day pair from editor periods.
inline WorkDayPair PairOf(const int16_t times[8], const uint8_t flags[4])
{
    WorkDayPair pair;
    int16_t index = -1;
    pair[true] = WorkDay::FromEditorPeriods(times, flags, true);
    pair[true].Normalise(index);
    pair[false] = WorkDay::FromEditorPeriods(times, flags, false);
    pair[false].Normalise(index);
    return pair;
}

// A day pair from a list of periods (start and end in minutes, up to four pairs; the rest stay
// empty) and the overtime flag of each period.
inline WorkDayPair PairOfPeriods(std::initializer_list<int16_t> times, std::initializer_list<uint8_t> overtime)
{
    int16_t t[8] = {E, E, E, E, E, E, E, E};
    uint8_t f[4] = {0, 0, 0, 0};
    std::copy(times.begin(), times.end(), t);
    std::copy(overtime.begin(), overtime.end(), f);
    return PairOf(t, f);
}

}  // namespace calendartest
