// Work performed rebuilt against a baseline whose work mixes regular and overtime minutes:
// each stretch of one kind of minute keeps its place in time and its own rate.
#include "resource/value_kind.h"
#include "resource/costs/cost_fixture.h"

#include <vector>

using namespace costtest;
using restest::Piece;

namespace {

class WorkPerformedRebuildTest : public CostFixture {
protected:
    // Overtime 17:00-19:00 on working days.
    Calendar overtimeWeek = restest::StandardCalendar(true, false, "Overtime");
};

TEST_F(WorkPerformedRebuildTest, RegularAndOvertimeStretchesAlternateInTimeOrder)
{
    Assignment& source = Assign(first, ann, 1.0);
    // Baseline Monday 08:00 to Tuesday 12:00 with overtime: 480 regular minutes, 120 overtime
    // minutes on Monday evening, then 240 regular on Tuesday morning; 840 units at 1.00 a unit
    // and 2.00 in overtime.
    ASSERT_TRUE(
        source.baseline.Spread(At(Monday, 8), At(Monday + 1, 12), 840.0, &overtimeWeek, true, nullptr, 1.0, 2.0));
    ASSERT_EQ(source.baseline.First()->Next(), nullptr);
    // All of it performed Wednesday 08:00 to Thursday 17:00: 960 regular minutes.
    ASSERT_TRUE(
        source.workPerformed.Spread(At(Monday + 2, 8), At(Monday + 3, 17), 840.0, &week, false, nullptr, 0.0, 0.0));
    Assignment& target = Assign(second, bob, 1.0);
    target.RebuildWorkPerformed(source);

    // Each stretch takes its share of the 960 minutes counted from Wednesday 08:00:
    // 960 x 480 / 840 = 548.6, so 549 minutes (Thursday 09:09); 960 x 600 / 840 = 685.7, so
    // 686 minutes (Thursday 11:26); the last one ends with the work performed.
    const std::vector<Piece> expected = {
        {At(Monday + 2, 8), At(Monday + 3, 9, 9), 480.0},
        {At(Monday + 3, 9, 9), At(Monday + 3, 11, 26), 120.0},
        {At(Monday + 3, 11, 26), At(Monday + 3, 17), 240.0},
    };
    EXPECT_EQ(restest::PiecesOf(target.workPerformed), expected);
    std::vector<double> rates;
    for (const DistributionSegment* s = target.workPerformed.First(); s; s = s->Next())
        rates.push_back(s->rate);
    EXPECT_EQ(rates, (std::vector<double>{1.0, 2.0, 1.0}));
    // The cost of the work performed is the baseline's: 480 + 120 x 2 + 240.
    EXPECT_DOUBLE_EQ(target.workPerformed.Total(false), 960.0);
    EXPECT_DOUBLE_EQ(target.WorkPerformedUnits(), 840.0);
}

TEST_F(WorkPerformedRebuildTest, ABaselineStartingInOvertimeBeginsWithTheOvertimeStretch)
{
    Assignment& source = Assign(first, ann, 1.0);
    // Monday 17:00 to Tuesday 10:00: 120 overtime minutes, then 120 regular.
    ASSERT_TRUE(
        source.baseline.Spread(At(Monday, 17), At(Monday + 1, 10), 240.0, &overtimeWeek, true, nullptr, 1.0, 3.0));
    ASSERT_TRUE(
        source.workPerformed.Spread(At(Monday + 2, 8), At(Monday + 2, 12), 240.0, &week, false, nullptr, 0.0, 0.0));
    Assignment& target = Assign(second, bob, 1.0);
    target.RebuildWorkPerformed(source);
    const std::vector<Piece> expected = {
        {At(Monday + 2, 8), At(Monday + 2, 10), 120.0},
        {At(Monday + 2, 10), At(Monday + 2, 12), 120.0},
    };
    EXPECT_EQ(restest::PiecesOf(target.workPerformed), expected);
    ASSERT_NE(target.workPerformed.First(), nullptr);
    EXPECT_DOUBLE_EQ(target.workPerformed.First()->rate, 3.0);
    EXPECT_DOUBLE_EQ(target.workPerformed.Total(false), 120.0 * 3.0 + 120.0);
}

}  // namespace
