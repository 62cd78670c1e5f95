// The free-store allocator: private heaps that the program selects as the "current" store,
// each with its own new-handler slot. Heaps are malloc-backed; a heap may be given a byte
// limit so that tests can make allocation fail for real and drive the low-memory paths.
#pragma once

#include "platform/freestore/block_arena.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class FreeStore {
public:
    using NewHandler = void (*)();

    virtual ~FreeStore() = default;

    // One attempt, no handler: a block of at least one byte, or null.
    virtual void* Allocate(std::size_t bytes) = 0;
    // Releases a block that this store allocated; null is ignored.
    virtual void Release(void* block) = 0;

    // Allocation as the allocator's operator new does it on this store: on failure the
    // store's new-handler is called and the allocation retried, until it succeeds or the
    // store has no handler left (then null).
    void* AllocateWithHandler(std::size_t bytes);

    NewHandler GetNewHandler() const { return handler_; }
    NewHandler SetNewHandler(NewHandler handler);  // returns the previous handler

    // The current free store. Select makes a store current and remembers the one before;
    // DeSelect goes back to it. Selections nest.
    static void Select(FreeStore* store);
    static void DeSelect();
    static FreeStore* Current();  // null when none is selected

    // Allocation and release on the current store (with its handler chain); with no store
    // selected they fall back to the C++ free store.
    static void* New(std::size_t bytes);
    static void Delete(void* block);

private:
    NewHandler handler_ = nullptr;
};

// A private heap of the Windows free store, over malloc. A heap made with an arena takes its
// small blocks from a BlockArena of its own (large blocks still from malloc): a heap of many
// records then stands on huge pages where the kernel gives them.
class WindowsFS : public FreeStore {
public:
    static constexpr std::size_t kNoLimit = SIZE_MAX;
    enum class Placement : uint8_t { Malloc, Arena };

    explicit WindowsFS(std::size_t byteLimit = kNoLimit, Placement placement = Placement::Malloc);
    ~WindowsFS() override;
    WindowsFS(const WindowsFS&) = delete;
    WindowsFS& operator=(const WindowsFS&) = delete;

    void* Allocate(std::size_t bytes) override;
    void Release(void* block) override;

    // Bytes the caller asked for, over all live blocks (a 0-byte request counts as 1).
    std::size_t BytesInUse() const { return bytesInUse_; }
    std::size_t BlocksInUse() const { return blocksInUse_; }
    std::size_t ByteLimit() const { return byteLimit_; }
    void SetByteLimit(std::size_t limit) { byteLimit_ = limit; }
    // Size of a live block as requested (at least 1).
    static std::size_t BlockSize(const void* block);
    // The smallest share still free, in percent, over the live heaps that have a limit; 100
    // when none has one.
    static int LowestFreePercent();
    // The arena of a heap made with one (null otherwise).
    const BlockArena* Arena() const { return arena_.get(); }

private:
    std::unique_ptr<BlockArena> arena_;
    std::size_t byteLimit_;
    std::size_t bytesInUse_ = 0;
    std::size_t blocksInUse_ = 0;
};
