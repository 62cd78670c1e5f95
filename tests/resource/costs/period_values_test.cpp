// An assignment's state in one period, values entered for a period, mixed actual rates, and
// the work performed rebuilt against a baseline.
#include "resource/value_kind.h"

#include "cost_fixture.h"

using namespace costtest;

namespace {

// Checks what an assignment reports and stores for a stretch of dates: its state in a period,
// values entered for one, ranges cut to working time, and distributions walked, rebuilt or copied.
// The fixture makes its week calendar the default and creates the all-period calendar, because the
// code under test falls back on these two shared calendars; both are put back afterwards. Most
// tests start from Ann's full week of 2400 units, either untouched or split after Tuesday into 960
// done and 1440 remaining. Dates are written as days counted from Monday.
class PeriodValuesTest : public CostFixture {
protected:
    void SetUp() override
    {
        CostFixture::SetUp();
        CreateAllPeriodCalendar();
        // Saved before it is overwritten, so that TearDown can restore it. The base SetUp runs
        // first, ahead of any use of the week calendar.
        previousDefault = DefaultCalendarCell();
        DefaultCalendarCell() = &week;
    }
    void TearDown() override
    {
        // The shared default is restored while the fixture still stands, so it does not go on
        // pointing at this test's week calendar.
        DefaultCalendarCell() = previousDefault;
        DestroyAllPeriodCalendar();
        CostFixture::TearDown();
    }
    // Ann's work with Monday and Tuesday done.
    Assignment& Progressed()
    {
        Assignment& a = Assign(first, ann, 1.0);
        // Splits the assignment alone; the three task dates below are set by hand to tell the same
        // story.
        a.SplitAtProgress(At(Monday, 8), At(Monday + 1, 17));
        task->remainingStart = At(Monday + 2, 8);
        task->actualStart = At(Monday, 8);
        task->completedThrough = At(Monday + 1, 17);
        return a;
    }
    // Day(0) is Monday at midnight and Day(5) Saturday; a negative day lies before the week, so
    // Day(-1) is Sunday.
    DateTime Day(int day, int hour = 0) const { return At(Monday + day, hour); }

