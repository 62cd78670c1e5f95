// Spreading and segment operations of the dated distributions (baseline, work performed,
// actual) on a standard week with overtime evenings and a Wednesday holiday.
#include "resource/distribution.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace restest;

namespace {

class DatedSpreadTest : public ::testing::Test {
protected:
    Calendar week = StandardCalendar(true, true);
    TestPool pool;
    TestOwner owner;
    DatedDistribution baseline{&owner};
    ActualDistribution actual{&owner};

    // Sum of the segment minutes, which the stored total must equal.
    static int32_t SegmentMinuteSum(const Distribution& d)
    {
        int32_t sum = 0;
        for (const DistributionSegment* s = d.First(); s; s = s->Next())
            sum += d.SegmentMinutes(s);
        return sum;
    }
    // Call this after an edit: splits, joins and removals must keep both stored totals equal to
    // what the segments add up to. The amount gets a small tolerance because sharing units by
    // minutes can leave rounding differences.
    static void ExpectTotalsConsistent(const Distribution& d)
    {
        EXPECT_EQ(d.StoredTotalMinutes(), SegmentMinuteSum(d));
        double amount = 0.0;
        for (const DistributionSegment* s = d.First(); s; s = s->Next())
            amount += s->Amount();
        EXPECT_NEAR(d.StoredTotalAmount(), amount, 1e-9);
    }
};

TEST_F(DatedSpreadTest, SpreadOverOneDayMakesOneSegmentOfItsWorkingTime)
{
    // The range runs from midnight to midnight, but the segment is trimmed to the working time in
    // it: 08:00 to 17:00 is nine hours, less the lunch hour, which gives 480 minutes.
    ASSERT_TRUE(baseline.Spread(At(Monday, 0), At(Monday + 1, 0), 8.0, &week, false, &pool, 1.5, 2.0));
    ASSERT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday, 8), At(Monday, 17), 8.0}}));
    const DistributionSegment* s = baseline.First();
    EXPECT_EQ(s->rate, 1.5);
    EXPECT_EQ(s->overtimeRate, 0.0) << "without overtime the overtime rate is not kept";
    EXPECT_EQ(s->calendar, pool.FindById(1)) << "the segment refers to the pool's copy";
    EXPECT_NE(s->calendar, &week);
    EXPECT_EQ(baseline.StoredTotalMinutes(), 480);
    EXPECT_EQ(baseline.StoredTotalAmount(), 8.0);
    EXPECT_EQ(owner.changes, 0) << "a baseline does not affect the schedule";
}

TEST_F(DatedSpreadTest, SpreadNextToEqualWorkJoinsThePredecessor)
{
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    // The range starts at Monday's closing time, so its first working minute is Tuesday 08:00. No
    // working time lies between the two pieces and both carry 8 units per 480 minutes at the same
    // rate, so they become one.
    ASSERT_TRUE(baseline.Spread(At(Monday, 17), At(Monday + 1, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    EXPECT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday, 8), At(Monday + 1, 17), 16.0}}));
    EXPECT_EQ(baseline.StoredTotalMinutes(), 960);
    ExpectTotalsConsistent(baseline);
}

