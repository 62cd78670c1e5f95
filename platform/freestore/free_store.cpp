/*
 * Serves allocations from the store on top of a selection stack, or from the C++ free store while
 * that stack is empty, and implements the heap that such a store can be. The heap writes a header
 * in front of each block, so a release needs only the pointer: the header gives the size to
 * subtract and says whether the block returns to the arena or to malloc. New and Delete look up
 * the current store at each call, so a block has to be deleted under the store it was made on.
 */
#include "platform/freestore/free_store.h"

#include <algorithm>

#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Each block carries its requested size and owning heap in a header, kept at the strictest
// fundamental alignment so that the block itself stays suitably aligned. The size's top bit
// tells a block of the heap's arena from one of malloc.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
    const WindowsFS* owner;
};
static_assert(sizeof(BlockHeader) % BlockArena::kGrain == 0);
// Only the top bit is set: the shift clears it in SIZE_MAX and the complement keeps it alone.
// Allocate refuses sizes that would reach this bit.
constexpr std::size_t kArenaBlock = ~(SIZE_MAX >> 1);

std::vector<FreeStore*>& SelectionStack()
{
    static std::vector<FreeStore*> stack;
    return stack;
}

}  // namespace

FreeStore::NewHandler FreeStore::SetNewHandler(NewHandler handler)
{
    NewHandler previous = handler_;
    handler_ = handler;
    return previous;
}

void* FreeStore::AllocateWithHandler(std::size_t bytes)
{
    for (;;) {
        if (void* block = Allocate(bytes))
            return block;
        NewHandler handler = handler_;
        if (!handler)
            return nullptr;
        // The handler has to free memory, install another handler or remove itself, or the loop
        // goes on. handler_ is read anew each round, so a handler that sets it to null ends the
        // loop with a null result.
        handler();
    }
}

void FreeStore::Select(FreeStore* store) { SelectionStack().push_back(store); }

void FreeStore::DeSelect()
{
    auto& stack = SelectionStack();
    if (!stack.empty())
        stack.pop_back();
}

FreeStore* FreeStore::Current()
{
    auto& stack = SelectionStack();
    return stack.empty() ? nullptr : stack.back();
}

void* FreeStore::New(std::size_t bytes)
{
    if (FreeStore* store = Current())
        return store->AllocateWithHandler(bytes);
    return ::operator new(bytes == 0 ? 1 : bytes, std::nothrow);
}

void FreeStore::Delete(void* block)
{
    if (!block)
        return;
    if (FreeStore* store = Current())
        store->Release(block);
    else
        ::operator delete(block);
}

namespace {

std::vector<const WindowsFS*>& LiveHeaps()
{
    static std::vector<const WindowsFS*> heaps;
    return heaps;
}

}  // namespace

WindowsFS::WindowsFS(std::size_t byteLimit, Placement placement)
    : arena_(placement == Placement::Arena ? std::make_unique<BlockArena>() : nullptr), byteLimit_(byteLimit)
{
    LiveHeaps().push_back(this);
}

WindowsFS::~WindowsFS()
{
    auto& heaps = LiveHeaps();
    heaps.erase(std::remove(heaps.begin(), heaps.end(), this), heaps.end());
}

int WindowsFS::LowestFreePercent()
{
    int lowest = 100;
    for (const WindowsFS* heap : LiveHeaps()) {
        if (heap->byteLimit_ == kNoLimit || heap->byteLimit_ == 0)
            continue;
        // The limit can be lowered below what is in use; capping the use keeps the unsigned
        // subtraction from wrapping, and such a heap counts as 0 percent free. With 250 of 1000
        // bytes used the result is 75.
        const std::size_t used = std::min(heap->bytesInUse_, heap->byteLimit_);
        lowest = std::min(lowest, int(double(heap->byteLimit_ - used) * 100.0 / double(heap->byteLimit_)));
    }
    return lowest;
}

void* WindowsFS::Allocate(std::size_t bytes)
{
    const std::size_t size = bytes == 0 ? 1 : bytes;
    // The first test keeps the subtraction from wrapping, and no sum is formed that could
    // overflow. With a limit of 100 and 60 in use, 40 bytes pass and 41 fail.
    if (size > byteLimit_ || bytesInUse_ > byteLimit_ - size)
        return nullptr;
    if (size > (SIZE_MAX >> 1) - sizeof(BlockHeader))
        return nullptr;
    BlockHeader* header = nullptr;
    std::size_t tag = 0;
    // The header counts towards the arena's largest block: a header of 16 bytes leaves 1008 for
    // the request. If the arena has nothing to give, the tag stays 0 and malloc is tried.
    if (arena_ && size <= BlockArena::kLargestBlock - sizeof(BlockHeader)) {
        header = static_cast<BlockHeader*>(arena_->Allocate(sizeof(BlockHeader) + size));
        tag = header ? kArenaBlock : 0;
    }
    if (!header)
        header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!header)
        return nullptr;
    header->size = size | tag;
    header->owner = this;
    bytesInUse_ += size;
    ++blocksInUse_;
    return header + 1;
}

void WindowsFS::Release(void* block)
{
    if (!block)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    // Size and tag are read before the block goes back, because the arena writes its free-list
    // link over the start of the header.
    const std::size_t size = header->size & ~kArenaBlock;
    bytesInUse_ -= size;
    --blocksInUse_;
    if (header->size & kArenaBlock)
        arena_->Release(header, sizeof(BlockHeader) + size);
    else
        std::free(header);
}

std::size_t WindowsFS::BlockSize(const void* block)
{
    return (static_cast<const BlockHeader*>(block) - 1)->size & ~kArenaBlock;
}
