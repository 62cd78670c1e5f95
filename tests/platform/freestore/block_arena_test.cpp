#include "platform/freestore/block_arena.h"
#include "platform/freestore/free_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

bool Aligned(const void* at, std::size_t to) { return reinterpret_cast<std::uintptr_t>(at) % to == 0; }

TEST(BlockArenaTest, BlocksOfEachSizeAreAlignedWritableAndApart)
{
    BlockArena arena;
    std::vector<std::pair<char*, std::size_t>> blocks;
    for (const std::size_t bytes : {std::size_t(1), std::size_t(15), std::size_t(16), std::size_t(17), std::size_t(704),
                                    std::size_t(1000), BlockArena::kLargestBlock}) {
        for (int i = 0; i < 3; ++i) {
            auto* block = static_cast<char*>(arena.Allocate(bytes));
            ASSERT_NE(block, nullptr) << bytes;
            EXPECT_TRUE(Aligned(block, BlockArena::kGrain)) << bytes;
            EXPECT_TRUE(arena.Owns(block));
            std::memset(block, int(blocks.size() + 1), bytes);
            blocks.emplace_back(block, bytes);
        }
    }
    EXPECT_EQ(arena.LiveBlocks(), blocks.size());
    // Every block still holds what was written to it: none overlaps another.
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const auto [block, bytes] = blocks[k];
        EXPECT_TRUE(std::all_of(block, block + bytes, [&](char c) { return c == char(k + 1); })) << k;
    }
    for (const auto& [block, bytes] : blocks)
        arena.Release(block, bytes);
    EXPECT_EQ(arena.LiveBlocks(), 0u);
}

TEST(BlockArenaTest, SizesOutsideItsRangeAreRefused)
{
    BlockArena arena;
    EXPECT_EQ(arena.Allocate(0), nullptr);
    EXPECT_EQ(arena.Allocate(BlockArena::kLargestBlock + 1), nullptr);
    EXPECT_EQ(arena.RegionCount(), 0u);
}

TEST(BlockArenaTest, AReleasedBlockIsReusedByItsOwnSizeOnly)
{
    BlockArena arena;
    void* a = arena.Allocate(700);
    void* b = arena.Allocate(700);
    arena.Release(a, 700);
    // Another size of the same 16-byte step takes it; a larger step does not.
    void* larger = arena.Allocate(720);
    EXPECT_NE(larger, a);
    void* again = arena.Allocate(690);
    EXPECT_EQ(again, a);
    arena.Release(again, 690);
    arena.Release(b, 700);
    arena.Release(larger, 720);
}

TEST(BlockArenaTest, RegionsAreAlignedAndAdvisedOnlyOnceTheArenaIsLarge)
{
    BlockArena arena;
    std::vector<void*> blocks;
    // Just up to the size from which regions are advised for huge pages.
    const std::size_t perRegion = BlockArena::kRegionBytes / BlockArena::kLargestBlock;
    const std::size_t smallRegions = BlockArena::kHugePagesFrom / BlockArena::kRegionBytes;
    while (blocks.size() < perRegion * smallRegions) {
        void* block = arena.Allocate(BlockArena::kLargestBlock);
        ASSERT_NE(block, nullptr);
        // Each block holds its own number, to be read back once the regions were moved.
        const std::size_t number = blocks.size();
        std::memcpy(block, &number, sizeof number);
        std::memset(static_cast<char*>(block) + sizeof number, int(number % 251), BlockArena::kLargestBlock - sizeof number);
        blocks.push_back(block);
    }
    EXPECT_EQ(arena.RegionCount(), smallRegions);
    EXPECT_EQ(arena.AdvisedRegions(), 0u);
    // The first block of each region starts it, on a 2 MiB boundary.
    for (std::size_t r = 0; r < smallRegions; ++r)
        EXPECT_TRUE(Aligned(blocks[r * perRegion], BlockArena::kRegionBytes)) << r;
    // One more block opens a region, which may be advised (where the kernel has huge pages);
    // if it is, so are the full regions before it, and what their blocks hold stays.
    blocks.push_back(arena.Allocate(16));
    ASSERT_NE(blocks.back(), nullptr);
    EXPECT_EQ(arena.RegionCount(), smallRegions + 1);
    EXPECT_TRUE(arena.AdvisedRegions() == 0 || arena.AdvisedRegions() == smallRegions + 1) << arena.AdvisedRegions();
    EXPECT_FALSE(arena.Owns(&arena));
    arena.Release(blocks.back(), 16);
    blocks.pop_back();
    std::size_t intact = 0;
    for (std::size_t number = 0; number < blocks.size(); ++number) {
        const char* block = static_cast<const char*>(blocks[number]);
        std::size_t held = 0;
        std::memcpy(&held, block, sizeof held);
        const char fill = char(number % 251);
        intact += held == number && std::all_of(block + sizeof held, block + BlockArena::kLargestBlock,
                                                [fill](char c) { return c == fill; });
    }
    EXPECT_EQ(intact, blocks.size());
    // A region opened later is advised alone: the earlier ones were moved once.
    const std::size_t advised = arena.AdvisedRegions();
    while (arena.RegionCount() < smallRegions + 2) {
        void* block = arena.Allocate(BlockArena::kLargestBlock);
        ASSERT_NE(block, nullptr);
        blocks.push_back(block);
    }
    EXPECT_TRUE(advised == 0 || arena.AdvisedRegions() == advised + 1) << arena.AdvisedRegions();
    for (void* block : blocks)
        arena.Release(block, BlockArena::kLargestBlock);
}

TEST(BlockArenaTest, AHeapWithAnArenaKeepsItsCountsLimitAndLargeBlocks)
{
    WindowsFS heap(4000, WindowsFS::Placement::Arena);
    ASSERT_NE(heap.Arena(), nullptr);
    // Small blocks come from the arena, large ones from malloc; both count alike.
    void* small = heap.Allocate(0);
    void* record = heap.Allocate(688);
    void* large = heap.Allocate(2000);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(heap.Arena()->Owns(small));
    EXPECT_TRUE(heap.Arena()->Owns(record));
    EXPECT_FALSE(heap.Arena()->Owns(large));
    EXPECT_EQ(WindowsFS::BlockSize(small), 1u);
    EXPECT_EQ(WindowsFS::BlockSize(record), 688u);
    EXPECT_EQ(WindowsFS::BlockSize(large), 2000u);
    EXPECT_EQ(heap.BytesInUse(), 2689u);
    EXPECT_EQ(heap.BlocksInUse(), 3u);
    // The limit holds for arena blocks as for the others.
    EXPECT_EQ(heap.Allocate(1400), nullptr);
    heap.Release(record);
    EXPECT_EQ(heap.Arena()->LiveBlocks(), 1u);
    // The released record's place is the next record's.
    void* next = heap.Allocate(688);
    EXPECT_EQ(next, record);
    heap.Release(next);
    heap.Release(small);
    heap.Release(large);
    EXPECT_EQ(heap.BytesInUse(), 0u);
    EXPECT_EQ(heap.BlocksInUse(), 0u);
    EXPECT_EQ(heap.Arena()->LiveBlocks(), 0u);
    EXPECT_EQ(WindowsFS(4000).Arena(), nullptr);
}

}  // namespace
