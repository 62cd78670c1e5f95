// Remaining distributions: working-minute offsets from the task's remaining start.
#include "resource/distribution.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace restest;

namespace {

// Binds one undated distribution to a task that starts Monday 08:00 on the week calendar. The
// dates expected below come from that pair: a working day is 08:00 to 12:00 and 13:00 to 17:00,
// 480 minutes, and Wednesday has no work. Changing the calendar or the start moves nearly every
// expected date.
class RemainingSpreadTest : public ::testing::Test {
protected:
    RemainingSpreadTest()
    {
        owner.calendar = &week;
        owner.remainingStart = At(Monday, 8);
    }

    // Walks the segments and adds up their lengths, as an independent check on the stored total,
    // which has to stay right through cuts and joins. In a remaining distribution `end` holds a
    // duration in minutes, not an end offset, so it can be summed directly.
    static int32_t DurationSum(const Distribution& d)
    {
        int32_t sum = 0;
        for (const DistributionSegment* s = d.First(); s; s = s->Next())
            sum += s->end;
        return sum;
    }

    // Declaration order matters: the owner keeps a pointer to the calendar and the distribution
    // one to the owner, so they are destroyed in the reverse order. The constructor body fills in
    // the owner after the distribution has already been built on it.
    Calendar week = StandardCalendar(true, true);
    TestOwner owner;
    RemainingDistribution remaining{&owner};
};

TEST_F(RemainingSpreadTest, SpreadKeepsOffsetsAndOnlyTotalMinutes)
{
    // Spread takes a start and an end offset, while a Piece lists start, duration and amount. The
    // two look alike here only because the piece starts at 0.
    ASSERT_TRUE(remaining.Spread(0, 960, 16.0, nullptr, false, nullptr, 0.0, 0.0));
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{0, 960, 16.0}}));
    EXPECT_EQ(remaining.StoredTotalMinutes(), 960);
    EXPECT_EQ(remaining.StoredTotalAmount(), 0.0) << "the remaining class leaves the total amount alone";
    EXPECT_DOUBLE_EQ(remaining.Total(true), 16.0);
    EXPECT_GE(owner.changes, 1);
    // The segment carries no calendar of its own, so its dates have to be worked out from the
    // owner.
    EXPECT_EQ(remaining.First()->calendar, nullptr);
}

TEST_F(RemainingSpreadTest, SegmentDatesFollowTheTaskOnItsCalendar)
{
    ASSERT_TRUE(remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    // The amount differs from the first piece's on purpose: at an equal rate the two touching
    // pieces would join and there would be no second segment to date.
    ASSERT_TRUE(remaining.Spread(480, 960, 4.0, nullptr, false, nullptr, 0.0, 0.0));
    const DistributionSegment* second = remaining.First()->Next();
    ASSERT_NE(second, nullptr);
    // Offset 480 from Monday 08:00 is Monday 17:00; its work starts Tuesday 08:00.
    EXPECT_EQ(remaining.SegmentStart(second), At(Monday + 1, 8));
    EXPECT_EQ(remaining.SegmentEnd(second), At(Monday + 1, 17));
    // The task moves: the segments move with it, unchanged.
    owner.remainingStart = At(Monday + 1, 8);
    // From Tuesday 08:00, offset 480 is Tuesday 17:00, and the next working minute is Thursday
    // 08:00. No segment is rewritten for this, as the dates are derived from the owner at each
    // call.
    EXPECT_EQ(remaining.SegmentStart(second), At(Monday + 3, 8)) << "Wednesday is a holiday";
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{0, 480, 8.0}, {480, 480, 4.0}}));
}

TEST_F(RemainingSpreadTest, SplitAtAnOffsetSharesByDuration)
{
    ASSERT_TRUE(remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(remaining.SplitAt(remaining.First(), 120));
    // The amount is shared by minutes: 8 x 120 / 480 = 2 stays in front and 6 goes behind. The
    // total minutes must not change.
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{0, 120, 2.0}, {120, 360, 6.0}}));
    EXPECT_EQ(remaining.StoredTotalMinutes(), 480);
}

