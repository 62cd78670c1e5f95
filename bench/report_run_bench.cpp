// A report over a 10,000-task project, one resource on each task: the layout pass that walks
// the model into saved rows, and every page drawn from them (as text, and on a pane of the
// headless screen), with a summary cell per row that adds up the task's assignments.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/gantt_bench_project.h"
#include "draw/child_pane.h"
#include "model/task_fields.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_page_layout.h"
#include "report/report_run.h"
#include "report/report_settings.h"
#include "report/report_tree.h"
#include "resource/assignment.h"
#include "resource/assignment_fields.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"

namespace {

constexpr int kTasks = 10000;

// Takes the text output of a run and keeps only totals, so that storing or writing the text adds
// nothing to the drawing time.
class CountingSink final : public ReportTextSink {
public:
    void WriteCell(const ReportCell&, const std::string& text) override { characters += text.size(); }
    void EndLine() override { ++lines; }
    size_t characters = 0;
    size_t lines = 0;
};

// The model, resources and report definition that the three benchmarks share. The constructor
// hands out addresses of its members as the global table and the current settings, page layout and
// tree, so the destructor has to withdraw them before the members go.
struct ReportBench {
    ReportBench() : ground(kTasks, true)
    {
        ResourceTable::SetGlobal(&table);
        RegisterResourceServices();
        for (int r = 0; r < 20; ++r) {
            auto* resource = new Resource();
            resource->name = ("Crew " + std::to_string(r)).c_str();
            resource->number = int16_t(r + 1);
            table.Append(resource);
            resources.push_back(resource);
        }
        int n = 0;
        // Crews are dealt out in turn: tasks 0, 20, 40 and so on get Crew 0, which makes 500 tasks
        // for each of the 20 crews.
        for (Task* task = ground.project->firstSheet; task; task = task->nextInSheet, ++n)
            (void)AddAssignment(*task, resources[size_t(n % 20)], true, false, nullptr, false, nullptr);

        // The tree is report, project, task, line, and it is joined from the inside out: each part
        // is filled before it is moved into its parent, because the moved-from pointer is null
        // afterwards.
        auto root = std::make_unique<ReportBlock>(RecordKind::Report);
        auto projects = std::make_unique<ReportBlock>(RecordKind::Project);
        auto tasks = std::make_unique<ReportBlock>(RecordKind::Task);
        auto line = std::make_unique<ReportLine>();
        line->AddCell(std::make_unique<ReportCell>(RecordKind::Task, TaskField::TaskName), 0);
        // An assignment field on a task's line; each task was given one assignment above, so the
        // sum has one term here.
        line->AddCell(std::make_unique<ReportCell>(RecordKind::Assignment, AssignmentField::TotalUnits), 0);
        tasks->AddChild(std::move(line), 0);
        projects->AddChild(std::move(tasks), 0);
        root->AddChild(std::move(projects), 0);
        tree.SetRoot(std::move(root));
        SetCurrentReportSettings(&settings);
        SetCurrentPageLayout(&kept);
        SetCurrentReportTree(&tree);
    }
    ~ReportBench()
    {
        ResetReportContext();
        for (Task* task = ground.project->firstSheet; task; task = task->nextInSheet) {
            // The chain's head is embedded in the task and is not deleted itself. The chain is
            // detached first, so that the task holds no pointer to freed assignments when `ground`
            // is destroyed later.
            TaskAssignment* each = task->ownAssignment.nextAssignment;
            task->ownAssignment.nextAssignment = nullptr;
            while (each) {
                // Read before the delete, since the link to the rest of the chain lies in the
                // object being freed.
                TaskAssignment* next = each->nextAssignment;
                delete static_cast<Assignment*>(each);
                each = next;
            }
        }
        ResourceTable::SetGlobal(nullptr);
    }

    // Declared first and so destroyed last, after the table, the tree and the layouts.
    ganttbench::GanttBenchGround ground;
    ResourceTable table;
    std::vector<Resource*> resources;
    ReportSettings settings;
    ReportPageLayout kept;
    ReportPageLayout layout;
    ReportTree tree{false, 1};
};

ReportBench& Bench()
{
    // Built by whichever benchmark runs first, before its timed loop starts.
    static ReportBench bench;
    return bench;
}

void LayOutTenThousandTasks(benchmark::State& state)
{
    ReportBench& bench = Bench();
    for (auto _ : state) {
        // A new run each time, so every iteration repeats the whole layout; setting up and
        // destroying the run are timed with it.
        ReportRun run(nullptr, bench.layout, 1);
        run.Start(0);
        benchmark::DoNotOptimize(run.PagesDown());
    }
}
BENCHMARK(LayOutTenThousandTasks)->Unit(benchmark::kMillisecond);

void DrawEveryPage(benchmark::State& state)
{
    ReportBench& bench = Bench();
    ReportRun run(nullptr, bench.layout, 1);
    // Laid out once, outside the loop: only drawing and paging are timed.
    run.Start(0);
    for (auto _ : state) {
        CountingSink sink;
        CellOutputContext context;
        // The page is drawn before NextDown is asked for another, so the first page is included;
        // with three pages the third call returns false and ends the loop.
        for (bool more = true; more; more = run.NextDown())
            run.DrawPage(context, &sink);
        // Goes back to the top for the next iteration, which would otherwise start from the last
        // page.
        run.FirstPage();
        benchmark::DoNotOptimize(sink.lines);
    }
    state.counters["pages"] = run.PagesDown();
}
BENCHMARK(DrawEveryPage)->Unit(benchmark::kMillisecond);

// Every page drawn on a pane the height of a page, as print preview and printing draw them.
void DrawEveryPageOnAPane(benchmark::State& state)
{
    ReportBench& bench = Bench();
    ChildPane pane(bench.ground.frame.get());
    pane.MoveChild(0, 0, 850, 700, true);
    pane.Show();
    // Pending window messages are handled before the canvas is measured and the timing starts.
    win::user::PumpUntilIdle();
    // A layout of its own, because the page here is the pane's canvas with no margins;
    // `bench.layout` stays as the other benchmarks use it.
    ReportPageLayout layout;
    layout.width = pane.CanvasRect().Width();
    layout.height = pane.CanvasRect().Height();
    layout.topMargin = layout.bottomMargin = layout.leftMargin = layout.rightMargin = 0;
    ReportRun run(pane.Surface(), layout, 1);
    run.Start(0);
    for (auto _ : state) {
        const CellOutputContext context;
        // No sink is passed this time; the output goes to the pane's surface given to the run.
        for (bool more = true; more; more = run.NextDown())
            run.DrawPage(context);
        run.FirstPage();
    }
    state.counters["pages"] = run.PagesDown();
}
BENCHMARK(DrawEveryPageOnAPane)->Unit(benchmark::kMillisecond);

}  // namespace
