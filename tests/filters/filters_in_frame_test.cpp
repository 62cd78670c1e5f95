// The filters in the running program: the main frame with the grid, Gantt and filter layers
// installed as the program installs them. A task filter chosen by a played batch command
// leaves in the Gantt view and the Task List only the tasks that pass, and a graph whose item
// names a task filter counts the work of those tasks only.
#include "filter_world.h"

#include "frame/batch_commands.h"
#include "frame/frame_view.h"
#include "frame/services/batch_services.h"
#include "frame/view_types.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_sheet.h"
#include "gantt/gantt_view.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_list.h"
#include "gantt/graph_view.h"
#include "grid/services/sheet_grid_services.h"
#include "grid/task_list_sheet.h"
#include "grid/task_list_view.h"

namespace filtertest {
namespace {

class FiltersInFrameTest : public FilterWorld {
protected:
    void SetUp() override
    {
        InstallSheetGridServices();
        FilterWorld::SetUp();
        MakeFrame();
        TaskFilter("Early", {{"Priority", "<", "400"}});
    }
    void TearDown() override
    {
        FilterWorld::TearDown();
        for (int16_t type : {view_types::TaskList, view_types::GanttChart, view_types::Graphs})
            RegisterViewFactory(type, nullptr);
        GetSheetGridServices() = SheetGridServices{};
    }
    // The filter of the name made the applied task filter, as a played batch command does it.
    void ChooseTaskFilter(const char* name)
    {
        SelectDefinitionCommand(batch_kinds::SelectTaskFilter, "Task Filter", name).Play();
        win::user::PumpUntilIdle();
    }
    void Show(int16_t viewType)
    {
        frame->SwitchView(viewType);
        win::user::PumpUntilIdle();
        ASSERT_EQ(frame->CurrentViewType(), viewType);
    }
    // The names of the tasks of the chart's rows (then of the sheet's), top to bottom.
    static std::string ChartRows(GanttChart& chart)
    {
        std::string names;
        for (int32_t row = 0; row < chart.ListedRows(); ++row)
            if (Task* task = chart.RowAt(row).task)
                names += (names.empty() ? "" : " ") + std::string(task->taskName.Text());
        return names;
    }
    static std::string SheetRows(TaskSheet& sheet)
    {
        std::string names;
        for (int32_t row = 0; row < sheet.RowCount(); ++row)
            if (Task* task = sheet.RowInfo(row).task)
                names += (names.empty() ? "" : " ") + std::string(task->taskName.Text());
        return names;
    }
};

TEST_F(FiltersInFrameTest, TheGanttViewShowsOnlyTheTasksTheTaskFilterPasses)
{
    Show(view_types::Graphs);
    Show(view_types::GanttChart);
    auto* gantt = dynamic_cast<GanttFrameView*>(frame->CurrentView());
    ASSERT_NE(gantt, nullptr);
    EXPECT_EQ(ChartRows(gantt->Chart()), "Survey Excavate Footings Walls Roof");

    ChooseTaskFilter("Early");
    EXPECT_EQ(ActiveTaskFilter(), TaskFilterList()->FindByName("Early"));
    EXPECT_EQ(ChartRows(gantt->Chart()), "Survey Excavate");
    EXPECT_EQ(SheetRows(gantt->Sheet()), "Survey Excavate");

    ChooseTaskFilter("Current Task");
    EXPECT_EQ(ChartRows(gantt->Chart()), "Survey");
    ChooseTaskFilter("All Tasks");
    EXPECT_EQ(ChartRows(gantt->Chart()), "Survey Excavate Footings Walls Roof");
}

TEST_F(FiltersInFrameTest, TheTaskListShowsOnlyTheTasksTheTaskFilterPasses)
{
    Show(view_types::TaskList);
    auto* list = dynamic_cast<TaskListFrameView*>(frame->CurrentView());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SheetRows(list->Sheet()), "Survey Excavate Footings Walls Roof");
    ChooseTaskFilter("Early");
    EXPECT_EQ(SheetRows(list->Sheet()), "Survey Excavate");
    // Another view starts with all tasks again.
    Show(view_types::Graphs);
    EXPECT_EQ(ActiveTaskFilter(), BuiltInFilter(BuiltIn::AllTasks));
}

TEST_F(FiltersInFrameTest, AGraphNamingATaskFilterCountsTheWorkOfItsTasksOnly)
{
    GraphDefinition& graph = TheGraphList()->Append("Early effort");
    GraphItem all;
    GraphItem early;
    early.taskFilter = {TaskFilterList()->FindByName("Early"), "Early"};
    graph.items = {all, early};
    SelectedGraph() = &graph;
    Show(view_types::Graphs);
    ASSERT_NE(dynamic_cast<GraphView*>(frame->CurrentView()->Panes()[0]), nullptr);

    // The days from Monday 4 to Thursday 14 January: the survey on the 4th, the excavation
    // (two resources) on the 5th and 6th, the walls on the 8th, 11th and 12th; the footings
    // and the roof have no resources.
    std::vector<DateTime> bounds;
    for (int day = 4; day <= 14; ++day)
        bounds.push_back(Day(day));
    const auto values = [&](const GraphItem& item) {
        std::vector<double> v(bounds.size(), -1.0);
        item.CollectValues(bounds.data(), v.data(), true, false, int16_t(bounds.size() - 1), false);
        return v;
    };
    EXPECT_EQ(values(graph.items[0]), (std::vector<double>{0, 480, 960, 960, 0, 480, 0, 0, 480, 480, 0}));
    EXPECT_EQ(values(graph.items[1]), (std::vector<double>{0, 480, 960, 960, 0, 0, 0, 0, 0, 0, 0}));
    SelectedGraph() = EmptyGraph();
}

}  // namespace
}  // namespace filtertest