TEST_F(DatedSpreadTest, SpreadBetweenTwoEqualNeighboursJoinsAllThree)
{
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    // Monday and Thursday stay apart at first, since Tuesday's 480 working minutes lie between
    // them. Filling Tuesday closes the gap on both sides, and the three times 8 units end up in
    // one segment of 24.
    ASSERT_TRUE(baseline.Spread(At(Monday + 3, 8), At(Monday + 3, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    // Tuesday; Wednesday is a holiday, so Tuesday's end touches Thursday's start.
    ASSERT_TRUE(baseline.Spread(At(Monday + 1, 8), At(Monday + 1, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    EXPECT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday, 8), At(Monday + 3, 17), 24.0}}));
    ExpectTotalsConsistent(baseline);
}

// Both pieces touch in working time, so only the difference under test keeps them apart. Spread
// compares the amount per minute, here 8 against 4 units per 480 minutes; AddPiece joins such
// pieces all the same.
TEST_F(DatedSpreadTest, NeighboursThatDifferAreNotJoined)
{
    struct Case {
        const char* what;
        double amount;
        double rate;
    } cases[] = {
        {"another amount per minute", 4.0, 1.0},
        {"another rate", 8.0, 2.0},
    };
    for (const Case& c : cases) {
        DatedDistribution d(&owner);
        ASSERT_TRUE(d.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
        ASSERT_TRUE(d.Spread(At(Monday + 1, 8), At(Monday + 1, 17), c.amount, &week, false, &pool, c.rate, 0.0));
        EXPECT_EQ(d.Count(), 2) << c.what;
        ExpectTotalsConsistent(d);
    }
}

TEST_F(DatedSpreadTest, SpreadOverTimeWithoutWorkMakesAPointAtTheNextWorkStart)
{
    DateTime saturday = At(Monday + 5, 10);
    ASSERT_TRUE(baseline.Spread(saturday, saturday + 120, 3.0, &week, false, &pool, 1.0, 0.0));
    // Saturday 10:00 to 12:00 has no working minute, so the units are not lost but put on a point,
    // a segment whose start equals its end, at next Monday 08:00. It counts 3 units and 0 minutes.
    EXPECT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday + 7, 8), At(Monday + 7, 8), 3.0}}));
    EXPECT_EQ(baseline.StoredTotalMinutes(), 0);
    EXPECT_EQ(baseline.StoredTotalAmount(), 3.0);
    EXPECT_TRUE(baseline.SegmentIsEmpty(baseline.First()));
}

TEST_F(DatedSpreadTest, SpreadReplacesWhatLayInTheRangeAndANegativeAmountOnlyRemoves)
{
    // Wednesday is a holiday, so the week has four working days and each carries 32 / 4 = 8 units.
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday + 4, 17), 32.0, &week, false, &pool, 1.0, 0.0));
    EXPECT_EQ(baseline.StoredTotalMinutes(), 4 * 480);
    // Replace Tuesday with 2 units: the week is cut around it.
    ASSERT_TRUE(baseline.Spread(At(Monday + 1, 8), At(Monday + 1, 17), 2.0, &week, false, &pool, 1.0, 0.0));
    // The old 8 units of Tuesday are gone, not added to. What is left of the week after the cut
    // starts on Thursday, the next working day, with 2 x 8 = 16 units.
    EXPECT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday, 8), At(Monday, 17), 8.0},
                                                      {At(Monday + 1, 8), At(Monday + 1, 17), 2.0},
                                                      {At(Monday + 3, 8), At(Monday + 4, 17), 16.0}}));
    ExpectTotalsConsistent(baseline);
    // A negative amount over Thursday removes Thursday's work and adds nothing.
    ASSERT_TRUE(baseline.Spread(At(Monday + 3, 0), At(Monday + 4, 0), -1.0, &week, false, &pool, 1.0, 0.0));
    EXPECT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday, 8), At(Monday, 17), 8.0},
                                                      {At(Monday + 1, 8), At(Monday + 1, 17), 2.0},
                                                      {At(Monday + 4, 8), At(Monday + 4, 17), 8.0}}));
    EXPECT_EQ(baseline.StoredTotalMinutes(), 3 * 480);
    // 8 + 2 + 8 units on Monday, Tuesday and Friday.
    EXPECT_EQ(baseline.StoredTotalAmount(), 18.0);
}

TEST_F(DatedSpreadTest, OvertimeSpreadCountsTheEveningsAndPricesThemApart)
{
    // Monday with overtime: 480 regular and 120 overtime minutes; 600 units at 1 per minute.
    ASSERT_TRUE(actual.Spread(At(Monday, 0), At(Monday + 1, 0), 600.0, &week, true, &pool, 1.0, 1.5));
    ASSERT_EQ(PiecesOf(actual), (std::vector<Piece>{{At(Monday, 8), At(Monday, 19), 600.0}}));
    EXPECT_EQ(actual.StoredTotalMinutes(), 600);
    // 480 x 1.0 + 120 x 1.5
    EXPECT_DOUBLE_EQ(actual.Total(false), 660.0);
    // One Spread gives one notification, although it both clears the range and adds the piece.
    EXPECT_EQ(owner.changes, 1) << "actual work affects the schedule";
    // Regular time only on the same calendar counts 480 of those minutes.
    EXPECT_EQ(actual.TotalMinutes(&week, false), 480);
    // 12:00 to 13:00 is lunch, 13:00 to 17:00 gives 240 regular minutes and 17:00 to 18:00 gives
    // 60 of overtime.
    EXPECT_EQ(actual.MinutesInRange(At(Monday, 12), At(Monday, 18), &week, true), 300);
}

