// Moves over years and decades: whatever the arithmetic steps over, the working time between
// a start and the instant reached is the amount moved.
#include "calendar/calendar.h"
#include "calendar_fixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace calendartest;

namespace {

// Makes 300 draws over the whole time axis, 100 each of days off, all-day work and standard days,
// so that long moves can cross days that break the weekly pattern.
Calendar CalendarWithScatteredExceptions(uint32_t seed)
{
    Calendar calendar("Scattered");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> anyDay(0, FarDay);
    for (int i = 0; i < 300; ++i) {
        int32_t day = anyDay(random);
        switch (i % 3) {
        case 0:
            calendar.SetException(day, WorkDayPair::NoWork());
            break;
        case 1:
            calendar.SetException(day, WorkDayPair::AllDay());
            break;
        default:
            calendar.SetException(day, WorkDayPair::Standard());
        }
    }
    return calendar;
}

TEST(LongRangeTest, MovesRoundTripOverDecades)
{
    const Calendar calendar = CalendarWithScatteredExceptions(52176960);
    std::mt19937 random(1);
    std::uniform_int_distribution<DateTime> anyStart(0, FarDate - 1);
    // The largest amount is 20 years of 52 weeks at 2400 minutes, 2,496,000 in all, so starts near
    // either end of the axis can run out of time.
    std::uniform_int_distribution<int32_t> anyAmount(0, 20 * 52 * 2400);
    for (int i = 0; i < 2000; ++i) {
        const DateTime start = anyStart(random);
        const int32_t amount = anyAmount(random);
        for (bool overtime : {false, true}) {
            DateTime end = calendar.AddWorkingMinutes(start, amount, overtime);
            // A move that stops at FarDate may have run out of axis, so the work up to there can
            // only be bounded by the amount, not equal to it.
            if (end < FarDate) {
                ASSERT_EQ(calendar.WorkingMinutesBetween(start, end, overtime), amount) << start << " " << amount;
            } else {
                ASSERT_LE(calendar.WorkingMinutesBetween(start, FarDate, overtime), amount) << start;
            }
            // Backward moves take a negative amount, and 0 is the end where they may stop short.
            DateTime begin = calendar.SubtractWorkingMinutes(start, -amount, overtime);
            if (begin > 0) {
                ASSERT_EQ(calendar.WorkingMinutesBetween(begin, start, overtime), amount) << start << " " << amount;
            } else {
                ASSERT_LE(calendar.WorkingMinutesBetween(0, start, overtime), amount) << start;
            }
            // Whole hours only: an amount of 1000 minutes asks for 16 hours, and the count back
            // must give 16, not the 40 minutes left over.
            int32_t hours = amount / 60;
            DateTime hourEnd = calendar.AddWorkingHours(start, hours, overtime);
            if (hourEnd < FarDate) {
                ASSERT_EQ(calendar.WorkingHoursBetween(start, hourEnd, overtime), hours) << start << " " << hours;
            }
            // Days are moved by day number, so the start loses its time of day; 1000 minutes
            // become 2 days of 480.
            int32_t days = amount / 480;
            int32_t dayEnd = calendar.AddWorkingDays(start / MinutesPerDay, days, overtime);
            if (dayEnd < FarDay) {
                ASSERT_EQ(calendar.WorkingDaysBetween(start / MinutesPerDay, dayEnd, overtime), days);
            }
        }
    }
}

TEST(LongRangeTest, TheAllPeriodCalendarCountsEveryMinute)
{
    Calendar calendar;
    calendar.MakeAllPeriod();
    // With every minute working, 10080 minutes are one calendar week: three weeks and 7 minutes
    // lead from 10:00 to 10:07 going forward, and to 09:53 going back.
    EXPECT_EQ(calendar.AddWorkingMinutes(At(Monday, 10), 3 * 10080 + 7, false), At(Monday + 21, 10, 7));
    EXPECT_EQ(calendar.SubtractWorkingMinutes(At(Monday, 10), -(3 * 10080 + 7), true), At(Monday - 21, 9, 53));
    // Counted over the whole axis, work equals elapsed time in each unit, so a lost or doubled
    // minute at either end would show here.
    EXPECT_EQ(calendar.WorkingMinutesBetween(0, FarDate, false), FarDate);
    EXPECT_EQ(calendar.WorkingHoursBetween(0, FarDate, false), FarDate / 60);
    EXPECT_EQ(calendar.WorkingDaysBetween(0, FarDay, false), FarDay);
    EXPECT_EQ(calendar.AddWorkingMinutes(0, FarDate, false), FarDate);
    EXPECT_EQ(calendar.AddWorkingMinutes(At(Monday, 10), 0, false), At(Monday, 10));
    EXPECT_EQ(calendar.MinutesPerUnit(UnitDay, false), 1440);
}

}  // namespace
