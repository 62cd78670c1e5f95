// The day tables the scheduler steps over working time with must answer exactly what the
// calendars answer, on every kind of day a calendar can hold.
#include "calendar/calendar.h"
#include "calendar/schedule_calendar.h"
#include "calendar_fixtures.h"
#include "calendar_shapes.h"
#include "files/calendar_file_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using calendartest::FirstWorkByTwoMoves;
using calendartest::kMonday;
using calendartest::PairOfPeriods;
using calendartest::WeekMinute;

// The move the scheduler makes, as the calendar answers it: later for n > 0, earlier for
// n < 0, never before 0; n = 0, open and missing dates stay.
DateTime CalendarMove(const Calendar& calendar, DateTime d, int32_t n, bool overtime)
{
    if (n == 0 || d < 0 || d == OpenDate)
        return d;
    const DateTime moved =
        n > 0 ? calendar.AddWorkingMinutes(d, n, overtime) : calendar.SubtractWorkingMinutes(d, n, overtime);
    return moved < 0 ? 0 : moved;
}

// The table's steps of amount from start, later, earlier and by either move, against the
// calendar's own answers.
void ExpectStepsAsTheCalendar(ScheduleCalendar& table, const Calendar& calendar, bool overtime, DateTime start,
                              int32_t amount, const std::string& where)
{
    ASSERT_EQ(table.AddWorkingMinutes(start, amount), calendar.AddWorkingMinutes(start, amount, overtime)) << where;
    ASSERT_EQ(table.SubtractWorkingMinutes(start, -amount), calendar.SubtractWorkingMinutes(start, -amount, overtime))
        << where;
    for (const int32_t n : {amount, -amount}) {
        ASSERT_EQ(table.Move(start, n), CalendarMove(calendar, start, n, overtime)) << where << " move " << n;
        ASSERT_EQ(table.MoveBack(start, -n), CalendarMove(calendar, start, n, overtime))
            << where << " move back " << -n;
    }
}

// The work check and the step back that one look at each date answers together, against the
// table's separate steps (on a copy, which they may grow) and the calendar's own answers, with
// and without the step; answered tells whether the table answered both at once.
::testing::AssertionResult JointStepMatches(const ScheduleCalendar& table, const Calendar& calendar, bool overtime,
                                            DateTime from, DateTime to, int32_t amount, bool& answered)
{
    bool work = false, workAlone = false;
    DateTime before = -7;
    answered = table.WorkBetweenAndSubtract(from, to, amount, work, &before);
    const bool answeredAlone = table.WorkBetweenAndSubtract(from, to, amount, workAlone, nullptr);
    if (answered && !answeredAlone)
        return ::testing::AssertionFailure() << "the step back answered, the work check alone did not";
    if (!answeredAlone)
        return ::testing::AssertionSuccess();
    ScheduleCalendar separate = table;
    const bool expectedWork = calendar.HasWorkBetween(from, to, overtime);
    if (workAlone != expectedWork || separate.HasWorkBetween(from, to) != expectedWork)
        return ::testing::AssertionFailure() << "work " << workAlone << ", the calendar says " << expectedWork;
    if (!answered)
        return ::testing::AssertionSuccess();
    const DateTime expectedBefore = calendar.SubtractWorkingMinutes(to, -amount, overtime);
    if (work != expectedWork || before != expectedBefore ||
        separate.SubtractWorkingMinutes(to, -amount) != expectedBefore)
        return ::testing::AssertionFailure() << "work " << work << " before " << before << ", the calendar says "
                                             << expectedWork << " and " << expectedBefore;
    return ::testing::AssertionSuccess();
}

struct CalendarCase {
    const char* name;
    void (*shape)(Calendar&, std::mt19937&);
    // Random steps per seed and variant: fewer where the calendar itself walks day by day.
    int steps = 1200;
    // Every kind of day is laid out for lookup, so that the joint step answers on the table.
    bool lookedUp = true;
};

using calendartest::FourPeriods;
using calendartest::Holidays;
using calendartest::kFirstDay;
using calendartest::ManyKinds;
using calendartest::OnlySundays;
using calendartest::OvertimeWeek;
using calendartest::Plain;
using calendartest::Shifts;
using calendartest::SparseWork;
using calendartest::UnevenDays;

void PrintTo(const CalendarCase& c, std::ostream* os) { *os << c.name; }

