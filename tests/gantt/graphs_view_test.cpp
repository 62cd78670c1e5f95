// The Graphs view of the view table: built by its registered factory inside the split view
// frame as one graph view, with the zoom buttons and the overallocation search it offers.
#include "gantt/graphs_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "gantt/services/gantt_services.h"
#include "tests/gantt/graph_fixture.h"

namespace axistest {
namespace {

// The tests share a graph with one red effort bar and an 800 by 440 split view frame that is
// already shown. Build asks the view table for the view, places it in that frame, lays it out,
// tells it that it is shown and runs the waiting messages. A test has to register a factory before
// it calls Build, because SetUp does not do so. The tests then work through the general FrameView
// calls and look for the effects in the settings, the resource table and the selected graph of the
// base fixture.
class GraphsViewTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        graph.items.push_back(Item(graph_value_kinds::Effort, GraphItemType::Bar, kColorRed));
        split = std::make_unique<SplitViewFrame>(frame.get());
        split->MoveChild(0, 0, 800, 440, false);
        split->Show();
    }
    void TearDown() override
    {
        // The view is destroyed before the split frame it was built in, and both go before the
        // base fixture is taken down.
        built.reset();
        split.reset();
        RegisterViewFactory(view_types::Graphs, nullptr);
        GraphTest::TearDown();
    }
    FrameView& Build()
    {
        built = BuildView(ViewBuildContext{*split, nullptr, view_types::Graphs});
        // The split frame gets a plain pointer; the view stays owned by built, so it must live as
        // long as the frame may use it.
        split->SetView(built.get(), view_types::Graphs);
        split->LayoutView(view_types::Graphs);
        built->Shown();
        Pump();
        return *built;
    }

    std::unique_ptr<SplitViewFrame> split;
    std::unique_ptr<FrameView> built;
};

TEST_F(GraphsViewTest, TheGanttLibraryRegistersTheGraphsViewWithTheViewTable)
{
    // Ann's and Bob's work stacked, and the work of both as a line.
    costtest::TestFilter annOnly{ann};
    costtest::TestFilter bobOnly{bob};
    // This drops the bar that SetUp added, so the three items below are the whole graph.
    graph.items.clear();
    graph.barStyle = GraphBarStyle::Stacked;
    graph.items.push_back(Item(graph_value_kinds::Effort, GraphItemType::Line, kColorGreen));
    graph.items.back().customName = "Both";
    graph.items.push_back(Item(graph_value_kinds::Effort, GraphItemType::Bar, kColorRed, annOnly.AsFilter()));
    graph.items.back().customName = "Ann";
    graph.items.push_back(Item(graph_value_kinds::Effort, GraphItemType::Bar, kColorBlue, bobOnly.AsFilter()));
    graph.items.back().customName = "Bob";
    // With the table entry emptied first, a view can only come from the factory that
    // InstallGanttServices puts there.
    RegisterViewFactory(view_types::Graphs, nullptr);
    InstallGanttServices();
    FrameView& shown = Build();
    auto* graphs = dynamic_cast<GraphsFrameView*>(&shown);
    ASSERT_NE(graphs, nullptr);
    ASSERT_EQ(shown.Panes().size(), 1u);
    EXPECT_EQ(shown.Panes()[0], &graphs->Graph());
    EXPECT_EQ(graphs->Graph().GetSize(), split->CanvasRect().Size()) << "the view fills the frame";
    EXPECT_FALSE(graphs->Graph().InGanttView());
    SetDayWidth(graphs->Graph(), kDayWidth);
    Pump();
    KeepPicture("graphs_view.png");
    // One legend row for each item: the line and the two stacked bars.
    EXPECT_EQ(graphs->Graph().Legend().RowItems().size(), 3u);
}

TEST_F(GraphsViewTest, ItOffersTheZoomButtonsAndTheOverallocationSearch)
{
    RegisterGraphsView();
    FrameView& shown = Build();
    for (const uint16_t id : {graph_commands::ZoomOut, graph_commands::ZoomIn, graph_commands::OverallocationSearch})
        EXPECT_TRUE(shown.Offers(id)) << id;
    EXPECT_FALSE(shown.Offers(576));
    settings->CalScale = TimeUnitDay;
    // Zooming in steps to the coarser scale here, from days to weeks, and ZoomOut further down
    // brings days back.
    EXPECT_TRUE(shown.Zoom(graph_commands::ZoomIn));
    EXPECT_EQ(settings->CalScale, TimeUnitWeek);

    // Cal, a quarter unit, is asked for eight hours on Thursday 7.
    Resource* cal = Add("Cal");
    // A quarter of eight hours is 120 minutes, against the 480 assigned below, so Cal is
    // overallocated.
    cal->availability = 0.25;
    std::unique_ptr<Task> late = MakeTask(Day(7, 8), Day(7, 17));
    Assign(*late, *cal, 1.0, 480);
    project.AppendTask(late.get());
    EXPECT_TRUE(shown.Zoom(graph_commands::ZoomOut));
    EXPECT_EQ(settings->CalScale, TimeUnitDay);
    // The search starts with Ann current, so finding Cal afterwards shows that the command itself
    // moved the selection.
    table.SetCurrentResource(ann);
    EXPECT_TRUE(shown.Command(graph_commands::OverallocationSearch));
    EXPECT_EQ(table.CurrentResource(), cal);
    EXPECT_FALSE(shown.Command(576));
    late->ownAssignment.nextAssignment = nullptr;
}

TEST_F(GraphsViewTest, NothingToPrintWithoutAnActiveProjectOrASelectedGraph)
{
    RegisterGraphsView();
    FrameView& shown = Build();
    EXPECT_FALSE(shown.NothingToPrint());
    projects.active = nullptr;
    EXPECT_TRUE(shown.NothingToPrint());
    // The project is put back first, so that the second answer depends on the empty graph alone.
    projects.active = &project;
    SelectedGraph() = EmptyGraph();
    EXPECT_TRUE(shown.NothingToPrint());
}

}  // namespace
}  // namespace axistest
