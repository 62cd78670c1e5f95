// The undo manager: groups, level limits, menu texts, redo clearing, pages, clearing.
#include "core/undo_manager.h"

#include "undo_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using undotest::Item;

// Drives the manager's undo and redo stacks through its public calls. Opening a group pushes a
// separator and records follow it; Undo moves the whole group to the redo stack while exchanging
// saved and live state, and Redo moves it back. Tests that check values open a group, record and
// then change, since a record saves what it finds when it is made. Limits are read from the
// fixture's settings variables, so tests assign to those directly. Others follow who frees objects
// owned by records, and how settings, mode or memory stop recording.
class UndoManagerTest : public undotest::UndoFixture {
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        received.clear();
        manager().SetChangeBroadcast([](int16_t code, int32_t argument) { received.push_back({code, argument}); });
    }

    // Static, so the broadcast lambda can reach it without a capture; it therefore outlives each
    // test, and SetUp must empty it or codes from an earlier test would be compared.
    static inline std::vector<std::pair<int16_t, int32_t>> received;
};

TEST_F(UndoManagerTest, DefaultsAreWrittenIntoTheSettings)
{
    EXPECT_EQ(levels_, 10);
    EXPECT_EQ(unlimited_, 0);
    // The settings are the fixture's own variables, not copies, which is why a plain assignment to
    // levels_ or unlimited_ takes effect at once in the tests below.
    EXPECT_EQ(&GetUndoLevelsSetting(), &levels_);
    EXPECT_EQ(&GetUndoUnlimitedSetting(), &unlimited_);
    EXPECT_EQ(manager().GroupSerial(), 32769u);
    EXPECT_EQ(manager().GetMode(), UndoManager::kRecording);
    EXPECT_TRUE(manager().IsRecording());
}

TEST_F(UndoManagerTest, LevelsZeroRecordsNothingUnlessUnlimited)
{
    levels_ = 0;
    EXPECT_FALSE(manager().IsRecording());
    EXPECT_FALSE(manager().OpenGroup("Change", 7));
    // The allocation refuses by itself, so a caller that ignores the result of OpenGroup still
    // adds nothing to the stack.
    EXPECT_EQ(manager().AllocRecord(16), nullptr);
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());

    // The unlimited setting outranks the count: levels_ is still 0 here, yet recording resumes.
    unlimited_ = 1;
    EXPECT_TRUE(manager().IsRecording());
    EXPECT_EQ(manager().LevelLimit(), INT32_MAX);
    int32_t cell = 1;
    Change(cell, 2);
    manager().Undo();
    EXPECT_EQ(cell, 1);
}

TEST_F(UndoManagerTest, ANegativeLevelCountKeepsNoneAndDropsNothingKept)
{
    levels_ = 2;
    int32_t cell = 0;
    Change(cell, 1);
    // A count below zero means no undo, as 0 does: nothing more is recorded, and the group
    // already kept is not dropped by it.
    levels_ = -3;
    EXPECT_FALSE(manager().IsRecording());
    EXPECT_EQ(manager().LevelLimit(), 0);
    EXPECT_FALSE(manager().OpenGroup("Change", 7));
    EXPECT_EQ(manager().GroupCount(), 1);
    manager().Undo();
    EXPECT_EQ(cell, 0);
}

TEST_F(UndoManagerTest, UnlimitedKeepsEveryGroup)
{
    unlimited_ = 1;
    levels_ = 2;
    int32_t cell = 0;
    for (int32_t i = 1; i <= 25; ++i)
        Change(cell, i);
    EXPECT_EQ(manager().GroupCount(), 25);
    // Each group saved the value before its step, so 25 undos walk the cell from 25 down to 0 even
    // though levels_ is 2.
    for (int32_t i = 0; i < 25; ++i)
        manager().Undo();
    EXPECT_EQ(cell, 0);
}

