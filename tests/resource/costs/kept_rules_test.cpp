// Two rules kept where the plain reading loses the value: a typed BCWP is turned into units at
// the baseline's own rates, and the progress date of an amount of an Effort assignment lies
// within its remaining work.
#include "resource/value_kind.h"

#include "cost_fixture.h"

using namespace costtest;

namespace {

class KeptRules : public CostFixture {};

TEST_F(KeptRules, ATypedBcwpReadsBackAsTyped)
{
    // A baseline of the whole week, 2400 units priced at Ann's 0.50; then her rate rises.
    Assignment& a = Assign(first, ann, 1.0);
    a.SetValue(ValueKind::Baseline, true, 2400.0);
    ASSERT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Baseline, false)), 1200.00);
    ann->cost = 0.75;
    // 120.00 of BCWP is 240 units at the baseline's 0.50 (at today's 0.75 it would be 160
    // units, which the baseline prices at 80.00).
    a.SetValue(ValueKind::WorkPerformed, false, 120.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::WorkPerformed, true), 240.0);
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::WorkPerformed, false)), 120.00);
}

TEST_F(KeptRules, AnEffortAmountIsDoneWithinTheRemainingWork)
{
    // Effort of 2400 units over the week; Monday and Tuesday done leave 1440 units over the
    // 1440 minutes from Wednesday 08:00.
    Assignment& a = Assign(first, ann, 1.0);
    a.SetUnitsMode(UnitsMode::Effort);
    a.SplitAtProgress(At(Monday, 8), At(Monday + 1, 17));
    task->remainingStart = At(Monday + 2, 8);
    ASSERT_DOUBLE_EQ(a.fixedAmount, 1440.0);
    // Half the units remaining are done half way through the remaining work, Thursday 12:00
    // (shared over the whole task's 2400 minutes it would be Friday 12:00); all of them at its
    // end, Friday 17:00 (over the task's minutes, Tuesday of the next week), given negated
    // as the point of a completed task.
    EXPECT_EQ(a.ProgressDateForAmount(720.0), At(Monday + 3, 12));
    EXPECT_EQ(a.ProgressDateForAmount(1440.0), -At(Monday + 4, 17));
    EXPECT_EQ(a.ProgressDateForAmount(5000.0), -At(Monday + 4, 17));
}

}  // namespace
