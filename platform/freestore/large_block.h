// Large arrays on huge pages: a block of kLargeBlockFrom bytes or more is mapped on its own,
// aligned to 2 MiB and advised for huge pages, so that walking or copying it takes a page
// fault and a page-table entry per 2 MiB instead of per 4 KiB. Smaller blocks, and every
// block in builds with the address sanitizer (which then checks them), come from the C++
// free store. Where the kernel gives no huge pages the mapping keeps small pages.
#pragma once

#include <cstddef>
#include <new>

inline constexpr std::size_t kLargeBlockFrom = std::size_t(2) << 20;

// A block of at least bytes bytes at the alignment; throws std::bad_alloc when none can be had.
void* AllocateLargeBlock(std::size_t bytes, std::size_t alignment);
// Releases a block of AllocateLargeBlock; bytes and alignment are those it was asked with.
void ReleaseLargeBlock(void* block, std::size_t bytes, std::size_t alignment) noexcept;
// Whether a block of that size is mapped on its own (in this build).
bool MapsLargeBlock(std::size_t bytes);
// The mapping itself, whatever the build: bytes rounded up to whole 2 MiB pages, aligned to
// 2 MiB and advised for huge pages; throws std::bad_alloc when no mapping can be had.
void* MapLargeBlock(std::size_t bytes);
void UnmapLargeBlock(void* block, std::size_t bytes) noexcept;

// The allocator of a standard container whose array may grow large (a schedule run's network
// of a large project).
template <class T>
struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept
    {}

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargeBlock(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { ReleaseLargeBlock(block, n * sizeof(T), alignof(T)); }

    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};
