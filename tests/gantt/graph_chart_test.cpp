// The graph chart on the headless screen over a built project: bars side by side, stacked and
// overlapped read back pixel by pixel, lines over bars, the periods a screen draws, the two
// zoom commands at the ends of the scale, fit to window, and the overallocation search.
#include <gtest/gtest.h>

#include <string>

#include "core/change_codes.h"
#include "draw/canvas.h"
#include "frame/services/menu_routing.h"
#include "tests/draw/canvas/canvas_fixture.h"
#include "tests/gantt/graph_fixture.h"

namespace axistest {
namespace {

using graph_value_kinds::Effort;

TEST(GraphBarInPeriod, EachStyleFindsTheBarsColumnsAndValues)
{
    struct Case {
        const char* what;
        GraphBarStyle style;
        int16_t index;
        double value;
        double sumBefore;
        int32_t left, right;
        double base, top, sumAfter;
    } cases[] = {
        {"first of two side by side", GraphBarStyle::SideBySide, 0, 4, 0, 101, 110, 0, 4, 0},
        {"second of two side by side", GraphBarStyle::SideBySide, 1, 6, 0, 111, 120, 0, 6, 0},
        {"stacked on nothing", GraphBarStyle::Stacked, 0, 3, 0, 101, 121, 0, 3, 3},
        {"stacked 5 on 3", GraphBarStyle::Stacked, 1, 5, 3, 101, 121, 3, 8, 8},
        {"overlapped 3 after 5 shows nothing", GraphBarStyle::Overlapped, 1, 3, 5, 101, 121, 5, 5, 5},
        {"overlapped 5 after 3 shows 3 to 5", GraphBarStyle::Overlapped, 1, 5, 3, 101, 121, 3, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double sum = c.sumBefore;
        const GraphBarSpan span = GraphBarInPeriod(c.style, 100, 121, c.index, 2, c.value, sum);
        EXPECT_EQ(span.left, c.left);
        EXPECT_EQ(span.right, c.right);
        EXPECT_DOUBLE_EQ(span.base, c.base);
        EXPECT_DOUBLE_EQ(span.top, c.top);
        EXPECT_DOUBLE_EQ(sum, c.sumAfter);
    }
}

class GraphChartTest : public GraphTest {
protected:
    // The periods the chart of a graph view on a page draws; dayWidth 0 keeps the spacing.
    int32_t PeriodsDrawnOnPage(int16_t width, int16_t height, int32_t dayWidth)
    {
        InstallPaneSurfaceFactory();
        int32_t periods = -1;
        {
            canvastest::MemoryPage page(width, height);
            Canvas canvas(page.Window(), false);
            GraphView onPage(frame.get(), root.get(), preferences, false, nullptr, &canvas);
            onPage.MoveChild(0, 0, width, height, false);
            onPage.Layout();
            if (dayWidth > 0)
                SetDayWidth(onPage, dayWidth);
            EXPECT_TRUE(onPage.Chart().ScaleToWholeGraph()) << "off the screen the scale is the whole graph's";
            onPage.Chart().Paint();
            periods = onPage.Chart().PeriodsDrawn();
            graph.ReleaseDrawingObjects();
        }
        RemovePaneSurfaceFactory();
        return periods;
    }
};

TEST_F(GraphChartTest, TwoBarsSideBySideShareAPeriodOf21Pixels)
{
    graph.barStyle = GraphBarStyle::SideBySide;
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorBlue));
    GraphView& shown = ShowView();
    KeepPicture("graph_chart_side_by_side.png");
    GraphChart& chart = shown.Chart();
    const int32_t xl = ChartX(Day(5));
    ASSERT_EQ(ChartX(Day(6)) - xl, kDayWidth);
    // Tuesday: Ann's 8 hours in both bars, columns xl + 1 to xl + 10 and xl + 11 to xl + 20,
    // between the grid lines at the boundaries.
    EXPECT_EQ(Colours(chart, Row(chart.PlotBottom() + 10), xl, xl + 21), "grrrrrrrrrrbbbbbbbbbbg");
    EXPECT_EQ(graph.run.barItems, 2);
}

TEST_F(GraphChartTest, StackedBarsSitOnEachOther)
{
    costtest::TestFilter annOnly{ann};
    costtest::TestFilter bobOnly{bob};
    graph.barStyle = GraphBarStyle::Stacked;
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed, annOnly.AsFilter()));
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorBlue, bobOnly.AsFilter()));
    GraphView& shown = ShowView();
    GraphChart& chart = shown.Chart();
    // Wednesday: Ann 8 hours, Bob 4 on top of them: the blue bar spans 480 to 720 minutes.
    const int32_t x = ChartX(Day(6)) + 10;
    const GraphChartOptions options = chart.Options();
    const int16_t annTop = graph.ModelValueToY(480, options);
    const int16_t bobTop = graph.ModelValueToY(720, options);
    ASSERT_GT(bobTop, annTop + 4);
    EXPECT_EQ(Colours(chart, Row(annTop - 3), x, x), "r");
    EXPECT_EQ(Colours(chart, Row(annTop + 3), x, x), "b");
    EXPECT_EQ(Colours(chart, Row(bobTop - 3), x, x), "b");
    EXPECT_EQ(Colours(chart, Row(bobTop + 3), x, x), ".");
}

