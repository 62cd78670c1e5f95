// Operations whose arithmetic divides by a segment's working minutes, its duration or a
// total: on segments without working time, without duration or without units they must give
// finite results (no change, or a share of 0), never a NaN or an infinity.
#include "resource/costing.h"
#include "resource/distribution.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace restest;

namespace {

// Runs distribution operations on segments that would put a zero under a division and checks that
// amounts, stored totals and computed costs stay finite. Each table-driven test pairs a label with
// an operation, builds a fresh distribution per case, applies the operation and passes the result
// to ExpectFinite. The label appears in the failure text. The last two tests cover the cost of an
// amount over a calendar with no working days, and copying over existing contents.
void ExpectFinite(const Distribution& d, const char* what)
{
    for (const DistributionSegment* s = d.First(); s; s = s->Next())
        EXPECT_TRUE(std::isfinite(s->amount)) << what;
    EXPECT_TRUE(std::isfinite(d.StoredTotalAmount())) << what;
    EXPECT_TRUE(std::isfinite(d.Total(true))) << what;
    EXPECT_TRUE(std::isfinite(d.Total(false))) << what;
}

TEST(DivisionGuardTest, SegmentsWithoutWorkingTimeOrUnits)
{
    Calendar week = StandardCalendar(false, false);
    TestOwner owner;
    owner.calendar = &week;
    owner.regularRate = 1.0;
    // A weekend segment (no working time) and a zero-unit working segment.
    auto make = [&](DatedDistribution& d) {
        // An ASSERT in here leaves only the lambda, so the test itself goes on with what was
        // built.
        ASSERT_TRUE(d.AddPiece(At(Monday + 5, 9), At(Monday + 6, 9), 4.0, &week, true, nullptr, 1.0, 2.0));
        ASSERT_TRUE(d.AddPiece(At(Monday + 7, 8), At(Monday + 7, 17), 0.0, &week, false, nullptr, 3.0, 0.0));
    };
    // For the date at amount, 2 of the weekend segment's 4 units are asked for. It has no working
    // time to spread them over, so its start is expected.
    struct Case {
        const char* what;
        std::function<void(DatedDistribution&)> operation;
    } cases[] = {
        {"split without work", [](DatedDistribution& d) { ASSERT_TRUE(d.SplitAt(d.First(), At(Monday + 6, 0))); }},
        {"truncate inside", [](DatedDistribution& d) { d.TruncateAt(At(Monday + 5, 20)); }},
        {"limit", [](DatedDistribution& d) { d.LimitToAmount(1.0); }},
        {"cost over no units",
         [](DatedDistribution& d) { ASSERT_TRUE(d.SetCostInRange(At(Monday + 7, 0), At(Monday + 8, 0), 50.0)); }},
        {"date at amount", [](DatedDistribution& d) { EXPECT_EQ(d.DateAtAmount(2.0), At(Monday + 5, 9)); }},
        {"sum in range",
         [](DatedDistribution& d) { EXPECT_TRUE(std::isfinite(d.SumInRange(false, 0, At(Monday + 9, 0)))); }},
        {"minutes", [](DatedDistribution& d) { d.SetSegmentMinutes(d.First(), 0); }},
    };
    for (const Case& c : cases) {
        // Made anew for each case, because the operations change the segments.
        DatedDistribution d(&owner);
        make(d);
        c.operation(d);
        ExpectFinite(d, c.what);
    }
}

TEST(DivisionGuardTest, RemainingSegmentsWithoutDuration)
{
    TestOwner owner;
    // The position -0 is an integer and so the same as 0.
    struct Case {
        const char* what;
        std::function<void(RemainingDistribution&)> operation;
    } cases[] = {
        {"split a point", [](RemainingDistribution& d) { ASSERT_TRUE(d.SplitAt(d.First(), 0)); }},
        {"truncate at the point", [](RemainingDistribution& d) { d.TruncateAt(-0); }},
        {"truncate to amount", [](RemainingDistribution& d) { d.TruncateToAmount(1.0); }},
        {"limit to amount", [](RemainingDistribution& d) { d.LimitToAmount(1.0); }},
        {"shift", [](RemainingDistribution& d) { d.ShiftOffsets(-10); }},
        {"add over nothing",
         [](RemainingDistribution& d) { ASSERT_TRUE(d.AddPiece(5, 5, 0.0, nullptr, false, nullptr, 0.0, 0.0)); }},
    };
    for (const Case& c : cases) {
        RemainingDistribution d(&owner);
        // A single point at offset 0 with length 0 but 3 units, so any amount per minute would
        // divide by 0.
        ASSERT_TRUE(d.AddPiece(0, 0, 3.0, nullptr, false, nullptr, 0.0, 0.0));
        c.operation(d);
        ExpectFinite(d, c.what);
        // Also guards the shift by -10, which must not push the minutes below 0.
        EXPECT_GE(d.StoredTotalMinutes(), 0) << c.what;
    }
}

TEST(DivisionGuardTest, CostOfAmountWithoutWorkingTime)
{
    Calendar none("None");
    // Turns off one weekday at a time, 0 to 6, until none is left to work on.
    for (int16_t day = 0; day < 7; ++day)
        none.SetWeekdaysNonWorking(day, day);
    double cost = CostOfAmount(At(Monday, 0), At(Monday + 1, 0), 5.0, &none, true, 1.0, 2.0);
    EXPECT_TRUE(std::isfinite(cost));
}

TEST(DivisionGuardTest, CopyIntoAFilledDistributionReplacesIt)
{
    Calendar week = StandardCalendar(false, false);
    TestOwner owner;
    DatedDistribution source(&owner), target(&owner);
    ASSERT_TRUE(source.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, nullptr, 1.0, 0.0));
    ASSERT_TRUE(target.Spread(At(Monday + 1, 8), At(Monday + 1, 17), 3.0, &week, false, nullptr, 1.0, 0.0));
    ASSERT_TRUE(target.CopyFrom(source, nullptr));
    EXPECT_EQ(PiecesOf(target), PiecesOf(source));
    // Only the source's totals remain; adding to the old contents would have given 960 minutes and
    // 11 units.
    EXPECT_EQ(target.StoredTotalMinutes(), 480);
    EXPECT_EQ(target.StoredTotalAmount(), 8.0);
}

}  // namespace
