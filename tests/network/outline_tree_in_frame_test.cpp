// The outline tree in the main frame: Window > Outline Tree shows the list beside the tree on
// the active project's outline, the list returns to the same place after a view switch with
// the top row and left column it had, follows the active task chosen elsewhere, starts on row 0
// for a project without tasks, and Set Active Task scrolls the tree to the task. Rearrange
// Outline Tree lays the tree out in one Undo step and leaves the project as it was when
// cancelled; the Outline Tree Order dialog asks for the outline of a project in sort order.
#include <gtest/gtest.h>

#include <string>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/undo_manager.h"
#include "frame/command_ids.h"
#include "frame/frame_view.h"
#include "frame/view_types.h"
#include "grid/default_column_sets.h"
#include "grid/services/sheet_grid_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "frame/preferences_dialog.h"
#include "network/node_preference_pages.h"
#include "network/outline_tree_dialogs.h"
#include "platform/user/dialogs.h"
#include "network/outline_tree_frame_view.h"
#include "network/services/install_network_services.h"
#include "support/project_tasks.h"
#include "tests/frame/frame_world.h"

namespace {

// Drives the outline tree through the main frame's menu and tool bar, on a project of sixty tasks
// whose tree positions are set by hand. SetUp installs the view and grid services, starts the
// world, fills and schedules the project, and makes the frame last. The tests then open the tree,
// reach it through View, and compare the list, the chart and the tree cells stored in the tasks.
// RearrangeInFrameTest builds on the same world with the tree already open, an empty undo stack
// and a copy of the starting positions. Services, factories and scroll origins outlive a fixture,
// so they are set back between tests.
class OutlineTreeInFrameTest : public frametest::FrameWorld {
protected:
    // Indexes count from 0 in NthTask and in the list's rows, while names count from 1: the last
    // of the sixty is index 59, named Task 60.
    static constexpr int kTasks = 60;

    void SetUp() override
    {
        InstallNetworkServices();
        InstallSheetGridServices();
        // The remembered origins are reached by reference and survive the view that wrote them.
        // Without this reset a tree would open where an earlier test had scrolled it.
        RememberedTreeOrigin(TreeOutline::Wbs) = GridCell{};
        RememberedTreeOrigin(TreeOutline::Obs) = GridCell{};
        StartWorld(1024, 768);
        project = new Project();
        project->projectName = "House";
        for (int i = 0; i < kTasks; ++i) {
            const std::string name = "Task " + std::to_string(i + 1);
            // Levels repeat 1, 2, 2: i = 0 gives the parent Task 1, i = 1 and 2 its leaves Task 2
            // and Task 3, and i = 3 starts the next branch with Task 4.
            Task& task = testsupport::AppendOutlineTask(*project, name.c_str(), 480, i % 3 == 0 ? 1 : 2);
            // Tasks get a column apiece and a row by level. For i = 40, 40 % 3 is 1, so Task 41 is
            // a leaf in cell (40, 499). The scrolling test relies on that cell lying outside the
            // chart's first view.
            task.wbsTreeColumn = int16_t(i);
            task.wbsTreeRow = int16_t(i % 3 == 0 ? 500 : 499);
        }
        // The frame's views work on the active project, so the project is listed, made active and
        // scheduled before MakeFrame runs.
        OpenProjects()->Add(project);
        OpenProjects()->active = project;
        EXPECT_TRUE(project->Schedule());
        project->activeTask = project->firstSheet;
        MakeFrame();
    }
    void TearDown() override
    {
        // The tree view works on the project's tasks, so it is switched away while they still
        // exist; freeing the project comes after. The frame is null when SetUp stopped before
        // MakeFrame.
        if (frame)
            frame->SwitchView(view_types::GanttChart);
        testsupport::CloseAndFreeProject(project);
        FrameWorld::TearDown();
        // Null replaces the registered factories, so that a later test in the same process does
        // not open these views or pages without installing them itself.
        RegisterViewFactory(view_types::NetworkDiagram, nullptr);
        RegisterViewFactory(view_types::OutlineTree, nullptr);
        RegisterViewFactory(view_types::TaskList, nullptr);
        for (const int16_t page : {node_pages::NetworkContents, node_pages::TreeContents, node_pages::Characteristics})
            RegisterPreferencePage(page, nullptr);
        GetSheetGridServices() = SheetGridServices{};
    }
    // Null when the frame shows a view of another type, which is why the tests assert on it before
    // use. Ask again after a view switch instead of keeping the pointer.
    OutlineTreeFrameView* View() const { return dynamic_cast<OutlineTreeFrameView*>(frame->CurrentView()); }
    // Counts from 0 along the sheet order, and gives null when n is past the last task.
    Task* NthTask(int n) const
    {
        Task* task = project->firstSheet;
        for (int i = 0; i < n && task; ++i)
            task = task->nextInSheet;
        return task;
    }

