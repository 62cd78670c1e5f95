// Time-phased totals per day, week and month add up to the assignment totals exactly, in
// cumulative mode they run on, and windows and filters keep out what does not belong.
#include "resource/time_phased_totals.h"
#include "resource/value_kind.h"

#include "cost_fixture.h"
#include "test_filter.h"

#include <numeric>
#include <vector>

using namespace costtest;

namespace {

class TimePhasedTest : public CostFixture {
protected:
    // Ann half done: Monday and Tuesday actual, Wednesday to Friday remaining; Bob untouched;
    // both with a baseline of the plan.
    void SetUp() override
    {
        CostFixture::SetUp();
        Assignment& a = Assign(first, ann, 1.0);
        Assignment& b = Assign(second, bob, 0.5);
        a.SetValue(ValueKind::Baseline, true, 2400.0);
        b.SetValue(ValueKind::Baseline, true, 1200.0);
        a.SetCompletedMinutes(960);
        b.SetCompletedMinutes(960);
        task->remainingStart = At(Monday + 2, 8);
        task->actualStart = At(Monday, 8);
        task->completedThrough = At(Monday + 1, 17);
    }

    static std::vector<DateTime> Days(int32_t firstDay, int n)
    {
        std::vector<DateTime> bounds;
        for (int i = 0; i <= n; ++i)
            bounds.push_back(At(firstDay + i, 0));
        return bounds;
    }

    std::vector<double> SumOfTask(int16_t kind, bool asUnits, const std::vector<DateTime>& bounds, bool cumulative,
                                  char type = 0, ResourceFilter filter = nullptr)
    {
        int16_t n = int16_t(bounds.size() - 1);
        std::vector<double> values(bounds.size(), 0.0);
        SumTimePhasedOfTask(kind, asUnits, n, bounds.data(), values.data(), *task, filter, cumulative, type);
        return values;
    }

