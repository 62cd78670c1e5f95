// Pricing of work placed on a piece of time: limited to a range, handed to a distribution or
// summed, and cut at the inflation table's entry dates.
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/inflation_schedule.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace restest;

namespace {

// Prices work laid over a stretch of time for one assignment of one resource. SpreadAmount takes a
// target, a per-minute flag, the piece, its amount and the range that counts: without a target it
// returns the cost, and with one it stores priced segments there and returns 0. The resource
// supplies the rates, which the global schedule may raise from an entry date on. TearDown empties
// the distributions first, then drops the assignment before the task it was built with.
class SpreadAmountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResourceTable::SetGlobal(&table);
        InflationSchedule::SetGlobal(&schedule);
        task = std::make_unique<Task>(nullptr);
        task->calendar = &week;
        resource = new Resource();
        resource->cost = 1.0;
        resource->overtimeCost = 1.5;
        table.Append(resource);
        assignment = std::make_unique<Assignment>(resource, UnitsMode::Uniform, 1.0, 0.0, 1, task.get());
    }
    void TearDown() override
    {
        assignment->ClearDistributions();
        assignment.reset();
        task.reset();
        InflationSchedule::SetGlobal(nullptr);
        ResourceTable::SetGlobal(nullptr);
    }

    Calendar week = StandardCalendar(true, false);
    ResourceTable table;
    InflationSchedule schedule;
    std::unique_ptr<Task> task;
    Resource* resource = nullptr;
    std::unique_ptr<Assignment> assignment;
};

TEST_F(SpreadAmountTest, PricesThePartInsideTheRange)
{
    Assignment& a = *assignment;
    // A week of 1 unit per working minute, range Tuesday to Wednesday.
    double all = a.SpreadAmount(nullptr, true, At(Monday, 0), At(Monday + 5, 0), 1.0, 0, At(Monday + 5, 0));
    EXPECT_DOUBLE_EQ(all, 5 * 480.0);
    double part =
        a.SpreadAmount(nullptr, true, At(Monday, 0), At(Monday + 5, 0), 1.0, At(Monday + 1, 0), At(Monday + 3, 0));
    EXPECT_DOUBLE_EQ(part, 2 * 480.0);
    // 40 units over the week, shared by minutes.
    double shared =
        a.SpreadAmount(nullptr, false, At(Monday, 0), At(Monday + 5, 0), 40.0, At(Monday + 1, 0), At(Monday + 3, 0));
    EXPECT_DOUBLE_EQ(shared, 16.0);
    EXPECT_EQ(
        a.SpreadAmount(nullptr, true, At(Monday, 0), At(Monday + 1, 0), 1.0, At(Monday + 2, 0), At(Monday + 3, 0)), 0.0)
        << "outside the range";
}

TEST_F(SpreadAmountTest, WithOvertimeTheEveningsCostMore)
{
    // Overtime adds 120 evening minutes to the 480, so 480 units spread at 0.8 a minute: 384 at
    // 1.0 plus 96 at 1.5 make 528.
    task->overtime = 1;
    double cost =
        assignment->SpreadAmount(nullptr, false, At(Monday, 0), At(Monday + 1, 0), 480.0, 0, At(Monday + 1, 0));
    EXPECT_DOUBLE_EQ(cost, 480.0 * (480 + 120 * 1.5) / 600);
}

TEST_F(SpreadAmountTest, HandedToADistributionWithTheResourceRates)
{
    Assignment& a = *assignment;
    EXPECT_EQ(a.SpreadAmount(&a.baseline, false, At(Monday, 0), At(Monday + 1, 0), 8.0, 0, At(Monday + 9, 0)), 0.0);
    ASSERT_EQ(a.baseline.Count(), 1);
    EXPECT_EQ(a.baseline.First()->rate, 1.0);
    EXPECT_DOUBLE_EQ(a.baseline.Total(false), 8.0);
}

TEST_F(SpreadAmountTest, AnEntryDateInsideThePieceCutsItInTwo)
{
    schedule.AddDate(At(Monday + 2, 0));
    schedule.SetRate('A', At(Monday + 2, 0), 0.2);
    schedule.SetUseInflation(true);
    resource->inflationLetter = 'A';
    Assignment& a = *assignment;
    double cost = a.SpreadAmount(nullptr, false, At(Monday, 0), At(Monday + 5, 0), 40.0, 0, At(Monday + 5, 0));
    // Wednesday's entry raises the rate by 0.2: 16 units at 1.0 and 24 at 1.2 cost 44.8.
    EXPECT_DOUBLE_EQ(cost, 16.0 * 1.0 + 24.0 * 1.2);
    EXPECT_EQ(a.SpreadAmount(&a.baseline, false, At(Monday, 0), At(Monday + 5, 0), 40.0, 0, At(Monday + 5, 0)), 0.0);
    ASSERT_EQ(a.baseline.Count(), 2) << "two parts at two rates";
    EXPECT_DOUBLE_EQ(a.baseline.Last()->rate, 1.2);
    // Total(true) adds up the work and Total(false) its cost, which must match the sum returned
    // without a target.
    EXPECT_DOUBLE_EQ(a.baseline.Total(true), 40.0);
    EXPECT_DOUBLE_EQ(a.baseline.Total(false), cost);
    // With the schedule off the letter does nothing.
    schedule.SetUseInflation(false);
    EXPECT_DOUBLE_EQ(a.SpreadAmount(nullptr, false, At(Monday, 0), At(Monday + 5, 0), 40.0, 0, At(Monday + 5, 0)),
                     40.0);
}

TEST_F(SpreadAmountTest, AnInstantOnTheActualDistributionJoinsWhatIsThere)
{
    Assignment& a = *assignment;
    DateTime t = At(Monday, 9);
    a.SpreadAmount(&a.actual, false, t, t, 2.0, 0, -t);
    // The price changes between two calls at the same instant. They still end in one segment of 4
    // units, whose cost stays 2 + 8 = 10 instead of being priced anew at 4.0.
    resource->cost = 4.0;
    a.SpreadAmount(&a.actual, false, t, t, 2.0, 0, -t);
    ASSERT_EQ(a.actual.Count(), 1);
    EXPECT_DOUBLE_EQ(a.actual.First()->amount, 4.0);
    EXPECT_DOUBLE_EQ(a.actual.Total(false), 2.0 * 1.0 + 2.0 * 4.0) << "the cost of both stays";
    // A piece without working minutes and no per-minute flag takes the whole amount.
    EXPECT_DOUBLE_EQ(a.SpreadAmount(nullptr, false, At(Monday + 5, 9), At(Monday + 5, 9), 3.0, 0, -At(Monday + 6, 0)),
                     3.0 * 4.0);
}

}  // namespace
