// The start and finish a forward step asks for in a row, answered with one look at the
// start's day: the first working minute at or after a date and that minute moved later by an
// amount of work must be exactly what the two separate steps (and the calendar itself) give,
// or the table must say it cannot answer and set nothing.
#include "calendar/calendar.h"
#include "calendar/schedule_calendar.h"
#include "calendar_fixtures.h"
#include "calendar_shapes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using calendartest::FirstWorkByTwoMoves;
using calendartest::FourPeriods;
using calendartest::Holidays;
using calendartest::kFirstDay;
using calendartest::kMonday;
using calendartest::ManyKinds;
using calendartest::PairOfPeriods;
using calendartest::Plain;
using calendartest::Shifts;
using calendartest::SparseWork;
using calendartest::WeekMinute;

// The joint step against the separate steps (of a second table of the calendar, which they may
// grow) and the calendar's own answers; answered tells whether the table answered. A table that
// does not answer sets nothing; the joint step never grows the table.
::testing::AssertionResult JointStartMatches(const ScheduleCalendar& table, ScheduleCalendar& separate,
                                             const Calendar& calendar, bool overtime, DateTime d, int32_t amount,
                                             bool& answered)
{
    DateTime start = -7, finish = -7;
    const int32_t days = table.DayCount();
    answered = table.FirstWorkAndAdd(d, amount, start, finish);
    if (table.DayCount() != days)
        return ::testing::AssertionFailure() << "the joint step grew the table";
    if (!answered)
        return start == -7 && finish == -7 ? ::testing::AssertionSuccess()
                                           : ::testing::AssertionFailure() << "set a date without answering";
    const DateTime expectedStart = FirstWorkByTwoMoves(calendar, d, overtime);
    const DateTime expectedFinish = calendar.AddWorkingMinutes(expectedStart, amount, overtime);
    const DateTime separateStart = separate.FirstWorkAtOrAfter(d);
    const DateTime separateFinish = separate.AddWorkingMinutes(separateStart, amount);
    if (start != expectedStart || finish != expectedFinish || separateStart != start || separateFinish != finish)
        return ::testing::AssertionFailure()
               << "start " << start << " finish " << finish << "; the calendar says " << expectedStart << " and "
               << expectedFinish << ", the steps " << separateStart << " and " << separateFinish;
    return ::testing::AssertionSuccess();
}

struct Shape {
    const char* name;
    void (*make)(Calendar&, std::mt19937&);
    bool lookedUp = true;  // every kind of day is laid out for lookup: the joint step answers
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class FirstWorkAndAddMatches : public ::testing::TestWithParam<Shape> {};

// Dates on the minute, at midnight, on every period's edges and a minute either side, by
// amounts from a minute to more than the table holds; the table holds a span around them.
TEST_P(FirstWorkAndAddMatches, TheSeparateStepsOnEveryKindOfDay)
{
    int asks = 0, answers = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(500 + seed);
        Calendar calendar("Joint");
        GetParam().make(calendar, random);
        for (bool overtime : {false, true}) {
            ScheduleCalendar table(calendar, overtime);
            const DateTime base = DateTime(kFirstDay) * MinutesPerDay;
            table.AddWorkingMinutes(base, 1);
            table.AddWorkingMinutes(base + 300 * MinutesPerDay, 1);
            ScheduleCalendar separate(calendar, overtime);
            for (int i = 0; i < 1500; ++i) {
                const int32_t day = kFirstDay + std::uniform_int_distribution<int32_t>(-20, 320)(random);
                const auto periods = calendar.DayPair(day)[overtime].periods;
                int32_t time = std::uniform_int_distribution<int32_t>(0, 1439)(random);
                const int edge = i % 4;
                if (edge == 0)
                    time = 0;
                else if (edge == 1 && !periods[0].IsEmpty())
                    time = std::uniform_int_distribution<int32_t>(-1, 1)(random) +
                           (i % 8 == 1 ? periods[0].start : periods[0].end);
                const DateTime d = DateTime(day) * MinutesPerDay + time;
                const int32_t amount = std::uniform_int_distribution<int32_t>(1, i % 3 == 0   ? 400000
                                                                                 : i % 3 == 1 ? 5000
                                                                                              : 30)(random);
                bool answered = false;
                ASSERT_TRUE(JointStartMatches(table, separate, calendar, overtime, d, amount, answered))
                    << GetParam().name << " seed " << seed << " at " << d << " by " << amount
                    << (overtime ? " overtime" : "");
                ++asks;
                answers += answered ? 1 : 0;
            }
        }
    }
    if (GetParam().lookedUp)
        EXPECT_GT(answers, asks / 2) << GetParam().name;
    else
        EXPECT_EQ(answers, 0) << GetParam().name;
}

