// The Gantt chart's rows, their heights, vertical scrolling in step with its sheet, the keys it
// hands to the sheet, the time-scale steps and the reactions to changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/edit_commit.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/user_types.h"
#include "tests/gantt/gantt_chart_fixture.h"

namespace charttest {
namespace {

// Every task whose name begins with "x" fails the current task filter.
Filter* const kHidingFilter = reinterpret_cast<Filter*>(0x10);
// This replaces two hooks in the shared filter services. The filter pointer is a made-up address
// that is passed around but must never be dereferenced, so matches ignores it and judges the
// record by its name. It casts without a check, so a record handed to it has to be a Task.
void InstallHidingFilter()
{
    FilterServices& filters = GetFilterServices();
    filters.currentTaskFilter = [] { return kHidingFilter; };
    filters.matches = [](Filter*, DataRecord* record) {
        auto* task = static_cast<Task*>(record);
        return !(task->taskName.Text()[0] == 'x');
    };
}

// What each row stands for: "o<n>" an overview line, a task's name, or "-" nothing.
std::vector<std::string> Rows(GanttChart& chart)
{
    // Rows are read through RowCount and RowAt, in the chart's own order, so a whole layout can be
    // compared as one list. A chart with nothing to show still has one row that is neither
    // overview nor task, which gives {"-"}.
    std::vector<std::string> rows;
    for (int32_t r = 0; r < chart.RowCount(); ++r) {
        const GanttRow row = chart.RowAt(r);
        if (row.IsOverview())
            rows.push_back("o" + std::to_string(row.overviewLine));
        else if (row.IsTask())
            rows.push_back(row.task->taskName.Text());
        else
            rows.push_back("-");
    }
    return rows;
}

using RowsTest = ChartTest;

TEST_F(RowsTest, TheRowModelFollowsTheProjectsTheFilterAndTheOverviewPreferences)
{
    struct Case {
        const char* name;
        bool allProjects;
        bool fullSummary;
        int16_t overviewLines;
        bool secondProjectFiltered;
        std::vector<std::string> rows;
    };
    // The cases build on projects with tasks a1, a2 and b1. With all projects and three overview
    // lines the list has 3 + 2 + 3 + 1 = 9 rows, the overview lines being repeated before each
    // project's tasks. In full summary a project's row is the one that carries its first task.
    const Case cases[] = {
        {"active project only", false, false, 0, false, {"a1", "a2"}},
        {"overview lines of the active project", false, false, 2, false, {"o0", "o1", "a1", "a2"}},
        {"all projects, three overview lines",
         true,
         false,
         3,
         false,
         {"o0", "o1", "o2", "a1", "a2", "o0", "o1", "o2", "b1"}},
        {"a project with every task filtered out gives no row", true, false, 3, true, {"o0", "o1", "o2", "a1", "a2"}},
        {"full summary: one row per project", true, true, 1, false, {"o0", "a1", "o0", "b1"}},
    };
    Project& a = NewProject();
    AddTask(a, "a1", 2);
    AddTask(a, "a2", 3);
    Project& b = NewProject();
    Task& b1 = AddTask(b, "b1", 1);
    InstallHidingFilter();
    ShowChart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.allProjects = c.allProjects;
        prefs.fullSummary = c.fullSummary;
        prefs.overviewLines = c.overviewLines;
        // The name is written in both directions because the cases share one task: after the
        // filtered case, the next one needs "b1" back.
        b1.taskName = c.secondProjectFiltered ? "xb1" : "b1";
        // The chart is already on screen, so it has to be told to count its rows again after the
        // preferences and the name have changed.
        BroadcastChange(root.get(), change_codes::kTaskDataChanged);
        EXPECT_EQ(Rows(*chart), c.rows);
        EXPECT_EQ(chart->FullSummaryMode(), c.allProjects && c.fullSummary);
    }
}

TEST_F(RowsTest, WithNoProjectOrEveryTaskFilteredOutTheChartHasOneEmptyRow)
{
    // Overview lines are asked for on purpose: without a project to list, they must not appear
    // either.
    prefs.overviewLines = 2;
    ShowChart();
    EXPECT_EQ(chart->RowCount(), 1);
    EXPECT_EQ(Rows(*chart), std::vector<std::string>{"-"});

    Project& a = NewProject();
    AddTask(a, "xa1", 2);
    InstallHidingFilter();
    BroadcastChange(root.get(), change_codes::kActiveProjectChanged);
    // ListedRows counts real rows and may be 0, while RowCount stays at 1 for the empty
    // placeholder row. Code that walks the rows must therefore expect a row without a task.
    EXPECT_EQ(chart->ListedRows(), 0);
    EXPECT_EQ(Rows(*chart), std::vector<std::string>{"-"});
}

TEST_F(RowsTest, ACollapsedWbsParentHidesItsChildrenAndIsDrawnAsASummary)
{
    Project& a = NewProject(WbsOrder);
    // The last argument is the outline level: the two children at level 2 fall under the parent at
    // level 1, and "after" at level 1 ends that branch.
    Task& parent = AddTask(a, "parent", 0, 1);
    AddTask(a, "child1", 2, 2);
    AddTask(a, "child2", 2, 2);
    AddTask(a, "after", 1, 1);
    ShowChart();
    EXPECT_EQ(Rows(*chart), (std::vector<std::string>{"parent", "child1", "child2", "after"}));
    EXPECT_FALSE(chart->IsSummarizedParent(parent));

    parent.wbsNode.collapsed = 1;
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    EXPECT_EQ(Rows(*chart), (std::vector<std::string>{"parent", "after"}));
    EXPECT_TRUE(chart->IsSummarizedParent(parent));

    // Always summarizing parents lists every task again, the parent as a summary.
    parent.wbsNode.collapsed = 0;
    // This preference makes the parent a summary without hiding anything, so being summarized and
    // being collapsed are separate states: four rows remain here, against two when collapsed.
    GetGlobalPreferences().cumulateParents = 1;
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    EXPECT_EQ(chart->RowCount(), 4);
    EXPECT_TRUE(chart->IsSummarizedParent(parent));
}

TEST_F(RowsTest, AllProjectsGivesEveryProjectTheActiveProjectsOrder)
{
    // The project made first is the active one, so its order wins. The chart also writes that
    // order into the other project, replacing b's SheetOrder, as the last check shows.
    Project& a = NewProject(ObsOrder);
    AddTask(a, "a1", 1);
    Project& b = NewProject(SheetOrder);
    AddTask(b, "b1", 1);
    prefs.allProjects = 1;
    ShowChart();
    EXPECT_EQ(chart->OutlineMode(), ObsOrder);
    EXPECT_EQ(b.orderMode, ObsOrder);
}

TEST_F(RowsTest, RowHeightsAndBarPositionsMakeRoomForLabelsAndTheBaseline)
{
    Project& a = NewProject();
    Task& plain = AddTask(a, "plain", 1);
    Task& labelled = AddTask(a, "labelled", 1);
    // The label members hold a field number, and -1 stands for no label. Setting the top and the
    // bottom one gives this task two extra lines of text.
    labelled.topGanttLabel = 1;
    labelled.bottomGanttLabel = 1;
    prefs.showBaseline = 0;
    ShowChart();
    const int16_t f = chart->RowFont(0).height;
    const int16_t b = chart->BarHeight();
    ASSERT_GT(f, 0);
    // The bar's height is four fifths of the font's, made odd.
    EXPECT_EQ(b % 2, 1);
    // With a font height of 16, integer division gives 12, so the largest odd height within the
    // limit is 11.
    EXPECT_LE(b, f * 4 / 5);
    EXPECT_GE(chart->RowMargin(), 3);
    EXPECT_EQ(chart->ArrowLength(), b);
    const int16_t plainHeight = chart->TaskRowHeight(plain);
    EXPECT_EQ(plainHeight, std::max(b, f) + 2 * chart->RowMargin());
    // Each label line takes the font's height plus 2 pixels, so two labels add 2 * (f + 2) to the
    // row. The bar itself moves down by the top label's line alone, which is why the next check
    // adds f + 2 once.
    EXPECT_EQ(chart->TaskRowHeight(labelled), plainHeight + 2 * (f + 2));
    EXPECT_EQ(chart->TaskBarOffset(labelled), chart->TaskBarOffset(plain) + f + 2);

    // No broadcast follows the preference changes in this test: the height functions read the
    // preferences at the time of the call.
    prefs.showBaseline = 1;
    EXPECT_EQ(chart->TaskRowHeight(plain), plainHeight + chart->BaselineHeight() + chart->BaselineGap());
    prefs.showLabels = 0;
    // Turning the labels off takes back their room but not the baseline's, so both tasks end at
    // the same, still taller, height.
    EXPECT_EQ(chart->TaskRowHeight(labelled), chart->TaskRowHeight(plain));
    // An overview row never reserves room for a baseline.
    EXPECT_EQ(chart->OverviewRowHeight(), plainHeight);
}

TEST_F(RowsTest, RowAtYAndRowYAgreeAboveAndBelowTheTopRow)
{
    Project& a = NewProject();
    for (int i = 0; i < 40; ++i)
        AddTask(a, ("t" + std::to_string(i)).c_str(), 1);
    ShowChart();
    chart->ScrollToRow(5);
    // Row 2 lies above the top row 5, so its position must be worked out upward from the top of
    // the pane; the others cover the top row itself and rows below it.
    for (const int32_t row : {2, 5, 6, 12}) {
        SCOPED_TRACE(row);
        const int32_t top = chart->RowY(row, false);
        const GanttRowHit atTop = chart->RowAtY(top);
        EXPECT_EQ(atTop.index, row);
        EXPECT_EQ(atTop.below, 0);
        // Y grows upward, so going down into a row means subtracting: three pixels under the row's
        // top gives below = 3.
        const GanttRowHit inside = chart->RowAtY(top - 3);
        EXPECT_EQ(inside.index, row);
        EXPECT_EQ(inside.below, 3);
        EXPECT_EQ(chart->TaskBarY(&a, *chart->RowAt(row).task), top - chart->BarOffset(chart->RowAt(row)));
    }
    // With the last row at the top there is empty pane beneath it. A point past that row's bottom
    // edge belongs to no row and gives index -1.
    chart->ScrollToRow(39);
    EXPECT_EQ(chart->RowAtY(chart->RowY(39, false) - chart->TaskRowHeight(*chart->RowAt(39).task) - 1).index, -1);
}

// ---- Scrolling ----

class ScrollTest : public ChartTest {
protected:
    void MakeTasks(int count)
    {
        Project& a = NewProject();
        for (int i = 0; i < count; ++i)
            AddTask(a, ("t" + std::to_string(i)).c_str(), 1);
    }
    void VScroll(int16_t type, int16_t position = 0)
    {
        // The scroll code travels in wParam and the thumb position in the low word of lParam; the
        // cast to uint16_t keeps a negative position from spilling into the high word. The tests
        // use codes 0 and 1 for one row up and down, 2 and 3 for a page, 4 and 5 for a released
        // and a dragged thumb, and 6 and 7 for the two ends.
        chart->SendEvent(win::WM_VSCROLL, win::WPARAM(type), win::LPARAM(uint16_t(position)));
        Pump();
    }
    void Key(uint16_t key)
    {
        chart->SendEvent(win::WM_KEYDOWN, key, 1);
        Pump();
    }
    // Row 0 has to be a task row, so this needs a shown chart with tasks and no overview lines.
    // The height stands for every row because MakeTasks gives all tasks the same shape; set the
    // baseline preference before calling it.
    int32_t RowHeight() { return chart->TaskRowHeight(*chart->RowAt(0).task); }
    // Sizes the chart so that its content is that high.
    void SetContentHeight(int32_t height)
    {
        // The window is larger than its content by the chart's own borders and scales, and that
        // difference is kept. A window of 300 with a content of 280 needs 300 + 200 - 280 = 220
        // for a content of 200.
        const int16_t window = int16_t(chart->GetSize().Height() + height - chart->Content().Height());
        host->ChangeSize(Dimension(kHostWidth, window));
        chart->ChangeSize(Dimension(kHostWidth, window));
        Pump();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(chart->Content().Height(), height);
    }
};

TEST_F(ScrollTest, PageDownOnARowBoundaryKeepsTheLastWholeRowInView)
{
    MakeTasks(100);
    prefs.showBaseline = 0;
    ShowChart();
    const int32_t h = RowHeight();
    const int32_t whole = chart->Content().Height() / h;
    // When the bottom edge meets a row boundary, the last whole row becomes the top row.

    // Make the pane's height a whole number of rows: the bottom edge then lies on a boundary.
    SetContentHeight(whole * h);
    chart->ScrollToRow(0);
    VScroll(3);
    // If 20 rows fit exactly, rows 0 to 19 are in view and row 19 becomes the top row, so a page
    // moves by 19 and one row stays visible as an anchor.
    EXPECT_EQ(chart->TopRow(), whole - 1);
    EXPECT_EQ(sheet.rows.back(), whole - 1);
    VScroll(2);
    EXPECT_EQ(chart->TopRow(), 0);
}

TEST_F(ScrollTest, PageDownMakesTheCutRowTheTopRowAndPageUpGoesBack)
{
    MakeTasks(100);
    prefs.showBaseline = 0;
    ShowChart();
    const int32_t h = RowHeight();
    // Five and a half rows fit: from top row 10, rows 10 to 14 are whole and row 15 is cut, so 15
    // comes to the top. Paging up from there returns to 10.
    SetContentHeight(5 * h + h / 2);
    chart->ScrollToRow(10);
    VScroll(3);
    EXPECT_EQ(chart->TopRow(), 15);
    VScroll(2);
    EXPECT_EQ(chart->TopRow(), 10);
    VScroll(1);
    EXPECT_EQ(chart->TopRow(), 11);
    VScroll(0);
    EXPECT_EQ(chart->TopRow(), 10);
    // Less than a page lies above row 1, so paging up has to stop at 0 instead of going negative.
    chart->ScrollToRow(1);
    VScroll(2);
    EXPECT_EQ(chart->TopRow(), 0);
}

TEST_F(ScrollTest, AThumbDragScrollsOnlyWhenTheThumbIsReleased)
{
    MakeTasks(100);
    ShowChart();
    // The scroll range equals the row count, not the last row's index. The bottom code can
    // therefore make 100 the top row, one past the last task's row 99.
    ASSERT_EQ(chart->VerticalScrollMaximum(), 100);
    VScroll(5, 50);
    EXPECT_EQ(chart->TopRow(), 0);
    VScroll(4, 50);
    EXPECT_EQ(chart->TopRow(), 50);
    EXPECT_EQ(chart->VerticalScrollThumb(), 50);
    VScroll(6);
    EXPECT_EQ(chart->TopRow(), 0);
    VScroll(7);
    EXPECT_EQ(chart->TopRow(), 100);
}

TEST_F(ScrollTest, AShortScrollRepaintsOnlyTheUncoveredStripALongOneThePane)
{
    MakeTasks(100);
    ShowChart();
    const int32_t h = RowHeight();
    // Showing the chart has painted it already; clearing the record leaves just the rectangles the
    // next scroll causes.
    chart->painted.clear();
    chart->ScrollToRow(2);
    Pump();
    ASSERT_EQ(chart->painted.size(), 1u);
    // Going down two rows shifts the existing picture up, so a strip two rows high at the bottom
    // is all that needs drawing. Going back one row uncovers one row at the top instead.
    EXPECT_EQ(chart->painted[0].Height(), 2 * h);
    EXPECT_EQ(chart->painted[0].Bottom(), chart->Content().Bottom());

    chart->painted.clear();
    chart->ScrollToRow(1);
    Pump();
    ASSERT_EQ(chart->painted.size(), 1u);
    EXPECT_EQ(chart->painted[0].Height(), h);
    EXPECT_EQ(chart->painted[0].Top(), chart->Content().Top());

    chart->painted.clear();
    chart->ScrollToRow(60);
    Pump();
    ASSERT_EQ(chart->painted.size(), 1u);
    // The jump to row 60 leaves nothing of the old picture to reuse, so the repaint covers at
    // least the whole content.
    EXPECT_GE(chart->painted[0].Height(), chart->Content().Height());
    EXPECT_EQ(sheet.rows.back(), 60);
}

TEST_F(ScrollTest, NavigationKeysActOnTheSheetAndGiveItTheFocusButNotDuringADrag)
{
    MakeTasks(10);
    ShowChart();
    for (const uint16_t key : {win::VK_PRIOR, win::VK_NEXT, win::VK_UP, win::VK_DOWN, win::VK_HOME})
        Key(key);
    // Home is sent as well but is not passed on, which leaves four keys and four focus changes.
    // The count must still be four after the key pressed in drag mode.
    EXPECT_EQ(sheet.keys, (std::vector<uint16_t>{win::VK_PRIOR, win::VK_NEXT, win::VK_UP, win::VK_DOWN}));
    EXPECT_EQ(sheet.focusTaken, 4);

    chart->SetDragMode(1);
    Key(win::VK_DOWN);
    EXPECT_EQ(sheet.keys.size(), 4u);
    chart->SetDragMode(0);
}

TEST_F(ScrollTest, TheTimeScaleStepsStopAtTheFinestAndTheCoarsest)
{
    MakeTasks(3);
    ShowChart();
    settings->CalScale = 2;
    root->codes.clear();
    EXPECT_TRUE(chart->TakeCommand(GanttChart::kFinerTimeScale));
    EXPECT_EQ(settings->CalScale, 1);
    EXPECT_TRUE(chart->TakeCommand(GanttChart::kFinerTimeScale));
    // At the finest scale the command is still reported as taken, but the value stays at 1 and
    // nothing is broadcast, so the count remains 1 after two commands.
    EXPECT_EQ(settings->CalScale, 1);
    EXPECT_EQ(root->Count(change_codes::kDisplayMetricsChanged), 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(chart->TakeCommand(GanttChart::kCoarserTimeScale));
    // From 1, five of the seven steps change the scale, up to 6, and two do nothing. With the
    // earlier finer step that makes 1 + 5 = 6 broadcasts.
    EXPECT_EQ(settings->CalScale, 6);
    EXPECT_EQ(root->Count(change_codes::kDisplayMetricsChanged), 6);
    EXPECT_FALSE(chart->TakeCommand(482));
}

// ---- Changes ----

TEST_F(ScrollTest, TheChartsOwnEditReschedulesTheActiveProjectBeforeItRecounts)
{
    Project& a = NewProject();
    Task& first = AddTask(a, "first", 2);
    Task& second = AddTask(a, "second", 3);
    Link(first, second);
    Schedule(a);
    ShowChart();
    const DateTime finish = second.schedFinish;

    // The longer first task pushes the linked second one back, but only once the project is
    // scheduled again. The finish date read above thus tells whether that has happened.
    first.ownAssignment.SetTotalMinutes(4 * Day);
    first.MarkChanged();
    a.MarkNeedsSchedule(false);
    // A change from elsewhere: the chart recounts, the sender reschedules.
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    EXPECT_TRUE(a.NeedsSchedule());
    EXPECT_EQ(second.schedFinish, finish);

    AddTask(a, "third", 1);
    // The chart's own edits end in the edit-commit step, from the chart.
    (void)FinishEdit({.sender = chart.get(), .code = change_codes::kTaskDataChanged});
    EXPECT_FALSE(a.NeedsSchedule());
    EXPECT_GT(second.schedFinish, finish);
    EXPECT_EQ(chart->RowCount(), 3);
}

TEST_F(ScrollTest, TheCurrentTaskChangingRecountsOnlyWhenTheFilterFollowsIt)
{
    Project& a = NewProject();
    AddTask(a, "a1", 1);
    ShowChart();
    // The task is added without telling the chart, so its count stays at 1 until something makes
    // it recount. No filter that follows the current task is installed, so the first broadcast
    // must leave that old count alone.
    AddTask(a, "a2", 1);
    BroadcastChange(root.get(), change_codes::kCurrentTaskChanged);
    EXPECT_EQ(chart->RowCount(), 1);
    BroadcastChange(root.get(), change_codes::kTaskDataChanged);
    EXPECT_EQ(chart->RowCount(), 2);
}

TEST_F(ScrollTest, GainingTheFocusTellsTheOtherPanes)
{
    MakeTasks(2);
    ShowChart();
    root->codes.clear();
    chart->SetFocus();
    // Moving the focus to the host in between makes the second SetFocus a real gain of focus.
    host->SetFocus();
    chart->SetFocus();
    Pump();
    EXPECT_GE(root->Count(change_codes::kGanttChartActive), 1);
    host->SetFocus();
    Pump();
    EXPECT_TRUE(chart->FocusLost());
}

}  // namespace
}  // namespace charttest

