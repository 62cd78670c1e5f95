#include "platform/freestore/large_block.h"

#include "platform/freestore/address_sanitizer.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// The mapping of a block: its size rounded up to whole huge pages.
std::size_t MappedBytes(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

bool MapsLargeBlock(std::size_t bytes) { return !kSanitizedBuild && bytes >= kLargeBlockFrom; }

void* AllocateLargeBlock(std::size_t bytes, std::size_t alignment)
{
    if (!MapsLargeBlock(bytes)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return ::operator new(bytes, std::align_val_t(alignment));
        return ::operator new(bytes);
    }
    if (alignment > kHugePage)
        throw std::bad_alloc();
    return MapLargeBlock(bytes);
}

void* MapLargeBlock(std::size_t bytes)
{
    if (bytes > SIZE_MAX - 2 * kHugePage)
        throw std::bad_alloc();
    const std::size_t size = MappedBytes(bytes == 0 ? 1 : bytes);
    // One huge page more than needed, so that an aligned start lies inside; the rest goes back.
    const std::size_t mapped = size + kHugePage;
    // Out of memory, the program's new-handler chain is run and the mapping tried again, as
    // operator new does.
    void* at = MAP_FAILED;
    while ((at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) == MAP_FAILED) {
        const std::new_handler handler = std::get_new_handler();
        if (!handler || errno != ENOMEM)
            throw std::bad_alloc();
        handler();
    }
    char* const base = static_cast<char*>(at);
    char* const block = base + (kHugePage - reinterpret_cast<std::uintptr_t>(base) % kHugePage) % kHugePage;
    if (block > base)
        munmap(base, std::size_t(block - base));
    if (char* tail = block + size; tail < base + mapped)
        munmap(tail, std::size_t(base + mapped - tail));
    // Only advice: without transparent huge pages the kernel answers no and keeps small pages.
    (void)madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void ReleaseLargeBlock(void* block, std::size_t bytes, std::size_t alignment) noexcept
{
    if (!block)
        return;
    if (!MapsLargeBlock(bytes)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(block, std::align_val_t(alignment));
        else
            ::operator delete(block);
        return;
    }
    UnmapLargeBlock(block, bytes);
}

void UnmapLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (block)
        munmap(block, MappedBytes(bytes == 0 ? 1 : bytes));
}
