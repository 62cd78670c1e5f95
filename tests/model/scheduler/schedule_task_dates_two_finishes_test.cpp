// The backward step asks a task's Early Finish about its late and its free finish at once:
// the work between them and the start each finish needs. The joint answer must equal the
// separate asks (the work check and StartFromFinish) and the task's own answers, or be none.
#include "scheduler_fixture.h"

#include "model/schedule_task_dates.h"

#include <random>
#include <string>

namespace schedtest {
namespace {

class ScheduleTaskDatesTwoFinishes : public SchedulerFixture {};

constexpr DateTime kUnset = -7;

// On the project's calendar and on two shifts with overtime evenings, with and without
// overtime, for work that is done, half done or not begun.
TEST_F(ScheduleTaskDatesTwoFinishes, AnswerAsTheSeparateAsks)
{
    Calendar shifts("Shifts");
    MakeShifts(shifts);

    std::mt19937 random(4242);
    Task* task = AddTask("T", Day);
    int asks = 0, answered = 0, withoutFreeWork = 0;
    for (int i = 0; i < 4000; ++i) {
        ShapeCase(*task, shifts, i, random);

        DateTime from = Jan(2, 0) + std::uniform_int_distribution<int32_t>(0, 40)(random) * MinutesPerDay;
        from += i % 3 == 0 ? 1020 : std::uniform_int_distribution<int32_t>(0, 1439)(random);
        const DateTime free = from + 1 + std::uniform_int_distribution<int32_t>(0, i % 2 ? 900 : 9000)(random);
        const DateTime late = free + 1 + std::uniform_int_distribution<int32_t>(0, i % 3 ? 3000 : 30000)(random);

        ScheduleCalendars calendars;
        ScheduleTaskDates dates(calendars);
        const ScheduleTaskFacts facts = dates.FactsOf(*task);
        // The table holds the days around the dates, as the forward pass leaves it.
        dates.FinishFromStart(facts, from);
        dates.StartFromFinish(facts, late);
        bool lateWork = false, freeWork = true;
        DateTime lateStart = kUnset, freeStart = kUnset;
        const bool joint = dates.WorkBeforeAndStarts(facts, from, late, free, lateWork, lateStart, freeWork, freeStart);
        const std::string where = "case " + std::to_string(i) + " from " + std::to_string(from) + " free " +
                                  std::to_string(free) + " late " + std::to_string(late) + " remaining " +
                                  std::to_string(facts.remaining);
        ++asks;
        if (!joint) {
            ASSERT_TRUE(!lateWork && freeWork && lateStart == kUnset && freeStart == kUnset) << where;
            continue;
        }
        ++answered;
        ASSERT_GT(facts.remaining, 0) << where;
        const Calendar* calendar = task->EffectiveCalendar();
        const bool overtime = task->overtime != 0;
        ASSERT_EQ(lateWork, calendar->HasWorkBetween(from, late, overtime)) << where;
        ASSERT_EQ(freeWork, calendar->HasWorkBetween(from, free, overtime)) << where;
        const struct {
            bool work;
            DateTime finish, start;
        } sides[] = {{lateWork, late, lateStart}, {freeWork, free, freeStart}};
        for (const auto& s : sides) {
            if (!s.work) {
                ASSERT_EQ(s.start, kUnset) << where;
                continue;
            }
            ASSERT_EQ(s.start, dates.StartFromFinish(facts, s.finish)) << where;
            ASSERT_EQ(s.start, task->StartFromFinish(s.finish, false)) << where;
            bool single = false;
            DateTime singleStart = kUnset;
            if (dates.WorkBeforeAndStart(facts, from, s.finish, single, &singleStart)) {
                ASSERT_TRUE(single && singleStart == s.start) << where;
            }
        }
        withoutFreeWork += freeWork ? 0 : 1;
    }
    // Most asks are answered jointly, some of them with no work before the free finish.
    EXPECT_GT(answered, asks / 3);
    EXPECT_GT(withoutFreeWork, 0);
    task->calendar = nullptr;
}

// Where the joint ask cannot answer, it says so and sets nothing.
TEST_F(ScheduleTaskDatesTwoFinishes, LeaveToTheSeparateAsks)
{
    Task* task = AddTask("T", 2 * Day);
    ScheduleCalendars calendars;
    ScheduleTaskDates dates(calendars);
    const ScheduleTaskFacts facts = dates.FactsOf(*task);
    const DateTime from = Jan(5, 17), free = Jan(6, 12), late = Jan(9, 12);
    dates.StartFromFinish(facts, late);
    bool lateWork = false, freeWork = false;
    DateTime lateStart = kUnset, freeStart = kUnset;
    ASSERT_TRUE(dates.WorkBeforeAndStarts(facts, from, late, free, lateWork, lateStart, freeWork, freeStart));
    EXPECT_TRUE(lateWork && freeWork);
    EXPECT_EQ(lateStart, task->StartFromFinish(late, false));
    EXPECT_EQ(freeStart, task->StartFromFinish(free, false));

    const struct {
        const char* what;
        bool alone;
        int32_t remaining;
        ScheduleCalendar* calendar;
        DateTime from, late, free;
    } cases[] = {
        {"work not all its own", false, facts.remaining, facts.calendar, from, late, free},
        {"no remaining work", true, 0, facts.calendar, from, late, free},
        {"no day table", true, facts.remaining, nullptr, from, late, free},
        {"an open late finish", true, facts.remaining, facts.calendar, from, OpenDate, free},
        {"a missing date", true, facts.remaining, facts.calendar, -1, late, free},
        {"the finishes out of order", true, facts.remaining, facts.calendar, from, free, late},
        {"more work than the table holds before", true, 2000000, facts.calendar, from, late, free},
    };
    for (const auto& c : cases) {
        ScheduleTaskFacts changed = facts;
        changed.alone = c.alone;
        changed.remaining = c.remaining;
        changed.calendar = c.calendar;
        lateWork = false;
        freeWork = true;
        lateStart = freeStart = kUnset;
        EXPECT_FALSE(
            dates.WorkBeforeAndStarts(changed, c.from, c.late, c.free, lateWork, lateStart, freeWork, freeStart))
            << c.what;
        EXPECT_TRUE(!lateWork && freeWork && lateStart == kUnset && freeStart == kUnset) << c.what;
    }
}

}  // namespace
}  // namespace schedtest
