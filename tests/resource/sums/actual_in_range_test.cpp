// Actual units entered over a date range place the task's dates at once, and the remaining
// work keeps its place.
#include "resource/assign/assign_fixture.h"

#include "model/scheduler.h"
#include "resource/value_kind.h"

using assigntest::AssignFixture;

namespace {

DateTime Jan(int16_t day, int16_t hour) { return MakeDateTime(2026, 1, day, hour, 0); }

class ActualInRangeTest : public AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        manager().Suspend();
        // Monday 5 to Friday 9 January 2026.
        task = AddTask("Build", 2400);
        ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
        a = AssignmentList(*task).FindByResource(ann);
        ASSERT_NE(a, nullptr);
        project_->scheduleFlags |= Project::kNeedsSchedule;
        ScheduleProject(*project_);
        manager().Resume();
        ASSERT_EQ(task->schedStart, Jan(5, 8));
        ASSERT_EQ(task->schedFinish, Jan(9, 17));
    }

    Task* task = nullptr;
    Assignment* a = nullptr;
};

TEST_F(ActualInRangeTest, TheTaskIsScheduledForwardFromTheNewActualWork)
{
    ASSERT_TRUE(manager().OpenGroup("Actual", 0));
    a->SetValueInRange(ValueKind::Actual, true, Jan(7, 8), Jan(7, 17), 480.0, &calendar(), false);

    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Actual, true), 480.0);
    EXPECT_EQ(task->actualStart, Jan(7, 8));
    // Without another run of the schedule the task starts with its actual work, and its
    // remaining 2400 minutes follow the completed Wednesday: Thursday 8 to Wednesday 14.
    EXPECT_EQ(task->schedStart, Jan(7, 8));
    EXPECT_EQ(task->remainingStart, Jan(8, 8));
    EXPECT_EQ(task->schedFinish, Jan(14, 17));
    // The remaining work keeps the place it had: the resume date is its old start.
    EXPECT_EQ(task->resumeDate, Jan(5, 8));

    manager().Undo();
    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Actual, true), 0.0);
    EXPECT_LT(task->actualStart, 0);
    EXPECT_EQ(task->resumeDate, -1);
}

}  // namespace
