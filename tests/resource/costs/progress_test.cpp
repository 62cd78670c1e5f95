// Progress moving remaining work into actual work and back, units mode changes, and the
// task's assignment list.
#include "resource/task_assignments.h"
#include "resource/value_kind.h"

#include "cost_fixture.h"

using namespace costtest;

namespace {

class ProgressTest : public CostFixture {
protected:
    static void ExpectTotalsKept(const Assignment& a, double units, double cost)
    {
        EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Effort, true), units);
        EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Effort, false)), cost);
    }
};

TEST_F(ProgressTest, ForwardOneDayAndBackAgain)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Monday's work becomes actual work; the rest moves one working day earlier in offsets.
    a.SplitAtProgress(At(Monday, 8), At(Monday, 17));
    task->remainingStart = At(Monday + 1, 8);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 480.0);
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Actual, false)), 240.00);
    EXPECT_EQ(a.RemainingWorkMinutes(), 1920);
    EXPECT_EQ(a.FirstRemainingOffset(), 0);
    EXPECT_EQ(a.actualStart, At(Monday, 8));
    EXPECT_EQ(a.completedThrough, At(Monday, 17));
    ExpectTotalsKept(a, 2400.0, 1200.00);

    // Back to Monday 08:00: the day of actual work is remaining work at the front again.
    a.RestoreBeforeProgress(At(Monday, 17), At(Monday, 8), At(Monday, 8));
    task->remainingStart = At(Monday, 8);
    EXPECT_EQ(a.actual.First(), nullptr);
    EXPECT_EQ(a.RemainingWorkMinutes(), 2400);
    EXPECT_EQ(a.actualStart, -1);
    EXPECT_EQ(a.completedThrough, 0);
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Remaining, true, At(Monday, 0), At(Monday + 1, 0)), 480.0);
    ExpectTotalsKept(a, 2400.0, 1200.00);
}

TEST_F(ProgressTest, BackIntoTheMiddleOfAnActualStretch)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.SplitAtProgress(At(Monday, 8), At(Monday + 1, 17));
    task->remainingStart = At(Monday + 2, 8);
    ASSERT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 960.0);
    // Back to Monday noon: 240 minutes stay actual, 720 go back to the front of the remaining.
    a.RestoreBeforeProgress(At(Monday + 1, 17), At(Monday, 12), At(Monday, 12));
    task->remainingStart = At(Monday, 13);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 240.0);
    EXPECT_EQ(a.completedThrough, At(Monday, 12));
    EXPECT_EQ(a.RemainingWorkMinutes(), 2160);
    ExpectTotalsKept(a, 2400.0, 1200.00);
}

TEST_F(ProgressTest, AnActualStretchWithoutWorkingTimeStaysWhole)
{
    Assignment& a = Assign(first, ann, 1.0);
    // 50 units booked on the next Monday, which then becomes a holiday: the stretch has no
    // working minutes left to share its units by.
    const int32_t next = Monday + 7;
    ASSERT_TRUE(a.actual.Spread(At(next, 8), At(next, 17), 50.0, &week, false, nullptr, 0.5, 0.5));
    week.SetDaysNonWorking(next, next);
    a.RestoreBeforeProgress(At(next + 1, 8), At(next, 12), At(next, 12));
    ASSERT_NE(a.actual.First(), nullptr);
    EXPECT_DOUBLE_EQ(a.actual.First()->amount, 50.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 50.0);
    EXPECT_TRUE(std::isfinite(a.GetValue(ValueKind::Effort, false)));
}

TEST_F(ProgressTest, EffortProgressUsesUpTheFixedAmount)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.SetUnitsMode(UnitsMode::Effort);
    ASSERT_DOUBLE_EQ(a.fixedAmount, 2400.0);
    a.SplitAtProgress(At(Monday, 8), At(Monday + 1, 17));
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 960.0);
    EXPECT_DOUBLE_EQ(a.fixedAmount, 1440.0);
}

