// An assignment's work as periods for the charts.
#include "calendar/period_set.h"

#include "cost_fixture.h"
#include "test_filter.h"

using namespace costtest;

namespace {

class WorkPeriodsTest : public CostFixture {};

TEST_F(WorkPeriodsTest, ActualAndRemainingWorkAsPeriods)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Splitting at Tuesday 17:00 turns Monday and Tuesday into actual work and leaves Wednesday to
    // Friday as remaining. The task's dates below are set by hand to agree with that split.
    a.SplitAtProgress(At(Monday, 8), At(Monday + 1, 17));
    task->remainingStart = At(Monday + 2, 8);
    task->actualStart = At(Monday, 8);
    task->completedThrough = At(Monday + 1, 17);
    PeriodSet done, left;
    DateTime latest = 0;
    ASSERT_TRUE(a.AddWorkPeriods(done, left, latest, week, false, false));
    // The five planned days hold 5 x 480 = 2400 minutes: 2 x 480 = 960 are done and 3 x 480 = 1440
    // are left.
    EXPECT_EQ(done.WorkingTime(week, false), 960);
    EXPECT_EQ(left.WorkingTime(week, false), 1440);
    EXPECT_EQ(latest, At(Monday + 4, 17));
    EXPECT_EQ(done.FirstStart(), At(Monday, 8));
    EXPECT_EQ(left.LastEnd(), At(Monday + 4, 17));
    // One set for both.
    PeriodSet all;
    DateTime latestAll = 0;
    ASSERT_TRUE(a.AddAllWorkPeriods(all, latestAll, week, false, false));
    EXPECT_EQ(all.WorkingTime(week, false), 2400);
}

TEST_F(WorkPeriodsTest, TheCurrentResourceFilterKeepsResourcesOut)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Static, so that the lambda below can read it without a capture; assigning it later switches
    // the filter without installing the hook again.
    static TestFilter* current = nullptr;
    GetFilterServices().currentResourceFilter = [] { return current ? current->AsFilter() : nullptr; };
    TestFilter onlyBob{bob};
    current = &onlyBob;
    PeriodSet done, left;
    DateTime latest = 0;
    ASSERT_TRUE(a.AddWorkPeriods(done, left, latest, week, false, true));
    EXPECT_TRUE(done.IsEmpty());
    EXPECT_TRUE(left.IsEmpty());
    // A resource that the filter rejects still gives success, but adds no period and leaves the
    // latest date at its initial 0.
    EXPECT_EQ(latest, 0);
    // Without applyFilter the filter is not asked.
    ASSERT_TRUE(a.AddWorkPeriods(done, left, latest, week, false, false));
    EXPECT_EQ(left.WorkingTime(week, false), 2400);
    TestFilter onlyAnn{ann};
    current = &onlyAnn;
    PeriodSet annDone, annLeft;
    latest = 0;
    ASSERT_TRUE(a.AddWorkPeriods(annDone, annLeft, latest, week, false, true));
    EXPECT_EQ(annLeft.WorkingTime(week, false), 2400);
    // No current filter lets every resource pass.
    current = nullptr;
    PeriodSet allLeft, allDone;
    ASSERT_TRUE(a.AddWorkPeriods(allDone, allLeft, latest, week, false, true));
    EXPECT_EQ(allLeft.WorkingTime(week, false), 2400);
}

TEST_F(WorkPeriodsTest, BaselinePeriods)
{
    Assignment& a = Assign(first, ann, 1.0);
    // The baseline has to be taken before its periods are asked for. It then holds the five
    // planned days from Monday 08:00, 5 x 480 = 2400 minutes.
    a.ResetBaseline(true);
    PeriodSet set;
    ASSERT_TRUE(a.AddBaselinePeriods(set, week, false));
    EXPECT_EQ(set.WorkingTime(week, false), 2400);
    EXPECT_EQ(set.FirstStart(), At(Monday, 8));
}

}  // namespace
