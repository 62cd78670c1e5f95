// Whole-kind records: one field of every record of a kind, and the order of a record list.
#include "core/whole_kind_undo.h"

#include "undo_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A record kind kept in an LSingleList through its first member, the list link.
struct FakeTask {
    SingleListNode link;
    int32_t number = 0;
};

class ByNumber : public LSingleList {
public:
    int Compare(const Node* a, const Node* b) const override
    {
        return reinterpret_cast<const FakeTask*>(a)->number - reinterpret_cast<const FakeTask*>(b)->number;
    }
};

class WholeKindUndoTest : public undotest::UndoFixture {
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        tasks.resize(5);
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            tasks[i].number = int32_t(50 - 10 * i);
            list.Append(&tasks[i].link, nullptr, nullptr);
        }
        theList = &list;
        activeProject = reinterpret_cast<Project*>(&tasks[0]);
        ModelServices& model = GetModelServices();
        model.firstRecord = [](DataRecord*) { return reinterpret_cast<DataRecord*>(theList->Head()); };
        model.nextRecord = [](DataRecord* record) {
            return reinterpret_cast<DataRecord*>(reinterpret_cast<FakeTask*>(record)->link.next);
        };
        model.activeProjectCell = []() { return &activeProject; };
    }
    void TearDown() override
    {
        while (list.Head())
            list.Detach(list.Head());
        UndoFixture::TearDown();
    }

    std::vector<int32_t> Numbers() const
    {
        std::vector<int32_t> numbers;
        for (SingleListNode* node = list.Head(); node; node = node->next)
            numbers.push_back(reinterpret_cast<FakeTask*>(node)->number);
        return numbers;
    }

    DataRecord* Prototype() { return reinterpret_cast<DataRecord*>(&prototype); }

    FakeTask prototype;
    std::vector<FakeTask> tasks;
    ByNumber list;
    static inline ByNumber* theList = nullptr;
    static inline Project* activeProject = nullptr;
};

TEST_F(WholeKindUndoTest, RenumberingIsUndoneAndRedoneWithTheActiveProject)
{
    ASSERT_TRUE(manager().OpenGroup(uint16_t(4062), 3));
    RecordAllObjectsUndo(Prototype(), &prototype.number, uint16_t(sizeof prototype.number));
    int32_t next = 1;
    for (FakeTask& task : tasks)
        task.number = next++;
    activeProject = reinterpret_cast<Project*>(&tasks[3]);
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 3u);  // separator, active project, field

    manager().Undo();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{50, 40, 30, 20, 10}));
    EXPECT_EQ(activeProject, reinterpret_cast<Project*>(&tasks[0]));
    manager().Redo();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(activeProject, reinterpret_cast<Project*>(&tasks[3]));
}

TEST_F(WholeKindUndoTest, ReSortIsUndoneEvenAfterLaterMovesInTheSameGroup)
{
    ASSERT_TRUE(manager().OpenGroup("Sort", 3));
    list.RecordEnds();
    RecordListOrderUndo(Prototype(), &prototype.link, uint16_t(sizeof prototype.link));
    list.Sort();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{10, 20, 30, 40, 50}));
    list.Move(&tasks[0].link, list.Head());  // 50 to the front, recorded
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{50, 10, 20, 30, 40}));

    manager().Undo();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{50, 40, 30, 20, 10}));
    EXPECT_EQ(list.Tail(), &tasks[4].link);
    manager().Redo();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{50, 10, 20, 30, 40}));
    EXPECT_EQ(list.Tail(), &tasks[1].link);
}

TEST_F(WholeKindUndoTest, AKindWithoutRecordsSavesNothing)
{
    while (list.Head())
        list.Detach(list.Head());
    ASSERT_TRUE(manager().OpenGroup("Renumber", 3));
    RecordAllObjectsUndo(Prototype(), &prototype.number, uint16_t(sizeof prototype.number));
    auto* record = static_cast<AllObjectsUndo*>(manager().UndoRecords().Newest());
    EXPECT_EQ(record->RecordCount(), 0u);
    EXPECT_EQ(record->FieldOffset(), offsetof(FakeTask, number));
    manager().Undo();
    EXPECT_TRUE(manager().IsRecording());
}

TEST_F(WholeKindUndoTest, ABlockThatCannotBeHadDropsTheHistory)
{
    ASSERT_TRUE(manager().OpenGroup("Renumber", 3));
    GeneralHeap().SetByteLimit(GeneralHeap().BytesInUse());
    RecordAllObjectsUndo(Prototype(), &prototype.number, uint16_t(sizeof prototype.number));
    GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    EXPECT_FALSE(manager().IsRecording());
}

}  // namespace
