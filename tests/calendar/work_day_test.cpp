/*
 * Checks a day's working periods, held in minutes after midnight, and the counts derived from
 * them. Periods are filled in first and then normalised, which refuses bad ones, sorts the rest
 * and computes the totals that the later queries use. Those queries convert between times of day,
 * worked minutes and clock hours, and the tests concentrate on breaks, touching periods and the
 * ends of the day.
 */
#include "calendar/work_day.h"

#include <gtest/gtest.h>

namespace {

// The day most tests share: 480 to 720 and 780 to 1020, so 8 hours with a break from 12:00 to
// 13:00.
WorkDay StandardDay()
{
    WorkDay day;
    day.SetStandardHours();
    return day;
}

// Normalise has to run after the periods are stored, because it sets the count and totals. The
// list must not be longer than the day's period array.
WorkDay DayOf(std::initializer_list<WorkPeriod> periods)
{
    WorkDay day;
    int i = 0;
    for (const WorkPeriod& p : periods)
        day.periods[i++] = p;
    int16_t index = -1;
    EXPECT_EQ(day.Normalise(index), WorkDay::Valid);
    return day;
}

TEST(WorkDayTest, FixedDaysHaveTheirTotals)
{
    WorkDay standard = StandardDay();
    EXPECT_EQ(standard.count, 2);
    EXPECT_EQ(standard.totalMinutes, 480);
    EXPECT_EQ(standard.workHours, 8);
    WorkDay all;
    all.SetAllDay();
    EXPECT_EQ(all.count, 1);
    EXPECT_EQ(all.totalMinutes, 1440);
    EXPECT_EQ(all.workHours, 24);
    WorkDay none;
    EXPECT_FALSE(none.IsWorking());
    EXPECT_TRUE(none.periods[0].IsEmpty());
}

TEST(WorkDayTest, MidnightEndIsStoredAs1440)
{
    // A period from 22:00 to midnight, its end given as 0. Stored as 1440 it stays after the
    // start, and the length is 1440 - 1320 = 120. The hour set has one bit for each clock hour,
    // here 22 and 23.
    WorkDay day = DayOf({{1320, 0, 0}});
    EXPECT_EQ(day.periods[0].end, 1440);
    EXPECT_EQ(day.totalMinutes, 120);
    EXPECT_EQ(day.workHours, 2);
    EXPECT_EQ(day.HourSet(), (1u << 22) | (1u << 23));
}

struct NormaliseCase {
    const char* name;
    WorkPeriod periods[4];
    int16_t result;
    // Twice the period's position, plus 1 for its end, in the order the periods were given. Period
    // 2 ending before its start gives 2 * 2 + 1 = 5.
    int16_t fieldIndex;
};

TEST(WorkDayTest, NormaliseRefusesBadPeriods)
{
    const WorkPeriod e{};
    const NormaliseCase cases[] = {
        {"touching periods", {{480, 720, 0}, {720, 1020, 0}, e, e}, WorkDay::Valid, -1},
        {"overlap at end of period 0", {{480, 800, 0}, {780, 1020, 0}, e, e}, WorkDay::Overlap, 1},
        {"overlap at start of a later period", {{780, 1020, 0}, {480, 800, 0}, e, e}, WorkDay::Overlap, 0},
        {"period inside another", {{480, 1020, 0}, {600, 700, 0}, e, e}, WorkDay::Overlap, 2},
        {"zero length", {{600, 600, 0}, e, e, e}, WorkDay::EndsBeforeStart, 1},
        {"ends before start in period 2", {{480, 720, 0}, e, {900, 800, 0}, e}, WorkDay::EndsBeforeStart, 5},
        {"only a start", {{500, EmptyTime, 0}, e, e, e}, WorkDay::EndsBeforeStart, 1},
        {"only an end", {e, {EmptyTime, 600, 0}, e, e}, WorkDay::EndsBeforeStart, 2},
        {"end past midnight", {{480, 1500, 0}, e, e, e}, WorkDay::EndsBeforeStart, 1},
        {"negative start", {{-30, 600, 0}, e, e, e}, WorkDay::EndsBeforeStart, 0},
    };
    for (const NormaliseCase& c : cases) {
        WorkDay day;
        for (int i = 0; i < 4; ++i)
            day.periods[i] = c.periods[i];
        int16_t index = -1;
        EXPECT_EQ(day.Normalise(index), c.result) << c.name;
        if (c.result != WorkDay::Valid) {
            EXPECT_EQ(index, c.fieldIndex) << c.name;
        }
    }
}

// The periods are out of order with an empty slot between them. Sorting moves the empty slot
// behind the used ones, so the result equals the standard day.
TEST(WorkDayTest, NormaliseSortsAndCounts)
{
    WorkDay day;
    day.periods[0] = {780, 1020, 0};
    day.periods[2] = {480, 720, 0};
    int16_t index = -1;
    ASSERT_EQ(day.Normalise(index), WorkDay::Valid);
    EXPECT_EQ(day.periods[0].start, 480);
    EXPECT_EQ(day.periods[1].start, 780);
    EXPECT_TRUE(day.periods[2].IsEmpty());
    EXPECT_EQ(day, StandardDay());
}

TEST(WorkDayTest, EditorPeriodsSplitIntoRegularAndOvertime)
{
    // Times come as start and end pairs, with one overtime flag for each pair. The flagged period
    // is 720 to 780: left out, the day has 480 minutes, and with it 540.
    const int16_t times[8] = {480, 720, 720, 780, 780, 1020, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 1, 0, 0};
    int16_t index = -1;
    WorkDay regular = WorkDay::FromEditorPeriods(times, flags, false);
    ASSERT_EQ(regular.Normalise(index), WorkDay::Valid);
    EXPECT_EQ(regular, StandardDay());

    WorkDay withOvertime = WorkDay::FromEditorPeriods(times, flags, true);
    ASSERT_EQ(withOvertime.Normalise(index), WorkDay::Valid);
    EXPECT_EQ(withOvertime.count, 3);
    EXPECT_EQ(withOvertime.totalMinutes, 540);
    EXPECT_EQ(withOvertime.workHours, 9);
    EXPECT_EQ(withOvertime.periods[1].overtime, 1);
}

// Switching off makes the count negative, from 2 to -2, and zeroes the totals. The periods remain,
// so switching on can restore the whole day.
TEST(WorkDayTest, SwitchingOffKeepsThePeriods)
{
    WorkDay day = StandardDay();
    day.SwitchOff();
    EXPECT_EQ(day.count, -2);
    EXPECT_FALSE(day.IsWorking());
    EXPECT_EQ(day.totalMinutes, 0);
    EXPECT_EQ(day.workHours, 0);
    EXPECT_EQ(day.MinutesAfter(0), 0);
    day.SwitchOn();
    EXPECT_EQ(day, StandardDay());
}

struct MinuteCase {
    int16_t t;
    int16_t before, after;
};

TEST(WorkDayTest, MinutesBeforeAndAfter)
{
    WorkDay day = StandardDay();
    // Before and after add up to 480 for every time. At 750, inside the break, each is 240.
    const MinuteCase cases[] = {
        {0, 0, 480},     {480, 0, 480},   {600, 120, 360}, {720, 240, 240},
        {750, 240, 240}, {780, 240, 240}, {1020, 480, 0},  {1440, 480, 0},
    };
    for (const MinuteCase& c : cases) {
        EXPECT_EQ(day.MinutesBefore(c.t), c.before) << c.t;
        EXPECT_EQ(day.MinutesAfter(c.t), c.after) << c.t;
    }
    EXPECT_EQ(day.MinutesBetween(600, 900), 240);
    EXPECT_EQ(day.MinutesBetween(720, 780), 0);
}

// Where a count falls exactly on the break, the earlier side wins: minute 240 is 720, the end of
// the morning, and not 780. Minute 241 is then 781. Counting back from the end follows the same
// rule.
TEST(WorkDayTest, TimeAtMinuteEndsAtPeriodEnds)
{
    WorkDay day = StandardDay();
    EXPECT_EQ(day.TimeAtMinute(0), 480);
    EXPECT_EQ(day.TimeAtMinute(1), 481);
    EXPECT_EQ(day.TimeAtMinute(240), 720);
    EXPECT_EQ(day.TimeAtMinute(241), 781);
    EXPECT_EQ(day.TimeAtMinute(480), 1020);
    EXPECT_EQ(day.TimeBeforeEnd(0), 1020);
    EXPECT_EQ(day.TimeBeforeEnd(480), 480);
    EXPECT_EQ(day.TimeBeforeEnd(240), 720);
}

// Touching periods form one block. A time in a break, before the day or at the end of a block
// comes back unchanged.
TEST(WorkDayTest, EndOfWorkBlockMergesTouchingPeriods)
{
    WorkDay touching = DayOf({{480, 720, 0}, {720, 1020, 0}});
    EXPECT_EQ(touching.EndOfWorkBlock(600), 1020);
    WorkDay day = StandardDay();
    EXPECT_EQ(day.EndOfWorkBlock(600), 720);
    EXPECT_EQ(day.EndOfWorkBlock(720), 720);
    EXPECT_EQ(day.EndOfWorkBlock(750), 750);
    EXPECT_EQ(day.EndOfWorkBlock(400), 400);
}

TEST(WorkDayTest, ClockHours)
{
    WorkDay day = StandardDay();
    EXPECT_EQ(day.HoursBetween(480, 1020), 8);
    // Times count by the clock hour they fall in: 510 is in hour 8 and 990 in hour 16. Hours 8 to
    // 15 without the break hour 12 make 7.
    EXPECT_EQ(day.HoursBetween(510, 990), 7);
    EXPECT_EQ(day.HoursBetween(600, 630), 0);
    EXPECT_EQ(day.HoursBefore(1440), 8);
    EXPECT_EQ(day.HoursFrom(1440), 0);
    EXPECT_EQ(day.HoursFrom(990), 1);
    EXPECT_EQ(day.HourStart(0), 480);
    EXPECT_EQ(day.HourStart(1), 540);
    EXPECT_EQ(day.HourStart(4), 780);
    EXPECT_EQ(day.HourStart(7), 960);
    EXPECT_EQ(day.HourBeforeEnd(1), 960);
    EXPECT_EQ(day.HourBeforeEnd(8), 480);
    EXPECT_EQ(day.FirstWorkHour(), 480);
}

TEST(WorkDayTest, HourStartInvertsTheCountsWhenPeriodsShareAnHour)
{
    // The first two periods both touch hour 8, which still counts once.
    WorkDay day = DayOf({{480, 510, 0}, {530, 600, 0}, {630, 660, 0}});
    EXPECT_EQ(day.workHours, 3);  // hours 8, 9 and 10
    for (int16_t n = 0; n < day.workHours; ++n)
        EXPECT_EQ(day.HoursBefore(day.HourStart(n)), n) << n;
    // The start of the clock hour, although work in it begins only at 630.
    EXPECT_EQ(day.HourStart(2), 600);
}

}  // namespace