TEST_F(UndoManagerTest, LevelLimitDropsTheOldestGroupAndFreesWhatItOwned)
{
    levels_ = 2;
    SingleList list;
    auto* removed = new Item(1);
    list.Append(&removed->link, nullptr, nullptr);
    ASSERT_TRUE(manager().OpenGroup("Delete", 3));
    // The removal passes the item and its freer, so the record becomes the owner and has to free
    // the item if it is dropped without being undone.
    list.RemoveNode(&removed->link, removed, undotest::kFreeItem);
    EXPECT_EQ(Item::live, 1);  // owned by its record

    int32_t a = 0;
    int32_t b = 0;
    Change(a, 1, "Second");
    EXPECT_EQ(manager().GroupCount(), 2);
    // A third group exceeds the limit of two, so "Delete" leaves from the bottom of the stack and
    // the list can no longer get its item back.
    Change(b, 1, "Third");
    EXPECT_EQ(manager().GroupCount(), 2);
    EXPECT_EQ(Item::live, 0);  // the dropped group freed the removed item
    EXPECT_EQ(UndoText(), "&Undo Third\tCTRL+Z");

    manager().Undo();
    manager().Undo();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(UndoText(), "Can't Undo");
    EXPECT_EQ(list.Count(), 0);  // the dropped group is not undone
}

TEST_F(UndoManagerTest, UndoThenRedoRestoresTheGroupInItsOrder)
{
    int32_t cells[3] = {1, 2, 3};
    ASSERT_TRUE(manager().OpenGroup(uint16_t(4053), 5));
    // The same cell twice: only the order of the records brings back the first value.
    for (int32_t i = 0; i < 3; ++i) {
        // The three records save 1, 11 and 21 while the cell climbs to 31. Undo takes them newest
        // first, writing 21, 11 and then 1. Each record now holds the value it replaced, so Redo
        // has to run oldest first, writing 11, 21 and 31.
        ASSERT_TRUE(RecordUndo<DataUndo>(&cells[0], uint16_t(sizeof(int32_t))));
        cells[0] += 10;
    }
    ASSERT_TRUE(RecordUndo<DataUndo>(&cells[2], uint16_t(sizeof(int32_t))));
    cells[2] = 99;
    EXPECT_EQ(manager().GroupCount(), 1);
    EXPECT_EQ(UndoText(), "&Undo Insert Task Before\tCTRL+Z");
    EXPECT_EQ(RedoText(), "Nothing to Redo");

    manager().Undo();
    EXPECT_EQ(cells[0], 1);
    EXPECT_EQ(cells[2], 3);
    // The count covers the undo stack alone; the group now lies on the redo stack, where the menu
    // text finds its name.
    EXPECT_EQ(manager().GroupCount(), 0);
    EXPECT_EQ(RedoText(), "&Redo Insert Task Before\tCTRL+Y");
    EXPECT_EQ(UndoText(), "Can't Undo");

    manager().Redo();
    EXPECT_EQ(cells[0], 31);
    EXPECT_EQ(cells[2], 99);
    EXPECT_EQ(manager().GroupCount(), 1);
    EXPECT_EQ(RedoText(), "Nothing to Redo");

    // A second round shows that Redo left the records holding the old values again, so a group can
    // go back and forth.
    manager().Undo();
    EXPECT_EQ(cells[0], 1);
    EXPECT_EQ(manager().GetMode(), UndoManager::kRecording);
}

TEST_F(UndoManagerTest, ANewChangeAfterUndoEmptiesTheRedoStack)
{
    int32_t cell = 1;
    Change(cell, 2);
    manager().Undo();
    ASSERT_FALSE(manager().RedoRecords().IsEmpty());
    int32_t other = 5;
    // The waiting redo belongs to a course of changes that this new one replaces, so it is dropped
    // as soon as something new is recorded.
    Change(other, 6);
    EXPECT_TRUE(manager().RedoRecords().IsEmpty());
    EXPECT_EQ(RedoText(), "Nothing to Redo");
    manager().Redo();  // nothing to redo: changes nothing
    EXPECT_EQ(cell, 1);
}

TEST_F(UndoManagerTest, EmptyGroupsAreRemovedWhenTheMenuIsOpened)
{
    int32_t cell = 1;
    Change(cell, 2, "Real");
    ASSERT_TRUE(manager().OpenGroup("Empty one", 7));
    ASSERT_TRUE(manager().OpenGroup("Empty two", 7));
    // Groups count from the moment they are opened, even without records. Asking for the menu text
    // removes the empty ones on top, so that query takes the count from 3 to 1 and finds "Real".
    EXPECT_EQ(manager().GroupCount(), 3);
    EXPECT_EQ(UndoText(), "&Undo Real\tCTRL+Z");
    EXPECT_EQ(manager().GroupCount(), 1);

    manager().Undo();
    ASSERT_TRUE(manager().OpenGroup("Nothing", 7));
    std::string text;
    EXPECT_FALSE(manager().UndoMenuText(text));
    EXPECT_EQ(text, "Can't Undo");
    EXPECT_EQ(manager().GroupCount(), 0);
}