    Project* project = nullptr;
};

TEST_F(OutlineTreeInFrameTest, WindowOutlineTreeShowsTheListBesideTheTree)
{
    Menu(menu_items::OutlineTreeView);
    OutlineTreeFrameView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->CurrentViewType(), view_types::OutlineTree);
    ASSERT_EQ(view->Panes().size(), 2u);
    EXPECT_TRUE(view->Sheet().isVisible());
    EXPECT_TRUE(view->Chart().isVisible());
    // Checked for null first, because two null pointers would pass the comparison on the next
    // line.
    ASSERT_NE(GetTreeListColumnSet(), nullptr);
    EXPECT_EQ(view->Sheet().Columns(), GetTreeListColumnSet());
    EXPECT_TRUE(view->Chart().HasPrintableNodes());
    // The chart takes the tree's share of the width, the list the rest.
    const win::RECT list = frametest::ClientRectIn(*frame, view->Sheet());
    const win::RECT chart = frametest::ClientRectIn(*frame, view->Chart());
    EXPECT_LT(list.right, chart.left);
    // More than three times the list's width means the chart has over three quarters of the two
    // together: beside a list of 200 pixels it must be wider than 600.
    EXPECT_GT(chart.right - chart.left, 3 * (list.right - list.left));
    KeepPicture("outline-tree-in-frame.png");
}

TEST_F(OutlineTreeInFrameTest, AViewSwitchReturnsTheListToItsTopRowAndLeftColumn)
{
    Menu(menu_items::OutlineTreeView);
    ASSERT_NE(View(), nullptr);
    OutlineTreeList& list = View()->Sheet();
    ASSERT_TRUE(list.ScrollToTopLeft(20, 2, true));
    // The position reached is read back, not assumed to be (20, 2), so the test compares what the
    // list really showed before the switch.
    const int32_t top = list.TopRow();
    const int32_t left = list.LeftColumn();
    // The active task goes to row 25, away from the requested top row 20, so that a list which
    // came back with the active task as its top row would be noticed.
    project->activeTask = NthTask(25);
    Menu(menu_items::GanttChartView);
    Menu(menu_items::OutlineTreeView);
    // The list reference above belongs to the view that was open before the switch, so the new
    // view is fetched through View.
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->Sheet().TopRow(), top);
    EXPECT_EQ(View()->Sheet().LeftColumn(), left);
}

TEST_F(OutlineTreeInFrameTest, TheListFollowsAnActiveTaskChosenElsewhereAndTheTreeScrollsToIt)
{
    Menu(menu_items::OutlineTreeView);
    ASSERT_NE(View(), nullptr);
    OutlineTreeList& list = View()->Sheet();
    list.ScrollToTopLeft(0, 0, true);
    // The list needs the focus here: with the focus in the chart its selection is cleared, and
    // there would be no current row to follow the change.
    list.SetFocus();
    win::user::PumpUntilIdle();
    project->activeTask = NthTask(40);
    // Assigning activeTask tells nobody. The list moves its current row when the broadcast reaches
    // it, and the check after that makes sure the list did not write another task back.
    BroadcastChange(frame.get(), change_codes::kCurrentTaskChanged);
    win::user::PumpUntilIdle();
    EXPECT_EQ(list.CurrentRow(), 40);
    EXPECT_EQ(project->activeTask, NthTask(40));

    OutlineTreeView& chart = View()->Chart();
    // Makes sure the cell starts out of view; otherwise the check after BringTaskIntoView would
    // pass without any scrolling.
    ASSERT_FALSE(chart.Grid().IsVisible(GridCell{40, 499}));
    View()->BringTaskIntoView(*NthTask(40));
    EXPECT_TRUE(chart.Grid().IsVisible(GridCell{40, 499}));
}

