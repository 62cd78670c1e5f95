// The graph view: its three panes laid out with and without the legend, in a narrow view and
// under the Gantt chart, the value axis beside the chart's plot area, and the change codes
// that recompute the scale or leave it.
#include <gtest/gtest.h>

#include <cmath>

#include "core/change_codes.h"
#include "gantt/gantt_graph_view.h"
#include "gantt/services/gantt_preferences.h"
#include "platform/user/user_types.h"
#include "tests/gantt/graph_fixture.h"

namespace axistest {
namespace {

using graph_value_kinds::Effort;

class GraphViewTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
        graph.items.back().customName = "All the work of the week";
    }
    static int16_t X(const ChildPane& pane) { return pane.GetPosition().X(); }
    static int16_t Width(const ChildPane& pane) { return pane.GetSize().Width(); }
    void Notify(GraphView& shown, int16_t code)
    {
        ChangeRecord record{};
        record.code = code;
        shown.Notify(record);
    }
};

TEST_F(GraphViewTest, TheLegendTheAxisAndTheChartShareTheWidth)
{
    GraphView& shown = ShowView();
    KeepPicture("graph_view.png");
    const int16_t left = int16_t(shown.LeftPartWidth(800 - 3) + GraphView::kLeftPartGap);
    EXPECT_EQ(shown.LeftPartWidth(797), shown.ValueAxis().PreferredWidth() + shown.Legend().PreferredWidth());
    EXPECT_TRUE(shown.Legend().isVisible());
    EXPECT_EQ(X(shown.Legend()), 0);
    EXPECT_EQ(X(shown.ValueAxis()), Width(shown.Legend()));
    EXPECT_EQ(X(shown.ValueAxis()) + Width(shown.ValueAxis()), left);
    EXPECT_EQ(X(shown.Chart()), left);
    EXPECT_EQ(X(shown.Chart()) + Width(shown.Chart()), 800);
}

TEST_F(GraphViewTest, WithoutTheLegendTheAxisStartsAtTheLeftEdge)
{
    preferences.showLegend = 0;
    GraphView& shown = ShowView();
    EXPECT_FALSE(shown.Legend().isVisible());
    EXPECT_EQ(Width(shown.Legend()), 0);
    EXPECT_EQ(X(shown.ValueAxis()), 0);
    EXPECT_EQ(X(shown.Chart()), shown.ValueAxis().PreferredWidth() + GraphView::kLeftPartGap);
}

TEST_F(GraphViewTest, TheLeftPartNeverTakesMoreThanHalfTheWidth)
{
    GraphView& shown = ShowView(false, 120, 300);
    const int16_t wanted = int16_t(shown.ValueAxis().PreferredWidth() + shown.Legend().PreferredWidth());
    for (const int16_t available : {int16_t(50), int16_t(117), int16_t(2 * wanted - 1), int16_t(2 * wanted + 40)}) {
        SCOPED_TRACE(available);
        EXPECT_LE(shown.LeftPartWidth(available), available / 2);
        EXPECT_EQ(shown.LeftPartWidth(available), std::min<int>(wanted, available / 2));
    }
    EXPECT_LE(X(shown.Chart()), (120 - 3) / 2 + GraphView::kLeftPartGap);
}

TEST_F(GraphViewTest, UnderTheGanttChartTheLegendShowsAndTheChartFollowsTheGanttDivider)
{
    preferences.showLegend = 0;
    GetGanttPreferences().GanttWidth = 0.6;
    GraphView& shown = ShowView(true);
    EXPECT_TRUE(shown.Legend().isVisible());
    const int16_t sheet = PlaceGanttGraphPanes(800, 400, 0.6, 0.3).sheet.Width();
    EXPECT_EQ(X(shown.Chart()), sheet + GraphView::kLeftPartGap);
    EXPECT_FALSE(shown.Chart().HasOwnScrollBar());
    // Under the Gantt chart the axis and the chart stand on the same bottom, and the plot keeps
    // room above it for the top label though the grid reaches the top edge.
    EXPECT_EQ(shown.ValueAxis().PlotBottom(), shown.Chart().PlotBottom());
    EXPECT_EQ(shown.Chart().PlotTop(), shown.Chart().CanvasRect().Top() - shown.Chart().TopMargin());
    EXPECT_GT(shown.Chart().TopMargin(), shown.ValueAxis().TextSize("0").Height() / 2 - 1);
}

