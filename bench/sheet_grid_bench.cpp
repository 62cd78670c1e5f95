// Painting a sheet grid, what a user waits for on every scroll: a full repaint of a sheet of
// 40,001 rows with a text in every cell, near its top and near its end, and one line step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

class TextSheet : public SheetGrid {
public:
    explicit TextSheet(::Window* parent) : SheetGrid(parent, nullptr, EditBarParts{}, true, true)
    {
        EnableBorder(false);
        Initialize();
    }
    ~TextSheet() override { Shutdown(); }
    int32_t RowCount() override { return 40001; }
    std::string CellText(int32_t row, int32_t column) override
    {
        return std::to_string(row) + "." + std::to_string(column);
    }
};

struct SheetOnScreen {
    SheetOnScreen()
    {
        win::clock::UseFakeClock(1000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        CreateBrushTable();
        CreatePenTable();
        InstallPaneSurfaceFactory();
        frame = std::make_unique<TopAppWindow>("Bench", nullptr, Dimension(900, 700));
        frame->Show();
        sheet = std::make_unique<TextSheet>(frame.get());
        sheet->MoveChild(0, 0, 850, 600, true);
        sheet->Show();
        win::user::PumpUntilIdle();
    }
    ~SheetOnScreen()
    {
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

void PaintAt(benchmark::State& state, int32_t topRow)
{
    SheetOnScreen screen;
    screen.sheet->ScrollToTopLeft(topRow, 0, true);
    for (auto _ : state) {
        screen.sheet->RePaint();
        win::user::PumpUntilIdle();
    }
}

void BM_FullRepaintNearTheTop(benchmark::State& state) { PaintAt(state, 0); }
BENCHMARK(BM_FullRepaintNearTheTop)->Unit(benchmark::kMillisecond);

void BM_FullRepaintNearTheEnd(benchmark::State& state) { PaintAt(state, 39970); }
BENCHMARK(BM_FullRepaintNearTheEnd)->Unit(benchmark::kMillisecond);

void BM_LineStepDownAndUp(benchmark::State& state)
{
    SheetOnScreen screen;
    for (auto _ : state) {
        screen.sheet->SendEvent(win::WM_VSCROLL, 1, 0);
        screen.sheet->SendEvent(win::WM_VSCROLL, 0, 0);
        win::user::PumpUntilIdle();
    }
}
BENCHMARK(BM_LineStepDownAndUp)->Unit(benchmark::kMillisecond);

}  // namespace
