/*
 * Checks a calendar's week pattern: which weekdays work, what hours they have, and the totals that
 * follow from them. Each test starts from a default-built week, changes it by an inclusive range
 * of weekdays, and compares totals or the whole week with a copy saved earlier. Totals come in
 * pairs: index 0 counts regular work, index 1 adds overtime.
 */
#include "calendar/calendar_week.h"

#include <gtest/gtest.h>

namespace {

constexpr int16_t Sunday = 0, Monday = 1, Thursday = 4, Friday = 5, Saturday = 6;
// Fills the unused slots: a day is given as eight times, four start and end pairs in minutes from
// midnight, with one flag for each pair.
constexpr int16_t E = EmptyTime;

TEST(CalendarWeekTest, DefaultWeekTotals)
{
    CalendarWeek week;
    for (int v = 0; v < 2; ++v) {
        EXPECT_EQ(week.workingDays[v], 5);
        EXPECT_EQ(week.weekHours[v], 40);
        EXPECT_EQ(week.weekMinutes[v], 2400);
        EXPECT_EQ(week.medianDayMinutes[v], 480);
    }
    EXPECT_EQ(week.WeekdayState(Sunday, false), NonWorkingByWeek);
    EXPECT_EQ(week.WeekdayState(Monday, true), WorkingByWeek);
}

TEST(CalendarWeekTest, AllPeriodWeekTotals)
{
    CalendarWeek week;
    week.SetAllPeriod();
    for (int v = 0; v < 2; ++v) {
        EXPECT_EQ(week.workingDays[v], 7);
        EXPECT_EQ(week.weekHours[v], 168);
        EXPECT_EQ(week.weekMinutes[v], 10080);
        EXPECT_EQ(week.medianDayMinutes[v], 1440);
    }
}

TEST(CalendarWeekTest, MedianDayLength)
{
    CalendarWeek week;
    int16_t index = -1;
    const uint8_t flags[4] = {0, 0, 0, 0};
    const int16_t fiveHours[8] = {480, 780, E, E, E, E, E, E};
    const int16_t fourHours[8] = {480, 720, E, E, E, E, E, E};
    ASSERT_EQ(week.SetWeekdayHours(Thursday, Thursday, fiveHours, flags, index), 0);
    ASSERT_EQ(week.SetWeekdayHours(Friday, Friday, fourHours, flags, index), 0);
    ASSERT_TRUE(week.SetWeekdaysNonWorking(Monday, Monday));
    // Days of 480, 480, 300 and 240 minutes.
    EXPECT_EQ(week.workingDays[0], 4);
    // With an even count the lower of the two middle lengths is taken: of 480 and 300 the result
    // is 300, not their average of 390.
    EXPECT_EQ(week.medianDayMinutes[0], 300);
}

TEST(CalendarWeekTest, SwitchingWeekdaysOffAndOnRestoresThem)
{
    CalendarWeek week;
    const CalendarWeek original = week;
    // Refused, because no working day would be left; the week stays as it was.
    EXPECT_FALSE(week.SetWeekdaysNonWorking(Monday, Friday));
    EXPECT_EQ(week, original);

    ASSERT_TRUE(week.SetWeekdaysNonWorking(Monday, Thursday));
    EXPECT_EQ(week.workingDays[0], 1);
    EXPECT_EQ(week.weekMinutes[0], 480);
    // The sign marks the day as off while the number still tells of its two periods, so they can
    // come back below.
    EXPECT_EQ(week.days[Monday][true].count, -2);

    week.SetWeekdaysWorking(Monday, Thursday);
    EXPECT_EQ(week, original);

    week.SetWeekdaysWorking(Saturday, Saturday);  // never had periods: the standard day
    EXPECT_EQ(week.days[Saturday][false].totalMinutes, 480);
    EXPECT_EQ(week.workingDays[1], 6);
}

TEST(CalendarWeekTest, SetWeekdayHoursKeepsRegularWork)
{
    CalendarWeek week;
    const CalendarWeek original = week;
    int16_t index = -1;
    const int16_t times[8] = {480, 1020, E, E, E, E, E, E};
    const uint8_t overtimeOnly[4] = {1, 0, 0, 0};
    // Overtime on all seven days would leave the week without regular work, so the whole call is
    // refused.
    EXPECT_EQ(week.SetWeekdayHours(Sunday, Saturday, times, overtimeOnly, index), CalendarWeek::NoRegularWork);
    EXPECT_EQ(week, original);

    const int16_t overlapping[8] = {480, 800, 780, 1020, E, E, E, E};
    const uint8_t regular[4] = {0, 0, 0, 0};
    EXPECT_EQ(week.SetWeekdayHours(Monday, Monday, overlapping, regular, index), WorkDay::Overlap);
    // The index names the offending period, counted from 0: the second one starts at 780, before
    // the first ends at 800.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(week, original);

    const int16_t withEvening[8] = {480, 720, 780, 1020, 1080, 1200, E, E};
    const uint8_t eveningOvertime[4] = {0, 0, 1, 0};
    EXPECT_EQ(week.SetWeekdayHours(Saturday, Saturday, withEvening, eveningOvertime, index), 0);
    // Saturday adds 240 + 240 regular minutes to 2400, giving 2880; the evening's 120 overtime
    // minutes count only in the second total, 3000.
    EXPECT_EQ(week.weekMinutes[0], 2880);
    EXPECT_EQ(week.weekMinutes[1], 3000);
    EXPECT_EQ(week.workingDays[0], 6);

    int16_t out[8];
    uint8_t outFlags[4];
    week.WeekdayPeriods(Saturday, out, outFlags);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], withEvening[i]);
    EXPECT_EQ(outFlags[2], 1);

    week.SetWeekdaysNonWorking(Saturday, Saturday);
    week.WeekdayPeriods(Saturday, out, outFlags);
    EXPECT_EQ(out[0], E);  // a switched-off day shows no periods
}

}  // namespace
