// The Graphs view in the whole program: the start-up table makes the graph view preferences
// (owner of section "Graph") and the Gantt-and-graph dividers, and the main frame shows the
// view the Gantt library registered.
#include <gtest/gtest.h>

#include "files/all_settings.h"
#include "frame/frame_view.h"
#include "frame/view_types.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_view.h"
#include "gantt/graph_view_preferences_section.h"
#include "gantt/services/gantt_services.h"
#include "gantt/services/graph_view_preferences.h"
#include "tests/frame/frame_world.h"

namespace {

class GraphsInFrameTest : public frametest::FrameWorld {
protected:
    void SetUp() override
    {
        InstallGanttServices();
        StartWorld(1024, 768);
        MakeFrame();
    }
    void TearDown() override
    {
        FrameWorld::TearDown();
        GetGanttServices() = GanttServices{};
        RegisterViewFactory(view_types::Graphs, nullptr);
    }
};

TEST_F(GraphsInFrameTest, TheRunMakesTheRecordsAndTheFrameShowsTheGraphsView)
{
    EXPECT_NE(&GetGraphViewPreferences(), &graph_view_services_detail::defaultGraphViewPreferences);
    EXPECT_NE(GetSettingsOwners().Find(kGraphSectionId), nullptr);
    EXPECT_NE(&GetGanttGraphRatios(), &graph_view_services_detail::defaultGanttGraphRatios);
    EXPECT_DOUBLE_EQ(GetGanttGraphRatios().graphShare, 0.3);

    frame->SwitchView(view_types::Graphs);
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame->CurrentViewType(), view_types::Graphs);
    ASSERT_NE(frame->CurrentView(), nullptr);
    ASSERT_EQ(frame->CurrentView()->Panes().size(), 1u);
    auto* shown = dynamic_cast<GraphView*>(frame->CurrentView()->Panes()[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(&shown->Preferences(), &GetGraphViewPreferences());
    EXPECT_TRUE(frame->CurrentView()->Offers(graph_commands::OverallocationSearch));
}

}  // namespace
