// Random sequences of segment operations on dated and remaining distributions: after every
// step the segments stay in time order without overlapping, and the stored totals equal the
// sums over the segments. Undoing every step brings back each earlier state.
#include "core/undo_manager.h"
#include "resource/distribution.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using namespace restest;

namespace {

// Edits distributions under an undo manager and compares them with text snapshots. Describe turns
// the segments and stored totals into a string, and ExpectInvariants walks the list, recomputes
// the totals and checks the order. The seeded test opens one undo group per step and keeps a
// snapshot after each, so Undo and Redo can be checked step by step against the same list. A
// second test with fixed data checks copying and rebasing. The distributions are locals of the
// test bodies and so are gone before TearDown drops the manager.
std::string Describe(const Distribution& d)
{
    std::string text;
    // Rates and calendars are left out and amounts are printed with six decimals, so two equal
    // texts mean equality only to that extent.
    for (const DistributionSegment* s = d.First(); s; s = s->Next())
        text += "[" + std::to_string(s->start) + "," + std::to_string(s->end) + "," + std::to_string(s->amount) + "]";
    return text + " minutes " + std::to_string(d.StoredTotalMinutes()) + " amount " +
           std::to_string(d.StoredTotalAmount());
}

// Uses EXPECT throughout, so one call reports every rule that is broken; the caller has to look at
// HasFailure to stop.
void ExpectInvariants(const Distribution& d, const std::string& step)
{
    int32_t minutes = 0;
    double amount = 0.0;
    const DistributionSegment* previous = nullptr;
    for (const DistributionSegment* s = d.First(); s; s = s->Next()) {
        // In a dated segment end is a point in time, in a remaining one it is a length: start 100
        // with end 50 reaches to 150.
        int32_t end = d.IsDated() ? s->end : s->start + s->end;
        EXPECT_LE(s->start, end) << step << " " << Describe(d);
        if (previous) {
            int32_t previousEnd = d.IsDated() ? previous->end : previous->start + previous->end;
            // Touching segments are fine: one may begin exactly where the last one ended.
            EXPECT_LE(previousEnd, s->start) << step << " " << Describe(d);
        }
        minutes += d.SegmentMinutes(s);
        amount += s->Amount();
        previous = s;
    }
    EXPECT_EQ(d.StoredTotalMinutes(), minutes) << step << " " << Describe(d);
    // Amounts are compared for dated distributions only, with a tolerance for the rounding that
    // builds up over many edits.
    if (d.IsDated()) {
        EXPECT_NEAR(d.StoredTotalAmount(), amount, 1e-6) << step << " " << Describe(d);
    }
    // FindPredecessor(nullptr) finds the last segment, so this catches a tail left behind by an
    // edit. It must hold for an empty list too.
    EXPECT_EQ(d.Tail(), d.FindPredecessor(nullptr)) << step;
}

// The parameter is the random seed. The last test uses this fixture through TEST_F and has no
// parameter, so SetUp and the members must not call GetParam.
class DistributionInvariantsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The flag is set again after construction so that it stands at 1 whatever the constructor
        // does with it. The random test needs all of its 150 groups kept.
        manager = std::make_unique<UndoManager>(levels, unlimited);
        unlimited = 1;  // keep every group of the test
    }
    void TearDown() override { manager.reset(); }

    int32_t levels = 0;
    uint8_t unlimited = 1;
    std::unique_ptr<UndoManager> manager;
    Calendar week = StandardCalendar(true, true);
    Calendar plain = StandardCalendar(false, false, "Plain");
    TestPool pool;
    TestOwner owner;
};