    Calendar* previousDefault = nullptr;
};

TEST_F(PeriodValuesTest, StatesOfPeriods)
{
    Assignment& a = Progressed();
    struct Case {
        const char* name;
        DateTime from, to;
        int16_t dataState, valueState;
    };
    // The two states agree while the period holds work: 1 for done, 4 for remaining, 2 for both.
    // Outside the work the data state is 3 on either side, while the value state tells before (0)
    // from after (5). The last case ends at Monday 08:00, the very moment work starts, and still
    // counts as before it.
    const Case cases[] = {
        {"Monday", Day(0), Day(1), 1, 1},
        {"Wednesday", Day(2), Day(3), 4, 4},
        {"the week", Day(0), Day(7), 2, 2},
        {"the next week", Day(7), Day(14), 3, 5},
        {"ending at the start", Day(-1), Day(0, 8), 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.PeriodDataState(c.from, c.to), c.dataState) << c.name;
        EXPECT_EQ(a.PeriodValueState(c.from, c.to), c.valueState) << c.name;
    }
    double actualUnits = 0.0, remainingUnits = 0.0;
    a.ActualAndRemainingInPeriod(Day(0), Day(7), actualUnits, remainingUnits);
    // Two days of 480 units are done and three are left.
    EXPECT_DOUBLE_EQ(actualUnits, 960.0);
    EXPECT_DOUBLE_EQ(remainingUnits, 1440.0);
    // A task not started yet shows remaining work only.
    task->actualStart = -1;
    // Monday answered 1 above. The assignment's own actual work is unchanged, so the task's
    // missing start alone turns the answer to 4.
    EXPECT_EQ(a.PeriodValueState(Day(0), Day(1)), 4);
}

TEST_F(PeriodValuesTest, ClampToWorkingTime)
{
    Assignment& a = Assign(first, ann, 1.0);
    // An hour too wide at both ends, so both have to move.
    DateTime from = Day(0, 7), to = Day(0, 18);
    // Calendar and overtime start with values the call must replace, so an output left unset fails
    // the checks.
    const Calendar* calendar = nullptr;
    bool overtime = true;
    a.ClampToWork(from, to, calendar, overtime);
    EXPECT_EQ(from, Day(0, 8));
    EXPECT_EQ(to, Day(0, 17));
    EXPECT_EQ(calendar, &week);
    EXPECT_FALSE(overtime);
    // A weekend has no working time: the range stays, on the all-period calendar.
    from = Day(5, 8);
    to = Day(6, 17);
    a.ClampToWork(from, to, calendar, overtime);
    EXPECT_EQ(from, Day(5, 8));
    EXPECT_EQ(to, Day(6, 17));
    // The calendar still held the week from the first call, so this shows that it was replaced.
    EXPECT_EQ(calendar, AllPeriodCalendar);
}

TEST_F(PeriodValuesTest, AValueEnteredForAPeriod)
{
    Assignment& a = Assign(first, ann, 1.0);
    // Inside working hours of the default calendar: spread on it.
    ASSERT_TRUE(a.SetPeriodValue(ValueKind::Baseline, 0, Day(0, 8), Day(0, 12), 40.0, 100.0));
    // Stops the test before First() is dereferenced on an empty distribution.
    ASSERT_NE(a.baseline.First(), nullptr);
    EXPECT_EQ(a.baseline.First()->calendar, &week);
    // Units and cost are kept as entered, neither worked out from the other: 40 units at Ann's
    // 0.50 would cost 20, not 100.
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Baseline, true), 40.0);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Baseline, false), 100.0);
    // Over a weekend: spread on the all-period calendar.
    ASSERT_TRUE(a.SetPeriodValue(ValueKind::Actual, 0, Day(5, 0), Day(7, 0), 10.0, 30.0));
    ASSERT_NE(a.actual.First(), nullptr);
    EXPECT_EQ(a.actual.First()->calendar, AllPeriodCalendar);
    EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, false), 30.0);
    // Effort is refused as a kind that can be entered for a period.
    EXPECT_FALSE(a.SetPeriodValue(ValueKind::Effort, 0, Day(0, 8), Day(0, 12), 1.0, 1.0));
    // The cached dates follow once the summaries are refreshed: the baseline Monday morning,
    // the actual work over the weekend.
    EXPECT_EQ(a.baselineStart, -1);
    EXPECT_EQ(a.actualStart, -1);
    // SetPeriodValue leaves the cached dates at -1, so a caller that needs them has to refresh
    // first.
    a.RefreshSummaries();
    EXPECT_EQ(a.baselineStart, Day(0, 8));
    EXPECT_EQ(a.baselineFinish, Day(0, 12));
    EXPECT_EQ(a.actualStart, Day(5, 0));
    EXPECT_EQ(a.completedThrough, Day(7, 0));
}

TEST_F(PeriodValuesTest, MixedActualRates)
{
    Assignment& a = Assign(first, ann, 1.0);
    // 08:00 to 17:00 holds 480 working minutes, so 480 units make 1 a minute.
    ASSERT_TRUE(a.actual.Spread(Day(0, 8), Day(0, 17), 480.0, &week, false, nullptr, 0.5, 0.5));
    ASSERT_TRUE(a.actual.Spread(Day(1, 8), Day(1, 17), 480.0, &week, false, nullptr, 0.5, 0.5));
    EXPECT_FALSE(a.HasMixedActualRates(true)) << "one unit per minute in both";
    // 240 units over 480 minutes are half a unit a minute. The price stays 0.50 in all three
    // segments, so it is the pace of the work that makes the rates mixed.
    ASSERT_TRUE(a.actual.Spread(Day(2, 8), Day(2, 17), 240.0, &week, false, nullptr, 0.5, 0.5));
    EXPECT_TRUE(a.HasMixedActualRates(true));
    EXPECT_FALSE(a.HasMixedActualRates(false)) << "asked only while lump sums record variances";
}

