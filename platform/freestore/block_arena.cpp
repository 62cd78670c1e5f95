#include "platform/freestore/block_arena.h"

#include "platform/freestore/address_sanitizer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace {
// The advice to copy a range to huge pages now (Linux 6.1 on; older C library headers lack its
// name, and older kernels refuse it).
constexpr int kCollapseAdvice = 25;
}  // namespace

#ifdef KW6_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define KW6_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define KW6_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define KW6_POISON(at, bytes) ((void)(at), (void)(bytes))
#define KW6_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

BlockArena::~BlockArena()
{
    if (liveBlocks_ != 0)
        return;
    for (char* region : regions_) {
        KW6_UNPOISON(region, kRegionBytes);
        munmap(region, kRegionBytes);
    }
}

bool BlockArena::MapRegion()
{
    // Twice the size, so that an aligned region lies inside; the rest is given back.
    const std::size_t mapped = 2 * kRegionBytes;
    void* at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        return false;
    char* const base = static_cast<char*>(at);
    const auto address = reinterpret_cast<std::uintptr_t>(base);
    char* const region = base + ((kRegionBytes - address % kRegionBytes) % kRegionBytes);
    if (region > base)
        munmap(base, std::size_t(region - base));
    if (char* tail = region + kRegionBytes; tail < base + mapped)
        munmap(tail, std::size_t(base + mapped - tail));
    try {
        regions_.push_back(region);
    } catch (...) {
        munmap(region, kRegionBytes);
        return false;
    }
    // Only advice: a kernel without transparent huge pages answers no, and the region keeps
    // its small pages.
    if (regions_.size() * kRegionBytes > kHugePagesFrom && madvise(region, kRegionBytes, MADV_HUGEPAGE) == 0) {
        ++advised_;
        if (regions_.size() == kHugePagesFrom / kRegionBytes + 1)
            MoveFullRegionsToHugePages();
    }
    KW6_POISON(region, kRegionBytes);
    next_ = region;
    end_ = region + kRegionBytes;
    return true;
}

void BlockArena::MoveFullRegionsToHugePages()
{
    // The regions before the newest are full and in use, so a huge page costs them no memory;
    // a pass over the whole heap then finds every block through few page-table entries, not
    // only those of the later regions. The kernel copies each region to a huge page at once
    // (the advice alone would leave the copy to its background scan). Where it cannot, the
    // region keeps its small pages and works the same.
    for (std::size_t r = 0; r + 1 < regions_.size(); ++r) {
        if (madvise(regions_[r], kRegionBytes, MADV_HUGEPAGE) != 0)
            continue;
        ++advised_;
        (void)madvise(regions_[r], kRegionBytes, kCollapseAdvice);
    }
}

void* BlockArena::Allocate(std::size_t bytes)
{
    if (bytes == 0 || bytes > kLargestBlock)
        return nullptr;
    const std::size_t step = StepOf(bytes);
    const std::size_t size = (step + 1) * kGrain;
    if (FreeBlock* block = free_[step]) {
        KW6_UNPOISON(block, size);
        free_[step] = block->next;
        ++liveBlocks_;
        return block;
    }
    if (std::size_t(end_ - next_) < size && !MapRegion())
        return nullptr;
    char* block = next_;
    next_ += size;
    KW6_UNPOISON(block, size);
    ++liveBlocks_;
    return block;
}

void BlockArena::Release(void* block, std::size_t bytes)
{
    if (!block)
        return;
    const std::size_t step = StepOf(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_[step];
    free_[step] = freed;
    --liveBlocks_;
    KW6_POISON(block, (step + 1) * kGrain);
}

bool BlockArena::Owns(const void* block) const
{
    const char* at = static_cast<const char*>(block);
    return std::any_of(regions_.begin(), regions_.end(),
                       [&](const char* region) { return at >= region && at < region + kRegionBytes; });
}
