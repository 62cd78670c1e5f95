// A forward step's start and finish asked together of a task's day table: the answers must be
// the separate asks' (and so the task's own), and where the table cannot give both at once the
// joint ask must say so and set nothing.
#include "scheduler_fixture.h"

#include "model/schedule_task_dates.h"

#include <random>
#include <string>

namespace schedtest {
namespace {

class WorkStartAndFinishTest : public SchedulerFixture {};

// Tasks on the project's calendar and on shifts that work to midnight, with and without
// overtime, whose work is done, half done or not begun, from dates on the minute, at midnight
// and on the shifts' edges.
TEST_F(WorkStartAndFinishTest, AnswersAsTheSeparateAsks)
{
    Calendar shifts("Shifts");
    MakeShifts(shifts);

    std::mt19937 random(313);
    Task* task = AddTask("T", Day);
    int asks = 0, answers = 0;
    for (int i = 0; i < 4000; ++i) {
        ShapeCase(*task, shifts, i, random);
        DateTime d = Jan(2, 0) + std::uniform_int_distribution<int32_t>(0, 40)(random) * MinutesPerDay;
        const int edge = i % 6;
        d += edge == 0   ? 0
             : edge == 1 ? 600
             : edge == 2 ? 1020
             : edge == 3 ? 1439
                         : std::uniform_int_distribution<int32_t>(0, 1439)(random);

        ScheduleCalendars calendars;
        ScheduleTaskDates dates(calendars);
        const ScheduleTaskFacts facts = dates.FactsOf(*task);
        // The table first holds the days around the date (as earlier steps of a run leave it).
        dates.FinishFromStart(facts, d - 3 * MinutesPerDay);
        dates.FinishFromStart(facts, d + 30 * MinutesPerDay);
        DateTime start = -7, finish = -7;
        const bool joint = dates.WorkStartAndFinish(facts, d, start, finish);
        const std::string where =
            "case " + std::to_string(i) + " at " + std::to_string(d) + " remaining " + std::to_string(facts.remaining);
        ++asks;
        answers += joint ? 1 : 0;
        if (!joint) {
            ASSERT_EQ(start, -7) << where;
            ASSERT_EQ(finish, -7) << where;
            continue;
        }
        ASSERT_GT(facts.remaining, 0) << where;
        const DateTime expectedStart = dates.WorkStartAtOrAfter(facts, d);
        ASSERT_EQ(start, expectedStart) << where;
        ASSERT_EQ(finish, dates.FinishFromStart(facts, expectedStart)) << where;
        ASSERT_EQ(start, task->WorkStartAtOrAfter(d)) << where;
        ASSERT_EQ(finish, task->FinishFromStart(start, true)) << where;
    }
    // Work remains on most cases, and the table holds their days.
    EXPECT_GT(answers, asks / 2);
    task->calendar = nullptr;
}

TEST_F(WorkStartAndFinishTest, LeavesToTheSeparateAsks)
{
    Task* task = AddTask("T", 2 * Day);
    ScheduleCalendars calendars;
    ScheduleTaskDates dates(calendars);
    const ScheduleTaskFacts facts = dates.FactsOf(*task);
    const DateTime d = Jan(6, 17);
    dates.FinishFromStart(facts, Jan(2, 8));
    dates.FinishFromStart(facts, Jan(20, 8));
    DateTime start = -7, finish = -7;
    ASSERT_TRUE(dates.WorkStartAndFinish(facts, d, start, finish));
    EXPECT_EQ(start, Jan(7, 8));    // the day's work ends at d: the work begins the next morning
    EXPECT_EQ(finish, Jan(9, 17));  // Thursday 8 January is a holiday

    const struct {
        const char* what;
        bool alone, hasWork;
        int32_t remaining;
        ScheduleCalendar* calendar;
        DateTime d;
    } cases[] = {
        {"work not all its own", false, true, facts.remaining, facts.calendar, d},
        {"no work of its own", true, false, facts.remaining, facts.calendar, d},
        {"no remaining work", true, true, 0, facts.calendar, d},
        {"no day table", true, true, facts.remaining, nullptr, d},
        {"an open date", true, true, facts.remaining, facts.calendar, OpenDate},
        {"a missing date", true, true, facts.remaining, facts.calendar, -1},
        {"more work than the table holds", true, true, 2000000, facts.calendar, d},
    };
    for (const auto& c : cases) {
        ScheduleTaskFacts changed = facts;
        changed.alone = c.alone;
        changed.hasWork = c.hasWork;
        changed.remaining = c.remaining;
        changed.calendar = c.calendar;
        start = finish = -7;
        EXPECT_FALSE(dates.WorkStartAndFinish(changed, c.d, start, finish)) << c.what;
        EXPECT_EQ(start, -7) << c.what;
        EXPECT_EQ(finish, -7) << c.what;
    }
}

}  // namespace
}  // namespace schedtest
