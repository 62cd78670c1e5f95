// The scheduler keeps its day tables between runs while no calendar changes; a calendar edited,
// replaced or freed and made again between two runs gives the dates a schedule from nothing
// gives.
#include "scheduler_fixture.h"

#include "model/kept_schedule.h"
#include "schedule_outcome.h"

#include <functional>
#include <optional>
#include <vector>

namespace schedtest {
namespace {

class KeptDayTables : public SchedulerFixture {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        shop_.emplace("Shop");
        // A chain of every link type with lags, every other task and some lags on the shop's
        // calendar, the rest on the project's.
        Task* previous = nullptr;
        for (int i = 0; i < 12; ++i) {
            Task* task = AddTask("T", (1 + i % 3) * Day);
            if (i % 2)
                task->calendar = &*shop_;
            if (previous)
                Connect(previous, task, int16_t(i % 3), i % 4 == 0 ? 2 * 60 : -(i % 2) * 60,
                        i % 5 == 0 ? &*shop_ : nullptr);
            previous = task;
        }
    }

    void FullRun()
    {
        project_->scheduleFlags |= Project::kNeedsFullRecalculation;
        Schedule();
    }

    const ScheduleCalendar& TableOf(const Calendar& calendar)
    {
        return *project_->keptSchedule->calendars.For(&calendar, false);
    }

    // Evening hours on the working days.
    static void Evenings(Calendar& calendar)
    {
        int16_t field = 0;
        const int16_t times[8] = {900, 1260, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
        const uint8_t flags[4] = {0, 0, 0, 0};
        ASSERT_EQ(calendar.SetWeekdayHours(1, 5, times, flags, field), WorkDay::Valid);
    }

    std::optional<Calendar> shop_;
};

TEST_F(KeptDayTables, UnchangedCalendarsKeepTheirDaysAcrossRuns)
{
    Schedule();
    const ScheduleCalendar& project = TableOf(calendar());
    const ScheduleCalendar& shop = TableOf(*shop_);
    ASSERT_GT(project.DayCount(), 0);
    ASSERT_GT(shop.DayCount(), 0);
    const uint32_t projectRebuilds = project.Rebuilds(), shopRebuilds = shop.Rebuilds();
    const int32_t firstDay = project.FirstDay(), dayCount = project.DayCount();
    const std::vector<TaskOutcome> first = OutcomesOf(ListedTasks(*project_));
    for (int run = 0; run < 3; ++run) {
        FullRun();
        EXPECT_EQ(&TableOf(calendar()), &project);
        EXPECT_EQ(project.Rebuilds(), projectRebuilds);
        EXPECT_EQ(shop.Rebuilds(), shopRebuilds);
        EXPECT_EQ(project.FirstDay(), firstDay);
        EXPECT_EQ(project.DayCount(), dayCount);
    }
    EXPECT_EQ(OutcomesOf(ListedTasks(*project_)), first);
    EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
}

TEST_F(KeptDayTables, ACalendarChangedBetweenRunsGivesTheDatesOfAFreshRun)
{
    const int32_t tuesday = DayOf(Jan(6, 0)), friday = DayOf(Jan(9, 0));
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"exception day added to the project's calendar",
         [&] { calendar().SetException(tuesday, WorkDayPair::NoWork()); }},
        {"exception day added to a task's calendar", [&] { shop_->SetException(friday, WorkDayPair::NoWork()); }},
        {"exception day taken back", [&] { calendar().RemoveException(DayOf(Jan(8, 0))); }},
        {"weekday hours changed", [&] { Evenings(*shop_); }},
        {"calendar replaced by assignment",
         [&] {
             Calendar replacement("Replacement");
             Evenings(replacement);
             replacement.SetWeekdaysWorking(6, 6);
             *shop_ = replacement;
         }},
        {"calendar freed and another made in its place",
         [&] {
             shop_.reset();
             shop_.emplace("Made again");
             Evenings(*shop_);
             shop_->SetException(tuesday, WorkDayPair::NoWork());
         }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        Schedule();
        // A second run first, so that the tables kept from the run before are used.
        FullRun();
        const std::vector<TaskOutcome> before = OutcomesOf(ListedTasks(*project_));
        edit.edit();
        if (HasFatalFailure())
            return;
        FullRun();
        EXPECT_NE(OutcomesOf(ListedTasks(*project_)), before) << "the edit did not move the schedule";
        EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
        // And the runs after it keep the tables made from the calendars as they now stand.
        FullRun();
        EXPECT_TRUE(MatchesScheduleFromNothing(*project_));
    }
}

}  // namespace
}  // namespace schedtest
