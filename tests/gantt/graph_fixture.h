// A graph view on the headless screen over a built project with resources: Ann full time from
// Monday 4 to Friday 8 January 1993 and Bob half time on Wednesday 6 and Thursday 7, on the
// Office calendar, with a day-scaled time axis whose days are 21 pixels wide. The test's own
// definition is the selected graph.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/change_node.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_legend.h"
#include "gantt/graph_list.h"
#include "gantt/graph_value_axis.h"
#include "gantt/graph_view.h"
#include "gantt/services/graph_view_preferences.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "tests/gantt/time_axis_fixture.h"
#include "tests/resource/costs/test_filter.h"

namespace axistest {

inline DateTime Day(int day, int hour = 0) { return MakeDateTime(1993, 1, day, hour); }

// A calendar without any working time.
inline void MakeIdle(Calendar& calendar)
{
    const int16_t none[8] = {EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 0, 0, 0};
    int16_t field = -1;
    calendar.SetWeekdayHours(0, 6, none, flags, field);
}

// A task scheduled from start to finish on the calendar, its remaining work from the start.
inline std::unique_ptr<Task> MakeScheduledTask(Calendar* calendar, DateTime start, DateTime finish)
{
    auto t = std::make_unique<Task>(nullptr);
    t->calendar = calendar;
    t->schedStart = t->remainingStart = start;
    t->schedFinish = finish;
    return t;
}

// The resource on the task at a uniform rate with minutes of remaining work, first of the
// task's assignments.
inline std::unique_ptr<Assignment> AssignUniformly(Task& t, Resource& r, double rate, int32_t minutes)
{
    auto a = std::make_unique<Assignment>(&r, UnitsMode::Uniform, rate, 0.0, 1, &t);
    a->task = &t;
    a->SetRemainingMinutes(minutes);
    a->nextAssignment = t.ownAssignment.nextAssignment;
    t.ownAssignment.nextAssignment = a.get();
    return a;
}

class GraphTest : public AxisTest {
protected:
    static constexpr int16_t kDayWidth = 21;

    void SetUp() override
    {
        AxisTest::SetUp();
        root = std::make_unique<ChangeNode>(ChangeNode::AsRoot{});
        settings->CalScale = TimeUnitDay;
        settings->rangeStart = Day(4);
        settings->rangeEnd = Day(4) + 200 * MinutesPerDay;
        settings->firstVisibleDate = Day(4);
        ResourceTable::SetGlobal(&table);
        ann = Add("Ann");
        bob = Add("Bob");
        week = MakeTask(Day(4, 8), Day(8, 17));
        Assign(*week, *ann, 1.0, 2400);
        middle = MakeTask(Day(6, 8), Day(7, 17));
        Assign(*middle, *bob, 0.5, 480);
        project.AppendTask(week.get());
        project.AppendTask(middle.get());
        project.startDate = Day(4, 8);
        project.finishDate = Day(8, 17);
        previousList = OpenProjects();
        OpenProjects() = &projects;
        projects.Add(&project);
        projects.active = &project;
        previousSelected = SelectedGraph();
        SelectedGraph() = &graph;
        preferences.fitToWindow = 0;
    }
    void TearDown() override
    {
        view.reset();
        root.reset();
        graph.ReleaseDrawingObjects();
        SelectedGraph() = previousSelected;
        projects.UnlinkWithoutUndo(&project);
        OpenProjects() = previousList;
        for (Task* t : {week.get(), middle.get()})
            t->ownAssignment.nextAssignment = nullptr;
        assignments.clear();
        ResourceTable::SetGlobal(nullptr);
        GetFilterServices() = FilterServices{};
        GetGraphDialogOpeners() = GraphDialogOpeners{};
        AxisTest::TearDown();
    }

    Resource* Add(const char* name)
    {
        auto* r = new Resource();
        r->type = 'L';
        r->cost = 1;
        r->workUnit = 1;
        r->availability = 1;
        r->calendar = world->Office();
        r->name = name;
        table.Append(r);
        return r;
    }
    std::unique_ptr<Task> MakeTask(DateTime start, DateTime finish)
    {
        return MakeScheduledTask(world->Office(), start, finish);
    }
    void Assign(Task& t, Resource& r, double rate, int32_t minutes)
    {
        assignments.push_back(AssignUniformly(t, r, rate, minutes));
    }
    static GraphItem Item(int16_t kind, GraphItemType type, int16_t colour, Filter* resources = nullptr)
    {
        GraphItem item;
        item.valueKind = kind;
        item.type = type;
        item.colour = colour;
        item.pattern = type == GraphItemType::Bar ? 7 : 5;  // solid fill, thick line
        item.resourceFilter = {resources, "Test"};
        return item;
    }

    // The view over the frame's client area, laid out and painted, its days kDayWidth wide.
    GraphView& ShowView(bool inGanttView = false, int16_t width = 800, int16_t height = 400)
    {
        view = std::make_unique<GraphView>(frame.get(), root.get(), preferences, inGanttView, nullptr);
        view->MoveChild(0, 0, width, height, false);
        view->Show();
        view->Layout();
        SetDayWidth(kDayWidth);
        Pump();
        return *view;
    }
    // Sets the grid spacing so that a working day of the axis is pixels wide.
    void SetDayWidth(int32_t pixels) { SetDayWidth(*view, pixels); }
    void SetDayWidth(GraphView& shown, int32_t pixels)
    {
        GraphChart& chart = shown.Chart();
        for (int round = 0; round < 3; ++round) {
            const int32_t now = chart.DateToX(Day(5)) - chart.DateToX(Day(4));
            if (now == pixels || now <= 0)
                break;
            settings->gridSpacing[TimeUnitDay] *= (pixels + 0.001) / now;
            chart.Bar().ApplySettings();
        }
        shown.MarkRecompute();
        shown.RepaintAll();
    }
    // The top-down row of the chart's client area at a chart y (window coordinates, y upward).
    int32_t Row(int32_t chartY) const { return view->Chart().CanvasRect().Height() - 1 - chartY; }
    int32_t ChartX(DateTime date) const { return view->Chart().DateToX(date); }
    // Colour letters of a top-down row: r red, b blue, g grey, k black, . white or other.
    static std::string Colours(const Window& window, int32_t y, int32_t x0, int32_t x1)
    {
        std::string row;
        for (int32_t x = x0; x <= x1; ++x) {
            const uint32_t c = At(window, x, y);
            row += c == 0xFF0000 ? 'r' : c == 0x0000FF ? 'b' : c == 0xA8A8A8 ? 'g' : c == 0 ? 'k' : '.';
        }
        return row;
    }

    ResourceTable table;
    Resource* ann = nullptr;
    Resource* bob = nullptr;
    std::unique_ptr<Task> week;
    std::unique_ptr<Task> middle;
    std::vector<std::unique_ptr<Assignment>> assignments;
    Project project;
    ProjectList projects;
    ProjectList* previousList = nullptr;
    GraphDefinition graph{"Load"};
    GraphDefinition* previousSelected = nullptr;
    GraphViewPreferences preferences;
    // The change tree's root, so that the panes' broadcasts reach the view.
    std::unique_ptr<ChangeNode> root;
    std::unique_ptr<GraphView> view;
};

}  // namespace axistest
