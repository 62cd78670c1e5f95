// A command's undo group that enters the history only with its first record: a command that is
// cancelled or refused leaves the history, the redo stack and the oldest group as they were.
#include "core/undo_group_scope.h"

#include "undo_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint16_t kRenumberTasks = 4062;
constexpr uint16_t kResourceLeveling = 4077;

class UndoGroupScopeTest : public undotest::UndoFixture {};

TEST_F(UndoGroupScopeTest, ACancelledCommandLeavesEveryGroupAndTheRedoStack)
{
    // At the level limit with something to redo: opening a group at once would push the oldest
    // group out and empty the redo stack before the user even answered the dialog.
    levels_ = 2;
    unlimited_ = 0;
    int32_t a = 0, b = 0, c = 0;
    Change(a, 1, "First");
    Change(b, 1, "Second");
    Change(c, 1, "Third");
    manager().Undo();
    ASSERT_EQ(manager().GroupCount(), 1);
    {
        UndoGroupScope scope(kRenumberTasks, 11);
        EXPECT_TRUE(scope.IsOpen());
        EXPECT_FALSE(scope.ReceivedRecords());
    }
    EXPECT_EQ(manager().GroupCount(), 1);
    EXPECT_EQ(UndoText(), "&Undo Second\tCTRL+Z");
    EXPECT_EQ(RedoText(), "&Redo Third\tCTRL+Y");
    manager().Redo();
    EXPECT_EQ(c, 1);
    manager().Undo();
    manager().Undo();
    EXPECT_EQ(b, 0);
}

TEST_F(UndoGroupScopeTest, AWaitingGroupAlreadyAnswersTheSerialItTakesWithItsFirstRecord)
{
    // Objects record their changed mark once per group by comparing the serial they kept with
    // this one: before the waiting group's first record it must already be the new group's, or
    // an object marked in the group before would skip its mark in this one.
    int32_t cell = 1;
    Change(cell, 2, "First");
    const uint32_t before = manager().GroupSerial();
    uint32_t waiting = 0;
    {
        UndoGroupScope scope(kRenumberTasks, 11);
        waiting = manager().GroupSerial();
        EXPECT_NE(waiting, before);
        ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
        cell = 3;
        EXPECT_EQ(manager().GroupSerial(), waiting);
    }
    {
        // A group given up unused leaves the serial where it was.
        UndoGroupScope scope(kResourceLeveling, 9);
    }
    EXPECT_EQ(manager().GroupSerial(), waiting);
    EXPECT_EQ(manager().GroupCount(), 2);
}

TEST_F(UndoGroupScopeTest, TheFirstRecordOpensTheNamedGroup)
{
    int32_t cell = 5;
    {
        UndoGroupScope scope(kResourceLeveling, 9);
        ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
        cell = 6;
        ASSERT_TRUE(RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell)));
        cell = 7;
        EXPECT_TRUE(scope.ReceivedRecords());
    }
    EXPECT_EQ(manager().GroupCount(), 1);
    EXPECT_EQ(UndoText(), "&Undo Resource Leveling\tCTRL+Z");
    manager().Undo();
    EXPECT_EQ(cell, 5);
    EXPECT_EQ(manager().GroupCount(), 0);
}

TEST_F(UndoGroupScopeTest, AGroupTheCommandOpensItselfTakesOverTheWaitingOne)
{
    int32_t cell = 1;
    {
        UndoGroupScope scope(kRenumberTasks, 11);
        Change(cell, 2, "Edit Duration");
    }
    EXPECT_EQ(manager().GroupCount(), 1);
    EXPECT_EQ(UndoText(), "&Undo Edit Duration\tCTRL+Z");
}

TEST_F(UndoGroupScopeTest, DiscardingAWaitingGroupKeepsTheOlderOne)
{
    // The baseline dialogs discard their group when cancelled; with nothing recorded the group
    // below is not theirs to discard, nor are the records of an older group a refused edit's.
    int32_t cell = 1;
    Change(cell, 2, "Older");
    {
        UndoGroupScope scope(kRenumberTasks, 11);
        manager().DiscardThroughPut();
        manager().DiscardGroup();
    }
    EXPECT_EQ(manager().GroupCount(), 1);
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 2u);
    manager().Undo();
    EXPECT_EQ(cell, 1);
}

TEST_F(UndoGroupScopeTest, NothingIsOpenedWhileNothingIsRecorded)
{
    levels_ = 0;
    unlimited_ = 0;
    UndoGroupScope scope(kRenumberTasks, 11);
    EXPECT_FALSE(scope.IsOpen());
    EXPECT_FALSE(manager().GroupWaiting());
}

TEST_F(UndoGroupScopeTest, AScopeOutlivingTheManagerEndsQuietly)
{
    auto scope = std::make_unique<UndoGroupScope>(kRenumberTasks, 11);
    DestroyManager();
    scope.reset();
}

}  // namespace
