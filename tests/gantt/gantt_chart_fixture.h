// A Gantt chart under test: the headless screen and the Gantt run of the axis tests, the
// model's records and services with an undo manager, an open-project list with projects built
// and scheduled on the "Default" calendar from Monday 4 January 1993, and a chart filling a
// 700 x 300 host at the frame's top-left, linked to a sheet that records what the chart asks of
// it. A chart that records every exposed rectangle it paints.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/change_codes.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "filters/services/filter_services.h"
#include "frame/services/frame_services.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_chart_sheet.h"
#include "model/field_text.h"
#include "model/services/model_services.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "resource/distribution_settings.h"
#include "support/project_tasks.h"
#include "tests/gantt/time_axis_fixture.h"

namespace charttest {

class RecordingChart : public GanttChart {
public:
    using GanttChart::GanttChart;
    void PaintContents(const Rectangle& exposed) override
    {
        painted.push_back(exposed);
        GanttChart::PaintContents(exposed);
    }
    std::vector<Rectangle> painted;
};

// Stands for the task sheet: keeps the rows it was scrolled to and the keys it was given.
class TestSheet : public GanttChartSheet {
public:
    void ScrollSheetToRow(int32_t row) override { rows.push_back(row); }
    void SheetNavigationKey(uint16_t key) override { keys.push_back(key); }
    void TakeSheetFocus() override { ++focusTaken; }
    void FinishFirstPlacement() override { ++placements; }
    std::vector<int32_t> rows;
    std::vector<uint16_t> keys;
    int focusTaken = 0;
    int placements = 0;
};

// The main frame's change node: records every code broadcast.
struct CodeRecorder : ChangeNode {
    CodeRecorder() : ChangeNode(AsRoot{}) {}
    void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
    int Count(int16_t code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    std::vector<int16_t> codes;
};

inline constexpr int32_t Day = 480;

// The model a chart lists: heaps and reserve, an undo manager that records nothing, message
// boxes answered OK, the record prototypes and services, and the open-project list with the
// projects made here (freed with their tasks when the model goes).
class ChartModel {
public:
    ChartModel()
    {
        GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        ReleaseMemoryReserve();
        EXPECT_TRUE(InitMemoryReserve());
        undo_.DisableAndClear();
        previousHook_ = win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) {
            return int16_t(win::IDOK);
        });
        RegisterModelServices();
        EXPECT_TRUE(CreatePrototypeRecords());
        OpenProjects() = &projects_;
    }
    ~ChartModel()
    {
        for (Project* p : made_) {
            testsupport::FreeSheetTasks(*p);
            projects_.UnlinkWithoutUndo(p);
            delete p;
        }
        OpenProjects() = nullptr;
        GetFilterServices() = FilterServices{};
        GetGlobalPreferences() = GlobalPreferences{};
        DestroyPrototypeRecords();
        GetModelServices() = ModelServices{};
        win::SetMessageBoxHook(previousHook_);
        ReleaseMemoryReserve();
    }
    ChartModel(const ChartModel&) = delete;
    ChartModel& operator=(const ChartModel&) = delete;

    Project& NewProject(int16_t orderMode = SheetOrder)
    {
        auto* p = new Project();
        p->startDate = MakeDateTime(1993, 1, 4, 8);
        p->orderMode = orderMode;
        projects_.Add(p);
        made_.push_back(p);
        return *p;
    }
    // A task of `days` working days at the end of the project, at outline level `level` (its
    // parent the last task before it one level up).
    Task& AddTask(Project& project, const char* name, int32_t days, uint8_t level = 1)
    {
        Task* task = new Task(&project);
        project.AppendTask(task);
        task->taskName = name;
        task->taskNumber = int16_t(project.taskCount);
        task->wbsNode.level = level;
        task->obsNode.level = level;
        task->wbsNode.parent = nullptr;
        for (Task* t = project.firstSheet; t && t != task; t = t->nextInSheet)
            if (t->wbsNode.level == level - 1)
                task->wbsNode.parent = &t->wbsNode;
        task->ownAssignment.SetTotalMinutes(days * Day);
        task->ResetCaches();
        return *task;
    }

private:
    int32_t levels_ = 10;
    uint8_t unlimited_ = 0;
    UndoManager undo_{levels_, unlimited_};
    win::MessageBoxHook previousHook_;
    ProjectList projects_;
    std::vector<Project*> made_;
};

inline void Link(Task& predecessor, Task& successor, int16_t type = FinishToStart)
{
    ASSERT_EQ(successor.project->AddLink(&predecessor, &successor, type), 0);
}
inline void Schedule(Project& project) { ASSERT_TRUE(project.Schedule()); }

class ChartTest : public axistest::AxisTest {
protected:
    static constexpr int16_t kHostWidth = 700;
    static constexpr int16_t kHostHeight = 300;

    void SetUp() override
    {
        AxisTest::SetUp();
        model = std::make_unique<ChartModel>();
        root = std::make_unique<CodeRecorder>();
        GetFrameServices().mainWindow = frame->Handle();
        settings->calendar = DefaultCalendarCell();
        settings->CalScale = TimeUnitDay;
        settings->firstVisibleDate = -1;
        settings->dateLineMode = 0;
        prefs = GanttPreferences{};
        prefs.showVerticalGrid = 0;
        prefs.showHorizontalGrid = 0;
    }
    void TearDown() override
    {
        chart.reset();
        host.reset();
        model.reset();
        GetFrameServices().mainWindow = 0;
        root.reset();
        AxisTest::TearDown();
    }

    Project& NewProject(int16_t orderMode = SheetOrder) { return model->NewProject(orderMode); }
    Task& AddTask(Project& project, const char* name, int32_t days, uint8_t level = 1)
    {
        return model->AddTask(project, name, days, level);
    }

    // A chart linked to the test sheet, shown and painted.
    RecordingChart& ShowChart()
    {
        host = std::make_unique<ChildAppWindow>(frame.get(), nullptr, 7);
        host->EnableBorder(false);
        host->ChangeSize(Dimension(kHostWidth, kHostHeight));
        host->ChangePosition(Point(0, int16_t(frame->CanvasRect().Height() - kHostHeight)));
        host->ChangeBackground(Brush(Brush::White));
        host->Show();
        chart = std::make_unique<RecordingChart>(host.get(), root.get(), prefs);
        chart->LinkSheet(&sheet);
        chart->Show();
        chart->RePaint();
        Pump();
        return *chart;
    }
    // The top-down screen row of a chart y.
    int32_t ScreenRow(int32_t y) const { return chart->CanvasRect().Height() - 1 - y; }

    std::unique_ptr<ChartModel> model;
    std::unique_ptr<CodeRecorder> root;
    GanttPreferences prefs;
    TestSheet sheet;
    std::unique_ptr<ChildAppWindow> host;
    std::unique_ptr<RecordingChart> chart;
};

}  // namespace charttest