// Every minute of a week, by a minute, a day's work and a week's.
TEST_P(FirstWorkAndAddMatches, EveryMinuteOfAWeek)
{
    std::mt19937 random(9);
    Calendar calendar("Week");
    GetParam().make(calendar, random);
    for (bool overtime : {false, true}) {
        ScheduleCalendar table(calendar, overtime);
        const DateTime weekStart = DateTime(kFirstDay + 40) * MinutesPerDay;
        table.AddWorkingMinutes(weekStart - 30 * MinutesPerDay, 1);
        table.AddWorkingMinutes(weekStart + 200 * MinutesPerDay, 1);
        ScheduleCalendar separate(calendar, overtime);
        for (DateTime d = weekStart; d < weekStart + 7 * MinutesPerDay; ++d)
            for (int32_t amount : {1, 480, 2400}) {
                bool answered = false;
                ASSERT_TRUE(JointStartMatches(table, separate, calendar, overtime, d, amount, answered))
                    << GetParam().name << " at " << d << " by " << amount << (overtime ? " overtime" : "");
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Calendars, FirstWorkAndAddMatches,
                         ::testing::Values(Shape{"plain", Plain}, Shape{"holidays", Holidays},
                                           Shape{"shifts", Shifts}, Shape{"fourPeriods", FourPeriods},
                                           Shape{"sparse", SparseWork}, Shape{"manyKinds", ManyKinds, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A standard week: the answers themselves, and the dates the table leaves to the separate steps.
TEST(FirstWorkAndAdd, OnTheStandardWeek)
{
    Calendar calendar("Standard");
    calendar.SetException(kMonday + 2, WorkDayPair::NoWork());  // Wednesday off
    const auto at = WeekMinute;
    ScheduleCalendar table(calendar, false);
    table.AddWorkingMinutes(at(0, 8, 0), 1);
    table.AddWorkingMinutes(at(14, 8, 0), 1);
    const int32_t firstDay = table.FirstDay(), lastDay = firstDay + table.DayCount() - 1;
    const DateTime lastMorning = DateTime(lastDay) * MinutesPerDay + 480;
    ScheduleCalendar separate(calendar, false);
    const struct {
        DateTime d;
        int32_t amount;
        bool answered;
        DateTime start, finish;
    } cases[] = {
        {at(0, 8, 0), 480, true, at(0, 8, 0), at(0, 17, 0)},             // a day's work from the morning
        {at(0, 7, 0), 60, true, at(0, 8, 0), at(0, 9, 0)},               // before the day's work
        {at(0, 0, 0), 1, true, at(0, 8, 0), at(0, 8, 1)},                // midnight
        {at(0, 12, 30), 60, true, at(0, 13, 0), at(0, 14, 0)},           // in the break
        {at(0, 17, 0), 60, true, at(0, 17, 0), at(1, 9, 0)},             // where the day's work ends
        {at(0, 17, 30), 60, true, at(1, 8, 0), at(1, 9, 0)},             // after the day's work
        {at(1, 18, 0), 480, true, at(3, 8, 0), at(3, 17, 0)},            // the next day off
        {at(1, 17, 0), 480, true, at(1, 17, 0), at(3, 17, 0)},           //
        {at(4, 16, 0), 120, true, at(4, 16, 0), at(7, 9, 0)},            // over a weekend
        {at(5, 10, 0), 1, true, at(7, 8, 0), at(7, 8, 1)},               // on a Saturday
        {at(0, 9, 0), 0, false, 0, 0},                                   // nothing to add
        {at(0, 9, 0), -60, false, 0, 0},                                 // a negative amount
        {-1, 60, false, 0, 0},                                           // a missing date
        {OpenDate, 60, false, 0, 0},                                     // an open date
        {DateTime(firstDay) * MinutesPerDay + 600, 60, false, 0, 0},     // the table's first day
        {lastMorning, 100000, false, 0, 0},                              // past the table's work
        {DateTime(lastDay + 1) * MinutesPerDay + 600, 60, false, 0, 0},  // a day the table does not hold
    };
    for (const auto& c : cases) {
        DateTime start = -7, finish = -7;
        EXPECT_EQ(table.FirstWorkAndAdd(c.d, c.amount, start, finish), c.answered) << c.d << " by " << c.amount;
        if (c.answered) {
            EXPECT_EQ(start, c.start) << c.d << " by " << c.amount;
            EXPECT_EQ(finish, c.finish) << c.d << " by " << c.amount;
        }
        bool answered = false;
        EXPECT_TRUE(JointStartMatches(table, separate, calendar, false, c.d, c.amount, answered))
            << c.d << " by " << c.amount;
    }
    // A table that holds no day answers nothing, and is not grown.
    ScheduleCalendar empty(calendar, false);
    DateTime start = -7, finish = -7;
    EXPECT_FALSE(empty.FirstWorkAndAdd(at(0, 9, 0), 60, start, finish));
    EXPECT_EQ(empty.DayCount(), 0);
}

// Near the ends of the time axis the joint step answers only what the separate steps give.
TEST(FirstWorkAndAdd, AtTheEndsOfTheTimeAxis)
{
    for (bool allDay : {false, true}) {
        Calendar calendar("Ends");
        if (allDay)
            calendar.MakeAllPeriod();
        for (bool overtime : {false, true}) {
            ScheduleCalendar table(calendar, overtime);
            table.AddWorkingMinutes(600, 1);
            table.SubtractWorkingMinutes(FarDate - 600, -1);
            ScheduleCalendar separate(calendar, overtime);
            const DateTime dates[] = {0,
                                      1,
                                      2,
                                      479,
                                      480,
                                      1439,
                                      1440,
                                      1441,
                                      2 * 1440 + 600,
                                      FarDate - 2 * 1440,
                                      FarDate - 1441,
                                      FarDate - 1440,
                                      FarDate - 600,
                                      FarDate - 2,
                                      FarDate - 1,
                                      FarDate,
                                      FarDate + 1};
            int answers = 0;
            for (DateTime d : dates)
                for (int32_t amount : {1, 60, 480, 4800, 2147483647}) {
                    bool answered = false;
                    ASSERT_TRUE(JointStartMatches(table, separate, calendar, overtime, d, amount, answered))
                        << d << " by " << amount << (allDay ? " all day" : "") << (overtime ? " overtime" : "");
                    answers += answered ? 1 : 0;
                }
            EXPECT_GT(answers, 0);
        }
    }
}

}  // namespace
