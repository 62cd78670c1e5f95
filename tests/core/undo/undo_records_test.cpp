// Undo records: swapping saved and live state, sizes and names, field edits and marks.
#include "core/undo_records.h"

#include "core/list_undo.h"
#include "core/service_call.h"
#include "resource/services/resource_services.h"
#include "undo_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using undotest::Item;

class UndoRecordsTest : public undotest::UndoFixture {};

TEST_F(UndoRecordsTest, DataUndoOfEightBytesIsInlineAndOfNineUsesAnOwnedBlock)
{
    unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char nine[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    const std::size_t baseline = GeneralHeap().BlocksInUse();
    ASSERT_TRUE(manager().OpenGroup("Bytes", 7));
    const std::size_t blocksBefore = GeneralHeap().BlocksInUse();  // with the first page
    ASSERT_TRUE(RecordUndo<DataUndo>(eight, uint16_t(sizeof eight)));
    auto* inlineRecord = static_cast<DataUndo*>(manager().UndoRecords().Newest());
    EXPECT_TRUE(inlineRecord->SavedInline());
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
    ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
    // Room for nothing more on the general heap: the page has space, the block has none.
    GeneralHeap().SetByteLimit(GeneralHeap().BytesInUse());
    RecordUndo<DataUndo>(big, uint16_t(sizeof big));
    GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    EXPECT_FALSE(manager().IsRecording());
    EXPECT_TRUE(manager().OpenGroup("Next", 7));
}

struct MarkLog {
    static inline std::vector<std::string> marks;
};

TEST_F(UndoRecordsTest, DirtyUndoSetsItsMarksOnUndoAndRedoAlike)
{
    MarkLog::marks.clear();
    ModelServices& model = GetModelServices();
    model.markTaskNeedsSchedule = [](Task*) { MarkLog::marks.push_back("task"); };
    model.markProjectNeedsSchedule = [](Project*, bool full) {
        MarkLog::marks.push_back(full ? "project full" : "project");
    };
    model.markProjectBaselineRangeStale = [](Project*) { MarkLog::marks.push_back("baseline"); };
    int object = 0;
    ASSERT_TRUE(manager().OpenGroup("Mark", 7));
    for (uint16_t kind : {0, 1, 2, 3, 4})
        ASSERT_TRUE(RecordUndo<DirtyUndo>(&object, kind));
    manager().Undo();
    const std::vector<std::string> undone = {"baseline", "project full", "project", "task"};
    EXPECT_EQ(MarkLog::marks, undone);
    MarkLog::marks.clear();
    manager().Redo();
    const std::vector<std::string> redone = {"task", "project", "project full", "baseline"};
    EXPECT_EQ(MarkLog::marks, redone);
}

// Every call of an entry no provider has set is reported by its name.
struct MissingLog {
    static inline std::vector<std::string> names;
    static void Record(const char* name) { names.push_back(name); }
};

TEST_F(UndoRecordsTest, AMarkWithoutItsProviderIsReportedNotSkippedQuietly)
{
    MissingLog::names.clear();
    const MissingServiceReporter saved = SetMissingServiceReporter(MissingLog::Record);
    GetModelServices() = ModelServices{};
    int object = 0;
    ASSERT_TRUE(manager().OpenGroup("Mark", 7));
    for (uint16_t kind : {0, 1, 3})
        ASSERT_TRUE(RecordUndo<DirtyUndo>(&object, kind));
    manager().Undo();
    SetMissingServiceReporter(saved);
    const std::vector<std::string> reported = {"ModelServices.markProjectBaselineRangeStale",
                                               "ModelServices.markProjectNeedsSchedule",
                                               "ModelServices.markTaskNeedsSchedule"};
    EXPECT_EQ(MissingLog::names, reported);
}

// A record kind of one text field, standing in for the model's records.
struct FakeRecord {
    std::string text;
    uint16_t flags = 0;
    int puts = 0;
    int32_t sideEffect = 0;
};

class PutUndoTest : public UndoRecordsTest {
protected:
    void SetUp() override
    {
        UndoRecordsTest::SetUp();
        ModelServices& model = GetModelServices();
        model.fieldText = [](DataRecord* record, uint16_t, char* buffer, int16_t size) {
            std::snprintf(buffer, std::size_t(size), "%s", Fake(record)->text.c_str());
        };
        model.setFieldText = [](DataRecord* record, uint16_t, const char* text, int16_t mode) {
            FakeRecord* fake = Fake(record);
            EXPECT_EQ(mode, kPutModeUndo);
            // A put records its own changes when recording is on; Undo must keep it quiet.
            RecordUndo<DataUndo>(&fake->sideEffect, uint16_t(sizeof fake->sideEffect));
            fake->text = text;
            ++fake->puts;
            return uint16_t(0);
        };
        model.fieldFlags = [](DataRecord* record, uint16_t) { return Fake(record)->flags; };
        model.fieldName = [](DataRecord*, uint16_t fieldId) { return fieldId == 1 ? "Name" : "Other"; };
        model.refreshCode = [](DataRecord*) { return int16_t(0); };
    }
    static FakeRecord* Fake(DataRecord* record) { return reinterpret_cast<FakeRecord*>(record); }
    static DataRecord* Record(FakeRecord& fake) { return reinterpret_cast<DataRecord*>(&fake); }
};

TEST_F(PutUndoTest, UndoAndRedoBringTheTextBackAndRecordNothingElse)
{
    FakeRecord record{"Design"};
    RecordFieldEdit(Record(record), 1);
    record.text = "Build";
    std::string menu;
    manager().UndoMenuText(menu);
    EXPECT_EQ(menu, "&Undo Edit Name\tCTRL+Z");
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 2u);

    manager().Undo();
    EXPECT_EQ(record.text, "Design");
    EXPECT_EQ(manager().RedoRecords().RecordCount(), 2u);  // separator and the put only
    manager().Redo();
    EXPECT_EQ(record.text, "Build");
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 2u);
    manager().Undo();
    EXPECT_EQ(record.text, "Design");
    EXPECT_EQ(record.puts, 3);
    EXPECT_TRUE(manager().IsRecording());
}

