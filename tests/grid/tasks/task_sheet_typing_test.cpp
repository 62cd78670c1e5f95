// Typing into the Task List as a user does: new tasks from the entry row, field edits, links
// typed as predecessor numbers, refused texts, and each change undone and redone.
#include <gtest/gtest.h>

#include "model/link.h"
#include "tests/grid/tasks/task_sheet_fixture.h"

namespace {

using namespace tasksheettest;

// Drives the sheet through TypeInto with a zero-based row and a field, then checks the model's
// tasks against the text Cell reads back. The entry row's index equals the task count, so in a
// project of five tasks row 5 makes task 6. Undo and Redo act on that same project, and each
// result is read again from the model or the sheet.
TEST_F(TaskSheetTest, ANameTypedIntoTheEntryRowMakesTheNextTaskActiveAndAddsARow)
{
    Project& project = ProjectOf(5);
    TaskListSheet& sheet = ShowTaskList();
    ASSERT_EQ(sheet.RowCount(), 6);
    TypeInto(5, TaskField::TaskName, "Pour slab");
    ASSERT_EQ(project.taskCount, 6);
    ASSERT_NE(project.activeTask, nullptr);
    EXPECT_EQ(project.activeTask->taskNumber, 6);
    EXPECT_STREQ(project.activeTask->taskName.Text(), "Pour slab");
    EXPECT_EQ(sheet.RowCount(), 7);
    EXPECT_EQ(Cell(5, TaskField::TaskName), "Pour slab");
    EXPECT_EQ(Cell(6, TaskField::TaskName), "");
    EXPECT_EQ(root.Count(8), 1);
    EXPECT_FALSE(project.IsSaved());

    Undo();
    EXPECT_EQ(project.taskCount, 5);
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "T2", "T3", "T4", "T5"}));
    Redo();
    EXPECT_EQ(project.taskCount, 6);
    EXPECT_EQ(Names(project).back(), "Pour slab");
}

// A list of names typed down the entry row, each ended by Down, makes a task of each name.
TEST_F(TaskSheetTest, NamesTypedDownTheEntryRowMakeATaskEach)
{
    Project& project = ProjectOf(2);
    TaskListSheet& sheet = ShowTaskList();
    ASSERT_TRUE(sheet.SetCurrentCell(2, ColumnOf(TaskField::TaskName), true));
    win::user::PumpUntilIdle();
    for (const char* name : {"Survey", "Excavate", "Backfill"}) {
        inject::TypeText(name);
        win::user::PumpUntilIdle();
        inject::PressKey(win::VK_DOWN, 0);
        win::user::PumpUntilIdle();
    }
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "T2", "Survey", "Excavate", "Backfill"}));
    EXPECT_EQ(sheet.RowCount(), 6);
    EXPECT_EQ(sheet.CurrentRow(), 5);
    EXPECT_EQ(Cell(5, TaskField::TaskName), "");
}

TEST_F(TaskSheetTest, AnotherColumnOfTheEntryRowMakesTheTaskWithThatFieldSet)
{
    Project& project = ProjectOf(2);
    ShowTaskList();
    TypeInto(2, TaskField::Duration, "3");
    ASSERT_EQ(project.taskCount, 3);
    Task* made = project.lastSheet;
    EXPECT_EQ(made->taskNumber, 3);
    // A bare "3" in the Duration column is taken as days: three times kDayMinutes.
    EXPECT_EQ(made->Duration(), 3 * kDayMinutes);
    EXPECT_EQ(Cell(2, TaskField::TaskName), "");
    Undo();
    EXPECT_EQ(project.taskCount, 2);
    Redo();
    ASSERT_EQ(project.taskCount, 3);
    // The task is fetched anew through lastSheet, because made was taken before the undo removed
    // the task.
    EXPECT_EQ(project.lastSheet->Duration(), 3 * kDayMinutes);
}

TEST_F(TaskSheetTest, APredecessorNumberTypedLinksTheTasksAndMovesTheSuccessor)
{
    Project& project = ProjectOf(3);
    ShowTaskList();
    Task* first = project.firstSheet;
    Task* third = project.lastSheet;
    const DateTime startBefore = third->schedStart;
    // Row 2 holds task 3, while the typed "1" is a task number and not a row index: it names the
    // task on row 0, whose Successors cell then shows "3".
    TypeInto(2, TaskField::Predecessors, "1");
    ASSERT_NE(third->LinkFrom(*first), nullptr);
    // The sheet reschedules on its own broadcast: the successor starts when task 1 is done.
    // (It starts the morning after task 1's day.)
    EXPECT_GT(third->schedStart, startBefore);
    EXPECT_EQ(first->schedFinish, MakeDateTime(1993, 1, 4, 17, 0));
    EXPECT_EQ(third->schedStart, MakeDateTime(1993, 1, 5, 8, 0));
    EXPECT_EQ(Cell(2, TaskField::Predecessors), "1");
    EXPECT_EQ(Cell(0, TaskField::Successors), "3");

    // RecalcIfNeeded follows both the undo and the redo, so that the dates compared belong to the
    // links as they then stand.
    Undo();
    (void)project.RecalcIfNeeded();
    EXPECT_EQ(third->LinkFrom(*first), nullptr);
    EXPECT_EQ(third->schedStart, startBefore);
    Redo();
    (void)project.RecalcIfNeeded();
    EXPECT_NE(third->LinkFrom(*first), nullptr);
    EXPECT_EQ(third->schedStart, MakeDateTime(1993, 1, 5, 8, 0));
}

TEST_F(TaskSheetTest, ARefusedDurationShowsItsMessageAndKeepsTheOldValue)
{
    Project& project = ProjectOf(2);
    TaskListSheet& sheet = ShowTaskList();
    Task* second = project.lastSheet;
    const std::string before = Cell(1, TaskField::Duration);
    TypeInto(1, TaskField::Duration, "abc");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].empty());
    EXPECT_EQ(second->Duration(), kDayMinutes);
    // A refused text sends no code 9, which the accepted name edit in the next test sends at least
    // once.
    EXPECT_EQ(root.Count(9), 0);
    // The cell stays open on the refused text until the user mends or cancels it.
    inject::PressKey(win::VK_ESCAPE, 0);
    win::user::PumpUntilIdle();
    EXPECT_EQ(sheet.CellText(1, ColumnOf(TaskField::Duration)), before);
    EXPECT_EQ(project.taskCount, 2);
}

TEST_F(TaskSheetTest, EditingANameKeepsTheActiveTaskOnTheEditedRowAndUndoPutsTheNameBack)
{
    Project& project = ProjectOf(3);
    ShowTaskList();
    TypeInto(1, TaskField::TaskName, "Frame walls");
    // Row 1 is the second task in sheet order, so the active task must be the one after
    // firstSheet.
    EXPECT_EQ(project.activeTask, project.firstSheet->nextInSheet);
    EXPECT_EQ(Cell(1, TaskField::TaskName), "Frame walls");
    EXPECT_GE(root.Count(9), 1);
    Undo();
    EXPECT_EQ(Cell(1, TaskField::TaskName), "T2");
    Redo();
    EXPECT_EQ(Cell(1, TaskField::TaskName), "Frame walls");
}

}  // namespace
