// Values typed into the period pane: each kind in units and cost, before, in and after the
// task, checked on the stored segments, with its undo group undone and redone exactly; the
// entries refused; and the entries the settings change.
#include "tests/lists/dist_fixture.h"

#include <tuple>
#include <vector>

#include "frame/command_ids.h"
#include "lists/dist_cell_entry.h"
#include "resource/assignment.h"

namespace disttest {
namespace {

using Segments = std::vector<std::tuple<int32_t, int32_t, double>>;

// Turns a distribution's linked segments into plain start, end and amount values, the exact form
// in which the tests compare stored work. The list is a copy, so one taken before an entry still
// holds after the entry, its undo and its redo have rewritten the segments. Most tests call
// ShowView, type through the period pane, and check the period's total with ValueInRange and the
// stored pieces with this list. Rows and settings are chosen before the view is opened, and a test
// with several cases closes it between them.
Segments SegmentsOf(const Distribution& distribution)
{
    Segments segments;
    for (const DistributionSegment* s = distribution.First(); s; s = s->Next())
        segments.emplace_back(s->start, s->end, s->Amount());
    return segments;
}

class DistEntryTest : public DistViewTest {
protected:
    // Footings (Thu 7 January) by Ann, on row 3 of one Effort (Units) row per assignment.
    Assignment& Footings() { return AssignmentOf(*tasks[2], *ann); }
    // Switches the assignment to hand-spread work without recording it, so the undo text later
    // names the typed entry.
    void Spreadsheet(Assignment& a)
    {
        UndoManager::Instance()->Suspend();
        a.SetUnitsMode(UnitsMode::Spreadsheet);
        UndoManager::Instance()->Resume();
    }
    // Looks the column up from the date, so tests speak of days, and returns whether the pane
    // accepted the text.
    bool Type(int32_t row, DateTime day, const char* text)
    {
        return view->PeriodPane().CommitCell(text, row, view->PeriodPane().ColumnOfDate(day));
    }
};

TEST_F(DistEntryTest, EachKindIsStoredInItsPeriodAndUndoneAndRedoneExactly)
{
    struct Case {
        const char* what;
        // The kind of row to show, and whether it shows units (true) or cost (false).
        std::pair<int16_t, bool> shown;
        // Set for the cases that type remaining work, which goes into an assignment in Spreadsheet
        // mode.
        bool spreadsheet;
        DateTime day;
        const char* text;
        int16_t kind;  // the kind read back
        bool units;
        double expected;
        const char* group;
    };
    // Footings is on Thursday 7 January, so an effort typed on the 4th is stored as actual work
    // and one on the 7th or 8th as remaining work. Baseline entries stay baseline on either side.
    // Expected amounts are minutes: "2h" gives 120.
    const Case cases[] = {
        {"effort before the task is actual work",
         {1, true},
         false,
         Jan(4),
         "2h",
         ValueKind::Actual,
         true,
         120.0,
         "Actual Data"},
        {"effort in the task is remaining work",
         {1, true},
         true,
         Jan(7),
         "6h",
         ValueKind::Remaining,
         true,
         360.0,
         "Remaining Data"},
        {"effort after the task is remaining work",
         {1, true},
         true,
         Jan(8),
         "3h",
         ValueKind::Remaining,
         true,
         180.0,
         "Remaining Data"},
        {"baseline units before the task",
         {2, true},
         false,
         Jan(4),
         "5h",
         ValueKind::Baseline,
         true,
         300.0,
         "Base Data"},
        {"baseline units after the task",
         {2, true},
         false,
         Jan(11),
         "1h",
         ValueKind::Baseline,
         true,
         60.0,
         "Base Data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowRows({c.shown});
        ShowView();
        Assignment& a = Footings();
        if (c.spreadsheet)
            Spreadsheet(a);
        // Taken after the mode change, so the undo is measured against the state just before the
        // entry.
        const Segments before = SegmentsOf(*a.DistributionOf(c.kind == ValueKind::Effort ? 4 : c.kind));
        // One whole day, midnight to midnight; for Jan(7) the span ends where Jan(8) begins.
        const DistSpan day{c.day, c.day + MinutesPerDay};
        // The row number is fixed, so this makes sure that row 3 really is Footings before
        // anything is typed.
        ASSERT_EQ(view->Rows().MapRow(3).task, tasks[2]);
        ASSERT_FALSE(view->PeriodPane().IsCellReadOnly(3, view->PeriodPane().ColumnOfDate(c.day)));
        ASSERT_TRUE(Type(3, c.day, c.text));
        EXPECT_DOUBLE_EQ(a.ValueInRange(c.kind, c.units, day.start, day.end), c.expected);
        EXPECT_EQ(UndoText(), std::string("Undo ") + c.group);
        const Segments after = SegmentsOf(*a.DistributionOf(c.kind));
        UndoManager::Instance()->Undo();
        EXPECT_EQ(SegmentsOf(*a.DistributionOf(c.kind)), before) << "undone";
        UndoManager::Instance()->Redo();
        EXPECT_EQ(SegmentsOf(*a.DistributionOf(c.kind)), after) << "redone";
        EXPECT_TRUE(messages.empty());
        // The redo left the entry in place; this takes it back, since the next case uses the same
        // assignment.
        UndoManager::Instance()->Undo();
        view.reset();
        // Back to Uniform, again unrecorded, so the next case does not inherit this one's mode.
        if (c.spreadsheet) {
            UndoManager::Instance()->Suspend();
            a.SetUnitsMode(UnitsMode::Uniform);
            UndoManager::Instance()->Resume();
        }
    }
}

TEST_F(DistEntryTest, ZeroInABaselineCellRemovesThePeriodsSegments)
{
    ShowRows({{2, true}});
    ShowView();
    Assignment& a = Footings();
    ASSERT_TRUE(Type(3, Jan(5), "4h"));
    ASSERT_DOUBLE_EQ(a.ValueInRange(ValueKind::Baseline, true, Jan(5), Jan(6)), 240.0);
    ASSERT_TRUE(Type(3, Jan(5), "0"));
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Baseline, true, Jan(5), Jan(6)), 0.0);
    // A total of zero could also come from a segment of zero amount left behind. Each segment must
    // therefore end by the start of the 5th or begin no earlier than the 6th; touching the edge is
    // allowed.
    for (const auto& [start, end, amount] : SegmentsOf(a.baseline))
        EXPECT_TRUE(end <= Jan(5) || start >= Jan(6)) << "a segment left in the period";
}

TEST_F(DistEntryTest, WorkPerformedInPercentTakesItsShareOfTheBaselineTotal)
{
    ShowRows({{2, true}, {3, true}});
    GetDistributionSettings().bcwpAsPercent = 1;
    ShowView();
    Assignment& a = Footings();
    // Rows 5 and 6: Footings' baseline and work performed (Excavate's row 4 shows nothing).
    ASSERT_EQ(view->Rows().MapRow(5).task, tasks[2]);
    ASSERT_EQ(view->Rows().MapRow(6).kind, ValueKind::WorkPerformed);
    // 40h is 2400 minutes, the total from which the percentage below takes its share.
    ASSERT_TRUE(Type(5, Jan(7), "40h"));
    ASSERT_DOUBLE_EQ(a.GetValue(ValueKind::Baseline, true), 2400.0);
    // Half of 2400 is 1200, kept as units although the cell shows a percentage.
    ASSERT_TRUE(Type(6, Jan(7), "50%"));
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 1200.0);
    EXPECT_EQ(view->PeriodPane().CellText(6, view->PeriodPane().ColumnOfDate(Jan(7))), "50.00%");
    // Without a percent sign the text is read as a fraction, and 1.5 is above the limit of 1.00.
    EXPECT_FALSE(Type(6, Jan(7), "1.5"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Percent must be entered either as a percent (0%-100%) or as a fraction (0.00-1.00).");
    EXPECT_DOUBLE_EQ(a.WorkPerformedUnits(), 1200.0) << "unchanged";
}

TEST_F(DistEntryTest, PreservedTotalsTakeTheActualWorkOutOfTheRemainingWork)
{
    // Both settings start from 480 minutes remaining and add 120 actual. Preserving the total
    // leaves 480 - 120 = 360 remaining; otherwise 480 stay and the total grows to 600.
    for (const uint8_t preserve : {0, 1}) {
        SCOPED_TRACE(int(preserve));
        GetDistributionSettings().distEntryPreserveTotals = preserve;
        ShowView();
        Assignment& a = Footings();
        ASSERT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 480.0);
        ASSERT_TRUE(Type(3, Jan(4), "2h"));
        EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 120.0);
        EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), preserve ? 360.0 : 480.0);
        // One undo must restore both the actual and the remaining work, as the entry changed them
        // together.
        UndoManager::Instance()->Undo();
        EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Remaining, true), 480.0);
        EXPECT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 0.0);
        view.reset();
    }
}

