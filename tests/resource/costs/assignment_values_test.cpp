// Assignment values by kind, inflation applied from its dates, re-spreading after a duration
// and a progress change, and the guards where a rate or a span of working time is zero.
#include "resource/value_kind.h"

#include "calendar/duration_text.h"
#include "model/project.h"
#include "model/task_value_sums.h"

#include "cost_fixture.h"

#include <limits>

using namespace costtest;

namespace {

class AssignmentValuesTest : public CostFixture {
protected:
    double DayValue(const Assignment& a, int16_t kind, bool asUnits, int day) const
    {
        return a.ValueInRange(kind, asUnits, At(Monday + day, 0), At(Monday + day + 1, 0));
    }
};

TEST_F(AssignmentValuesTest, InflationRaisesRatesFromItsDates)
{
    // 10 % from Wednesday 00:00 on table A, 20 % more from Friday noon.
    schedule.AddDate(At(Monday + 2, 0));
    schedule.AddDate(At(Monday + 4, 12));
    schedule.SetRate('A', At(Monday + 2, 0), 0.10);
    schedule.SetRate('A', At(Monday + 4, 12), 0.20);
    ann->inflationLetter = 'A';
    Assignment& a = Assign(first, ann, 1.0);
    // Switched off, the letter changes nothing: 2400 x 0.50.
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, false), 1200.0);
    schedule.SetUseInflation(true);
    // Monday, Tuesday: 960 x 0.50 = 480; Wednesday, Thursday and Friday morning: 1200 x 0.55 =
    // 660; Friday afternoon: 240 x 0.66 = 158.40. Together 1298.40.
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Remaining, false)), 1298.40);
    EXPECT_DOUBLE_EQ(Cents(DayValue(a, ValueKind::Remaining, false, 1)), 240.00);
    EXPECT_DOUBLE_EQ(Cents(DayValue(a, ValueKind::Remaining, false, 2)), 264.00);
    EXPECT_DOUBLE_EQ(Cents(DayValue(a, ValueKind::Remaining, false, 4)), 132.00 + 158.40);
    // Units are never inflated.
    EXPECT_DOUBLE_EQ(DayValue(a, ValueKind::Remaining, true, 4), 480.0);
    // The rate of the resource follows the same steps.
    EXPECT_DOUBLE_EQ(ann->RateAt(At(Monday + 4, 13), false), 0.5 * 1.1 * 1.2);
}

TEST_F(AssignmentValuesTest, WorkDoneKeepsTheInflatedPricesOfItsDates)
{
    // As above: 10 % from Wednesday, 20 % more from Friday noon; the week costs 1298.40.
    schedule.AddDate(At(Monday + 2, 0));
    schedule.AddDate(At(Monday + 4, 12));
    schedule.SetRate('A', At(Monday + 2, 0), 0.10);
    schedule.SetRate('A', At(Monday + 4, 12), 0.20);
    ann->inflationLetter = 'A';
    Assignment& a = Assign(first, ann, 1.0);
    schedule.SetUseInflation(true);
    ASSERT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Effort, false)), 1298.40);
    // Monday to Wednesday done: 480 + 480 at 0.50 and 480 at 0.55 = 744.00.
    a.SetCompletedMinutes(1440);
    task->remainingStart = At(Monday + 3, 8);
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Actual, false)), 744.00);
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Effort, false)), 1298.40);
    // All done: Friday's two prices stay apart in the actual work.
    a.SetCompletedMinutes(2400);
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Actual, false)), 1298.40);
    EXPECT_DOUBLE_EQ(Cents(DayValue(a, ValueKind::Actual, false, 4)), 132.00 + 158.40);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 2400.0);
}

TEST_F(AssignmentValuesTest, RespreadAfterADurationChange)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Two more days of work: seven working days, the last on the next Tuesday.
    task->schedFinish = At(Monday + 8, 17);
    a.SetRemainingMinutes(3360);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 3360.0);
    EXPECT_DOUBLE_EQ(DayValue(a, ValueKind::Remaining, true, 8), 480.0);
    EXPECT_DOUBLE_EQ(DayValue(a, ValueKind::Remaining, true, 9), 0.0);
    // Shorter again: three days; nothing after Wednesday.
    task->schedFinish = At(Monday + 2, 17);
    a.SetRemainingMinutes(1440);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Effort, false), 720.0);
    EXPECT_DOUBLE_EQ(DayValue(a, ValueKind::Remaining, true, 3), 0.0);
    // Units set directly re-spread by the rate: 1920 units at 1 per minute are four days.
    task->schedFinish = At(Monday + 4, 17);
    EXPECT_TRUE(a.SetRemainingUnits(1920.0));
    EXPECT_EQ(a.RemainingWorkMinutes(), 1920);
}