TEST_F(DatedSpreadTest, SplitSharesTheAmountByWorkingMinutes)
{
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday + 1, 17), 16.0, &week, false, &pool, 1.0, 0.0));
    // 12:30 lies in the lunch break: the first part ends at 12:00, the second starts at 13:00.
    ASSERT_TRUE(baseline.SplitAt(baseline.First(), At(Monday, 12, 30)));
    // The segment has 960 working minutes for 16 units. Monday morning's 240 minutes take 16 x 240
    // / 960 = 4 units and the other 720 take 12.
    EXPECT_EQ(PiecesOf(baseline),
              (std::vector<Piece>{{At(Monday, 8), At(Monday, 12), 4.0}, {At(Monday, 13), At(Monday + 1, 17), 12.0}}));
    ExpectTotalsConsistent(baseline);
}

TEST_F(DatedSpreadTest, RemoveRangeCutsSegmentsAtItsEnds)
{
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday + 1, 17), 16.0, &week, false, &pool, 1.0, 0.0));
    // AddPiece keeps the dates it is given, so this point stays on Saturday 09:00, where Spread
    // would have moved it to the next working minute.
    ASSERT_TRUE(baseline.AddPiece(At(Monday + 5, 9), At(Monday + 5, 9), 1.0, &week, false, &pool, 1.0, 0.0));
    ASSERT_TRUE(baseline.RemoveRange(At(Monday, 10), At(Monday + 1, 10)));
    // At one unit an hour, Monday 08:00 to 10:00 keeps 2 units, and Tuesday 10:00 to 17:00 without
    // lunch keeps 6. The point lies outside the range and is untouched.
    EXPECT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday, 8), At(Monday, 10), 2.0},
                                                      {At(Monday + 1, 10), At(Monday + 1, 17), 6.0},
                                                      {At(Monday + 5, 9), At(Monday + 5, 9), 1.0}}));
    ExpectTotalsConsistent(baseline);
    // A point is removed when it lies in [from, to).
    ASSERT_TRUE(baseline.RemoveRange(At(Monday + 5, 9), At(Monday + 5, 10)));
    EXPECT_EQ(baseline.Count(), 2);
}

TEST_F(DatedSpreadTest, AddPieceJoinsATouchingCompatibleSegmentOrAppends)
{
    ASSERT_TRUE(baseline.AddPiece(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    // Half of Monday's amount per minute, yet it joins: AddPiece does not need equal density. The
    // joined segment holds 8 + 4 = 12 units spread evenly over both days, so the difference
    // between the days is lost.
    ASSERT_TRUE(baseline.AddPiece(At(Monday + 1, 8), At(Monday + 1, 17), 4.0, &week, false, &pool, 1.0, 0.0));
    EXPECT_EQ(PiecesOf(baseline), (std::vector<Piece>{{At(Monday, 8), At(Monday + 1, 17), 12.0}}));
    // Only the holiday lies between Tuesday and Thursday, so this piece does touch its
    // predecessor, and the rate alone decides.
    ASSERT_TRUE(baseline.AddPiece(At(Monday + 3, 8), At(Monday + 3, 17), 4.0, &week, false, &pool, 2.0, 0.0));
    EXPECT_EQ(baseline.Count(), 2) << "another rate does not join";
    // A point piece on an existing point adds to it.
    ASSERT_TRUE(baseline.AddPiece(At(Monday + 5, 9), At(Monday + 5, 9), 1.0, &week, false, &pool, 1.0, 0.0));
    ASSERT_TRUE(baseline.AddPiece(At(Monday + 5, 9), At(Monday + 5, 9), 2.0, &week, false, &pool, 1.0, 0.0));
    EXPECT_EQ(baseline.Count(), 3);
    EXPECT_EQ(baseline.Last()->amount, 3.0);
    // 12 for Monday and Tuesday, 4 for Thursday and 1 + 2 for the point.
    EXPECT_EQ(baseline.StoredTotalAmount(), 19.0);
    ExpectTotalsConsistent(baseline);
}

TEST_F(DatedSpreadTest, SetCostInRangeSetsBothRatesFromTheUnitsInRange)
{
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday + 4, 17), 40.0, &week, false, &pool, 1.0, 0.0));
    ASSERT_TRUE(baseline.SetCostInRange(At(Monday, 0), At(Monday + 5, 0), 100.0));
    ASSERT_EQ(baseline.Count(), 1);
    // The cost is divided by the units found in the range: 100 / 40 = 2.5. The whole segment lies
    // inside, so it is not split.
    EXPECT_EQ(baseline.First()->rate, 2.5);
    EXPECT_EQ(baseline.First()->overtimeRate, 2.5);
    EXPECT_DOUBLE_EQ(baseline.Total(false), 100.0);
}