TEST_F(PutUndoTest, FieldsWhoseEditsAreNotUndoneAreLeftAlone)
{
    FakeRecord record{"Design"};
    record.flags = 1;
    RecordFieldEdit(Record(record), 1);
    record.text = "Build";
    manager().Undo();
    EXPECT_EQ(record.text, "Build");
    EXPECT_EQ(record.puts, 0);
}

TEST_F(PutUndoTest, TheEditGroupBroadcastsTheKindsRefreshCodeOrNine)
{
    static std::vector<int16_t> codes;
    codes.clear();
    manager().SetChangeBroadcast([](int16_t code, int32_t) { codes.push_back(code); });
    FakeRecord record{"Design"};
    RecordFieldEdit(Record(record), 2);
    manager().Undo();
    GetModelServices().refreshCode = [](DataRecord*) { return int16_t(4); };
    RecordFieldEdit(Record(record), 2);
    manager().Undo();
    EXPECT_EQ(codes, (std::vector<int16_t>{9, 4}));
}

TEST_F(UndoRecordsTest, SeparatorNamesComeFromTheStringTableAndAreCutAtEightyCharacters)
{
    ASSERT_TRUE(manager().OpenGroup(uint16_t(4062), 7));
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
    struct Case {
        std::function<bool()> record;
        const char* name;
    };
    const std::vector<Case> cases = {
        {[&] { return RecordUndo<DataUndo>(&cell, uint16_t(4)); }, "DataUndo"},
        {[&] { return RecordUndo<DirtyUndo>(&cell); }, "DirtyUndo"},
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
        EXPECT_GE(UndoStack::SlotSize(manager().UndoRecords().Newest()->Size()),
                  manager().UndoRecords().Newest()->Size() + 2u);
        manager().Clear();
    }
}

// A collection of object pointers, as the calendar library keeps its calendars.
class Collection : public ObjectCollection {
public:
    void Add(void* object) override { objects.push_back(object); }
    void Detach(void* object) override { std::erase(objects, object); }
    std::vector<void*> objects;
};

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
    ASSERT_TRUE(RecordUndo<BI_IListUndo>(&calendars, calendar, CountAndFreeItem));
    manager().Undo();
    EXPECT_EQ(calendars.objects, std::vector<void*>{calendar});
    manager().Redo();
    EXPECT_TRUE(calendars.objects.empty());
    EXPECT_EQ(freedItems, 0);
    manager().Clear();
    EXPECT_EQ(freedItems, 1);
}

TEST_F(UndoRecordsTest, FreeOwnedObjectCallsTheFreerItWasGiven)
{
    freedItems = 0;
    FreeOwnedObject(new Item(1), CountAndFreeItem);
    EXPECT_EQ(freedItems, 1);
    FreeOwnedObject(nullptr, CountAndFreeItem);
    Item kept(2);
    FreeOwnedObject(&kept, nullptr);  // no freer: owned elsewhere
    EXPECT_EQ(freedItems, 1);
    // A plain block of the current free store.
    const std::size_t blocks = GeneralHeap().BlocksInUse();
    FreeOwnedObject(FreeStore::New(24), FreePlainBlock);
    EXPECT_EQ(GeneralHeap().BlocksInUse(), blocks);
}

}  // namespace
