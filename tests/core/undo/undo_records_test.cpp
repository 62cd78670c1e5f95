// Undo records: swapping saved and live state, sizes and names, and marks.
#include "core/undo_records.h"

#include "core/list_undo.h"
#include "undo_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using undotest::Item;

// Looks at individual records: where the saved bytes live, what happens when memory for them runs
// out, which name a record reports and who frees an object it holds. Records are made through
// RecordUndo and reached by casting the newest one on the undo stack to its type, so each must be
// fetched before another is pushed on top. Undo and Redo then play them back, while counts of heap
// blocks and freed items show whether owned memory follows its record or is given back.
class UndoRecordsTest : public undotest::UndoFixture {};

TEST_F(UndoRecordsTest, DataUndoOfEightBytesIsInlineAndOfNineUsesAnOwnedBlock)
{
    unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char nine[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    // Taken before the group opens, so the final check covers the stack's page as well as the
    // nine-byte block.
    const std::size_t baseline = GeneralHeap().BlocksInUse();
    ASSERT_TRUE(manager().OpenGroup("Bytes", 7));
    const std::size_t blocksBefore = GeneralHeap().BlocksInUse();  // with the first page
    ASSERT_TRUE(RecordUndo<DataUndo>(eight, uint16_t(sizeof eight)));
    auto* inlineRecord = static_cast<DataUndo*>(manager().UndoRecords().Newest());
    EXPECT_TRUE(inlineRecord->SavedInline());
    // Eight bytes fit inside the record, which itself lies in the page already counted, so the
    // heap sees no new block.
    EXPECT_EQ(GeneralHeap().BlocksInUse(), blocksBefore);

    ASSERT_TRUE(RecordUndo<DataUndo>(nine, uint16_t(sizeof nine)));
    auto* blockRecord = static_cast<DataUndo*>(manager().UndoRecords().Newest());
    EXPECT_FALSE(blockRecord->SavedInline());
    EXPECT_EQ(GeneralHeap().BlocksInUse(), blocksBefore + 1);
    EXPECT_EQ(std::memcmp(blockRecord->Saved(), nine, sizeof nine), 0);

    std::memset(eight, 0, sizeof eight);
    std::memset(nine, 0, sizeof nine);
    manager().Undo();
    EXPECT_EQ(eight[7], 8);
    EXPECT_EQ(nine[0], 9);
    EXPECT_EQ(nine[8], 1);
    // The block moved with its record to the redo stack; Redo swaps again.
    manager().Redo();
    EXPECT_EQ(nine[0], 0);
    manager().Clear();
    EXPECT_EQ(GeneralHeap().BlocksInUse(), baseline);
}

TEST_F(UndoRecordsTest, ARecordWhoseBlockCannotBeHadDiscardsTheHistory)
{
    unsigned char big[64] = {};
    ASSERT_TRUE(manager().OpenGroup("Bytes", 7));
    int32_t cell = 0;
    // Four bytes are saved inline, so this record needs no block and gives the history something
    // to lose.
    ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
    // Room for nothing more on the general heap: the page has space, the block has none.
    GeneralHeap().SetByteLimit(GeneralHeap().BytesInUse());
    RecordUndo<DataUndo>(big, uint16_t(sizeof big));
    GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    EXPECT_FALSE(manager().IsRecording());
    // The stop does not outlast the discarded history: another group can be opened at once.
    EXPECT_TRUE(manager().OpenGroup("Next", 7));
}

// Setters that log a word instead of marking an object, so the order of the calls can be compared.
// The log is static because the setters are plain functions that receive nothing but the object.
struct MarkLog {
    static inline std::vector<std::string> marks;
    static void Task(void*) { marks.push_back("task"); }
    static void Project(void*) { marks.push_back("project"); }
    static void ProjectFull(void*) { marks.push_back("project full"); }
    static void Baseline(void*) { marks.push_back("baseline"); }
};

TEST_F(UndoRecordsTest, DirtyUndoSetsItsMarksOnUndoAndRedoAlike)
{
    MarkLog::marks.clear();
    int object = 0;
    ASSERT_TRUE(manager().OpenGroup("Mark", 7));
    // The last one is handed no setter: it changes nothing.
    for (ChangedMarkSetter setter :
         {&MarkLog::Task, &MarkLog::Project, &MarkLog::ProjectFull, &MarkLog::Baseline, ChangedMarkSetter{}})
        ASSERT_TRUE(RecordUndo<DirtyUndo>(&object, setter));
    manager().Undo();
    // Undo runs the records newest first and Redo oldest first, so the lists mirror each other.
    // The record without a setter leaves no entry in either. A mark is set in both directions
    // because undoing changes the object too.
    const std::vector<std::string> undone = {"baseline", "project full", "project", "task"};
    EXPECT_EQ(MarkLog::marks, undone);
    MarkLog::marks.clear();
    manager().Redo();
    const std::vector<std::string> redone = {"task", "project", "project full", "baseline"};
    EXPECT_EQ(MarkLog::marks, redone);
}

TEST_F(UndoRecordsTest, SeparatorNamesComeFromTheStringTableAndAreCutAtEightyCharacters)
{
    ASSERT_TRUE(manager().OpenGroup(uint16_t(4062), 7));
    // OpenGroup pushes its separator at once, so before anything else is recorded the newest
    // record is the separator.
    auto* separator = static_cast<SeparatorUndo*>(manager().UndoRecords().Newest());
    EXPECT_STREQ(separator->Name(), "Renumber Tasks");
    EXPECT_EQ(separator->ChangeCode(), 7);
    const std::string longName(200, 'x');
    ASSERT_TRUE(manager().OpenGroup(longName.c_str(), -1));
    separator = static_cast<SeparatorUndo*>(manager().UndoRecords().Newest());
    EXPECT_EQ(std::string(separator->Name()), std::string(80, 'x'));
}

TEST_F(UndoRecordsTest, EachRecordKindNamesItself)
{
    int32_t cell = 0;
    Item item(1);
    SingleList single;
    LSingleList withTail;
    DoubleList both;
    // The recording is wrapped in a function because each kind takes different arguments and has
    // to run inside the loop, on a stack that was just cleared.
    struct Case {
        std::function<bool()> record;
        const char* name;
    };
    // The list records get null for object and freer, so they own nothing; the item is a local
    // variable and must not be freed when the stack is cleared.
    const std::vector<Case> cases = {
        {[&] { return RecordUndo<DataUndo>(&cell, uint16_t(4)); }, "DataUndo"},
        {[&] { return RecordUndo<DirtyUndo>(&cell, ChangedMarkSetter{}); }, "DirtyUndo"},
        {[&] { return RecordUndo<SingleListUndo>(&item.link, nullptr, nullptr, nullptr, &single); }, "SingleListUndo"},
        {[&] { return RecordUndo<SingleListInsertUndo>(&item.link, nullptr, nullptr, nullptr, &single); },
         "SingleListInsertUndo"},
        {[&] { return RecordUndo<SingleListMove>(&item.link, nullptr, &single); }, "SingleListMove"},
        {[&] { return RecordUndo<LSingleListUndo>(&item.link, nullptr, nullptr, nullptr, &withTail); },
         "LSingleListUndo"},
        {[&] { return RecordUndo<LSingleListInsertUndo>(&item.link, nullptr, nullptr, nullptr, &withTail); },
         "LSingleListInsertUndo"},
        {[&] { return RecordUndo<LSingleListMove>(&item.link, nullptr, &withTail); }, "LSingleListMove"},
        {[&] { return RecordUndo<DoubleListUndo>(&item.dlink, nullptr, nullptr, nullptr, &both); }, "DoubleListUndo"},
        {[&] { return RecordUndo<DoubleListInsertUndo>(&item.dlink, nullptr, nullptr, nullptr, &both); },
         "DoubleListInsertUndo"},
        {[&] { return RecordUndo<DoubleListMove>(&item.dlink, nullptr, &both); }, "DoubleListMove"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.record());
        EXPECT_STREQ(manager().UndoRecords().Newest()->ClassName(), c.name);
        // A slot has to hold the record and at least two bytes more, whatever the record's size.
        EXPECT_GE(UndoStack::SlotSize(manager().UndoRecords().Newest()->Size()),
                  manager().UndoRecords().Newest()->Size() + 2u);
        manager().Clear();
    }
}

// A collection of object pointers, as the calendar library keeps its calendars.
class Collection : public ObjectCollection {
public:
    void Add(void* object) override { objects.push_back(object); }
    // Takes the pointer out without freeing the object, since after a redo the record owns it
    // again.
    void Detach(void* object) override { std::erase(objects, object); }
    std::vector<void*> objects;
};

// Kept outside the tests because the freer is a plain function with no other place to count; each
// test that uses it starts from 0.
int freedItems = 0;
void CountAndFreeItem(void* object)
{
    ++freedItems;
    delete static_cast<Item*>(object);
}

TEST_F(UndoRecordsTest, CollectionRemovalOwnsTheObjectUntilDiscarded)
{
    freedItems = 0;
    Collection calendars;
    auto* calendar = new Item(1);
    ASSERT_TRUE(manager().OpenGroup("Delete Calendar", 7));
    // The calendar is not in the collection at this point: the record is made as for an object
    // already removed, so Undo adds it and Redo detaches it.
    ASSERT_TRUE(RecordUndo<BI_IListUndo>(&calendars, calendar, CountAndFreeItem));
    manager().Undo();
    EXPECT_EQ(calendars.objects, std::vector<void*>{calendar});
    manager().Redo();
    EXPECT_TRUE(calendars.objects.empty());
    EXPECT_EQ(freedItems, 0);
    // After the redo the object is out of the collection and belongs to its record, so discarding
    // the record calls the freer exactly once.
    manager().Clear();
    EXPECT_EQ(freedItems, 1);
}

TEST_F(UndoRecordsTest, FreeOwnedObjectCallsTheFreerItWasGiven)
{
    freedItems = 0;
    FreeOwnedObject(new Item(1), CountAndFreeItem);
    EXPECT_EQ(freedItems, 1);
    // A null object never reaches the freer, so the count stays at 1.
    FreeOwnedObject(nullptr, CountAndFreeItem);
    Item kept(2);
    FreeOwnedObject(&kept, nullptr);  // no freer: owned elsewhere
    EXPECT_EQ(freedItems, 1);
    // A plain block of the current free store.
    const std::size_t blocks = GeneralHeap().BlocksInUse();
    // The block count returning to its earlier value shows that the freer gave the block back to
    // the heap it came from.
    FreeOwnedObject(FreeStore::New(24), FreePlainBlock);
    EXPECT_EQ(GeneralHeap().BlocksInUse(), blocks);
}

}  // namespace
