#include "core/private_heaps.h"

#include "core/res_message.h"
#include "core/undo_manager.h"
#include "platform/freestore/address_sanitizer.h"

#include <new>

namespace {

// The reserve block, taken from the general heap; null when not held.
void* memoryReserve = nullptr;
bool reserveGivenUp = false;

}  // namespace

WindowsFS& GeneralHeap()
{
    static WindowsFS heap;
    return heap;
}

WindowsFS& RecordHeap()
{
    // The records of a large project are walked by every schedule run: they stand in an arena
    // that can be put on huge pages. Builds with the address sanitizer keep them on malloc,
    // where the sanitizer checks every block (overruns, use after release, leaks).
    static WindowsFS heap(WindowsFS::kNoLimit,
                          kSanitizedBuild ? WindowsFS::Placement::Malloc : WindowsFS::Placement::Arena);
    return heap;
}

bool InitMemoryReserve()
{
    FreeStore::Select(&GeneralHeap());
    reserveGivenUp = false;
    if (!memoryReserve)
        memoryReserve = GeneralHeap().Allocate(kMemoryReserveBytes);
    SetNewHandlers(&UndoManager::ClearOnLowMemory);
    return memoryReserve != nullptr;
}

void ReleaseMemoryReserve()
{
    SetNewHandlers(nullptr);
    if (memoryReserve) {
        GeneralHeap().Release(memoryReserve);
        memoryReserve = nullptr;
    }
    if (FreeStore::Current() == &GeneralHeap())
        FreeStore::DeSelect();
}

bool MemoryReserveHeld() { return memoryReserve != nullptr; }

bool MemoryReserveGivenUp() { return reserveGivenUp; }

void SetNewHandlers(FreeStore::NewHandler handler)
{
    GeneralHeap().SetNewHandler(handler);
    RecordHeap().SetNewHandler(handler);
}

void ReserveHandler()
{
    reserveGivenUp = true;
    if (memoryReserve) {
        GeneralHeap().Release(memoryReserve);
        memoryReserve = nullptr;
    }
    SetNewHandlers(&FinalHandler);
    ShowOutOfMemory(0);
}

void FinalHandler() { SetNewHandlers(nullptr); }

void GlobalNewHandler()
{
    FreeStore::NewHandler stage = GeneralHeap().GetNewHandler();
    if (!stage) {
        std::set_new_handler(nullptr);
        return;
    }
    stage();
}

void InstallGlobalNewHandler() { std::set_new_handler(&GlobalNewHandler); }

void* GeneralHeapAllocate(std::size_t bytes)
{
    void* block = GeneralHeap().AllocateWithHandler(bytes == 0 ? 1 : bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void GeneralHeapRelease(void* block) noexcept
{
    if (block)
        GeneralHeap().Release(block);
}

void* RecordHeapAllocate(std::size_t bytes)
{
    const std::size_t size = bytes == 0 ? 1 : bytes;
    for (;;) {
        FreeStore::Select(&RecordHeap());
        void* block = RecordHeap().Allocate(size);
        FreeStore::NewHandler handler = block ? nullptr : RecordHeap().GetNewHandler();
        FreeStore::DeSelect();
        if (block)
            return block;
        if (!handler)
            return nullptr;
        handler();
    }
}

void RecordHeapRelease(void* block)
{
    if (!block)
        return;
    FreeStore::Select(&RecordHeap());
    RecordHeap().Release(block);
    FreeStore::DeSelect();
}