TEST_F(AssignmentValuesTest, RespreadAfterAProgressChange)
{
    Assignment& a = Assign(first, ann, 1.0);
    double units = a.GetValue(ValueKind::Effort, true);
    double cost = a.GetValue(ValueKind::Effort, false);
    // One and a half days done: Monday and Tuesday morning become actual work.
    a.SetCompletedMinutes(720);
    task->remainingStart = At(Monday + 1, 13);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 720.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 1680.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Effort, true), units);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Effort, false), cost);
    // Tuesday is split between actual (morning) and remaining (afternoon).
    EXPECT_DOUBLE_EQ(DayValue(a, ValueKind::Actual, true, 1), 240.0);
    EXPECT_DOUBLE_EQ(DayValue(a, ValueKind::Remaining, true, 1), 240.0);
    EXPECT_EQ(a.actualStart, At(Monday, 8));
    EXPECT_EQ(a.completedThrough, At(Monday + 1, 12));
}

TEST_F(AssignmentValuesTest, KindsByModeAndResourceType)
{
    Assignment& a = Assign(first, ann, 0.5);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 1200.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining + ValueKind::LabourOffset, true), 1200.0);
    ann->type = 'M';
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining + ValueKind::LabourOffset, true), 0.0);
    for (int16_t kind : {0, 6, 12, -1})
        EXPECT_EQ(a.GetValue(kind, true), 0.0) << kind;
    // Effort mode keeps its fixed amount; setting Remaining units only changes it.
    a.unitsMode = UnitsMode::Effort;
    a.fixedAmount = 300.0;
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 300.0);
    int32_t minutes = a.RemainingWorkMinutes();
    a.SetValue(ValueKind::Remaining, true, 450.0);
    EXPECT_DOUBLE_EQ(a.fixedAmount, 450.0);
    EXPECT_EQ(a.RemainingWorkMinutes(), minutes);
    // Its cost is the fixed amount spread over the remaining minutes: 450 x 0.50.
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, false), 225.0);
    // Effort units at or below the actual units leave no remaining work.
    a.SetValue(ValueKind::Effort, true, 0.0);
    EXPECT_DOUBLE_EQ(a.fixedAmount, 0.0);
}

TEST_F(AssignmentValuesTest, WorkPerformedIsLimitedToTheBaselineAndPricedByIt)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.SetValue(ValueKind::Baseline, true, 2400.0);
    ann->cost = 2.0;  // later rates do not change the baseline's cost
    a.SetCompletedMinutes(960);
    a.SetValue(ValueKind::WorkPerformed, true, 5000.0);
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 2400.0) << "never above the baseline total";
    a.SetValue(ValueKind::WorkPerformed, true, 600.0);
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 600.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::WorkPerformed, false), 300.0);
    // Set in cost, the units are those whose baseline cost it is.
    a.SetValue(ValueKind::WorkPerformed, false, 450.0);
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 900.0);
    // The baseline cost of units after the first 2000: the last 400 of the plan.
    EXPECT_DOUBLE_EQ(a.BaselineCostOfWork(2000.0, 1000.0), 200.0);
    // Baseline of 0 clears it and its dates.
    a.SetValue(ValueKind::Baseline, true, 0.0);
    EXPECT_EQ(a.baseline.First(), nullptr);
    EXPECT_EQ(a.baselineStart, -1);
    EXPECT_EQ(a.baselineFinish, -1);
}

