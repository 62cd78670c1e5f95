// The Gantt-and-graph view's layout over two stand-in upper panes: the three panes placed by
// the chart's and the graph's shares, the dividers kept 30 pixels inside the view while
// dragged, the shares the drops set, and the graph's share kept across closing the view.
#include "gantt/gantt_graph_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gantt/services/gantt_preferences.h"
#include "gantt/services/graph_view_preferences.h"
#include "platform/user/input_injection.h"
#include "platform/user/user.h"
#include "tests/gantt/graph_fixture.h"

namespace axistest {
namespace {

using graph_value_kinds::Effort;

TEST(GanttGraphPlacement, TheSharesPlaceTheSheetTheChartAndTheGraph)
{
    // Three pixels are taken off each side for the divider before the shares apply, and fractions
    // are cut. For 803 by 503 the sheet gets 800 * 0.33 = 264 and the graph 500 * 0.3 = 150; for
    // 460 at one half, 228.5 becomes 228.
    struct Case {
        int16_t width, height;
        double ganttWidth, graphShare;
        int16_t sheetWidth, graphHeight;
    } cases[] = {
        {803, 503, 0.67, 0.3, 264, 150}, {460, 460, 0.5, 30.0 / 457, 228, 30},  // a share set from a dropped pixel gives it back
        {603, 403, 0.5, 0.5, 300, 200},  {103, 103, 1.0, 0.0, 0, 0},           {103, 103, 0.0, 1.0, 100, 100},
        {2, 2, 0.5, 0.5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const GanttGraphPlacement p = PlaceGanttGraphPanes(c.width, c.height, c.ganttWidth, c.graphShare);
        EXPECT_EQ(p.graph, Rectangle(0, 0, c.width, c.graphHeight));
        // Y counts up from the bottom, so the graph starts at 0 and the upper panes begin 3 pixels
        // above its top edge.
        const int16_t upperBottom = int16_t(c.graphHeight + 3);
        // A view smaller than the divider would give a negative size: at a height of 2, 2 - 3 = -1
        // is held at 0.
        const int16_t upperHeight = int16_t(std::max(0, c.height - upperBottom));
        EXPECT_EQ(p.sheet, Rectangle(0, upperBottom, c.sheetWidth, upperHeight));
        EXPECT_EQ(p.chart, Rectangle(int16_t(c.sheetWidth + 3), upperBottom,
                                     int16_t(std::max(0, c.width - c.sheetWidth - 3)), upperHeight));
    }
}

class GanttGraphViewTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        // The view finds the ratios and preferences through these registrations, so they must be
        // in place before Open builds it. The objects belong to the fixture, which gives each test
        // a fresh share.
        RegisterGanttGraphRatios(&ratios);
        RegisterGraphViewPreferences(&preferences);
        graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
        graph.items.back().customName = "Work";
    }
    void TearDown() override
    {
        // The view goes first, while the objects it was opened with are still registered and the
        // base fixture's windows still exist.
        combined.reset();
        RegisterGraphViewPreferences(nullptr);
        RegisterGanttGraphRatios(nullptr);
        GraphTest::TearDown();
    }
    GanttGraphView& Open(int16_t width = 800, int16_t height = 460)
    {
        // The new view is built before the assignment destroys an old one, so a test that reopens
        // has to reset combined itself if the first view is to be closed by then.
        combined = std::make_unique<GanttGraphView>(frame.get(), root.get(), nullptr);
        combined->SetUpperPanes(std::make_unique<ChildPane>(combined.get(), combined.get()),
                                std::make_unique<ChildPane>(combined.get(), combined.get()));
        combined->MoveChild(0, 0, width, height, false);
        combined->Show();
        // Layout needs both upper panes and the final size, so it follows SetUpperPanes and
        // MoveChild.
        combined->Layout();
        SetDayWidth(combined->Graph(), kDayWidth);
        Pump();
        return *combined;
    }
    static Rectangle Placed(const Window& pane) { return Rectangle(pane.GetPosition(), pane.GetSize()); }

