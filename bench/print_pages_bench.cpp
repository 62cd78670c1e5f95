// Printing, what a user waits for after Print: the page loop writing a grid of pages to the PDF
// printer (each page a header band, marks, a text and the borders), and the fit-to-page search,
// which builds the current view's job again at every trial zoom.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/print_target.h"
#include "draw/brush_table.h"
#include "draw/canvas.h"
#include "draw/pen_table.h"
#include "frame/printer_objects.h"
#include "frame/view_types.h"
#include "platform/classlib/printer.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/window_system.h"
#include "report/print_job.h"
#include "report/print_job_factory.h"
#include "report/print_settings.h"

namespace {

// Content of a fixed size in body units, cut into pages of the body.
class ContentJob : public PrintJob {
public:
    ContentJob(Window* window, bool picture, int32_t width, int32_t height) : PrintJob(window, picture)
    {
        const Dimension body = GetBodySize();
        // Rounds up, so a partly filled last page counts: 5850 wide on a body 1950 wide gives 7799
        // / 1950 = 3 pages. The body size is read once here, so a job keeps its page grid for
        // life.
        across_ = int16_t((width + body.Width() - 1) / body.Width());
        down_ = int16_t((height + body.Height() - 1) / body.Height());
    }
    bool FirstPage() override
    {
        // Rows and columns count from 1; resetting both lets the same job be walked again from its
        // first page.
        row_ = column_ = 1;
        return true;
    }
    bool NextAcross() override { return column_ < across_ ? (++column_, true) : false; }
    bool NextDown() override
    {
        if (row_ >= down_)
            return false;
        // Going down also returns to the first column, so pages run row by row. After the last row
        // nothing changes and the walk ends.
        ++row_;
        column_ = 1;
        return true;
    }
    int16_t PageRow() override { return row_; }
    int16_t PageColumn() override { return column_; }
    PrintSettings* GetPrintSettings() override { return GetTaskListPrintSettings(); }
    void PrintBody() override
    {
        Canvas& canvas = GetCanvas();
        canvas.ChangeBrushByIndex(kBlackBrush);
        // The marks step diagonally from (0, 0) to (1560, 2340), the same on every page whatever
        // its row and column.
        for (int16_t i = 0; i < 40; ++i)
            canvas.PaintRectangle(Rectangle(int16_t(40 * i), int16_t(60 * i), 30, 30), Fill);
        canvas.TextPrint(String("Row and column of the page"), Point(600, 1200));
    }

private:
    int16_t across_ = 1;
    int16_t down_ = 1;
    int16_t row_ = 1;
    int16_t column_ = 1;
};

class HeaderRun : public PageBandRun {
public:
    int16_t NeededHeight() override { return 150; }
    void Draw(DrawSurface& surface, const Rectangle& area) override
    {
        surface.TextPrint(String("Weekly plan"), Point(int16_t(area.Left() + 500), int16_t(area.Bottom() + 40)));
    }
};

// Set-up shared by both benchmarks; the destructor undoes it in reverse order.
struct PrintWorld {
    PrintWorld()
    {
        win::clock::UseFakeClock(1000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        CreateBrushTable();
        CreatePenTable();
        target = std::make_unique<PrintTarget>();
        GetTaskListPrintSettings()->Boxes = 7;
        // Only the header kind gets a run; any other kind gets null.
        GetPrintJobServices().makeBandRun = [](int16_t kind, Dimension, double) -> std::unique_ptr<PageBandRun> {
            return kind == PageBandRun::kHeader ? std::make_unique<HeaderRun>() : nullptr;
        };
    }
    ~PrintWorld()
    {
        // Reset by hand because a member would otherwise be destroyed after this body, when the
        // tables and the window system are already gone.
        target.reset();
        DestroyPenTable();
        DestroyBrushTable();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }
    std::unique_ptr<PrintTarget> target;
    PageSetupFields& setup() { return target->setup; }
};

// Twenty pages, four across and five down, written to one PDF file.
void PrintTwentyPages(benchmark::State& state)
{
    PrintWorld world;
    for (auto _ : state) {
        PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\BENCH.PDF");
        RegisterCurrentPrinter(&output);
        // On a body of 1950 by 2700 this gives 4 pages across and (13300 + 2699) / 2700 = 5 down.
        // The page range and the item count below rely on that product of 20.
        ContentJob job(nullptr, false, 1950 * 4, 2700 * 5 - 200);
        output.AttachJob(&job);
        output.SetPageRange(1, 20);
        benchmark::DoNotOptimize(output.PrintJob());
        // The job is declared after the output and so destroyed first; detaching it, then
        // unregistering the output, leaves no pointer to a dead local.
        output.AttachJob(nullptr);
        RegisterCurrentPrinter(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(PrintTwentyPages)->Unit(benchmark::kMillisecond);

// The fit-to-page search for content three pages across.
void FitToOnePage(benchmark::State& state)
{
    PrintWorld world;
    world.setup().fitToPage = 1;
    // The content size is fixed, so a trial's page count changes only when the body size its
    // constructor reads does.
    RegisterPrintJob(view_types::GanttChart, [](Window* window, bool picture) -> std::unique_ptr<PrintJob> {
        return std::make_unique<ContentJob>(window, picture, 1950 * 3, 2000);
    });
    for (auto _ : state) {
        int16_t across = 0;
        int16_t down = 0;
        benchmark::DoNotOptimize(CreateFittedPrintJob(nullptr, across, down, false));
    }
    // Replaces the factory registered above, so it does not stay in place after this benchmark.
    RegisterPrintJob(view_types::GanttChart, nullptr);
}
BENCHMARK(FitToOnePage)->Unit(benchmark::kMicrosecond);

}  // namespace