TEST_F(UndoManagerTest, GroupsSpanningPagesAreUndoneAndEmptiedPagesFreed)
{
    std::vector<int32_t> cells(300);
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = int32_t(i);
    const std::size_t generalBefore = GeneralHeap().BytesInUse();
    ASSERT_TRUE(manager().OpenGroup("Fill", 7));
    for (auto& cell : cells) {
        ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
        cell = -1;
    }
    const std::size_t pages = manager().UndoRecords().PageCount();
    EXPECT_GE(pages, 3u);
    // The extra record is the separator that opens the group; it travels to the redo stack with
    // the others.
    EXPECT_EQ(manager().UndoRecords().RecordCount(), cells.size() + 1);
    // The four-byte values are saved inside their records, so the pages are the only new blocks
    // and account for the whole growth.
    EXPECT_EQ(GeneralHeap().BytesInUse(), generalBefore + pages * sizeof(UndoPage));

    manager().Undo();
    for (std::size_t i = 0; i < cells.size(); ++i)
        ASSERT_EQ(cells[i], int32_t(i));
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    EXPECT_EQ(manager().RedoRecords().RecordCount(), cells.size() + 1);

    manager().Redo();
    EXPECT_EQ(cells.front(), -1);
    EXPECT_EQ(cells.back(), -1);
    EXPECT_TRUE(manager().RedoRecords().IsEmpty());

    manager().Clear();
    EXPECT_EQ(manager().UndoRecords().PageCount(), 0u);
    EXPECT_EQ(GeneralHeap().BytesInUse(), generalBefore);
}

TEST_F(UndoManagerTest, DroppingOldGroupsFreesPagesFromTheBottom)
{
    levels_ = 1;
    std::vector<int32_t> cells(200);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(manager().OpenGroup("Fill", 7));
        for (auto& cell : cells)
            ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
    }
    // Opening each new group pushes the one before over the limit of one, so just the last round's
    // 200 records and their separator remain.
    EXPECT_EQ(manager().GroupCount(), 1);
    EXPECT_EQ(manager().UndoRecords().RecordCount(), cells.size() + 1);
    // Three rounds push 603 records in all; the page count stays small because pages emptied at
    // the bottom are freed instead of piling up.
    EXPECT_LE(manager().UndoRecords().PageCount(), 4u);
}

TEST_F(UndoManagerTest, ChangeCodesAreBroadcastAfterUndoAndRedoExceptMinusOne)
{
    int32_t cell = 0;
    Change(cell, 1, "Quiet", -1);
    Change(cell, 2, "Loud", 12);
    manager().Undo();
    manager().Redo();
    manager().Undo();
    manager().Undo();
    manager().Redo();
    // The first three calls undo, redo and undo "Loud", each sending 12. The last two undo and
    // redo "Quiet", whose code of -1 is not sent, so three entries remain.
    const std::vector<std::pair<int16_t, int32_t>> expected = {{12, -1}, {12, -1}, {12, -1}};
    EXPECT_EQ(received, expected);
}

TEST_F(UndoManagerTest, GroupSerialGrowsPastSixteenBits)
{
    int32_t cell = 0;
    uint32_t previous = manager().GroupSerial();
    for (int i = 0; i < 40000; ++i) {
        ASSERT_TRUE(manager().OpenGroup("Step", 7));
        ASSERT_EQ(manager().GroupSerial(), previous + 1);
        previous = manager().GroupSerial();
    }
    // The sum is 72769, beyond the 65535 that sixteen bits can hold; a wrapped serial would repeat
    // one given to an earlier group.
    EXPECT_EQ(manager().GroupSerial(), 32769u + 40000u);
    // Groups without records fall under the limit too: 40000 were opened and the default of ten
    // are kept.
    EXPECT_EQ(manager().GroupCount(), 10);
    Change(cell, 1);
    manager().Undo();
    EXPECT_EQ(cell, 0);
}