TEST_F(RemainingSpreadTest, SpreadJoinsEqualNeighboursAndCutsOverlaps)
{
    ASSERT_TRUE(remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(remaining.Spread(960, 1440, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    // Fills the gap at the same rate, 8 per 480 minutes, so it joins with the neighbour on both
    // sides and three pieces become one of 24.
    ASSERT_TRUE(remaining.Spread(480, 960, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{0, 1440, 24.0}}));
    EXPECT_EQ(remaining.StoredTotalMinutes(), 1440);
    // Replacing the middle with another rate of work cuts the segment in three.
    ASSERT_TRUE(remaining.Spread(240, 720, 2.0, nullptr, false, nullptr, 0.0, 0.0));
    // The old segment held 24 over 1440 minutes. Its 240 minutes in front keep 24 x 240 / 1440 = 4
    // and the 720 behind keep 12. The last piece reads {720, 720} because its duration happens to
    // equal its start.
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{0, 240, 4.0}, {240, 480, 2.0}, {720, 720, 12.0}}));
    EXPECT_EQ(remaining.StoredTotalMinutes(), DurationSum(remaining));
    // A joined successor moves back over the new piece.
    ASSERT_TRUE(remaining.Spread(700, 720, 20.0 / 60.0, nullptr, false, nullptr, 0.0, 0.0));
    // The new piece has a rate of 1/60 a minute, the same as 12 over 720, so it joins the last
    // segment: start 700, duration 20 + 720 = 740. The middle piece loses those 20 minutes, which
    // leaves the total at 240 + 460 + 740 = 1440.
    EXPECT_EQ(remaining.Last()->start, 700);
    EXPECT_EQ(remaining.Last()->end, 740);
    EXPECT_EQ(remaining.StoredTotalMinutes(), DurationSum(remaining));
}

