// The Graphs view in the whole program: the start-up table makes the graph view preferences
// (owner of section "Graph") and the Gantt-and-graph dividers, and the main frame shows the
// view the Gantt library registered.
#include <gtest/gtest.h>

#include "files/all_settings.h"
#include "frame/command_ids.h"
#include "frame/frame_view.h"
#include "frame/view_types.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_view.h"
#include "gantt/graph_view_preferences_section.h"
#include "gantt/services/gantt_services.h"
#include "gantt/services/graph_view_preferences.h"
#include "platform/user/menus.h"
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

// Commands ▸ Overallocation Search is the Graphs view's button: the item is enabled there and
// runs the search, as the button does.
TEST_F(GraphsInFrameTest, TheOverallocationSearchItemActsAsItsButton)
{
    const auto itemState = [&] {
        frame->SendEvent(win::WM_INITMENU, win::WPARAM(win::GetMenu(frame->Handle())), 0);
        return win::GetMenuState(win::GetMenu(frame->Handle()), menu_items::OverallocationSearch, win::MF_BYCOMMAND);
    };
    frame->SwitchView(view_types::Graphs);
    win::user::PumpUntilIdle();
    ASSERT_EQ(frame->CurrentViewType(), view_types::Graphs);
    const win::UINT state = itemState();
    ASSERT_NE(state, win::UINT(-1)) << "the Graphs view's Commands menu holds the item";
    EXPECT_EQ(state & (win::MF_GRAYED | win::MF_DISABLED), 0u);
    EXPECT_TRUE(frame->RunMenuItem(menu_items::OverallocationSearch));
    EXPECT_TRUE(frame->ButtonHasAction(buttons::OverallocationSearch));
}

}  // namespace
