// The program's two private heaps, the memory reserve and the low-memory handler chain.
//
// Model records live on the record heap (class-specific allocation, see RecordHeapObject);
// everything else on the general heap, which is made the current free store at start-up.
// A failed allocation is answered in three stages, the same on both heaps:
//   1. UndoManager::ClearOnLowMemory throws the undo history away (or, with none, arms stage 2);
//   2. ReserveHandler gives up the 12288-byte reserve and warns the user once;
//   3. FinalHandler removes the handlers, so that the allocation returns null.
// The chain is never re-armed within a run.
#pragma once

#include "platform/freestore/free_store.h"
#include "platform/kernel/win_types.h"

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kMemoryReserveBytes = 0x3000;

// The two application-wide heaps; they exist before the main routine runs.
WindowsFS& GeneralHeap();
WindowsFS& RecordHeap();

// First call of the main routine: makes the general heap current, takes the reserve from it
// and installs UndoManager::ClearOnLowMemory on both heaps. Returns false when the reserve
// could not be had (the handlers are installed all the same).
bool InitMemoryReserve();
// Shut-down counterpart: frees the reserve if still held, removes the handlers of both heaps
// and deselects the general heap.
void ReleaseMemoryReserve();

// True while the reserve is held.
bool MemoryReserveHeld();
// True once the low-memory chain has given the reserve up (until the next InitMemoryReserve);
// from then on no undo record is allocated.
bool MemoryReserveGivenUp();

// Sets the handler (or none) on both heaps.
void SetNewHandlers(FreeStore::NewHandler handler);

void ReserveHandler();
void FinalHandler();

// The handler for the C++ runtime's own allocations (std::set_new_handler): it runs the
// general heap's present stage of the chain; once the chain is spent it uninstalls itself so
// that the failing allocation reports bad_alloc instead of retrying for ever.
void GlobalNewHandler();
void InstallGlobalNewHandler();

// Class-specific allocation on the record heap: max(n, 1) bytes, following the record heap's
// handler chain; null once the chain is exhausted.
void* RecordHeapAllocate(std::size_t bytes);
void RecordHeapRelease(void* block);

// Allocation on the general heap for objects of the program's own classes (windows, dialogs,
// panes, strings), following the general heap's handler chain; throws std::bad_alloc once the
// chain is exhausted, as the global operator new does.
void* GeneralHeapAllocate(std::size_t bytes);
void GeneralHeapRelease(void* block) noexcept;

// Base of the program's window and dialog classes, which live on the general heap.
class GeneralHeapObject {
public:
    static void* operator new(std::size_t bytes) { return GeneralHeapAllocate(bytes); }
    static void operator delete(void* block) noexcept { GeneralHeapRelease(block); }
    static void* operator new[](std::size_t bytes) { return GeneralHeapAllocate(bytes); }
    static void operator delete[](void* block) noexcept { GeneralHeapRelease(block); }
};

// Base of the classes that live on the record heap. Its allocation functions are
// non-throwing, so a new-expression yields null (and runs no constructor) when memory is out.
class RecordHeapObject {
public:
    static void* operator new(std::size_t bytes) noexcept { return RecordHeapAllocate(bytes); }
    static void operator delete(void* block) noexcept { RecordHeapRelease(block); }
    static void* operator new[](std::size_t bytes) noexcept { return RecordHeapAllocate(bytes); }
    static void operator delete[](void* block) noexcept { RecordHeapRelease(block); }
};
