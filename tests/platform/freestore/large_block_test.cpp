#include "platform/freestore/large_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

bool Aligned(const void* at, std::size_t to) { return reinterpret_cast<std::uintptr_t>(at) % to == 0; }

struct alignas(64) Line {
    int32_t value = 0;
};

TEST(LargeBlockTest, BlocksOfEverySizeAreAlignedAndWritable)
{
    for (const std::size_t bytes : {std::size_t(1), std::size_t(4096), kLargeBlockFrom - 64, kLargeBlockFrom,
                                    kLargeBlockFrom + 1, 3 * kLargeBlockFrom + 12345}) {
        for (const std::size_t alignment : {alignof(int32_t), alignof(Line)}) {
            auto* block = static_cast<unsigned char*>(AllocateLargeBlock(bytes, alignment));
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(Aligned(block, alignment)) << bytes;
            // A block mapped on its own starts on a huge page.
            if (MapsLargeBlock(bytes)) {
                EXPECT_TRUE(Aligned(block, std::size_t(2) << 20)) << bytes;
            }
            std::memset(block, 0xA5, bytes);
            EXPECT_EQ(block[bytes - 1], 0xA5);
            ReleaseLargeBlock(block, bytes, alignment);
        }
    }
    EXPECT_FALSE(MapsLargeBlock(kLargeBlockFrom - 1));
}

TEST(LargeBlockTest, AMappingIsAlignedToItsHugePagesAndWholeToItsEnd)
{
    // (Mapped in every build: the sanitizer builds hand large arrays to the free store.)
    for (const std::size_t bytes :
         {std::size_t(0), std::size_t(1), kLargeBlockFrom, kLargeBlockFrom + 1, 5 * kLargeBlockFrom - 3}) {
        auto* block = static_cast<unsigned char*>(MapLargeBlock(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(Aligned(block, std::size_t(2) << 20)) << bytes;
        // Fresh mappings read as zero and hold what is written, up to the last byte.
        const std::size_t used = bytes == 0 ? 1 : bytes;
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[used - 1], 0);
        std::memset(block, 0x5A, used);
        EXPECT_EQ(block[used - 1], 0x5A);
        UnmapLargeBlock(block, bytes);
    }
    UnmapLargeBlock(nullptr, 1);
    EXPECT_THROW((void)MapLargeBlock(SIZE_MAX - 10), std::bad_alloc);
}

TEST(LargeBlockTest, AGrowingArrayKeepsItsValuesAcrossTheThreshold)
{
    // From the free store into a mapping of its own and on: each move keeps every value.
    std::vector<int32_t, LargeBlockAllocator<int32_t>> values;
    const int32_t count = int32_t(3 * kLargeBlockFrom / sizeof(int32_t));
    for (int32_t i = 0; i < count; ++i)
        values.push_back(i);
    std::vector<int32_t, LargeBlockAllocator<int32_t>> copy(values.begin() + count / 2, values.end());
    values.resize(std::size_t(count / 2));
    values.insert(values.end(), copy.begin(), copy.end());
    ASSERT_EQ(values.size(), std::size_t(count));
    std::vector<int32_t> expected(static_cast<std::size_t>(count));
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_TRUE(std::equal(values.begin(), values.end(), expected.begin()));
}

TEST(LargeBlockTest, AnArrayOfCacheLinesStaysOnLineBoundaries)
{
    for (const std::size_t count : {std::size_t(3), kLargeBlockFrom / sizeof(Line) + 1}) {
        std::vector<Line, LargeBlockAllocator<Line>> lines(count);
        EXPECT_TRUE(Aligned(lines.data(), 64)) << count;
        lines.back().value = 7;
        EXPECT_EQ(lines.back().value, 7);
    }
}

TEST(LargeBlockTest, AnImpossibleSizeIsRefused)
{
    LargeBlockAllocator<Line> allocator;
    EXPECT_THROW((void)allocator.allocate(SIZE_MAX / sizeof(Line) + 1), std::bad_array_new_length);
    // (The sanitizer's own allocator answers such a size itself.)
    if (MapsLargeBlock(SIZE_MAX - 10)) {
        EXPECT_THROW((void)AllocateLargeBlock(SIZE_MAX - 10, 16), std::bad_alloc);
    }
}

}  // namespace
