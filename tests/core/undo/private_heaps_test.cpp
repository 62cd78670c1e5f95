// The private heaps and the three-stage low-memory chain, on heaps with real byte limits.
#include "core/private_heaps.h"

#include "core/undo_manager.h"
#include "undo_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Record : RecordHeapObject {
    char bytes[100];
};

class PrivateHeapsTest : public undotest::UndoFixture {};

TEST_F(PrivateHeapsTest, ZeroByteRecordAllocationGivesAOneByteBlock)
{
    const std::size_t before = RecordHeap().BytesInUse();
    void* block = RecordHeapAllocate(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(WindowsFS::BlockSize(block), 1u);
    EXPECT_EQ(RecordHeap().BytesInUse(), before + 1);
    RecordHeapRelease(block);
    EXPECT_EQ(RecordHeap().BytesInUse(), before);
}

TEST_F(PrivateHeapsTest, RecordObjectsLiveOnTheRecordHeapAndTheGeneralHeapIsCurrent)
{
    EXPECT_EQ(FreeStore::Current(), &GeneralHeap());
    const std::size_t before = RecordHeap().BytesInUse();
    auto* record = new Record;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(RecordHeap().BytesInUse(), before + sizeof(Record));
    delete record;
    EXPECT_EQ(RecordHeap().BytesInUse(), before);
    // The selection is restored around each allocation.
    EXPECT_EQ(FreeStore::Current(), &GeneralHeap());
}

TEST_F(PrivateHeapsTest, FirstFailureWithHistoryClearsItSilentlyAndTheAllocationSucceeds)
{
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    int32_t value = 1;
    ASSERT_TRUE(RecordUndo<DataUndo>(&value, uint16_t(sizeof value)));
    ASSERT_FALSE(manager().UndoRecords().IsEmpty());

    // The record heap is full; the undo pages on the general heap are what can be freed.
    // Pages and records share one budget here: limit the record heap to what is in use.
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    GeneralHeap().SetByteLimit(GeneralHeap().BytesInUse());
    // A general-heap allocation: clearing the history frees a page, which makes room.
    void* block = FreeStore::New(sizeof(UndoPage) / 2);
    EXPECT_NE(block, nullptr);
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    EXPECT_EQ(boxes().size(), 0u);
    EXPECT_TRUE(MemoryReserveHeld());
    EXPECT_EQ(GeneralHeap().GetNewHandler(), &UndoManager::ClearOnLowMemory);
    FreeStore::Delete(block);
}

TEST_F(PrivateHeapsTest, WithoutHistoryTheReserveIsGivenUpWithOneWarningThenNull)
{
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    GeneralHeap().SetByteLimit(GeneralHeap().BytesInUse());

    // Stage 1 finds no history and arms stage 2; stage 2 frees the reserve, which lets the
    // general-heap allocation through.
    void* block = FreeStore::New(1000);
    EXPECT_NE(block, nullptr);
    EXPECT_FALSE(MemoryReserveHeld());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "KW6 is out of memory.\nPlease exit the program.");
    EXPECT_EQ(boxes()[0].caption, "Corvelle 6");
    EXPECT_EQ(boxes()[0].style & kBoxIconMask, kBoxExclamation);
    EXPECT_EQ(GeneralHeap().GetNewHandler(), &FinalHandler);
    EXPECT_EQ(RecordHeap().GetNewHandler(), &FinalHandler);

    // Stage 3: a later failure shows nothing more and answers null.
    EXPECT_EQ(RecordHeapAllocate(50), nullptr);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(GeneralHeap().GetNewHandler(), nullptr);
    EXPECT_EQ(RecordHeapAllocate(50), nullptr);
    EXPECT_EQ(boxes().size(), 1u);
    FreeStore::Delete(block);
}

