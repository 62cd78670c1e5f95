// Views shown one at a time: switched by the Window menu, the view buttons and the menu's
// keys; the filters each view keeps; the template panes; each view's buttons and menus.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw/button_window.h"
#include "frame/command_ids.h"
#include "frame/frame_places.h"
#include "frame/resource_ids.h"
#include "frame/view_table.h"
#include "frame/view_types.h"
#include "gantt/services/gantt_preferences.h"
#include "model/project.h"
#include "model/project_list.h"
#include "resource/resource_table.h"
#include "view_world.h"

namespace {

using frametest::TestFilters;
using frametest::TestViewKinds;
using frametest::ViewWorld;

// Checks what the frame changes when another view or template is shown. Each test calls Start
// first, then acts through Choose, ExecuteCommand, SwitchView or injected input, and compares the
// view type, the buttons, the popup items and the current filters with what that view should have.
// TestViewKinds::built counts the views constructed, which tells a rebuilt view from one left
// alone. The filters, the Gantt preferences and the resource table are reached through global
// access, so their state is set up before the switch that is to react to it.
class ViewSwitchingTest : public ViewWorld {
protected:
    void Start() { StartWithTestViews(); }
    bool WindowItemChecked(uint16_t item)
    {
        // Popup 4 is the Window menu. The item is looked up by its command id, so its position in
        // the menu does not matter.
        return (win::GetMenuState(frame->SharedPopup(4), item, win::MF_BYCOMMAND) & win::MF_CHECKED) != 0;
    }
};

TEST_F(ViewSwitchingTest, TheWindowMenuTheButtonsAndTheMenuKeysSwitchViews)
{
    Start();
    ASSERT_EQ(frame->CurrentViewType(), view_types::GanttChart);
    // The Window menu's Task List.
    Choose(menu_items::TaskListView);
    EXPECT_EQ(frame->CurrentViewType(), view_types::TaskList);
    EXPECT_TRUE(WindowItemChecked(menu_items::TaskListView));
    EXPECT_FALSE(WindowItemChecked(menu_items::GanttChartView));
    // The button of the view on show is down and disabled, so it cannot be clicked again; the
    // button of the view just left is up and enabled.
    EXPECT_TRUE(frame->Button(buttons::TaskList)->GetState());
    EXPECT_FALSE(frame->Button(buttons::TaskList)->IsButtonEnabled());
    EXPECT_FALSE(frame->Button(buttons::GanttChart)->GetState());
    EXPECT_TRUE(frame->Button(buttons::GanttChart)->IsButtonEnabled());
    // A click on the Project List's button.
    win::RECT r;
    // GetWindowRect gives screen coordinates, which the injected click needs. The click takes
    // effect only when the messages are pumped.
    win::GetWindowRect(frame->Button(buttons::ProjectList)->Handle(), &r);
    frametest::inject::Click(int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2));
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame->CurrentViewType(), view_types::ProjectList);
    // Alt+W opens the Window menu, N its Network Diagram.
    win::SetFocus(frame->Handle());
    frametest::inject::PressKey('W', win::VK_MENU);
    frametest::inject::PressKey('N');
    win::user::PumpUntilIdle();
    EXPECT_EQ(frame->CurrentViewType(), view_types::NetworkDiagram);
    EXPECT_TRUE(WindowItemChecked(menu_items::NetworkDiagramView));
    // "#32768" is the window class of popup menus; finding none shows that the menu closed after
    // the choice.
    EXPECT_EQ(win::FindWindow("#32768", nullptr), 0);
}

TEST_F(ViewSwitchingTest, TheViewShownAgainDoesNothing)
{
    Start();
    // The counter is shared by the tests, so only the difference from this value means anything.
    // The view pointer is compared as well, to show that the same object stays current.
    const int built = TestViewKinds::built;
    FrameView* view = frame->CurrentView();
    Choose(menu_items::GanttChartView);
    frame->SwitchView(view_types::GanttChart);
    EXPECT_EQ(TestViewKinds::built, built);
    EXPECT_EQ(frame->CurrentView(), view);
    // Another view is built afresh, and so is the Gantt chart after it.
    Choose(menu_items::ResourceListView);
    Choose(menu_items::GanttChartView);
    EXPECT_EQ(TestViewKinds::built, built + 2);
}

