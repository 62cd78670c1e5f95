// The standard week of a calendar: the day pair of each weekday (0 = Sunday ... 6 = Saturday)
// and, per variant (0 regular, 1 with overtime), the cached weekly totals that the arithmetic
// uses to step over whole weeks. Every change of a day ends with Recount.
#pragma once

#include "calendar/work_day.h"

#include <cstdint>

// Day states shared with the calendar: working or not, by the standard week or by an exception.
enum DayState : int16_t {
    WorkingByWeek = 0,
    WorkingByException = 1,
    NonWorkingByWeek = 2,
    NonWorkingByException = 3,
};

struct CalendarWeek {
    WorkDayPair days[7];
    int16_t workingDays[2] = {0, 0};
    int16_t weekHours[2] = {0, 0};
    int16_t weekMinutes[2] = {0, 0};
    int16_t medianDayMinutes[2] = {0, 0};

    // Results of SetWeekdayHours beyond those of WorkDay::Normalise.
    static constexpr int16_t NoRegularWork = 3;

    CalendarWeek();  // the default week: Monday to Friday 08:00-12:00 and 13:00-17:00

    bool operator==(const CalendarWeek&) const = default;

    void SetAllPeriod();
    void Recount();
    int16_t MedianDayMinutes(bool overtime) const;
    int16_t WeekdayState(int16_t weekday, bool overtime) const;
    void WeekdayPeriods(int16_t weekday, int16_t times[8], uint8_t flags[4]) const;
    bool SetWeekdaysNonWorking(int16_t first, int16_t last);
    void SetWeekdaysWorking(int16_t first, int16_t last);
    int16_t SetWeekdayHours(int16_t first, int16_t last, const int16_t times[8], const uint8_t flags[4],
                            int16_t& fieldIndex);

    const WorkDay& Day(int16_t weekday, bool overtime) const { return days[weekday][overtime]; }
};

// The editor form of a day's with-overtime periods: the first count periods, EmptyTime and 0
// for the rest; a switched-off day gives no periods.
void EditorPeriodsOf(const WorkDay& day, int16_t times[8], uint8_t flags[4]);
