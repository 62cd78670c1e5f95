// The network diagram of a 10,000-task project: Rearrange Network laying it out, the view
// painting one 1024 x 740 screen at the largest zoom and at the smallest, with the links
// between the nodes on it, and the network printed whole to the PDF printer. The task and link
// counts (and the pages printed) are reported with the times.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/gantt_bench_project.h"
#include "bench/print_target.h"
#include "frame/printer_objects.h"
#include "model/link.h"
#include "model/project.h"
#include "model/task.h"
#include "network/network_layout.h"
#include "network/network_view.h"
#include "network/node_view_preferences.h"
#include "platform/classlib/printer.h"
#include "platform/user/user.h"
#include "report/network_print_job.h"

namespace {

constexpr int kTasks = 10000;

int64_t LinkCount(const Project& project)
{
    int64_t links = 0;
    for (Task* task = project.firstSheet; task; task = task->nextInSheet)
        for (Link* link = task->FirstPredecessor(); link; link = link->NextLink())
            ++links;
    return links;
}

struct NetworkGround : ganttbench::GanttBenchGround {
    NetworkGround() : GanttBenchGround(kTasks, false) { (void)RearrangeNetwork(*project, 500, 2000); }
    void Count(benchmark::State& state) const
    {
        state.counters["tasks"] = double(project->taskCount);
        state.counters["links"] = double(LinkCount(*project));
    }
};

struct NetworkOnScreen : NetworkGround {
    explicit NetworkOnScreen(int16_t zoom)
    {
        prefs.format.zoom = zoom;
        view = std::make_unique<NetworkView>(frame.get(), nullptr, prefs, nullptr);
        view->MoveChild(0, 0, frame->CanvasRect().Width(), frame->CanvasRect().Height(), true);
        view->Show();
        win::user::PumpUntilIdle();
    }
    ~NetworkOnScreen() { view.reset(); }
    void RePaint()
    {
        view->RePaint();
        win::user::PumpUntilIdle();
    }
    NetworkPrefs prefs;
    std::unique_ptr<NetworkView> view;
};

void BM_RearrangeATenThousandTaskNetwork(benchmark::State& state)
{
    NetworkGround ground;
    for (auto _ : state)
        benchmark::DoNotOptimize(RearrangeNetwork(*ground.project, 500, 2000));
    ground.Count(state);
}
BENCHMARK(BM_RearrangeATenThousandTaskNetwork)->Unit(benchmark::kMillisecond);

void BM_PaintOneNetworkScreen(benchmark::State& state)
{
    NetworkOnScreen screen(int16_t(state.range(0)));
    for (auto _ : state)
        screen.RePaint();
    screen.Count(state);
}
BENCHMARK(BM_PaintOneNetworkScreen)->Arg(5)->Arg(0)->Unit(benchmark::kMillisecond);

// Print, as the printing dialog runs it: the job made, its pages counted and every page
// written to one PDF file.
void BM_PrintTheWholeNetwork(benchmark::State& state)
{
    NetworkGround ground;
    PrintTarget target;
    NetworkPrefs prefs;
    prefs.format.zoom = int16_t(state.range(0));
    int16_t pages = 0;
    for (auto _ : state) {
        PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\NETWORK.PDF");
        RegisterCurrentPrinter(&output);
        NetworkPrintJob job(prefs, ground.frame.get(), false);
        output.AttachJob(&job);
        pages = job.PageCount();
        output.SetPageRange(1, pages);
        benchmark::DoNotOptimize(output.PrintJob());
        output.AttachJob(nullptr);
        RegisterCurrentPrinter(nullptr);
    }
    ground.Count(state);
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PrintTheWholeNetwork)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
