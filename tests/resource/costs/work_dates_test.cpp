// Where the remaining work lies: its finish for a start, its start for a finish, its first
// working minute, its end moved to a date, and the progress points within it.
#include "resource/segment_time.h"
#include "resource/value_kind.h"

#include "cost_fixture.h"

using namespace costtest;

namespace {

class WorkDatesTest : public CostFixture {};

TEST_F(WorkDatesTest, FinishForAStartAndStartForAFinish)
{
    Assignment& a = Assign(first, ann, 1.0);
    EXPECT_EQ(a.RemainingFinish(At(Monday, 8)), At(Monday + 4, 17));
    EXPECT_EQ(a.RemainingFinish(At(Monday + 1, 8)), At(Monday + 7, 17));
    // One segment at offset 60 lasting 120 minutes: it must start 180 working minutes before.
    a.remaining.Clear();
    ASSERT_TRUE(a.remaining.AddPiece(60, 180, 120.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_EQ(a.remaining.First()->start, 60);
    ASSERT_EQ(a.remaining.First()->end, 120);
    EXPECT_EQ(a.StartForFinish(At(Monday + 4, 17)), At(Monday + 4, 14));
    EXPECT_EQ(a.FirstWorkStart(At(Monday, 8), false), At(Monday, 9));
    EXPECT_EQ(a.WorkStartAtOrAfter(At(Monday, 12, 30), false), At(Monday, 13));
}

TEST_F(WorkDatesTest, UnspreadWorkFinishesWhereItStarts)
{
    Assignment& a = Assign(first, ann, 1.0);
    a.remaining.Clear();
    const DateTime saturday = At(Monday + 5, 10);
    EXPECT_EQ(a.RemainingFinish(saturday), saturday);
    EXPECT_EQ(a.StartForFinish(saturday), saturday);
    EXPECT_EQ(a.FirstWorkStart(saturday, false), -1) << "a resource without work does not work";
    // An effort kept without segments ends at the normalised start.
    a.unitsMode = UnitsMode::Effort;
    a.fixedAmount = 8.0;
    EXPECT_EQ(a.RemainingFinish(saturday), At(Monday + 7, 8));
    EXPECT_EQ(a.FirstWorkStart(saturday, false), At(Monday + 7, 8));
    // Its latest start for a finish inside a break is the end of the last working minute.
    EXPECT_EQ(a.StartForFinish(At(Monday, 12, 30)), At(Monday, 12));
}

TEST_F(WorkDatesTest, TheEndMovedToADate)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Before the end: cut on Wednesday evening.
    a.SetFinish(At(Monday + 2, 17), false);
    EXPECT_EQ(a.RemainingWorkMinutes(), 1440);
    // After it: grown to the next Tuesday evening.
    a.SetFinish(At(Monday + 8, 17), false);
    EXPECT_EQ(a.RemainingWorkMinutes(), 3360);
    EXPECT_DOUBLE_EQ(a.GetValue(4, true), 3360.0);
    // No remaining minutes, then more: the new piece starts at offset 0.
    a.SetRemainingMinutes(0);
    EXPECT_EQ(a.RemainingWorkMinutes(), 0);
    a.SetRemainingMinutes(120);
    ASSERT_NE(a.remaining.First(), nullptr);
    EXPECT_EQ(a.remaining.First()->start, 0);
    EXPECT_EQ(a.RemainingFinish(At(Monday, 8)), At(Monday, 10));
}

TEST_F(WorkDatesTest, LongerWorkCarriesUnitsByTheUnitsMode)
{
    // Each assignment holds 100 units over its first 480 minutes at a rate of 0.5 a minute,
    // then gets 480 minutes more.
    struct Case {
        const char* name;
        int16_t mode;
        std::vector<restest::Piece> pieces;
        double units;
    } cases[] = {
        // The added day at the rate: 240 units.
        {"spreadsheet", UnitsMode::Spreadsheet, {{0, 480, 100.0}, {480, 480, 240.0}}, 340.0},
        // Units follow the minutes: 960 x 0.5 (the segments' own amounts are not read).
        {"uniform", UnitsMode::Uniform, {}, 480.0},
        // The fixed amount stays, shared over all the minutes.
        {"effort", UnitsMode::Effort, {{0, 480, 50.0}, {480, 480, 50.0}}, 100.0},
    };
    for (const Case& c : cases) {
        first =
            std::make_unique<Assignment>(ann, c.mode, 0.5, c.mode == UnitsMode::Effort ? 100.0 : 0.0, 1, task.get());
        Assignment& a = *first;
        a.task = task.get();
        ASSERT_TRUE(a.remaining.Spread(0, 480, 100.0, nullptr, false, nullptr, 0.0, 0.0));
        a.SetRemainingMinutes(960);
        if (!c.pieces.empty()) {
            EXPECT_EQ(restest::PiecesOf(a.remaining), c.pieces) << c.name;
        }
        EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), c.units) << c.name;
        EXPECT_EQ(a.RemainingWorkMinutes(), 960) << c.name;
        a.ClearDistributions();
    }
}

