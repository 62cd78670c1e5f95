// The Gantt view in the main frame: the view factory's type 5 builds the chart and then the sheet,
// linked both ways and laid out side by side by the split view frame at GanttWidth, or with
// ShowGraph above the graph in the Gantt-and-graph view; Show Graph builds the view again; the
// view reopens at the row it was closed at; the zoom buttons step the chart's time scale.
#include <gtest/gtest.h>

#include "frame/command_ids.h"
#include "frame/split_view_frame.h"
#include "gantt/gantt_graph_view.h"
#include "gantt/graph_chart.h"
#include "gantt/gantt_view.h"
#include "gantt/graph_view.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/screen/virtual_keys.h"
#include "tests/gantt/gantt_sheet_world.h"

namespace ganttsheettest {
namespace {

// Drives the main frame through view switches and commands, then reads the panes' links, rows and
// client rectangles back from the view that results. Tests that need projects make them first and
// then call ReopenGanttView, which closes an open Gantt view, builds a new one over those projects
// and pumps the pending messages. View asks the frame for its current view at each call, because a
// switch or Show Graph puts a new view object in place of the one fetched before. The showGraph
// preference is shared between tests, so TearDown sets it back before the base class tears down.
class GanttViewTest : public GanttSheetWorld {
protected:
    void TearDown() override
    {
        GetGanttPreferences().showGraph = 0;
        GanttSheetWorld::TearDown();
    }
    // The Gantt view built again, after the projects were made.
    GanttFrameView& ReopenGanttView()
    {
        // Leaving for another view type closes an open Gantt view, so the second switch has to
        // build a new one rather than keep rows listed before the projects existed.
        frame->SwitchView(view_types::Graphs);
        frame->SwitchView(view_types::GanttChart);
        win::user::PumpUntilIdle();
        return View();
    }
    // The Gantt view must be current: for another view type the cast gives null and the check
    // fails.
    GanttFrameView& View()
    {
        auto* view = dynamic_cast<GanttFrameView*>(frame->CurrentView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
};

TEST_F(GanttViewTest, TheViewIsTheSheetLeftOfTheChartLinkedBothWays)
{
    Project& p = NewProject(WbsOrder);
    Task& parent = AddTask(p, "Parent", 1, 1);
    AddTask(p, "Child", 2, 2);
    AddTask(p, "After", 1, 1);
    ASSERT_TRUE(p.Schedule());
    p.activeTask = &parent;
    // Set before the view is reopened, so both panes list their rows with the child already
    // hidden.
    parent.wbsNode.collapsed = 1;
    GanttFrameView& view = ReopenGanttView();
    ASSERT_EQ(frame->CurrentViewType(), view_types::GanttChart);
    EXPECT_EQ(view.GraphView(), nullptr);
    const std::vector<Window*> panes = view.Panes();
    ASSERT_EQ(panes.size(), 2u);
    EXPECT_EQ(panes[0], &view.Sheet());
    EXPECT_EQ(panes[1], &view.Chart());
    EXPECT_EQ(view.Chart().LinkedSheet(), &view.Sheet());
    EXPECT_EQ(view.Sheet().Chart(), &view.Chart());
    EXPECT_TRUE(view.Sheet().IsActive());
    // The collapsed parent hides its child in both panes.
    EXPECT_EQ(view.Chart().ListedRows(), 2);
    // The sheet counts one row more than the chart lists, 3 against 2, yet the same row index
    // leads to the same task in both.
    EXPECT_EQ(view.Sheet().RowCount(), 3);
    EXPECT_EQ(view.Sheet().RowInfo(1).task, view.Chart().RowAt(1).task);
    // Side by side, the chart taking GanttWidth of the frame.
    const win::RECT sheet = frametest::ClientRectIn(*frame, view.Sheet());
    const win::RECT chart = frametest::ClientRectIn(*frame, view.Chart());
    EXPECT_LT(sheet.right, chart.left);
    EXPECT_EQ(sheet.top, chart.top);
    // Measured from the sheet's left edge to the chart's right edge, so the gap between the panes
    // is part of the total. The tolerance takes up that gap and the rounding: of 1000 pixels, the
    // chart may be 20 off its share.
    const int32_t total = chart.right - sheet.left;
    const double share = GetGanttPreferences().GanttWidth;
    EXPECT_NEAR(double(chart.right - chart.left) / total, share, 0.02);
    EXPECT_FALSE(view.NothingToPrint());
}

TEST_F(GanttViewTest, ShowGraphBuildsTheViewAgainWithTheGraphUnderTheTwoPanes)
{
    (void)ProjectOf(5);
    GanttFrameView& plain = ReopenGanttView();
    EXPECT_EQ(plain.GraphView(), nullptr);
    EXPECT_FALSE(plain.Offers(graph_commands::OverallocationSearch));
    ASSERT_TRUE(frame->ExecuteCommand(buttons::ShowGraph));
    win::user::PumpUntilIdle();
    EXPECT_EQ(GetGanttPreferences().showGraph, 1);
    // Fetched again because the command built a new view; the reference plain is not to be used
    // from here on.
    GanttFrameView& combined = View();
    ASSERT_NE(combined.GraphView(), nullptr);
    // The split now holds a single pane, the graph view, through which the sheet and the chart are
    // reached.
    ASSERT_EQ(combined.Panes().size(), 1u);
    EXPECT_EQ(combined.Panes()[0], combined.GraphView());
    EXPECT_EQ(combined.GraphView()->Sheet(), &combined.Sheet());
    EXPECT_EQ(combined.GraphView()->GanttChart(), &combined.Chart());
    EXPECT_EQ(combined.Chart().LinkedSheet(), &combined.Sheet());
    EXPECT_TRUE(combined.GraphView()->Graph().InGanttView());
    EXPECT_TRUE(combined.Offers(graph_commands::OverallocationSearch));
    // The graph below both upper panes, across the whole width.
    const win::RECT graph = frametest::ClientRectIn(*frame, combined.GraphView()->Graph());
    const win::RECT sheet = frametest::ClientRectIn(*frame, combined.Sheet());
    const win::RECT chart = frametest::ClientRectIn(*frame, combined.Chart());
    // Comparing with bottom - 1 lets the graph start right at the upper pane's exclusive bottom
    // edge: with a bottom of 300, a top of 300 passes and 299 fails.
    EXPECT_GT(graph.top, sheet.bottom - 1);
    EXPECT_GT(graph.top, chart.bottom - 1);
    EXPECT_LE(graph.left, sheet.left);
    EXPECT_GE(graph.right, chart.right);
    EXPECT_EQ(combined.Sheet().RowCount(), 6);
    // The same command switches back, so a second run ends with the two panes again.
    ASSERT_TRUE(frame->ExecuteCommand(buttons::ShowGraph));
    win::user::PumpUntilIdle();
    EXPECT_EQ(GetGanttPreferences().showGraph, 0);
    EXPECT_EQ(View().GraphView(), nullptr);
    EXPECT_EQ(View().Panes().size(), 2u);
}

TEST_F(GanttViewTest, AViewClosedAtRow40ReopensAtRow40)
{
    (void)ProjectOf(120);
    for (const uint8_t graph : {0, 1}) {
        SCOPED_TRACE(graph ? "with the graph" : "without the graph");
        GetGanttPreferences().showGraph = graph;
        GanttFrameView& before = ReopenGanttView();
        ASSERT_TRUE(before.Sheet().ScrollToTopLeft(40, 0, true));
        win::user::PumpUntilIdle();
        EXPECT_EQ(before.Chart().TopRow(), 40);
        frame->SwitchView(view_types::Graphs);
        frame->SwitchView(view_types::GanttChart);
        win::user::PumpUntilIdle();
        EXPECT_EQ(View().Sheet().TopRow(), 40);
        EXPECT_EQ(View().Chart().TopRow(), 40);
        // Without this the second round would inherit row 40 from the first and could pass without
        // its own scroll having been remembered.
        ASSERT_TRUE(View().Sheet().ScrollToTopLeft(0, 0, true));
    }
}

TEST_F(GanttViewTest, PageDownInTheChartActsOnTheSheetAndGivesItTheFocus)
{
    (void)ProjectOf(120);
    GanttFrameView& view = ReopenGanttView();
    view.Chart().SetFocus();
    win::user::PumpUntilIdle();
    ASSERT_FALSE(view.Sheet().IsActive());
    frametest::inject::PressKey(win::VK_NEXT);
    win::user::PumpUntilIdle();
    EXPECT_TRUE(view.Sheet().IsActive());
    EXPECT_GT(view.Sheet().TopRow(), 0);
    EXPECT_EQ(view.Chart().TopRow(), view.Sheet().TopRow());
    view.Chart().SetFocus();
    win::user::PumpUntilIdle();
    // Read after Page Down, since Page Up needs rows above the current one to move to.
    const int32_t current = view.Sheet().CurrentRow();
    frametest::inject::PressKey(win::VK_PRIOR);
    win::user::PumpUntilIdle();
    EXPECT_TRUE(view.Sheet().IsActive());
    EXPECT_LT(view.Sheet().CurrentRow(), current);
}

TEST_F(GanttViewTest, TheZoomButtonsStepTheChartsTimeScale)
{
    (void)ProjectOf(3);
    (void)ReopenGanttView();
    TimeAxisSettings& axis = GetTimeAxisSettings();
    // From 2 there is one step down: the first Zoom Out gives 1, the second is still executed but
    // stays at 1, and Zoom In returns to 2.
    axis.CalScale = 2;
    ASSERT_TRUE(frame->ExecuteCommand(buttons::ZoomOut));
    EXPECT_EQ(axis.CalScale, 1);
    ASSERT_TRUE(frame->ExecuteCommand(buttons::ZoomOut));
    EXPECT_EQ(axis.CalScale, 1);
    ASSERT_TRUE(frame->ExecuteCommand(buttons::ZoomIn));
    EXPECT_EQ(axis.CalScale, 2);
}

TEST_F(GanttViewTest, WithoutAProjectTheViewHasNothingToPrint)
{
    GanttFrameView& view = ReopenGanttView();
    EXPECT_TRUE(view.NothingToPrint());
    // The extra row the sheet counts after a project's tasks is absent here, while both panes are
    // still built and linked.
    EXPECT_EQ(view.Sheet().RowCount(), 0);
    EXPECT_EQ(view.Chart().LinkedSheet(), &view.Sheet());
}

}  // namespace
}  // namespace ganttsheettest
