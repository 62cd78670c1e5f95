// Assignments of the three units modes spread over a calendar with a holiday and overtime
// evenings, split at a progress date, progressed into actual work and truncated: the segment
// amounts always add up to the total, to the minute and to the cent.
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace restest;

namespace {

struct ModeCase {
    const char* name;
    int16_t mode;
    double rate;
    double fixedAmount;
    // The remaining segments as {offset, duration, units}.
    std::vector<Piece> pieces;
    double units;
};

// Monday, Tuesday and Thursday (Wednesday is a holiday) with overtime: 600 minutes each, of
// which 480 regular and 120 overtime.
const ModeCase kCases[] = {
    {"uniform", UnitsMode::Uniform, 0.5, 0.0, {{0, 1800, 900.0}}, 900.0},
    {"effort", UnitsMode::Effort, 0.0, 100.0, {{0, 1800, 100.0}}, 100.0},
    {"spreadsheet", UnitsMode::Spreadsheet, 0.0, 0.0, {{0, 600, 10.0}, {600, 600, 20.5}, {1200, 600, 30.25}}, 60.75},
};

class AssignmentSpreadingTest : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override
    {
        ResourceTable::SetGlobal(&table);
        task = std::make_unique<Task>(nullptr);
        task->calendar = &week;
        task->overtime = 1;
        task->remainingStart = At(Monday, 8);
        resource = new Resource();
        resource->cost = 0.25;
        resource->overtimeCost = 0.375;
        table.Append(resource);
    }
    void TearDown() override
    {
        task.reset();
        ResourceTable::SetGlobal(nullptr);
    }

    static double Cents(double money) { return std::round(money * 100.0) / 100.0; }

    Calendar week = StandardCalendar(true, true);
    ResourceTable table;
    std::unique_ptr<Task> task;
    Resource* resource = nullptr;
};

TEST_P(AssignmentSpreadingTest, SplitProgressAndTruncationKeepTheTotals)
{
    const ModeCase& c = GetParam();
    Assignment a(resource, c.mode, c.rate, c.fixedAmount, 1, task.get());
    for (const Piece& p : c.pieces)
        ASSERT_TRUE(a.remaining.Spread(p.start, p.start + p.end, p.amount, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_EQ(a.remaining.StoredTotalMinutes(), 1800) << c.name;
    ASSERT_DOUBLE_EQ(a.remaining.Total(true), c.units) << c.name;
    EXPECT_EQ(a.remaining.SegmentEnd(a.remaining.Last()), At(Monday + 3, 19)) << "Thursday evening, past the holiday";
    const double cost = a.remaining.Total(false);
    if (c.mode == UnitsMode::Uniform) {
        EXPECT_DOUBLE_EQ(cost, 0.5 * (1440 * 0.25 + 360 * 0.375));
    }

    // Split at the progress point Tuesday 12:00: 600 + 240 working minutes in.
    const int32_t progress = 840;
    Assignment split(resource, c.mode, c.rate, c.fixedAmount, 1, task.get());
    ASSERT_TRUE(Assignment::CopyValues(a, split, nullptr));
    DistributionSegment* s = split.remaining.First();
    while (s && s->start + s->end <= progress)
        s = s->Next();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(split.remaining.SplitAt(s, progress));
    EXPECT_EQ(split.remaining.StoredTotalMinutes(), 1800);
    EXPECT_NEAR(split.remaining.Total(true), c.units, 1e-9);
    EXPECT_EQ(Cents(split.remaining.Total(false)), Cents(cost));

    // Progress: the first 840 minutes become actual work at their dates.
    split.SetCompletedMinutes(progress);
    task->remainingStart = At(Monday + 1, 12);  // where the scheduler puts the rest
    EXPECT_EQ(split.actual.StoredTotalMinutes(), progress);
    EXPECT_EQ(split.remaining.StoredTotalMinutes(), 1800 - progress);
    EXPECT_EQ(split.actualStart, At(Monday, 8));
    EXPECT_EQ(split.completedThrough, At(Monday + 1, 12));
    EXPECT_EQ(split.TotalWorkMinutes(), 1800);
    EXPECT_NEAR(split.actual.Total(true) + split.remaining.Total(true), c.units, 1e-9) << c.name;
    EXPECT_EQ(Cents(split.actual.Total(false) + split.remaining.Total(false)), Cents(cost)) << c.name;

    // Truncate what remains to two thirds of its units.
    const double keep = split.remaining.Total(true) * 2.0 / 3.0;
    split.remaining.TruncateToAmount(keep);
    EXPECT_NEAR(split.remaining.Total(true), keep, 1e-9);
    int32_t durations = 0;
    for (const DistributionSegment* r = split.remaining.First(); r; r = r->Next())
        durations += r->end;
    EXPECT_EQ(split.remaining.StoredTotalMinutes(), durations);
    EXPECT_LT(durations, 1800 - progress);
    split.ClearDistributions();
    a.ClearDistributions();
}

INSTANTIATE_TEST_SUITE_P(UnitsModes, AssignmentSpreadingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
