/*
 * Checks the conversions between day numbers, minute counts and calendar dates, then the week
 * starts and the clock readings built on them. Day 0 and minute 0 are the start of 1 January 1980,
 * which is also year index 0, and the range tested runs to the end of 2079. The time axis settings
 * and the clock are shared by the whole program, so the tests that replace them put them back
 * before they end.
 */
#include "calendar/date_time.h"
#include "platform/kernel/dos_clock.h"
#include "gantt/services/time_axis_settings.h"

#include <gtest/gtest.h>

namespace {

struct DayCase {
    int32_t day;
    int16_t year, month, dayOfMonth;
};

TEST(DateTimeTest, DayNumbersSplitIntoDates)
{
    // The days lie on both sides of the places where a split can slip: 29 February, year ends, and
    // the end of the first four-year cycle. That cycle has 366 + 3 * 365 = 1461 days, so day 1460
    // is its last and 1461 opens 1984.
    const DayCase cases[] = {
        {0, 1980, 1, 1},      {30, 1980, 1, 31},     {59, 1980, 2, 29},  {60, 1980, 3, 1},     {365, 1980, 12, 31},
        {366, 1981, 1, 1},    {730, 1981, 12, 31},   {731, 1982, 1, 1},  {1095, 1982, 12, 31}, {1096, 1983, 1, 1},
        {1460, 1983, 12, 31}, {1461, 1984, 1, 1},    {7305, 2000, 1, 1}, {7364, 2000, 2, 29},  {7365, 2000, 3, 1},
        {36234, 2079, 3, 16}, {36524, 2079, 12, 31},
    };
    for (const DayCase& c : cases) {
        CalendarDate date = DayNumberToDate(c.day);
        EXPECT_EQ(YearIndexToYear(date.yearIndex), c.year) << c.day;
        EXPECT_EQ(date.month, c.month) << c.day;
        EXPECT_EQ(date.day, c.dayOfMonth) << c.day;
        EXPECT_EQ(DateToDayNumber(YearToYearIndex(c.year), c.month, c.dayOfMonth), c.day);
    }
}

TEST(DateTimeTest, EveryDayOfTheRangeRoundTrips)
{
    int32_t expected = 0;
    for (int16_t y = 0; y < 100; ++y)
        for (int16_t m = 1; m <= 12; ++m)
            for (int16_t d = 1; d <= DaysInMonth(y, m); ++d, ++expected) {
                // Asserts rather than expects, so that one wrong day stops the test instead of
                // failing again for each of the days after it.
                ASSERT_EQ(DateToDayNumber(y, m, d), expected);
                CalendarDate date = DayNumberToDate(expected);
                ASSERT_EQ(date.yearIndex, y);
                ASSERT_EQ(date.month, m);
                ASSERT_EQ(date.day, d);
            }
    EXPECT_EQ(expected, 36525);  // 100 years, 25 leap days
}

TEST(DateTimeTest, FarDateIsSixteenthOfMarch2079)
{
    DateAndTime far = MinutesToDateTime(FarDate);
    EXPECT_EQ(YearIndexToYear(far.yearIndex), 2079);
    EXPECT_EQ(far.month, 3);
    EXPECT_EQ(far.day, 16);
    EXPECT_EQ(far.hour, 0);
    EXPECT_EQ(far.minute, 0);
    // The same value from the other side: day 36234 of the table above times 1440 minutes.
    EXPECT_EQ(MakeDateTime(2079, 3, 16), FarDate);

    DateAndTime t = MinutesToDateTime(MakeDateTime(1999, 12, 31, 23, 59));
    EXPECT_EQ(YearIndexToYear(t.yearIndex), 1999);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
}

TEST(DateTimeTest, LeapYearsAndMonthTables)
{
    EXPECT_TRUE(IsLeapYear(YearToYearIndex(1980)));
    EXPECT_TRUE(IsLeapYear(YearToYearIndex(2000)));
    EXPECT_FALSE(IsLeapYear(YearToYearIndex(1981)));
    EXPECT_EQ(DaysInMonth(0, 2), 29);
    EXPECT_EQ(DaysInMonth(1, 2), 28);
    EXPECT_EQ(DaysInMonth(1, 12), 31);
    // Month 13 is allowed here and gives the length of the whole year.
    EXPECT_EQ(DaysBeforeMonth(0, 13), 366);
    EXPECT_EQ(DaysBeforeMonth(1, 13), 365);
    EXPECT_EQ(DaysBeforeMonth(0, 3), 60);
    EXPECT_EQ(DaysBeforeMonth(1, 3), 59);
    EXPECT_EQ(DaysBeforeMonth(0, 2), 31);
    // Months outside the tables never read outside them.
    EXPECT_EQ(DaysInMonth(1, 0), 31);
    // A month past either end gets 31 days, and one below the first has no days before it.
    EXPECT_EQ(DaysInMonth(1, 14), 31);
    EXPECT_EQ(DaysBeforeMonth(1, -3), 0);
}

TEST(DateTimeTest, MonthsOutsideTheYearCarryIntoIt)
{
    const int16_t y = YearToYearIndex(1995);
    // Month 13 is January of the next year and 25 January of the year after that. Going down, 0 is
    // December of the year before, -11 its January, and -12 December two years back.
    EXPECT_EQ(DateToDayNumber(y, 13, 1), DateToDayNumber(int16_t(y + 1), 1, 1));
    EXPECT_EQ(DateToDayNumber(y, 25, 5), DateToDayNumber(int16_t(y + 2), 1, 5));
    EXPECT_EQ(DateToDayNumber(y, 0, 1), DateToDayNumber(int16_t(y - 1), 12, 1));
    EXPECT_EQ(DateToDayNumber(y, -11, 1), DateToDayNumber(int16_t(y - 1), 1, 1));
    EXPECT_EQ(DateToDayNumber(y, -12, 1), DateToDayNumber(int16_t(y - 2), 12, 1));
}

TEST(DateTimeTest, WeekdaysAndWeekStarts)
{
    EXPECT_EQ(WeekdayOf(0), 2);  // 1 January 1980 was a Tuesday
    // Weekdays count from Sunday = 0, so day 5, 6 January 1980, is a Sunday.
    EXPECT_EQ(WeekdayOf(5), 0);
    EXPECT_EQ(WeekdayOf(6), 1);

    TimeAxisSettings settings;
    // Registers a pointer to a local object, so it must be taken back before the test returns; the
    // changes to the settings below take effect without registering again.
    RegisterTimeAxisSettings(&settings);
    const int32_t monday = DateToDayNumber(YearToYearIndex(2024), 1, 8);
    ASSERT_EQ(WeekdayOf(monday), 1);
    EXPECT_EQ(WeekStartOf(monday), monday);
    EXPECT_EQ(WeekStartOf(monday + 2), monday);  // Wednesday
    EXPECT_EQ(WeekStartOf(monday + 6), monday);  // Sunday belongs to the week before
    EXPECT_EQ(WeekStartOf(monday + 7), monday + 7);

    // This setting counts from Sunday = 1 to Saturday = 7, one more than WeekdayOf gives for the
    // same day.
    settings.StartWeekOn = 1;  // Sunday
    for (int32_t sunday = monday - 1; sunday < monday + 70; sunday += 7)
        EXPECT_EQ(WeekStartOf(sunday), sunday);
    EXPECT_EQ(WeekStartOf(monday + 5), monday - 1);  // Saturday

    settings.StartWeekOn = 7;  // Saturday
    // Monday the 8th falls in the week that began on Saturday the 6th.
    EXPECT_EQ(WeekStartOf(monday), monday - 2);

    settings.StartWeekOn = 42;  // a damaged setting counts as Monday
    EXPECT_EQ(WeekStartOf(monday + 3), monday);
    RegisterTimeAxisSettings(nullptr);
    // With nothing registered the default settings apply, and their week starts on Monday.
    EXPECT_EQ(GetTimeAxisSettings().StartWeekOn, 2);
}

TEST(DateTimeTest, ClockReadingsComeFromTheLocalClock)
{
    win::dosclock::UseFixedTime(2024, 2, 29, 13, 45, 30);
    // The 30 seconds are dropped: the result counts whole minutes.
    EXPECT_EQ(NowAsDateMinutes(), MakeDateTime(2024, 2, 29, 13, 45));
    EXPECT_EQ(TodayAsDateMinutes(), MakeDateTime(2024, 2, 29));
    win::dosclock::UseFixedTime(1980, 1, 1, 0, 0);
    EXPECT_EQ(NowAsDateMinutes(), 0);
    win::dosclock::UseFixedTime(2079, 12, 31, 23, 59);
    EXPECT_EQ(NowAsDateMinutes(), MakeDateTime(2079, 12, 31, 23, 59));
    EXPECT_EQ(TodayAsDateMinutes() % MinutesPerDay, 0);
    win::dosclock::UseRealTime();

    DateTime now = NowAsDateMinutes();
    // The real clock is back, so only bounds can be checked from here on.
    EXPECT_GT(now, MakeDateTime(2020, 1, 1));
    EXPECT_EQ(TodayAsDateMinutes() % MinutesPerDay, 0);
    EXPECT_LE(TodayAsDateMinutes(), NowAsDateMinutes());

    // Only differences of the recalculation clock count; it runs with the seconds clock.
    int64_t seconds = NowSeconds();
    int64_t recalc = RecalcClock();
    // The two clocks are read one after the other, so a second may pass in between; the tolerance
    // of 1 allows for it.
    EXPECT_NEAR(double(recalc), double(seconds - 5258880), 1.0);
    EXPECT_GT(seconds, 1577836800);  // after 2020
}

}  // namespace
