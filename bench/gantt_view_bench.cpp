// The Gantt view of a 10,000-task project, what a user waits for on every change and every
// scroll: one screen of the task sheet and the chart beside it painted halfway down the
// project, with links and floats shown, and the sheet scrolled by one page (the chart follows
// it). The goal for one screen's paint is 16 ms.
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
#include "gantt/gantt_sheet.h"
#include "gantt/services/time_axis_settings.h"
#include "grid/default_column_sets.h"
#include "model/field_text.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "platform/classlib/app_window.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace {

constexpr int kTasks = 10000;
constexpr int16_t kWidth = 1024;
constexpr int16_t kHeight = 740;
constexpr int16_t kSheetWidth = 400;

struct ViewOnScreen {
    ViewOnScreen()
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
        if (!CreatePrototypeRecords() || !CreateResourcePrototypes() || !CreateAssignmentPrototypes() ||
            !CreateDefaultColumnSets())
            std::abort();
        RegisterTimeAxisSettings(&settings);
        settings.calendar = DefaultCalendarCell();
        settings.CalScale = TimeUnitDay;
        MakeProject();
        frame = std::make_unique<TopAppWindow>("Bench", nullptr, Dimension(kWidth, kHeight));
        frame->Show();
        const int16_t height = frame->CanvasRect().Height();
        chart = std::make_unique<GanttChart>(frame.get(), nullptr, preferences);
        sheet = std::make_unique<GanttSheet>(frame.get(), nullptr, EditBarParts{}, chart.get());
        chart->LinkSheet(sheet.get());
        sheet->MoveChild(0, 0, kSheetWidth, height, true);
        chart->MoveChild(kSheetWidth + 4, 0, int16_t(frame->CanvasRect().Width() - kSheetWidth - 4), height, true);
        chart->Show();
        sheet->Show();
        win::user::PumpUntilIdle();
        (void)sheet->ScrollToTopLeft(kTasks / 2, 0, true);
        settings.firstVisibleDate = chart->RowAt(kTasks / 2).task->schedStart;
        RePaint();
    }
    ~ViewOnScreen()
    {
        sheet.reset();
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
        DestroyDefaultColumnSets();
        DestroyAssignmentPrototypes();
        DestroyResourcePrototypes();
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
    void RePaint()
    {
        sheet->RePaint();
        chart->RePaint();
        win::user::PumpUntilIdle();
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
    std::unique_ptr<GanttSheet> sheet;
};

void BM_PaintOneScreenOfATenThousandTaskGanttView(benchmark::State& state)
{
    ViewOnScreen screen;
    for (auto _ : state)
        screen.RePaint();
}
BENCHMARK(BM_PaintOneScreenOfATenThousandTaskGanttView)->Unit(benchmark::kMillisecond);

void BM_ScrollTheGanttSheetByOnePage(benchmark::State& state)
{
    ViewOnScreen screen;
    bool down = true;
    for (auto _ : state) {
        screen.sheet->SendEvent(win::WM_VSCROLL, win::WPARAM(down ? 3 : 2), 0);
        win::user::PumpUntilIdle();
        down = !down;
    }
}
BENCHMARK(BM_ScrollTheGanttSheetByOnePage)->Unit(benchmark::kMillisecond);

}  // namespace
