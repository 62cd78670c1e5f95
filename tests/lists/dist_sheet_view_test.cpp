// The distribution spreadsheet's rows, its pane layout and dividers, and the current task and
// resource kept in step with the current cell, on a real project with resources.
#include "tests/lists/dist_fixture.h"

#include <tuple>

#include "draw/child_pane.h"
#include "frame/command_ids.h"
#include "lists/services/list_services.h"
#include "platform/classlib/event.h"
#include "resource/assignment.h"

namespace disttest {
namespace {

// Checks how the spreadsheet turns tasks and assignments into rows, and how its panes share width,
// the current cell, the selection and change broadcasts. Row tests choose the value rows, show the
// view and compare MapRow's answers with a table through ExpectRows. The later tests work on the
// panes directly and read the effects from the project, the resource table and the codes the root
// window has recorded. Because the row list is kept between calls, a test that switches a filter
// marks it stale before asking again.
struct RowCase {
    int32_t row;
    const char* task;
    const char* resource;  // "" for none
    int16_t kind;
    bool units, firstOfTask, firstOfResource, totals;
};

void ExpectRows(DistSheetView& view, const std::vector<RowCase>& cases)
{
    // The trace names the row, so a failed check in a long table can be found. Only the listed
    // rows are checked; a table may leave gaps.
    for (const RowCase& c : cases) {
        const DistRow row = view.Rows().MapRow(c.row);
        SCOPED_TRACE("row " + std::to_string(c.row));
        EXPECT_EQ(row.task ? std::string(row.task->taskName.Text()) : std::string(), c.task);
        // Totals rows have no assignment, and a task's own row has no resource to name, so both
        // read as an empty name here.
        const std::string resource =
            row.assignment && row.assignment->resource ? row.assignment->resource->name.Text() : "";
        EXPECT_EQ(resource, c.resource);
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_EQ(row.units, c.units);
        EXPECT_EQ(row.firstOfTask, c.firstOfTask);
        EXPECT_EQ(row.firstOfResourceAssignment, c.firstOfResource);
        EXPECT_EQ(row.totals, c.totals);
    }
}

TEST_F(DistViewTest, TotalsRowsComeFirstAndEachAssignmentGetsItsShownRows)
{
    // Three value rows are shown for every assignment: kind 1 with and without units, and kind 2
    // with units.
    ShowRows({{1, true}, {1, false}, {2, true}});
    GetDistributionSettings().showSummaryLines = 1;
    DistSheetView& v = ShowView();
    // 3 totals, Survey 2 x 3, Excavate 1, Footings 3, Walls 3, Roof 3.
    EXPECT_EQ(v.Rows().RowCount(), 3 + 6 + 1 + 3 + 3 + 3);
    // Totals take rows 0-2, Survey 3-5 for Ann and 6-8 for Bob, Excavate 9, Footings 10-12, Walls
    // 13-15 and Roof 16-18. Excavate has one row instead of three because it has no assignment.
    // Row 19 is past the end and gives an empty row of kind 0.
    ExpectRows(v, {
                      {0, "", "", 1, true, false, false, true},
                      {1, "", "", 1, false, false, false, true},
                      {2, "", "", 2, true, false, false, true},
                      {3, "Survey", "Ann", 1, true, true, true, false},
                      {4, "Survey", "Ann", 1, false, false, false, false},
                      {5, "Survey", "Ann", 2, true, false, false, false},
                      {6, "Survey", "Bob", 1, true, false, true, false},
                      {9, "Excavate", "", 1, true, true, false, false},
                      {10, "Footings", "Ann", 1, true, true, true, false},
                      {18, "Roof", "Ann", 2, true, false, false, false},
                      {19, "", "", 0, true, false, false, false},
                  });
    // With a resource the answer is the first row of that assignment; with null it is the first
    // row of the task.
    EXPECT_EQ(v.Rows().FirstRowOf(tasks[0], bob), 6);
    EXPECT_EQ(v.Rows().FirstRowOf(tasks[3], nullptr), 13);
    // The same answers through the row cache, in ascending order.
    v.BeginRowCache();
    for (int32_t row : {3, 6, 9, 10, 18})
        EXPECT_EQ(v.Rows().MapRow(row).task, DistViewTest::view->Rows().MapRow(row).task);
    v.EndRowCache();
}

TEST_F(DistViewTest, TwoAssignmentsByTwoValueRowsTakeFourRowsWithOneFirstOfTask)
{
    ShowRows({{1, true}, {3, false}});
    DistSheetView& v = ShowView();
    // The two first flags are separate: Bob's row 2 starts his assignment but not the task, whose
    // first row is Ann's row 0. Excavate starts a task and no resource's assignment.
    ExpectRows(v, {
                      {0, "Survey", "Ann", 1, true, true, true, false},
                      {1, "Survey", "Ann", 3, false, false, false, false},
                      {2, "Survey", "Bob", 1, true, false, true, false},
                      {3, "Survey", "Bob", 3, false, false, false, false},
                      {4, "Excavate", "", 1, true, true, false, false},
                  });
}

TEST_F(DistViewTest, ATaskWithoutAssignmentsShowsOneEditableRowOnlyUnderAllResources)
{
    DistSheetView& v = ShowView();
    const DistRow row = v.Rows().MapRow(2);
    EXPECT_EQ(row.task, tasks[1]);
    // Excavate has no resource, so its row stands for work held by the task itself, and its Effort
    // cell can still be edited.
    EXPECT_TRUE(row.ownAssignment);
    EXPECT_FALSE(v.PeriodPane().IsCellReadOnly(2, 1)) << "the task's own Effort (Units)";
    // Typing 8 stores nothing: the task's own work holds no units.
    EXPECT_TRUE(v.PeriodPane().CommitCell("8", 2, 1));
    EXPECT_EQ(v.PeriodPane().CellText(2, 1), "");

    // Another resource filter lists only the resources passing it; Excavate has none.
    ResourceTable::Global()->SetCurrentResource(bob);
    // This filter passes the current resource, which is why Bob is made current before it is set.
    SetActiveResourceFilter(BuiltInFilter(BuiltIn::CurrentResource));
    v.Rows().MarkStale();
    EXPECT_EQ(v.Rows().RowCount(), 2) << "Survey's and Walls' assignments of Bob";
    ExpectRows(v, {{0, "Survey", "Bob", 1, true, true, true, false}, {1, "Walls", "Bob", 1, true, true, true, false}});
    // Zero is also a real row, here Survey's, so the result alone cannot tell a caller whether the
    // task is listed.
    EXPECT_EQ(v.Rows().FirstRowOf(tasks[1], nullptr), 0) << "not listed";
}

TEST_F(DistViewTest, FirstRowOfATaskTheFilterHidesIsZero)
{
    DistSheetView& v = ShowView();
    // The filter set next passes only the active task, so the task is chosen first.
    project->activeTask = tasks[3];
    SetActiveTaskFilter(BuiltInFilter(BuiltIn::CurrentTask));
    v.Rows().MarkStale();
    EXPECT_EQ(v.Rows().RowCount(), 1);
    // Walls really is at row 0 now, while the hidden Roof below gets the same 0 for not being
    // listed.
    EXPECT_EQ(v.Rows().FirstRowOf(tasks[3], nullptr), 0);
    EXPECT_EQ(v.Rows().FirstRowOf(tasks[4], ann), 0) << "hidden";
    EXPECT_EQ(v.Rows().MapRow(0).task, tasks[3]);
}

TEST_F(DistViewTest, DividersKeepTheirClearanceAndDropsStoreTheFractions)
{
    DistSheetView& v = ShowView(1000);
    // The gaps take 6 pixels of the width, and the fractions apply to what is left: 0.15 x 994 =
    // 149.1 gives 149, and 0.30 x 994 = 298.2 gives 298.
    const int16_t usable = DistSheetView::UsableWidth(1000);
    EXPECT_EQ(usable, 994);
    // Default edges: 15 % and 30 % of 994.
    EXPECT_EQ(v.TaskPane().CanvasWidth(), 149);
    EXPECT_EQ(v.ResourcePane().CanvasWidth(), 298 - 149);
    int16_t low = 0, high = 0;
    // The first divider may come within 30 pixels of the left edge and of the second divider: its
    // upper bound is 298.2 - 30 + 3 = 271.2, cut to 271.
    DistSheetView::DividerLimits(1, 1000, low, high);
    EXPECT_EQ(low, 30);
    EXPECT_EQ(high, int16_t(994 * 0.3 - 30 + 3));
    // The second divider's lower bound follows the first: 149.1 + 30 = 179.1, cut to 179.
    DistSheetView::DividerLimits(2, 1000, low, high);
    EXPECT_EQ(low, int16_t(994 * 0.15 + 30));
    EXPECT_EQ(high, 970);

    // The first divider dragged to 10 stops at 30; dropped there it keeps 30 / 994.
    EXPECT_EQ(v.DividerAt(100), 1);
    EXPECT_EQ(v.DividerAt(300), 2);
    v.PickDivider(150);  // a press left of the dividers' middle drags the first
    Point dragged(10, 100);
    v.ClampDivider(dragged);
    EXPECT_EQ(dragged.X(), 30);
    v.DropDivider(dragged);
    // The stored value is a fraction of the usable width, not of the full 1000, so that it can be
    // applied to any later width.
    EXPECT_DOUBLE_EQ(GetDistributionSettings().taskWidth, 30.0 / 994.0);
    // The proportions survive a resize.
    v.MoveChild(0, 0, 500, 400, true);
    win::user::PumpUntilIdle();
    // The usable width is now 494, and 494 x 30 / 994 = 14.9 is cut to 14. The clearance of 30
    // limits dragging only; a resize may go below it.
    EXPECT_EQ(v.TaskPane().CanvasWidth(), int16_t(494 * (30.0 / 994.0)));
}

TEST_F(DistViewTest, AViewNarrowerThanItsGapsKeepsItsDividerBoundsInOrder)
{
    // Widths on both sides of the 6 pixels the gaps take, where a plain subtraction would give
    // zero or less. The usable width stays at least 1, so a fraction can still be taken of it.
    for (const int16_t width : {0, 3, 5, 6, 7, 40}) {
        SCOPED_TRACE(width);
        EXPECT_GE(DistSheetView::UsableWidth(width), 1);
        for (const int16_t divider : {1, 2}) {
            int16_t low = 0, high = 0;
            // There is no room here for 30 pixels on each side. The bounds must still come out in
            // order, or clamping a divider between them would have no meaning.
            DistSheetView::DividerLimits(divider, width, low, high);
            EXPECT_LE(low, high);
        }
        const DistSheetView::PaneEdges edges = DistSheetView::EdgesFor(width);
        EXPECT_LE(edges.taskRight, edges.resourceRight);
        EXPECT_GE(edges.taskRight, 0);
    }
}

TEST_F(DistViewTest, MovingTheCurrentCellToAnotherTaskMakesItCurrentAndBroadcastsSeven)
{
    DistSheetView& v = ShowView();
    // A known current resource is set first, so the checks can tell keeping Ann from having no
    // resource at all.
    ResourceTable::Global()->SetCurrentResource(ann);
    // Drops what was recorded while the view was being shown; the counts below are of the moves
    // alone.
    root.codes.clear();
    // Row 2 is Excavate's own row: the task changes, the resource does not.
    ASSERT_TRUE(v.PeriodPane().SetCurrentCell(2, 1, true));
    win::user::PumpUntilIdle();
    EXPECT_EQ(project->activeTask, tasks[1]);
    EXPECT_EQ(root.Count(change_codes::kCurrentTaskChanged), 1);
    EXPECT_EQ(root.Count(change_codes::kCurrentResourceChanged), 0);
    EXPECT_EQ(ResourceTable::Global()->CurrentResource(), ann);
    // Walls' row: Bob becomes the current resource.
    ASSERT_TRUE(v.PeriodPane().SetCurrentCell(4, 1, true));
    win::user::PumpUntilIdle();
    EXPECT_EQ(project->activeTask, tasks[3]);
    EXPECT_EQ(ResourceTable::Global()->CurrentResource(), bob);
    EXPECT_EQ(root.Count(change_codes::kCurrentResourceChanged), 1);
    // Another view's 7 moves every pane to the task's first row.
    project->activeTask = tasks[4];
    // The active task was changed by hand just before, so the broadcast is what moves the panes:
    // to Roof's row 5, in both.
    BroadcastChange(&root, change_codes::kCurrentTaskChanged);
    EXPECT_EQ(v.TaskPane().CurrentRow(), 5);
    EXPECT_EQ(v.PeriodPane().CurrentRow(), 5);
}

TEST_F(DistViewTest, TheTaskPanesSelectedTaskRowsAreMarkedAndTheCurrentRowKeepsItsPlace)
{
    DistSheetView& v = ShowView();
    DistFieldPane& pane = v.TaskPane();
    // Survey rows 0-1 (Ann, Bob), Excavate 2, Footings 3, Walls 4, Roof 5.
    struct Case {
        const char* selection;
        bool taskPaneActive;
        int32_t from, to;
        bool wholeRows, wholeRowsOnly;
        int32_t current;
        // Indexes into the fixture's tasks, not row numbers.
        std::vector<size_t> marked;
        int32_t currentAfter;
    };
    // A task is marked when its first row is in the selection. In the second case row 1 is
    // Survey's second, so only Excavate (row 2) and Footings (row 3) count. The current row goes
    // down by the marked tasks' rows above it: 4 becomes 2 there, and 5 becomes 3 for cells in any
    // range. That is where the same row would be once those tasks were gone.
    const Case cases[] = {
        {"a task's second row alone marks nothing", true, 1, 1, true, true, 4, {}, 4},
        {"rows 1-3: the tasks starting there", true, 1, 3, true, true, 4, {1, 2}, 2},
        {"the current row's own task: up to its first row", true, 0, 1, true, true, 1, {0}, 0},
        {"rows below the current one leave it", true, 3, 5, true, true, 2, {2, 3, 4}, 2},
        {"cells, whole rows asked for", true, 2, 3, false, true, 5, {}, 5},
        {"cells, any range", true, 2, 3, false, false, 5, {1, 2}, 3},
        {"the period pane holds the focus", false, 0, 5, true, false, 5, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        (c.taskPaneActive ? static_cast<DistPane&>(pane) : v.PeriodPane()).SetFocus();
        win::user::PumpUntilIdle();
        ASSERT_TRUE(pane.SetCurrentCell(c.from, 0, false));
        ASSERT_TRUE(pane.SelectRange(c.wholeRows ? 0x0001 : 0, c.from, c.to, 0,
                                     c.wholeRows ? pane.ColumnCount() - 1 : 0, false));
        // A mark left from an earlier command goes.
        project->MarkTask(*tasks[4]);
        // A copy, because MarkSelectedTasks takes the current row by pointer and writes the new
        // one back.
        int32_t current = c.current;
        EXPECT_EQ(v.MarkSelectedTasks(c.wholeRowsOnly, &current), int32_t(c.marked.size()));
        std::vector<size_t> marked;
        for (size_t i = 0; i < tasks.size(); ++i)
            if (tasks[i]->marks & TaskMark::MarkedForCommand)
                marked.push_back(i);
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(current, c.currentAfter);
        // The project's flag must agree with the marks, including when the call has cleared an old
        // mark and set none.
        EXPECT_EQ((project->markFlags & Project::kHasMarkedTasks) != 0, !c.marked.empty());
    }
    project->ClearTaskSelection();
}

TEST_F(DistViewTest, TheTaskItemsMarkTheTaskPanesSelectionAndAreLeftToTheFrame)
{
    DistSheetView& v = ShowView();
    DistFieldPane& pane = v.TaskPane();
    pane.SetFocus();
    win::user::PumpUntilIdle();
    ASSERT_TRUE(pane.SetCurrentCell(3, 0, false));
    // Rows 3 and 4 are Footings and Walls, tasks 2 and 3.
    ASSERT_TRUE(pane.SelectRange(0x0001, 3, 4, 0, pane.ColumnCount() - 1, false));
    for (const uint16_t item : {237, 238, 239, 240, 264, 266, 289, 290, 292, 340, 341, 348, 725, 748}) {
        SCOPED_TRACE(item);
        // Cleared on every pass, so the marks found belong to this item and not to the one before.
        project->ClearTaskSelection();
        const MenuCommandEvt event(Event(pane.Handle(), win::WM_COMMAND, item, 0));
        // False means the pane has not used up the command. It only sets the marks and lets the
        // item go on to the frame.
        EXPECT_FALSE(pane.TakeMenuCommand(event)) << "the frame carries it out";
        EXPECT_TRUE(tasks[2]->marks & TaskMark::MarkedForCommand);
        EXPECT_TRUE(tasks[3]->marks & TaskMark::MarkedForCommand);
        EXPECT_FALSE(tasks[1]->marks & TaskMark::MarkedForCommand);
    }
    // So does the Assign Resources button.
    project->ClearTaskSelection();
    EXPECT_FALSE(pane.TakeCommand(buttons::AssignResources));
    EXPECT_TRUE(tasks[2]->marks & TaskMark::MarkedForCommand);
    // Another item is not a task command: nothing is marked for it.
    project->ClearTaskSelection();
    const MenuCommandEvt selectAll(Event(pane.Handle(), win::WM_COMMAND, menu_items::SelectAll, 0));
    // The opposite result from the items above: the pane takes this one itself.
    EXPECT_TRUE(pane.TakeMenuCommand(selectAll));
    EXPECT_FALSE(tasks[2]->marks & TaskMark::MarkedForCommand);
    project->ClearTaskSelection();
}

TEST_F(DistViewTest, APaintMissedWhilePaintingWasOffIsMadeOnCodeOneHundred)
{
    DistSheetView& v = ShowView();
    DistPeriodPane& periods = v.PeriodPane();
    const bool wasEnabled = IsPaintEnabled();
    (void)SetPaintEnabled(false);
    // With painting off the request cannot be carried out, so the pane has to remember it.
    periods.RepaintAll();
    win::user::PumpUntilIdle();
    (void)SetPaintEnabled(wasEnabled);
    // Turning painting on again does not repaint by itself; the request stays pending until the
    // broadcast arrives.
    EXPECT_TRUE(periods.RepaintPending());
    BroadcastChange(&root, change_codes::kPaintEnabled);
    win::user::PumpUntilIdle();
    EXPECT_FALSE(periods.RepaintPending());
}

TEST_F(DistViewTest, AnotherViewsChangeRepaintsThePeriodsAndVoidsTheOwedBroadcast)
{
    DistSheetView& v = ShowView();
    DistPeriodPane& periods = v.PeriodPane();
    // Footings' row on the Monday before it: an entry of actual work owes code 24.
    ASSERT_TRUE(periods.CommitCell("2h", 3, periods.ColumnOfDate(Jan(4))));
    ASSERT_TRUE(periods.PendingBroadcast());
    // The view's own 24 repaints nothing and keeps what is owed; another view's 9 voids it.
    BroadcastChange(&periods, change_codes::kAssignmentsChanged);
    EXPECT_TRUE(periods.PendingBroadcast());
    BroadcastChange(&root, change_codes::kTaskDataChanged);
    EXPECT_FALSE(periods.PendingBroadcast());
    // Cleared so that only what PayPendingBroadcast sends can be counted.
    root.codes.clear();
    periods.PayPendingBroadcast();
    EXPECT_EQ(root.Count(change_codes::kAssignmentsChanged), 0) << "nothing is owed any more";
}

TEST_F(DistViewTest, TheGraphLegendReadsTheValueKindCaptions)
{
    InstallListServices();
    const ListServices& services = GetListServices();
    EXPECT_STREQ(services.distValueKindName(1, true), "Effort (Units)");
    EXPECT_STREQ(services.distValueKindName(3, false), "BCWP");
    EXPECT_STREQ(services.distValueKindName(6, true), "Availability (Units)");
    // An unknown kind gives an empty string, not null, so the caption can be used without a check.
    EXPECT_STREQ(services.distValueKindName(9, true), "");
    // The services are global; the default value takes the installed functions out again for later
    // tests.
    GetListServices() = ListServices{};
}

}  // namespace
}  // namespace disttest