TEST_F(DatedSpreadTest, SetCostInPartOfASegmentSplitsItAndPricesOnlyThatPart)
{
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday + 1, 17), 16.0, &week, false, &pool, 1.0, 0.0));
    ASSERT_TRUE(baseline.SetCostInRange(At(Monday + 1, 0), At(Monday + 2, 0), 40.0));
    ASSERT_EQ(PiecesOf(baseline),
              (std::vector<Piece>{{At(Monday, 8), At(Monday, 17), 8.0}, {At(Monday + 1, 8), At(Monday + 1, 17), 8.0}}));
    EXPECT_EQ(baseline.First()->rate, 1.0);
    // Tuesday's half holds 8 units, so its rate is 40 / 8 = 5. Monday keeps rate 1, and the total
    // cost is 8 x 1 + 8 x 5 = 48.
    EXPECT_EQ(baseline.Last()->rate, 5.0);
    EXPECT_DOUBLE_EQ(baseline.Total(false), 48.0);
    // Nothing in range: no change, and no division by zero.
    ASSERT_TRUE(baseline.SetCostInRange(At(Monday + 5, 0), At(Monday + 6, 0), 10.0));
    EXPECT_DOUBLE_EQ(baseline.Total(false), 48.0);
}

// The sign of the point decides about point segments that lie exactly at the cut; the date itself
// is the absolute value. Each case starts from 8 units on Monday, a point of 1 unit on Tuesday
// 08:00 and 7 units from Tuesday 09:00, which are dropped in all three.
TEST_F(DatedSpreadTest, TruncateAtKeepsOrDropsThePointsAtTheCut)
{
    struct Case {
        int32_t point;
        int segments;
        double amount;
    } cases[] = {
        {-At(Monday + 1, 8), 2, 9.0},  // negative: the point at the cut stays
        {At(Monday + 1, 8), 1, 8.0},   // positive: it goes
        {At(Monday, 12), 1, 4.0},      // inside Monday's segment: cut to its first half
    };
    for (const Case& c : cases) {
        DatedDistribution d(&owner);
        ASSERT_TRUE(d.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
        ASSERT_TRUE(d.AddPiece(At(Monday + 1, 8), At(Monday + 1, 8), 1.0, &week, false, &pool, 1.0, 0.0));
        ASSERT_TRUE(d.Spread(At(Monday + 1, 9), At(Monday + 1, 17), 7.0, &week, false, &pool, 2.0, 0.0));
        d.TruncateAt(c.point);
        EXPECT_EQ(d.Count(), c.segments) << c.point;
        EXPECT_DOUBLE_EQ(d.StoredTotalAmount(), c.amount) << c.point;
        ExpectTotalsConsistent(d);
    }
}

TEST_F(DatedSpreadTest, LimitToAmountKeepsTheFirstUnits)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(baseline.AddPiece(At(Monday + i, 8), At(Monday + i, 11), 3.0, &week, false, &pool, i, 0.0));
    // The first piece uses up 3 of the 5 units. The second may keep 2 of its 3, so it is cut after
    // 2/3 of its 180 minutes, at 10:00, and the third goes altogether.
    baseline.LimitToAmount(5.0);
    EXPECT_EQ(PiecesOf(baseline),
              (std::vector<Piece>{{At(Monday, 8), At(Monday, 11), 3.0}, {At(Monday + 1, 8), At(Monday + 1, 10), 2.0}}));
    ExpectTotalsConsistent(baseline);
}