class ScheduleCalendarMatches : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(ScheduleCalendarMatches, TheCalendarOnEveryStepAndRange)
{
    int jointSteps = 0, jointAnswers = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(1000 + seed);
        Calendar calendar("Table");
        GetParam().shape(calendar, random);
        const DateTime base = DateTime(kFirstDay) * MinutesPerDay;
        for (bool overtime : {false, true}) {
            ScheduleCalendar table(calendar, overtime);
            for (int i = 0; i < GetParam().steps; ++i) {
                // Starts on the minute, on period edges and at midnight alike.
                DateTime start = base + std::uniform_int_distribution<int32_t>(-300, 1200)(random) * MinutesPerDay;
                const int edge = std::uniform_int_distribution<int>(0, 5)(random);
                start += edge == 0   ? 0
                         : edge == 1 ? 480
                         : edge == 2 ? 720
                         : edge == 3 ? 1439
                                     : std::uniform_int_distribution<int32_t>(0, 1439)(random);
                const int32_t amount = std::uniform_int_distribution<int32_t>(1, i % 3 == 0   ? 200000
                                                                                 : i % 3 == 1 ? 5000
                                                                                              : 30)(random);
                const std::string where = std::string(GetParam().name) + " seed " + std::to_string(seed) + " start " +
                                          std::to_string(start) + " amount " + std::to_string(amount) +
                                          (overtime ? " overtime" : "");
                ASSERT_NO_FATAL_FAILURE(ExpectStepsAsTheCalendar(table, calendar, overtime, start, amount, where));
                const DateTime other = start + std::uniform_int_distribution<int32_t>(-4000, 4000)(random);
                ASSERT_EQ(table.HasWorkBetween(start, other), calendar.HasWorkBetween(start, other, overtime))
                    << where << " to " << other;
                ASSERT_EQ(table.FirstWorkAtOrAfter(start), FirstWorkByTwoMoves(calendar, start, overtime)) << where;
                bool answered = false;
                ASSERT_TRUE(JointStepMatches(table, calendar, overtime, std::min(start, other), std::max(start, other),
                                             amount, answered))
                    << where << " to " << other;
                jointAnswers += answered ? 1 : 0;
                ++jointSteps;
            }
        }
    }
    // Most steps stay inside the table: the joint step answers them itself, where the table
    // looks up every kind of day; otherwise it leaves them all to the separate steps.
    if (GetParam().lookedUp)
        EXPECT_GT(jointAnswers, jointSteps / 5) << GetParam().name;
    else
        EXPECT_LT(jointAnswers, jointSteps / 5) << GetParam().name;
}

// Steps that start at the first and the last day the table holds and run past them, by
// amounts that just reach, just pass and far pass the work it holds.
TEST_P(ScheduleCalendarMatches, StepsAcrossTheEdgesOfTheTable)
{
    std::mt19937 random(77);
    Calendar calendar("Edges");
    GetParam().shape(calendar, random);
    for (bool overtime : {false, true}) {
        ScheduleCalendar table(calendar, overtime);
        const DateTime middle = DateTime(kFirstDay + 200) * MinutesPerDay + 600;
        table.AddWorkingMinutes(middle, 1);
        const int32_t firstDay = table.FirstDay(), lastDay = table.FirstDay() + table.DayCount() - 1;
        const int32_t held = calendar.WorkingMinutesBetween(DateTime(firstDay) * MinutesPerDay,
                                                            DateTime(lastDay + 1) * MinutesPerDay, overtime);
        for (int32_t day : {firstDay, firstDay + 1, lastDay - 1, lastDay}) {
            for (int16_t time : {int16_t(0), int16_t(479), int16_t(600), int16_t(1439)}) {
                const DateTime start = DateTime(day) * MinutesPerDay + time;
                for (int32_t amount : {1, held / 2, held - 1, held, held + 1, 2 * held, 5 * held}) {
                    if (amount <= 0)
                        continue;
                    // A fresh table for each step, so that every step meets the table's edge.
                    ScheduleCalendar fresh = table;
                    const std::string where = std::string(GetParam().name) + " day " + std::to_string(day) + " time " +
                                              std::to_string(time) + " amount " + std::to_string(amount) +
                                              (overtime ? " overtime" : "");
                    ASSERT_EQ(fresh.AddWorkingMinutes(start, amount),
                              calendar.AddWorkingMinutes(start, amount, overtime))
                        << where;
                    fresh = table;
                    ASSERT_EQ(fresh.SubtractWorkingMinutes(start, -amount),
                              calendar.SubtractWorkingMinutes(start, -amount, overtime))
                        << where;
                    for (const int32_t n : {amount, -amount}) {
                        fresh = table;
                        ASSERT_EQ(fresh.Move(start, n), CalendarMove(calendar, start, n, overtime))
                            << where << " move " << n;
                        fresh = table;
                        ASSERT_EQ(fresh.MoveBack(start, -n), CalendarMove(calendar, start, n, overtime))
                            << where << " move back " << -n;
                    }
                    fresh = table;
                    const DateTime other = start + (amount % 2 ? amount : -amount);
                    ASSERT_EQ(fresh.HasWorkBetween(start, other), calendar.HasWorkBetween(start, other, overtime))
                        << where;
                    bool answered = false;
                    ASSERT_TRUE(JointStepMatches(table, calendar, overtime,
                                                 std::max<DateTime>(0, std::min(start, other)), std::max(start, other),
                                                 amount, answered))
                        << where;
                }
                ScheduleCalendar fresh = table;
                ASSERT_EQ(fresh.FirstWorkAtOrAfter(start), FirstWorkByTwoMoves(calendar, start, overtime))
                    << GetParam().name << " day " << day << " time " << time;
            }
        }
    }
}

// The first working minute at or after an instant, found with one lookup, against the two
// moves it stands for: on every quarter of an hour of a month and on every minute around each
// period's edges and around midnight, against the calendar's own moves; on every minute of
// the month's first week, against the table's own moves (which the calendar's equal).
TEST_P(ScheduleCalendarMatches, FirstWorkAtOrAfterOnADenseTableOfInstants)
{
    std::mt19937 random(5);
    Calendar calendar("Month");
    GetParam().shape(calendar, random);
    for (bool overtime : {false, true}) {
        ScheduleCalendar table(calendar, overtime);
        ScheduleCalendar twoMoves(calendar, overtime);
        std::vector<DateTime> instants;
        for (int32_t day = kFirstDay + 20; day < kFirstDay + 51; ++day) {
            const DateTime midnight = DateTime(day) * MinutesPerDay;
            for (int32_t t = 0; t < MinutesPerDay; t += 15)
                instants.push_back(midnight + t);
            for (int32_t t : {-2, -1, 1, 2})
                instants.push_back(midnight + t);
            for (const WorkPeriod& period : calendar.DayPair(day)[overtime].periods)
                if (!period.IsEmpty())
                    for (int32_t t : {period.start - 1, int32_t(period.start), period.start + 1, period.end - 1,
                                      int32_t(period.end), period.end + 1})
                        instants.push_back(midnight + t);
        }
        for (DateTime d : instants) {
            const DateTime expected = FirstWorkByTwoMoves(calendar, d, overtime);
            ASSERT_EQ(table.FirstWorkAtOrAfter(d), expected)
                << GetParam().name << " at " << d << " overtime " << overtime;
            ASSERT_EQ(FirstWorkByTwoMoves(twoMoves, d), expected) << GetParam().name << " at " << d;
        }
        const DateTime weekStart = DateTime(kFirstDay + 20) * MinutesPerDay;
        for (DateTime d = weekStart; d < weekStart + 7 * MinutesPerDay; ++d)
            ASSERT_EQ(table.FirstWorkAtOrAfter(d), FirstWorkByTwoMoves(twoMoves, d))
                << GetParam().name << " at " << d << " overtime " << overtime;
    }
}

