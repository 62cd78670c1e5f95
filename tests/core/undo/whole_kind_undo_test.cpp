// Whole-kind records: one field of every record of a kind, and the order of a record list,
// each handed the field of every record.
#include "core/whole_kind_undo.h"

#include "undo_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A record kind kept in an LSingleList through its first member, the list link.
struct FakeTask {
    // The link must stay the first member: the casts between SingleListNode* and FakeTask* here
    // work only while both share one address.
    SingleListNode link;
    int32_t number = 0;
};

class ByNumber : public LSingleList {
public:
    // The sign of the difference gives the order, ascending by number; the subtraction cannot
    // overflow with the small numbers used here.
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
        // Sized once, before any link is taken: the list and the undo records hold addresses
        // inside this vector, so growing it later would leave them dangling.
        tasks.resize(5);
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            // Gives 50, 40, 30, 20, 10, so the starting order is the exact reverse of the sorted
            // one.
            tasks[i].number = int32_t(50 - 10 * i);
            list.Append(&tasks[i].link, nullptr, nullptr);
        }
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

    // The field of every record in list order, as the record layer hands it.
    template <class Field>
    std::vector<void*> FieldOfEvery(Field FakeTask::*field)
    {
        // The pointers lead into the live tasks, so they hold only while the vector is not
        // resized.
        std::vector<void*> fields;
        for (SingleListNode* node = list.Head(); node; node = node->next)
            fields.push_back(&(reinterpret_cast<FakeTask*>(node)->*field));
        return fields;
    }

    std::vector<FakeTask> tasks;
    ByNumber list;
};

TEST_F(WholeKindUndoTest, RenumberingIsUndoneAndRedone)
{
    ASSERT_TRUE(manager().OpenGroup(uint16_t(4062), 3));
    // Recorded before the loop below, because the record has to take the old numbers while they
    // are still there.
    ASSERT_TRUE(RecordUndo<AllObjectsUndo>(FieldOfEvery(&FakeTask::number), uint16_t(sizeof(int32_t))));
    int32_t next = 1;
    for (FakeTask& task : tasks)
        task.number = next++;
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 2u);  // separator, field

    manager().Undo();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{50, 40, 30, 20, 10}));
    manager().Redo();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(WholeKindUndoTest, ReSortIsUndoneEvenAfterLaterMovesInTheSameGroup)
{
    ASSERT_TRUE(manager().OpenGroup("Sort", 3));
    // The order lives in the nodes' links and in the list's own ends; the record on the next line
    // covers only the links, so the ends are recorded separately, and before the sort changes
    // either.
    list.RecordEnds();
    ASSERT_TRUE(RecordUndo<ListOrderUndo>(FieldOfEvery(&FakeTask::link), uint16_t(sizeof(SingleListNode))));
    list.Sort();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{10, 20, 30, 40, 50}));
    list.Move(&tasks[0].link, list.Head());  // 50 to the front, recorded
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{50, 10, 20, 30, 40}));

    manager().Undo();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{50, 40, 30, 20, 10}));
    // The task with 10 was last before the sort, so undo must bring back the tail as well as the
    // links.
    EXPECT_EQ(list.Tail(), &tasks[4].link);
    manager().Redo();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{50, 10, 20, 30, 40}));
    // After sort and move the order is 50, 10, 20, 30, 40, and 40 is the number of the second
    // task.
    EXPECT_EQ(list.Tail(), &tasks[1].link);
}

TEST_F(WholeKindUndoTest, AKindWithoutRecordsSavesNothing)
{
    while (list.Head())
        list.Detach(list.Head());
    ASSERT_TRUE(manager().OpenGroup("Renumber", 3));
    ASSERT_TRUE(RecordUndo<AllObjectsUndo>(FieldOfEvery(&FakeTask::number), uint16_t(sizeof(int32_t))));
    // The record is still added for an empty list, so the newest one can be cast to its type and
    // asked for its counts.
    auto* record = static_cast<AllObjectsUndo*>(manager().UndoRecords().Newest());
    EXPECT_EQ(record->RecordCount(), 0u);
    EXPECT_EQ(record->FieldSize(), sizeof(int32_t));
    manager().Undo();
    EXPECT_TRUE(manager().IsRecording());
}

TEST_F(WholeKindUndoTest, ABlockThatCannotBeHadDropsTheHistory)
{
    ASSERT_TRUE(manager().OpenGroup("Renumber", 3));
    const std::vector<void*> fields = FieldOfEvery(&FakeTask::number);
    // With the limit at what is already in use, the next block asked of the general heap fails;
    // the field pointers are gathered before this.
    GeneralHeap().SetByteLimit(GeneralHeap().BytesInUse());
    RecordUndo<AllObjectsUndo>(fields, uint16_t(sizeof(int32_t)));
    GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
    EXPECT_TRUE(manager().UndoRecords().IsEmpty());
    EXPECT_FALSE(manager().IsRecording());
}

}  // namespace
