// The outline tree in the main frame: Window > Outline Tree shows the list beside the tree on
// the active project's outline, the list returns to the same place after a view switch with
// the top row and left column it had, follows the active task chosen elsewhere, starts on row 0
// for a project without tasks, and Set Active Task scrolls the tree to the task.
#include <gtest/gtest.h>

#include <string>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "frame/command_ids.h"
#include "frame/frame_view.h"
#include "frame/view_types.h"
#include "grid/default_column_sets.h"
#include "grid/services/sheet_grid_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "network/outline_tree_frame_view.h"
#include "network/services/install_network_services.h"
#include "support/project_tasks.h"
#include "tests/frame/frame_world.h"

namespace {

class OutlineTreeInFrameTest : public frametest::FrameWorld {
protected:
    static constexpr int kTasks = 60;

    void SetUp() override
    {
        InstallNetworkServices();
        InstallSheetGridServices();
        StartWorld(1024, 768);
        project = new Project();
        project->projectName = "House";
        for (int i = 0; i < kTasks; ++i) {
            const std::string name = "Task " + std::to_string(i + 1);
            Task& task = testsupport::AppendOutlineTask(*project, name.c_str(), 480, i % 3 == 0 ? 1 : 2);
            task.wbsTreeColumn = int16_t(i);
            task.wbsTreeRow = int16_t(i % 3 == 0 ? 500 : 499);
        }
        OpenProjects()->Add(project);
        OpenProjects()->active = project;
        EXPECT_TRUE(project->Schedule());
        project->activeTask = project->firstSheet;
        MakeFrame();
    }
    void TearDown() override
    {
        if (frame)
            frame->SwitchView(view_types::GanttChart);
        testsupport::FreeSheetTasks(*project);
        OpenProjects()->UnlinkWithoutUndo(project);
        delete project;
        FrameWorld::TearDown();
        RegisterViewFactory(view_types::NetworkDiagram, nullptr);
        RegisterViewFactory(view_types::OutlineTree, nullptr);
        RegisterViewFactory(view_types::TaskList, nullptr);
        GetSheetGridServices() = SheetGridServices{};
    }
    OutlineTreeFrameView* View() const { return dynamic_cast<OutlineTreeFrameView*>(frame->CurrentView()); }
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
    ASSERT_NE(GetTreeListColumnSet(), nullptr);
    EXPECT_EQ(view->Sheet().Columns(), GetTreeListColumnSet());
    EXPECT_TRUE(view->Chart().HasPrintableNodes());
    // The chart takes the tree's share of the width, the list the rest.
    const win::RECT list = frametest::ClientRectIn(*frame, view->Sheet());
    const win::RECT chart = frametest::ClientRectIn(*frame, view->Chart());
    EXPECT_LT(list.right, chart.left);
    EXPECT_GT(chart.right - chart.left, 3 * (list.right - list.left));
    KeepPicture("outline-tree-in-frame.png");
}

TEST_F(OutlineTreeInFrameTest, AViewSwitchReturnsTheListToItsTopRowAndLeftColumn)
{
    Menu(menu_items::OutlineTreeView);
    ASSERT_NE(View(), nullptr);
    OutlineTreeList& list = View()->Sheet();
    ASSERT_TRUE(list.ScrollToTopLeft(20, 2, true));
    const int32_t top = list.TopRow();
    const int32_t left = list.LeftColumn();
    project->activeTask = NthTask(25);
    Menu(menu_items::GanttChartView);
    Menu(menu_items::OutlineTreeView);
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
    list.SetFocus();
    win::user::PumpUntilIdle();
    project->activeTask = NthTask(40);
    BroadcastChange(frame.get(), change_codes::kCurrentTaskChanged);
    win::user::PumpUntilIdle();
    EXPECT_EQ(list.CurrentRow(), 40);
    EXPECT_EQ(project->activeTask, NthTask(40));

    OutlineTreeView& chart = View()->Chart();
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
    frame->SwitchView(view_types::GanttChart);
    OpenProjects()->active = project;
    OpenProjects()->UnlinkWithoutUndo(empty);
    delete empty;
}

}  // namespace