    GanttGraphRatios ratios;
    std::unique_ptr<GanttGraphView> combined;
};

TEST_F(GanttGraphViewTest, ThePanesStandWhereTheSharesPutThem)
{
    // The chart's share is set before opening, because the layout done there reads it.
    GetGanttPreferences().GanttWidth = 0.67;
    GanttGraphView& shown = Open();
    KeepPicture("gantt_graph_view.png");
    const GanttGraphPlacement p = PlaceGanttGraphPanes(800, 460, 0.67, 0.3);
    EXPECT_EQ(Placed(*shown.Sheet()), p.sheet);
    EXPECT_EQ(Placed(*shown.GanttChart()), p.chart);
    EXPECT_EQ(Placed(shown.Graph()), p.graph);
    EXPECT_TRUE(shown.Graph().InGanttView());
    EXPECT_TRUE(shown.Graph().Legend().isVisible());
}

TEST_F(GanttGraphViewTest, TheHorizontalDividerStops30PixelsAboveTheBottom)
{
    GanttGraphView& shown = Open();
    Point dragged(400, 2);
    shown.ClampDrag(dragged, kDragHorizontalDivider);
    // Only the coordinate across the divider is limited: 2 is raised to 30 and 459 lowered to 460
    // - 30 = 430, while x stays at 400.
    EXPECT_EQ(dragged.Y(), GanttGraphView::kDividerClearance);
    EXPECT_EQ(dragged.X(), 400);
    Point high(400, 459);
    shown.ClampDrag(high, kDragHorizontalDivider);
    EXPECT_EQ(high.Y(), 460 - GanttGraphView::kDividerClearance);
    shown.DropDivider(dragged, kDragHorizontalDivider);
    EXPECT_DOUBLE_EQ(ratios.graphShare, 30.0 / (460 - 3));
    // Turning the share back into pixels cuts fractions, so the graph may come out one pixel short
    // of the clearance.
    EXPECT_GE(shown.Graph().GetSize().Height(), GanttGraphView::kDividerClearance - 1);
    EXPECT_EQ(shown.DragKind(), kDragNone);
}

TEST_F(GanttGraphViewTest, TheVerticalDividerSetsTheChartsShareAndTheGraphFollows)
{
    GanttGraphView& shown = Open();
    Point dragged(5, 300);
    shown.ClampDrag(dragged, kDragVerticalDivider);
    EXPECT_EQ(dragged.X(), GanttGraphView::kDividerClearance);
    dragged = Point(400, 300);
    shown.DropDivider(dragged, kDragVerticalDivider);
    // The stored share is the chart's, the part to the right of the divider. A drop at 400 leaves
    // the sheet 400 of 797 pixels and the chart the remainder, about 0.498.
    EXPECT_DOUBLE_EQ(GetGanttPreferences().GanttWidth, 1.0 - 400.0 / (800 - 3));
    const int16_t sheet = Placed(*shown.Sheet()).Width();
    EXPECT_EQ(Placed(*shown.GanttChart()).Left(), sheet + 3);
    // The graph's chart starts on the divider, under the Gantt chart.
    EXPECT_EQ(shown.Graph().Chart().GetPosition().X(), sheet + GraphView::kLeftPartGap);
}

TEST_F(GanttGraphViewTest, DraggingTheGapAboveTheGraphToTheBottomLeavesItThirtyPixels)
{
    GanttGraphView& shown = Open();
    const int16_t line = shown.DividerLineY();
    // The graph takes trunc(457 * 0.3) = 137 pixels and the gap 3 more, so the line is at 140. A
    // press two pixels lower, at 138, falls inside the gap.
    EXPECT_EQ(line, int16_t(std::trunc((460 - 3) * 0.3)) + 3);
    // The mouse in the view's client area, y counted down from its top.
    auto screen = [&](int16_t x, int16_t yUp) {
        // Client coordinates count down from the top, so yUp is mirrored as 460 - 1 - yUp before
        // the point is turned into the screen position the injected input needs.
        win::POINT p{x, int16_t(460 - 1 - yUp)};
        win::ClientToScreen(shown.Handle(), &p);
        return p;
    };
    namespace inject = win::user::inject;
    const win::POINT press = screen(400, int16_t(line - 2));
    inject::ButtonDown(press.x, press.y);
    // Each injected event is pumped before the next one, so the drag has begun before the mouse
    // moves and the move is handled before the release.
    Pump();
    EXPECT_EQ(shown.DragKind(), kDragHorizontalDivider);
    const win::POINT low = screen(400, 3);
    inject::MoveMouse(low.x, low.y);
    Pump();
    inject::ButtonUp(low.x, low.y);
    Pump();
    EXPECT_EQ(shown.DragKind(), kDragNone);
    // The mouse was let go at 3, yet the share is that of 30: the limit applies to a real drag,
    // not just to a direct ClampDrag call.
    EXPECT_DOUBLE_EQ(ratios.graphShare, 30.0 / (460 - 3));
    EXPECT_EQ(Placed(shown.Graph()).Height(), 30);
}

TEST_F(GanttGraphViewTest, APressBetweenTheSheetAndTheChartMovesTheVerticalDivider)
{
    GanttGraphView& shown = Open();
    const int16_t sheet = Placed(*shown.Sheet()).Width();
    auto screen = [&](int16_t x, int16_t yUp) {
        win::POINT p{x, int16_t(460 - 1 - yUp)};
        win::ClientToScreen(shown.Handle(), &p);
        return p;
    };
    namespace inject = win::user::inject;
    // One pixel past the sheet's right edge lies within the 3-pixel gap, where the view itself and
    // not a pane gets the press.
    const win::POINT press = screen(int16_t(sheet + 1), 300);
    inject::ButtonDown(press.x, press.y);
    Pump();
    EXPECT_EQ(shown.DragKind(), kDragVerticalDivider);
    const win::POINT left = screen(5, 300);
    inject::MoveMouse(left.x, left.y);
    Pump();
    inject::ButtonUp(left.x, left.y);
    Pump();
    // The drag to x = 5 is held at 30, so the sheet keeps 30 of 797 pixels and the chart takes
    // what is left.
    EXPECT_DOUBLE_EQ(GetGanttPreferences().GanttWidth, 1.0 - 30.0 / (800 - 3));
    EXPECT_EQ(Placed(*shown.GanttChart()).Left(), Placed(*shown.Sheet()).Width() + 3);
}

TEST_F(GanttGraphViewTest, TheGraphsShareSurvivesClosingTheViewAndStartsAt03EachRun)
{
    EXPECT_DOUBLE_EQ(GanttGraphRatios{}.graphShare, 0.3);
    EXPECT_DOUBLE_EQ(ratios.graphShare, 0.3);
    // Dropping at y = 200 sets the share to about 200 / 457 = 0.438, clearly away from the
    // starting 0.3.
    Open().DropDivider(Point(400, 200), kDragHorizontalDivider);
    const double share = ratios.graphShare;
    EXPECT_NE(share, 0.3);
    // Closing the first view here shows that the share lives in the registered ratios and not in
    // the view.
    combined.reset();
    GanttGraphView& again = Open();
    EXPECT_DOUBLE_EQ(ratios.graphShare, share);
    // The expected height repeats the layout's own truncation, since 457 * share may land just
    // under 200.
    EXPECT_EQ(Placed(again.Graph()).Height(), int16_t(std::trunc((460 - 3) * share)));
}

}  // namespace
}  // namespace axistest