TEST_F(UndoManagerTest, ClearFreesObjectsOwnedByRedoRecordsToo)
{
    SingleList list;
    auto* inserted = new Item(1);
    ASSERT_TRUE(manager().OpenGroup("Insert", 3));
    list.Append(&inserted->link, inserted, undotest::kFreeItem);
    manager().Undo();  // the item leaves the list, owned by a record on the redo stack
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Item::live, 1);
    manager().Clear();
    EXPECT_EQ(Item::live, 0);
    EXPECT_EQ(manager().GroupCount(), 0);
}

TEST_F(UndoManagerTest, DiscardGroupKeepsTheChangesAndDropsTheRecords)
{
    int32_t kept = 1;
    Change(kept, 2, "Kept");
    int32_t cell = 1;
    Change(cell, 2, "Cancelled");
    // The newest group is thrown away without being played back, so its cell stays at 2 and the
    // older group becomes the one the menu names.
    manager().DiscardGroup();
    EXPECT_EQ(cell, 2);
    EXPECT_EQ(manager().GroupCount(), 1);
    EXPECT_EQ(UndoText(), "&Undo Kept\tCTRL+Z");
}

// A field-edit record as the record layer makes one: the stack knows it only by IsPut.
class FieldEditStandIn final : public UndoRecord<FieldEditStandIn> {
public:
    // Declaring the move constructor below takes away the implicit default constructor, which
    // RecordUndo needs because it is called here without arguments.
    FieldEditStandIn() = default;
    FieldEditStandIn(FieldEditStandIn&&) noexcept = default;
    bool IsPut() const override { return true; }
    const char* ClassName() const override { return "PutUndo"; }
};

TEST_F(UndoManagerTest, DiscardThroughPutStopsAfterTheNewestFieldEdit)
{
    int32_t cell = 0;
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
    ASSERT_TRUE(RecordUndo<FieldEditStandIn>());
    ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
    ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
    // From the bottom these are the separator, one saved cell, the field edit and two more saved
    // cells.
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 5u);
    // Records go from the top down to and including the field edit, three in all, which leaves the
    // separator and the first saved cell.
    manager().DiscardThroughPut();
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 2u);
    EXPECT_STREQ(manager().UndoRecords().Newest()->ClassName(), "DataUndo");
}

TEST_F(UndoManagerTest, DiscardThroughPutStaysInsideTheOpenGroup)
{
    int32_t older = 1;
    Change(older, 2, "Older");
    int32_t cell = 0;
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
    ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
    // Two records belong to "Older", its separator and one saved cell, and three to "Edit".
    ASSERT_EQ(manager().UndoRecords().RecordCount(), 5u);

    // No field edit in the open group: its own records go, its separator and the older
    // group stay, and the count still names two groups.
    manager().DiscardThroughPut();
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 3u);
    EXPECT_TRUE(manager().UndoRecords().Newest()->IsSeparator());
    EXPECT_EQ(manager().GroupCount(), 2);

    // A second call finds nothing more to throw away.
    manager().DiscardThroughPut();
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 3u);
    // Building the menu text removes the group that was emptied above, so the count falls from 2
    // to 1 and the next Undo reaches "Older".
    EXPECT_EQ(UndoText(), "&Undo Older\tCTRL+Z");
    EXPECT_EQ(manager().GroupCount(), 1);
    manager().Undo();
    EXPECT_EQ(older, 1);
    EXPECT_EQ(manager().GroupCount(), 0);
}

TEST_F(UndoManagerTest, RecordsMadeOutsideAGroupAreNotCountedAsOne)
{
    levels_ = 1;
    int32_t loose = 5;
    // With no group open, no separator is pushed, so these two records lie at the bottom of the
    // stack without belonging to a group.
    ASSERT_TRUE(RecordUndo<DataUndo>(&loose, uint16_t(sizeof loose)));
    ASSERT_TRUE(RecordUndo<DataUndo>(&loose, uint16_t(sizeof loose)));
    EXPECT_EQ(manager().GroupCount(), 0);

    int32_t first = 1;
    Change(first, 2, "First");
    int32_t second = 1;
    Change(second, 2, "Second");

    // The loose records went with the oldest real group; the limit of one group holds.
    EXPECT_EQ(manager().GroupCount(), 1);
    // What remains is the separator of "Second" and its one saved cell. The value in first stays
    // 2, since a dropped group is not undone.
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 2u);
    manager().Undo();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(manager().GroupCount(), 0);
    // Undo on an empty stack must leave the count at 0 and not take it below.
    manager().Undo();
    EXPECT_EQ(manager().GroupCount(), 0);
    EXPECT_EQ(UndoText(), "Can't Undo");
}

