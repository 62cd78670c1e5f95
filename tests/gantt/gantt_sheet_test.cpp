// The Gantt task sheet beside its chart: the same rows, heights and fonts as the chart, a title
// row as high as the calendar bar, the top row kept in step both ways, the chart's navigation
// keys acted on in the sheet, the remembered position, and overview rows that stand for no task.
#include <gtest/gtest.h>

#include "gantt/gantt_print_sheet.h"
#include "platform/screen/virtual_keys.h"
#include "tests/gantt/gantt_sheet_world.h"

namespace ganttsheettest {
namespace {

using frametest::inject::PressKey;

class GanttSheetTest : public GanttSheetWorld {
protected:
    // Every listed row of the sheet is the chart's row, with the chart's height.
    void ExpectRowsMirrorTheChart()
    {
        const int32_t listed = chart->ListedRows();
        ASSERT_EQ(sheet->RowCount(), listed == 0 && !OpenProjects()->active ? 0 : listed + 1);
        for (int32_t r = 0; r < listed; ++r) {
            const GanttRow row = chart->RowAt(r);
            const TaskRow info = sheet->RowInfo(r);
            EXPECT_EQ(info.task, row.task) << "row " << r;
            EXPECT_EQ(info.project, row.project) << "row " << r;
            EXPECT_EQ(info.overviewLine, row.overviewLine) << "row " << r;
            EXPECT_EQ(sheet->RowHeight(r), chart->RowHeight(row)) << "row " << r;
        }
    }
};

TEST_F(GanttSheetTest, WithoutAProjectTheSheetHasNoRowsAndTheLinkIsMade)
{
    ShowPair();
    EXPECT_EQ(sheet->RowCount(), 0);
    EXPECT_EQ(chart->LinkedSheet(), sheet.get());
    EXPECT_EQ(sheet->Chart(), chart.get());
    EXPECT_EQ(sheet->ViewType(), 5);
    EXPECT_EQ(sheet->TitleRowHeight(), chart->AxisHeight());
}

// The row model in the settings that change it, each checked row by row against the chart.
TEST_F(GanttSheetTest, TheSheetListsTheChartsRowsInEverySetting)
{
    struct Case {
        const char* name;
        uint8_t allProjects;
        int16_t overviewLines;
        uint8_t fullSummary;
        int32_t expectedRows;  // listed rows, before the entry row
    };
    // Three projects: 4 tasks, none, 2 tasks; the second is left out wherever projects are listed.
    const Case cases[] = {
        {"the active project", 0, 0, 0, 4},
        {"the active project under two overview lines", 0, 2, 0, 6},
        {"all projects", 1, 0, 0, 6},
        {"all projects with three overview lines", 1, 3, 0, 12},
        {"all projects summarized", 1, 0, 1, 2},
    };
    Project& first = ProjectOf(4);
    (void)NewProject();
    (void)ProjectOf(2);
    OpenProjects()->active = &first;
    GanttPreferences& prefs = GetGanttPreferences();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.allProjects = c.allProjects;
        prefs.overviewLines = c.overviewLines;
        prefs.fullSummary = c.fullSummary;
        ShowPair();
        EXPECT_EQ(chart->ListedRows(), c.expectedRows);
        ExpectRowsMirrorTheChart();
        if (c.fullSummary) {
            const TaskRow row = sheet->RowInfo(0);
            EXPECT_EQ(sheet->IsSummaryRow(row.project, row.task), 2);
        }
        ClosePair();
    }
}

TEST_F(GanttSheetTest, ACollapsedWbsParentHidesItsChildrenInBothPanes)
{
    Project& p = NewProject(WbsOrder);
    Task& parent = AddTask(p, "Parent", 1, 1);
    AddTask(p, "Child 1", 1, 2);
    AddTask(p, "Child 2", 1, 2);
    Task& after = AddTask(p, "After", 1, 1);
    ASSERT_TRUE(p.Schedule());
    p.activeTask = &parent;
    parent.wbsNode.collapsed = 1;
    ShowPair();
    EXPECT_EQ(chart->ListedRows(), 2);
    ExpectRowsMirrorTheChart();
    EXPECT_EQ(sheet->RowInfo(1).task, &after);
    EXPECT_EQ(sheet->RowOfTask(&p, &after), 1);
    EXPECT_EQ(sheet->CellText(1, ColumnOf(TaskField::TaskName)), "After");
}

TEST_F(GanttSheetTest, RowsTakeTheChartsFontsAndTheTitleRowTheCalendarBarsHeight)
{
    Project& p = NewProject(WbsOrder);
    AddTask(p, "Level 1", 1, 1);
    Task& second = AddTask(p, "Level 2", 1, 2);
    ASSERT_TRUE(p.Schedule());
    p.activeTask = p.firstSheet;
    GetGanttPreferences().overviewLines = 1;
    p.overviewNames[0] = "Phase one";
    ShowPair();
    EXPECT_EQ(sheet->TitleRowHeight(), chart->AxisHeight());
    EXPECT_GT(sheet->TitleRowHeight(), 0);
    // Row 0 is the overview line, rows 1 and 2 the tasks at levels 1 and 2.
    EXPECT_EQ(sheet->CellFont(0, 0), chart->RowFontEntryOf(chart->OverviewFontSlot()));
    EXPECT_EQ(sheet->CellFont(1, 0), chart->RowFontEntryOf(1));
    EXPECT_EQ(sheet->CellFont(2, 0), chart->RowFontEntryOf(2));
    EXPECT_EQ(sheet->RowHeight(2), chart->TaskRowHeight(second));
    // The overview line shows its name and no field of the first task.
    const int32_t name = ColumnOf(TaskField::TaskName);
    EXPECT_EQ(sheet->CellText(0, name), "Phase one");
    EXPECT_EQ(sheet->CellText(1, name), "Level 1");
    EXPECT_EQ(sheet->CellPicture(0, 0), nullptr);
}

TEST_F(GanttSheetTest, WithoutAChartTheSheetFallsBackToItsOwnHeights)
{
    (void)ProjectOf(3);
    GanttSheet unlinked(frame.get(), frame.get(), EditBarParts{}, nullptr);
    EXPECT_EQ(unlinked.TitleRowHeight(), GanttSheet::kUnlinkedTitleHeight);
    EXPECT_EQ(unlinked.RowHeight(0), GanttSheet::kUnlinkedRowHeight);
    EXPECT_EQ(unlinked.RowCount(), 4);
}

TEST_F(GanttSheetTest, TheTwoPanesKeepTheSameTopRow)
{
    (void)ProjectOf(80);
    ShowPair();
    ASSERT_TRUE(sheet->ScrollToTopLeft(10, 0, true));
    win::user::PumpUntilIdle();
    EXPECT_EQ(chart->TopRow(), 10);
    chart->ScrollToRow(25);
    win::user::PumpUntilIdle();
    EXPECT_EQ(sheet->TopRow(), 25);
    EXPECT_EQ(chart->TopRow(), 25);
}

TEST_F(GanttSheetTest, NavigationKeysInTheChartMoveTheSheetAndGiveItTheFocus)
{
    (void)ProjectOf(80);
    ShowPair();
    chart->SetFocus();
    win::user::PumpUntilIdle();
    ASSERT_EQ(sheet->CurrentRow(), 0);
    PressKey(win::VK_DOWN);
    win::user::PumpUntilIdle();
    EXPECT_EQ(sheet->CurrentRow(), 1);
    EXPECT_TRUE(sheet->IsActive());
    chart->SetFocus();
    win::user::PumpUntilIdle();
    PressKey(win::VK_NEXT);
    win::user::PumpUntilIdle();
    EXPECT_GT(sheet->TopRow(), 0);
    EXPECT_GT(sheet->CurrentRow(), 1);
    EXPECT_EQ(chart->TopRow(), sheet->TopRow());
    EXPECT_TRUE(sheet->IsActive());
}

TEST_F(GanttSheetTest, TheNextSheetOpensWhereTheLastOneWasClosed)
{
    Project& p = ProjectOf(120);
    ShowPair();
    ASSERT_TRUE(sheet->ScrollToTopLeft(40, 0, true));
    ClosePair();
    EXPECT_EQ(GanttSheet::Remembered().topRow, 40);
    p.activeTask = p.firstSheet;
    ShowPair();
    EXPECT_TRUE(sheet->FirstPlacementDone());
    EXPECT_EQ(sheet->TopRow(), 40);
    EXPECT_EQ(chart->TopRow(), 40);
}

// An overview row's task is its project's first task; selecting the row must not mark that task
// for a command such as Delete.
TEST_F(GanttSheetTest, SelectedOverviewRowsMarkNoTask)
{
    Project& p = ProjectOf(3);
    GetGanttPreferences().overviewLines = 2;
    ShowPair();
    ASSERT_EQ(sheet->RowInfo(0).overviewLine, 0);
    ASSERT_TRUE(sheet->SetCurrentCell(0, 0, false));
    ASSERT_TRUE(sheet->SelectRange(0x0001, 0, 1, 0, sheet->ColumnCount() - 1, true));
    EXPECT_EQ(sheet->MarkSelectedTasks(nullptr, true), 0);
    for (Task* t = p.firstSheet; t; t = t->nextInSheet)
        EXPECT_EQ(t->marks & kTaskMarkedForCommand, 0) << t->taskName.Text();
    // Rows 1 to 3: the second overview line and the first two tasks.
    ASSERT_TRUE(sheet->SelectRange(0x0001, 1, 3, 0, sheet->ColumnCount() - 1, true));
    (void)sheet->MarkSelectedTasks(nullptr, true);
    EXPECT_NE(p.firstSheet->marks & kTaskMarkedForCommand, 0);
    EXPECT_NE(p.firstSheet->nextInSheet->marks & kTaskMarkedForCommand, 0);
    EXPECT_EQ(p.firstSheet->nextInSheet->nextInSheet->marks & kTaskMarkedForCommand, 0);
    OpenProjects()->ClearAllSelections();
}

TEST_F(GanttSheetTest, TheGanttLibraryGivesThePrintJobsItsSheet)
{
    EXPECT_EQ(GanttPrintSheetMakerSlot(), &MakeGanttPrintSheet);
}

}  // namespace
}  // namespace ganttsheettest
