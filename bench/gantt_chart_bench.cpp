// The Gantt chart of a 10,000- and a 100,000-task project, what a user waits for on every
// change and every scroll: one screen of the chart painted halfway down the listed rows, with
// links and floats shown, and a scroll by one page (the goal for a paint is 16 ms whatever
// the size).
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

struct ChartOnScreen : ganttbench::GanttBenchGround {
    explicit ChartOnScreen(int tasks) : GanttBenchGround(tasks, false)
    {
        chart = std::make_unique<GanttChart>(frame.get(), nullptr, preferences);
        chart->Show();
        win::user::PumpUntilIdle();
        const int32_t middle = ganttbench::MiddleRow(tasks);
        chart->ScrollToRow(middle);
        settings.firstVisibleDate = chart->RowAt(middle).task->schedStart;
        chart->RePaint();
        win::user::PumpUntilIdle();
    }
    ~ChartOnScreen() { chart.reset(); }

    std::unique_ptr<GanttChart> chart;
};

void BM_PaintOneScreenOfTheChart(benchmark::State& state)
{
    ChartOnScreen screen(int(state.range(0)));
    for (auto _ : state) {
        screen.chart->RePaint();
        win::user::PumpUntilIdle();
    }
}
BENCHMARK(BM_PaintOneScreenOfTheChart)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScrollTheChartByOnePage(benchmark::State& state)
{
    ChartOnScreen screen(int(state.range(0)));
    bool down = true;
    for (auto _ : state) {
        screen.chart->SendEvent(win::WM_VSCROLL, win::WPARAM(down ? 3 : 2), 0);
        win::user::PumpUntilIdle();
        down = !down;
    }
}
BENCHMARK(BM_ScrollTheChartByOnePage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

// A screen of the chart and a page scroll cost what the shown rows cost: each at most 16 ms, at
// 10,000 and at 100,000 tasks alike.
int main(int argc, char** argv)
{
    return benchaims::RunAndJudge(argc, argv,
                                  {{"BM_PaintOneScreenOfTheChart/10000", 16.0},
                                   {"BM_PaintOneScreenOfTheChart/100000", 16.0},
                                   {"BM_ScrollTheChartByOnePage/10000", 16.0},
                                   {"BM_ScrollTheChartByOnePage/100000", 16.0}},
                                  {{{"BM_PaintOneScreenOfTheChart/10000", "BM_PaintOneScreenOfTheChart/100000"},
                                    0.10,
                                    "a screen at 10,000 and at 100,000 tasks"},
                                   {{"BM_ScrollTheChartByOnePage/10000", "BM_ScrollTheChartByOnePage/100000"},
                                    0.10,
                                    "a page scroll at 10,000 and at 100,000 tasks"}});
}
