// The Gantt view of a 10,000- and a 100,000-task project, what a user waits for on every
// change and every scroll: one screen of the task sheet and the chart beside it painted
// halfway down the listed rows, with links and floats shown, and the sheet scrolled by one
// page (the chart follows it). The goal for one screen's paint is 16 ms whatever the size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_aims.h"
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

constexpr int16_t kSheetWidth = 400;

struct ViewOnScreen : ganttbench::GanttBenchGround {
    explicit ViewOnScreen(int tasks) : GanttBenchGround(tasks, true)
    {
        const int16_t height = frame->CanvasRect().Height();
        chart = std::make_unique<GanttChart>(frame.get(), nullptr, preferences);
        sheet = std::make_unique<GanttSheet>(frame.get(), nullptr, EditBarParts{}, chart.get());
        chart->LinkSheet(sheet.get());
        sheet->MoveChild(0, 0, kSheetWidth, height, true);
        chart->MoveChild(kSheetWidth + 4, 0, int16_t(frame->CanvasRect().Width() - kSheetWidth - 4), height, true);
        chart->Show();
        sheet->Show();
        win::user::PumpUntilIdle();
        const int32_t middle = ganttbench::MiddleRow(tasks);
        (void)sheet->ScrollToTopLeft(middle, 0, true);
        settings.firstVisibleDate = chart->RowAt(middle).task->schedStart;
        RePaint();
    }
    ~ViewOnScreen()
    {
        sheet.reset();
        chart.reset();
    }
    void RePaint()
    {
        sheet->RePaint();
        chart->RePaint();
        win::user::PumpUntilIdle();
    }

    std::unique_ptr<GanttChart> chart;
    std::unique_ptr<GanttSheet> sheet;
};

void BM_PaintOneScreenOfTheGanttView(benchmark::State& state)
{
    ViewOnScreen screen(int(state.range(0)));
    for (auto _ : state)
        screen.RePaint();
}
BENCHMARK(BM_PaintOneScreenOfTheGanttView)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScrollTheGanttSheetByOnePage(benchmark::State& state)
{
    ViewOnScreen screen(int(state.range(0)));
    bool down = true;
    for (auto _ : state) {
        screen.sheet->SendEvent(win::WM_VSCROLL, win::WPARAM(down ? 3 : 2), 0);
        win::user::PumpUntilIdle();
        down = !down;
    }
}
BENCHMARK(BM_ScrollTheGanttSheetByOnePage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

// A screen of the Gantt view and a page scroll of its sheet cost what the shown rows cost: each
// at most 16 ms, at 10,000 and at 100,000 tasks alike.
int main(int argc, char** argv)
{
    return benchaims::RunAndJudge(argc, argv,
                                  {{"BM_PaintOneScreenOfTheGanttView/10000", 16.0},
                                   {"BM_PaintOneScreenOfTheGanttView/100000", 16.0},
                                   {"BM_ScrollTheGanttSheetByOnePage/10000", 16.0},
                                   {"BM_ScrollTheGanttSheetByOnePage/100000", 16.0}},
                                  {{{"BM_PaintOneScreenOfTheGanttView/10000", "BM_PaintOneScreenOfTheGanttView/100000"},
                                    0.10,
                                    "a screen at 10,000 and at 100,000 tasks"},
                                   {{"BM_ScrollTheGanttSheetByOnePage/10000", "BM_ScrollTheGanttSheetByOnePage/100000"},
                                    0.10,
                                    "a page scroll at 10,000 and at 100,000 tasks"}});
}