TEST_F(ProgressTest, TheLastActualPointGivesANegativeCompletedThrough)
{
    Assignment& a = Assign(first, ann, 1.0);
    ASSERT_TRUE(a.actual.Spread(At(Monday, 8), At(Monday, 17), 10.0, &week, false, nullptr, 0.5, 0.5));
    ASSERT_TRUE(a.actual.Spread(At(Monday + 1, 10), At(Monday + 1, 10), 3.0, &week, false, nullptr, 0.5, 0.5));
    EXPECT_EQ(a.RefreshActualSummary(), -At(Monday + 1, 10));
    EXPECT_EQ(a.completedThrough, -At(Monday + 1, 10));
    EXPECT_EQ(a.actualStart, At(Monday, 8));
    EXPECT_EQ(a.RefreshActualSummary(), 0) << "unchanged the second time";
}

TEST_F(ProgressTest, UnitsModeChanges)
{
    Assignment& a = Assign(first, ann, 0.1);
    a.SetRemainingMinutes(40);
    a.SetUnitsMode(UnitsMode::Effort);
    EXPECT_EQ(a.unitsMode, UnitsMode::Effort);
    EXPECT_DOUBLE_EQ(a.fixedAmount, 4.0);
    a.SetUnitsMode(UnitsMode::Uniform);
    EXPECT_DOUBLE_EQ(a.rate, 0.1);
    // Spreadsheet from Uniform: the segments hold rate x minutes.
    a.SetUnitsMode(UnitsMode::Spreadsheet);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 4.0);
    // Spreadsheet to Uniform with no minutes falls back to the resource's default rate.
    a.remaining.Clear();
    ann->defaultRate = 0.25;
    a.SetUnitsMode(UnitsMode::Uniform);
    EXPECT_DOUBLE_EQ(a.rate, 0.25);
    // Effort of 6 without segments, to Spreadsheet: 6 units on a point at offset 0.
    a.unitsMode = UnitsMode::Effort;
    a.fixedAmount = 6.0;
    a.SetUnitsMode(UnitsMode::Spreadsheet);
    ASSERT_NE(a.remaining.First(), nullptr);
    EXPECT_EQ(a.remaining.First()->start, 0);
    EXPECT_EQ(a.remaining.First()->end, 0);
    EXPECT_DOUBLE_EQ(a.remaining.First()->amount, 6.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 6.0);
    // An unknown mode changes nothing.
    a.SetUnitsMode(7);
    EXPECT_EQ(a.unitsMode, UnitsMode::Spreadsheet);
}

TEST_F(ProgressTest, RemainingWorkQueries)
{
    Assignment& a = Assign(first, ann, 1.0);
    EXPECT_TRUE(a.HasRemainingWork());
    a.remaining.Clear();
    EXPECT_TRUE(a.HasNoRemainingWork());
    a.unitsMode = UnitsMode::Effort;
    a.fixedAmount = 5.0;
    EXPECT_FALSE(a.HasNoRemainingWork()) << "an effort without segments is still work";
    EXPECT_EQ(a.DistributionOf(ValueKind::Baseline), &a.baseline);
    EXPECT_EQ(a.DistributionOf(ValueKind::Remaining), &a.remaining);
    EXPECT_EQ(a.DistributionOf(ValueKind::Effort), nullptr);
}

TEST_F(ProgressTest, TheTasksAssignmentList)
{
    Assignment& a = Assign(first, ann, 1.0);
    Assignment& b = Assign(second, bob, 1.0);
    AssignmentList list(*task);
    EXPECT_EQ(list.Nth(0), &task->ownAssignment);
    EXPECT_EQ(list.Nth(1), &a);
    EXPECT_EQ(list.Nth(2), &b);
    EXPECT_EQ(list.Nth(3), nullptr);
    EXPECT_EQ(list.Nth(-1), nullptr);
    EXPECT_EQ(list.RealCount(), 2);
    EXPECT_EQ(list.FindByResource(bob), &b);
    EXPECT_EQ(list.FindByResourceNumber(1), &a);
    EXPECT_EQ(list.FindByResourceNumber(9), nullptr);
    EXPECT_FALSE(list.HasResource(nullptr));
    EXPECT_TRUE(list.HasResource(ann));
}

}  // namespace
