// The distribution spreadsheet's functions and zoom on a real project: the selection walk,
// Complete up to Date, Baseline to BCWP, Plan to Baseline, Extend and Delay over period
// cells, each undone under the name the Edit menu shows, and the zoom keeping its left date.
#include <gtest/gtest.h>

#include <cmath>

#include "core/undo_manager.h"
#include "grid/sheet_grid.h"
#include "lists/dist_commands.h"
#include "model/task_commands.h"
#include "resource/assignment.h"
#include "tests/lists/dist_fixture.h"

namespace disttest {
namespace {

namespace cmd = dist_commands;

SelectionBlock Block(std::initializer_list<SelectionRange> ranges)
{
    SelectionBlock block;
    for (const SelectionRange& range : ranges)
        block.ranges[size_t(block.rangeCount++)] = range;
    return block;
}

SelectionRange Cells(int32_t rowFrom, int32_t rowTo, int32_t columnFrom, int32_t columnTo)
{
    return {0, 0, rowFrom, columnFrom, rowTo, columnTo};
}

std::vector<std::pair<int32_t, int32_t>> Walk(const SelectionBlock& block, bool byCells)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    int32_t row = -1;
    int32_t column = -1;
    while (NextSelectedCell(block, 20, 6, row, column, byCells))
        cells.emplace_back(row, column);
    return cells;
}

using Cells_ = std::vector<std::pair<int32_t, int32_t>>;

TEST(NextSelectedCellTest, ByRowsVisitsEachRowOnceAtItsRightmostColumnAndByCellsEveryCell)
{
    struct Case {
        const char* name;
        SelectionBlock block;
        bool byCells;
        Cells_ expected;
    };
    const Case cases[] = {
        {"one block by cells", Block({Cells(1, 2, 3, 4)}), true, {{1, 3}, {1, 4}, {2, 3}, {2, 4}}},
        {"one block by rows", Block({Cells(1, 2, 3, 4)}), false, {{1, 4}, {2, 4}}},
        {"reversed anchor", Block({Cells(2, 1, 4, 3)}), false, {{1, 4}, {2, 4}}},
        {"two blocks sharing a row, by rows",
         Block({Cells(1, 1, 0, 1), Cells(1, 3, 4, 4)}),
         false,
         {{1, 4}, {2, 4}, {3, 4}}},
        {"two blocks sharing a row, by cells",
         Block({Cells(1, 1, 0, 1), Cells(1, 2, 4, 4)}),
         true,
         {{1, 0}, {1, 1}, {1, 4}, {2, 4}}},
        {"whole rows span every column", Block({{1, 0, 5, 0, 5, 0}}), false, {{5, 5}}},
        {"nothing selected", Block({}), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Walk(c.block, c.byCells), c.expected);
    }
}

class DistCommandsTest : public DistViewTest {
protected:
    DistPeriodPane& Periods() { return view->PeriodPane(); }
    int32_t ColumnOf(int day) { return Periods().ColumnOfDate(Jan(day)); }
    void SelectPeriods(int32_t rowFrom, int32_t rowTo, int day)
    {
        const int32_t column = ColumnOf(day);
        ASSERT_TRUE(Periods().SetCurrentCell(rowFrom, column, false));
        ASSERT_TRUE(Periods().SelectRange(0, rowFrom, rowTo, column, column, true));
    }
    bool Run(int16_t code) { return Periods().TakeCommand(uint16_t(code)); }
    static void Undo() { UndoManager::Instance()->Undo(); }
    static void Redo() { UndoManager::Instance()->Redo(); }
};

TEST_F(DistCommandsTest, CompleteUpToDateOverThreeRowsOfOneTaskChangesItOnce)
{
    ShowRows({{1, true}, {1, false}, {2, true}});
    ShowView();
    Task& survey = *tasks[0];
    const DateTime before = survey.completedThrough;
    // Survey's rows: Ann 0-2, Bob 3-5; its two Effort units rows are 0 and 3.
    SelectPeriods(0, 2, 4);
    EXPECT_TRUE(Run(cmd::kCompleteUpToDate));
    EXPECT_EQ(SignedDateMagnitude(survey.completedThrough), survey.schedFinish) << "done through the period's end";
    EXPECT_EQ(UndoText(), "Undo Modify %Complete");
    // Over both assignments' rows the task still changes once: run twice it would go back.
    Undo();
    EXPECT_EQ(survey.completedThrough, before);
    SelectPeriods(0, 5, 4);
    EXPECT_TRUE(Run(cmd::kCompleteUpToDate));
    EXPECT_EQ(SignedDateMagnitude(survey.completedThrough), survey.schedFinish);
    // A second click on the same period moves the completion back to its start: no progress.
    EXPECT_TRUE(Run(cmd::kCompleteUpToDate));
    EXPECT_EQ(survey.completedThrough, before);
    Undo();
    EXPECT_EQ(SignedDateMagnitude(survey.completedThrough), survey.schedFinish);
    Redo();
    EXPECT_EQ(survey.completedThrough, before);
}

TEST_F(DistCommandsTest, BaselineToBcwpTakesTheBaselineUpToThePeriodStartOrEnd)
{
    ShowRows({{2, true}});
    // Walls (Fri 8 to Tue 12 January) with its baseline; Bob is its only assignment.
    SaveTaskBaseline(*tasks[3], true);
    ShowView();
    Assignment& walls = AssignmentOf(*tasks[3], *bob);
    const double baseline = walls.baseline.Total(true);
    ASSERT_GT(baseline, 0.0);
    const int32_t row = view->Rows().FirstRowOf(tasks[3], bob);
    // Monday 11 starts after the Work Performed point (nothing performed): up to its end.
    SelectPeriods(row, row, 11);
    EXPECT_TRUE(Run(cmd::kBaselineToBcwp));
    EXPECT_NEAR(walls.WorkPerformedUnits(), baseline * 2 / 3, 1e-6);
    EXPECT_EQ(UndoText(), "Undo BCWP");
    // Friday 8 starts before the point now reached: up to its start, which is nothing.
    SelectPeriods(row, row, 8);
    EXPECT_TRUE(Run(cmd::kBaselineToBcwp));
    EXPECT_NEAR(walls.WorkPerformedUnits(), 0.0, 1e-6);
    Undo();
    EXPECT_NEAR(walls.WorkPerformedUnits(), baseline * 2 / 3, 1e-6);
}

TEST_F(DistCommandsTest, PlanToBaselineCopiesThePeriodsPlanAndAFunctionOutsideItsPaneDoesNothing)
{
    ShowRows({{1, true}, {2, true}});
    ShowView();
    Assignment& footings = AssignmentOf(*tasks[2], *ann);
    ASSERT_NEAR(footings.baseline.Total(true), 0.0, 1e-9);
    const int32_t row = view->Rows().FirstRowOf(tasks[2], ann);
    SelectPeriods(row, row, 7);
    EXPECT_TRUE(Run(cmd::kPlanToBaseline));
    EXPECT_GT(footings.baseline.Total(true), 0.0);
    EXPECT_EQ(UndoText(), "Undo Baseline");
    Undo();
    EXPECT_NEAR(footings.baseline.Total(true), 0.0, 1e-9);

    // Baseline to BCWP, Extend, Delay and Complete up to Date act in the period pane only.
    const std::string undoBefore = UndoText();
    for (const int16_t code : {cmd::kBaselineToBcwp, cmd::kExtend, cmd::kDelay, cmd::kCompleteUpToDate}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(view->ResourcePane().TakeCommand(uint16_t(code)));
        EXPECT_EQ(UndoText(), undoBefore);
    }
}

TEST_F(DistCommandsTest, DelayMovesTheTaskToThePeriodAndExtendMovesTheAssignmentsEnd)
{
    ShowView();
    Task& roof = *tasks[4];
    const DateTime start = roof.schedStart;
    const int32_t row = view->Rows().FirstRowOf(&roof, ann);
    // Roof is Wednesday 13: delayed to Friday 15.
    SelectPeriods(row, row, 15);
    EXPECT_TRUE(Run(cmd::kDelay));
    EXPECT_EQ(UndoText(), "Undo Modify Delay");
    EXPECT_GE(roof.schedStart, Jan(15));
    Undo();
    EXPECT_EQ(roof.schedStart, start);

    Assignment& assignment = AssignmentOf(roof, *ann);
    const DateTime finish = assignment.RemainingFinish(roof.remainingStart);
    SelectPeriods(row, row, 14);
    EXPECT_TRUE(Run(cmd::kExtend));
    EXPECT_EQ(UndoText(), "Undo Extend Task");
    EXPECT_GT(assignment.RemainingFinish(roof.remainingStart), finish);
    Undo();
    EXPECT_EQ(assignment.RemainingFinish(roof.remainingStart), finish);
}

TEST_F(DistCommandsTest, ZoomStopsAtHoursAndMonthsAndKeepsTheLeftDateInView)
{
    DistributionSettings& settings = GetDistributionSettings();
    settings.calendarScale = dist_scales::Hour;
    settings.RefreshCalendarFormat();
    ShowView();
    EXPECT_FALSE(view->Commands().Zoom(cmd::kZoomIn));
    EXPECT_EQ(settings.calendarScale, dist_scales::Hour);

    settings.calendarScale = dist_scales::Day;
    settings.RefreshCalendarFormat();
    view->Rows().MarkStale();
    Periods().ForgetCellCache();
    ASSERT_TRUE(Periods().ScrollToTopLeft(-1, ColumnOf(13), true));
    const DateTime left = Periods().PeriodStart(Periods().LeftColumn());
    EXPECT_TRUE(view->Commands().Zoom(cmd::kZoomOut));
    EXPECT_EQ(settings.calendarScale, dist_scales::Week);
    EXPECT_EQ(settings.calendarFormat, settings.scaleFormats[dist_scales::Week]);
    const int32_t column = Periods().LeftColumn();
    EXPECT_LE(Periods().PeriodStart(column), left);
    EXPECT_GT(Periods().PeriodStart(column + 1), left);

    settings.calendarScale = dist_scales::Month;
    EXPECT_FALSE(view->Commands().Zoom(cmd::kZoomOut));
    EXPECT_EQ(settings.calendarScale, dist_scales::Month);
}

}  // namespace
}  // namespace disttest