TEST_P(DistributionInvariantsTest, RandomOperationsKeepOrderAndTotalsAndUndoAll)
{
    std::mt19937 random{static_cast<uint32_t>(GetParam())};
    // A seed repeats its run with the same build. Another standard library may map the numbers
    // differently, and the order of several picks inside one expression is up to the compiler.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    owner.calendar = &week;
    owner.remainingStart = At(Monday, 8);
    DatedDistribution dated(&owner);
    RemainingDistribution remaining(&owner);
    // Element 0 is the empty state, so element i is the state after i steps.
    std::vector<std::string> datedStates{Describe(dated)}, remainingStates{Describe(remaining)};

    for (int step = 0; step < 150; ++step) {
        // A group is opened even if the operation turns out to change nothing, so that one Undo
        // always answers to one step.
        ASSERT_TRUE(manager->OpenGroup("Step", 0));
        const Calendar* calendar = pick(0, 3) == 0 ? &plain : &week;
        bool overtime = pick(0, 1) == 1;
        DateTime from = At(Monday + pick(0, 9), pick(0, 23), pick(0, 1) * 30);
        // The length runs from 0 to 3 * 720 + 4 * 60 = 2400, so empty ranges come up as well.
        DateTime to = from + pick(0, 3) * 720 + pick(0, 4) * 60;
        // Runs from -0.5 to 6.0. The add case turns a negative amount into 0, while the other
        // operations receive it as it is.
        double amount = pick(-1, 12) * 0.5;
        int32_t a = pick(0, 40) * 30, b = a + pick(0, 3) * 120;
        std::string what;
        switch (pick(0, 6)) {
        case 0:
            what = "spread";
            dated.Spread(from, to, amount, calendar, overtime, &pool, pick(1, 2), 3.0);
            remaining.Spread(a, b, amount, nullptr, false, nullptr, pick(1, 2), 0.0);
            break;
        case 1:
            what = "add piece";
            // The dated piece is added only if it starts at or after the end of the last segment,
            // since the time order is checked right after.
            if (!dated.Last() || dated.Last()->end <= from)
                dated.AddPiece(from, to, amount < 0 ? 0 : amount, calendar, overtime, &pool, 1.0, 0.0);
            remaining.AddPiece(a, b, amount < 0 ? 0 : amount, nullptr, false, nullptr, 1.0, 0.0);
            break;
        case 2:
            what = "split";
            // Looks for a segment with from strictly inside it and some working time. The loop
            // must stop after the split, which changes the list being walked.
            for (DistributionSegment* s = dated.First(); s; s = s->Next())
                if (s->start < from && from < s->end && dated.SegmentMinutes(s) > 0) {
                    dated.SplitAt(s, from);
                    break;
                }
            for (DistributionSegment* s = remaining.First(); s; s = s->Next())
                if (s->start < a && a < s->start + s->end) {
                    remaining.SplitAt(s, a);
                    break;
                }
            break;
        case 3:
            what = "truncate";
            // Half of the time the position goes in negated, so both signs are exercised. For a =
            // 0 they are the same call.
            dated.TruncateAt(pick(0, 1) ? from : -from);
            remaining.TruncateAt(pick(0, 1) ? a : -a);
            break;
        case 4:
            what = "limit";
            dated.LimitToAmount(amount * 4);
            remaining.LimitToAmount(amount * 4);
            break;
        case 5:
            what = "shift and limit minutes";
            remaining.ShiftOffsets(pick(-300, 300));
            remaining.LimitToMinutes(pick(0, 3000));
            dated.RemoveRange(from, to);
            break;
        default:
            what = "cost";
            dated.SetCostInRange(from, to, amount * 10);
            remaining.TruncateToAmount(amount * 3);
            break;
        }
        ExpectInvariants(dated, what + " step " + std::to_string(step));
        ExpectInvariants(remaining, what + " step " + std::to_string(step));
        datedStates.push_back(Describe(dated));
        remainingStates.push_back(Describe(remaining));
        // Stops at the first broken step, whose text names the operation. Later steps would only
        // repeat the damage.
        if (HasFailure())
            return;
    }
    // Counts down to 1, so the last Undo is compared with element 0, the empty state.
    for (std::size_t i = datedStates.size() - 1; i > 0; --i) {
        manager->Undo();
        ASSERT_EQ(Describe(dated), datedStates[i - 1]) << "undo back to step " << i - 1;
        ASSERT_EQ(Describe(remaining), remainingStates[i - 1]) << "undo back to step " << i - 1;
    }
    for (std::size_t i = 1; i < datedStates.size(); ++i) {
        manager->Redo();
        ASSERT_EQ(Describe(dated), datedStates[i]) << "redo of step " << i;
        ASSERT_EQ(Describe(remaining), remainingStates[i]) << "redo of step " << i;
    }
}