TEST_F(GraphViewTest, TheAxisSpansTheChartsScrollBarInTheGraphsView)
{
    GraphView& shown = ShowView();
    EXPECT_TRUE(shown.Chart().HasOwnScrollBar());
    EXPECT_EQ(shown.ValueAxis().PlotBottom(), shown.Chart().PlotBottom() + GraphView::kChartScrollBarHeight);
    EXPECT_EQ(shown.ValueAxis().PlotTop(), shown.Chart().PlotTop() + GraphView::kChartScrollBarHeight);
    // The axis's zero lies on the chart's base line, pixel for pixel on the screen.
    const int32_t axisRow = shown.ValueAxis().CanvasRect().Height() - 1 - shown.ValueAxis().ValueToY(0);
    const int32_t chartRow = Row(graph.ValueToY(0));
    EXPECT_EQ(axisRow, chartRow);
}

TEST_F(GraphViewTest, ChangeCodesRecomputeTheScaleOnlyWhenTheGraphDependsOnThem)
{
    GraphView& shown = ShowView();
    ASSERT_FALSE(shown.Chart().RecomputePending());
    struct Case {
        int16_t code;
        bool recompute;
    } cases[] = {
        {9, true},   // task data
        {84, true},  // the time scale
        {change_codes::kCurrentTaskChanged, false},
        {change_codes::kCurrentResourceChanged, false},
        {change_codes::kGraphsChanged, true},
        {change_codes::kGraphFontsChanged, false},
        {change_codes::kActiveProjectChanged, true},  // the graph counts the active project only
        {12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Notify(shown, c.code);
        EXPECT_EQ(shown.Chart().RecomputePending(), c.recompute);
        Pump();
        EXPECT_FALSE(shown.Chart().RecomputePending()) << "the repaint computed it";
    }
    preferences.allProjects = 1;
    Notify(shown, change_codes::kActiveProjectChanged);
    EXPECT_FALSE(shown.Chart().RecomputePending()) << "all projects: another active one changes nothing";
}

TEST_F(GraphViewTest, TheAxisWaitsForTheChartsNewScale)
{
    GraphView& shown = ShowView();
    shown.MarkRecompute();
    shown.ValueAxis().RePaint();
    shown.ValueAxis().Update();
    // Nothing drawn while the scale is about to change; the chart's paint brings it back.
    const int16_t w = shown.ValueAxis().CanvasRect().Width();
    EXPECT_FALSE(AnyDark(shown.ValueAxis(), w - 1, w - 1, 0, shown.ValueAxis().CanvasRect().Height() - 1));
    shown.Chart().RePaint();
    Pump();
    EXPECT_TRUE(AnyDark(shown.ValueAxis(), w - 1, w - 1, 0, shown.ValueAxis().CanvasRect().Height() - 1));
}

TEST_F(GraphViewTest, DoubleClicksOnTheChartAndTheAxisOpenTheGraphPreferencesPage)
{
    static int viewType = 0;
    static int page = 0;
    GetGraphDialogOpeners().preferences = [](int16_t type, int16_t at) {
        viewType = type;
        page = at;
    };
    GraphView& shown = ShowView();
    shown.Chart().SendEvent(win::WM_LBUTTONDBLCLK, 0, 0);
    Pump();
    EXPECT_EQ(viewType, 8);
    EXPECT_EQ(page, 11);
    view.reset();
    GraphView& underGantt = ShowView(true);
    underGantt.ValueAxis().SendEvent(win::WM_LBUTTONDBLCLK, 0, 0);
    Pump();
    EXPECT_EQ(viewType, 5);
    EXPECT_EQ(page, 6);
}

TEST_F(GraphViewTest, AViewThatOutlivesTheGraphListLeavesItsGoneDefinitionAlone)
{
    // At shut-down the graph list goes before the main frame and the view it shows.
    CreateGraphList();
    GraphDefinition& listed = TheGraphList()->Append("Listed");
    listed.items.push_back(Item(Effort, GraphItemType::Bar, kColorBlue));
    SelectedGraph() = &listed;
    ShowView();
    EXPECT_EQ(view->Definition(), &listed);
    DestroyGraphList();
    SelectedGraph() = nullptr;
    view.reset();
}

}  // namespace
}  // namespace axistest