TEST_F(ViewSwitchingTest, ATaskFilterChosenInTheGanttChartReturnsAfterTheTaskList)
{
    Start();
    Filter* critical = TestFilters::Add(0, "Critical Tasks");
    GetFilterServices().setCurrentTaskFilter(critical);
    // The frame puts the chosen filter aside here and sets "All Tasks" in its place; the switch
    // back to the Gantt chart restores it.
    Choose(menu_items::TaskListView);
    EXPECT_EQ(TestFilters::CurrentName(0), "All Tasks") << "the Task List shows every task";
    EXPECT_FALSE(frame->Button(buttons::TaskFilters)->IsButtonEnabled());
    Choose(menu_items::GanttChartView);
    EXPECT_EQ(TestFilters::CurrentName(0), "Critical Tasks");
}

TEST_F(ViewSwitchingTest, TheDistributionsResourceFilterSkipsTheNetworkAndReturnsWithTheGantt)
{
    Start();
    Choose(menu_items::DistributionView);
    // Labour is chosen in the distribution but returns in the Gantt chart, so the kept resource
    // filter is not tied to the view in which it was chosen.
    Filter* labour = TestFilters::Add(1, "Labour");
    GetFilterServices().setCurrentResourceFilter(labour);
    Choose(menu_items::NetworkDiagramView);
    EXPECT_EQ(TestFilters::CurrentName(1), "All Resources") << "the network uses the task filter only";
    Choose(menu_items::GanttChartView);
    EXPECT_EQ(TestFilters::CurrentName(1), "Labour");
}

TEST_F(ViewSwitchingTest, AKeptFilterThatWasDeletedSinceIsNotRestored)
{
    Start();
    TestFilters::Add(0, "Late Tasks");
    GetFilterServices().setCurrentTaskFilter(GetFilterServices().byNumber(TestFilters::ListOf(0), 1));
    // The switch has to come before the deletion, so that the filter is already put aside when it
    // disappears from the list. On the way back the frame no longer finds it there and stays with
    // "All Tasks".
    Choose(menu_items::TaskListView);
    TestFilters::lists[0].pop_back();  // the Filters dialog deleted it meanwhile
    Choose(menu_items::GanttChartView);
    EXPECT_EQ(TestFilters::CurrentName(0), "All Tasks");
}

TEST_F(ViewSwitchingTest, ATemplateChosenTwiceIsShownThenHidden)
{
    Start();
    const win::HMENU window = frame->SharedPopup(4);
    Choose(menu_items::NotesTemplate);
    EXPECT_EQ(frame->TemplateType(), view_types::NotesTemplate);
    // The frame's own state, the host window, the button and the menu's check mark must agree,
    // both here and after the template is hidden.
    EXPECT_TRUE(frame->TemplateShown());
    EXPECT_TRUE(frame->TemplateHost()->isVisible());
    EXPECT_TRUE(frame->Button(buttons::NotesTemplate)->GetState());
    EXPECT_TRUE(win::GetMenuState(window, menu_items::NotesTemplate, win::MF_BYCOMMAND) & win::MF_CHECKED);
    // While it is shown the Commands popup ends with Next Task and Previous Task.
    std::vector<uint16_t> commands = PopupItems(3);
    // Guards the index below: with fewer than two items, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[commands.size() - 2], menu_items::NextTask);
    EXPECT_EQ(commands.back(), menu_items::PreviousTask);
    // It stays over a view switch.
    Choose(menu_items::TaskListView);
    // The new view brings its own Commands popup, so the task steps have to be added to it again.
    EXPECT_EQ(PopupItems(3).back(), menu_items::PreviousTask);
    // Chosen again it goes, with the task steps.
    Choose(menu_items::NotesTemplate);
    EXPECT_EQ(frame->TemplateType(), 0);
    EXPECT_FALSE(frame->TemplateShown());
    EXPECT_FALSE(frame->TemplateHost()->isVisible());
    EXPECT_FALSE(frame->Button(buttons::NotesTemplate)->GetState());
    EXPECT_FALSE(win::GetMenuState(window, menu_items::NotesTemplate, win::MF_BYCOMMAND) & win::MF_CHECKED);
    commands = PopupItems(3);
    // Counts through the whole popup, so that a task step left anywhere in it is noticed, not just
    // one at the end.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), menu_items::NextTask), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), menu_items::PreviousTask), 0);
}

