// An assignment's work as periods for the charts.
#include "calendar/period_set.h"

#include "cost_fixture.h"

using namespace costtest;

namespace {

class WorkPeriodsTest : public CostFixture {};

TEST_F(WorkPeriodsTest, ActualAndRemainingWorkAsPeriods)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.SplitAtProgress(At(Monday, 8), At(Monday + 1, 17));
    task->remainingStart = At(Monday + 2, 8);
    task->actualStart = At(Monday, 8);
    task->completedThrough = At(Monday + 1, 17);
    PeriodSet done, left;
    DateTime latest = 0;
    ASSERT_TRUE(a.AddWorkPeriods(done, left, latest, week, false, nullptr));
    EXPECT_EQ(done.WorkingTime(week, false), 960);
    EXPECT_EQ(left.WorkingTime(week, false), 1440);
    EXPECT_EQ(latest, At(Monday + 4, 17));
    EXPECT_EQ(done.FirstStart(), At(Monday, 8));
    EXPECT_EQ(left.LastEnd(), At(Monday + 4, 17));
    // One set for both.
    PeriodSet all;
    DateTime latestAll = 0;
    ASSERT_TRUE(a.AddAllWorkPeriods(all, latestAll, week, false, nullptr));
    EXPECT_EQ(all.WorkingTime(week, false), 2400);
}

TEST_F(WorkPeriodsTest, AFilterKeepsResourcesOut)
{
    Assignment& a = Assign(first, ann, 1.0);
    PeriodSet done, left;
    DateTime latest = 0;
    std::function<bool(const Resource&)> onlyBob = [this](const Resource& r) { return &r == bob; };
    ASSERT_TRUE(a.AddWorkPeriods(done, left, latest, week, false, &onlyBob));
    EXPECT_TRUE(done.IsEmpty());
    EXPECT_TRUE(left.IsEmpty());
    EXPECT_EQ(latest, 0);
    std::function<bool(const Resource&)> onlyAnn = [this](const Resource& r) { return &r == ann; };
    ASSERT_TRUE(a.AddWorkPeriods(done, left, latest, week, false, &onlyAnn));
    EXPECT_EQ(left.WorkingTime(week, false), 2400);
}

TEST_F(WorkPeriodsTest, BaselinePeriods)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.ResetBaseline(true);
    PeriodSet set;
    ASSERT_TRUE(a.AddBaselinePeriods(set, week, false));
    EXPECT_EQ(set.WorkingTime(week, false), 2400);
    EXPECT_EQ(set.FirstStart(), At(Monday, 8));
}

}  // namespace