// Steps by the work between two instants at midnight or on a period's edge: later ones end
// where a period's work ends, often where a working day's whole work ends, and earlier ones
// start where a period's work starts, often where a working day's starts (the table keeps
// those of each working day). Over six weeks and over the last three weeks of the time axis.
TEST_P(ScheduleCalendarMatches, StepsBetweenTheEdgesOfWorkingPeriods)
{
    std::mt19937 random(91);
    Calendar calendar("Edges of days");
    GetParam().shape(calendar, random);
    for (const int32_t firstDay : {kFirstDay, FarDay - 21}) {
        for (bool overtime : {false, true}) {
            ScheduleCalendar table(calendar, overtime);
            std::vector<DateTime> instants;
            for (int32_t day = firstDay; day < std::min(firstDay + 42, FarDay); ++day) {
                const DateTime midnight = DateTime(day) * MinutesPerDay;
                instants.push_back(midnight);
                for (const WorkPeriod& period : calendar.DayPair(day)[overtime].periods)
                    if (!period.IsEmpty()) {
                        instants.push_back(midnight + period.start);
                        instants.push_back(midnight + period.end);
                    }
            }
            if (firstDay > kFirstDay)
                instants.push_back(FarDate);
            for (size_t i = 0; i < instants.size(); i += 3)
                for (size_t j = i + 1; j < instants.size(); j += 7) {
                    const DateTime from = instants[i], to = instants[j];
                    const int32_t amount = calendar.WorkingMinutesBetween(from, to, overtime);
                    if (amount <= 0)
                        continue;
                    const std::string where = std::string(GetParam().name) + " from " + std::to_string(from) + " to " +
                                              std::to_string(to) + " by " + std::to_string(amount) +
                                              (overtime ? " overtime" : "");
                    ASSERT_EQ(table.AddWorkingMinutes(from, amount), calendar.AddWorkingMinutes(from, amount, overtime))
                        << where;
                    ASSERT_EQ(table.SubtractWorkingMinutes(to, -amount),
                              calendar.SubtractWorkingMinutes(to, -amount, overtime))
                        << where;
                    ASSERT_EQ(table.Move(from, amount), CalendarMove(calendar, from, amount, overtime)) << where;
                    ASSERT_EQ(table.MoveBack(to, amount), CalendarMove(calendar, to, -amount, overtime)) << where;
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Calendars, ScheduleCalendarMatches,
                         ::testing::Values(CalendarCase{"plain", Plain}, CalendarCase{"holidays", Holidays},
                                           CalendarCase{"shifts", Shifts}, CalendarCase{"fourPeriods", FourPeriods},
                                           CalendarCase{"manyKinds", ManyKinds, 1200, false},
                                           CalendarCase{"unevenDays", UnevenDays},
                                           CalendarCase{"sparse", SparseWork, 300},
                                           CalendarCase{"overtimeWeek", OvertimeWeek, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScheduleCalendar, FirstWorkAtOrAfterOnTheStandardWeek)
{
    Calendar calendar("Standard");
    ASSERT_EQ(WeekdayOf(kMonday), 1);
    const auto at = WeekMinute;
    ScheduleCalendar table(calendar, false);
    const struct {
        DateTime d, expected;
    } cases[] = {
        {at(0, 6, 0), at(0, 8, 0)},     // before the day's work: its start
        {at(0, 8, 0), at(0, 8, 0)},     // on working time: itself
        {at(0, 10, 0), at(0, 10, 0)},   //
        {at(0, 12, 0), at(0, 12, 0)},   // the end of a period: itself
        {at(0, 12, 1), at(0, 13, 0)},   // in the break: the next period
        {at(0, 12, 30), at(0, 13, 0)},  //
        {at(0, 17, 0), at(0, 17, 0)},   // the end of the day's work
        {at(0, 17, 1), at(1, 8, 0)},    // after it: the next day's work
        {at(1, 0, 0), at(1, 8, 0)},     // midnight
        {at(4, 17, 30), at(7, 8, 0)},   // Friday evening: Monday morning
        {at(5, 10, 0), at(7, 8, 0)},    // Saturday
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.FirstWorkAtOrAfter(c.d), c.expected) << c.d;
    // A holiday on the Tuesday: Monday's evening goes to Wednesday.
    calendar.SetException(kMonday + 1, WorkDayPair::NoWork());
    ScheduleCalendar holiday(calendar, false);
    EXPECT_EQ(holiday.FirstWorkAtOrAfter(at(0, 17, 1)), at(2, 8, 0));
    EXPECT_EQ(holiday.FirstWorkAtOrAfter(at(1, 8, 0)), at(2, 8, 0));
}

// A one-minute period after another period of its day: the working minute before its end is
// reached from the earlier period's end, so its end is not the answer but the next work.
TEST(ScheduleCalendar, FirstWorkAtOrAfterTheEndOfAOneMinutePeriod)
{
    Calendar calendar("Minute");
    const int32_t day = kFirstDay + 10;
    calendar.SetException(day, PairOfPeriods({0, 1, 600, 601, 700, 800}, {0, 0, 0}));
    calendar.SetException(day + 1, PairOfPeriods({600, 601}, {0}));
    const DateTime midnight = DateTime(day) * MinutesPerDay;
    ScheduleCalendar table(calendar, false);
    EXPECT_EQ(table.FirstWorkAtOrAfter(midnight + 601), midnight + 700);
    EXPECT_EQ(FirstWorkByTwoMoves(calendar, midnight + 601, false), midnight + 700);
    // First in its day, the same period's end is its own answer.
    EXPECT_EQ(table.FirstWorkAtOrAfter(midnight + MinutesPerDay + 601), midnight + MinutesPerDay + 601);
    EXPECT_EQ(table.FirstWorkAtOrAfter(midnight + 1), midnight + 1);
}

TEST(ScheduleCalendar, FirstWorkAtOrAfterAtTheEndsOfTheTimeAxis)
{
    for (bool allDay : {false, true}) {
        Calendar calendar("Ends");
        if (allDay)
            calendar.MakeAllPeriod();
        // No work in the first week of the axis on the standard calendar.
        if (!allDay)
            for (int32_t day = 0; day < 7; ++day)
                calendar.SetException(day, WorkDayPair::NoWork());
        for (bool overtime : {false, true}) {
            ScheduleCalendar table(calendar, overtime);
            const DateTime cases[] = {0,
                                      1,
                                      2,
                                      479,
                                      480,
                                      6 * 1440,
                                      7 * 1440,
                                      7 * 1440 + 480,
                                      FarDate - 2 * 1440,
                                      FarDate - 1441,
                                      FarDate - 1,
                                      FarDate,
                                      FarDate + 1,
                                      FarDate + 600,
                                      FarDate + 1439};
            for (DateTime d : cases)
                EXPECT_EQ(table.FirstWorkAtOrAfter(d), FirstWorkByTwoMoves(calendar, d, overtime))
                    << d << (allDay ? " all day" : "") << (overtime ? " overtime" : "");
        }
        ScheduleCalendar table(calendar, false);
        EXPECT_EQ(table.FirstWorkAtOrAfter(-1), -1);
        EXPECT_EQ(table.FirstWorkAtOrAfter(-500), -500);
    }
    // After the last work there is none: the answer is a minute before the far date, as the
    // two moves give it.
    Calendar calendar("Ends");
    CalendarWeek week = calendar.Week();
    for (int16_t w = 0; w < 7; ++w)
        week.days[w] = PairOfPeriods({480, 1020}, {1});
    week.Recount();
    calendar.SetWeek(week);
    calendar.SetException(kFirstDay, WorkDayPair::Standard());
    ScheduleCalendar table(calendar, false);
    const DateTime after = DateTime(kFirstDay + 3) * MinutesPerDay;
    EXPECT_EQ(table.FirstWorkAtOrAfter(after), FarDate - 1);
    EXPECT_EQ(table.FirstWorkAtOrAfter(after), FirstWorkByTwoMoves(calendar, after, false));
    EXPECT_EQ(table.FirstWorkAtOrAfter(DateTime(kFirstDay) * MinutesPerDay + 17 * 60),
              DateTime(kFirstDay) * MinutesPerDay + 17 * 60);
}

// The work check and the step back together, on a standard week: the end of a day's work and
// the next morning share a working-minute place, so no work lies between them; dates the table
// does not hold, steps past its first day and dates out of order are left to the separate steps.
TEST(ScheduleCalendar, WorkBetweenAndSubtractOnTheStandardWeek)
{
    Calendar calendar("Standard");
    const auto at = WeekMinute;
    ScheduleCalendar table(calendar, false);
    table.AddWorkingMinutes(at(0, 8, 0), 1);
    const int32_t firstDay = table.FirstDay();
    const DateTime firstMorning = DateTime(firstDay) * MinutesPerDay;
    const struct {
        DateTime from, to;
        int32_t amount;
        bool answered, work;
        DateTime before;
    } cases[] = {
        {at(0, 17, 0), at(1, 8, 0), 60, true, false, at(0, 16, 0)},   // evening and next morning: one place
        {at(0, 17, 0), at(1, 8, 1), 1, true, true, at(1, 8, 0)},      //
        {at(0, 12, 0), at(0, 13, 0), 240, true, false, at(0, 8, 0)},  // the break
        {at(0, 10, 0), at(0, 10, 0), 30, true, false, at(0, 9, 30)},  // one instant
        {at(4, 16, 0), at(7, 9, 0), 120, true, true, at(4, 16, 0)},   // over a weekend
        {at(0, 9, 0), at(2, 9, 0), 960, true, true, at(0, 9, 0)},     // two days back
        {at(0, 9, 0), at(0, 8, 0), 60, false, false, 0},              // out of order
        {-1, at(0, 8, 0), 60, false, false, 0},                       // a missing date
        {at(0, 9, 0), at(0, 10, 0), 0, false, false, 0},              // no amount to step
        {firstMorning, firstMorning + 600, 1000, false, false, 0},    // back past the table's first day
        {at(0, 9, 0), DateTime(firstDay + table.DayCount()) * MinutesPerDay + 600, 60, false, false, 0},
    };
    for (const auto& c : cases) {
        bool work = !c.work;
        DateTime before = -7;
        EXPECT_EQ(table.WorkBetweenAndSubtract(c.from, c.to, c.amount, work, &before), c.answered)
            << c.from << " to " << c.to;
        if (c.answered) {
            EXPECT_EQ(work, c.work) << c.from << " to " << c.to;
            EXPECT_EQ(before, c.before) << c.from << " to " << c.to;
        }
        bool answered = false;
        EXPECT_TRUE(JointStepMatches(table, calendar, false, c.from, c.to, c.amount, answered))
            << c.from << " to " << c.to;
    }
    // The work check alone needs no amount.
    bool work = false;
    EXPECT_TRUE(table.WorkBetweenAndSubtract(at(0, 9, 0), at(0, 10, 0), 0, work, nullptr));
    EXPECT_TRUE(work);
    // Nothing is grown: a table that holds no day answers nothing.
    ScheduleCalendar empty(calendar, false);
    DateTime before = -7;
    EXPECT_FALSE(empty.WorkBetweenAndSubtract(at(0, 9, 0), at(0, 10, 0), 30, work, &before));
    EXPECT_EQ(before, -7);
    EXPECT_EQ(empty.DayCount(), 0);
}

// At the ends of the time axis the joint step answers as the separate steps and the calendar do.
TEST(ScheduleCalendar, WorkBetweenAndSubtractAtTheEndsOfTheTimeAxis)
{
    for (bool allDay : {false, true}) {
        Calendar calendar("Ends");
        if (allDay)
            calendar.MakeAllPeriod();
        ScheduleCalendar table(calendar, false);
        table.AddWorkingMinutes(600, 1);
        table.SubtractWorkingMinutes(FarDate - 600, -1);
        const DateTime dates[] = {0,
                                  1,
                                  479,
                                  480,
                                  481,
                                  1439,
                                  1440,
                                  2 * 1440 + 600,
                                  FarDate - 2 * 1440,
                                  FarDate - 1441,
                                  FarDate - 600,
                                  FarDate - 1,
                                  FarDate};
        int answers = 0;
        for (DateTime from : dates)
            for (DateTime to : dates)
                for (int32_t amount : {1, 60, 480, 4800, 2147483647}) {
                    bool answered = false;
                    ASSERT_TRUE(JointStepMatches(table, calendar, false, from, to, amount, answered))
                        << from << " to " << to << " by " << amount << (allDay ? " all day" : "");
                    answers += answered ? 1 : 0;
                }
        EXPECT_GT(answers, 0);
    }
}

TEST(ScheduleCalendar, AnswersAtTheEndsOfTheTimeAxisAsTheCalendarDoes)
{
    Calendar calendar("Ends");
    ScheduleCalendar table(calendar, false);
    const DateTime cases[] = {0, 1, 479, 480, FarDate - 1, FarDate, FarDate + 700, FarDate - 5 * MinutesPerDay};
    for (DateTime start : cases) {
        for (int32_t amount : {1, 480, 4800, 1000000, 2147483647}) {
            EXPECT_EQ(table.AddWorkingMinutes(start, amount), calendar.AddWorkingMinutes(start, amount, false))
                << start;
            EXPECT_EQ(table.SubtractWorkingMinutes(start, -amount),
                      calendar.SubtractWorkingMinutes(start, -amount, false))
                << start;
        }
    }
    EXPECT_EQ(table.SubtractWorkingMinutes(FarDate, -2147483647 - 1),
              calendar.SubtractWorkingMinutes(FarDate, -2147483647 - 1, false));
    for (const DateTime start : cases) {
        for (const int32_t n : {0, 1, -1, 480, -480, 2147483647, -2147483647 - 1}) {
            EXPECT_EQ(table.Move(start, n), CalendarMove(calendar, start, n, false)) << start << " move " << n;
        }
        // Back by the most negative amount moves as far as the largest amount does.
        EXPECT_EQ(table.MoveBack(start, -2147483647 - 1), CalendarMove(calendar, start, 2147483647, false)) << start;
        EXPECT_EQ(table.MoveBack(start, 480), CalendarMove(calendar, start, -480, false)) << start;
    }
    EXPECT_EQ(table.Move(OpenDate, 60), OpenDate);
    EXPECT_EQ(table.Move(OpenDate, -60), OpenDate);
    EXPECT_EQ(table.Move(-7, -60), -7);
    EXPECT_EQ(table.AddWorkingMinutes(-5, 10), -5);
    EXPECT_FALSE(table.HasWorkBetween(-1, 5000));
    EXPECT_FALSE(table.HasWorkBetween(5000, -1));
    EXPECT_TRUE(table.HasWorkBetween(FarDate, 5000));
    // The table never reaches past the end of the axis.
    EXPECT_LE(int64_t(table.FirstDay()) + table.DayCount(), int64_t(FarDay) + 1);
}

// Work every day to midnight, and on the last day of the time axis too: steps that end on it
// stop at the axis' end as the calendar's do, whichever way they come.
TEST(ScheduleCalendar, StepsOntoTheLastDayOfTheTimeAxis)
{
    for (const bool allDay : {true, false}) {
        Calendar calendar("Last day");
        int16_t field = 0;
        const int16_t times[8] = {0, 600, 720, 1440, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
        const uint8_t flags[4] = {0, 0, 0, 0};
        calendar.SetWeekdayHours(0, 6, times, flags, field);
        calendar.SetException(FarDay, allDay ? WorkDayPair::AllDay() : PairOfPeriods({0, 1, 700, 760}, {0, 0}));
        for (bool overtime : {false, true}) {
            ScheduleCalendar table(calendar, overtime);
            for (DateTime start = FarDate - 3 * MinutesPerDay; start <= FarDate + 2; start += 37) {
                for (int32_t amount : {1, 2, 59, 600, 719, 720, 1320, 1321, 1500, 4000}) {
                    const std::string where = "start " + std::to_string(start) + " amount " + std::to_string(amount) +
                                              (allDay ? " all day" : "");
                    ASSERT_NO_FATAL_FAILURE(ExpectStepsAsTheCalendar(table, calendar, overtime, start, amount, where));
                }
                ASSERT_EQ(table.FirstWorkAtOrAfter(start), FirstWorkByTwoMoves(calendar, start, overtime)) << start;
            }
            // The table reached the last day, and stops there.
            EXPECT_EQ(int64_t(table.FirstDay()) + table.DayCount(), int64_t(FarDay) + 1);
        }
    }
}

// Grows a table over a calendar with that many kinds of exception day (spread over the time
// axis, and the axis' last day all day), from the middle of the axis out to its last day and
// then back to its first, checking its steps after each growth.
void ExpectGrownTableAnswersAsTheCalendar(int16_t kinds)
{
    Calendar calendar("Grown");
    std::mt19937 random(19);
    for (int16_t i = 0; i < kinds; ++i) {
        const int32_t day = std::uniform_int_distribution<int32_t>(0, FarDay)(random);
        calendar.SetException(
            day, PairOfPeriods({int16_t(300 + i), int16_t(700 + 2 * i), 1100, int16_t(1101 + i)}, {0, uint8_t(i % 2)}));
    }
    calendar.SetException(FarDay, WorkDayPair::AllDay());
    const int32_t middle = FarDay / 2;
    std::vector<int32_t> days;
    for (int32_t step = 600; middle + step <= FarDay; step *= 2)
        days.push_back(middle + step);
    days.push_back(FarDay);
    for (int32_t step = 600; middle - step >= 0; step *= 2)
        days.push_back(middle - step);
    days.push_back(0);
    for (const bool overtime : {false, true}) {
        ScheduleCalendar table(calendar, overtime);
        const DateTime noon = DateTime(middle) * MinutesPerDay + 720;
        ASSERT_NO_FATAL_FAILURE(ExpectStepsAsTheCalendar(table, calendar, overtime, noon, 900, "middle"));
        for (const int32_t day : days) {
            const DateTime start = DateTime(day) * MinutesPerDay + 500;
            const std::string where = "day " + std::to_string(day) + (overtime ? " overtime" : "");
            ASSERT_NO_FATAL_FAILURE(ExpectStepsAsTheCalendar(table, calendar, overtime, start, 2000, where));
            for (const DateTime d : {noon, start - 3000, start + 3000})
                ASSERT_NO_FATAL_FAILURE(ExpectStepsAsTheCalendar(table, calendar, overtime, std::max<DateTime>(d, 0),
                                                                 1500, where + " again"));
        }
        EXPECT_GE(table.Rebuilds(), 6u) << "the table grew step by step";
        EXPECT_EQ(table.FirstDay(), 0);
        EXPECT_EQ(int64_t(table.FirstDay()) + table.DayCount(), int64_t(FarDay) + 1);
        ASSERT_NO_FATAL_FAILURE(ExpectStepsAsTheCalendar(table, calendar, overtime, FarDate - 30, 1500, "last day"));
    }
}

// A table that grows keeps the kinds of day it has found, and, growing at its end, the days it
// holds: over a calendar of a few kinds of day (every one laid out for lookup) and over one of
// more kinds of exception day than a table compares or lays out, it answers as the calendar
// does after every growth.
TEST(ScheduleCalendar, ATableGrownStepByStepAnswersAsTheCalendar)
{
    for (const int16_t kinds : {int16_t(3), int16_t(200)}) {
        SCOPED_TRACE(std::to_string(kinds) + " kinds of exception day");
        ExpectGrownTableAnswersAsTheCalendar(kinds);
    }
}

// A day whose count of minutes exceeds a day (only a damaged calendar holds one): the table
// leaves every step near it to the calendar, and answers as the calendar does.
TEST(ScheduleCalendar, ADayCountingMoreMinutesThanADayHasIsLeftToTheCalendar)
{
    Calendar calendar("Damaged");
    WorkDayPair damaged = WorkDayPair::Standard();
    damaged[false].totalMinutes = 3000;
    const int32_t day = kFirstDay + 30;
    calendar.SetException(day, damaged);
    ScheduleCalendar table(calendar, false);
    const DateTime base = DateTime(day) * MinutesPerDay;
    for (DateTime start = base - 3 * MinutesPerDay; start < base + 3 * MinutesPerDay; start += 131) {
        for (int32_t amount : {1, 200, 480, 2999, 3001, 9000}) {
            const std::string where = "start " + std::to_string(start) + " amount " + std::to_string(amount);
            ASSERT_EQ(table.AddWorkingMinutes(start, amount), calendar.AddWorkingMinutes(start, amount, false))
                << where;
            ASSERT_EQ(table.SubtractWorkingMinutes(start, -amount),
                      calendar.SubtractWorkingMinutes(start, -amount, false))
                << where;
            ASSERT_EQ(table.Move(start, -amount), CalendarMove(calendar, start, -amount, false)) << where;
            ASSERT_EQ(table.HasWorkBetween(start, start + amount),
                      calendar.HasWorkBetween(start, start + amount, false))
                << where;
            bool work = false;
            DateTime before = 0;
            EXPECT_FALSE(table.WorkBetweenAndSubtract(start, start + amount, amount, work, &before)) << where;
        }
        ASSERT_EQ(table.FirstWorkAtOrAfter(start), FirstWorkByTwoMoves(calendar, start, false)) << start;
    }
}

TEST(ScheduleCalendar, AnswersAcrossYearsWithoutWork)
{
    // Three years without a working day: the table grows, or hands the question on.
    Calendar calendar("Idle");
    OnlySundays(calendar);
    ScheduleCalendar table(calendar, false);
    const DateTime start = DateTime(kFirstDay) * MinutesPerDay + 600;
    for (int32_t amount : {1, 60, 480 * 3}) {
        EXPECT_EQ(table.AddWorkingMinutes(start, amount), calendar.AddWorkingMinutes(start, amount, false));
        EXPECT_EQ(table.SubtractWorkingMinutes(start, -amount), calendar.SubtractWorkingMinutes(start, -amount, false));
    }
    EXPECT_GT(table.AddWorkingMinutes(start, 1), start + 1000 * MinutesPerDay);
    EXPECT_FALSE(table.HasWorkBetween(start, start + 100 * MinutesPerDay));
    EXPECT_TRUE(table.HasWorkBetween(start, start + 1400 * MinutesPerDay));
    EXPECT_EQ(table.FirstWorkAtOrAfter(start), FirstWorkByTwoMoves(calendar, start, false));
}

// Kinds of day laid out for one calendar's table serve the tables of other calendars that hold
// the same kinds; a kind one minute apart is laid out for itself.
TEST(ScheduleCalendar, KindsOfDayLaidOutForOneCalendarAnswerForAnother)
{
    struct Kind {
        const char* name;
        WorkDayPair pair;
    };
    const Kind kinds[] = {
        {"a short morning", PairOfPeriods({600, 700}, {0})},
        {"a short morning a minute longer", PairOfPeriods({600, 701}, {0})},
        {"a short morning a minute later", PairOfPeriods({601, 701}, {0})},
        {"a short morning in two halves", PairOfPeriods({600, 650, 660, 710}, {0, 0})},
        {"the short morning again", PairOfPeriods({600, 700}, {0})},
        {"a night shift", PairOfPeriods({0, 60, 1380, 1440}, {0, 1})},
        {"a night shift with its overtime taken off", PairOfPeriods({0, 60, 1380, 1440}, {0, 0})},
    };
    const int32_t day = kMonday + 14;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Calendar calendar(kind.name);
        calendar.SetException(day, kind.pair);
        calendar.SetException(day + 8, kind.pair);
        for (const bool overtime : {false, true}) {
            ScheduleCalendar table(calendar, overtime);
            const DateTime base = DateTime(day) * MinutesPerDay;
            for (DateTime start = base - MinutesPerDay; start < base + 10 * MinutesPerDay; start += 53) {
                for (const int32_t amount : {1, 59, 100, 481})
                    ExpectStepsAsTheCalendar(table, calendar, overtime, start, amount,
                                             "start " + std::to_string(start) + " amount " + std::to_string(amount));
                ASSERT_EQ(table.FirstWorkAtOrAfter(start), FirstWorkByTwoMoves(calendar, start, overtime)) << start;
            }
        }
    }
}

// Kept between runs, a table forgets its days and answers from the calendar as it now stands.
TEST(ScheduleCalendar, ForgottenDaysAreMadeAgainFromTheChangedCalendar)
{
    Calendar calendar("Changing");
    ScheduleCalendars tables;
    ScheduleCalendar* table = tables.For(&calendar, false);
    const DateTime mondayMorning = DateTime(kMonday) * MinutesPerDay + 480;
    EXPECT_EQ(table->AddWorkingMinutes(mondayMorning, 480 + 60), DateTime(kMonday + 1) * MinutesPerDay + 540);
    calendar.SetException(kMonday + 1, PairOfPeriods({600, 700}, {0}));
    calendar.SetWeekdaysNonWorking(3, 3);
    tables.ForgetDays();
    EXPECT_EQ(tables.For(&calendar, false), table);
    EXPECT_EQ(table->AddWorkingMinutes(mondayMorning, 480 + 60), DateTime(kMonday + 1) * MinutesPerDay + 660);
    EXPECT_EQ(table->FirstWorkAtOrAfter(DateTime(kMonday + 2) * MinutesPerDay),
              DateTime(kMonday + 3) * MinutesPerDay + 480);
    for (DateTime d = mondayMorning; d < mondayMorning + 10 * MinutesPerDay; d += 97) {
        ASSERT_EQ(table->AddWorkingMinutes(d, 700), calendar.AddWorkingMinutes(d, 700, false)) << d;
        ASSERT_EQ(table->SubtractWorkingMinutes(d, -700), calendar.SubtractWorkingMinutes(d, -700, false)) << d;
    }
}

// A copied or moved table answers from its own days once the table it came from is gone.
TEST(ScheduleCalendar, ACopiedOrMovedTableAnswersOnItsOwn)
{
    Calendar calendar("Holidays");
    std::mt19937 random(7);
    Holidays(calendar, random);
    const DateTime start = DateTime(kFirstDay + 30) * MinutesPerDay + 500;
    auto original = std::make_unique<ScheduleCalendar>(calendar, false);
    ASSERT_EQ(original->AddWorkingMinutes(start, 4000), calendar.AddWorkingMinutes(start, 4000, false));
    ScheduleCalendar copied(*original);
    ScheduleCalendar assigned(calendar, true);
    assigned = *original;
    auto source = std::make_unique<ScheduleCalendar>(*original);
    ScheduleCalendar moved(std::move(*source));
    // The tables they came from are freed: what the others point to must be their own.
    original.reset();
    source.reset();
    for (ScheduleCalendar* table : {&copied, &assigned, &moved}) {
        for (DateTime d = start - 20 * MinutesPerDay; d < start + 20 * MinutesPerDay; d += 131) {
            ASSERT_EQ(table->AddWorkingMinutes(d, 2000), calendar.AddWorkingMinutes(d, 2000, false)) << d;
            ASSERT_EQ(table->SubtractWorkingMinutes(d, -2000), calendar.SubtractWorkingMinutes(d, -2000, false)) << d;
            ASSERT_EQ(table->HasWorkBetween(d, d + 300), calendar.HasWorkBetween(d, d + 300, false)) << d;
        }
    }
}

// Kept between runs, the tables keep their days while no calendar changes, and forget them on
// any change of any calendar: each edit below leaves the tables empty, and the next answers
// are the calendar's as it now stands.
TEST(ScheduleCalendars, KeepTheirDaysUntilACalendarChanges)
{
    const DateTime mondayMorning = DateTime(kMonday) * MinutesPerDay + 480;
    int16_t field = 0;
    const int16_t evenings[8] = {1080, 1320, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
    const uint8_t noOvertime[4] = {0, 0, 0, 0};
    const struct {
        const char* name;
        std::function<void(std::optional<Calendar>&)> edit;
    } edits[] = {
        {"exception day added", [&](auto& c) { c->SetException(kMonday + 1, WorkDayPair::NoWork()); }},
        {"exception day removed", [&](auto& c) { c->RemoveException(kMonday + 2); }},
        {"exception days cleared", [](auto& c) { c->ClearExceptions(); }},
        {"days reset", [&](auto& c) { c->ResetDays(kMonday, kMonday + 10); }},
        {"days made working", [&](auto& c) { c->SetDaysWorking(kMonday + 5, kMonday + 6); }},
        {"weekday hours changed", [&](auto& c) { c->SetWeekdayHours(1, 5, evenings, noOvertime, field); }},
        {"weekdays made non-working", [](auto& c) { c->SetWeekdaysNonWorking(2, 3); }},
        {"week replaced",
         [](auto& c) {
             Calendar other("Other");
             other.SetWeekdaysWorking(6, 6);
             c->SetWeek(other.Week());
         }},
        {"calendar assigned",
         [&](auto& c) {
             Calendar other("Other");
             other.SetWeekdayHours(1, 5, evenings, noOvertime, field);
             *c = other;
         }},
        {"calendar read",
         [&](auto& c) {
             Calendar other("Other");
             other.SetWeekdaysNonWorking(1, 1);
             calfiletest::MemoryStream stream(calfiletest::StreamOf(other));
             ASSERT_EQ(c->Read(stream), CalendarStreamResult::Ok);
         }},
        {"calendar freed and another made in its place",
         [&](auto& c) {
             c.reset();
             c.emplace("Made");
             c->SetWeekdayHours(1, 5, evenings, noOvertime, field);
         }},
        {"another calendar made", [](auto&) { Calendar another("Another"); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        std::optional<Calendar> calendar(std::in_place, "Kept");
        calendar->SetException(kMonday + 2, WorkDayPair::NoWork());
        ScheduleCalendars tables;
        ScheduleCalendar* table = tables.For(&*calendar, false);
        ASSERT_EQ(table->AddWorkingMinutes(mondayMorning, 3 * 480),
                  calendar->AddWorkingMinutes(mondayMorning, 3 * 480, false));
        const int32_t firstDay = table->FirstDay(), dayCount = table->DayCount();
        const uint32_t rebuilds = table->Rebuilds();
        ASSERT_GT(dayCount, 0);
        // Nothing changed: the days stay, and no question makes them again.
        EXPECT_FALSE(tables.ForgetDaysIfCalendarsChanged());
        EXPECT_EQ(table->FirstDay(), firstDay);
        EXPECT_EQ(table->DayCount(), dayCount);
        table->AddWorkingMinutes(mondayMorning, 480);
        EXPECT_EQ(table->Rebuilds(), rebuilds);

        edit.edit(calendar);
        EXPECT_TRUE(tables.ForgetDaysIfCalendarsChanged());
        EXPECT_EQ(table->DayCount(), 0);
        EXPECT_FALSE(tables.ForgetDaysIfCalendarsChanged());
        ASSERT_EQ(tables.For(&*calendar, false), table);
        for (DateTime d = mondayMorning - 3 * MinutesPerDay; d < mondayMorning + 12 * MinutesPerDay; d += 113) {
            ASSERT_EQ(table->AddWorkingMinutes(d, 700), calendar->AddWorkingMinutes(d, 700, false)) << d;
            ASSERT_EQ(table->SubtractWorkingMinutes(d, -700), calendar->SubtractWorkingMinutes(d, -700, false)) << d;
            ASSERT_EQ(table->FirstWorkAtOrAfter(d), FirstWorkByTwoMoves(*calendar, d, false)) << d;
        }
    }
}

TEST(ScheduleCalendars, OneTablePerCalendarAndVariant)
{
    Calendar a("A"), b("B");
    ScheduleCalendars tables;
    ScheduleCalendar* first = tables.For(&a, false);
    EXPECT_EQ(tables.For(&b, false)->Overtime(), false);
    EXPECT_EQ(&tables.For(&b, true)->Source(), &b);
    EXPECT_NE(tables.For(&b, true), tables.For(&b, false));
    EXPECT_EQ(tables.For(&a, false), first);
    EXPECT_EQ(tables.For(nullptr, false), nullptr);
}

}  // namespace
