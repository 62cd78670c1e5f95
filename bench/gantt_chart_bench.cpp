// The Gantt chart of a 10,000-task project, what a user waits for on every change and every
// scroll: one screen of the chart painted halfway down the project, with links and floats
// shown, and a scroll by one page (the goal for a paint is 16 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_text.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "draw/brush_table.h"
#include "draw/font_pool.h"
#include "draw/pane_surface_factory.h"
#include "draw/pen_table.h"
#include "bench/gantt_bench_project.h"
#include "gantt/gantt_chart.h"
#include "gantt/services/time_axis_settings.h"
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

namespace {

constexpr int kTasks = 10000;

struct ChartOnScreen {
    ChartOnScreen()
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
        RegisterTimeAxisSettings(&settings);
        settings.calendar = DefaultCalendarCell();
        settings.CalScale = TimeUnitDay;
        MakeProject();
        frame = std::make_unique<TopAppWindow>("Bench", nullptr, Dimension(1024, 740));
        frame->Show();
        chart = std::make_unique<GanttChart>(frame.get(), nullptr, preferences);
        chart->Show();
        win::user::PumpUntilIdle();
        chart->ScrollToRow(kTasks / 2);
        settings.firstVisibleDate = chart->RowAt(kTasks / 2).task->schedStart;
        chart->RePaint();
        win::user::PumpUntilIdle();
    }
    ~ChartOnScreen()
    {
        chart.reset();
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
    void MakeProject() { project = ganttbench::MakeChainedProject(projects, kTasks); }

    int32_t levels = 10;
    uint8_t unlimited = 0;
    UndoManager undo{levels, unlimited};
    CalendarLibrary library;
    TimeAxisSettings settings;
    GanttPreferences preferences;
    ProjectList projects;
    Project* project = nullptr;
    std::unique_ptr<TopAppWindow> frame;
    std::unique_ptr<GanttChart> chart;
};

void BM_PaintOneScreenOfATenThousandTaskChart(benchmark::State& state)
{
    ChartOnScreen screen;
    for (auto _ : state) {
        screen.chart->RePaint();
        win::user::PumpUntilIdle();
    }
}
BENCHMARK(BM_PaintOneScreenOfATenThousandTaskChart)->Unit(benchmark::kMillisecond);

void BM_ScrollTheChartByOnePage(benchmark::State& state)
{
    ChartOnScreen screen;
    bool down = true;
    for (auto _ : state) {
        screen.chart->SendEvent(win::WM_VSCROLL, win::WPARAM(down ? 3 : 2), 0);
        win::user::PumpUntilIdle();
        down = !down;
    }
}
BENCHMARK(BM_ScrollTheChartByOnePage)->Unit(benchmark::kMillisecond);

}  // namespace
