// Small blocks carved from regions of 2 MiB that the arena maps itself, each aligned to its
// size, so that a heap of many records can stand on huge pages: a pass over a large project
// then walks its records without a page-table walk for every few of them. Once the arena
// holds kHugePagesFrom bytes, each new region is advised for huge pages, and the full regions
// before it are moved to huge pages then; where the kernel refuses them (or gives none), a
// region stays on small pages and works the same.
//
// Blocks come in steps of kGrain bytes up to kLargestBlock; a released block goes on the free
// list of its step and is the next one handed out of that step. Regions are unmapped when the
// arena goes, if no block is still live then (else they stay, so that a late release is safe).
// In builds with the address sanitizer, free and not yet handed-out memory is poisoned.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class BlockArena {
public:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargestBlock = 1024;
    static constexpr std::size_t kRegionBytes = std::size_t(2) << 20;
    // Small heaps stay on small pages: a huge page is only worth it once the arena is large,
    // and would round a small heap's memory up by megabytes.
    static constexpr std::size_t kHugePagesFrom = std::size_t(16) << 20;

    BlockArena() = default;
    ~BlockArena();
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // A block of at least bytes bytes (1 to kLargestBlock), aligned to kGrain; null when the
    // size is out of that range or no region could be mapped.
    void* Allocate(std::size_t bytes);
    // Takes back a block of this arena; bytes is the size it was asked for.
    void Release(void* block, std::size_t bytes);

    std::size_t RegionCount() const { return regions_.size(); }
    // The regions the kernel took the huge-page advice for (the full small ones too, once the
    // arena grew past kHugePagesFrom).
    std::size_t AdvisedRegions() const { return advised_; }
    std::size_t LiveBlocks() const { return liveBlocks_; }
    bool Owns(const void* block) const;

private:
    static constexpr std::size_t kSteps = kLargestBlock / kGrain;
    struct FreeBlock {
        FreeBlock* next;
    };
    static std::size_t StepOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }
    bool MapRegion();
    void MoveFullRegionsToHugePages();

    std::array<FreeBlock*, kSteps> free_{};
    std::vector<char*> regions_;
    char* next_ = nullptr;  // the untouched rest of the newest region
    char* end_ = nullptr;
    std::size_t advised_ = 0;
    std::size_t liveBlocks_ = 0;
};