TEST_F(RemainingSpreadTest, AddPieceAddsOnTopAndFillsGaps)
{
    ASSERT_TRUE(remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(remaining.Spread(960, 1440, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    // 1 unit per minute over 240..1200 on top of what is there.
    ASSERT_TRUE(remaining.AddPiece(240, 1200, 960.0, nullptr, false, nullptr, 0.0, 0.0));
    // The added 960 units are cut at the existing borders. Over 240..480 they add 240 to the 4
    // already there, the gap 480..960 gets a segment of its own with 480, and 960..1200 again
    // becomes 4 + 240. The ends outside the range keep 4 each.
    EXPECT_EQ(
        PiecesOf(remaining),
        (std::vector<Piece>{
            {0, 240, 4.0}, {240, 240, 4.0 + 240.0}, {480, 480, 480.0}, {960, 240, 4.0 + 240.0}, {1200, 240, 4.0}}));
    EXPECT_EQ(remaining.StoredTotalMinutes(), 1440);
    EXPECT_DOUBLE_EQ(remaining.Total(true), 16.0 + 960.0);
    // A point piece adds to the point at its offset, or makes one.
    ASSERT_TRUE(remaining.AddPiece(1440, 1440, 1.0, nullptr, false, nullptr, 0.0, 0.0));
    // The second point at the same offset must not make another segment: the amounts add to 3 and
    // the duration stays 0.
    ASSERT_TRUE(remaining.AddPiece(1440, 1440, 2.0, nullptr, false, nullptr, 0.0, 0.0));
    EXPECT_EQ(remaining.Last()->start, 1440);
    EXPECT_EQ(remaining.Last()->end, 0);
    EXPECT_EQ(remaining.Last()->amount, 3.0);
}

TEST_F(RemainingSpreadTest, AddPieceMergesTheFirstEqualTouchingPair)
{
    ASSERT_TRUE(remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    // Unlike the overlap case, this piece only touches the first one. Both carry 8 over 480
    // minutes, so they end as one segment.
    ASSERT_TRUE(remaining.AddPiece(480, 960, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{0, 960, 16.0}}));
}

TEST_F(RemainingSpreadTest, TruncateAtCutsToWholeUnitsAndKeepsPointsForANegativePoint)
{
    ASSERT_TRUE(remaining.Spread(0, 480, 7.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(remaining.Spread(480, 960, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    // The point sits on the border of the two segments, which is the one place where the sign of
    // the cut below makes a difference.
    ASSERT_TRUE(remaining.AddPiece(480, 480, 1.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_EQ(remaining.Count(), 3);
    // TruncateAt changes the distribution in place, so the second cut needs its own copy of the
    // three segments.
    RemainingDistribution copy(&owner);
    ASSERT_TRUE(copy.CopyFrom(remaining, nullptr));

    // The negative value cuts at offset 480 but keeps a point lying exactly there. The segment
    // that starts at 480 goes.
    remaining.TruncateAt(-480);
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{0, 480, 7.0}, {480, 0, 1.0}}));
    copy.TruncateAt(200);
    // 7 x 200 / 480 = 2.92 rounds to a whole 3.
    EXPECT_EQ(PiecesOf(copy), (std::vector<Piece>{{0, 200, 3.0}}));
    EXPECT_EQ(copy.StoredTotalMinutes(), 200);
}

TEST_F(RemainingSpreadTest, TruncateAndLimitToAmountAndMinutes)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*operation)(RemainingDistribution&);
        // With 3 units in each segment, an amount of 5 keeps the first whole and 2 of the second,
        // which takes 480 x 2 / 3 = 320 minutes. A limit of 600 minutes shortens the second
        // segment to 120 but leaves its amount at 3, so the minute limit does not scale the
        // amount. A limit of zero leaves no segments.
        std::vector<Piece> expected;
    } cases[] = {
        {"truncate to 5", [](RemainingDistribution& d) { d.TruncateToAmount(5.0); }, {{0, 480, 3.0}, {480, 320, 2.0}}},
        {"limit to 5", [](RemainingDistribution& d) { d.LimitToAmount(5.0); }, {{0, 480, 3.0}, {480, 320, 2.0}}},
        {"limit to 0", [](RemainingDistribution& d) { d.LimitToAmount(0.0); }, {}},
        {"minutes 600", [](RemainingDistribution& d) { d.LimitToMinutes(600); }, {{0, 480, 3.0}, {480, 120, 3.0}}},
        {"minutes 0", [](RemainingDistribution& d) { d.LimitToMinutes(0); }, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh owner and distribution, because the operations cut in
        // place and would otherwise build on each other.
        TestOwner o;
        RemainingDistribution d(&o);
        // The three pieces touch and have the same rate. Passing a different `i` for each keeps
        // them from joining, so the cuts meet real segment borders.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(d.Spread(480 * i, 480 * (i + 1), 3.0, nullptr, false, nullptr, i, 0.0));
        c.operation(d);
        EXPECT_EQ(PiecesOf(d), c.expected) << c.what;
        EXPECT_EQ(d.StoredTotalMinutes(), DurationSum(d)) << c.what;
    }
}

TEST_F(RemainingSpreadTest, ShiftOffsetsMovesAndCutsAtZero)
{
    ASSERT_TRUE(remaining.Spread(0, 240, 4.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(remaining.Spread(480, 960, 8.0, nullptr, false, nullptr, 1.0, 0.0));
    remaining.ShiftOffsets(60);
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{60, 240, 4.0}, {540, 480, 8.0}}));
    // The first segment would lie at -540..-300 and is dropped whole. The second would start at
    // -60, so it loses 60 minutes and keeps 8 x 420 / 480 = 7 units from offset 0.
    remaining.ShiftOffsets(-600);
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{0, 420, 7.0}}));
    EXPECT_EQ(remaining.StoredTotalMinutes(), 420);
}

