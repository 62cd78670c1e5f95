// Saving the plan as the baseline, values set within a range, and the work performed kept in
// step with the baseline and the progress.
#include "resource/segment_time.h"
#include "resource/value_kind.h"

#include "cost_fixture.h"

using namespace costtest;

namespace {

class BaselineTest : public CostFixture {
protected:
    static double Day(const Assignment& a, int16_t kind, bool asUnits, int day)
    {
        return a.ValueInRange(kind, asUnits, At(Monday + day, 0), At(Monday + day + 1, 0));
    }
};

TEST_F(BaselineTest, TheBaselineIsThePlan)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.ResetBaseline(true);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Baseline, true), 2400.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Baseline, false), 1200.0);
    EXPECT_EQ(a.baselineStart, At(Monday, 8));
    EXPECT_EQ(a.baselineFinish, At(Monday + 4, 17));
    for (int day = 0; day < 5; ++day)
        EXPECT_DOUBLE_EQ(Day(a, ValueKind::Baseline, true, day), 480.0) << day;
    // Saved again without re-spreading: no baseline, no dates.
    a.ResetBaseline(false);
    EXPECT_EQ(a.baseline.First(), nullptr);
    EXPECT_EQ(a.baselineStart, -1);
}

TEST_F(BaselineTest, ABaselineSavedAfterProgressHoldsActualAndRemainingWork)
{
    Assignment& a = Assign(first, ann, 1.0);
    ann->cost = 0.6;
    a.SetCompletedMinutes(960);
    task->remainingStart = At(Monday + 2, 8);
    a.ResetBaseline(true);
    // 960 actual units at 0.60 and 1440 remaining units at 0.60: 1440.00 in all.
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Baseline, true), 2400.0);
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Baseline, false)), 1440.00);
    EXPECT_DOUBLE_EQ(Day(a, ValueKind::Baseline, true, 1), 480.0);
    EXPECT_DOUBLE_EQ(Day(a, ValueKind::Baseline, true, 2), 480.0);
}

TEST_F(BaselineTest, ABaselineOfInflatedWorkKeepsItsPrices)
{
    schedule.AddDate(At(Monday + 2, 0));
    schedule.SetRate('A', At(Monday + 2, 0), 0.5);
    schedule.SetUseInflation(true);
    ann->inflationLetter = 'A';
    Assignment& a = Assign(first, ann, 1.0);
    a.ResetBaseline(true);
    // Monday and Tuesday 960 x 0.50, Wednesday on 1440 x 0.75.
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Baseline, false)), 480.00 + 1080.00);
    // Later changes of the schedule leave the saved baseline as it was.
    schedule.SetUseInflation(false);
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Baseline, false)), 1560.00);
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Remaining, false)), 1200.00);
}

TEST_F(BaselineTest, ValuesSetWithinARange)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.ResetBaseline(true);
    // Monday's baseline becomes 100 units; the rest stays.
    a.SetValueInRange(ValueKind::Baseline, true, At(Monday, 8), At(Monday, 17), 100.0, &week, false);
    EXPECT_DOUBLE_EQ(Day(a, ValueKind::Baseline, true, 0), 100.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Baseline, true), 100.0 + 4 * 480.0);
    // Work performed within a range never takes the total above the baseline.
    a.SetValueInRange(ValueKind::WorkPerformed, true, At(Monday, 8), At(Monday + 1, 17), 5000.0, &week, false);
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), a.GetValue(ValueKind::Baseline, true));
    // Remaining units within a range act in Spreadsheet mode only.
    a.SetValueInRange(ValueKind::Remaining, true, At(Monday + 4, 8), At(Monday + 4, 17), 10.0, &week, false);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 2400.0);
    a.SetUnitsMode(UnitsMode::Spreadsheet);
    a.SetValueInRange(ValueKind::Remaining, true, At(Monday + 4, 8), At(Monday + 4, 17), 10.0, &week, false);
    EXPECT_DOUBLE_EQ(Day(a, ValueKind::Remaining, true, 4), 10.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 1930.0);
}

TEST_F(BaselineTest, TotalUnitsKeepTheActualUnits)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.SetCompletedMinutes(960);
    a.SetTotalUnitsKeepActual(2000.0);
    EXPECT_EQ(a.RemainingWorkMinutes(), 1040);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 960.0);
    a.SetTotalUnitsKeepActual(500.0);
    EXPECT_EQ(a.RemainingWorkMinutes(), 0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 960.0);
    a.unitsMode = UnitsMode::Effort;
    a.SetTotalUnitsKeepActual(1000.0);
    EXPECT_DOUBLE_EQ(a.fixedAmount, 40.0);
}

TEST_F(BaselineTest, WorkPerformedFollowsTheProgress)
{
    Assignment& a = Assign(first, ann, 1.0);
    // No baseline: nothing to earn against.
    a.UpdateWorkPerformedFromProgress(true);
    EXPECT_EQ(a.WorkPerformedUnits(), 0.0);
    a.ResetBaseline(true);
    a.SetCompletedMinutes(960);
    // 40 % done: 40 % of the baseline earned.
    a.UpdateWorkPerformedFromProgress(true);
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 960.0);
    EXPECT_EQ(SignedMagnitude(a.WorkPerformedDate()), At(Monday + 1, 17));
    // More earned than done: raising leaves it, lowering brings it back.
    a.SetValue(ValueKind::WorkPerformed, true, 1500.0);
    a.UpdateWorkPerformedFromProgress(true);
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 1500.0);
    EXPECT_FALSE(a.WorkPerformedExceeds(true));
    EXPECT_TRUE(a.WorkPerformedExceeds(false));
    a.UpdateWorkPerformedFromProgress(false);
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 960.0);
    // Earned up to a date: the baseline units before Wednesday noon.
    a.SetWorkPerformedToBaselineUntil(At(Monday + 2, 12));
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 1200.0);
}

}  // namespace