TEST_F(WorkDatesTest, ProgressPointsWithinTheWork)
{
    Assignment& a = Assign(first, ann, 1.0);
    // The work begins at once: the point is the negated start.
    EXPECT_EQ(a.CompletedThroughAt(At(Monday, 8)), -At(Monday, 8));
    // A task progress point inside the work is also this assignment's.
    EXPECT_EQ(a.CompletedThroughForDate(At(Monday + 1, 12)), At(Monday + 1, 12));
    // Work starting a day later.
    a.ShiftRemaining(480);
    EXPECT_EQ(a.CompletedThroughAt(At(Monday, 8)), -At(Monday + 1, 8));
    DateTime spanStart = 0, spanEnd = 0;
    EXPECT_EQ(a.SegmentSpan(true, a.remaining.First(), spanStart, spanEnd, -1), At(Monday + 5 + 2, 17));
    EXPECT_EQ(spanStart, At(Monday + 1, 8));
    // Progress through Tuesday: only Tuesday held work, so the actual work is Tuesday's, and
    // the earliest actual work after Monday 12:30 is Tuesday 08:00, after Tuesday 12:30 13:00.
    a.SplitAtProgress(At(Monday, 8), At(Monday + 1, 17));
    task->remainingStart = At(Monday + 2, 8);
    EXPECT_DOUBLE_EQ(a.GetValue(5, true), 480.0);
    EXPECT_EQ(a.ActualWorkStartAfter(At(Monday, 12, 30)), At(Monday + 1, 8));
    EXPECT_EQ(a.ActualWorkStartAfter(At(Monday + 1, 12, 30)), At(Monday + 1, 13));
    EXPECT_EQ(a.ActualWorkStartAfter(At(Monday + 1, 17)), At(Monday + 2, 8)) << "none after it: the remaining start";
}

}  // namespace

namespace {

TEST_F(WorkDatesTest, UnitsOfARemainingSegment)
{
    Assignment& a = Assign(first, ann, 0.5);
    const DistributionSegment* s = a.remaining.First();
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(a.RemainingSegmentUnits(true, s), 1200.0);
    EXPECT_DOUBLE_EQ(a.RemainingSegmentUnits(false, s), s->Amount());
    DateTime start = At(Monday, 8), end = At(Monday + 4, 17);
    // Tuesday at a rate of 2 per minute, or Tuesday's share of the segment's own units.
    EXPECT_DOUBLE_EQ(a.RemainingSegmentUnitsInRange(s, start, end, At(Monday + 1, 0), At(Monday + 2, 0), 2.0), 960.0);
    EXPECT_DOUBLE_EQ(a.RemainingSegmentUnitsInRange(s, start, end, At(Monday + 1, 0), At(Monday + 2, 0), -1.0),
                     s->Amount() / 5);
    a.unitsMode = UnitsMode::Effort;
    a.fixedAmount = 100.0;
    EXPECT_DOUBLE_EQ(a.RemainingSegmentUnits(true, s), 100.0);
    EXPECT_DOUBLE_EQ(a.RemainingSegmentUnits(true, nullptr), 100.0);
    EXPECT_EQ(a.TaskOvertimeMode(), 0);
}

}  // namespace
