// Values of an assignment over ranges and rows of periods at their edges: a range that ends at
// the task's finish, a range that begins before the remaining start, an Effort assignment
// without remaining working minutes, and kinds that have no value; and earned value entered
// as a cost, which is read back at the baseline's own rates.
#include "resource/assignment_field_ids.h"
#include "resource/assignment_field_table.h"
#include "model/field_table.h"
#include "resource/value_kind.h"

#include "cost_fixture.h"

#include <vector>

using namespace costtest;
namespace F = AssignmentField;

namespace {

class RangeValuesTest : public CostFixture {
protected:
    Assignment& Spreadsheet(std::initializer_list<restest::Piece> pieces)
    {
        first = std::make_unique<Assignment>(ann, UnitsMode::Spreadsheet, 0.0, 0.0, 1, task.get());
        first->task = task.get();
        for (const restest::Piece& p : pieces)
            EXPECT_TRUE(first->remaining.Spread(p.start, p.start + p.end, p.amount, nullptr, false, nullptr, 0.0, 0.0));
        return *first;
    }

    static std::vector<DateTime> Days(int32_t firstDay, int n)
    {
        std::vector<DateTime> bounds;
        for (int i = 0; i <= n; ++i)
            bounds.push_back(At(firstDay + i, 0));
        return bounds;
    }

    static std::vector<double> PerDay(const Assignment& a, int16_t kind, bool asUnits,
                                      const std::vector<DateTime>& bounds)
    {
        std::vector<double> sums(bounds.size(), 0.0);
        a.ValuesPerPeriod(kind, asUnits, int16_t(bounds.size() - 1), bounds.data(), sums.data(), false);
        return sums;
    }
};

TEST_F(RangeValuesTest, APointAtTheFinishCountsOnlyWhenTheRangeIsClosedThere)
{
    // 8 units on Monday morning and 5 units on a point at the task's finish, Friday 17:00
    // (2400 working minutes after the remaining start).
    Assignment& a = Spreadsheet({{0, 240, 8.0}, {2400, 0, 5.0}});
    const DateTime finish = At(Monday + 4, 17);
    ASSERT_EQ(task->schedFinish, finish);
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Remaining, true, 0, -finish), 13.0);
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Remaining, true, 0, finish), 8.0);
    // Past the finish the range is cut at the finish, point included.
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Remaining, true, 0, At(Monday + 7, 0)), 13.0);
    // Priced at Ann's 0.50.
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Effort, false, 0, -finish), 6.5);
}

TEST_F(RangeValuesTest, RemainingWorkCountsFromTheRemainingStartOnly)
{
    // Two days of remaining work at 1 unit a minute from Wednesday 08:00.
    task->remainingStart = At(Monday + 2, 8);
    first = std::make_unique<Assignment>(ann, UnitsMode::Uniform, 1.0, 0.0, 1, task.get());
    first->task = task.get();
    first->SetRemainingMinutes(960);
    const Assignment& a = *first;
    // Monday 00:00 to Thursday 00:00 holds only Wednesday's 480 minutes.
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Remaining, true, At(Monday, 0), At(Monday + 3, 0)), 480.0);
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Remaining, true, At(Monday, 0), At(Monday + 2, 8)), 0.0);
    EXPECT_EQ(PerDay(a, ValueKind::Remaining, true, Days(Monday, 5)),
              (std::vector<double>{0.0, 0.0, 0.0, 480.0, 480.0, 0.0}));
}