    double TaskTotal(int16_t kind, bool asUnits) const
    {
        return first->GetValue(kind, asUnits) + second->GetValue(kind, asUnits);
    }
};

TEST_F(TimePhasedTest, DaysWeeksAndMonthsAddUpToTheTotals)
{
    const int32_t jan1 = Monday - 7, feb1 = Monday + 24, mar1 = Monday + 53;
    const std::vector<std::vector<DateTime>> rows = {
        Days(Monday - 1, 7),                                                  // Sunday to Saturday, by day
        {At(jan1, 0), At(Monday, 0), At(Monday + 7, 0), At(Monday + 14, 0)},  // by week
        {At(jan1, 0), At(feb1, 0), At(mar1, 0)},                              // by month
    };
    for (int16_t kind : {ValueKind::Effort, ValueKind::Baseline, ValueKind::Remaining, ValueKind::Actual}) {
        for (bool asUnits : {true, false}) {
            double total = TaskTotal(kind, asUnits);
            ASSERT_GT(total, 0.0) << kind;
            for (const auto& bounds : rows) {
                std::vector<double> values = SumOfTask(kind, asUnits, bounds, false);
                EXPECT_EQ(values[0], 0.0);
                double sum = std::accumulate(values.begin() + 1, values.end(), 0.0);
                EXPECT_DOUBLE_EQ(sum, total)
                    << "kind " << kind << (asUnits ? " units" : " cost") << ", " << bounds.size() - 1 << " periods";
            }
        }
    }
}

TEST_F(TimePhasedTest, DailyValuesFallOnTheirDays)
{
    // Sunday .. Saturday. Effort cost: Ann 480 x 0.5 = 240 and Bob 240 x 0.25 = 60 each weekday.
    std::vector<double> effort = SumOfTask(ValueKind::Effort, false, Days(Monday - 1, 7), false);
    const std::vector<double> expected = {0.0, 0.0, 300.0, 300.0, 300.0, 300.0, 300.0, 0.0};
    EXPECT_EQ(effort, expected);
    // Actual units only on Monday and Tuesday; remaining only from Wednesday.
    std::vector<double> actual = SumOfTask(ValueKind::Actual, true, Days(Monday, 5), false);
    EXPECT_EQ(actual, (std::vector<double>{0.0, 720.0, 720.0, 0.0, 0.0, 0.0}));
    std::vector<double> remaining = SumOfTask(ValueKind::Remaining, true, Days(Monday, 5), false);
    EXPECT_EQ(remaining, (std::vector<double>{0.0, 0.0, 0.0, 720.0, 720.0, 720.0}));
}

TEST_F(TimePhasedTest, InflatedCostsStepUpFromTheirDatesAndStillAddUp)
{
    // Table A: 10 % from Thursday 00:00. Ann's remaining work (Wednesday to Friday, 480 units a
    // day at 0.50) costs 240.00 on Wednesday and 264.00 on Thursday and Friday; Bob (no table)
    // and the actual and baseline work, priced when they were recorded, stay as they were.
    schedule.AddDate(At(Monday + 3, 0));
    schedule.SetRate('A', At(Monday + 3, 0), 0.10);
    ann->inflationLetter = 'A';
    schedule.SetUseInflation(true);
    std::vector<double> remaining = SumOfTask(ValueKind::Remaining, false, Days(Monday, 5), false);
    EXPECT_EQ(remaining.size(), 6u);
    const std::vector<double> expected = {0.0, 0.0, 0.0, 240.0 + 60.0, 264.0 + 60.0, 264.0 + 60.0};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(Cents(remaining[i]), expected[i]) << "day " << i;
    EXPECT_DOUBLE_EQ(Cents(TaskTotal(ValueKind::Remaining, false)), 300.0 + 324.0 + 324.0);
    // Monday's actual cost is not inflated: Ann 240.00 and Bob 60.00.
    EXPECT_DOUBLE_EQ(Cents(SumOfTask(ValueKind::Actual, false, Days(Monday, 1), false)[1]), 300.0);
    // By week and by month the inflated costs still add up to the totals.
    const int32_t jan1 = Monday - 7, feb1 = Monday + 24;
    for (const auto& bounds : {std::vector<DateTime>{At(jan1, 0), At(Monday, 0), At(Monday + 7, 0)},
                               std::vector<DateTime>{At(jan1, 0), At(feb1, 0)}}) {
        for (int16_t kind : {ValueKind::Effort, ValueKind::Remaining}) {
            std::vector<double> values = SumOfTask(kind, false, bounds, false);
            EXPECT_DOUBLE_EQ(std::accumulate(values.begin(), values.end(), 0.0), TaskTotal(kind, false)) << kind;
        }
    }
}

TEST_F(TimePhasedTest, CumulativeTotalsRunFromBeforeTheFirstBound)
{
    // Bounds Tuesday, Wednesday, Thursday, Friday: Monday's effort lies before bound 0.
    std::vector<double> values = SumOfTask(ValueKind::Effort, true, Days(Monday + 1, 3), true);
    EXPECT_EQ(values, (std::vector<double>{720.0, 1440.0, 2160.0, 2880.0}));
    // A second cumulative call adds its own running total to what the array holds.
    std::vector<DateTime> bounds = Days(Monday + 1, 3);
    SumTimePhasedOfTask(ValueKind::Effort, true, 3, bounds.data(), values.data(), *task, {}, true, 0);
    EXPECT_EQ(values, (std::vector<double>{1440.0, 2880.0, 4320.0, 5760.0}));
}

TEST_F(TimePhasedTest, WindowsTypesAndFiltersKeepValuesOut)
{
    // Without baseline dates the task has no baseline window: nothing is added.
    task->baseStart = -1;
    task->baseFinish = -1;
    EXPECT_EQ(SumOfTask(ValueKind::Baseline, true, Days(Monday, 5), false), std::vector<double>(6, 0.0));
    // Only material resources: none here.
    EXPECT_EQ(SumOfTask(ValueKind::Effort, true, Days(Monday, 5), false, 'M'), std::vector<double>(6, 0.0));
    // A filter for Bob alone; the labour-only kind 7 is the same as kind 1 for labour.
    TestFilter bobOnly{bob};
    std::vector<double> values =
        SumOfTask(ValueKind::Effort + ValueKind::LabourOffset, true, Days(Monday, 5), false, 0, bobOnly.AsFilter());
    EXPECT_EQ(values, (std::vector<double>{0.0, 240.0, 240.0, 240.0, 240.0, 240.0}));
    bob->type = 'M';
    values =
        SumOfTask(ValueKind::Effort + ValueKind::LabourOffset, true, Days(Monday, 5), false, 0, bobOnly.AsFilter());
    EXPECT_EQ(values, std::vector<double>(6, 0.0)) << "kind 7 counts labour resources only";
    // Until the filter layer registers its matching, a filter keeps nobody out: the sum is
    // the unfiltered one, Ann's work with Bob's.
    bob->type = 'L';
    GetFilterServices().matches = FilterServices{}.matches;
    const std::vector<double> everyone = SumOfTask(ValueKind::Effort, true, Days(Monday, 5), false);
    EXPECT_GT(everyone[1], 240.0);
    EXPECT_EQ(SumOfTask(ValueKind::Effort, true, Days(Monday, 5), false, 0, bobOnly.AsFilter()), everyone);
    // Periods entirely outside the task add nothing, and the array is never cleared.
    std::vector<DateTime> later = Days(Monday + 7, 2);
    std::vector<double> held = {1.0, 2.0, 3.0};
    SumTimePhasedOfTask(ValueKind::Effort, true, 2, later.data(), held.data(), *task, {}, false, 0);
    EXPECT_EQ(held, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST_F(TimePhasedTest, OneAssignmentInOnePeriod)
{
    // The distribution sheet's question: actual and remaining units of one period.
    std::vector<DateTime> week = {At(Monday, 0), At(Monday + 7, 0)};
    double actual[2] = {0.0, 0.0}, remaining[2] = {0.0, 0.0};
    AddAssignmentTimePhased(ValueKind::Actual, true, 1, week.data(), actual, *first, false);
    AddAssignmentTimePhased(ValueKind::Remaining, true, 1, week.data(), remaining, *first, false);
    EXPECT_DOUBLE_EQ(actual[1], 960.0);
    EXPECT_DOUBLE_EQ(remaining[1], 1440.0);
    double values[3] = {9.0, 9.0, 9.0};
    ZeroPeriodValues(2, values);
    EXPECT_EQ(values[0] + values[1] + values[2], 0.0);
}

TEST_F(TimePhasedTest, AvailabilityIsLimitedToItsRange)
{
    ann->availability = 1.0;
    bob->availability = 0.5;
    ann->calendar = &week;
    bob->calendar = &week;
    // Days Monday to Friday; the range covers Tuesday to Thursday only.
    std::vector<DateTime> bounds;
    for (int i = 0; i <= 5; ++i)
        bounds.push_back(At(Monday + i, 0));
    std::vector<double> values(6, 0.0);
    SumAvailabilityTimePhased(true, 5, bounds.data(), values.data(), {}, false, At(Monday + 1, 0), At(Monday + 4, 0));
    EXPECT_EQ(values, (std::vector<double>{0.0, 0.0, 720.0, 720.0, 720.0, 0.0}));
    // Cumulative, and for Ann only: the Monday before the range adds nothing to entry 0.
    ZeroPeriodValues(5, values.data());
    TestFilter annOnly{ann};
    SumAvailabilityTimePhased(true, 5, bounds.data(), values.data(), annOnly.AsFilter(), true, At(Monday + 1, 0),
                              At(Monday + 4, 0));
    EXPECT_EQ(values, (std::vector<double>{0.0, 0.0, 480.0, 960.0, 1440.0, 1440.0}));
}

}  // namespace
