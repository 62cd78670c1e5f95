// What the Assignment Preferences choose for a task's progress, over real assignments: the
// Gantt effort %complete (units or costs, actual over effort or work performed over baseline,
// labor resources only or all of them) and the earned value accrued from the %complete.
#include "resource/assign/assign_fixture.h"

#include "model/task_fields.h"
#include "resource/distribution_settings.h"
#include "resource/value_kind.h"

using assigntest::AssignFixture;

namespace {

DateTime Jan(int16_t day, int16_t hour) { return MakeDateTime(2026, 1, day, hour, 0); }

class ProgressMeasuresTest : public AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        saved = GetDistributionSettings();
        manager().Suspend();
        ann->type = 'L';
        ann->cost = 0.5;
        bob->type = 'M';  // material: not labor
        bob->cost = 0.25;
        bob->defaultRate = 0.5;
        // One week, Monday 5 to Friday 9 January 2026: 2400 working minutes.
        task = AddTask("Build", 2400);
        ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
        ASSERT_TRUE(AddAssignment(*task, bob, true, false, nullptr, false, nullptr));
        a = AssignmentList(*task).FindByResource(ann);
        b = AssignmentList(*task).FindByResource(bob);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        manager().Resume();
    }
    void TearDown() override
    {
        GetDistributionSettings() = saved;
        AssignFixture::TearDown();
    }

    // The plan becomes the baseline; Ann has done two days of her week, Bob all of his work,
    // and Ann has earned a quarter of her baseline, Bob all of his.
    void BaselineProgressAndEarnedValue()
    {
        manager().Suspend();
        a->SetValue(ValueKind::Baseline, true, a->GetValue(ValueKind::Effort, true));
        b->SetValue(ValueKind::Baseline, true, b->GetValue(ValueKind::Effort, true));
        a->SetCompletedMinutes(960);
        b->SetCompletedMinutes(2400);
        a->SetValue(ValueKind::WorkPerformed, true, 600.0);
        b->SetValue(ValueKind::WorkPerformed, true, 1200.0);
        task->actualStart = Jan(5, 8);
        task->ResetCaches();
        manager().Resume();
    }

    DistributionSettings saved;
    Task* task = nullptr;
    Assignment* a = nullptr;
    Assignment* b = nullptr;
};

TEST_F(ProgressMeasuresTest, TheGanttEffortFractionFollowsEachChoiceOfTheMeasure)
{
    BaselineProgressAndEarnedValue();
    // Ann: 960 of 2400 units done (costs 480 of 1200), 600 of 2400 earned (300 of 1200).
    // Bob: 1200 of 1200 units done (costs 300 of 300), 1200 of 1200 earned (300 of 300).
    ASSERT_DOUBLE_EQ(a->GetValue(ValueKind::Actual, true), 960.0);
    ASSERT_DOUBLE_EQ(b->GetValue(ValueKind::Effort, true), 1200.0);
    ASSERT_DOUBLE_EQ(b->GetValue(ValueKind::Actual, false), 300.0);
    struct Case {
        const char* choice;
        uint8_t useCosts, byBcwp, allResources;
        double fraction;
    };
    const Case cases[] = {
        {"Actual Units / Total Units, labor only", 0, 0, 0, 960.0 / 2400.0},
        {"Actual Units / Total Units, all resources", 0, 0, 1, 2160.0 / 3600.0},
        {"Actual Cost / Total Cost, labor only", 1, 0, 0, 480.0 / 1200.0},
        {"Actual Cost / Total Cost, all resources", 1, 0, 1, 780.0 / 1500.0},
        {"Work Performed / Baseline Units, labor only", 0, 1, 0, 600.0 / 2400.0},
        {"Work Performed / Baseline Units, all resources", 0, 1, 1, 1800.0 / 3600.0},
        {"BCWP / Baseline Cost, labor only", 1, 1, 0, 300.0 / 1200.0},
        {"BCWP / Baseline Cost, all resources", 1, 1, 1, 600.0 / 1500.0},
    };
    DistributionSettings& settings = GetDistributionSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        settings.ganttEffortUseCosts = c.useCosts;
        settings.ganttEffortByBCWP = c.byBcwp;
        settings.includeNonLabor = c.allResources;
        task->ResetCaches();
        EXPECT_NEAR(task->ProgressFraction(), c.fraction, 1e-6);
    }
}

TEST_F(ProgressMeasuresTest, ATaskNotStartedOrWithoutLaborHasNoEffortDone)
{
    BaselineProgressAndEarnedValue();
    DistributionSettings& settings = GetDistributionSettings();
    settings.ganttEffortByBCWP = 1;
    task->actualStart = -1;
    task->ResetCaches();
    EXPECT_DOUBLE_EQ(task->ProgressFraction(), 0.0) << "nothing is done before the task starts";
    // Without a labor resource on the task, "Labor Resources Only" finds no work at all.
    ann->type = 'M';
    task->ResetCaches();
    EXPECT_EQ(task->ProgressFraction(), -1.0);
    settings.includeNonLabor = 1;
    task->ResetCaches();
    EXPECT_DOUBLE_EQ(task->ProgressFraction(), 0.0);
}

TEST_F(ProgressMeasuresTest, PercentCompleteAccruesEarnedValueOnlyWhenChosen)
{
    manager().Suspend();
    a->SetValue(ValueKind::Baseline, true, a->GetValue(ValueKind::Effort, true));
    manager().Resume();
    ASSERT_DOUBLE_EQ(a->GetValue(ValueKind::Baseline, true), 2400.0);
    struct Step {
        const char* percent;
        double earnedWhenAccrued;
    };
    // Forward the earned share rises with the work done; back it falls with it.
    const Step steps[] = {{"50%", 1200.0}, {"75%", 1800.0}, {"25%", 600.0}};
    for (const uint8_t accrue : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(accrue ? "accrued" : "not accrued");
        GetDistributionSettings().updateBCWPFromPct = accrue;
        manager().Suspend();
        a->SetValue(ValueKind::WorkPerformed, true, 0.0);
        manager().Resume();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.percent);
            ASSERT_EQ(task->SetFieldText(TaskField::PercentComplete, step.percent, FieldTextMode::Edit), 0);
            EXPECT_NEAR(a->WorkPerformedUnits(), accrue ? step.earnedWhenAccrued : 0.0, 1e-6);
        }
    }
    // Bob has no baseline: nothing to earn against.
    EXPECT_EQ(b->WorkPerformedUnits(), 0.0);
}

TEST_F(ProgressMeasuresTest, AccruedEarnedValueIsUndoneWithTheProgress)
{
    manager().Suspend();
    a->SetValue(ValueKind::Baseline, true, a->GetValue(ValueKind::Effort, true));
    manager().Resume();
    GetDistributionSettings().updateBCWPFromPct = 1;
    ASSERT_EQ(task->SetFieldText(TaskField::PercentComplete, "50%", FieldTextMode::Edit), 0);
    ASSERT_NEAR(a->WorkPerformedUnits(), 1200.0, 1e-6);
    manager().Undo();
    EXPECT_EQ(a->WorkPerformedUnits(), 0.0);
    EXPECT_EQ(task->PercentComplete(), 0.0);
}

}  // namespace
