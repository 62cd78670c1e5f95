// What the project reads of its assignments through the resource layer: the dates its
// Baseline and Work Performed distributions reach, and its EAC and BAC.
#include "resource/assign/assign_fixture.h"

#include "model/schedule_seams.h"
#include "model/task_value_sums.h"
#include "resource/services/resource_services.h"

#include <cstring>

namespace {

class ProjectTotalsTest : public assigntest::AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        ann->cost = 0.5;
        bob->cost = 0.25;
        project_->finishDate = MakeDateTime(2026, 1, 9, 17, 0);
    }

    // A real assignment of the resource to the task with remaining minutes of work, linked
    // behind the task's own assignment without undo.
    Assignment* Assign(Task& task, Resource* resource, int32_t minutes)
    {
        manager().Suspend();
        auto* a = new Assignment(resource, UnitsMode::Uniform, 1.0, 0.0, 1, &task);
        a->task = &task;
        TaskAssignment** tail = &task.ownAssignment.nextAssignment;
        while (*tail)
            tail = &(*tail)->nextAssignment;
        *tail = a;
        a->SetRemainingMinutes(minutes);
        manager().Resume();
        return a;
    }
    void SpreadBaseline(Task& task, Assignment& a, DateTime from, DateTime to, double units)
    {
        ASSERT_TRUE(a.baseline.Spread(from, to, units, &calendar(), false, nullptr, a.resource->cost, 0.0));
        task.baseStart = task.baseStart < 0 || from < task.baseStart ? from : task.baseStart;
        task.baseFinish = to > task.baseFinish ? to : task.baseFinish;
    }
    double Field(int16_t index)
    {
        double value = 0.0;
        std::memcpy(&value, project_->FieldValueOf(index).Data(), sizeof value);
        return value;
    }
};

TEST_F(ProjectTotalsTest, DistributionDatesAreTheProjectSpanWithoutDatedWork)
{
    Task* t = AddTask("Pour", 960);
    Assign(*t, ann, 960);  // remaining work only: it does not size the distribution sheet
    EXPECT_EQ(project_->EarliestDistributionDate(), project_->startDate);
    EXPECT_EQ(project_->LatestDistributionDate(), project_->finishDate);
}

TEST_F(ProjectTotalsTest, BaselineAndWorkPerformedWidenTheSpan)
{
    Task* first = AddTask("Survey", 480);
    Task* second = AddTask("Pour", 480);
    Assignment* a = Assign(*first, ann, 480);
    Assignment* b = Assign(*second, bob, 480);
    Assignment* c = Assign(*second, ann, 480);

    const DateTime earlyBaseline = MakeDateTime(2025, 12, 29, 8, 0);
    SpreadBaseline(*first, *a, earlyBaseline, MakeDateTime(2025, 12, 29, 17, 0), 480.0);
    const DateTime lateWorkPerformed = MakeDateTime(2026, 1, 14, 17, 0);
    ASSERT_TRUE(c->workPerformed.Spread(MakeDateTime(2026, 1, 13, 8, 0), lateWorkPerformed, 960.0, &calendar(), false,
                                        nullptr, 0.5, 0.0));
    SpreadBaseline(*second, *b, MakeDateTime(2026, 1, 6, 8, 0), MakeDateTime(2026, 1, 6, 17, 0), 480.0);

    EXPECT_EQ(project_->EarliestDistributionDate(), earlyBaseline);
    EXPECT_EQ(project_->LatestDistributionDate(), lateWorkPerformed);

    // Dated work inside the project's span leaves the span as it is.
    first->baseStart = first->baseFinish = -1;
    a->baseline.Clear();
    c->workPerformed.Clear();
    EXPECT_EQ(project_->EarliestDistributionDate(), project_->startDate);
    EXPECT_EQ(project_->LatestDistributionDate(), project_->finishDate);
}

TEST_F(ProjectTotalsTest, EacAndBacAreTheCostsOfEffortAndBaseline)
{
    Task* first = AddTask("Survey", 960);
    Task* second = AddTask("Pour", 480);
    Assignment* a = Assign(*first, ann, 960);
    Assignment* b = Assign(*second, bob, 480);
    SpreadBaseline(*first, *a, project_->startDate, MakeDateTime(2026, 1, 6, 17, 0), 960.0);

    // Ann 960 minutes at 0.50 and Bob 480 at 0.25; only Ann's work has a baseline.
    const double eac = a->GetValue(kEffortValues, false) + b->GetValue(kEffortValues, false);
    const double bac = a->GetValue(kBaselineValues, false);
    ASSERT_GT(eac, 0.0);
    ASSERT_GT(bac, 0.0);
    EXPECT_DOUBLE_EQ(eac, 960 * 0.5 + 480 * 0.25);
    EXPECT_DOUBLE_EQ(project_->TotalEac(), eac);
    EXPECT_DOUBLE_EQ(project_->TotalBac(), bac);
    EXPECT_DOUBLE_EQ(Field(22), eac) << "EAC";
    EXPECT_DOUBLE_EQ(Field(23), bac) << "BAC";
    EXPECT_DOUBLE_EQ(Field(28), bac - eac) << "EAC Variance";
    EXPECT_DOUBLE_EQ(Field(29), (bac - eac) / bac) << "%EAC Variance";

    // The totals are caches: more work shows only once they are given up again, as the
    // scheduler does at its end.
    bob->cost = 0.75;
    const double raised = a->GetValue(kEffortValues, false) + b->GetValue(kEffortValues, false);
    ASSERT_NE(raised, eac);
    EXPECT_DOUBLE_EQ(project_->TotalEac(), eac);
    ResetEarnedValueTotals(*project_);
    EXPECT_DOUBLE_EQ(project_->TotalEac(), raised);
}

TEST_F(ProjectTotalsTest, WithoutABaselineTheEacVarianceIsTheDifference)
{
    Task* t = AddTask("Survey", 480);
    Assign(*t, ann, 480);
    EXPECT_DOUBLE_EQ(Field(23), 0.0) << "BAC";
    EXPECT_DOUBLE_EQ(Field(29), -240.0) << "%EAC Variance is BAC - EAC when BAC is not positive";
}

TEST_F(ProjectTotalsTest, WithoutTheResourceLayerThereAreNoTotals)
{
    Task* t = AddTask("Survey", 480);
    Assign(*t, ann, 480);
    ResourceServices& services = GetResourceServices();
    const ResourceServices registered = services;
    services.projectValueTotal = ResourceServices{}.projectValueTotal;
    services.widenToDistributions = ResourceServices{}.widenToDistributions;
    EXPECT_EQ(project_->TotalEac(), 0.0);
    EXPECT_LT(project_->eac, 0.0) << "nothing is cached while nothing can be summed";
    EXPECT_EQ(project_->LatestDistributionDate(), project_->finishDate);
    services = registered;
    EXPECT_DOUBLE_EQ(project_->TotalEac(), 240.0);
}

}  // namespace