TEST_F(PrivateHeapsTest, RecordHeapFailureRunsTheWholeChainInOneCall)
{
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    // Freeing the general-heap reserve does not make room on the record heap.
    EXPECT_EQ(new Record, nullptr);
    EXPECT_FALSE(MemoryReserveHeld());
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(RecordHeap().GetNewHandler(), nullptr);
}

TEST_F(PrivateHeapsTest, AfterTheReserveIsGoneNothingIsRecordedAndChangesGoOn)
{
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    ASSERT_EQ(RecordHeapAllocate(10), nullptr);
    ASSERT_FALSE(MemoryReserveHeld());
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);

    EXPECT_FALSE(manager().IsRecording());
    EXPECT_FALSE(manager().OpenGroup("Edit", 9));
    EXPECT_EQ(manager().AllocRecord(16), nullptr);

    // A list removal goes on and frees the object at once.
    auto* object = new undotest::Item(1);
    SingleList list;
    list.Append(&object->link, nullptr, nullptr);
    list.RemoveNode(&object->link, object, undotest::kFreeItem);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(undotest::Item::live, 0);
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
}

TEST_F(PrivateHeapsTest, ClearingInsideAGroupStopsRecordingUntilTheNextGroup)
{
    ASSERT_TRUE(manager().OpenGroup("Insert", 5));
    int32_t a = 1;
    ASSERT_TRUE(RecordUndo<DataUndo>(&a, uint16_t(sizeof a)));

    // A model allocation fails in the middle of the command and the history is cleared.
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    GeneralHeap().SetByteLimit(GeneralHeap().BytesInUse());
    UndoManager::ClearOnLowMemory();
    GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);

    // The rest of the command is not recorded: the group would be only part of it.
    EXPECT_FALSE(manager().IsRecording());
    int32_t b = 2;
    EXPECT_FALSE(RecordUndo<DataUndo>(&b, uint16_t(sizeof b)));
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    std::string text;
    EXPECT_FALSE(manager().UndoMenuText(text));

    // The next command records again.
    ASSERT_TRUE(manager().OpenGroup("Insert", 5));
    EXPECT_TRUE(RecordUndo<DataUndo>(&b, uint16_t(sizeof b)));
    b = 3;
    manager().Undo();
    EXPECT_EQ(b, 2);
}

TEST_F(PrivateHeapsTest, AnUndoPageThatCannotBeHadDiscardsTheHistory)
{
    ASSERT_TRUE(manager().OpenGroup("Fill", 5));
    std::vector<int32_t> cells(400);
    GeneralHeap().SetByteLimit(GeneralHeap().BytesInUse());
    // Fill the first page until a second one would be needed.
    bool recorded = true;
    std::size_t count = 0;
    while (recorded && count < cells.size())
        recorded = RecordUndo<DataUndo>(&cells[count++], uint16_t(sizeof(int32_t)));
    GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
    EXPECT_FALSE(recorded);
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    EXPECT_EQ(manager().GroupCount(), 0);
    EXPECT_FALSE(manager().IsRecording());
    EXPECT_TRUE(MemoryReserveHeld());  // no stage of the chain was needed
}

TEST_F(PrivateHeapsTest, GlobalHandlerRunsTheGeneralHeapStagesThenUninstallsItself)
{
    InstallGlobalNewHandler();
    EXPECT_EQ(std::get_new_handler(), &GlobalNewHandler);
    GlobalNewHandler();  // stage 1, no history: arms the reserve stage
    EXPECT_EQ(GeneralHeap().GetNewHandler(), &ReserveHandler);
    GlobalNewHandler();  // stage 2
    EXPECT_FALSE(MemoryReserveHeld());
    EXPECT_EQ(boxes().size(), 1u);
    GlobalNewHandler();  // stage 3
    EXPECT_EQ(GeneralHeap().GetNewHandler(), nullptr);
    GlobalNewHandler();  // nothing left: the runtime reports the failure
    EXPECT_EQ(std::get_new_handler(), nullptr);
}

}  // namespace