TEST_F(PeriodValuesTest, WorkPerformedRebuiltAgainstTheBaseline)
{
    // The source: a baseline of two segments of 3 units priced 1.00 and 2.00, and 5 units of
    // work performed on Tuesday.
    Assignment& source = Assign(first, ann, 1.0);
    ASSERT_TRUE(source.baseline.Spread(Day(0, 8), Day(0, 12), 3.0, &week, false, nullptr, 1.0, 1.0));
    ASSERT_TRUE(source.baseline.Spread(Day(0, 13), Day(0, 17), 3.0, &week, false, nullptr, 2.0, 2.0));
    // The work performed carries prices of 0; the prices expected below can come only from the
    // baseline.
    ASSERT_TRUE(source.workPerformed.Spread(Day(1, 8), Day(1, 17), 5.0, &week, false, nullptr, 0.0, 0.0));
    // Another task and resource, without a baseline of its own: the rebuild takes both the work
    // and the baseline from the source.
    Assignment& target = Assign(second, bob, 1.0);
    // The 5 units use up the baseline segments in order: 3 fill the first at 1.00 and the other 2
    // fall in the second at 2.00, which gives 3 + 4 = 7.
    target.RebuildWorkPerformed(source);
    std::vector<restest::Piece> pieces = restest::PiecesOf(target.workPerformed);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_DOUBLE_EQ(pieces[0].amount, 3.0);
    EXPECT_DOUBLE_EQ(pieces[1].amount, 2.0);
    EXPECT_EQ(pieces[0].start, Day(1, 8));
    EXPECT_EQ(pieces[1].end, Day(1, 17));
    // The two pieces share Tuesday between them with no gap or overlap.
    EXPECT_EQ(pieces[0].end, pieces[1].start);
    EXPECT_DOUBLE_EQ(target.workPerformed.First()->rate, 1.0);
    EXPECT_DOUBLE_EQ(target.workPerformed.Last()->rate, 2.0);
    EXPECT_DOUBLE_EQ(target.workPerformed.Total(false), 3.0 * 1.0 + 2.0 * 2.0);
    EXPECT_DOUBLE_EQ(target.WorkPerformedUnits(), 5.0);
}

}  // namespace

namespace {

TEST_F(PeriodValuesTest, StretchesOfWorkForExport)
{
    Assignment& a = Progressed();
    a.SetValue(ValueKind::Baseline, true, 2400.0);
    a.SetValue(ValueKind::WorkPerformed, true, 960.0);
    for (int16_t kind : {ValueKind::Actual, ValueKind::Remaining, ValueKind::Baseline, ValueKind::WorkPerformed}) {
        // A walk starts with no dates, no cursor and nothing walked. These are renewed for each
        // kind, as NextStretch keeps its place in them between calls.
        DateTime from = -1, to = -1;
        double units = 0.0, cost = 0.0, walked = 0.0, sumUnits = 0.0, sumCost = 0.0;
        const DistributionSegment* cursor = nullptr;
        int stretches = 0;
        // The limit of 100 ends the test with a failure, not an endless loop, should the walk
        // never finish.
        while (a.NextStretch(kind, from, to, units, cost, cursor, walked) && stretches < 100) {
            EXPECT_LE(from, to);
            // Units and cost are those of one stretch, not running totals, so the sums must reach
            // the assignment's own values.
            sumUnits += units;
            sumCost += cost;
            ++stretches;
        }
        EXPECT_DOUBLE_EQ(sumUnits, a.GetValue(kind, true)) << kind;
        EXPECT_DOUBLE_EQ(Cents(sumCost), Cents(a.GetValue(kind, false))) << kind;
        EXPECT_GT(stretches, 1) << "a stretch per morning and afternoon";
    }
    DateTime from = -1, to = -1;
    double units, cost, walked;
    const DistributionSegment* cursor = nullptr;
    // Effort has no stretches to walk, so the first call already answers false.
    EXPECT_FALSE(a.NextStretch(ValueKind::Effort, from, to, units, cost, cursor, walked));
}

TEST_F(PeriodValuesTest, DistributionsCopiedFromAnotherTask)
{
    Assignment& source = Progressed();
    source.SetValue(ValueKind::Baseline, true, 2400.0);
    source.SetValue(ValueKind::WorkPerformed, true, 960.0);
    // The copy belongs to a task whose remaining work is counted from the same date.
    Task copyTask(nullptr);
    // The dates are given by hand to match the source's task, since the remaining work is placed
    // by them.
    copyTask.calendar = &week;
    copyTask.schedStart = task->schedStart;
    copyTask.remainingStart = task->remainingStart;
    copyTask.schedFinish = task->schedFinish;
    // Declared after copyTask, so the assignment is destroyed before the task it points to.
    Assignment copy(ann, UnitsMode::Uniform, 1.0, 0.0, 1, &copyTask);
    copy.task = &copyTask;
    copy.CopyDistributionsFrom(task->remainingStart, source);
    for (int16_t kind :
         {ValueKind::Effort, ValueKind::Baseline, ValueKind::WorkPerformed, ValueKind::Remaining, ValueKind::Actual}) {
        EXPECT_DOUBLE_EQ(copy.GetValue(kind, true), source.GetValue(kind, true)) << kind;
        EXPECT_DOUBLE_EQ(Cents(copy.GetValue(kind, false)), Cents(source.GetValue(kind, false))) << kind;
    }
    // The cached dates must come over with the copy, as no RefreshSummaries is called here.
    EXPECT_EQ(copy.actualStart, source.actualStart);
    EXPECT_EQ(copy.completedThrough, source.completedThrough);
    EXPECT_EQ(copy.baselineStart, source.baselineStart);
}

}  // namespace

