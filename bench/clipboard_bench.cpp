// The clipboard text of a large copy, what a user waits for on Copy and Paste of a whole task
// list: building the text cell by cell into one growing block, and counting the cells of such
// a text before a paste.
#include <benchmark/benchmark.h>

#include <string>

#include "frame/clipboard_manager.h"
#include "platform/kernel/global_memory.h"

namespace {

constexpr int kColumns = 10;

win::HGLOBAL BuildText(ClipboardManager& manager, int rows, uint32_t& used)
{
    win::HGLOBAL block = 0;
    used = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const std::string cell = "Task " + std::to_string(r) + (c + 1 == kColumns ? "\r\n" : "\t");
            uint32_t length = 0;
            block = manager.AppendText(block, cell.c_str(), used, length);
        }
    return block;
}

void BM_AppendCopyText(benchmark::State& state)
{
    ClipboardManager manager;
    for (auto _ : state) {
        uint32_t used = 0;
        const win::HGLOBAL block = BuildText(manager, int(state.range(0)), used);
        benchmark::DoNotOptimize(used);
        win::GlobalFree(block);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kColumns);
}
BENCHMARK(BM_AppendCopyText)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_CountCells(benchmark::State& state)
{
    ClipboardManager manager;
    uint32_t used = 0;
    const win::HGLOBAL block = BuildText(manager, int(state.range(0)), used);
    const std::string text(static_cast<const char*>(win::GlobalLock(block)), used);
    win::GlobalUnlock(block);
    win::GlobalFree(block);
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.CountCells(text));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kColumns);
}
BENCHMARK(BM_CountCells)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
