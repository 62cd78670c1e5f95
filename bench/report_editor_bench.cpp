// The layout editor answering an edit of one cell in a report body of 200 rows: the cell's
// row measured alone, against the whole definition measured and laid out again (what every
// cell edit cost before). The aim is a row's re-measure at most a fifth of the whole one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/gantt_bench_project.h"
#include "draw/child_pane.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_editor_model.h"
#include "report/report_item.h"
#include "report/report_line.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_tree.h"

namespace {

// The benchmark names spell out 200 themselves, so a change here has to be carried into them by
// hand.
constexpr int kRows = 200;

// One report of 200 rows by six cells, with the panes and model that lay it out. The constructor
// makes its tree, settings and page layout the current ones, and they are members here, so the
// destructor resets that context before they go.
struct EditorBench {
    EditorBench() : ground(1, false)
    {
        auto root = std::make_unique<ReportBlock>(RecordKind::Report);
        for (int r = 0; r < kRows; ++r) {
            auto line = std::make_unique<ReportLine>();
            for (int c = 0; c < 6; ++c) {
                auto cell = std::make_unique<ReportCell>(RecordKind::Text, 0);
                cell->SetText(("Row " + std::to_string(r) + " cell " + std::to_string(c)).c_str());
                cell->SetWidth(12);
                line->AddCell(std::move(cell), 0);
            }
            root->AddChild(std::move(line), 0);
        }
        tree.SetRoot(std::move(root));
        SetCurrentReportSettings(&settings);
        SetCurrentPageLayout(&layout);
        SetCurrentReportTree(&tree);
        gutter = std::make_unique<ChildPane>(ground.frame.get());
        cells = std::make_unique<ChildPane>(ground.frame.get());
        gutter->MoveChild(0, 0, 95, 600, true);
        cells->MoveChild(95, 0, 800, 600, true);
        gutter->Show();
        cells->Show();
        model = std::make_unique<ReportEditorModel>(kReportBodyKind, *cells, *gutter, *cells, EditBarParts{});
        model->BindAndReset();
        // One whole layout up front, so that the first timed edit starts from rows already
        // measured.
        model->Relayout(false);
        win::user::PumpUntilIdle();
    }
    ~EditorBench()
    {
        // The model was built on references to the two panes, so it goes before them; the panes go
        // before the frame in `ground` they were made on.
        model.reset();
        cells.reset();
        gutter.reset();
        ResetReportContext();
    }
    // The middle row's second cell, one character wider or narrower each time.
    ReportCell& EditedCell()
    {
        // The walk runs on the first call alone: 100 steps from row 0 reach row 100, whose cell at
        // index 1 is kept.
        if (!edited) {
            ReportLine* row = tree.Root()->FirstLine();
            for (int r = 0; r < kRows / 2; ++r)
                row = row->NextLine();
            edited = row->CellAtIndex(1);
        }
        // The width goes 12, 13, 12 and so on, so each call is a real change and the report never
        // drifts in size.
        edited->SetWidth(edited->GetWidth() == 12 ? 13 : 12);
        return *edited;
    }

    ganttbench::GanttBenchGround ground;
    ReportSettings settings;
    ReportPageLayout layout;
    ReportTree tree{false, kReportBodyKind};
    std::unique_ptr<ChildPane> gutter;
    std::unique_ptr<ChildPane> cells;
    std::unique_ptr<ReportEditorModel> model;
    // Owned by the tree; null until the first edit, and valid as long as the rows stay in place.
    ReportCell* edited = nullptr;
};

EditorBench& Bench()
{
    // Built on first use and shared by both benchmarks, outside their timed loops.
    static EditorBench bench;
    return bench;
}

void RemeasureOneRowOf200(benchmark::State& state)
{
    EditorBench& bench = Bench();
    for (auto _ : state) {
        ReportCell& cell = bench.EditedCell();
        benchmark::DoNotOptimize(bench.model->RemeasureRowOf(cell));
    }
}
BENCHMARK(RemeasureOneRowOf200)->Unit(benchmark::kMicrosecond);

void RemeasureAll200Rows(benchmark::State& state)
{
    EditorBench& bench = Bench();
    for (auto _ : state) {
        (void)bench.EditedCell();
        // The edit is timed here as in the one-row benchmark, so the two differ by the measuring
        // alone.
        bench.model->Relayout(false);
        benchmark::DoNotOptimize(bench.model->LayoutHeight());
    }
}
BENCHMARK(RemeasureAll200Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
