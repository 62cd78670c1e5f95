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
    int16_t field = 0;
    const int16_t times[8] = {360, 600, 660, 900, 1200, 1440, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 0, 1, 0};
    shifts.SetWeekdayHours(1, 6, times, flags, field);
    shifts.SetDaysNonWorking(DayOf(Jan(14, 0)), DayOf(Jan(16, 0)));

    std::mt19937 random(77);
    Task* task = AddTask("T", Day);
    for (int i = 0; i < 3000; ++i) {
        const int kind = i % 4;
        task->calendar = kind < 2 ? nullptr : &shifts;
        task->overtime = int16_t(kind % 2);
        manager().Suspend();
        const int32_t total = std::uniform_int_distribution<int32_t>(0, 6000)(random);
        task->ownAssignment.SetTotalMinutes(total);
        task->ownAssignment.SetCompletedMinutes(i % 5 == 0 ? total : (i % 5 == 1 ? total / 2 : 0));
        manager().Resume();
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
// calendar's own move.
TEST(ScheduleTaskDatesMove, EqualsTheCalendarsMoveForEitherSign)
{
    Calendar calendar("Lags");
    const int32_t first = DayOf(MakeDateTime(2026, 1, 1, 0, 0));
    std::mt19937 random(31);
    for (int i = 0; i < 40; ++i)
        calendar.SetException(first + std::uniform_int_distribution<int32_t>(0, 400)(random), WorkDayPair::NoWork());
    calendar.SetDaysWorking(first + 10, first + 11);
    for (const bool overtime : {false, true}) {
        ScheduleCalendars calendars;
        ScheduleCalendar* table = calendars.For(&calendar, overtime);
        for (int i = 0; i < 20000; ++i) {
            const DateTime d = DateTime(first + std::uniform_int_distribution<int32_t>(-30, 430)(random)) * MinutesPerDay +
                               std::uniform_int_distribution<int32_t>(0, 1439)(random);
            const int32_t n = i % 4 == 0 ? std::uniform_int_distribution<int32_t>(-3, 3)(random)
                                         : std::uniform_int_distribution<int32_t>(-40, 40)(random) * 60 +
                                               std::uniform_int_distribution<int32_t>(-1, 1)(random);
            const std::string where = std::to_string(d) + " by " + std::to_string(n);
            ASSERT_EQ(ScheduleTaskDates::Move(table, d, n), MoveByWorkingMinutes(&calendar, d, n, overtime)) << where;
            ASSERT_EQ(ScheduleTaskDates::MoveBack(table, d, n), MoveByWorkingMinutes(&calendar, d, -n, overtime))
                << where;
        }
    }
}

}  // namespace
}  // namespace schedtest
