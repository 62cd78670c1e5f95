/*
 * Keeps blocks in a table where a handle is the slot's index plus one, so that 0 can mean failure.
 * Allocation picks a free slot, reserves the bytes against the limit and only then stores the
 * block; the other block calls look the handle up first. A block's reserved bytes are given back
 * when it shrinks or is freed.
 */
#include "platform/kernel/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace win {
namespace {

struct Block {
    // Null marks a free slot, so a live block must have an address.
    void* data = nullptr;
    // The size as asked for, which may be 0; the byte accounting uses AllocatedSize of it.
    DWORD size = 0;
    UINT locks = 0;
    UINT flags = 0;
};

class BlockTable {
public:
    void Put(HGLOBAL handle, const Block& block) { blocks_[handle - 1] = block; }
    void Clear(HGLOBAL handle) { blocks_[handle - 1] = Block(); }
    // The pointer leads into the vector, so it must not be kept across FreeHandle, which may grow
    // it.
    Block* Find(HGLOBAL handle)
    {
        if (handle == 0 || handle > blocks_.size() || !blocks_[handle - 1].data)
            return nullptr;
        return &blocks_[handle - 1];
    }
    // A free handle, or 0 when every 16-bit handle is taken.
    HGLOBAL FreeHandle()
    {
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            // Starts after the slot handed out last and wraps: with 3 slots and next_ = 3, slot 0
            // is tried first. The slot found stays free until Put.
            std::size_t at = (next_ + i) % blocks_.size();
            if (!blocks_[at].data) {
                next_ = at + 1;
                return HGLOBAL(at + 1);
            }
        }
        if (blocks_.size() >= 0xFFFF)
            return 0;
        blocks_.emplace_back();
        next_ = blocks_.size();
        return HGLOBAL(blocks_.size());
    }
    bool Reserve(std::size_t more)
    {
        if (limit_ && used_ + more > limit_)
            return false;
        used_ += more;
        return true;
    }
    void Release(std::size_t bytes) { used_ -= bytes; }
    void SetLimit(std::size_t bytes) { limit_ = bytes; }
    std::size_t Count() const
    {
        std::size_t n = 0;
        for (const auto& b : blocks_)
            n += b.data != nullptr;
        return n;
    }

private:
    std::vector<Block> blocks_;
    std::size_t next_ = 0;
    std::size_t limit_ = 0;
    std::size_t used_ = 0;
};

BlockTable& Blocks()
{
    static BlockTable table;
    return table;
}

// An empty block still takes one byte, as malloc(0) may return null, which would read as a free
// slot.
DWORD AllocatedSize(DWORD bytes) { return bytes ? bytes : 1; }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    const DWORD size = AllocatedSize(bytes);
    HGLOBAL handle = Blocks().FreeHandle();
    if (handle == 0 || !Blocks().Reserve(size))
        return 0;
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(1, size) : std::malloc(size);
    if (!data) {
        Blocks().Release(size);
        return 0;
    }
    Blocks().Put(handle, Block{data, bytes, 0, flags});
    return handle;
}

void* GlobalLock(HGLOBAL handle)
{
    Block* block = Blocks().Find(handle);
    if (!block)
        return nullptr;
    // The count stops at 0xFFFF instead of running past 16 bits.
    if (block->locks < 0xFFFF)
        ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    Block* block = Blocks().Find(handle);
    if (!block || block->locks == 0)
        return FALSE;
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    Block* block = Blocks().Find(handle);
    if (!block)
        return handle;
    std::free(block->data);
    // Must come before Clear, which resets the size through the same slot.
    Blocks().Release(AllocatedSize(block->size));
    Blocks().Clear(handle);
    return 0;
}

DWORD GlobalSize(HGLOBAL handle)
{
    Block* block = Blocks().Find(handle);
    return block ? block->size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags)
{
    Block* block = Blocks().Find(handle);
    if (!block)
        return 0;
    if (flags & GMEM_MODIFY) {
        block->flags = (block->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
        return handle;
    }
    const DWORD oldSize = AllocatedSize(block->size);
    const DWORD newSize = AllocatedSize(bytes);
    if (newSize > oldSize && block->locks > 0 && !(flags & GMEM_MOVEABLE))
        return 0;
    // Only the growth is reserved, before realloc, and given back if that fails; a shrink is
    // released after success.
    if (newSize > oldSize && !Blocks().Reserve(newSize - oldSize))
        return 0;
    void* data = std::realloc(block->data, newSize);
    if (!data) {
        if (newSize > oldSize)
            Blocks().Release(newSize - oldSize);
        return 0;
    }
    if (newSize < oldSize)
        Blocks().Release(oldSize - newSize);
    // Starts at the asked-for size, not the allocated one: growing from 0 to 4 bytes clears all 4.
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
        std::memset(static_cast<char*>(data) + block->size, 0, bytes - block->size);
    block->data = data;
    block->size = bytes;
    return handle;
}

UINT GlobalLockCount(HGLOBAL handle)
{
    Block* block = Blocks().Find(handle);
    return block ? block->locks : 0;
}

void SetGlobalMemoryLimit(std::size_t bytes) { Blocks().SetLimit(bytes); }
std::size_t GlobalBlockCount() { return Blocks().Count(); }

}  // namespace win