TEST_F(DistEntryTest, BadAndNegativeEntriesAreRefusedAndChangeNothing)
{
    struct Case {
        std::pair<int16_t, bool> shown;
        const char* text;
        const char* message;  // null: refused without one
    };
    // Negative numbers are refused silently, while text that cannot be read as a value brings a
    // message, worded differently for units and for cost.
    const Case cases[] = {
        {{1, true}, "-3h", nullptr},
        {{1, false}, "-20", nullptr},
        {{1, true}, "lots", "Invalid effort (units) format."},
        {{1, false}, "12x", "The value \"12x\" is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShowRows({c.shown});
        ShowView();
        Assignment& a = Footings();
        // The actual segments are the ones to watch, because an effort entered on the 4th, before
        // the task, would be stored there.
        const Segments before = SegmentsOf(a.actual);
        messages.clear();
        EXPECT_FALSE(Type(3, Jan(4), c.text));
        EXPECT_EQ(SegmentsOf(a.actual), before);
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        view.reset();
    }
}

TEST_F(DistEntryTest, RemainingEffortPastedIntoAnAlapTaskIsRefused)
{
    ShowView();
    Assignment& a = Footings();
    Spreadsheet(a);
    tasks[2]->options |= TaskOption::Alap;
    const Segments before = SegmentsOf(a.remaining);
    DistPeriods& periods = view->PeriodPane().Periods();
    // Calls Commit directly, because its last argument marks the entry as a paste: true here,
    // false in the next test.
    const DistEntryResult result =
        DistCellEntry::Commit(view->Rows().MapRow(3), periods, periods.IndexOfDate(Jan(7)), "4h", true);
    EXPECT_FALSE(result.accepted);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "You cannot paste Remaining Effort into ALAP tasks.");
    EXPECT_EQ(SegmentsOf(a.remaining), before);
    // Clears just the one option bit. The complement is computed as an int, hence the cast back to
    // uint8_t.
    tasks[2]->options &= uint8_t(~TaskOption::Alap);
}

