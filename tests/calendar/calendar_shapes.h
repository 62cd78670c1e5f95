// Calendars of many shapes for the seeded sweeps that hold the day tables' steps to the
// calendar's own answers (each makes its working time around one first day, some from random
// exception days), and a reference answer formed from the calendar's own moves.
#pragma once

#include "calendar/calendar.h"
#include "calendar_fixtures.h"

#include <random>

namespace calendartest {

// The first working minute at or after d as callers form it from two moves of a calendar or
// a day table (with the calendar's overtime flag, or none for a table).
template <class Steps, class... Overtime>
DateTime FirstWorkByTwoMoves(Steps& steps, DateTime d, Overtime... overtime)
{
    const DateTime before = steps.SubtractWorkingMinutes(d, -1, overtime...);
    return before + 1 == d ? d : steps.AddWorkingMinutes(d, 1, overtime...) - 1;
}

// The day the shapes are made around: 1 January 2026.
inline const int32_t kFirstDay = DateToDayNumber(YearToYearIndex(2026), 1, 1);

// The Monday the hand-checked standard-week tables start from: 5 January 2026.
inline const int32_t kMonday = DateToDayNumber(YearToYearIndex(2026), 1, 5);

// The minute hour:minute of the day days after kMonday.
inline DateTime WeekMinute(int32_t days, int16_t hour, int16_t minute)
{
    return DateTime(kMonday + days) * MinutesPerDay + hour * 60 + minute;
}

inline void Holidays(Calendar& c, std::mt19937& random)
{
    for (int i = 0; i < 60; ++i) {
        const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(-200, 900)(random);
        c.SetException(day, WeekdayOf(day) == 6 ? WorkDayPair::Standard() : WorkDayPair::NoWork());
    }
}

inline void Shifts(Calendar& c, std::mt19937& random)
{
    // Evening work to midnight and overtime mornings, with odd exception days among them.
    int16_t field = 0;
    const int16_t times[8] = {0, 240, 360, 600, 1200, 1440, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 1, 0, 0};
    c.SetWeekdayHours(1, 5, times, flags, field);
    for (int i = 0; i < 40; ++i) {
        const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(-100, 700)(random);
        const int kind = std::uniform_int_distribution<int>(0, 3)(random);
        if (kind == 0)
            c.SetException(day, WorkDayPair::NoWork());
        else if (kind == 1)
            c.SetException(day, WorkDayPair::AllDay());
        else if (kind == 2)
            c.SetException(day, PairOfPeriods({600, 601, 700, 1440}, {1, 0}));
        else
            c.SetException(day, PairOfPeriods({0, 1}, {0}));
    }
}

// Four periods a day, some one minute long, some touching, overtime between them; exception
// days with one-minute periods after a first period and periods that end at midnight.
inline void FourPeriods(Calendar& c, std::mt19937& random)
{
    int16_t field = 0;
    const int16_t week[8] = {420, 421, 480, 720, 720, 900, 1000, 1001};
    const uint8_t weekFlags[4] = {0, 0, 1, 0};
    c.SetWeekdayHours(1, 5, week, weekFlags, field);
    const int16_t saturday[8] = {300, 301, 302, 303, 1439, 1440, EmptyTime, EmptyTime};
    const uint8_t saturdayFlags[4] = {1, 0, 0, 0};
    c.SetWeekdayHours(6, 6, saturday, saturdayFlags, field);
    for (int i = 0; i < 50; ++i) {
        const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(-150, 800)(random);
        const int kind = std::uniform_int_distribution<int>(0, 3)(random);
        if (kind == 0)
            c.SetException(day, WorkDayPair::NoWork());
        else if (kind == 1)
            c.SetException(day, PairOfPeriods({0, 60, 100, 101, 1380, 1440}, {0, 0, 1}));
        else if (kind == 2)
            c.SetException(day, PairOfPeriods({1439, 1440}, {0}));
        else
            c.SetException(day, PairOfPeriods({0, 1440}, {1}));
    }
}

// Only Sundays work, and most of them are holidays.
inline void OnlySundays(Calendar& c)
{
    c.SetWeekdaysWorking(0, 0);
    c.SetWeekdaysNonWorking(1, 6);
    for (int32_t day = kFirstDay - 400; day < kFirstDay + 1300; ++day)
        if (WeekdayOf(day) == 0)
            c.SetException(day, WorkDayPair::NoWork());
}

inline void SparseWork(Calendar& c, std::mt19937& random)
{
    OnlySundays(c);
    for (int i = 0; i < 25; ++i) {
        const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(0, 500)(random);
        c.SetException(day, WorkDayPair::Standard());
    }
}

// A week whose working time is all overtime: the regular variant works only on exception
// days, and after the last of them never again.
inline void OvertimeWeek(Calendar& c, std::mt19937& random)
{
    CalendarWeek week = c.Week();
    for (int16_t w = 1; w <= 5; ++w)
        week.days[w] = PairOfPeriods({480, 1020}, {1});
    week.Recount();
    c.SetWeek(week);
    for (int i = 0; i < 30; ++i) {
        const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(-100, 600)(random);
        c.SetException(day, i % 3 ? WorkDayPair::Standard() : WorkDayPair::NoWork());
    }
}

// Exception days of a hundred different kinds: more kinds than a table lays out for lookup
// or compares by content, so that the later ones are asked of their days.
inline void ManyKinds(Calendar& c, std::mt19937& random)
{
    for (int16_t i = 0; i < 100; ++i) {
        const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(-100, 700)(random);
        c.SetException(day,
                       PairOfPeriods({int16_t(300 + i), int16_t(700 + 3 * i), 1100, int16_t(1101 + i)}, {0, uint8_t(i % 2)}));
    }
}

// Working days of very different lengths: a first guess at a step's last day from the longest
// of them falls short by many days, and the step searches.
inline void UnevenDays(Calendar& c, std::mt19937& random)
{
    int16_t field = 0;
    const int16_t friday[8] = {600, 601, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 0, 0, 0};
    c.SetWeekdayHours(5, 5, friday, flags, field);
    for (int i = 0; i < 12; ++i) {
        const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(-100, 700)(random);
        c.SetException(day, i % 2 ? WorkDayPair::AllDay() : PairOfPeriods({0, 2, 1438, 1440}, {0, 1}));
    }
}

inline void Plain(Calendar&, std::mt19937&) {}

}  // namespace calendartest