TEST_F(ViewSwitchingTest, AnotherTemplateReplacesTheShownOneAndAssignmentsAddsAssignResources)
{
    Start();
    frame->ExecuteCommand(buttons::NotesTemplate);
    // Chosen while the notes template is up, without hiding that first. The frame has to release
    // the old button and press the new one in a single step.
    frame->ExecuteCommand(buttons::AssignmentsTemplate);
    EXPECT_EQ(frame->TemplateType(), view_types::AssignmentsTemplate);
    EXPECT_TRUE(frame->TemplateShown());
    EXPECT_FALSE(frame->Button(buttons::NotesTemplate)->GetState());
    EXPECT_TRUE(frame->Button(buttons::AssignmentsTemplate)->GetState());
    const std::vector<uint16_t> commands = PopupItems(3);
    EXPECT_EQ(commands.back(), menu_items::AssignResources);
    EXPECT_EQ(commands[commands.size() - 2], menu_items::PreviousTask);
}

// The view popups' item ids as their menu resources hold them.
std::vector<uint16_t> ResourceItems(uint16_t resource)
{
    std::vector<uint16_t> ids;
    const win::HMENU popup = TakeMenuPopup(resource);
    // Separators report id 0 and items that open a submenu report -1. Both are skipped, so the
    // result holds command ids only.
    for (int16_t i = 0; i < win::GetMenuItemCount(popup); ++i)
        if (const win::UINT id = win::GetMenuItemID(popup, i); id != 0 && id != win::UINT(-1))
            ids.push_back(uint16_t(id));
    // The popup belongs to no window that would free it, so it is destroyed here once its ids are
    // copied.
    win::DestroyMenu(popup);
    return ids;
}

