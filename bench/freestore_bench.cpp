// Allocation on a private heap, as every model record is allocated.
#include "platform/freestore/free_store.h"

#include <benchmark/benchmark.h>

#include <vector>

static void AllocateAndReleaseRecords(benchmark::State& state)
{
    WindowsFS heap;
    std::vector<void*> blocks(size_t(state.range(0)));
    for (auto _ : state) {
        for (auto& block : blocks)
            block = heap.AllocateWithHandler(180);
        for (void* block : blocks)
            heap.Release(block);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AllocateAndReleaseRecords)->Arg(1000)->Arg(10000);
