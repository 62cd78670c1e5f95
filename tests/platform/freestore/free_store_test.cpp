/*
 * Exercises a byte-limited heap and the stack of selected heaps that global-style New and Delete
 * calls draw on. The heap tests check byte and block counts, refusal at the limit, and retries
 * through a new-handler. That handler is a plain function without arguments, so it shares its
 * heap, ballast block and call count with the tests through globals. The fixture resets the count
 * and ballast before each test.
 */
#include "platform/freestore/free_store.h"

#include <gtest/gtest.h>

namespace {

int g_handlerCalls = 0;
// SetUp leaves this alone, so a test must point it at a live heap before the handler can run.
WindowsFS* g_heapToRelieve = nullptr;
void* g_ballast = nullptr;

// A handler that frees ballast on its first call and removes itself on its second.
void FreeBallastThenGiveUp()
{
    ++g_handlerCalls;
    if (g_ballast) {
        g_heapToRelieve->Release(g_ballast);
        g_ballast = nullptr;
    } else {
        // With no handler left, AllocateWithHandler stops retrying and returns null.
        g_heapToRelieve->SetNewHandler(nullptr);
    }
}

class FreeStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_handlerCalls = 0;
        g_ballast = nullptr;
    }
};

TEST_F(FreeStoreTest, ZeroByteRequestGivesOneByteBlock)
{
    WindowsFS heap;
    void* block = heap.Allocate(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(WindowsFS::BlockSize(block), 1u);
    EXPECT_EQ(heap.BytesInUse(), 1u);
    heap.Release(block);
    EXPECT_EQ(heap.BytesInUse(), 0u);
    EXPECT_EQ(heap.BlocksInUse(), 0u);
}

TEST_F(FreeStoreTest, LimitMakesAllocationFail)
{
    WindowsFS heap(100);
    void* a = heap.Allocate(60);
    ASSERT_NE(a, nullptr);
    // 60 + 41 passes the limit by one byte, while 60 + 40 below fills it exactly and succeeds.
    EXPECT_EQ(heap.Allocate(41), nullptr);
    void* b = heap.Allocate(40);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(heap.BytesInUse(), 100u);
    heap.Release(a);
    heap.Release(b);
    EXPECT_EQ(heap.Allocate(SIZE_MAX), nullptr);
}

TEST_F(FreeStoreTest, HandlerIsCalledAndAllocationRetried)
{
    WindowsFS heap(100);
    g_heapToRelieve = &heap;
    g_ballast = heap.Allocate(80);
    heap.SetNewHandler(&FreeBallastThenGiveUp);

    // 80 + 50 exceeds 100; the handler frees the 80, so the retry fits.
    void* block = heap.AllocateWithHandler(50);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(g_handlerCalls, 1);

    // Nothing left to free: the handler removes itself and the allocation returns null.
    EXPECT_EQ(heap.AllocateWithHandler(90), nullptr);
    EXPECT_EQ(g_handlerCalls, 2);
    EXPECT_EQ(heap.GetNewHandler(), nullptr);
    heap.Release(block);
}

TEST_F(FreeStoreTest, SelectionsNestAndNewUsesCurrentStore)
{
    WindowsFS general;
    WindowsFS record(16);
    EXPECT_EQ(FreeStore::Current(), nullptr);

    FreeStore::Select(&general);
    void* g = FreeStore::New(1000);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(general.BlocksInUse(), 1u);

    FreeStore::Select(&record);
    EXPECT_EQ(FreeStore::Current(), &record);
    EXPECT_EQ(FreeStore::New(17), nullptr);  // over the record heap's limit, no handler
    void* r = FreeStore::New(16);
    EXPECT_NE(r, nullptr);
    FreeStore::Delete(r);
    EXPECT_EQ(record.BlocksInUse(), 0u);
    FreeStore::DeSelect();

    EXPECT_EQ(FreeStore::Current(), &general);
    FreeStore::Delete(g);
    EXPECT_EQ(general.BlocksInUse(), 0u);
    // Selections must be balanced, or Current would keep pointing at a local heap after this test
    // ends.
    FreeStore::DeSelect();
    EXPECT_EQ(FreeStore::Current(), nullptr);
}

TEST_F(FreeStoreTest, SetNewHandlerReturnsPrevious)
{
    WindowsFS heap;
    EXPECT_EQ(heap.SetNewHandler(&FreeBallastThenGiveUp), nullptr);
    EXPECT_EQ(heap.SetNewHandler(nullptr), &FreeBallastThenGiveUp);
}

}  // namespace
