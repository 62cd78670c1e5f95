// Joining touching segments: dated segments that come to share their rates, and remaining
// segments that join over a spread between them.
#include "resource/distribution.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

using namespace restest;

namespace {

// Checks when neighbouring segments of a distribution merge into one. Spread lays down work, and
// SetCostInRange then changes its rates; segments merge once both their normal and overtime rates
// agree and only nonworking time lies between them. Remaining work has no dates and is placed by
// minute offsets instead. The owner is declared before the baseline that points to it, so it
// outlives it.
class SegmentJoinTest : public ::testing::Test {
protected:
    Calendar week = StandardCalendar(false, false);
    TestPool pool;
    TestOwner owner;
    DatedDistribution baseline{&owner};

    void SpreadTwoDaysAtTwoRates()
    {
        ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
        ASSERT_TRUE(baseline.Spread(At(Monday + 1, 8), At(Monday + 1, 17), 8.0, &week, false, &pool, 2.0, 0.0));
        ASSERT_EQ(baseline.Count(), 2) << "different rates are not joined";
    }
};

TEST_F(SegmentJoinTest, PricingTouchingSegmentsAlikeJoinsThem)
{
    SpreadTwoDaysAtTwoRates();
    const int32_t minutes = baseline.StoredTotalMinutes();

    // 48.0 over 16 units gives both days the rate 3.0, which removes the only difference between
    // them.
    ASSERT_TRUE(baseline.SetCostInRange(At(Monday, 0), At(Monday + 2, 0), 48.0));
    EXPECT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday, 8), At(Monday + 1, 17), 16.0}}));
    EXPECT_EQ(baseline.First()->rate, 3.0);
    EXPECT_EQ(baseline.StoredTotalMinutes(), minutes) << "a join keeps the totals";
    EXPECT_EQ(baseline.StoredTotalAmount(), 16.0);
    EXPECT_DOUBLE_EQ(baseline.Total(false), 48.0);
}

TEST_F(SegmentJoinTest, APricedSegmentJoinsAnEqualOneBeforeTheRange)
{
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 0.0, 0.0));
    ASSERT_TRUE(baseline.Spread(At(Monday + 1, 8), At(Monday + 1, 17), 8.0, &week, false, &pool, 2.0, 0.0));
    ASSERT_EQ(baseline.Count(), 2);

    // Tuesday's work priced at nothing has Monday's rates: the two become one.
    ASSERT_TRUE(baseline.SetCostInRange(At(Monday + 1, 0), At(Monday + 2, 0), 0.0));
    EXPECT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday, 8), At(Monday + 1, 17), 16.0}}));
}

TEST_F(SegmentJoinTest, SegmentsWhoseRatesStillDifferStayApart)
{
    SpreadTwoDaysAtTwoRates();
    // Tuesday takes 1.0 as both rates; Monday keeps an overtime rate of 0.
    ASSERT_TRUE(baseline.SetCostInRange(At(Monday + 1, 0), At(Monday + 2, 0), 8.0));
    EXPECT_EQ(baseline.Count(), 2);
    EXPECT_EQ(baseline.Last()->rate, 1.0);
    EXPECT_EQ(baseline.Last()->overtimeRate, 1.0);
}

TEST_F(SegmentJoinTest, ARemainingSpreadBetweenEqualNeighboursAddsTheirDurations)
{
    RemainingDistribution remaining{&owner};
    ASSERT_TRUE(remaining.Spread(0, 100, 1.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(remaining.Spread(300, 600, 3.0, nullptr, false, nullptr, 0.0, 0.0));
    // Placed last, this piece fills the gap from 100 to 300 and joins on both sides. All three
    // carry 0.01 units a minute (1/100, 2/200, 3/300), giving 6.0 over 600 minutes.
    ASSERT_TRUE(remaining.Spread(100, 300, 2.0, nullptr, false, nullptr, 0.0, 0.0));
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{0, 600, 6.0}}));
    EXPECT_EQ(remaining.StoredTotalMinutes(), 600);
}

}  // namespace
