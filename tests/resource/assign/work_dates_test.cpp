// A task's start and finish follow the calendars its resources work on.
#include "assign_fixture.h"

#include "model/scheduler.h"

using assigntest::AssignFixture;

namespace {

DateTime Jan(int16_t day, int16_t hour) { return MakeDateTime(2026, 1, day, hour, 0); }

class TaskWorkDatesTest : public AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        // Ann does not work on Monday 5 January.
        noMonday = std::make_unique<Calendar>(calendar());
        noMonday->SetDaysNonWorking(Jan(5, 0) / MinutesPerDay, Jan(5, 0) / MinutesPerDay);
        ann->calendar = noMonday.get();
    }
    void TearDown() override
    {
        ann->calendar = nullptr;
        AssignFixture::TearDown();
    }
    void Schedule()
    {
        project_->scheduleFlags |= Project::kNeedsSchedule;
        ScheduleProject(*project_);
    }
    std::unique_ptr<Calendar> noMonday;
};

TEST_F(TaskWorkDatesTest, TheTaskWorksWhenItsResourceWorks)
{
    Task* task = AddTask("Survey", 480);
    manager().Suspend();
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    manager().Resume();

    EXPECT_EQ(task->WorkStartAtOrAfter(Jan(5, 8)), Jan(6, 8));
    EXPECT_EQ(task->FinishFromStart(Jan(6, 8), true), Jan(6, 17));
    EXPECT_EQ(task->StartFromFinish(Jan(6, 17), false), Jan(6, 8));
    task->MarkChanged();
    Schedule();
    EXPECT_EQ(task->schedStart, Jan(6, 8));
    EXPECT_EQ(task->schedFinish, Jan(6, 17));

    // Overriding resource calendars puts the work back on the task's calendar.
    task->displayOptions |= TaskDisplay::OverrideResCal;
    EXPECT_EQ(task->WorkStartAtOrAfter(Jan(5, 8)), Jan(5, 8));
    task->MarkChanged();
    Schedule();
    EXPECT_EQ(task->schedStart, Jan(5, 8));
    EXPECT_EQ(task->schedFinish, Jan(5, 17));
}

TEST_F(TaskWorkDatesTest, TwoResourcesTheEarliestStartAndTheLatestFinishCount)
{
    Task* task = AddTask("Survey", 480);
    manager().Suspend();
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    ASSERT_TRUE(AddAssignment(*task, bob, true, false, nullptr, false, nullptr));
    manager().Resume();
    // Bob works on Monday, Ann only from Tuesday: the task starts with Bob on Monday and ends
    // when Ann's day of work ends.
    EXPECT_EQ(task->WorkStartAtOrAfter(Jan(5, 8)), Jan(5, 8));
    EXPECT_EQ(task->FinishFromStart(Jan(5, 8), true), Jan(6, 17));
    EXPECT_EQ(task->StartFromFinish(Jan(6, 17), false), Jan(6, 8));
}

TEST_F(TaskWorkDatesTest, WithoutTheRegistrationTheTaskCalendarIsUsed)
{
    Task* task = AddTask("Survey", 480);
    manager().Suspend();
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    manager().Resume();
    AssignmentWorkDatesCell() = AssignmentWorkDates{};
    EXPECT_EQ(task->WorkStartAtOrAfter(Jan(5, 8)), Jan(5, 8));
    EXPECT_EQ(task->FinishFromStart(Jan(5, 8), true), Jan(5, 17));
    RegisterResourceServices();
    EXPECT_EQ(task->FinishFromStart(Jan(5, 8), true), Jan(6, 17));
}

}  // namespace