namespace charttest {
namespace {

TEST_F(ScrollTest, TheLastVisibleRowIsTheOneTheBottomEdgeCuts)
{
    MakeTasks(30);
    prefs.showBaseline = 0;
    ShowChart();
    const int32_t h = RowHeight();
    SetContentHeight(4 * h + h / 2);
    // Rows count from 0. At four and a half rows, row 4 is the one cut; at exactly four rows the
    // bottom edge lies on row 4's upper boundary, and the answer is 4 again.
    EXPECT_EQ(chart->LastVisibleRow(), 4);
    SetContentHeight(4 * h);
    EXPECT_EQ(chart->LastVisibleRow(), 4);
    chart->ScrollToRow(27);
    // The three rows left fit: the answer is the row count.
    EXPECT_EQ(chart->LastVisibleRow(), 30);
}

TEST_F(ScrollTest, ScrollingToATaskShowsItsRowAndItsBarATenthFromTheLeft)
{
    Project& a = NewProject();
    Task* last = nullptr;
    // Linking each task to the one before spreads the bars along the time axis, so showing the
    // last one takes a horizontal scroll as well as a vertical one.
    for (int i = 0; i < 50; ++i) {
        Task& t = AddTask(a, ("t" + std::to_string(i)).c_str(), 2);
        if (last)
            Link(*last, t);
        last = &t;
    }
    Schedule(a);
    prefs.showDelay = 0;
    ShowChart();
    chart->ScrollToTask(*last);
    EXPECT_EQ(chart->TopRow(), 49);
    EXPECT_EQ(sheet.rows.back(), 49);
    const int32_t x = chart->DateToX(last->schedStart);
    const int32_t width = chart->Content().Width();
    // For a content width of 400 the bar should start about 40 pixels from the left edge, give or
    // take 20.
    EXPECT_NEAR(x - chart->Content().Left(), width / 10, width / 20);
}

}  // namespace
}  // namespace charttest