TEST_F(DistEntryTest, ARemainingEntryWithNoWorkingTimeLeftInThePeriodsIsRefusedAtOnce)
{
    ShowView();
    Assignment& a = Footings();
    Spreadsheet(a);
    DistPeriods& periods = view->PeriodPane().Periods();
    // The remaining work would start after the last period: no period from there on can
    // take it.
    const DateTime savedStart = tasks[2]->remainingStart;
    // One day beyond the end of the shown range, so even the last period lies before the remaining
    // work may start.
    tasks[2]->remainingStart = periods.Range().end + MinutesPerDay;
    const Segments before = SegmentsOf(a.remaining);
    const DistEntryResult result =
        DistCellEntry::Commit(view->Rows().MapRow(3), periods, periods.IndexOfDate(Jan(8)), "4h", false);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(SegmentsOf(a.remaining), before);
    // The task goes back to its own start, since the change was made directly on the record and no
    // undo would restore it.
    tasks[2]->remainingStart = savedStart;
}

TEST_F(DistEntryTest, AnEntryOwesTheOtherViewsItsBroadcastUntilTheCellLeavesTheTask)
{
    ShowView();
    root.codes.clear();
    ASSERT_TRUE(view->PeriodPane().SetCurrentCell(3, view->PeriodPane().ColumnOfDate(Jan(4)), true));
    // Cleared a second time, because moving to the cell may send codes of its own; from here on
    // only the typing counts.
    root.codes.clear();
    ASSERT_TRUE(Type(3, Jan(4), "2h"));
    EXPECT_TRUE(view->PeriodPane().PendingBroadcast());
    // The entry is stored but not yet announced: the pane holds the broadcast as pending while the
    // cell stays on this task.
    EXPECT_EQ(root.Count(change_codes::kAssignmentsChanged), 0);
    EXPECT_FALSE(project->IsSaved()) << "the project is marked changed at once";
    // Another task's row pays it, before the current task's change.
    ASSERT_TRUE(view->PeriodPane().SetCurrentCell(5, 0, true));
    // Lets queued messages run, so that whatever the move set going is finished before the codes
    // are counted.
    win::user::PumpUntilIdle();
    EXPECT_FALSE(view->PeriodPane().PendingBroadcast());
    EXPECT_EQ(root.Count(change_codes::kAssignmentsChanged), 1);
    // These are the first places of the two codes in the order sent, so the smaller iterator is
    // the earlier broadcast.
    const auto at24 = std::find(root.codes.begin(), root.codes.end(), change_codes::kAssignmentsChanged);
    const auto at7 = std::find(root.codes.begin(), root.codes.end(), change_codes::kCurrentTaskChanged);
    EXPECT_LT(at24, at7);
}