TEST_F(AssignmentValuesTest, ProgressDateForAnAmount)
{
    Assignment& a = Assign(first, ann, 1.0);
    // 960 units at 1 per minute: the end of Tuesday.
    EXPECT_EQ(a.ProgressDateForAmount(960.0), At(Monday + 1, 17));
    // More than all of it stops at the end of the work.
    EXPECT_EQ(a.ProgressDateForAmount(99999.0), At(Monday + 4, 17));
    // Effort on a hammock task: all of it is the negated finish.
    task->options |= TaskOption::Hammock;
    a.unitsMode = UnitsMode::Effort;
    a.fixedAmount = 100.0;
    EXPECT_EQ(a.ProgressDateForAmount(100.0), -At(Monday + 4, 17));
    EXPECT_EQ(a.ProgressDateForAmount(50.0), At(Monday + 2, 12));
}

TEST_F(AssignmentValuesTest, AnEffortAmountOfTheWholeFixedAmountCompletesTheTask)
{
    // Not a hammock task: at least the whole fixed amount is the negated finish, a share of it
    // a date within the work.
    Assignment& a = Assign(first, ann, 1.0);
    a.SetUnitsMode(UnitsMode::Effort);
    ASSERT_GT(a.fixedAmount, 0.0);
    const double whole = a.fixedAmount;
    EXPECT_EQ(a.ProgressDateForAmount(whole), -At(Monday + 4, 17));
    EXPECT_EQ(a.ProgressDateForAmount(whole * 2), -At(Monday + 4, 17));
    EXPECT_GT(a.ProgressDateForAmount(whole / 2), 0);
}

// Units far past any duration at a small rate: the remaining work is held to the longest duration
// the program takes, so that its segments' ends (offsets plus durations in 32 bits) stay whole
// when the work is moved and cut afterwards.
TEST_F(AssignmentValuesTest, RemainingWorkIsNoLongerThanTheLongestDuration)
{
    struct Case {
        std::unique_ptr<Assignment>* slot;
        int16_t mode;
    };
    for (const Case c : {Case{&first, UnitsMode::Uniform}, Case{&second, UnitsMode::Spreadsheet}}) {
        const int16_t mode = c.mode;
        Assignment& a = Assign(*c.slot, ann, 1.0);
        a.unitsMode = mode;
        EXPECT_TRUE(a.SetRemainingUnits(1e12)) << mode;
        EXPECT_LE(a.RemainingWorkMinutes(), kLargestTypedDuration) << mode;
        EXPECT_GT(a.RemainingWorkMinutes(), kLargestTypedDuration / 2) << mode;
        for (const DistributionSegment* s = a.remaining.First(); s; s = s->Next())
            EXPECT_LE(int64_t(s->start) + s->end, int64_t(kLargestTypedDuration) + 2400) << mode;
        a.SetRemainingMinutes(480);
        EXPECT_EQ(a.RemainingWorkMinutes(), 480) << mode;
        a.SetRemainingMinutes(std::numeric_limits<int32_t>::max());
        EXPECT_EQ(a.RemainingWorkMinutes(), kLargestTypedDuration) << mode;
    }
}

// ---- Guards where a divisor can be zero ----

TEST_F(AssignmentValuesTest, ZeroRatesAndEmptySpansAreGuarded)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Uniform at rate 0: the units cannot grow; refused, nothing changes.
    a.rate = 0.0;
    EXPECT_FALSE(a.SetRemainingUnits(100.0));
    EXPECT_EQ(a.RemainingWorkMinutes(), 2400);
    // Spreadsheet at rate 0: the added units go on a point at the end of the work.
    a.unitsMode = UnitsMode::Spreadsheet;
    double before = a.GetValue(ValueKind::Remaining, true);
    EXPECT_TRUE(a.SetRemainingUnits(before + 100.0));
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), before + 100.0);
    EXPECT_EQ(a.RemainingWorkMinutes(), 2400);
    // A hammock task at rate 0: the progress date stays at the start.
    a.unitsMode = UnitsMode::Uniform;
    task->options |= TaskOption::Hammock;
    EXPECT_EQ(a.ProgressDateForAmount(10.0), At(Monday, 8));
    // Effort with a fixed amount of 0: no share of the span is done.
    a.unitsMode = UnitsMode::Effort;
    a.fixedAmount = 0.0;
    EXPECT_EQ(a.ProgressDateForAmount(10.0), At(Monday, 8));
    // Uniform without remaining minutes: no division by the total either.
    task->options = 0;
    a.unitsMode = UnitsMode::Uniform;
    a.rate = 1.0;
    a.SetRemainingMinutes(0);
    EXPECT_EQ(a.ProgressDateForAmount(10.0), At(Monday, 8));
}