TEST_F(DatedSpreadTest, DateAtAmountWalksTheCumulativeUnits)
{
    ASSERT_TRUE(baseline.AddPiece(At(Monday, 8), At(Monday, 8), 2.0, &week, false, &pool, 1.0, 0.0));
    ASSERT_TRUE(baseline.AddPiece(At(Monday, 9), At(Monday, 17), 7.0, &week, false, &pool, 1.0, 0.0));
    // The negative sign means that the point's units are included. Passed to TruncateAt, such a
    // value keeps the point, while a positive date would drop it.
    EXPECT_EQ(baseline.DateAtAmount(2.0), -At(Monday, 8)) << "the whole of a point segment: negated";
    EXPECT_EQ(baseline.DateAtAmount(1.0), At(Monday, 8));
    // After the point's 2 units, 3.5 of the next 7 are half of 420 minutes. Of those 210 minutes,
    // 180 fit before lunch and 30 follow it, hence 13:30.
    EXPECT_EQ(baseline.DateAtAmount(2.0 + 3.5), At(Monday, 13, 30));  // 210 working minutes from 09:00
    EXPECT_EQ(baseline.DateAtAmount(100.0), At(Monday, 17)) << "beyond the total: the last end";
    // No units give 0, not the start of the first segment, so a caller must treat 0 as no date.
    EXPECT_EQ(baseline.DateAtAmount(0.0), 0);
}

TEST_F(DatedSpreadTest, EndBeforeGivesTheLatestEndUpToTheSignedPoint)
{
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    ASSERT_TRUE(baseline.AddPiece(At(Monday + 1, 8), At(Monday + 1, 8), 1.0, &week, false, &pool, 1.0, 0.0));
    // A positive date leaves out the point lying on it, so Monday's end is the latest. The negated
    // date below takes the point in, and the answer comes back negated too.
    EXPECT_EQ(baseline.EndBefore(At(Monday + 1, 8)), At(Monday, 17));
    EXPECT_EQ(baseline.EndBefore(-At(Monday + 1, 8)), -At(Monday + 1, 8));
    EXPECT_EQ(baseline.EndBefore(At(Monday, 10)), At(Monday, 10)) << "capped at the point";
    EXPECT_EQ(baseline.EndBefore(At(Monday, 8)), 0) << "nothing starts before";
}

TEST_F(DatedSpreadTest, SumsInRangesAndPeriodsClipSegments)
{
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday + 1, 17), 16.0, &week, false, &pool, 2.0, 0.0));
    // Monday 13:00 to 17:00 and Tuesday 08:00 to 12:00 are 480 of the 960 minutes, so 8 of the 16
    // units. The flag chooses units when true and cost when false, here 8 x 2 = 16.
    EXPECT_DOUBLE_EQ(baseline.SumInRange(true, At(Monday, 12), At(Monday + 1, 12)), 8.0);
    EXPECT_DOUBLE_EQ(baseline.SumInRange(false, At(Monday, 12), At(Monday + 1, 12)), 16.0);
    DateTime bounds[3] = {At(Monday, 0), At(Monday + 1, 0), At(Monday + 2, 0)};
    // Two periods need three bounds and three sums: the sum between bounds[i] and bounds[i + 1]
    // goes into sums[i + 1]. An array with one element per period would be too short.
    double sums[3] = {0, 0, 0};
    baseline.SumPerPeriod(true, 2, bounds, sums);
    EXPECT_DOUBLE_EQ(sums[0], 0.0);
    EXPECT_DOUBLE_EQ(sums[1], 8.0);
    EXPECT_DOUBLE_EQ(sums[2], 8.0);
}

TEST_F(DatedSpreadTest, PointsCountInARangeOnlyWhenItsEndIsClosed)
{
    ASSERT_TRUE(baseline.AddPiece(At(Monday, 8), At(Monday, 8), 2.0, &week, false, &pool, 3.0, 0.0));
    // A positive end is open, so a point lying on it is not counted; the negated end is closed and
    // counts it. A point on the start of the range is counted either way: 2 units x rate 3 = 6.
    EXPECT_DOUBLE_EQ(baseline.SumInRange(true, At(Monday, 0), At(Monday, 8)), 0.0);
    EXPECT_DOUBLE_EQ(baseline.SumInRange(true, At(Monday, 0), -At(Monday, 8)), 2.0);
    EXPECT_DOUBLE_EQ(baseline.SumInRange(false, At(Monday, 8), At(Monday, 9)), 6.0);
    EXPECT_TRUE(baseline.HasWorkInRange(At(Monday, 8), At(Monday, 9), false));
    EXPECT_FALSE(baseline.HasWorkInRange(At(Monday, 9), At(Monday, 10), false));
}