TEST_F(GraphChartTest, AnOverlappedBarShowsOnlyWhatRisesAboveTheBarsBefore)
{
    costtest::TestFilter annOnly{ann};
    costtest::TestFilter bobOnly{bob};
    struct Case {
        const char* what;
        Filter* first;
        Filter* second;
        bool secondShows;
    } cases[] = {
        {"8 hours then 4: the second is hidden", annOnly.AsFilter(), bobOnly.AsFilter(), false},
        {"4 hours then 8: the second shows from 4 to 8", bobOnly.AsFilter(), annOnly.AsFilter(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph.ReleaseDrawingObjects();
        graph.items.clear();
        graph.barStyle = GraphBarStyle::Overlapped;
        graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed, c.first));
        graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorBlue, c.second));
        GraphChart& chart = ShowView().Chart();
        const int32_t x = ChartX(Day(6)) + 10;
        const GraphChartOptions options = chart.Options();
        const int16_t low = graph.ModelValueToY(240, options);
        const int16_t high = graph.ModelValueToY(480, options);
        EXPECT_EQ(Colours(chart, Row(low - 3), x, x), "r");
        EXPECT_EQ(Colours(chart, Row(high - 3), x, x), c.secondShows ? "b" : "r");
    }
}

TEST_F(GraphChartTest, TheScreenDrawsAtMost99Periods)
{
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
    settings->rangeEnd = Day(4) + 400 * MinutesPerDay;
    GraphView& shown = ShowView(false, 2400, 300);
    SetDayWidth(2);
    Pump();
    EXPECT_EQ(shown.Chart().PeriodsDrawn(), GraphChart::kScreenBoundaries - 1);
    SetDayWidth(40);
    Pump();
    EXPECT_LT(shown.Chart().PeriodsDrawn(), 99);
    EXPECT_GT(shown.Chart().PeriodsDrawn(), 0);
}

TEST_F(GraphChartTest, APageDrawsEveryPeriodBeyondTheScreensHundred)
{
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
    settings->rangeEnd = Day(4) + 400 * MinutesPerDay;
    // About 3000 pixels of 20-pixel days: every one of them, not the screen's 99.
    const int32_t periods = PeriodsDrawnOnPage(3200, 400, 20);
    EXPECT_GT(periods, 140);
    EXPECT_LT(periods, 160);
}

TEST_F(GraphChartTest, AnAxisCalendarWithoutWorkingTimeEndsThePeriodWalk)
{
    Calendar idle("Idle");
    MakeIdle(idle);
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
    graph.items.push_back(Item(Effort, GraphItemType::Line, kColorBlue));
    settings->calendar = &idle;
    // On the screen and on a page the walk ends (it stops at a boundary that does not move on)
    // with the periods the width holds.
    GraphChart& chart = ShowView().Chart();
    EXPECT_LT(chart.PeriodsDrawn(), GraphChart::kScreenBoundaries - 1);
    EXPECT_LT(PeriodsDrawnOnPage(800, 300, 0), kMostBoundaries);
    settings->calendar = world->Office();
}

TEST_F(GraphChartTest, ALineIsDrawnOverTheBars)
{
    costtest::TestFilter annOnly{ann};
    // The line comes first in the definition, yet it is drawn after the bars.
    graph.items.push_back(Item(Effort, GraphItemType::Line, kColorBlue, annOnly.AsFilter()));
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
    GraphChart& chart = ShowView().Chart();
    const int32_t x = ChartX(Day(6)) + 10;
    const int16_t line = graph.ModelValueToY(480, chart.Options());
    EXPECT_NE(Colours(chart, Row(line), x, x).find('b'), std::string::npos);
    EXPECT_EQ(Colours(chart, Row(line - 4), x, x), "r") << "the bar of all 12 hours under it";
}

TEST_F(GraphChartTest, ZoomStepsTheScaleAndIsHandledEvenAtTheEnds)
{
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
    GraphChart& chart = ShowView().Chart();
    struct Case {
        int16_t before;
        uint16_t command;
        int16_t after;
    } cases[] = {
        {TimeUnitDay, graph_commands::ZoomOut, TimeUnitHour},
        {TimeUnitHour, graph_commands::ZoomOut, TimeUnitHour},
        {TimeUnitDay, graph_commands::ZoomIn, TimeUnitWeek},
        {TimeUnitYear, graph_commands::ZoomIn, TimeUnitYear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before * 1000 + c.command);
        chart.Bar().SetScale(c.before);
        EXPECT_TRUE(chart.TakeCommand(c.command));
        EXPECT_EQ(settings->CalScale, c.after);
    }
    EXPECT_FALSE(chart.TakeCommand(486)) << "other commands are not the chart's";
}

