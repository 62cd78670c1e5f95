/*
 * Checks the working-time arithmetic of Calendar: moving an instant by working minutes, hours or
 * days, counting the work between two instants, finding where work starts and ends, and comparing
 * two calendars. The expected values are mostly worked out by hand for a default week of 480
 * minutes a day and 2400 a week; two tests take them from a slower or a fresh second computation.
 * Instants are minute counts from the start of 1980, results are held between 0 and FarDate,
 * exceptions replace single days of the week pattern, and overtime counts only where a flag asks
 * for it.
 */
#include "calendar/calendar.h"
#include "calendar_fixtures.h"

#include <gtest/gtest.h>

using namespace calendartest;

namespace {

// One move: amount is in working minutes, start and expected are instants, and name is printed
// when the row fails.
struct MoveCase {
    const char* name;
    DateTime start;
    int32_t amount;
    DateTime expected;
};

// Moves on the default calendar: Monday to Friday 08:00-12:00 and 13:00-17:00.
TEST(WorkingTimeTest, AddOnTheDefaultCalendar)
{
    Calendar calendar;
    // An end that falls on a pause takes its earlier side: 240 minutes from 08:00 give 12:00, not
    // 13:00, and the 241st gives 13:01. In the last row Tuesday from 09:00 holds 420 minutes,
    // Wednesday to Friday 1440, so the remaining 480 of the 2340 end on Monday at 17:00.
    const MoveCase cases[] = {
        {"a day", At(Monday, 8), 480, At(Monday, 17)},
        {"up to lunch", At(Monday, 8), 240, At(Monday, 12)},
        {"one past lunch", At(Monday, 8), 241, At(Monday, 13, 1)},
        {"a week", At(Monday, 8), 2400, At(Friday, 17)},
        {"over the weekend", At(Friday, 16), 120, At(Monday + 7, 9)},
        {"a week from mid-morning", At(Monday, 10), 2400, At(Monday + 7, 10)},
        {"zero at a start", At(Monday, 8), 0, At(Monday, 8)},
        {"zero before work", At(Monday, 6), 0, At(Monday, 8)},
        {"zero in lunch", At(Monday, 12, 30), 0, At(Monday, 12)},
        {"zero at lunch end", At(Monday, 13), 0, At(Monday, 12)},
        {"zero in the evening", At(Monday, 18), 0, At(Monday, 17)},
        {"zero on a Saturday", At(Saturday, 10), 0, At(Friday, 17)},
        {"one from a Saturday", At(Saturday, 10), 1, At(Monday + 7, 8, 1)},
        {"ten weeks", At(Monday, 8), 24000, At(Friday + 63, 17)},
        {"to a Friday's end", At(Tuesday, 9), 2340, At(Monday + 7, 17)},
    };
    // A zero amount still moves a start that lies outside work. After some work on the same day it
    // goes back to the end of that work (12:30 and 13:00 give 12:00), before the first work it
    // goes forward to 08:00, and on a Saturday it goes back to Friday 17:00.
    for (const MoveCase& c : cases)
        EXPECT_EQ(calendar.AddWorkingMinutes(c.start, c.amount, false), c.expected) << c.name;
}

// Amounts are negative here, matching the direction of the move. A move that runs out of working
// time before 1980 gives 0 rather than a negative instant.
TEST(WorkingTimeTest, SubtractOnTheDefaultCalendar)
{
    Calendar calendar;
    // From Monday 10:00, 600 minutes back use 120 on Monday and 480 on the Friday before, ending
    // at its 08:00 and not at Thursday's 17:00. Zero on a Saturday goes forward to Monday 08:00,
    // the opposite of adding zero. From 10:00 on day 3 only 120 + 3 * 480 = 1560 minutes lie
    // behind, fewer than 2400, hence 0.
    const MoveCase cases[] = {
        {"a day", At(Monday, 17), -480, At(Monday, 8)},
        {"to lunch", At(Monday, 17), -240, At(Monday, 12)},
        {"over the weekend", At(Monday, 8), -1, At(Friday - 7, 16, 59)},
        {"a day from a morning", At(Tuesday, 8), -480, At(Monday, 8)},
        {"over the weekend from mid-morning", At(Monday, 10), -600, At(Friday - 7, 8)},
        {"a week", At(Monday, 10), -2400, At(Monday - 7, 10)},
        {"zero on a Saturday", At(Saturday, 10), 0, At(Monday + 7, 8)},
        {"zero in lunch", At(Monday, 12, 30), 0, At(Monday, 12)},
        {"zero before work", At(Monday, 6), 0, At(Monday, 8)},
        {"before 1980", At(3, 10), -2400, 0},
        {"far before 1980", At(Monday, 10), -2000000000, 0},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(calendar.SubtractWorkingMinutes(c.start, c.amount, false), c.expected) << c.name;
}

TEST(WorkingTimeTest, NextWorkAndEndOfWork)
{
    Calendar calendar;
    // Going one working minute ahead and one clock minute back gives the start of the next minute
    // of work: 12:30 leads to 13:01, then 13:00. Adding zero would not do, as it gives 12:00 here.
    auto next = [&](DateTime t) { return calendar.AddWorkingMinutes(t, 1, false) - 1; };
    // The mirror of next: one working minute back lands on the start of the last minute worked,
    // and adding 1 gives its end. From 13:00 that is 11:59, then 12:00. A negative result is
    // raised to 0 first.
    auto endBefore = [&](DateTime t) {
        DateTime r = calendar.SubtractWorkingMinutes(t, -1, false);
        return (r < 0 ? 0 : r) + 1;
    };
    EXPECT_EQ(next(At(Monday, 12, 30)), At(Monday, 13));
    EXPECT_EQ(next(At(Monday, 12)), At(Monday, 13));
    EXPECT_EQ(next(At(Monday, 17)), At(Tuesday, 8));
    // A limit of 0 does not stop this search; it still reaches the next morning.
    EXPECT_EQ(calendar.WorkStartAtOrAfter(At(Monday, 17), 0, 0), At(Tuesday, 8));
    EXPECT_EQ(endBefore(At(Monday, 12, 30)), At(Monday, 12));
    EXPECT_EQ(endBefore(At(Monday, 13)), At(Monday, 12));
    EXPECT_EQ(endBefore(At(Monday, 8)), At(Friday - 7, 17));
}

// One count of working minutes from one instant to another; expected is negative when from lies
// after to.
struct BetweenCase {
    const char* name;
    DateTime from, to;
    int32_t expected;
};

TEST(WorkingTimeTest, MinutesBetweenOnTheDefaultCalendar)
{
    Calendar calendar;
    // Pauses inside the span add nothing: 12:30 to 13:30 holds only the 30 minutes after lunch.
    // 2024 begins on a Monday and has 366 days, so its 52 whole weeks give 260 weekdays and the
    // last Monday and Tuesday make 262.
    const BetweenCase cases[] = {
        {"a day", At(Monday, 8), At(Monday, 17), 480},
        {"over lunch", At(Monday, 12, 30), At(Monday, 13, 30), 30},
        {"over the weekend", At(Friday, 16), At(Monday + 7, 9), 120},
        {"backwards", At(Monday + 7, 9), At(Friday, 16), -120},
        {"a week", At(Monday, 8), At(Monday + 7, 8), 2400},
        {"same instant", At(Monday, 9), At(Monday, 9), 0},
        {"a year of 2024", MakeDateTime(2024, 1, 1), MakeDateTime(2025, 1, 1), 262 * 480},
    };
    for (const BetweenCase& c : cases)
        EXPECT_EQ(calendar.WorkingMinutesBetween(c.from, c.to, false), c.expected) << c.name;
}

TEST(WorkingTimeTest, HolidayAndWorkingSaturdayWithOvertime)
{
    Calendar calendar;
    // Four of the five days remain, so the week counts 4 * 480 = 1920 minutes.
    calendar.SetException(Wednesday, WorkDayPair::NoWork());
    EXPECT_EQ(calendar.WorkingMinutesBetween(At(Monday, 8), At(Friday, 17), false), 1920);
    EXPECT_EQ(calendar.AddWorkingMinutes(At(Tuesday, 17), 1, false), At(Thursday, 8, 1));

    // Times are start and end pairs in minutes of the day, with E in the unused places, and the
    // overtime array has one flag for each pair. This Saturday works from 08:00 to 16:00, all of
    // it overtime.
    const int16_t saturdayTimes[8] = {480, 960, E, E, E, E, E, E};
    const uint8_t overtime[4] = {1, 0, 0, 0};
    calendar.SetException(Saturday, PairOf(saturdayTimes, overtime));
    // With overtime the 480 minutes fill that Saturday. Without it the day counts as free and the
    // same amount fills the next Monday.
    EXPECT_EQ(calendar.AddWorkingMinutes(At(Friday, 17), 480, true), At(Saturday, 16));
    EXPECT_EQ(calendar.AddWorkingMinutes(At(Friday, 17), 480, false), At(Monday + 7, 17));
}

// A five-day week with a lunch break and evening overtime, a holiday in a week that is skipped
// whole, a working Saturday, over a year end and a leap day.
class RichCalendarTest : public ::testing::Test {
protected:
    // The day numbers are declared below but have initialisers, so they are already set when this
    // body runs.
    RichCalendarTest() : calendar(WeekWithOvertime())
    {
        calendar.SetException(christmas, WorkDayPair::NoWork());          // Wednesday 25 December 2024
        calendar.SetException(newYear, WorkDayPair::NoWork());            // Wednesday 1 January 2025
        calendar.SetException(workingSaturday, WorkDayPair::Standard());  // Saturday 1 March 2025
        calendar.SetException(leapDay, WorkDayPair::NoWork());            // Thursday 29 February 2024
    }

    const int32_t christmas = DateToDayNumber(YearToYearIndex(2024), 12, 25);
    const int32_t newYear = DateToDayNumber(YearToYearIndex(2025), 1, 1);
    const int32_t workingSaturday = DateToDayNumber(YearToYearIndex(2025), 3, 1);
    const int32_t leapDay = DateToDayNumber(YearToYearIndex(2024), 2, 29);
    Calendar calendar;
};

struct RichCase {
    const char* name;
    DateTime start;
    int32_t amount;
    bool overtime;
    DateTime expected;
};

// Each move is checked against the count over the same span in both directions, so an error in
// either computation shows unless both make the same one.
TEST_F(RichCalendarTest, MovesAndCountsBothWays)
{
    const DateTime mon16Dec = MakeDateTime(2024, 12, 16, 8);
    // With overtime a weekday holds 600 minutes, which is why 15 * 600 reaches the same Tuesday
    // but ends at 19:00. The working Saturday is a standard day without overtime: after 120
    // minutes of Friday evening, the 121st is Saturday's 08:00 to 08:01.
    const RichCase cases[] = {
        // Three weeks from Monday 16 December: 15 days less two holidays = 13 working days,
        // so two more days into the week of 6 January.
        {"over the year end", mon16Dec, 15 * 480, false, MakeDateTime(2025, 1, 7, 17)},
        {"over the year end with overtime", mon16Dec, 15 * 600, true, MakeDateTime(2025, 1, 7, 19)},
        {"into the working Saturday", MakeDateTime(2025, 2, 28, 17), 1, false, MakeDateTime(2025, 3, 1, 8, 1)},
        {"over the working Saturday", MakeDateTime(2025, 2, 28, 8), 960, false, MakeDateTime(2025, 3, 1, 17)},
        {"with overtime on a Friday evening", MakeDateTime(2025, 2, 28, 17), 120, true, MakeDateTime(2025, 2, 28, 19)},
        {"overtime then the Saturday", MakeDateTime(2025, 2, 28, 17), 121, true, MakeDateTime(2025, 3, 1, 8, 1)},
        {"over the leap day", MakeDateTime(2024, 2, 28, 17), 1, false, MakeDateTime(2024, 3, 1, 8, 1)},
    };
    for (const RichCase& c : cases) {
        DateTime end = calendar.AddWorkingMinutes(c.start, c.amount, c.overtime);
        EXPECT_EQ(end, c.expected) << c.name;
        EXPECT_EQ(calendar.WorkingMinutesBetween(c.start, end, c.overtime), c.amount) << c.name;
        EXPECT_EQ(calendar.WorkingMinutesBetween(end, c.start, c.overtime), -c.amount) << c.name;
    }
}

TEST_F(RichCalendarTest, SubtractingMirrorsAdding)
{
    // The last row goes back 52 * 5 = 260 working days. From 1 March 2024 to 28 February 2025
    // there are 261 weekdays; two holidays take the number to 259 and the working Saturday brings
    // it to 260, so the move ends on 1 March 2024 at 08:00.
    const RichCase cases[] = {
        {"back over the year end", MakeDateTime(2025, 1, 7, 17), -15 * 480, false, MakeDateTime(2024, 12, 16, 8)},
        {"back over the leap day", MakeDateTime(2024, 3, 1, 8), -1, false, MakeDateTime(2024, 2, 28, 16, 59)},
        {"back over the Saturday", MakeDateTime(2025, 3, 3, 9), -120, false, MakeDateTime(2025, 3, 1, 16)},
        {"back with overtime", MakeDateTime(2025, 3, 3, 8), -60, true, MakeDateTime(2025, 3, 1, 16)},
        {"back over a year", MakeDateTime(2025, 3, 3, 8), -(52 * 2400), false, MakeDateTime(2024, 3, 1, 8)},
    };
    for (const RichCase& c : cases) {
        DateTime end = calendar.SubtractWorkingMinutes(c.start, c.amount, c.overtime);
        EXPECT_EQ(end, c.expected) << c.name;
        EXPECT_EQ(calendar.WorkingMinutesBetween(end, c.start, c.overtime), -c.amount) << c.name;
    }
}

TEST_F(RichCalendarTest, HasWorkBetween)
{
    // Between these instants lie the evening of the 24th and a holiday, so only the overtime from
    // 17:00 to 19:00 can count. The same span given backwards has no work at all, unlike the
    // signed count of WorkingMinutesBetween.
    EXPECT_FALSE(calendar.HasWorkBetween(MakeDateTime(2024, 12, 24, 17), MakeDateTime(2024, 12, 26, 8), false));
    EXPECT_TRUE(calendar.HasWorkBetween(MakeDateTime(2024, 12, 24, 17), MakeDateTime(2024, 12, 26, 8), true));
    EXPECT_FALSE(calendar.HasWorkBetween(MakeDateTime(2024, 12, 26, 8), MakeDateTime(2024, 12, 24, 17), false));
    EXPECT_FALSE(calendar.HasWorkBetween(MakeDateTime(2025, 1, 3, 17), MakeDateTime(2025, 1, 6, 8), false));
    EXPECT_TRUE(calendar.HasWorkBetween(MakeDateTime(2025, 2, 28, 17), MakeDateTime(2025, 3, 3, 8), false));
    // The span ends at 13:00, where work only resumes, so lunch alone is empty; starting one
    // minute earlier takes in 11:59 to 12:00.
    EXPECT_FALSE(calendar.HasWorkBetween(MakeDateTime(2025, 1, 6, 12), MakeDateTime(2025, 1, 6, 13), false));
    EXPECT_TRUE(calendar.HasWorkBetween(MakeDateTime(2025, 1, 6, 11, 59), MakeDateTime(2025, 1, 6, 13), false));
    EXPECT_TRUE(calendar.HasWorkBetween(MakeDateTime(2025, 1, 1), MakeDateTime(2026, 1, 1), false));
}

// Going back over two or three weeks must allow for exceptions inside the weeks passed as well as
// on the starting day. From 10:00 on the second holiday, ten days back are Tuesday and Monday, the
// working Saturday, the five days before it, then Friday and Thursday, ending at that Thursday's
// 08:00.
TEST(WorkingTimeTest, SubtractOverWeeksFromAndAfterExceptionDays)
{
    Calendar calendar;
    const int32_t holiday = Wednesday;
    calendar.SetException(holiday, WorkDayPair::NoWork());
    calendar.SetException(holiday + 21, WorkDayPair::NoWork());
    calendar.SetException(Saturday + 14, WorkDayPair::Standard());
    // The reference: stepping back minute by minute.
    auto stepped = [&](DateTime start, int32_t amount) {
        DateTime t = start;
        // Each step back covers one clock minute, and only a minute with work reduces what is
        // left.
        for (int32_t left = -amount; left > 0; --t)
            if (calendar.WorkingMinutesBetween(t - 1, t, false) == 1)
                --left;
        // Inside a day the earliest instant with that much work before it.
        while (t % MinutesPerDay > 0 && calendar.WorkingMinutesBetween(t - 1, t, false) == 0 &&
               calendar.WorkingMinutesBetween(t / MinutesPerDay * MinutesPerDay, t, false) > 0)
            --t;
        // Landing on 13:00 has been turned into 12:00 by now, while 08:00 stays, since no work
        // lies before it that day. This is the same choice SubtractWorkingMinutes makes.
        return t;
    };
    const DateTime starts[] = {At(holiday + 21, 10), At(holiday + 21, 0), At(holiday + 7, 10), At(holiday + 14, 9),
                               At(holiday + 28, 12)};
    for (DateTime start : starts)
        for (int32_t weeks : {2, 3})
            EXPECT_EQ(calendar.SubtractWorkingMinutes(start, -weeks * 2400, false), stepped(start, -weeks * 2400))
                << start << " " << weeks;
}

TEST(WorkingTimeTest, EndOfWorkStretch)
{
    Calendar calendar;
    EXPECT_EQ(calendar.EndOfWorkStretch(At(Monday, 10), false), At(Monday, 12));
    // An instant outside work is its own end.
    EXPECT_EQ(calendar.EndOfWorkStretch(At(Monday, 12, 30), false), At(Monday, 12, 30));

    Calendar allPeriod;
    allPeriod.MakeAllPeriod();
    EXPECT_EQ(allPeriod.EndOfWorkStretch(At(Monday, 10), false), FarDate);
    // A standard day in the middle of continuous work cuts the stretch at midnight, because that
    // day's work only begins at 08:00. From the following midnight the stretch runs on to FarDate
    // again.
    allPeriod.SetException(Friday, WorkDayPair::Standard());
    EXPECT_EQ(allPeriod.EndOfWorkStretch(At(Monday, 10), false), At(Friday, 0));
    EXPECT_EQ(allPeriod.EndOfWorkStretch(At(Friday, 13, 30), false), At(Friday, 17));
    EXPECT_EQ(allPeriod.EndOfWorkStretch(At(Friday, 17, 30), false), At(Friday, 17, 30));
    EXPECT_EQ(allPeriod.EndOfWorkStretch(At(Friday + 1, 0), false), FarDate);

    Calendar night;
    // Monday works from 22:00 to 24:00 and Tuesday from 00:00 to 06:00. The pieces touch at
    // midnight, so they form one stretch.
    const int16_t evening[8] = {1320, 1440, E, E, E, E, E, E};
    const int16_t morning[8] = {0, 360, E, E, E, E, E, E};
    const uint8_t flags[4] = {0, 0, 0, 0};
    int16_t index = -1;
    ASSERT_EQ(night.SetDaysHours(Monday, Monday, evening, flags, index), 0);
    ASSERT_EQ(night.SetDaysHours(Tuesday, Tuesday, morning, flags, index), 0);
    EXPECT_EQ(night.EndOfWorkStretch(At(Monday, 23), false), At(Tuesday, 6));
}

TEST(WorkingTimeTest, WorkStartInOvertimeMode)
{
    Calendar calendar;
    int16_t index = -1;
    const int16_t evening[8] = {480, 1020, 1020, 1140, E, E, E, E};
    const uint8_t flags[4] = {0, 1, 0, 0};
    ASSERT_EQ(calendar.SetWeekdayHours(1, 1, evening, flags, index), 0);
    // Mode 1 looks for overtime alone: it passes the regular work at 08:00 and finds 17:00, while
    // mode 0 finds 08:00.
    EXPECT_EQ(calendar.WorkStartAtOrAfter(At(Monday, 7), At(Friday, 0), 1), At(Monday, 17));
    EXPECT_EQ(calendar.WorkStartAtOrAfter(At(Monday, 7), At(Friday, 0), 0), At(Monday, 8));

    Calendar early;
    const int16_t morning[8] = {360, 480, 480, 1020, E, E, E, E};
    const uint8_t morningFlags[4] = {1, 0, 0, 0};
    ASSERT_EQ(early.SetWeekdayHours(1, 1, morning, morningFlags, index), 0);
    EXPECT_EQ(early.WorkStartAtOrAfter(At(Monday, 5), At(Friday, 0), 1), At(Monday, 6));
    // An instant already inside overtime is returned as it is.
    EXPECT_EQ(early.WorkStartAtOrAfter(At(Monday, 7), At(Friday, 0), 1), At(Monday, 7));

    // Without any overtime the search stops at the limit.
    Calendar plain;
    EXPECT_EQ(plain.WorkStartAtOrAfter(At(Monday, 7), At(Wednesday, 0), 1), At(Wednesday, 0));
}

TEST(WorkingTimeTest, NextWorkingDayStart)
{
    Calendar calendar;
    // The result is midnight of the working day, not the hour at which its work begins.
    EXPECT_EQ(calendar.NextWorkingDayStart(At(Friday, 10), false), At(Monday + 7, 0));
    EXPECT_EQ(calendar.NextWorkingDayStart(At(Monday, 10), false), At(Tuesday, 0));
    calendar.SetException(Tuesday, WorkDayPair::NoWork());
    EXPECT_EQ(calendar.NextWorkingDayStart(At(Monday, 10), false), At(Wednesday, 0));

    // A week without working days (only possible in a file) and exceptions all passed.
    Calendar empty;
    CalendarWeek noWork;
    for (WorkDayPair& pair : noWork.days)
        pair = WorkDayPair::NoWork();
    // The days were written directly into the week, so its totals have to be counted again before
    // the calendar takes it.
    noWork.Recount();
    empty.SetWeek(noWork);
    empty.SetException(Monday, WorkDayPair::Standard());
    EXPECT_EQ(empty.NextWorkingDayStart(At(Sunday - 7, 10), false), At(Monday, 0));
    EXPECT_EQ(empty.NextWorkingDayStart(At(Monday, 10), false), FarDate);
    // Monday has 120 + 240 = 360 minutes left from 10:00 and no other day works, so 600 can never
    // be reached.
    EXPECT_EQ(empty.AddWorkingMinutes(At(Monday, 10), 600, false), FarDate);
}

TEST(WorkingTimeTest, ForwardResultsSaturateAtTheFarDate)
{
    // A week with one working minute: a large amount would end long after 2079.
    Calendar thin;
    int16_t index = -1;
    // One minute, 10:00 to 10:01, is set for all seven weekdays and then taken from Sunday to
    // Friday, leaving only Saturday's.
    const int16_t minute[8] = {600, 601, E, E, E, E, E, E};
    const uint8_t flags[4] = {0, 0, 0, 0};
    ASSERT_EQ(thin.SetWeekdayHours(0, 6, minute, flags, index), 0);
    ASSERT_TRUE(thin.SetWeekdaysNonWorking(0, 5));
    ASSERT_EQ(thin.Week().weekMinutes[0], 1);
    // This would need 2,000,000,000 weeks, whose length in minutes is far beyond 32 bits, so the
    // limit must apply before a result of that size is stored.
    EXPECT_EQ(thin.AddWorkingMinutes(At(Monday, 0), 2000000000, false), FarDate);
    EXPECT_EQ(thin.AddWorkingMinutes(At(Monday, 0), 1, false), At(Saturday, 10, 1));
    EXPECT_EQ(thin.AddWorkingHours(At(Monday, 0), 2000000000, false), FarDate);
    EXPECT_EQ(thin.AddWorkingDays(Monday, 2000000000, false), FarDay);
    Calendar standard;
    EXPECT_EQ(standard.AddWorkingMinutes(At(Monday, 8), 2147483647, false), FarDate);
    EXPECT_EQ(standard.AddWorkingMinutes(FarDate - 10, 100000, false), FarDate);
}

TEST(WorkingTimeTest, CalendarsAgreeBetween)
{
    Calendar a("A");
    Calendar b(a);
    b.SetName("B");
    const DateTime from = At(Monday, 0), to = At(Friday + 7, 0);
    EXPECT_TRUE(CalendarsAgreeBetween(a, b, from, to, false, false));
    b.SetException(Wednesday + 7, WorkDayPair::NoWork());
    EXPECT_FALSE(CalendarsAgreeBetween(a, b, from, to, false, false));
    // The span now ends before the differing Wednesday, so the exception has no effect on the
    // answer.
    EXPECT_TRUE(CalendarsAgreeBetween(a, b, from, At(Tuesday + 7, 0), false, false));
    a.SetException(Wednesday + 7, WorkDayPair::NoWork());
    EXPECT_TRUE(CalendarsAgreeBetween(a, b, from, to, false, false));

    Calendar overtime = WeekWithOvertime();
    EXPECT_TRUE(CalendarsAgreeBetween(overtime, Calendar(), from, to, false, false));  // same regular time
    Calendar c;
    // The same week with evening overtime does differ once overtime is counted for it.
    EXPECT_FALSE(CalendarsAgreeBetween(c, overtime, from, to, false, true));
}

TEST(WorkingTimeTest, FirstDayOnlySecondWorks)
{
    Calendar a;
    Calendar b;
    const DateTime from = At(Monday, 9), to = At(Friday + 7, 0);
    // Without such a day the end of the span is returned.
    EXPECT_EQ(FirstDayOnlySecondWorks(a, b, from, to, false, false), to);
    b.SetException(Saturday, WorkDayPair::Standard());
    EXPECT_EQ(FirstDayOnlySecondWorks(a, b, from, to, false, false), At(Saturday, 0));
    // A span that begins within the day found gives its own start, not the midnight before it.
    EXPECT_EQ(FirstDayOnlySecondWorks(a, b, At(Saturday, 10), to, false, false), At(Saturday, 10));
    a.SetException(Tuesday, WorkDayPair::NoWork());
    EXPECT_EQ(FirstDayOnlySecondWorks(a, b, from, to, false, false), At(Tuesday, 0));

    Calendar weekends;  // works on Saturdays by its week
    weekends.SetWeekdaysWorking(6, 6);
    EXPECT_EQ(FirstDayOnlySecondWorks(Calendar(), weekends, from, to, false, false), At(Saturday, 0));
    // Days on which only the first calendar works do not count, so swapping the two changes the
    // answer.
    EXPECT_EQ(FirstDayOnlySecondWorks(weekends, Calendar(), from, to, false, false), to);
}

}  // namespace

namespace {

// In the first week of 1980 fewer than seven days lie before the start, so no week can be
// stepped over; the days there are counted one by one, exception days with work included.
TEST(WorkingTimeTest, SubtractCountsTheFirstDaysOf1980SinglyNotAsZero)
{
    Calendar calendar;
    calendar.SetException(4, WorkDayPair::Standard());  // Saturday 5 January 1980
    calendar.SetException(5, WorkDayPair::Standard());  // Sunday 6 January 1980
    const DateTime mondayMorning = At(6, 8);
    // Day 0 is Tuesday 1 January, so four weekdays and the two exception days lie before Monday
    // the 7th: 6 * 480 = 2880. Exactly that much reaches 08:00 on day 0, and one minute more gives
    // 0.
    ASSERT_EQ(calendar.WorkingMinutesBetween(0, mondayMorning, false), 2880);
    EXPECT_EQ(calendar.SubtractWorkingMinutes(mondayMorning, -2880, false), At(0, 8));
    EXPECT_EQ(calendar.SubtractWorkingMinutes(mondayMorning, -2881, false), 0);
    EXPECT_EQ(calendar.SubtractWorkingHours(mondayMorning, -48, false), At(0, 8));
    EXPECT_EQ(calendar.SubtractWorkingDays(6, -6, false), 0);
    EXPECT_EQ(calendar.SubtractWorkingDays(6, -5, false), 1);
}

}  // namespace

namespace {

// The week skips keep running sums of the exception days; every kind of change must be seen by
// the next computation exactly as by a calendar that never computed before it.
TEST(WorkingTimeTest, ChangesAfterAComputationAreSeen)
{
    using Change = void (*)(Calendar&);
    const int16_t evening[8] = {480, 720, 780, 1020, 1020, 1200, E, E};
    static const int16_t* eveningTimes = evening;
    const Change changes[] = {
        [](Calendar& c) { c.SetException(Wednesday + 14, WorkDayPair::NoWork()); },
        [](Calendar& c) { c.SetException(Saturday + 7, WorkDayPair::AllDay()); },
        [](Calendar& c) { c.RemoveException(Tuesday + 7); },
        [](Calendar& c) { c.ClearExceptions(); },
        [](Calendar& c) { c.ResetDays(Monday, Sunday + 21); },
        [](Calendar& c) { c.SetDaysNonWorking(Monday + 14, Friday + 14); },
        [](Calendar& c) { c.SetDaysWorking(Saturday, Sunday + 14); },
        [](Calendar& c) { c.SetWeekdaysNonWorking(2, 3); },
        [](Calendar& c) { c.SetWeekdaysWorking(0, 6); },
        [](Calendar& c) {
            const uint8_t flags[4] = {0, 0, 0, 0};
            int16_t index = -1;
            c.SetWeekdayHours(1, 5, eveningTimes, flags, index);
        },
        [](Calendar& c) { c.MakeAllPeriod(); },
        [](Calendar& c) { Calendar().CopyWeekTo(c); },
        [](Calendar& c) { c.SetWeek(CalendarWeek()); },
        [](Calendar& c) {
            Calendar other;
            other.SetException(Thursday + 7, WorkDayPair::NoWork());
            other.MergeExceptionsInto(c);
        },
        [](Calendar& c) { c = Calendar("Fresh"); },
    };
    // Monday to Friday work 09:00 to 16:00, Sunday is free and Saturday keeps its full 1440
    // minutes, so a week holds 5 * 420 + 1440 = 3540. Moving 20000 minutes therefore spans more
    // than five weeks and passes both exceptions.
    auto prepare = [](Calendar& c) {
        c.MakeAllPeriod();
        const uint8_t flags[4] = {0, 0, 0, 0};
        const int16_t times[8] = {540, 960, E, E, E, E, E, E};
        int16_t index = -1;
        c.SetWeekdayHours(1, 5, times, flags, index);
        c.SetWeekdaysNonWorking(0, 0);
        c.SetException(Tuesday + 7, WorkDayPair::NoWork());
        c.SetException(Saturday + 14, WorkDayPair::Standard());
    };
    int index = 0;
    for (Change change : changes) {
        Calendar used;
        prepare(used);
        // These results are thrown away; the calls make the calendar compute before the change,
        // with and without overtime. Without them used and fresh would go through the same steps
        // and the test would show nothing.
        for (bool overtime : {false, true}) {
            (void)used.AddWorkingMinutes(At(Monday, 9), 20000, overtime);
            (void)used.WorkingHoursBetween(At(Monday, 9), At(Monday + 35, 9), overtime);
            (void)used.AddWorkingDays(Monday, 30, overtime);
        }
        change(used);
        Calendar fresh;
        prepare(fresh);
        change(fresh);
        for (bool overtime : {false, true}) {
            // The three amounts end in the first week, in the third and after more than five, so
            // both short moves and moves over several weeks are compared.
            for (int32_t amount : {2400, 9000, 20000}) {
                EXPECT_EQ(used.AddWorkingMinutes(At(Monday, 9), amount, overtime),
                          fresh.AddWorkingMinutes(At(Monday, 9), amount, overtime))
                    << index;
                EXPECT_EQ(used.SubtractWorkingMinutes(At(Monday + 35, 9), -amount, overtime),
                          fresh.SubtractWorkingMinutes(At(Monday + 35, 9), -amount, overtime))
                    << index;
            }
            EXPECT_EQ(used.WorkingMinutesBetween(At(Monday, 9), At(Monday + 35, 9), overtime),
                      fresh.WorkingMinutesBetween(At(Monday, 9), At(Monday + 35, 9), overtime))
                << index;
            EXPECT_EQ(used.WorkingHoursBetween(At(Monday, 9), At(Monday + 35, 9), overtime),
                      fresh.WorkingHoursBetween(At(Monday, 9), At(Monday + 35, 9), overtime))
                << index;
            EXPECT_EQ(used.AddWorkingDays(Monday, 30, overtime), fresh.AddWorkingDays(Monday, 30, overtime)) << index;
        }
        // The position in the array is all that identifies a failing change.
        ++index;
    }
}

}  // namespace
