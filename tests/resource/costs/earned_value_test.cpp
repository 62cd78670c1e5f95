// A worked earned-value example: one task, two resources, a baseline, progress at an as-of
// date; every figure is worked out by hand below and must match to the cent.
#include "resource/earned_value.h"
#include "resource/value_kind.h"

#include "cost_fixture.h"

using namespace costtest;

namespace {

class EarnedValueTest : public CostFixture {};

TEST_F(EarnedValueTest, TwoResourcesWithBaselineAndProgress)
{
    // Plan: the task runs Monday 08:00 to Friday 17:00, 2400 working minutes.
    //   Ann works full time (1 unit per minute) at 0.50 per unit: 2400 units, 1200.00.
    //   Bob works half time (0.5 per minute) at 0.25 per unit: 1200 units, 300.00.
    Assignment& a = Assign(first, ann, 1.0);
    Assignment& b = Assign(second, bob, 0.5);
    a.SetValue(ValueKind::Baseline, true, a.GetValue(ValueKind::Effort, true));
    b.SetValue(ValueKind::Baseline, true, b.GetValue(ValueKind::Effort, true));
    ASSERT_DOUBLE_EQ(a.GetValue(ValueKind::Baseline, true), 2400.0);
    ASSERT_EQ(a.baselineStart, At(Monday, 8));
    ASSERT_EQ(a.baselineFinish, At(Monday + 4, 17));

    // Ann's rate rises to 0.60 after the baseline was saved. Both work Monday and Tuesday
    // (960 minutes); the rest of the work starts Wednesday 08:00.
    ann->cost = 0.6;
    a.SetCompletedMinutes(960);
    b.SetCompletedMinutes(960);
    task->remainingStart = At(Monday + 2, 8);
    task->actualStart = At(Monday, 8);
    task->completedThrough = At(Monday + 1, 17);
    // Ann earned all of her 960 units; Bob did 480 units of work worth only 400 of the plan.
    a.SetValue(ValueKind::WorkPerformed, true, 960.0);
    b.SetValue(ValueKind::WorkPerformed, true, 400.0);

    const DateTime asOf = At(Monday + 2, 12);  // Wednesday noon
    EarnedValue ev = EarnedValueOfTask(*task, asOf);

    // BCWS, the baseline cost before Wednesday noon (2.5 days = 1200 minutes):
    //   Ann 1200 units x 0.50 = 600.00; Bob 600 units x 0.25 = 150.00; together 750.00.
    EXPECT_DOUBLE_EQ(Cents(ev.bcws), 750.00);
    // BCWP, the work performed at baseline rates: Ann 960 x 0.50 = 480.00, Bob 400 x 0.25 =
    // 100.00; together 580.00.
    EXPECT_DOUBLE_EQ(Cents(ev.bcwp), 580.00);
    // ACWP, the actual cost: Ann 960 x 0.60 = 576.00, Bob 480 x 0.25 = 120.00; 696.00.
    EXPECT_DOUBLE_EQ(Cents(ev.acwp), 696.00);
    // BAC: 1200.00 + 300.00 = 1500.00.
    EXPECT_DOUBLE_EQ(Cents(ev.bac), 1500.00);
    // EAC, actual plus remaining: Ann 576.00 + 1440 x 0.60 = 864.00 gives 1440.00;
    // Bob 120.00 + 720 x 0.25 = 180.00 gives 300.00; together 1740.00.
    EXPECT_DOUBLE_EQ(Cents(ev.eac), 1740.00);
    // Variances: schedule 580 - 750 = -170.00; cost 580 - 696 = -116.00; at completion
    // 1500 - 1740 = -240.00.
    EXPECT_DOUBLE_EQ(Cents(ev.ScheduleVariance()), -170.00);
    EXPECT_DOUBLE_EQ(Cents(ev.CostVariance()), -116.00);
    EXPECT_DOUBLE_EQ(Cents(ev.CompletionVariance()), -240.00);
    // Indexes: SPI 580 / 750 = 0.7733; CPI 580 / 696 = 0.8333; %SV -170 / 750; %CV -116 / 580.
    EXPECT_NEAR(ev.SchedulePerformanceIndex(), 580.0 / 750.0, 1e-12);
    EXPECT_NEAR(ev.CostPerformanceIndex(), 580.0 / 696.0, 1e-12);
    EXPECT_NEAR(ev.ScheduleVariancePercent(), -170.0 / 750.0, 1e-12);
    EXPECT_NEAR(ev.CostVariancePercent(), -116.0 / 580.0, 1e-12);

    // Each assignment on its own.
    EarnedValue annOnly = EarnedValueOf(a, asOf);
    EXPECT_DOUBLE_EQ(Cents(annOnly.bcws), 600.00);
    EXPECT_DOUBLE_EQ(Cents(annOnly.eac), 1440.00);
    EXPECT_DOUBLE_EQ(Cents(a.GetValue(ValueKind::Remaining, false)), 864.00);
    EXPECT_DOUBLE_EQ(b.GetValue(ValueKind::Actual, true), 480.0);
    EXPECT_DOUBLE_EQ(b.GetValue(ValueKind::Remaining, true), 720.0);
}

struct RatioCase {
    const char* name;
    EarnedValue figures;
    double spi, cpi, svPercent, cvPercent;
};

// Every ratio is guarded: a zero divisor gives 0 for the indexes and the plain difference for
// the percentages.
const RatioCase kRatios[] = {
    {"nothing", {}, 0.0, 0.0, 0.0, 0.0},
    {"no schedule yet", {0.0, 50.0, 40.0, 0.0, 0.0}, 0.0, 1.25, 50.0, 0.2},
    {"nothing earned", {100.0, 0.0, 30.0, 0.0, 0.0}, 0.0, 0.0, -1.0, -30.0},
    {"no actual cost", {100.0, 80.0, 0.0, 0.0, 0.0}, 0.8, 0.0, -0.2, 1.0},
};

class EarnedValueRatioTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(EarnedValueRatioTest, ZeroDivisorsAreGuarded)
{
    const RatioCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.figures.SchedulePerformanceIndex(), c.spi);
    EXPECT_DOUBLE_EQ(c.figures.CostPerformanceIndex(), c.cpi);
    EXPECT_DOUBLE_EQ(c.figures.ScheduleVariancePercent(), c.svPercent);
    EXPECT_DOUBLE_EQ(c.figures.CostVariancePercent(), c.cvPercent);
}

INSTANTIATE_TEST_SUITE_P(Cases, EarnedValueRatioTest, ::testing::ValuesIn(kRatios),
                         [](const ::testing::TestParamInfo<RatioCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

}  // namespace