TEST_F(GraphChartTest, FitToWindowRecomputesTheScaleAtEveryPaintTheWholeGraphOnlyWhenMarked)
{
    costtest::TestFilter annOnly{ann};
    graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed, annOnly.AsFilter()));
    preferences.fitToWindow = 1;
    GraphView& shown = ShowView();
    EXPECT_FALSE(shown.Chart().ScaleToWholeGraph());
    const double withAnn = graph.run.maximum;
    EXPECT_GT(withAnn, 0);
    // Scrolled past Ann's week the window shows nothing: the scale falls to its least.
    settings->firstVisibleDate = Day(18);
    shown.Chart().RePaint();
    Pump();
    EXPECT_LT(graph.run.maximum, withAnn);

    preferences.fitToWindow = 0;
    settings->firstVisibleDate = Day(4);
    shown.MarkRecompute();
    shown.Chart().RePaint();
    Pump();
    const double whole = graph.run.maximum;
    settings->firstVisibleDate = Day(18);
    shown.Chart().RePaint();
    Pump();
    EXPECT_DOUBLE_EQ(graph.run.maximum, whole) << "scrolling keeps the whole graph's scale";
}

class OverallocationTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        // Bob has half a unit for his four hours on Wednesday: not overallocated. Cal has a
        // quarter unit (two hours a day) and is asked for eight hours on Thursday 7.
        bob->availability = 0.5;
        cal = Add("Cal");
        cal->availability = 0.25;
        late = MakeTask(Day(7, 8), Day(7, 17));
        Assign(*late, *cal, 1.0, 480);
        project.AppendTask(late.get());
        graph.items.push_back(Item(Effort, GraphItemType::Bar, kColorRed));
        table.SetCurrentResource(ann);
    }
    void TearDown() override
    {
        late->ownAssignment.nextAssignment = nullptr;
        GraphTest::TearDown();
    }
    std::unique_ptr<Task> late;
    Resource* cal = nullptr;
};

TEST_F(OverallocationTest, TheFirstOverallocatedResourceAndPeriodBecomeCurrentAndFirstVisible)
{
    GraphView& shown = ShowView();
    shown.FindOverallocation();
    EXPECT_EQ(table.CurrentResource(), cal);
    EXPECT_EQ(settings->firstVisibleDate, Day(7));
    // From there on nothing more is overallocated before the project's finish.
    shown.FindOverallocation();
    EXPECT_EQ(table.CurrentResource(), cal);
    EXPECT_EQ(settings->firstVisibleDate, Day(7));
}

TEST_F(OverallocationTest, AnAvailabilityItemOnTheCurrentResourceFilterSearchesAsWithoutOne)
{
    // The built-in filter passes the resource current when the values are collected; as a
    // sum it would pass Ann alone, who is never overallocated.
    costtest::TestFilter currentResource{ann};
    GetFilterServices().isBuiltIn = [](const Filter*) { return true; };
    GraphItem available =
        Item(graph_value_kinds::Availability, GraphItemType::Line, kColorBlue, currentResource.AsFilter());
    available.resourceFilter.name = "Current Resource";
    graph.items.push_back(available);
    GraphView& shown = ShowView();
    shown.FindOverallocation();
    EXPECT_EQ(table.CurrentResource(), cal);
    EXPECT_EQ(settings->firstVisibleDate, Day(7));
}

TEST_F(OverallocationTest, AnAvailabilityItemOnAnotherFilterSumsItsResources)
{
    costtest::TestFilter bobAndCal{bob, cal};
    graph.items.push_back(Item(graph_value_kinds::Availability, GraphItemType::Line, kColorBlue, bobAndCal.AsFilter()));
    GraphView& shown = ShowView();
    // Together they can give 6 hours a day: Wednesday asks 4 of Bob, Thursday 8 of Cal.
    shown.FindOverallocation();
    EXPECT_EQ(settings->firstVisibleDate, Day(7));
    EXPECT_EQ(table.CurrentResource(), ann) << "the current resource stays";
}

TEST_F(OverallocationTest, NothingHappensWithoutACurrentResourceOrAnActiveProject)
{
    GraphView& shown = ShowView();
    table.SetCurrentResource(nullptr);
    shown.FindOverallocation();
    EXPECT_EQ(settings->firstVisibleDate, Day(4));
    table.SetCurrentResource(ann);
    projects.active = nullptr;
    shown.FindOverallocation();
    EXPECT_EQ(settings->firstVisibleDate, Day(4));
}

TEST_F(OverallocationTest, ACalendarThatCannotMoveOnEndsTheSearch)
{
    Calendar idle("Idle");
    MakeIdle(idle);
    settings->calendar = &idle;
    project.finishDate = FarDate;
    GraphView& shown = ShowView();
    table.SetCurrentResource(cal);
    shown.FindOverallocation();
    EXPECT_EQ(table.CurrentResource(), cal);
}

}  // namespace
}  // namespace axistest
