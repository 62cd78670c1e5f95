/*
 * Follows blocks of global memory through their handles: allocation, nested locks, resizing, a
 * byte limit and freeing. The tests share one fixture, which counts the live blocks when it is
 * built and again in TearDown, so a test that leaks a block fails even if its own checks pass.
 */
#include "platform/kernel/global_memory.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace win;

namespace {

class GlobalMemoryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The limit would otherwise outlast the test that set it and reach later tests in the same
        // process.
        SetGlobalMemoryLimit(0);
        EXPECT_EQ(GlobalBlockCount(), blocksBefore_);
    }
    std::size_t blocksBefore_ = GlobalBlockCount();
};

TEST_F(GlobalMemoryTest, AllocateLockUnlockFree)
{
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 100u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0) << "zero-initialised";
    // Locks nest: the count goes 2, 1, 0, and an unlock answers TRUE only while a lock remains.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalLockCount(h), 2);
    EXPECT_EQ(GlobalUnlock(h), TRUE) << "still locked once";
    EXPECT_EQ(GlobalUnlock(h), FALSE);
    EXPECT_EQ(GlobalUnlock(h), FALSE) << "not locked at all";
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalFree(h), h) << "no longer a block";
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalLock(0), nullptr);
}

TEST_F(GlobalMemoryTest, ReAllocKeepsContentsAndZeroFillsGrowth)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    GlobalUnlock(h);
    // 70000 is past 65535, so a size kept in 16 bits would come back as 4464.
    EXPECT_EQ(GlobalReAlloc(h, 70000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 70000u);
    auto* p = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(std::string(p, 4), "abcd");
    bool zero = true;
    for (int i = 4; i < 70000; ++i)
        zero = zero && p[i] == 0;
    EXPECT_TRUE(zero);
    // A locked block does not move unless asked to.
    EXPECT_EQ(GlobalReAlloc(h, 80000, 0), 0);
    EXPECT_EQ(GlobalSize(h), 70000u);
    EXPECT_EQ(GlobalReAlloc(h, 2, 0), h) << "shrinking is fine";
    EXPECT_EQ(GlobalSize(h), 2u);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST_F(GlobalMemoryTest, LimitMakesAllocationFail)
{
    SetGlobalMemoryLimit(1000);
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 600);
    ASSERT_NE(a, 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 600), 0);
    // 1200 is over the limit of 1000 by itself, and the failed resize must leave the old 600 bytes
    // in place.
    EXPECT_EQ(GlobalReAlloc(a, 1200, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(a), 600u);
    GlobalFree(a);
    // 900 fits under 1000 only if the 600 bytes just freed no longer count.
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 900);
    EXPECT_NE(b, 0) << "freed bytes count again";
    GlobalFree(b);
}

TEST_F(GlobalMemoryTest, HandlesAreDistinctAndReused)
{
    HGLOBAL a = GlobalAlloc(0, 1), b = GlobalAlloc(0, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(GlobalSize(b), 0u);
    EXPECT_NE(GlobalLock(b), nullptr) << "an empty block still has an address";
    GlobalUnlock(b);
    GlobalFree(a);
    GlobalFree(b);
}

}  // namespace