TEST_F(RemainingSpreadTest, OffsetAtMinutesAndDateAtAmount)
{
    ASSERT_TRUE(remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(remaining.AddPiece(0, 0, 1.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_EQ(remaining.Count(), 2);
    EXPECT_EQ(remaining.First()->end, 0) << "the point comes first";
    EXPECT_EQ(remaining.OffsetAtMinutes(120), 120);
    // Asking for more minutes than the distribution holds gives the end of the work, 480, not an
    // offset past it.
    EXPECT_EQ(remaining.OffsetAtMinutes(900), 480);
    EXPECT_EQ(remaining.DateAtAmount(1.0), 0) << "the whole point at 0 negates to 0";
    // The point at 0 supplies the first unit. The other 4 are half of the segment's 8, reached
    // after 240 of its 480 minutes.
    EXPECT_EQ(remaining.DateAtAmount(5.0), 240);
    EXPECT_EQ(remaining.EndBefore(300), 300);
    EXPECT_EQ(remaining.MinutesInRange(100, 200, nullptr, false), 100);
}

TEST_F(RemainingSpreadTest, CostUsesTheResourceRateAndSplitsOvertime)
{
    owner.regularRate = 2.0;
    owner.overtimeRate = 3.0;
    ASSERT_TRUE(remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    // Total(true) gives the amount and Total(false) the cost: 8 units at the regular rate of 2.
    EXPECT_DOUBLE_EQ(remaining.Total(false), 16.0);
    // With the task's overtime on, 600 minutes of a day hold 120 overtime minutes.
    owner.overtime = true;
    RemainingDistribution withOvertime(&owner);
    ASSERT_TRUE(withOvertime.Spread(0, 600, 600.0, nullptr, false, nullptr, 0.0, 0.0));
    // Ten hours from 08:00 with the lunch hour left out end at 19:00, two hours past the regular
    // day.
    EXPECT_EQ(withOvertime.SegmentEnd(withOvertime.First()), At(Monday, 19));
    // The amount is one unit a minute, so 480 units are priced at the regular rate and the 120
    // after 17:00 at the overtime rate: 960 + 360 = 1320.
    EXPECT_DOUBLE_EQ(withOvertime.Total(false), 480.0 * 2.0 + 120.0 * 3.0);
}

TEST_F(RemainingSpreadTest, UnspreadDistributionSumsTheFixedAmountAtTheRemainingStart)
{
    // Nothing is spread in this test, so the sums have to come from the owner's fixed amount,
    // placed as a point at the remaining start.
    owner.fixedAmount = 5.0;
    owner.regularRate = 4.0;
    EXPECT_TRUE(remaining.IsUnspread());
    // A negative end includes the end moment itself. The amount lies exactly at Monday 08:00, so
    // it is counted here and left out below, where the same end is positive.
    EXPECT_DOUBLE_EQ(remaining.SumInRange(true, At(Monday, 0), -At(Monday, 8)), 5.0);
    EXPECT_DOUBLE_EQ(remaining.SumInRange(false, At(Monday, 0), -At(Monday, 8)), 20.0);
    EXPECT_DOUBLE_EQ(remaining.SumInRange(true, At(Monday, 0), At(Monday, 8)), 0.0);
    // A start of -1 begins a new walk. The walk then keeps its place in `from` and `to`, so both
    // have to be passed on unchanged between calls.
    DateTime from = -1, to = 0;
    double units = 0, cost = 0;
    ASSERT_TRUE(remaining.NextWorkStretch(nullptr, from, to, units, cost));
    EXPECT_EQ(from, At(Monday, 8));
    EXPECT_EQ(units, 5.0);
    // The fixed amount is handed out once, and the second call ends the walk.
    EXPECT_FALSE(remaining.NextWorkStretch(nullptr, from, to, units, cost));
}

TEST_F(RemainingSpreadTest, IsUnspreadCases)
{
    // One segment without duration still counts as unspread when its amount is zero or negative. A
    // positive amount or any duration makes it spread.
    struct Case {
        int32_t start, end;
        double amount;
        bool unspread;
    } cases[] = {{0, 0, 0.0, true}, {0, 0, -1.0, true}, {0, 0, 1.0, false}, {0, 10, 0.0, false}};
    for (const Case& c : cases) {
        RemainingDistribution d(&owner);
        // The field `end` is a duration in this table, as in the segments, so it is added to the
        // start to give the offset AddPiece expects.
        ASSERT_TRUE(d.AddPiece(c.start, c.start + c.end, c.amount, nullptr, false, nullptr, 0.0, 0.0));
        EXPECT_EQ(d.IsUnspread(), c.unspread) << c.end << " " << c.amount;
    }
    RemainingDistribution two(&owner);
    ASSERT_TRUE(two.AddPiece(0, 0, 0.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(two.AddPiece(10, 10, 0.0, nullptr, false, nullptr, 0.0, 0.0));
    // Two empty points are not unspread, although one alone is: the number of segments counts too.
    EXPECT_FALSE(two.IsUnspread());
}

TEST_F(RemainingSpreadTest, RebaseFromCountsOffsetsOnTheSourceCalendar)
{
    TestPool pool;
    DatedDistribution baseline(&owner);
    // A dated distribution takes dates where the remaining one takes offsets, and each of its
    // segments carries a calendar. Tuesday holds 480 minutes and Thursday morning 240, so 720 in
    // all.
    ASSERT_TRUE(baseline.Spread(At(Monday + 1, 8), At(Monday + 1, 17), 8.0, &week, false, &pool, 0.0, 0.0));
    ASSERT_TRUE(baseline.Spread(At(Monday + 3, 8), At(Monday + 3, 12), 2.0, &week, false, &pool, 1.0, 0.0));
    // Mode 0 gives minutes times the 0.5 passed in: 240 and 120. Mode 1 shares the 12.0 by
    // minutes: 8 and 4. Mode 2 keeps the source amounts: 8 and 2. The first segment gets 8 in both
    // of the last two modes, so only the second tells them apart.
    struct Case {
        int16_t mode;
        double first, second;
    } cases[] = {{0, 480 * 0.5, 240 * 0.5}, {1, 12.0 * 480 / 720, 12.0 * 240 / 720}, {2, 8.0, 2.0}};
    for (const Case& c : cases) {
        RemainingDistribution d(&owner);
        ASSERT_TRUE(d.RebaseFrom(baseline, owner, At(Monday, 8), c.mode, 0.5, 12.0));
        ASSERT_EQ(d.Count(), 2);
        // Offsets count working minutes from Monday 08:00: Tuesday 08:00 is one day on, 480, and
        // Thursday 08:00 is two, 960.
        EXPECT_EQ(d.First()->start, 480);
        EXPECT_EQ(d.First()->end, 480);
        EXPECT_EQ(d.Last()->start, 960) << "Wednesday is a holiday";
        EXPECT_DOUBLE_EQ(d.First()->amount, c.first) << c.mode;
        EXPECT_DOUBLE_EQ(d.Last()->amount, c.second) << c.mode;
        EXPECT_EQ(d.StoredTotalMinutes(), 720);
    }
    // An Effort source without minutes puts the whole amount on the first segment.
    DatedDistribution points(&owner);
    ASSERT_TRUE(points.AddPiece(At(Monday + 5, 9), At(Monday + 5, 9), 1.0, &week, false, &pool, 0.0, 0.0));
    RemainingDistribution d(&owner);
    // Sharing by minutes has nothing to divide by here, since the only source segment is a point.
    ASSERT_TRUE(d.RebaseFrom(points, owner, At(Monday, 8), 1, 0.5, 12.0));
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.First()->amount, 12.0);
}

TEST_F(RemainingSpreadTest, SplitOfASegmentWithoutDurationChangesNothing)
{
    ASSERT_TRUE(remaining.AddPiece(100, 100, 3.0, nullptr, false, nullptr, 0.0, 0.0));
    // The split reports success even though there is nothing to divide, so a caller can't take
    // true to mean that a second segment exists.
    ASSERT_TRUE(remaining.SplitAt(remaining.First(), 100));
    EXPECT_EQ(PiecesOf(remaining), (std::vector<Piece>{{100, 0, 3.0}}));
}

}  // namespace

namespace {

TEST_F(RemainingSpreadTest, WorkStretchesAndWorkInRangeUseTheAssignmentCalendar)
{
    ASSERT_TRUE(remaining.Spread(240, 960, 12.0, nullptr, false, nullptr, 0.0, 0.0));
    const DistributionSegment* s = remaining.First();
    // Offset 240 from Monday 08:00 is the end of the morning: the work starts after lunch and
    // its 720 minutes run to Tuesday evening.
    EXPECT_EQ(remaining.SegmentStart(s), At(Monday, 13));
    // The 720 minutes are 240 on Monday afternoon and 480 on Tuesday.
    EXPECT_EQ(remaining.SegmentEnd(s), At(Monday + 1, 17));
    DateTime from = -1, to = 0;
    double units = 0, cost = 0, sum = 0;
    int stretches = 0;
    while (remaining.NextWorkStretch(s, from, to, units, cost)) {
        ++stretches;
        sum += units;
    }
    EXPECT_EQ(stretches, 3);  // Monday afternoon, Tuesday morning and afternoon
    // Each stretch holds 240 minutes and so 4 units. The sum is compared with a tolerance because
    // the shares are floating-point.
    EXPECT_NEAR(sum, 12.0, 1e-9);
    EXPECT_TRUE(remaining.HasWorkInRange(At(Monday, 12), At(Monday, 14), true));
    EXPECT_FALSE(remaining.HasWorkInRange(At(Monday, 12), At(Monday, 13), true)) << "lunch holds no work";
    EXPECT_TRUE(remaining.HasWorkInRange(At(Monday, 12, 30), At(Monday, 13, 30), false));
    // The work ends at Tuesday 17:00, so a range that begins at that very moment holds none of it.
    EXPECT_FALSE(remaining.HasWorkInRange(At(Monday + 1, 17), At(Monday + 2, 0), false));
}

TEST_F(RemainingSpreadTest, AWalkOfSpansDatesTheStretchesOfTheWalkThatPricesThem)
{
    ASSERT_TRUE(remaining.Spread(240, 960, 12.0, nullptr, false, nullptr, 0.0, 0.0));
    const DistributionSegment* s = remaining.First();
    std::vector<std::pair<DateTime, DateTime>> priced;
    DateTime from = -1, to = 0;
    double units = 0, cost = 0;
    while (remaining.NextWorkStretch(s, from, to, units, cost))
        priced.emplace_back(from, to);
    std::vector<std::pair<DateTime, DateTime>> spans;
    // Both values are reset because they still hold the last stretch of the first walk, and the
    // second would go on from there instead of starting over.
    from = -1;
    to = 0;
    while (remaining.NextWorkSpan(s, from, to))
        spans.emplace_back(from, to);
    EXPECT_EQ(spans, (std::vector<std::pair<DateTime, DateTime>>{{At(Monday, 13), At(Monday, 17)},
                                                                 {At(Monday + 1, 8), At(Monday + 1, 12)},
                                                                 {At(Monday + 1, 13), At(Monday + 1, 17)}}));
    EXPECT_EQ(spans, priced);
}

// A walk over the segments one after another may keep each one's end between its spans; the
// end kept for one segment is never the next one's.
TEST_F(RemainingSpreadTest, AWalkThatKeepsEachSegmentsEndDatesTheSameSpans)
{
    ASSERT_TRUE(remaining.Spread(240, 960, 12.0, nullptr, false, nullptr, 0.0, 0.0));
    // The gap from 960 to 1440 and the lower rate keep this a separate segment, so the walk has to
    // pass from one segment's end to another's.
    ASSERT_TRUE(remaining.Spread(1440, 2400, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_NE(remaining.First()->Next(), nullptr);
    // The same `knownEnd` is handed to every segment in turn, which is where an end left over from
    // the first could cut the second short. With null nothing is kept, and that walk serves as the
    // reference.
    const auto walk = [this](DateTime* knownEnd) {
        std::vector<std::pair<DateTime, DateTime>> spans;
        for (const DistributionSegment* s = remaining.First(); s; s = s->Next()) {
            DateTime from = -1, to = 0;
            while (remaining.NextWorkSpan(s, from, to, knownEnd))
                spans.emplace_back(from, to);
        }
        return spans;
    };
    DateTime keptEnd = -1;
    const std::vector<std::pair<DateTime, DateTime>> kept = walk(&keptEnd);
    EXPECT_EQ(kept, walk(nullptr));
    const DistributionSegment* second = remaining.First()->Next();
    ASSERT_EQ(kept.size(), 3u + 4u) << "Monday afternoon to Tuesday, then two more days";
    // The first segment gives three spans, so index 3 is the first span of the second.
    EXPECT_EQ(kept[3].first, remaining.SegmentStart(second));
    EXPECT_EQ(kept.back().second, remaining.SegmentEnd(second)) << "the second segment is walked to its own end";
    // After the walk the kept value belongs to the last segment walked.
    EXPECT_EQ(keptEnd, remaining.SegmentEnd(second));
}

TEST_F(RemainingSpreadTest, SetSegmentMinutesMovesTheTotals)
{
    ASSERT_TRUE(remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    // The return value is the new content of the segment's `end`: a duration here, but a date for
    // the dated distribution below.
    EXPECT_EQ(remaining.SetSegmentMinutes(remaining.First(), 300), 300);
    EXPECT_EQ(remaining.StoredTotalMinutes(), 300);
    TestPool pool;
    DatedDistribution dated(&owner);
    ASSERT_TRUE(dated.Spread(At(Monday, 8), At(Monday, 17), 8.0, &week, false, &pool, 1.0, 0.0));
    // Of the 600 minutes, 480 fill Monday and 120 run on to Tuesday 10:00.
    EXPECT_EQ(dated.SetSegmentMinutes(dated.First(), 600), At(Monday + 1, 10));
    EXPECT_EQ(dated.StoredTotalMinutes(), 600);
}

}  // namespace