TEST_F(DistEntryTest, ClearingActualCellsRemovesTheirWorkInOneUndoStep)
{
    ShowView();
    Assignment& a = Footings();
    DistPeriodPane& pane = view->PeriodPane();
    ASSERT_TRUE(Type(3, Jan(4), "2h"));
    ASSERT_TRUE(Type(3, Jan(5), "3h"));
    ASSERT_DOUBLE_EQ(a.GetValue(ValueKind::Actual, true), 300.0);
    // 120 and 180 minutes on two days, kept as the state that a single undo of Clear must bring
    // back.
    const Segments typed = SegmentsOf(a.actual);
    ASSERT_TRUE(pane.SetCurrentCell(3, pane.ColumnOfDate(Jan(4)), false));
    // One row and two day columns, so Clear works on both typed cells at once.
    ASSERT_TRUE(pane.SelectRange(0, 3, 3, pane.ColumnOfDate(Jan(4)), pane.ColumnOfDate(Jan(5)), true));
    root.codes.clear();
    ASSERT_TRUE(pane.Command(int16_t(kClearCommandId)));
    // The range runs up to the start of the 6th and so takes in both cleared days.
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Actual, true, Jan(4), Jan(6)), 0.0);
    EXPECT_EQ(UndoText(), "Undo Clear Assignment Data");
    // Two cells are cleared but the other views hear of it once.
    EXPECT_EQ(root.Count(change_codes::kAssignmentsChanged), 1);
    UndoManager::Instance()->Undo();
    EXPECT_EQ(SegmentsOf(a.actual), typed);
    EXPECT_EQ(UndoText(), "Undo Actual Data") << "the typed entries keep their own steps";
}

TEST_F(DistEntryTest, PastedBaselineCellsAreOneUndoStepAndOneBroadcast)
{
    ShowRows({{2, true}});
    ShowView();
    Assignment& a = Footings();
    DistPeriodPane& pane = view->PeriodPane();
    ASSERT_TRUE(Type(3, Jan(4), "2h"));
    ASSERT_TRUE(Type(3, Jan(5), "3h"));
    const Segments typed = SegmentsOf(a.baseline);
    ASSERT_TRUE(pane.SetCurrentCell(3, pane.ColumnOfDate(Jan(4)), false));
    ASSERT_TRUE(pane.SelectRange(0, 3, 3, pane.ColumnOfDate(Jan(4)), pane.ColumnOfDate(Jan(5)), true));
    ASSERT_TRUE(pane.Command(int16_t(buttons::Copy)));
    ASSERT_TRUE(pane.SetCurrentCell(3, pane.ColumnOfDate(Jan(11)), false));
    // The target is a single cell. The copied block sets the size, so the paste goes on into the
    // 12th.
    ASSERT_TRUE(pane.SelectRange(0, 3, 3, pane.ColumnOfDate(Jan(11)), pane.ColumnOfDate(Jan(11)), true));
    // The typing and moving above may have sent codes; the count below must cover the paste alone.
    root.codes.clear();
    ASSERT_TRUE(pane.Command(int16_t(buttons::Paste)));
    // The order is kept: the 4th's 2h lands on the 11th as 120 and the 5th's 3h on the 12th as
    // 180.
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Baseline, true, Jan(11), Jan(12)), 120.0);
    EXPECT_DOUBLE_EQ(a.ValueInRange(ValueKind::Baseline, true, Jan(12), Jan(13)), 180.0);
    EXPECT_EQ(UndoText(), "Undo Paste Assignment Data");
    EXPECT_EQ(root.Count(change_codes::kAssignmentsChanged), 1);
    // A single undo must remove both pasted days and leave the typed ones.
    UndoManager::Instance()->Undo();
    EXPECT_EQ(SegmentsOf(a.baseline), typed);
}

}  // namespace
}  // namespace disttest
