// Cutting an assignment's remaining work, switching its units mode, and the defaults of an
// assignment built without arguments.
#include "resource/value_kind.h"

#include "cost_fixture.h"

#include <vector>

using namespace costtest;

namespace {

class RemainingEdits : public CostFixture {
protected:
    struct Piece {
        int32_t offset;
        int32_t minutes;
        double units;
    };
    // The remaining work of an assignment (Ann's first, then Bob's), laid piece by piece.
    Assignment& Lay(int16_t mode, const std::vector<Piece>& pieces)
    {
        Assignment& a = first ? Assign(second, bob, 1.0) : Assign(first, ann, 1.0);
        a.remaining.Clear();
        a.unitsMode = mode;
        for (const Piece& p : pieces)
            EXPECT_TRUE(a.remaining.Spread(p.offset, p.offset + p.minutes, p.units, nullptr, false, nullptr, 0.0, 0.0));
        return a;
    }
    static std::vector<Piece> Pieces(const Assignment& a)
    {
        std::vector<Piece> pieces;
        for (const DistributionSegment* s = a.remaining.First(); s; s = s->Next())
            pieces.push_back({s->start, s->end, s->amount});
        return pieces;
    }
    static void ExpectPieces(const Assignment& a, const std::vector<Piece>& want)
    {
        std::vector<Piece> got = Pieces(a);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("segment " + std::to_string(i));
            EXPECT_EQ(got[i].offset, want[i].offset);
            EXPECT_EQ(got[i].minutes, want[i].minutes);
            EXPECT_DOUBLE_EQ(got[i].units, want[i].units);
        }
    }
};

TEST_F(RemainingEdits, ShorterRemainingWorkIsCutWithItsShareOfTheUnits)
{
    struct Case {
        const char* name;
        std::vector<Piece> before;
        int32_t minutes;
        std::vector<Piece> after;
        double remainingUnits;
    };
    const Case cases[] = {
        // 8 units over 480 minutes, cut to 240: half the minutes hold half the units.
        {"one piece cut in half", {{0, 480, 8.0}}, 240, {{0, 240, 4.0}}, 4.0},
        // 600 minutes of two pieces with a gap between: the second keeps 120 of its 480
        // minutes, a quarter of its 8 units.
        {"the cut in the second of two pieces", {{0, 480, 6.0}, {960, 480, 8.0}}, 600, {{0, 480, 6.0}, {960, 120, 2.0}},
         8.0},
        // Exactly the first piece's minutes: the second goes whole.
        {"the cut at the end of a piece", {{0, 480, 6.0}, {960, 480, 8.0}}, 480, {{0, 480, 6.0}}, 6.0},
        {"nothing left", {{60, 480, 8.0}}, 0, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Assignment& a = Lay(UnitsMode::Spreadsheet, c.before);
        a.SetRemainingMinutes(c.minutes);
        ExpectPieces(a, c.after);
        EXPECT_EQ(a.RemainingWorkMinutes(), c.minutes);
        EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), c.remainingUnits);
    }
}

TEST_F(RemainingEdits, EffortAndUniformKeepNoUnitsOnTheSegments)
{
    // 40 minutes at 0.1 a minute: Effort takes the 4 units as its fixed amount and the
    // segments keep none; back in Uniform the rate is 0.1 again and the segments still none.
    Assignment& a = Lay(UnitsMode::Uniform, {{0, 30, 3.0}, {60, 10, 1.0}});
    a.rate = 0.1;
    a.SetUnitsMode(UnitsMode::Effort);
    EXPECT_DOUBLE_EQ(a.fixedAmount, 4.0);
    ExpectPieces(a, {{0, 30, 0.0}, {60, 10, 0.0}});
    EXPECT_DOUBLE_EQ(a.remaining.StoredTotalAmount(), 0.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 4.0);
    a.SetUnitsMode(UnitsMode::Uniform);
    EXPECT_DOUBLE_EQ(a.rate, 0.1);
    ExpectPieces(a, {{0, 30, 0.0}, {60, 10, 0.0}});
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 4.0);

    // A spreadsheet of 6 and 2 units over 40 minutes to Uniform: rate 8 / 40, no amounts.
    Assignment& b = Lay(UnitsMode::Spreadsheet, {{0, 30, 6.0}, {60, 10, 2.0}});
    b.SetUnitsMode(UnitsMode::Uniform);
    EXPECT_DOUBLE_EQ(b.rate, 0.2);
    ExpectPieces(b, {{0, 30, 0.0}, {60, 10, 0.0}});
    EXPECT_DOUBLE_EQ(b.GetValue(ValueKind::Remaining, true), 8.0);
    // And a spreadsheet to Effort: the fixed amount is their sum.
    b.SetUnitsMode(UnitsMode::Spreadsheet);
    ExpectPieces(b, {{0, 30, 6.0}, {60, 10, 2.0}});
    b.SetUnitsMode(UnitsMode::Effort);
    EXPECT_DOUBLE_EQ(b.fixedAmount, 8.0);
    ExpectPieces(b, {{0, 30, 0.0}, {60, 10, 0.0}});
}

TEST_F(RemainingEdits, ADefaultBuiltAssignmentNamesTheResourcePrototype)
{
    ASSERT_TRUE(CreateResourcePrototypes());
    Resource* prototype = GetResourcePrototypes().templateRecord;
    ASSERT_NE(prototype, nullptr);
    {
        Assignment a(task.get());
        EXPECT_EQ(a.resource, prototype);
        EXPECT_EQ(a.RelatedRecord(), prototype);
        EXPECT_EQ(a.task, task.get());
        EXPECT_EQ(a.unitsMode, UnitsMode::Uniform);
        EXPECT_DOUBLE_EQ(a.rate, 1.0);
        EXPECT_EQ(a.workUnit, 1);
        EXPECT_EQ(a.ratePeriodUnit, 2);
        EXPECT_EQ(a.actualStart, -1);
        EXPECT_EQ(a.completedThrough, 0);
        EXPECT_EQ(a.baselineStart, -1);
        EXPECT_EQ(a.baselineFinish, -1);
    }
    DestroyResourcePrototypes();
}

}  // namespace