TEST_F(DatedSpreadTest, NextWorkStretchWalksUninterruptedWork)
{
    ASSERT_TRUE(baseline.Spread(At(Monday, 8), At(Monday + 1, 17), 16.0, &week, false, &pool, 1.0, 0.0));
    const DistributionSegment* s = baseline.First();
    // The value -1 makes the walk begin at the segment's start. Afterwards the loop hands the same
    // variables back unchanged, so that each call can go on from the previous stretch.
    DateTime from = -1, to = 0;
    double units = 0, cost = 0;
    std::vector<std::pair<DateTime, DateTime>> stretches;
    double unitSum = 0;
    while (baseline.NextWorkStretch(s, from, to, units, cost)) {
        stretches.emplace_back(from, to);
        unitSum += units;
    }
    // Lunch and the night end a stretch, so one segment of 960 minutes gives four stretches of 240
    // minutes, with 4 units each.
    EXPECT_EQ(stretches, (std::vector<std::pair<DateTime, DateTime>>{{At(Monday, 8), At(Monday, 12)},
                                                                     {At(Monday, 13), At(Monday, 17)},
                                                                     {At(Monday + 1, 8), At(Monday + 1, 12)},
                                                                     {At(Monday + 1, 13), At(Monday + 1, 17)}}));
    EXPECT_DOUBLE_EQ(unitSum, 16.0);
}

TEST_F(DatedSpreadTest, NegativeAmountsReadAsZero)
{
    ASSERT_TRUE(baseline.AddPiece(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    // Writing the field directly bypasses the stored total, which would still say 8; it has to be
    // recomputed before it is read.
    baseline.First()->amount = -5.0;
    baseline.RecomputeTotalAmount();
    EXPECT_EQ(baseline.StoredTotalAmount(), 0.0);
    EXPECT_EQ(baseline.Total(false), 0.0);
    EXPECT_EQ(baseline.SumInRange(true, 0, At(Monday + 1, 0)), 0.0);
}

TEST_F(DatedSpreadTest, SplitWithoutWorkingTimeOnEitherSideGivesNoNotANumber)
{
    // A segment over a weekend holds no working time.
    ASSERT_TRUE(baseline.AddPiece(At(Monday + 5, 9), At(Monday + 6, 9), 4.0, &week, false, &pool, 1.0, 0.0));
    // Units are normally shared by working minutes, but here the whole segment has none, so a
    // plain share would be 0 / 0. The split must still keep the 4 units between its parts.
    ASSERT_TRUE(baseline.SplitAt(baseline.First(), At(Monday + 6, 0)));
    for (const DistributionSegment* s = baseline.First(); s; s = s->Next())
        EXPECT_FALSE(std::isnan(s->amount));
    EXPECT_DOUBLE_EQ(baseline.Total(true), 4.0);
    // The cut falls inside weekend time too, so the same division by zero working minutes has to
    // be avoided here.
    baseline.TruncateAt(At(Monday + 5, 12));
    for (const DistributionSegment* s = baseline.First(); s; s = s->Next())
        EXPECT_FALSE(std::isnan(s->amount));
}

TEST_F(DatedSpreadTest, CopySegmentsFromInternsCalendarsInTheOwnersPool)
{
    // This pool is local and is destroyed before the fixture's distribution. A copied segment that
    // still pointed into it would be left with a dangling calendar, which is why copying interns
    // the calendar in the owner's pool.
    TestPool other;
    DatedDistribution source(&owner);
    ASSERT_TRUE(source.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &other, 1.0, 0.0));
    owner.pool = &pool;
    ASSERT_TRUE(baseline.CopySegmentsFrom(source.First()));
    ASSERT_EQ(baseline.Count(), 1);
    EXPECT_EQ(baseline.First()->calendar, pool.FindById(1));
    // Ids count per pool, so both copies can have id 1; comparing the pointers shows that they are
    // different objects.
    EXPECT_NE(baseline.First()->calendar, source.First()->calendar);
    EXPECT_EQ(baseline.StoredTotalMinutes(), 480);
    EXPECT_EQ(baseline.StoredTotalAmount(), 8.0);
}

}  // namespace