TEST_F(OutlineTreeInFrameTest, AProjectWithoutTasksPutsTheListOnRowZero)
{
    Project* empty = new Project();
    empty->projectName = "Empty";
    OpenProjects()->Add(empty);
    OpenProjects()->active = empty;
    Menu(menu_items::OutlineTreeView);
    ASSERT_NE(View(), nullptr);
    // The chart takes the focus, which clears the list's selection; a change from elsewhere puts
    // the current cell back on the active task's row, row 0 without one.
    BroadcastChange(frame.get(), change_codes::kTaskDataChanged);
    win::user::PumpUntilIdle();
    EXPECT_EQ(View()->Sheet().CurrentRow(), 0);
    EXPECT_FALSE(View()->Chart().HasPrintableNodes());
    // The empty project is the view's subject, so the frame leaves the tree and the sixty-task
    // project becomes active again before the empty one is unlinked and deleted. TearDown frees
    // just the fixture's own project, so this one has to be deleted here.
    frame->SwitchView(view_types::GanttChart);
    OpenProjects()->active = project;
    OpenProjects()->UnlinkWithoutUndo(empty);
    delete empty;
}

class RearrangeInFrameTest : public OutlineTreeInFrameTest {
protected:
    void SetUp() override
    {
        OutlineTreeInFrameTest::SetUp();
        Menu(menu_items::OutlineTreeView);
        ASSERT_NE(View(), nullptr);
        // Clearing the stack and marking the project saved come after the view is open, so that a
        // group or an unsaved mark seen later comes from the rearrangement itself.
        UndoManager::Instance()->Enable();
        UndoManager::Instance()->Clear();
        project->SetSaved(true);
        for (Task* task = project->firstSheet; task; task = task->nextInSheet)
            before.push_back(TreePositionOf(*task, TreeOutline::Wbs));
    }
    // Rearrange Outline Tree with a click on the control.
    void Rearrange(uint16_t control)
    {
        // The script has to be started before the menu item, because the dialog is answered while
        // Menu is still running. Finished then shows that the click was delivered, not left
        // waiting for a dialog that did not open.
        frametest::UserScript script;
        script.Then([control] { frametest::ClickDialogButton(int16_t(control)); });
        script.Start();
        Menu(menu_items::RearrangeOutlineTree);
        EXPECT_TRUE(script.Finished());
    }
    // Goes through the tasks in the same sheet order as SetUp did for the starting copy, so the
    // two vectors can be compared element by element.
    std::vector<GridCell> Positions() const
    {
        std::vector<GridCell> cells;
        for (Task* task = project->firstSheet; task; task = task->nextInSheet)
            cells.push_back(TreePositionOf(*task, TreeOutline::Wbs));
        return cells;
    }
    std::string UndoText() const
    {
        std::string text;
        return UndoManager::Instance()->UndoMenuText(text) ? text : std::string();
    }

    std::vector<GridCell> before;
};

