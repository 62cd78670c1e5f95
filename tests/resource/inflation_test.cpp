// The inflation schedule, its stored record, and the pricing of work by overtime and instant.
#include "resource/costing.h"
#include "resource/inflation_schedule.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

using namespace restest;

namespace {

// Dates count in minutes, so 1440 is one day and Jan1 - 1 is the last minute of the old year.
const DateTime Jan1 = MakeDateTime(2024, 1, 1);
const DateTime Jun30 = MakeDateTime(2024, 6, 30);
const DateTime Jul1 = MakeDateTime(2024, 7, 1);

// The later date goes in first, so finding Jan1 at index 0 depends on AddDate sorting. The three
// rates set here are the three entries that the record size below counts.
InflationSchedule TwoStepSchedule()
{
    InflationSchedule schedule;
    schedule.AddDate(Jul1);
    schedule.AddDate(Jan1);
    schedule.SetRate('A', Jan1, 0.10);
    schedule.SetRate('A', Jul1, 0.05);
    schedule.SetRate('c', Jul1, -0.5);
    schedule.SetUseInflation(true);
    return schedule;
}

TEST(InflationScheduleTest, CompoundFactorMultipliesTheEntriesUpToTheDate)
{
    InflationSchedule schedule = TwoStepSchedule();
    struct Case {
        // A rate applies from its own date on and stays in force after the last one: 1.10 from
        // Jan1, then 1.10 x 1.05 = 1.155 from Jul1.
        DateTime date;
        double factor;
    } cases[] = {{Jan1 - 1, 1.0}, {Jan1, 1.10}, {Jun30, 1.10}, {Jul1, 1.155}, {Jul1 + 100000, 1.155}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(schedule.CompoundFactor('A', c.date), c.factor) << c.date;
    // The rate was set under 'c' and is read under 'C', so letter case doesn't matter; a negative
    // rate lowers the factor, 1 - 0.5.
    EXPECT_DOUBLE_EQ(schedule.CompoundFactor('C', Jul1), 0.5);
    EXPECT_DOUBLE_EQ(schedule.CompoundFactor('B', Jul1), 1.0);
    EXPECT_DOUBLE_EQ(schedule.CompoundFactor(' ', Jul1), 1.0) << "a blank letter names no table";
    EXPECT_EQ(schedule.Table('K'), nullptr);
}

TEST(InflationScheduleTest, DatesStaySortedAndTablesFollowThem)
{
    InflationSchedule schedule = TwoStepSchedule();
    ASSERT_EQ(schedule.Dates().Count(), 2);
    EXPECT_EQ(schedule.Dates().At(0), Jan1);
    EXPECT_FALSE(schedule.AddDate(Jan1)) << "no duplicates";
    // Moving Jul1 to the day before Jan1 reverses the order of the two dates. The rates must move
    // with their date, which leaves 0 on the old one.
    schedule.ChangeDate(Jul1, Jan1 - 1440);
    EXPECT_EQ(schedule.Dates().At(0), Jan1 - 1440);
    EXPECT_DOUBLE_EQ(schedule.RateOn('A', Jan1 - 1440), 0.05);
    EXPECT_DOUBLE_EQ(schedule.RateOn('C', Jan1 - 1440), -0.5);
    EXPECT_DOUBLE_EQ(schedule.RateOn('A', Jul1), 0.0);
    schedule.RemoveDate(Jan1);
    EXPECT_EQ(schedule.Dates().Count(), 1);
    EXPECT_EQ(schedule.Table('A')->Entries().size(), 1u);
    // One date is left and none of these 30 days repeats it, so 19 fit and the rest are turned
    // away.
    for (int i = 0; i < 30; ++i)
        schedule.AddDate(Jul1 + i * 1440);
    EXPECT_EQ(schedule.Dates().Count(), InflationDateList::kCapacity) << "the list holds at most 20 dates";
}

TEST(InflationScheduleTest, RecordRoundTripsAndDamagedCountsAreRefused)
{
    InflationSchedule schedule = TwoStepSchedule();
    MemoryStream stream;
    // The second argument selects the layout: 60 carries dates and tables, while 40 below carries
    // the switch alone.
    ASSERT_EQ(schedule.Write(stream, 60), 0);
    // 1 + 2 + 2 dates x 4, ten entry counts x 2, three entries x 12.
    EXPECT_EQ(stream.bytes.size(), 1u + 2u + 8u + 20u + 36u);
    InflationSchedule back;
    ASSERT_EQ(back.Read(stream, 60), 0);
    EXPECT_TRUE(back.UseInflation());
    EXPECT_EQ(back.Dates().Count(), 2);
    EXPECT_DOUBLE_EQ(back.CompoundFactor('A', Jul1), 1.155);
    EXPECT_DOUBLE_EQ(back.RateOn('C', Jul1), -0.5);

    // A date count above 20 is a format error, and the schedule keeps what it had.
    MemoryStream damaged;
    damaged.bytes = stream.bytes;
    // Byte 0 is the switch, so index 1 falls in the two-byte date count.
    damaged.bytes[1] = 21;
    EXPECT_EQ(back.Read(damaged, 60), 501);
    EXPECT_EQ(back.Dates().Count(), 2);
    // A short record answers 1, also changing nothing.
    MemoryStream shortStream;
    // The first 11 of the 67 bytes hold the switch and the dates, so a record cut to 62 fails late
    // in the read.
    shortStream.bytes = std::vector<uint8_t>(stream.bytes.begin(), stream.bytes.end() - 5);
    EXPECT_EQ(back.Read(shortStream, 60), 1);
    EXPECT_DOUBLE_EQ(back.RateOn('C', Jul1), -0.5);
    // Earlier versions carry only the switch.
    MemoryStream old;
    old.bytes = {0};
    EXPECT_EQ(back.Read(old, 40), 0);
    EXPECT_FALSE(back.UseInflation());
    EXPECT_EQ(back.Dates().Count(), 2);
}

TEST(CostOfAmountTest, OvertimeMinutesArePricedApart)
{
    Calendar week = StandardCalendar(true, false);
    // The 480 units spread evenly over 600 minutes: 384 regular at 1 and 96 overtime at 1.5 make
    // 528.
    DateTime day = At(Monday, 0), next = At(Monday + 1, 0);
    // 480 regular and 120 overtime minutes; 480 units at 1 and 1.5.
    EXPECT_DOUBLE_EQ(CostOfAmount(day, next, 480.0, &week, true, 1.0, 1.5), 480.0 * (480 + 120 * 1.5) / 600);
    EXPECT_DOUBLE_EQ(CostOfAmount(day, next, 480.0, &week, false, 1.0, 1.5), 480.0);
    // At an instant: an evening minute is overtime, a morning one regular.
    EXPECT_DOUBLE_EQ(CostOfAmount(At(Monday, 18), At(Monday, 18), 2.0, &week, true, 1.0, 1.5), 3.0);
    EXPECT_DOUBLE_EQ(CostOfAmount(At(Monday, 9), At(Monday, 9), 2.0, &week, true, 1.0, 1.5), 2.0);
}

TEST(SegmentOverlapsRangeTest, PointsAtTheEndNeedANegativeEnd)
{
    struct Case {
        DateTime s, e, from;
        // The sign is a flag and the magnitude is the end. A negative end admits a point lying
        // exactly on it, but not a segment with length that starts there, as 200 to 300 against
        // -200 shows.
        int32_t to;
        bool overlaps;
    } cases[] = {
        {100, 100, 0, 100, false},    {100, 100, 0, -100, true}, {50, 50, 0, 100, true},
        {100, 100, 101, -200, false}, {50, 150, 100, 200, true}, {50, 100, 100, 200, false},
        {200, 300, 100, -200, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentOverlapsRange(c.s, c.e, c.from, c.to), c.overlaps) << c.s << ".." << c.e << " " << c.to;
}

}  // namespace