namespace charttest {
namespace {

// The opener lambda captures nothing, so its counter lives at namespace scope and is set back to 0
// by the test that uses it.
int preferencesOpened = 0;

TEST_F(ScrollTest, APaintWhilePaintingIsOffWaitsForTheEnableBroadcast)
{
    MakeTasks(3);
    ShowChart();
    chart->painted.clear();
    SetPaintEnabled(false);
    chart->RePaint();
    Pump();
    // The request made while painting was off leaves no paint behind. The broadcast after
    // switching it on again is what brings the chart up to date.
    EXPECT_TRUE(chart->painted.empty());
    SetPaintEnabled(true);
    BroadcastChange(root.get(), change_codes::kPaintEnabled);
    Pump();
    EXPECT_FALSE(chart->painted.empty());
}

TEST_F(ScrollTest, ADoubleClickOpensTheGanttPreferences)
{
    MakeTasks(3);
    ShowChart();
    preferencesOpened = 0;
    GanttChart::SetPreferencesOpener([] { ++preferencesOpened; });
    // The mouse position is packed into lParam with x = 40 in the low word and y = 60 in the high
    // word.
    chart->SendEvent(win::WM_LBUTTONDBLCLK, 0, win::LPARAM(uint32_t(40) | (uint32_t(60) << 16)));
    Pump();
    // The opener is static and would outlast this test's chart, so it is removed before the test
    // ends.
    GanttChart::SetPreferencesOpener(nullptr);
    EXPECT_EQ(preferencesOpened, 1);
}

}  // namespace
}  // namespace charttest
