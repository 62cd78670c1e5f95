// A run measures a task's own work on its day tables; the answers must be the task's own, for
// work that is done or not, on calendars with and without overtime, and for a task that works
// through real assignments (which the task answers itself).
#include "scheduler_fixture.h"

#include "model/schedule_task_dates.h"

#include <climits>
#include <random>
#include <string>

namespace schedtest {
namespace {

class ScheduleTaskDatesTest : public SchedulerFixture {};

TEST_F(ScheduleTaskDatesTest, AnswersAsTheTaskDoes)
{
    Calendar shifts("Shifts");
    MakeShifts(shifts);

    std::mt19937 random(77);
    Task* task = AddTask("T", Day);
    for (int i = 0; i < 3000; ++i) {
        ShapeCase(*task, shifts, i, random);
        const DateTime d = Jan(2, 0) + std::uniform_int_distribution<int32_t>(0, 40 * MinutesPerDay)(random);

        ScheduleCalendars calendars;
        ScheduleTaskDates dates(calendars);
        const ScheduleTaskFacts facts = dates.FactsOf(*task);
        ASSERT_TRUE(facts.alone);
        const std::string where = "case " + std::to_string(i) + " at " + std::to_string(d);
        ASSERT_EQ(dates.WorkStartAtOrAfter(facts, d), task->WorkStartAtOrAfter(d)) << where;
        ASSERT_EQ(dates.FinishFromStart(facts, d), task->FinishFromStart(d, true)) << where;
        ASSERT_EQ(dates.StartFromFinish(facts, d), task->StartFromFinish(d, false)) << where;
    }
    // Open and missing dates pass through.
    ScheduleCalendars calendars;
    ScheduleTaskDates dates(calendars);
    const ScheduleTaskFacts facts = dates.FactsOf(*task);
    for (DateTime d : {DateTime(-1), OpenDate}) {
        EXPECT_EQ(dates.WorkStartAtOrAfter(facts, d), d);
        EXPECT_EQ(dates.FinishFromStart(facts, d), d);
        EXPECT_EQ(dates.StartFromFinish(facts, d), d);
    }
    task->calendar = nullptr;
}

// The work check and the late start asked together (the backward step's joint ask) against
// the separate asks: the table's own work check and StartFromFinish, which equal the calendar's
// and the task's answers; on calendars with breaks, evenings, holidays and overtime, for work
// that is done, half done or not begun.
TEST_F(ScheduleTaskDatesTest, TheJointAskAnswersAsTheSeparateAsks)
{
    Calendar shifts("Shifts");
    MakeShifts(shifts);

    std::mt19937 random(91);
    Task* task = AddTask("T", Day);
    int asks = 0, answered = 0;
    for (int i = 0; i < 4000; ++i) {
        ShapeCase(*task, shifts, i, random);
        // Early Finish on the minute, on period edges and at midnight; the later finish from
        // the same instant to weeks later.
        DateTime from = Jan(2, 0) + std::uniform_int_distribution<int32_t>(0, 40)(random) * MinutesPerDay;
        const int edge = i % 5;
        from += edge == 0   ? 0
                : edge == 1 ? 600
                : edge == 2 ? 1020
                            : std::uniform_int_distribution<int32_t>(0, 1439)(random);
        const DateTime to =
            from + (i % 7 == 0 ? 0 : std::uniform_int_distribution<int32_t>(1, i % 3 ? 3000 : 30000)(random));

        ScheduleCalendars calendars;
        ScheduleTaskDates dates(calendars);
        const ScheduleTaskFacts facts = dates.FactsOf(*task);
        // The table first holds the dates around the two (as the forward pass leaves it).
        dates.FinishFromStart(facts, from);
        dates.StartFromFinish(facts, to);
        bool work = false, workAlone = false;
        DateTime start = -7;
        const bool joint = dates.WorkBeforeAndStart(facts, from, to, work, &start);
        const bool jointAlone = dates.WorkBeforeAndStart(facts, from, to, workAlone, nullptr);
        const std::string where = "case " + std::to_string(i) + " from " + std::to_string(from) + " to " +
                                  std::to_string(to) + " remaining " + std::to_string(facts.remaining);
        ++asks;
        answered += joint ? 1 : 0;
        ASSERT_TRUE(!joint || jointAlone) << where;
        if (facts.remaining <= 0) {
            EXPECT_FALSE(joint) << where;
            continue;
        }
        const bool expectedWork = task->EffectiveCalendar()->HasWorkBetween(from, to, task->overtime != 0);
        if (joint) {
            ASSERT_EQ(work, expectedWork) << where;
            ASSERT_EQ(workAlone, expectedWork) << where;
            ASSERT_EQ(work, dates.CalendarOf(facts)->HasWorkBetween(from, to)) << where;
            ASSERT_EQ(start, dates.StartFromFinish(facts, to)) << where;
            ASSERT_EQ(start, task->StartFromFinish(to, false)) << where;
        }
    }
    // Most asks are answered jointly: work remains on most cases, and the table holds their days.
    EXPECT_GT(answered, asks / 3);
    task->calendar = nullptr;
}

// Where the joint ask cannot answer, it says so and sets nothing: the separate asks answer then.
TEST_F(ScheduleTaskDatesTest, TheJointAskLeavesToTheSeparateAsks)
{
    Task* task = AddTask("T", 2 * Day);
    ScheduleCalendars calendars;
    ScheduleTaskDates dates(calendars);
    ScheduleTaskFacts facts = dates.FactsOf(*task);
    const DateTime from = Jan(5, 17), to = Jan(7, 12);
    dates.StartFromFinish(facts, to);
    bool work = false;
    DateTime start = -7;
    ASSERT_TRUE(dates.WorkBeforeAndStart(facts, from, to, work, &start));
    EXPECT_TRUE(work);
    EXPECT_EQ(start, task->StartFromFinish(to, false));

    const struct {
        const char* what;
        bool alone;
        int32_t remaining;
        ScheduleCalendar* calendar;
        DateTime from, to;
    } cases[] = {
        {"work not all its own", false, facts.remaining, facts.calendar, from, to},
        {"no remaining work", true, 0, facts.calendar, from, to},
        {"no day table", true, facts.remaining, nullptr, from, to},
        {"an open finish", true, facts.remaining, facts.calendar, from, OpenDate},
        {"a missing date", true, facts.remaining, facts.calendar, -1, to},
        {"more work than the table holds before", true, 2000000, facts.calendar, from, to},
    };
    for (const auto& c : cases) {
        ScheduleTaskFacts changed = facts;
        changed.alone = c.alone;
        changed.remaining = c.remaining;
        changed.calendar = c.calendar;
        work = false;
        start = -7;
        EXPECT_FALSE(dates.WorkBeforeAndStart(changed, c.from, c.to, work, &start)) << c.what;
        EXPECT_EQ(start, -7) << c.what;
    }
}

TEST_F(ScheduleTaskDatesTest, ATaskWithRealAssignmentsAnswersItself)
{
    Task* task = AddTask("T", Day);
    Assign(task, 3 * Day);

    ScheduleCalendars calendars;
    ScheduleTaskDates dates(calendars);
    const ScheduleTaskFacts facts = dates.FactsOf(*task);
    EXPECT_FALSE(facts.alone);
    const DateTime d = Jan(6, 10);
    EXPECT_EQ(dates.FinishFromStart(facts, d), task->FinishFromStart(d, true));
    EXPECT_EQ(dates.StartFromFinish(facts, d), task->StartFromFinish(d, false));
    EXPECT_EQ(dates.WorkStartAtOrAfter(facts, d), task->WorkStartAtOrAfter(d));
    // Three days of work on the task's own calendar, as no work dates are registered.
    EXPECT_EQ(dates.FinishFromStart(facts, Jan(5, 8)), Jan(7, 17));
}

TEST(ScheduleTaskDatesMove, MovesAsTheSchedulerMovesDates)
{
    Calendar calendar("Move");
    ScheduleCalendars calendars;
    ScheduleCalendar* table = calendars.For(&calendar, false);
    const DateTime monday = MakeDateTime(2026, 1, 5, 8, 0);
    struct Case {
        ScheduleCalendar* table;
        DateTime d;
        int32_t n;
        DateTime expected;
    };
    const Case cases[] = {
        {table, monday, 0, monday},
        {table, monday, 480, MakeDateTime(2026, 1, 5, 17, 0)},
        {table, monday, -60, MakeDateTime(2026, 1, 2, 16, 0)},
        {table, 30, -100000, 0},  // never before 1 January 1980
        {table, OpenDate, 60, OpenDate},
        {table, -1, 60, -1},
        {nullptr, monday, 90, monday + 90},  // no calendar: clock minutes
        {nullptr, 10, -90, 0},
        {nullptr, FarDate - 5, 90, FarDate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScheduleTaskDates::Move(c.table, c.d, c.n), c.expected) << c.d << " by " << c.n;
    EXPECT_EQ(ScheduleTaskDates::Move(table, monday, 480), MoveByWorkingMinutes(&calendar, monday, 480, false));
    // Back by n is Move by -n; the most negative amount has no negation and goes to the far
    // end of time.
    EXPECT_EQ(ScheduleTaskDates::MoveBack(table, monday, 60), MakeDateTime(2026, 1, 2, 16, 0));
    EXPECT_EQ(ScheduleTaskDates::MoveBack(table, monday, -480), MakeDateTime(2026, 1, 5, 17, 0));
    EXPECT_EQ(ScheduleTaskDates::MoveBack(table, monday, INT32_MIN),
              MoveByWorkingMinutes(&calendar, monday, INT32_MAX, false));
    EXPECT_EQ(ScheduleTaskDates::MoveBack(nullptr, monday, INT32_MIN), FarDate);
}

// Moves by lags and delays of either sign, from dates on working time, in breaks, on
// holidays and at midnight, on a table that has grown and on fresh ones: always the
// calendar's own move. The second calendar's working days differ in length (short Fridays,
// a few days worked round the clock), so that a move's last day is not where whole days of
// the longest length put it.
TEST(ScheduleTaskDatesMove, EqualsTheCalendarsMoveForEitherSign)
{
    const int32_t first = DayOf(MakeDateTime(2026, 1, 1, 0, 0));
    for (const bool uneven : {false, true}) {
        Calendar calendar("Lags");
        std::mt19937 random(31);
        for (int i = 0; i < 40; ++i)
            calendar.SetException(first + std::uniform_int_distribution<int32_t>(0, 400)(random),
                                  WorkDayPair::NoWork());
        calendar.SetDaysWorking(first + 10, first + 11);
        if (uneven) {
            int16_t field = 0;
            const int16_t friday[8] = {480, 540, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
            const uint8_t flags[4] = {0, 0, 0, 0};
            calendar.SetWeekdayHours(5, 5, friday, flags, field);
            for (int i = 0; i < 6; ++i)
                calendar.SetException(first + std::uniform_int_distribution<int32_t>(0, 400)(random),
                                      WorkDayPair::AllDay());
        }
        for (const bool overtime : {false, true}) {
            ScheduleCalendars calendars;
            ScheduleCalendar* table = calendars.For(&calendar, overtime);
            for (int i = 0; i < 20000; ++i) {
                const DateTime d =
                    DateTime(first + std::uniform_int_distribution<int32_t>(-30, 430)(random)) * MinutesPerDay +
                    std::uniform_int_distribution<int32_t>(0, 1439)(random);
                const int32_t n = i % 4 == 0 ? std::uniform_int_distribution<int32_t>(-3, 3)(random)
                                             : std::uniform_int_distribution<int32_t>(-40, 40)(random) * 60 +
                                                   std::uniform_int_distribution<int32_t>(-1, 1)(random);
                const std::string where = std::to_string(d) + " by " + std::to_string(n) + (uneven ? " uneven" : "");
                ASSERT_EQ(ScheduleTaskDates::Move(table, d, n), MoveByWorkingMinutes(&calendar, d, n, overtime))
                    << where;
                ASSERT_EQ(ScheduleTaskDates::MoveBack(table, d, n), MoveByWorkingMinutes(&calendar, d, -n, overtime))
                    << where;
            }
        }
    }
}

}  // namespace
}  // namespace schedtest