TEST_F(UndoManagerTest, DisableAndClearStopsRecordingUntilEnabled)
{
    int32_t cell = 1;
    Change(cell, 2);
    manager().DisableAndClear();
    EXPECT_EQ(manager().GetMode(), UndoManager::kOff);
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    // The mode alone blocks recording here; the level settings still allow ten groups.
    EXPECT_FALSE(manager().IsRecording());
    EXPECT_FALSE(manager().OpenGroup("Load", 7));
    manager().Enable();
    EXPECT_TRUE(manager().IsRecording());
}

TEST_F(UndoManagerTest, SuspendedManagerRecordsNothing)
{
    manager().Suspend();
    EXPECT_FALSE(manager().IsRecording());
    EXPECT_FALSE(RecordUndo<DataUndo>(&levels_, uint16_t(sizeof levels_)));
    manager().Resume();
    EXPECT_TRUE(manager().IsRecording());
}

TEST_F(UndoManagerTest, ClearOnLowMemoryClearsTheHistoryFirstThenArmsTheReserve)
{
    int32_t cell = 1;
    Change(cell, 2);
    // With a history to give back, the first call clears it and leaves itself installed, so the
    // next shortage comes here again.
    UndoManager::ClearOnLowMemory();
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    EXPECT_EQ(manager().GroupCount(), 0);
    EXPECT_EQ(GeneralHeap().GetNewHandler(), &UndoManager::ClearOnLowMemory);
    // Nothing is left to clear, so this call hands both heaps over to the reserve's handler.
    UndoManager::ClearOnLowMemory();
    EXPECT_EQ(GeneralHeap().GetNewHandler(), &ReserveHandler);
    EXPECT_EQ(RecordHeap().GetNewHandler(), &ReserveHandler);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UndoManagerTest, ClearOnLowMemoryCopesWithNoManager)
{
    DestroyManager();
    EXPECT_EQ(UndoManager::Instance(), nullptr);
    // Being static, the handler can be called after the manager is gone; it then has no history to
    // clear and arms the reserve at once.
    UndoManager::ClearOnLowMemory();
    EXPECT_EQ(GeneralHeap().GetNewHandler(), &ReserveHandler);
}

}  // namespace

namespace {

// A level count of 0 stops recording but not undoing: groups already kept can still be undone,
// though they no longer move to the redo stack.
class UndoWithoutRecordingTest : public undotest::UndoFixture {};

TEST_F(UndoWithoutRecordingTest, UndoWhenLevelsDropToZeroCannotBeRedoneAndEmptiesRedo)
{
    SingleList list;
    auto* item = new undotest::Item(1);
    int32_t a = 1;
    int32_t b = 1;
    ASSERT_TRUE(manager().OpenGroup("First", 7));
    RecordUndo<DataUndo>(&a, uint16_t(sizeof a));
    a = 2;
    ASSERT_TRUE(manager().OpenGroup("Second", 7));
    RecordUndo<DataUndo>(&b, uint16_t(sizeof b));
    b = 2;
    list.Append(&item->link, item, undotest::kFreeItem);
    manager().Undo();  // "Second" can be redone
    ASSERT_FALSE(manager().RedoRecords().IsEmpty());
    EXPECT_EQ(undotest::Item::live, 1);  // owned by the redo record

    levels_ = 0;
    manager().Undo();  // "First": undone, not kept
    EXPECT_EQ(a, 1);
    // Redoing "Second" would build on "First", which can no longer be redone, so its records are
    // dropped as well and free the item they own.
    EXPECT_TRUE(manager().RedoRecords().IsEmpty());
    EXPECT_EQ(undotest::Item::live, 0);
    std::string text;
    EXPECT_FALSE(manager().RedoMenuText(text));
}

TEST_F(UndoWithoutRecordingTest, UndoneInsertionIsFreedWhenItCannotBeRedone)
{
    SingleList list;
    auto* item = new undotest::Item(1);
    ASSERT_TRUE(manager().OpenGroup("Insert", 7));
    list.Append(&item->link, item, undotest::kFreeItem);
    levels_ = 0;
    // Undo takes the item out of the list and leaves the record as its owner; the record is not
    // kept for a redo, so it frees the item as it goes.
    manager().Undo();
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(undotest::Item::live, 0);
    EXPECT_TRUE(manager().RedoRecords().IsEmpty());
}

}  // namespace