TEST_F(RangeValuesTest, EffortWithoutRemainingMinutesLiesInThePeriodOfTheRemainingStart)
{
    task->remainingStart = At(Monday + 1, 8);
    first = std::make_unique<Assignment>(ann, UnitsMode::Effort, 0.0, 12.0, 1, task.get());
    first->task = task.get();
    const Assignment& a = *first;
    ASSERT_TRUE(a.remaining.IsUnspread());
    EXPECT_EQ(PerDay(a, ValueKind::Remaining, true, Days(Monday, 5)),
              (std::vector<double>{0.0, 0.0, 12.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(PerDay(a, ValueKind::Effort, false, Days(Monday, 5)),
              (std::vector<double>{0.0, 0.0, 6.0, 0.0, 0.0, 0.0}));
    // The point counts in a range that begins at it, not in one that ends there.
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Remaining, true, At(Monday + 1, 8), At(Monday + 1, 9)), 12.0);
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Remaining, true, At(Monday, 0), At(Monday + 1, 8)), 0.0);
}

TEST_F(RangeValuesTest, KindsWithoutAValueAndLabourKinds)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.SetValue(ValueKind::Baseline, true, 2400.0);
    const DateTime from = At(Monday, 0), to = At(Monday + 7, 0);
    for (int16_t kind : {int16_t(-1), int16_t(0), ValueKind::Availability, int16_t(12), int16_t(100)}) {
        EXPECT_EQ(a.ValueInRange(kind, true, from, to), 0.0) << kind;
        EXPECT_EQ(a.ValueInRange(kind, false, from, to), 0.0) << kind;
        EXPECT_EQ(PerDay(a, kind, true, Days(Monday, 5)), std::vector<double>(6, 0.0)) << kind;
    }
    const int16_t labourBaseline = ValueKind::Baseline + ValueKind::LabourOffset;
    EXPECT_DOUBLE_EQ(a.ValueInRange(labourBaseline, true, from, to), 2400.0);
    EXPECT_DOUBLE_EQ(a.ValueInRange(labourBaseline, false, from, to), 1200.0);
    ann->type = 'M';
    EXPECT_EQ(a.ValueInRange(labourBaseline, true, from, to), 0.0);
    EXPECT_EQ(a.GetValue(labourBaseline, true), 0.0);
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Baseline, true, from, to), 2400.0);
}

TEST_F(RangeValuesTest, EarnedValueEnteredAsCostIsReadBackAtTheBaselineRates)
{
    const FieldDescriptor& bcwp = AssignmentFieldTable().At(F::Bcwp);
    auto enter = [&](Assignment& a, double cost) { return bcwp.setHandler(a, &cost); };
    auto shown = [&](Assignment& a) { return *static_cast<const double*>(bcwp.valueHandler(a).Data()); };

    Assignment& a = Assign(first, ann, 1.0);
    // Without a baseline nothing can be earned.
    EXPECT_EQ(enter(a, 100.0), 0);
    EXPECT_EQ(a.WorkPerformedUnits(), 0.0);

    // The baseline: Monday at 0.50 (240.00), the rest of the week at 0.75 after a raise.
    a.SetValueInRange(ValueKind::Baseline, true, At(Monday, 0), At(Monday + 1, 0), 480.0, nullptr, 0);
    ann->cost = 0.75;
    a.SetValueInRange(ValueKind::Baseline, true, At(Monday + 1, 0), At(Monday + 5, 0), 1920.0, nullptr, 0);
    ASSERT_DOUBLE_EQ(a.GetValue(ValueKind::Baseline, false), 240.0 + 1440.0);
    // Today's rate is 1.00: earned value is still priced by the baseline.
    ann->cost = 1.0;
    struct Case {
        double entered, units, reads;
    } cases[] = {
        {120.0, 240.0, 120.0},          // half of Monday
        {390.0, 480.0 + 200.0, 390.0},  // Monday and 150.00 of Tuesday at 0.75
        {5000.0, 2400.0, 1680.0},       // above the baseline cost: all of the baseline
        {0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(enter(a, c.entered), 0);
        EXPECT_NEAR(a.WorkPerformedUnits(), c.units, 1e-9) << c.entered;
        EXPECT_DOUBLE_EQ(Cents(shown(a)), c.reads) << c.entered;
    }
}

}  // namespace
