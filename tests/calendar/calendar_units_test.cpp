/*
 * Checks the calendar's arithmetic in hours, days, weeks, months, quarters and years: adding
 * units, counting them between two instants and converting a unit to minutes. Instants are minutes
 * counted from 1 January 1980 and day numbers are those minutes divided by 1440, so the two kinds
 * of argument must not be mixed. Tables of named cases cover the plain moves and the limits at day
 * 0 and FarDate, and further tests add stretches without work and a changed start of the week. The
 * default week of 08:00-12:00 and 13:00-17:00 underlies the expected numbers unless a test edits
 * it.
 */
#include "calendar/calendar.h"
#include "calendar_fixtures.h"
#include "gantt/services/time_axis_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace calendartest;

namespace {

DateTime Date(int16_t year, int16_t month, int16_t day, int16_t hour = 0, int16_t minute = 0)
{
    return MakeDateTime(year, month, day, hour, minute);
}

// Whole minutes divided by the minutes of a day give the day number, with 1 January 1980 as day 0.
int32_t DayOf(int16_t year, int16_t month, int16_t day) { return Date(year, month, day) / MinutesPerDay; }

struct HourCase {
    const char* name;
    DateTime start;
    int32_t hours;
    DateTime expected;
};

TEST(CalendarUnitsTest, WorkingHours)
{
    Calendar calendar;
    // A started hour counts as a whole one: from 08:30 two hours are those of 8 and 9, giving
    // 10:00. A result at the end of work moves to the next working hour, so eight hours from
    // Monday 08:00 give Tuesday 08:00 and not Monday 17:00.
    const HourCase cases[] = {
        {"two", At(Monday, 8), 2, At(Monday, 10)},
        {"two from half past", At(Monday, 8, 30), 2, At(Monday, 10)},
        {"seven", At(Monday, 8), 7, At(Monday, 16)},
        {"a day ends at the next day's first hour", At(Monday, 8), 8, At(Tuesday, 8)},
        {"the last hour", At(Monday, 16, 30), 1, At(Tuesday, 8)},
        {"a week", At(Monday, 9), 40, At(Monday + 7, 9)},
        {"zero in lunch", At(Monday, 12, 30), 0, At(Monday, 13)},
        {"back two", At(Monday, 10), -2, At(Monday, 8)},
        {"back one from half past", At(Monday, 10, 30), -1, At(Monday, 9)},
        {"back over the weekend", At(Monday, 8), -1, At(Friday - 7, 16)},
        {"back a week", At(Monday, 9), -40, At(Monday - 7, 9)},
        {"back before 1980", At(2, 9), -100, 0},
        {"no hours back in the evening", At(Monday, 18), 0, At(Tuesday, 8)},
    };
    for (const HourCase& c : cases) {
        // Zero hours go through the subtraction here and through the addition below. Both must
        // move forward to the next working hour, never back.
        DateTime result = c.hours > 0 ? calendar.AddWorkingHours(c.start, c.hours, false)
                                      : calendar.SubtractWorkingHours(c.start, c.hours, false);
        EXPECT_EQ(result, c.expected) << c.name;
        if (c.hours == 0) {
            EXPECT_EQ(calendar.AddWorkingHours(c.start, 0, false), c.expected) << c.name;
        }
    }
    EXPECT_EQ(calendar.WorkingHoursBetween(At(Monday, 8), At(Monday, 17), false), 8);
    // The hours begun at 8, 9, 10, 11, 13, 14 and 15 make seven: the start counts with its whole
    // hour, the hour of the end does not count.
    EXPECT_EQ(calendar.WorkingHoursBetween(At(Monday, 8, 30), At(Monday, 16, 30), false), 7);
    EXPECT_EQ(calendar.WorkingHoursBetween(At(Friday, 16), At(Monday + 7, 9), false), 2);
    EXPECT_EQ(calendar.WorkingHoursBetween(At(Monday + 7, 9), At(Friday, 16), false), -2);
    EXPECT_EQ(calendar.WorkingHoursBetween(At(Monday, 8), At(Monday + 21, 8), false), 120);
}

struct DayCase {
    const char* name;
    int32_t day;
    int32_t days;
    int32_t expected;
};

TEST(CalendarUnitsTest, WorkingDays)
{
    Calendar calendar;
    // Adding from a free day first moves to the next working day, so Saturday plus one is Tuesday
    // and not Monday. Subtracting does not do so: Saturday less one is the Friday just before it.
    const DayCase cases[] = {
        {"Monday plus one", Monday, 1, Tuesday},          {"Friday plus one", Friday, 1, Monday + 7},
        {"Monday plus none", Monday, 0, Monday},          {"Saturday plus none", Saturday, 0, Monday + 7},
        {"Saturday plus one", Saturday, 1, Tuesday + 7},  {"Monday plus five", Monday, 5, Monday + 7},
        {"Monday plus twenty", Monday, 20, Monday + 28},  {"Tuesday less one", Tuesday, -1, Monday},
        {"Monday less one", Monday, -1, Friday - 7},      {"Saturday less one", Saturday, -1, Friday},
        {"Saturday less none", Saturday, 0, Monday + 7},  {"Monday less five", Monday, -5, Monday - 7},
        {"Monday less twenty", Monday, -20, Monday - 28}, {"before 1980", 3, -10, 0},  // day 0 is a working Tuesday
    };
    for (const DayCase& c : cases) {
        int32_t result = c.days >= 0 ? calendar.AddWorkingDays(c.day, c.days, false)
                                     : calendar.SubtractWorkingDays(c.day, c.days, false);
        EXPECT_EQ(result, c.expected) << c.name;
    }
    // The first day counts and the last does not, so Monday to the next Monday is five, and Friday
    // to that Monday is one.
    EXPECT_EQ(calendar.WorkingDaysBetween(Monday, Monday + 7, false), 5);
    EXPECT_EQ(calendar.WorkingDaysBetween(Monday, Monday, false), 0);
    EXPECT_EQ(calendar.WorkingDaysBetween(Friday, Monday + 7, false), 1);
    EXPECT_EQ(calendar.WorkingDaysBetween(Monday + 7, Friday, false), -1);
    // Day units look at the dates and not at the working minutes: there is no work between Monday
    // 17:00 and Tuesday 08:00, yet the answer is one day.
    EXPECT_EQ(calendar.TimeUnitsBetween(At(Monday, 17), At(Tuesday, 8), UnitDay, 1, false), 1.0);
    EXPECT_FALSE(calendar.HasWorkingDay(Saturday, Sunday, false));
    EXPECT_TRUE(calendar.HasWorkingDay(Saturday, Monday + 7, false));
    calendar.SetException(Monday + 7, WorkDayPair::NoWork());
    EXPECT_FALSE(calendar.HasWorkingDay(Saturday, Monday + 7, false));
    EXPECT_EQ(calendar.AddWorkingDays(Friday, 1, false), Tuesday + 7);
}

// Counting back past day 0 answers day 0 itself, even when that day does not work.
TEST(CalendarUnitsTest, WorkingDaysBackPastDayZeroAnswerDayZero)
{
    Calendar calendar;
    calendar.SetException(0, WorkDayPair::NoWork());  // Tuesday 1 January 1980 is a holiday
    EXPECT_EQ(calendar.SubtractWorkingDays(3, -10, false), 0);
    EXPECT_EQ(calendar.SubtractWorkingDays(70, -1000, false), 0) << "whole weeks skipped past day 0";
    // Day 3 is a Friday; day 2 is the first working day back and day 1 the second, so the holiday
    // on day 0 is not reached.
    EXPECT_EQ(calendar.SubtractWorkingDays(3, -2, false), 1) << "day 1 is the second working day back";
    Calendar plain;
    EXPECT_EQ(plain.SubtractWorkingDays(70, -1000, false), 0);
}

struct UnitCase {
    const char* name;
    DateTime start;
    double amount;
    int16_t unit;
    int16_t unitsPerStep;
    DateTime expected;
};

TEST(CalendarUnitsTest, AddTimeUnits)
{
    Calendar calendar;
    // Days keep the time of day, while weeks and longer units drop it, and months, quarters and
    // years land on the first of a month. The amount is multiplied by the step before it is
    // truncated: 2.5 by twos is five hours, 08:00 to 14:00 across lunch, where truncating first
    // would leave four. Out of range results stop at 0 or FarDate, except that days before 1980
    // keep their time on day 0.
    const UnitCase cases[] = {
        {"a day keeps the time", At(Monday, 10), 1, UnitDay, 1, At(Tuesday, 10)},
        {"a day over the weekend", At(Friday, 10), 1, UnitDay, 1, At(Monday + 7, 10)},
        {"a week from a Wednesday", At(Wednesday, 10), 1, UnitWeek, 1, At(Wednesday + 7, 0)},
        {"back a week", At(Wednesday, 10), -1, UnitWeek, 1, At(Wednesday - 7, 0)},
        {"a month", Date(2024, 3, 15, 10), 1, UnitMonth, 1, Date(2024, 4, 1)},
        {"back a month", Date(2024, 3, 15, 10), -1, UnitMonth, 1, Date(2024, 2, 1)},
        {"no months", Date(2024, 3, 15, 10), 0, UnitMonth, 1, Date(2024, 3, 1)},
        {"a month from the 31st", Date(2024, 1, 31, 10), 1, UnitMonth, 1, Date(2024, 2, 1)},
        {"a month over the leap day", Date(2024, 2, 29, 10), 1, UnitMonth, 1, Date(2024, 3, 1)},
        {"a quarter", Date(2024, 11, 15), 1, UnitQuarter, 1, Date(2025, 2, 1)},
        {"a year", Date(1995, 3, 15), 1, UnitYear, 1, Date(1996, 3, 1)},
        {"two and a half hours", At(Monday, 8), 2.5, UnitHour, 1, At(Monday, 10)},
        {"two and a half hours by twos", At(Monday, 8), 2.5, UnitHour, 2, At(Monday, 14)},
        {"minutes ignore the step", At(Monday, 8), 2.5, UnitMinute, 60, At(Monday, 8, 2)},
        {"back minutes", At(Monday, 8), -60, UnitMinute, 1, At(Friday - 7, 16)},
        {"truncated toward zero", At(Monday, 10), -2.9, UnitDay, 1, At(Thursday - 7, 10)},
        {"days before 1980", At(2, 10), -30, UnitDay, 1, 10 * 60},
        {"huge amounts saturate", At(Monday, 8), 1e12, UnitMinute, 1, FarDate},
        {"huge days saturate", At(Monday, 8), 1e12, UnitDay, 1, FarDate},
        {"huge months saturate", At(Monday, 8), 1e9, UnitMonth, 1, FarDate},
        {"months before 1980", Date(1980, 5, 15), -9, UnitMonth, 1, 0},
        {"not a number", At(Monday, 10), std::numeric_limits<double>::quiet_NaN(), UnitDay, 1, At(Monday, 10)},
        {"not a unit", At(Monday, 10), 5, 9, 1, At(Monday, 10)},
    };
    for (const UnitCase& c : cases)
        EXPECT_EQ(calendar.AddTimeUnits(c.start, c.amount, c.unit, c.unitsPerStep, false), c.expected) << c.name;
}

TEST(CalendarUnitsTest, UnitsSkipPeriodsWithoutWork)
{
    Calendar calendar;
    // No work in the whole of May 2024 nor in the week of 3 June.
    calendar.SetDaysNonWorking(DayOf(2024, 5, 1), DayOf(2024, 6, 9));
    // A step counts the period it starts in: from April one month is 1 May, from May it is 1 July.
    EXPECT_EQ(calendar.AddTimeUnits(Date(2024, 4, 10), 1, UnitMonth, 1, false), Date(2024, 5, 1));
    // May has no work and is not counted, so June, which works from the 10th, is the one month
    // stepped over.
    EXPECT_EQ(calendar.AddTimeUnits(Date(2024, 5, 10), 1, UnitMonth, 1, false), Date(2024, 7, 1));
    EXPECT_EQ(calendar.AddTimeUnits(Date(2024, 6, 10), -1, UnitMonth, 1, false), Date(2024, 4, 1));
    EXPECT_EQ(calendar.TimeUnitsBetween(Date(2024, 4, 10), Date(2024, 7, 10), UnitMonth, 1, false), 2.0);
    // The argument is a day number but the result is an instant. The weeks of 27 May and 3 June
    // are free, so the week of 10 June is the one counted and the answer is the Monday after it.
    EXPECT_EQ(calendar.AddWeeksWithWork(DayOf(2024, 5, 27), 1, false), Date(2024, 6, 17));
    // The week of 29 April counts through its Monday and Tuesday. The answer is the next week's
    // start even though that week has no work.
    EXPECT_EQ(calendar.AddWeeksWithWork(DayOf(2024, 4, 29), 1, false), Date(2024, 5, 6));
    EXPECT_EQ(calendar.AddWeeksWithWork(DayOf(2024, 6, 17), -2, false), Date(2024, 4, 29));
}

TEST(CalendarUnitsTest, TimeUnitsBetween)
{
    Calendar calendar;
    EXPECT_EQ(calendar.TimeUnitsBetween(Date(2024, 1, 15), Date(2024, 3, 10), UnitMonth, 1, false), 2.0);
    EXPECT_EQ(calendar.TimeUnitsBetween(Date(2024, 3, 10), Date(2024, 1, 15), UnitMonth, 1, false), -2.0);
    // A begun quarter or year counts in full: January to March is two months but one quarter, and
    // March 1995 to February 1997, 23 months, is two years.
    EXPECT_EQ(calendar.TimeUnitsBetween(Date(2024, 1, 15), Date(2024, 3, 10), UnitQuarter, 1, false), 1.0);
    EXPECT_EQ(calendar.TimeUnitsBetween(Date(1995, 3, 15), Date(1997, 2, 2), UnitYear, 1, false), 2.0);
    // Minutes ignore the step of 7. Hours divide by theirs and drop the rest, so 40 hours by
    // threes give 13, and a step of 0 works like 1.
    EXPECT_EQ(calendar.TimeUnitsBetween(At(Monday, 8), At(Monday + 7, 8), UnitMinute, 7, false), 2400.0);
    EXPECT_EQ(calendar.TimeUnitsBetween(At(Monday, 8), At(Monday + 7, 8), UnitHour, 3, false), 13.0);
    EXPECT_EQ(calendar.TimeUnitsBetween(At(Monday, 8), At(Monday + 7, 8), UnitHour, 0, false), 40.0);
    EXPECT_EQ(calendar.TimeUnitsBetween(At(Monday, 8), At(Monday + 14, 8), UnitDay, 2, false), 5.0);
    EXPECT_EQ(calendar.TimeUnitsBetween(At(Monday, 8), At(Monday + 7, 8), 12, 1, false), 0.0);
    // Months of every length over a leap year.
    EXPECT_EQ(calendar.TimeUnitsBetween(Date(2024, 1, 31), Date(2025, 1, 1), UnitMonth, 1, false), 12.0);
    // One day apart is still one month, because the months of the two dates are compared and not
    // the days between them.
    EXPECT_EQ(calendar.TimeUnitsBetween(Date(2024, 2, 29), Date(2024, 3, 1), UnitMonth, 1, false), 1.0);
}

TEST(CalendarUnitsTest, WeeksFollowTheWeekStartSetting)
{
    Calendar calendar;
    TimeAxisSettings settings;
    RegisterTimeAxisSettings(&settings);
    // Monday-based weeks: Wednesday to the Sunday 11 days later spans one week start boundary.
    EXPECT_EQ(calendar.WeeksWithWork(Wednesday, Sunday + 7, false), 1);
    EXPECT_EQ(calendar.WeeksWithWork(Wednesday, Monday + 14, false), 2);
    // The change takes effect without registering again, so the registered object itself is read.
    // With Sunday as the start, 14 and 21 January both begin a week in the range, where Monday
    // gave only the 15th.
    settings.StartWeekOn = 1;  // Sunday-based
    EXPECT_EQ(calendar.WeeksWithWork(Wednesday, Sunday + 7, false), 2);
    EXPECT_EQ(calendar.TimeUnitsBetween(At(Wednesday, 0), At(Sunday + 7, 0), UnitWeek, 1, false), 2.0);
    // The settings live on this test's stack, so the registration must end before they go out of
    // scope or later tests would read a dead object.
    RegisterTimeAxisSettings(nullptr);
}

TEST(CalendarUnitsTest, MinutesPerUnit)
{
    Calendar calendar;
    // The index is the unit number. A quarter is 13 weeks of 2400 minutes and a year 52, but the
    // month is 10399 and not 10400, because its factor lies slightly below 13/3.
    const int32_t expected[] = {1, 60, 480, 2400, 10399, 31200, 124800};
    for (int16_t unit = 0; unit <= 6; ++unit)
        EXPECT_EQ(calendar.MinutesPerUnit(unit, false), expected[unit]) << unit;
    calendar.MakeAllPeriod();
    EXPECT_EQ(calendar.MinutesPerUnit(UnitMonth, false), 43679);
    EXPECT_EQ(calendar.MinutesPerUnit(UnitDay, true), 1440);
    EXPECT_EQ(calendar.MinutesPerUnit(17, false), 1);

    // The month is the truncated product of the week with the double nearest 13/3.
    for (int32_t week = 1; week <= 10080; ++week) {
        // The integer formula gives the same result without floating point. When the week divides
        // by 3 the exact product is whole and the smaller factor falls just under it: 13 * 2400 /
        // 3 = 10400, less 1 is 10399.
        int32_t byFormula = 13 * week / 3 - (week % 3 == 0 ? 1 : 0);
        // The extra precision of long double keeps that tiny shortfall; rounded to a double, the
        // product for 2400 would come back up to 10400.
        long double product = static_cast<long double>(week) * 4.333333333333333;
        ASSERT_EQ(byFormula, int32_t(std::floor(product))) << week;
    }
}

}  // namespace