namespace {

class UndoReserveTest : public undotest::UndoFixture {};

TEST_F(UndoReserveTest, RecordsWhenNoReserveWasEverTakenButNotOnceItIsGivenUp)
{
    ReleaseMemoryReserve();  // as in a program or test that never took one
    EXPECT_FALSE(MemoryReserveGivenUp());
    EXPECT_TRUE(manager().IsRecording());
    ASSERT_TRUE(InitMemoryReserve());
    // Calling the handler directly gives up the reserve without a real shortage. From then on the
    // manager refuses to record until a new reserve is taken.
    ReserveHandler();
    EXPECT_TRUE(MemoryReserveGivenUp());
    EXPECT_FALSE(manager().IsRecording());
    ASSERT_TRUE(InitMemoryReserve());  // a new run
    EXPECT_TRUE(manager().IsRecording());
}

}  // namespace

namespace {

class UndoStackAccountingTest : public undotest::UndoFixture {};

// Records of many sizes over many pages, with old groups dropped from the bottom while new
// ones are pushed on top: every kept group still undoes to the exact bytes.
TEST_F(UndoStackAccountingTest, MixedSizesAcrossPagesUndoExactly)
{
    levels_ = 3;
    // Forty rows of 64 bytes, one for each record size. Within its row a record starts at group %
    // 8, so the largest covers offsets 7 to 46 at most and never reaches the next row.
    std::vector<unsigned char> bytes(64 * 40);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    std::vector<std::vector<unsigned char>> snapshots;
    for (int group = 0; group < 12; ++group) {
        snapshots.push_back(bytes);
        ASSERT_TRUE(manager().OpenGroup("Mixed", -1));
        for (uint16_t size = 1; size <= 40; ++size) {
            unsigned char* cell = &bytes[std::size_t(size - 1) * 64 + std::size_t(group % 8)];
            ASSERT_TRUE(RecordUndo<DataUndo>(cell, size));
            // The amount added runs from 1 to 12 and so is never 0 modulo 256: every byte covered
            // by the record really changes, and one that is not restored shows up.
            for (uint16_t i = 0; i < size; ++i)
                cell[i] = static_cast<unsigned char>(cell[i] + group + 1);
        }
        EXPECT_LE(manager().GroupCount(), 3);
    }
    EXPECT_GE(manager().UndoRecords().PageCount(), 2u);
    for (int undone = 1; undone <= 3; ++undone) {
        manager().Undo();
        // Each snapshot was taken just before its group opened, so the first undo must match
        // snapshots[11], the second snapshots[10] and the third snapshots[9].
        ASSERT_EQ(bytes, snapshots[snapshots.size() - std::size_t(undone)]) << "after undo " << undone;
    }
    std::string text;
    // The nine older groups were dropped along the way, so three undos use up the history.
    EXPECT_FALSE(manager().UndoMenuText(text));
    for (int redone = 3; redone >= 1; --redone)
        manager().Redo();
    // Three redos bring back the final bytes; one undo then lands on the state before the last
    // group, which is snapshots[11].
    manager().Undo();
    EXPECT_EQ(bytes, snapshots.back());
}

}  // namespace

namespace {

std::vector<bool> busySwitches;
// Returns the state that held before the call, as a switch must for its caller to restore it; with
// nothing logged yet that state is false.
bool RecordBusySwitch(bool busy)
{
    // Read before the push, or the function would return the new state instead of the earlier one.
    const bool before = !busySwitches.empty() && busySwitches.back();
    busySwitches.push_back(busy);
    return before;
}

class UndoManagerBusyTest : public undotest::UndoFixture {};

TEST_F(UndoManagerBusyTest, ClearShowsTheBusyPointerThroughItsSwitchAndPutsItBack)
{
    busySwitches.clear();
    manager().Clear();  // no switch: nothing to show
    EXPECT_TRUE(busySwitches.empty());
    manager().SetBusyPointerSwitch(RecordBusySwitch);
    manager().Clear();
    EXPECT_EQ(busySwitches, (std::vector<bool>{true, false}));
}

}  // namespace