namespace {

// Each remaining stretch of a walk is worth, to the last bit, what the remaining work of its
// range is worth asked on its own: a walk that kept the segments' dates and its minutes
// wrongly, or summed its pieces in another order, gives other bits on some stretch. The
// amounts are chosen so that sums in another order round otherwise: thirds, a cost of a
// tenth, and inflation dates that cut stretches in two.
TEST_F(PeriodValuesTest, RemainingStretchesAreWorthTheirRangesToTheLastBit)
{
    schedule.AddDate(Day(2, 0));
    schedule.AddDate(Day(3, 10));
    schedule.SetRate('A', Day(2, 0), 0.1);
    schedule.SetRate('A', Day(3, 10), 0.07);
    ann->cost = 0.1;
    ann->overtimeCost = 0.35;
    struct Case {
        const char* name;
        int16_t unitsMode;
        bool inflation;
        int splits;  // segments cut out of the remaining work (Spreadsheet)
        // The week's calendar: evening overtime the task works, and Wednesday off (a whole
        // day without work between two stretches).
        bool overtime;
        bool wednesdayOff;
        int32_t hole = 0;  // working minutes left out before the last segment
    };
    const Case cases[] = {
        {"uniform", UnitsMode::Uniform, false, 0, false, false},
        {"uniform inflated", UnitsMode::Uniform, true, 0, false, false},
        {"effort inflated", UnitsMode::Effort, true, 0, false, false},
        {"spreadsheet in segments", UnitsMode::Spreadsheet, false, 3, false, false},
        {"spreadsheet in segments inflated", UnitsMode::Spreadsheet, true, 3, false, false},
        {"uniform with overtime", UnitsMode::Uniform, false, 0, true, false},
        {"effort with overtime and a day off", UnitsMode::Effort, false, 0, true, true},
        {"spreadsheet in segments with a day off", UnitsMode::Spreadsheet, false, 3, false, true},
        {"spreadsheet in segments with a hole", UnitsMode::Spreadsheet, false, 3, false, false, 130},
        {"uniform in segments with a hole", UnitsMode::Uniform, false, 2, false, false, 130},
        {"effort in segments with a hole and overtime", UnitsMode::Effort, false, 2, true, false, 130},
    };
    for (const Case& c : cases) {
        // Each case's assignment replaces the one before in the task's list.
        task->ownAssignment.nextAssignment = nullptr;
        week = restest::StandardCalendar(c.overtime, c.wednesdayOff);
        task->overtime = c.overtime ? 1 : 0;
        Assignment& a = Progressed();
        ann->inflationLetter = 'A';
        schedule.SetUseInflation(c.inflation);
        a.rate = 1.0 / 3.0;
        if (c.unitsMode == UnitsMode::Effort) {
            a.SetUnitsMode(UnitsMode::Effort);
            a.fixedAmount = 1000.0 / 3.0;
        } else if (c.unitsMode == UnitsMode::Spreadsheet) {
            a.SetUnitsMode(UnitsMode::Spreadsheet);
        }
        for (int i = 0; i < c.splits; ++i)
            ASSERT_TRUE(a.remaining.SplitAt(a.remaining.Last(), a.remaining.Last()->start + 170)) << c.name;
        a.remaining.Last()->start += c.hole;
        ASSERT_FALSE(a.remaining.IsUnspread()) << c.name;
        DistributionCursor cursor;
        DistributionStretch stretch;
        int stretches = 0;
        double units = 0.0;
        while (a.NextDistributionStretch(ValueKind::Remaining, cursor, stretch) && stretches < 100) {
            const int32_t end = stretch.start == stretch.end ? -stretch.end : stretch.end;
            EXPECT_EQ(stretch.units, a.RemainingInRange(true, stretch.start, end)) << c.name << " " << stretches;
            EXPECT_EQ(stretch.cost, a.RemainingInRange(false, stretch.start, end)) << c.name << " " << stretches;
            units += stretch.units;
            ++stretches;
        }
        EXPECT_GT(stretches, 4) << c.name;
        // (With Wednesday off or a hole the work runs past the task's finish, where a range
        // holds none.)
        if (!c.wednesdayOff && c.hole == 0) {
            EXPECT_NEAR(units, a.GetValue(ValueKind::Remaining, true), 1e-9) << c.name;
        }
    }
}

}  // namespace
