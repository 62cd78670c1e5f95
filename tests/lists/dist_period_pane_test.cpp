// The period pane: the span and bounds of its periods at each interval, what its cells show,
// and which of them may be edited.
#include "tests/lists/dist_fixture.h"

#include "gantt/services/time_axis_settings.h"
#include "frame/services/frame_services.h"
#include "resource/assignment.h"

namespace disttest {
namespace {

class DistPeriodsTest : public DistViewTest {
protected:
    void SetUp() override
    {
        DistViewTest::SetUp();
        savedAxis = GetTimeAxisSettings();
    }
    void TearDown() override
    {
        GetTimeAxisSettings() = savedAxis;
        DistViewTest::TearDown();
    }
    // The project's span set by hand (no segment lies outside it).
    void SpanProject(DateTime start, DateTime finish)
    {
        project->startDate = start;
        project->finishDate = finish;
    }
    TimeAxisSettings savedAxis;
};

TEST_F(DistPeriodsTest, EachIntervalSpansTheProjectFromItsOwnBoundary)
{
    struct Case {
        const char* what;
        int16_t scale;
        int16_t weekStart;
        DateTime start, finish;
        DateTime firstStart, firstEnd, lastEnd;
        int32_t count;
        int32_t finishIndex;
    };
    const Case cases[] = {
        // A Sunday start with weeks from Monday: the first week begins six days earlier.
        {"weeks from Monday", 3, 2, Jan(3, 8), Jan(8, 17), MakeDateTime(1992, 12, 28), MakeDateTime(1993, 1, 4),
         MakeDateTime(1993, 1, 11), 2, 1},
        {"weeks from Sunday", 3, 1, Jan(3, 8), Jan(8, 17), Jan(3), Jan(10), Jan(10), 1, 0},
        {"months over the year end", 4, 2, MakeDateTime(1992, 11, 15, 8), MakeDateTime(1993, 2, 10, 17),
         MakeDateTime(1992, 11, 1), MakeDateTime(1992, 12, 1), MakeDateTime(1993, 3, 1), 4, 3},
        {"hours from the start's hour", 1, 2, Jan(4, 8), Jan(8, 17), Jan(4, 8), Jan(4, 9), Jan(9, 8), 5 * 24,
         4 * 24 + 9},
        {"days", 2, 2, Jan(4, 8), Jan(8, 17), Jan(4), Jan(5), Jan(9), 5, 4},
    };
    DistSheetView& v = ShowView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetDistributionSettings().calendarScale = c.scale;
        GetTimeAxisSettings().StartWeekOn = c.weekStart;
        SpanProject(c.start, c.finish);
        DistPeriods paper(false);
        EXPECT_EQ(paper.Range().start, c.firstStart);
        EXPECT_EQ(paper.Bounds(0).start, c.firstStart);
        EXPECT_EQ(paper.Bounds(0).end, c.firstEnd);
        EXPECT_EQ(paper.Count(), c.count);
        EXPECT_EQ(paper.Bounds(c.count - 1).end, c.lastEnd);
        EXPECT_EQ(paper.IndexOfDate(c.finish), c.finishIndex);
        EXPECT_EQ(paper.IndexOfDate(c.firstStart - 1), 0) << "before the first period";
        // On the screen a year more.
        DistPeriods screen(true);
        EXPECT_GT(screen.Count(), c.count + 50 * (c.scale == 4 ? 0 : 1));
    }
    (void)v;
}

TEST_F(DistPeriodsTest, WithoutAProjectThePeriodsAreFirstJanuary1993)
{
    OpenProjects()->active = nullptr;
    DistPeriods paper(false);
    EXPECT_EQ(paper.Range().start, MakeDateTime(1993, 1, 1));
    EXPECT_EQ(paper.Count(), 1);
    DistPeriods screen(true);
    EXPECT_EQ(screen.Count(), 366) << "1993 and the first day of 1994";
    OpenProjects()->active = project;
}

TEST_F(DistPeriodsTest, OneShownRowHasNoKindColumnAndMoreHaveOne)
{
    DistSheetView& v = ShowView();
    EXPECT_FALSE(DistPeriodPane::HasKindColumn());
    EXPECT_EQ(v.PeriodPane().PeriodStart(0), Jan(4));
    ShowRows({{1, true}, {2, true}});
    EXPECT_TRUE(DistPeriodPane::HasKindColumn());
    EXPECT_EQ(v.PeriodPane().PeriodStart(1), Jan(4));
    EXPECT_EQ(v.PeriodPane().CellText(0, 0), "Effort (Units)");
    EXPECT_EQ(v.PeriodPane().CellText(1, 0), "Baseline (Units)");
    EXPECT_TRUE(v.PeriodPane().IsCellReadOnly(0, 0));
    std::string title;
    (void)v.PeriodPane().ColumnTitle(0, title);
    EXPECT_EQ(title, "KIND");
}

TEST_F(DistPeriodsTest, WorkPerformedShownAsAShareOfTheBaseline)
{
    ShowRows({{3, true}});
    GetDistributionSettings().bcwpAsPercent = 1;
    Assignment& a = AssignmentOf(*tasks[0], *ann);
    const Calendar* calendar = a.WorkCalendar();
    a.baseline.Spread(Jan(4, 8), Jan(4, 17), 1920.0, calendar, false, nullptr, 1.0, 1.0);
    a.workPerformed.Spread(Jan(4, 8), Jan(4, 17), 480.0, calendar, false, nullptr, 0.0, 0.0);
    DistSheetView& v = ShowView();
    EXPECT_EQ(v.PeriodPane().CellText(0, 0), "25.00%");
    // Against no baseline at all, any work performed is the whole of it.
    a.baseline.Clear();
    v.PeriodPane().ForgetCellCache();
    EXPECT_EQ(v.PeriodPane().CellText(0, 0), "100.00%");
}

TEST_F(DistPeriodsTest, WeekendsShowDashesInRemainingPeriodsAndAfterTheTaskOnlyWhenAsked)
{
    DistSheetView& v = ShowView();
    // Row 4: Walls (Fri 8 to Tue 12) by Bob, not started: Saturday 9 is a remaining period.
    const int32_t saturday = v.PeriodPane().ColumnOfDate(Jan(9));
    ASSERT_EQ(v.Rows().MapRow(4).task, tasks[3]);
    // Row 5: Roof (Wed 13) by Ann: Saturday 16 lies after it.
    const int32_t laterSaturday = v.PeriodPane().ColumnOfDate(Jan(16));
    ASSERT_EQ(v.Rows().MapRow(5).task, tasks[4]);
    struct Case {
        uint8_t dashes;
        const char* remaining;
        const char* after;
    };
    for (const Case& c : {Case{0, "---", ""}, Case{1, "---", "---"}}) {
        GetDistributionSettings().dashDuringWeekends = c.dashes;
        v.PeriodPane().ForgetCellCache();
        EXPECT_EQ(DistCellContents::EffortState(v.Rows().MapRow(4), v.PeriodPane().Periods().Bounds(saturday)), 4);
        EXPECT_EQ(v.PeriodPane().CellText(4, saturday), c.remaining) << int(c.dashes);
        EXPECT_EQ(DistCellContents::EffortState(v.Rows().MapRow(5), v.PeriodPane().Periods().Bounds(laterSaturday)), 5);
        EXPECT_EQ(v.PeriodPane().CellText(5, laterSaturday), c.after) << int(c.dashes);
    }
    // A working day of the task shows its units.
    EXPECT_EQ(v.PeriodPane().CellText(4, v.PeriodPane().ColumnOfDate(Jan(8))), "8h");
}

TEST_F(DistPeriodsTest, PeriodsBeforeTheProjectAreReadOnlyInEffortRowsOnly)
{
    ShowRows({{1, true}, {2, true}});
    Assignment& a = AssignmentOf(*tasks[0], *ann);
    // Baseline work a week early widens the periods to before the project's start.
    a.baseline.Spread(MakeDateTime(1992, 12, 29, 8), MakeDateTime(1992, 12, 29, 17), 480.0, a.WorkCalendar(), false,
                      nullptr, 1.0, 1.0);
    a.RefreshBaselineDates();
    DistSheetView& v = ShowView();
    DistPeriodPane& pane = v.PeriodPane();
    const int32_t before = pane.ColumnOfDate(MakeDateTime(1992, 12, 30));
    ASSERT_GT(before, 0);
    EXPECT_TRUE(pane.IsCellReadOnly(0, before)) << "Effort";
    EXPECT_FALSE(pane.IsCellReadOnly(1, before)) << "Baseline";
    EXPECT_EQ(pane.CellText(1, pane.ColumnOfDate(MakeDateTime(1992, 12, 29))), "8h");
    // The Effort cells of the task's own day may be edited only in a Spreadsheet distribution.
    const int32_t monday = pane.ColumnOfDate(Jan(4));
    EXPECT_TRUE(pane.IsCellReadOnly(0, monday));
    a.SetUnitsMode(UnitsMode::Spreadsheet);
    EXPECT_FALSE(pane.IsCellReadOnly(0, monday));
    // Work Performed needs a baseline.
    ShowRows({{3, true}});
    EXPECT_TRUE(pane.IsCellReadOnly(2, monday)) << "Bob's Survey has no baseline";
    EXPECT_FALSE(pane.IsCellReadOnly(0, monday));
}

TEST_F(DistPeriodsTest, ResizingOnePeriodColumnResizesThemAllInEighths)
{
    DistSheetView& v = ShowView();
    DistPeriodPane& pane = v.PeriodPane();
    ASSERT_EQ(pane.GetPixelsPerInch().X(), 96);
    EXPECT_EQ(pane.ColumnWidth(3), 38) << "40 hundredths at 96 dpi";
    GetGeneralSettings().preferencesSaved = 1;
    struct Case {
        int16_t pixels, hundredths;
    };
    // A change of more than 4 pixels snaps to eighths; a small one is kept as it is.
    for (const Case& c : {Case{50, 50}, Case{51, 53}, Case{100, 108}}) {
        ASSERT_TRUE(pane.SetColumnWidth(2, c.pixels));
        EXPECT_EQ(GetDistributionSettings().calendarWidth, c.hundredths) << c.pixels;
        EXPECT_EQ(pane.ColumnWidth(7), pane.ColumnWidth(2));
    }
    EXPECT_EQ(GetGeneralSettings().preferencesSaved, 0);
}

TEST_F(DistPeriodsTest, WhenThePeriodsMoveTheLeftDateStaysAtTheLeft)
{
    DistSheetView& v = ShowView();
    DistPeriodPane& pane = v.PeriodPane();
    ASSERT_TRUE(pane.ScrollToTopLeft(0, pane.ColumnOfDate(Jan(8)), true));
    win::user::PumpUntilIdle();
    ASSERT_EQ(pane.LeftDate(), Jan(8));
    // Baseline work in December moves the first period back by a week.
    Assignment& a = AssignmentOf(*tasks[0], *ann);
    a.baseline.Spread(MakeDateTime(1992, 12, 28, 8), MakeDateTime(1992, 12, 28, 17), 480.0, a.WorkCalendar(), false,
                      nullptr, 1.0, 1.0);
    BroadcastChange(&root, change_codes::kAssignmentsChanged);
    win::user::PumpUntilIdle();
    EXPECT_EQ(pane.Periods().Range().start, MakeDateTime(1992, 12, 28));
    EXPECT_EQ(pane.LeftColumn(), pane.ColumnOfDate(Jan(8)));
    EXPECT_EQ(pane.PeriodStart(pane.LeftColumn()), Jan(8));
}

}  // namespace
}  // namespace disttest
