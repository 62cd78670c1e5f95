// The start a task takes when it becomes a subproject of a project: the project's Start Date
// as its last schedule left it.
#include "model/model_test_support.h"

#include "model/prototypes.h"
#include "model/schedule_seams.h"
#include "model/scheduler.h"

namespace {

class ProjectStartTest : public modeltest::ModelFixture {};

TEST_F(ProjectStartTest, IsTheStartDateAsItStands)
{
    EXPECT_EQ(project_->StartOf(), MakeDateTime(2026, 1, 5, 8, 0));
    ASSERT_EQ(project_->SetStartDate(MakeDateTime(2026, 2, 2, 8, 0)), 0);
    EXPECT_EQ(project_->StartOf(), MakeDateTime(2026, 2, 2, 8, 0));

    Project fresh;
    EXPECT_EQ(fresh.StartOf(), fresh.startDate);
    EXPECT_EQ(fresh.StartOf() % MinutesPerDay, 0) << "a new project starts today at 00:00";
    EXPECT_EQ(static_cast<Project*>(project_->TemplatePrototype())->StartOf(), 0);
}

// A schedule that honours required dates moves the start earlier when a task must start
// before it; the subproject start is the moved one, not the date that was typed.
TEST_F(ProjectStartTest, FollowsTheStartTheScheduleMoved)
{
    Task* task = AddTask("Early", 480);
    task->requiredDate = MakeDateTime(2026, 1, 5, 17, 0);
    SetScheduleSwitch(*project_, Project::kHonorReqDates, true);
    ASSERT_EQ(project_->SetStartDate(MakeDateTime(2026, 1, 7, 8, 0)), 0);
    const DateTime typed = project_->StartOf();
    ASSERT_TRUE(project_->Schedule());
    EXPECT_LT(project_->StartOf(), typed);
    EXPECT_EQ(project_->StartOf(), project_->startDate);
    EXPECT_LE(project_->StartOf(), task->schedStart);
}

}  // namespace