TEST_F(RearrangeInFrameTest, AMethodLaysTheTreeOutInOneUndoStepWithItsOrientation)
{
    Rearrange(outline_tree_dialog_ids::LeftToRight);
    // A clear flag means left-to-right and a set one top-down. The orientation belongs to the same
    // undo step as the positions, so the single Undo below must bring both back.
    EXPECT_EQ(project->projectFlags & Project::kWbsTreeDrawing, 0) << "left-to-right";
    // Transposed: Task 1 (a parent of two leaves) in column 0, its first leaf on row 500.
    EXPECT_EQ(TreePositionOf(*NthTask(1), TreeOutline::Wbs), (GridCell{1, 500}));
    EXPECT_EQ(TreePositionOf(*NthTask(0), TreeOutline::Wbs).column, 0);
    EXPECT_FALSE(project->IsSaved());
    EXPECT_EQ(UndoManager::Instance()->GroupCount(), 1);
    EXPECT_EQ(UndoText(), "&Undo Rearrange Outline Tree\tCTRL+Z");
    KeepPicture("outline-tree-left-to-right.png");

    UndoManager::Instance()->Undo();
    win::user::PumpUntilIdle();
    EXPECT_EQ(Positions(), before);
    EXPECT_NE(project->projectFlags & Project::kWbsTreeDrawing, 0);

    Rearrange(outline_tree_dialog_ids::TopDown);
    EXPECT_NE(project->projectFlags & Project::kWbsTreeDrawing, 0);
    // Top-down, the parent sits on row 500 with its first leaf straight below it on row 499, both
    // in column 0. By hand the leaf was in column 1, so the new layout shows.
    EXPECT_EQ(TreePositionOf(*NthTask(1), TreeOutline::Wbs), (GridCell{0, 499}));
    EXPECT_EQ(TreePositionOf(*NthTask(0), TreeOutline::Wbs), (GridCell{0, 500}));
    KeepPicture("outline-tree-top-down.png");
}

TEST_F(RearrangeInFrameTest, CancelLeavesNoUndoStepAndTheProjectSaved)
{
    Rearrange(win::IDCANCEL);
    EXPECT_EQ(Positions(), before);
    EXPECT_TRUE(project->IsSaved());
    EXPECT_EQ(UndoManager::Instance()->GroupCount(), 0);
}

TEST_F(OutlineTreeInFrameTest, AProjectInSortOrderChoosesItsOutlineInTheOrderDialogOpenedOnWbs)
{
    // A choice of 0 clicks no order button and accepts what the dialog opened with.
    struct Case {
        const char* what;
        bool byButton;
        uint16_t choice;
        int16_t order;
    };
    const Case cases[] = {
        {"Window > Outline Tree, OBS chosen", false, outline_tree_dialog_ids::ObsOrder, ObsOrder},
        {"the tool bar's button, WBS kept", true, 0, WbsOrder},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        frame->SwitchView(view_types::GanttChart);
        // Sort order is what makes the dialog appear. The case before left the project in OBS or
        // WBS order, so it is set again on each pass, after the frame has left the tree.
        project->orderMode = SheetOrder;
        bool wbsChecked = false;
        frametest::UserScript script;
        script.Then([&] {
            const win::HWND dialog = win::GetActiveWindow();
            // The button is read inside the script, while the dialog is the active window; by the
            // time the command returns it has closed. The result is kept in a local for the checks
            // below.
            wbsChecked = win::IsDlgButtonChecked(dialog, int16_t(outline_tree_dialog_ids::WbsOrder)) != 0;
            if (test.choice)
                frametest::ClickDialogButton(int16_t(test.choice));
        });
        script.Then([] { frametest::ClickDialogButton(win::IDOK); });
        script.Start();
        if (test.byButton)
            frame->ExecuteCommand(buttons::OutlineTree);
        else
            Menu(menu_items::OutlineTreeView);
        win::user::PumpUntilIdle();
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(wbsChecked) << "WBS is checked whatever the order was";
        EXPECT_EQ(project->orderMode, test.order);
        EXPECT_EQ(frame->CurrentViewType(), view_types::OutlineTree);
        EXPECT_NE(View(), nullptr);
    }
}

TEST_F(OutlineTreeInFrameTest, TheFormatItemsOpenTheNodePagesOfTheTreesPreferences)
{
    Menu(menu_items::OutlineTreeView);
    ASSERT_NE(View(), nullptr);
    struct Case {
        uint16_t item;
        int16_t page;
    };
    const Case cases[] = {
        {733, node_pages::NetworkContents}, {734, node_pages::TreeContents}, {735, node_pages::Characteristics}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.item);
        int16_t shown = 0;
        frametest::UserScript script;
        script.Then([&] {
            // The page is noted before Cancel closes the dialog. The 0 that shown starts with
            // remains if the script does not run, and Finished reports that case separately.
            shown = CurrentPreferencePage();
            frametest::ClickDialogButton(win::IDCANCEL);
        });
        script.Start();
        Menu(test.item);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(shown, test.page);
    }
}

}  // namespace
