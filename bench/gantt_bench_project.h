// What the Gantt benchmarks stand on: a headless screen with the drawing tables, the calendar,
// the records' prototypes and the time axis, and the project they paint (chains of ten tasks of
// one to five days; each chain's last task feeds the next chain's first, and every third task
// gets a shorter side branch, so there is float to show).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_text.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "draw/brush_table.h"
#include "draw/font_pool.h"
#include "draw/pane_surface_factory.h"
#include "draw/pen_table.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/time_axis_settings.h"
#include "grid/default_column_sets.h"
#include "model/field_text.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "platform/classlib/app_window.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"

namespace ganttbench {

inline constexpr int32_t kWorkDay = 480;

// Made, added to the open projects and scheduled, in time linear in the tasks; the list owns
// it. Task numbers are 16 bits: past 32,767 tasks they repeat, which painting never reads.
inline Project* MakeChainedProject(ProjectList& projects, int tasks)
{
    auto* project = new Project();
    project->startDate = MakeDateTime(1993, 1, 4, 8);
    project->orderMode = SheetOrder;
    projects.Add(project);
    OpenProjects() = &projects;
    std::vector<Task*> made;
    made.reserve(std::size_t(tasks));
    Task* previous = nullptr;
    for (int i = 0; i < tasks; ++i) {
        auto* task = new Task(project);
        project->AppendTask(task);
        task->taskName = ("Task " + std::to_string(i)).c_str();
        task->taskNumber = int16_t(i + 1);
        task->ownAssignment.SetTotalMinutes((1 + i % 5) * kWorkDay);
        task->ResetCaches();
        if (previous && i % 3 != 0)
            (void)project->AddLink(previous, task, FinishToStart);
        else if (previous && i >= 6)
            (void)project->AddLink(made[std::size_t(i - 6)], task, FinishToStart);
        made.push_back(task);
        previous = task;
    }
    project->Schedule();
    return project;
}

// The ground and the project; the benchmark's panes stand on frame. With sheets, the resource
// and assignment prototypes and the default column sets the task sheets need are made too.
struct GanttBenchGround {
    GanttBenchGround(int tasks, bool sheets) : sheets_(sheets)
    {
        win::clock::UseFakeClock(1000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        CreateBrushTable();
        CreatePenTable();
        InstallPaneSurfaceFactory();
        LoadDateTimeNames();
        if (!InitMemoryReserve())
            std::abort();
        undo.DisableAndClear();
        library.Append(std::make_unique<Calendar>("Default"));
        RegisterCalendarLibrary(&library);
        DefaultCalendarCell() = library.DefaultCalendar();
        CreateFontPool();
        RegisterModelServices();
        if (!CreatePrototypeRecords())
            std::abort();
        if (sheets_ && (!CreateResourcePrototypes() || !CreateAssignmentPrototypes() || !CreateDefaultColumnSets()))
            std::abort();
        RegisterTimeAxisSettings(&settings);
        settings.calendar = DefaultCalendarCell();
        settings.CalScale = TimeUnitDay;
        project = MakeChainedProject(projects, tasks);
        frame = std::make_unique<TopAppWindow>("Bench", nullptr, Dimension(1024, 740));
        frame->Show();
    }
    // The benchmark's panes go first (ClosePanes), then the frame and everything under it.
    ~GanttBenchGround()
    {
        frame.reset();
        OpenProjects() = nullptr;
        projects.UnlinkWithoutUndo(project);
        for (Task* task = project->firstSheet; task;) {
            Task* next = task->nextInSheet;
            delete task;
            task = next;
        }
        delete project;
        RegisterTimeAxisSettings(nullptr);
        if (sheets_) {
            DestroyDefaultColumnSets();
            DestroyAssignmentPrototypes();
            DestroyResourcePrototypes();
        }
        DestroyPrototypeRecords();
        DestroyFontPool();
        DefaultCalendarCell() = nullptr;
        RegisterCalendarLibrary(nullptr);
        RemovePaneSurfaceFactory();
        DestroyPenTable();
        DestroyBrushTable();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }
    GanttBenchGround(const GanttBenchGround&) = delete;
    GanttBenchGround& operator=(const GanttBenchGround&) = delete;

    int32_t levels = 10;
    uint8_t unlimited = 0;
    UndoManager undo{levels, unlimited};
    CalendarLibrary library;
    TimeAxisSettings settings;
    GanttPreferences preferences;
    ProjectList projects;
    Project* project = nullptr;
    std::unique_ptr<TopAppWindow> frame;

private:
    bool sheets_;
};

// The row a benchmark paints from: halfway down the rows a project of so many tasks lists
// (a sheet lists at most 32,767).
inline int32_t MiddleRow(int tasks) { return std::min(tasks, 32767) / 2; }

}  // namespace ganttbench
