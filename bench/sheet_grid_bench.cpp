// Painting a sheet grid, what a user waits for on every scroll: a full repaint of a sheet of
// 10,001, 40,001 and 100,001 rows with a text in every cell, near its top and near its end, a
// page scroll and one line step. The goal is 16 ms whatever the number of rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_aims.h"
#include "draw/brush_table.h"
#include "draw/pane_surface_factory.h"
#include "draw/pen_table.h"
#include "grid/sheet_grid.h"
#include "platform/classlib/app_window.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace {

// Times repaints and scrolls of a generated text sheet inside a real frame window on a headless
// screen. Each benchmark run builds its own SheetOnScreen, which starts the window system, the
// drawing tables and the frame before the sheet, and takes them down in reverse. The loops then
// drive the sheet through RePaint or scroll messages and pump the queue, so building the sheet is
// not timed. main passes the limits and the groups of sizes to compare to RunAndJudge.
class TextSheet : public SheetGrid {
public:
    TextSheet(::Window* parent, int32_t rows) : SheetGrid(parent, nullptr, EditBarParts{}, true, true), rows_(rows)
    {
        EnableBorder(false);
        // By now rows_ is set and virtual calls reach this class's RowCount and CellText; neither
        // holds while the SheetGrid constructor runs.
        Initialize();
    }
    // Called here because the overrides are gone once the base destructor starts.
    ~TextSheet() override { Shutdown(); }
    int32_t RowCount() override { return rows_; }
    std::string CellText(int32_t row, int32_t column) override
    {
        // Row 12, column 3 gives "12.3". The text is made on each call, so no cell storage grows
        // with the row count.
        return std::to_string(row) + "." + std::to_string(column);
    }

private:
    int32_t rows_;
};

struct SheetOnScreen {
    explicit SheetOnScreen(int32_t rows = 40001)
    {
        win::clock::UseFakeClock(1000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        CreateBrushTable();
        CreatePenTable();
        InstallPaneSurfaceFactory();
        frame = std::make_unique<TopAppWindow>("Bench", nullptr, Dimension(900, 700));
        frame->Show();
        sheet = std::make_unique<TextSheet>(frame.get(), rows);
        sheet->MoveChild(0, 0, 850, 600, true);
        sheet->Show();
        // Drains what creating and showing the windows queued, so that the first timed pass does
        // not pay for it.
        win::user::PumpUntilIdle();
    }
    ~SheetOnScreen()
    {
        // Reset by hand, child before parent: left to the member destructors, both windows would
        // outlive the tables and the window system stopped below.
        sheet.reset();
        frame.reset();
        RemovePaneSurfaceFactory();
        DestroyPenTable();
        DestroyBrushTable();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }
    std::unique_ptr<TopAppWindow> frame;
    std::unique_ptr<TextSheet> sheet;
};

void PaintAt(benchmark::State& state, int32_t rows, int32_t topRow)
{
    SheetOnScreen screen(rows);
    screen.sheet->ScrollToTopLeft(topRow, 0, true);
    for (auto _ : state) {
        screen.sheet->RePaint();
        // Inside the loop so that painting left in the queue counts towards the pass that asked
        // for it.
        win::user::PumpUntilIdle();
    }
}

void BM_FullRepaintNearTheTop(benchmark::State& state) { PaintAt(state, int32_t(state.range(0)), 0); }
BENCHMARK(BM_FullRepaintNearTheTop)->Arg(10001)->Arg(40001)->Arg(100001)->Unit(benchmark::kMillisecond);

void BM_FullRepaintNearTheEnd(benchmark::State& state)
{
    // With 10,001 rows the top row is 9,970, leaving 31 rows to show.
    PaintAt(state, int32_t(state.range(0)), int32_t(state.range(0)) - 31);
}
BENCHMARK(BM_FullRepaintNearTheEnd)->Arg(10001)->Arg(40001)->Arg(100001)->Unit(benchmark::kMillisecond);

void BM_PageDownAndUp(benchmark::State& state)
{
    SheetOnScreen screen(int32_t(state.range(0)));
    screen.sheet->ScrollToTopLeft(int32_t(state.range(0)) / 2, 0, true);
    bool down = true;
    for (auto _ : state) {
        // 3 is SB_PAGEDOWN and 2 is SB_PAGEUP. A pass times one page step, and alternating keeps
        // the sheet around its middle however many passes run.
        screen.sheet->SendEvent(win::WM_VSCROLL, win::WPARAM(down ? 3 : 2), 0);
        win::user::PumpUntilIdle();
        down = !down;
    }
}
BENCHMARK(BM_PageDownAndUp)->Arg(10001)->Arg(100001)->Unit(benchmark::kMillisecond);

void BM_LineStepDownAndUp(benchmark::State& state)
{
    SheetOnScreen screen;
    for (auto _ : state) {
        // SB_LINEDOWN, then SB_LINEUP: a pass covers both steps with a single pump after them, and
        // ends where it began.
        screen.sheet->SendEvent(win::WM_VSCROLL, 1, 0);
        screen.sheet->SendEvent(win::WM_VSCROLL, 0, 0);
        win::user::PumpUntilIdle();
    }
}
BENCHMARK(BM_LineStepDownAndUp)->Unit(benchmark::kMillisecond);

}  // namespace

// A repaint and a page scroll of the sheet cost what the shown rows cost: each at most 16 ms,
// alike whatever the sheet's length.
int main(int argc, char** argv)
{
    // The names must match the registered function and its Arg. The 40,001-row runs appear only in
    // the comparisons, and the line step in neither list.
    return benchaims::RunAndJudge(
        argc, argv,
        {{"BM_FullRepaintNearTheTop/10001", 16.0},
         {"BM_FullRepaintNearTheTop/100001", 16.0},
         {"BM_FullRepaintNearTheEnd/10001", 16.0},
         {"BM_FullRepaintNearTheEnd/100001", 16.0},
         {"BM_PageDownAndUp/10001", 16.0},
         {"BM_PageDownAndUp/100001", 16.0}},
        {{{"BM_FullRepaintNearTheTop/10001", "BM_FullRepaintNearTheTop/40001", "BM_FullRepaintNearTheTop/100001"},
          0.10,
          "a repaint near the top at 10,000, 40,000 and 100,000 rows"},
         {{"BM_FullRepaintNearTheEnd/10001", "BM_FullRepaintNearTheEnd/40001", "BM_FullRepaintNearTheEnd/100001"},
          0.10,
          "a repaint near the end at 10,000, 40,000 and 100,000 rows"},
         {{"BM_PageDownAndUp/10001", "BM_PageDownAndUp/100001"}, 0.10, "a page scroll at 10,000 and 100,000 rows"}});
}