TEST_F(AssignmentValuesTest, WorkPerformedFollowsActualsWithoutWorkingTime)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.SetValue(ValueKind::Baseline, true, 2400.0);
    // Actual work on the next Monday, part of it already earned; then that Monday becomes a
    // holiday, and the actual stretch has no working minutes to share the new work by.
    const int32_t next = Monday + 7;
    ASSERT_TRUE(a.actual.Spread(At(next, 8), At(next, 17), 50.0, &week, false, nullptr, 0.5, 0.5));
    ASSERT_TRUE(a.workPerformed.Spread(At(next, 8), At(next, 10), 10.0, &week, false, nullptr, 0.0, 0.0));
    week.SetDaysNonWorking(next, next);
    EXPECT_TRUE(a.SetWorkPerformedUnits(30.0));
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 30.0);
    // The 20 new units lie on one point where the earned work ended, taken to the next
    // working minute: Tuesday 08:00.
    ASSERT_NE(a.workPerformed.Last(), nullptr);
    EXPECT_EQ(a.workPerformed.Last()->start, At(next + 1, 8));
    EXPECT_EQ(a.workPerformed.Last()->end, At(next + 1, 8));
    EXPECT_TRUE(std::isfinite(a.GetValue(ValueKind::WorkPerformed, false)));
    // A baseline segment of no units costs nothing and divides nothing.
    a.baseline.Clear();
    ASSERT_TRUE(a.baseline.Spread(At(Monday, 8), At(Monday, 8), 0.0, &week, false, nullptr, 0.5, 0.5));
    EXPECT_EQ(a.BaselineCostOfWork(0.0, 10.0), 0.0);
}

}  // namespace

namespace {

TEST_F(AssignmentValuesTest, SplittingADatedStretchWithoutWorkingTime)
{
    Assignment& a = Assign(first, ann, 1.0);
    const int32_t next = Monday + 7;
    ASSERT_TRUE(a.actual.Spread(At(next, 8), At(next, 17), 50.0, &week, false, nullptr, 0.5, 0.5));
    week.SetDaysNonWorking(next, next);
    ASSERT_TRUE(a.actual.SplitAt(a.actual.First(), At(next, 12)));
    ASSERT_NE(a.actual.Last(), a.actual.First());
    // Nothing to share the units by: the first part keeps them all.
    EXPECT_DOUBLE_EQ(a.actual.First()->amount, 50.0);
    EXPECT_DOUBLE_EQ(a.actual.Last()->amount, 0.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 50.0);
}

}  // namespace

namespace {

// While a reading of the project lives, each assignment's remaining cost is worked out once;
// each assignment keeps its own, and once the reading is gone a change shows again.
TEST_F(AssignmentValuesTest, AReadingOfTheProjectKeepsEachAssignmentsRemainingCost)
{
    Project project;
    task->project = &project;
    // The task leaves the project however the test ends.
    const std::unique_ptr<Task, void (*)(Task*)> leave(task.get(), [](Task* t) { t->project = nullptr; });
    Assignment& a = Assign(first, ann, 1.0);   // 2400 units at 0.50
    Assignment& b = Assign(second, bob, 0.5);  // 1200 units at 0.25
    const double aWithout = a.GetValue(ValueKind::Remaining, false);
    const double bWithout = b.GetValue(ValueKind::Remaining, false);
    ASSERT_DOUBLE_EQ(aWithout, 1200.0);
    ASSERT_DOUBLE_EQ(bWithout, 300.0);
    {
        const EarnedValueReading reading(&project);
        EXPECT_EQ(a.GetValue(ValueKind::Remaining, false), aWithout);
        EXPECT_EQ(b.GetValue(ValueKind::Remaining, false), bWithout) << "each assignment has its own cost";
        EXPECT_EQ(a.GetValue(ValueKind::Effort, false), aWithout) << "nothing done yet: effort is what remains";
        EXPECT_EQ(b.GetValue(ValueKind::Remaining, false), bWithout);
    }
    ann->cost = 0.6;
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, false), 1440.0) << "the reading kept nothing after it";
}

}  // namespace