// Range leaves out its end, so the seeds are 1 to 24.
INSTANTIATE_TEST_SUITE_P(Seeds, DistributionInvariantsTest, ::testing::Range(1, 25));

// Work copied in from other assignments joins what a distribution holds in time order, and one
// undo takes the copies away together with the clear made before them.
TEST_F(DistributionInvariantsTest, CopiedAndRebasedSegmentsJoinInTimeOrderAndUndoWithTheClear)
{
    owner.calendar = &plain;
    owner.remainingStart = At(Monday, 8);
    DatedDistribution dated(&owner);
    RemainingDistribution remaining(&owner);
    ASSERT_TRUE(dated.Spread(At(Monday + 7, 8), At(Monday + 7, 17), 8.0, &plain, false, &pool, 1.0, 1.0));
    ASSERT_TRUE(remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 1.0, 0.0));
    const std::string datedBefore = Describe(dated), remainingBefore = Describe(remaining);

    // All four distributions are filled before the group opens, so the Undo below takes back only
    // the clear and the copies. The days interleave: later holds days 1 and 3, earlier holds days
    // 0 and 2.
    DatedDistribution later(&owner), earlier(&owner);
    ASSERT_TRUE(later.Spread(At(Monday + 1, 8), At(Monday + 1, 17), 8.0, &plain, false, &pool, 1.0, 1.0));
    ASSERT_TRUE(later.Spread(At(Monday + 3, 8), At(Monday + 3, 17), 4.0, &plain, false, &pool, 2.0, 2.0));
    ASSERT_TRUE(earlier.Spread(At(Monday, 8), At(Monday, 17), 2.0, &plain, false, &pool, 3.0, 3.0));
    ASSERT_TRUE(earlier.Spread(At(Monday + 2, 8), At(Monday + 2, 17), 1.0, &plain, false, &pool, 4.0, 4.0));

    ASSERT_TRUE(manager->OpenGroup("Roll up", 0));
    dated.Clear();
    remaining.Clear();
    // Copying the later days first makes the second copy put its segments before and between those
    // already there, which plain appending would get wrong.
    ASSERT_TRUE(dated.CopySegmentsFrom(later.First()));
    ASSERT_TRUE(dated.CopySegmentsFrom(earlier.First()));
    ASSERT_TRUE(remaining.RebaseFrom(later, owner, At(Monday, 8), 2, 0.0, 0.0));
    ASSERT_TRUE(remaining.RebaseFrom(earlier, owner, At(Monday, 8), 2, 0.0, 0.0));
    ExpectInvariants(dated, "copied");
    std::vector<DateTime> starts;
    for (const DistributionSegment* s = dated.First(); s; s = s->Next())
        starts.push_back(s->start);
    EXPECT_EQ(starts, (std::vector<DateTime>{At(Monday, 8), At(Monday + 1, 8), At(Monday + 2, 8), At(Monday + 3, 8)}));
    // 8 + 4 + 2 + 1.
    EXPECT_DOUBLE_EQ(dated.StoredTotalAmount(), 15.0);
    // Each piece from 8 to 17 counts 480 working minutes, the break left out.
    EXPECT_EQ(dated.StoredTotalMinutes(), 4 * 480);
    // Each rebased segment keeps its offset from the base date on the calendar it works on.
    std::vector<int32_t> offsets;
    for (const DistributionSegment* s = remaining.First(); s; s = s->Next()) {
        offsets.push_back(s->start);
        EXPECT_EQ(s->calendar, &plain);
    }
    // Offsets count working minutes from Monday at 8: day 1 is 480, day 3 is 1440, day 0 is 0 and
    // day 2 is 960. They stand in the order of the two RebaseFrom calls, not sorted by offset, so
    // ExpectInvariants is not applied to this distribution.
    EXPECT_EQ(offsets, (std::vector<int32_t>{480, 3 * 480, 0, 2 * 480}));
    EXPECT_EQ(remaining.StoredTotalMinutes(), 4 * 480);

    manager->Undo();
    EXPECT_EQ(Describe(dated), datedBefore);
    EXPECT_EQ(Describe(remaining), remainingBefore);
    manager->Redo();
    EXPECT_EQ(dated.Count(), 4);
    EXPECT_EQ(remaining.Count(), 4);
}

}  // namespace