TEST_F(ViewSwitchingTest, EachViewHasTheButtonsAndMenusOfTheTables)
{
    Start();
    // One row describes a view in a given state of the model, with the buttons and popups it
    // should then have.
    struct Case {
        int16_t view;
        int16_t orderMode;  // of the active project; -1 for none
        bool rbs;
        // The ids of the view-specific buttons that must be visible. Every other entry of
        // kViewSpecificButtons must be hidden, and the order in this list does not matter.
        std::vector<uint16_t> buttons;
        // The menu resource expected as popup 2; commands below is the one for popup 3.
        uint16_t format;
        uint16_t commands;
    };
    // Rows that repeat a view differ only in the model, which pins down the condition for its
    // buttons. The Task List has 620 and 624 with order 1 and neither with order 0; the Gantt
    // chart keeps only 616 when the order goes from 2 to 0.
    const Case cases[] = {
        {view_types::ResourceList, -1, true, {620, 624}, 713, 322},
        {view_types::ResourceList, -1, false, {}, 713, 322},
        {view_types::TaskList, 1, false, {620, 624}, 713, 324},
        {view_types::TaskList, 0, false, {}, 713, 324},
        {view_types::ProjectList, 2, false, {}, 713, 323},
        {view_types::NetworkDiagram, 0, false, {564, 568, 572}, 715, 325},
        {view_types::GanttChart, 2, false, {620, 556, 624, 616}, 714, 327},
        {view_types::GanttChart, 0, false, {616}, 714, 327},
        {view_types::OutlineTree, 1, false, {}, 716, 326},
        {view_types::Graphs, -1, false, {560}, 717, 328},
        {view_types::DistributionSpreadsheet, -1, false, {596, 600, 604, 608, 612}, 718, 329},
        {view_types::ReportWriter, -1, false, {576, 592, 580, 584, 588}, 719, 330},
    };
    Project* project = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " order " << c.orderMode);
        // Closes the previous row's project, so that at most one is open and a row with -1 really
        // has none.
        if (project) {
            CloseProject(project);
            project = nullptr;
        }
        if (c.orderMode >= 0)
            project = OpenProject(c.orderMode);
        ResourceTable::Global()->SetOrder(c.rbs ? 1 : 0);
        // Choosing the view already shown does nothing, and some rows repeat the view before them.
        // A detour through another view makes the next switch a real one, after the project and
        // the resource order are in place.
        frame->SwitchView(view_types::ProjectList == c.view ? view_types::TaskList : view_types::ProjectList);
        frame->SwitchView(c.view);
        for (const ViewSpecificButtonEntry& entry : kViewSpecificButtons) {
            const bool listed = std::find(c.buttons.begin(), c.buttons.end(), entry.id) != c.buttons.end();
            EXPECT_EQ(frame->Button(entry.id)->isVisible(), listed) << entry.id;
        }
        ASSERT_EQ(win::GetMenuItemCount(win::GetMenu(frame->Handle())), 8);
        EXPECT_EQ(PopupItems(2), ResourceItems(c.format));
        std::vector<uint16_t> commands = ResourceItems(c.commands);
        // The distribution's menu resource lacks Assign Resources; the frame appends it when the
        // view is shown.
        if (c.view == view_types::DistributionSpreadsheet)
            commands.push_back(menu_items::AssignResources);
        EXPECT_EQ(PopupItems(3), commands);
    }
    if (project)
        CloseProject(project);
}

TEST_F(ViewSwitchingTest, TheReportWritersOwnPreferencesItemIsDisabled)
{
    Start();
    frame->SwitchView(view_types::ReportWriter);
    EXPECT_FALSE(ItemEnabled(menu_items::PreferencesReportWriter));
}

TEST_F(ViewSwitchingTest, ShowGraphRebuildsTheGanttViewWithItsGraph)
{
    Start();
    const int built = TestViewKinds::built;
    // The view type stays the Gantt chart, yet the view is built anew, unlike when the same view
    // is merely chosen again. The popups change to their graph versions with it.
    frame->ExecuteCommand(buttons::ShowGraph);
    EXPECT_EQ(GetGanttPreferences().showGraph, 1);
    EXPECT_EQ(TestViewKinds::built, built + 1);
    EXPECT_TRUE(frame->Button(buttons::ShowGraph)->GetState());
    EXPECT_TRUE(frame->Button(buttons::OverallocationSearch)->isVisible());
    EXPECT_EQ(PopupItems(2), ResourceItems(menu_ids::GanttGraphFormat));
    EXPECT_EQ(PopupItems(3), ResourceItems(menu_ids::GanttGraphCommands));
    Choose(menu_items::HideGraph);
    EXPECT_EQ(GetGanttPreferences().showGraph, 0);
    EXPECT_EQ(PopupItems(3), ResourceItems(menu_ids::GanttCommands));
}

TEST_F(ViewSwitchingTest, AViewTypeWithoutAFactoryShowsAnEmptyView)
{
    Start();
    // Done after Start, so that the empty entry is the one in force when the Graphs view is
    // chosen.
    RegisterViewFactory(view_types::Graphs, nullptr);
    Choose(menu_items::GraphsView);
    EXPECT_EQ(frame->CurrentViewType(), view_types::Graphs);
    // The frame still supplies a view object when there is no factory, so callers need not expect
    // null. It has no panes, and so there is nothing to print.
    ASSERT_NE(frame->CurrentView(), nullptr);
    EXPECT_TRUE(frame->CurrentView()->Panes().empty());
    EXPECT_TRUE(frame->NothingToPrint());
}

}  // namespace
