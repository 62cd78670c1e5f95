// A new task's Task# and Task ID, given through the usual steps (the task made on its project,
// NewTaskNumber, AppendTask): each equals what a walk over the project's tasks gives, after
// deletions, gaps, edits of the fields, renumbering, Undo and Redo, and over twenty thousand
// tasks made one after another.
#include "model/model_test_support.h"

#include "model/field_list.h"
#include "model/task_fields.h"
#include "model/whole_kind_undo_recorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The Task# a walk over the tasks gives: one past the greatest, or the smallest unused from
// 1 when that would pass 32767.
int16_t WalkedTaskNumber(const Project& project)
{
    int16_t highest = 0;
    for (const Task* t = project.firstSheet; t; t = t->nextInSheet)
        highest = t->taskNumber > highest ? t->taskNumber : highest;
    int32_t n = int32_t(highest) + 1;
    if (n > INT16_MAX) {
        auto held = [&](int32_t number) {
            for (const Task* t = project.firstSheet; t; t = t->nextInSheet)
                if (t->taskNumber == number)
                    return true;
            return false;
        };
        n = 1;
        while (n < INT16_MAX && held(n))
            ++n;
    }
    return int16_t(n);
}

// The Task ID a walk per candidate gives: from one past the seed, the first decimal text no
// task holds exactly.
std::string WalkedTaskId(const Project& project)
{
    long next = std::strtol(project.highestTaskId.Text(), nullptr, 10);
    next = next < LONG_MAX ? next + 1 : LONG_MAX;
    if (next < 1)
        next = 1;
    for (;;) {
        char text[24];
        std::snprintf(text, sizeof text, "%ld", next);
        bool taken = false;
        for (const Task* t = project.firstSheet; t && !taken; t = t->nextInSheet)
            taken = TextEquals(t->taskId, text);
        if (!taken || next == LONG_MAX)
            return text;
        ++next;
    }
}

class TaskCreation : public modeltest::ModelFixture {
protected:
    // A task made as the New Task command makes one, in an undo group of its own; its Task#
    // and Task ID are checked against the walks, and so are the seeds the project keeps.
    Task* Create()
    {
        const int16_t number = WalkedTaskNumber(*project_);
        const std::string id = WalkedTaskId(*project_);
        EXPECT_TRUE(manager().OpenGroup("New Task", 9));
        Task* task = new Task(project_);
        task->taskNumber = project_->NewTaskNumber();
        project_->AppendTask(task, false);
        EXPECT_EQ(task->taskNumber, number);
        EXPECT_EQ(task->taskId.Text(), id);
        EXPECT_EQ(project_->highestTaskNumber, number);
        EXPECT_EQ(project_->highestTaskId.Text(), id);
        return task;
    }

    // A task placed with the Task# and Task ID given, as a file reader places it.
    Task* Place(int16_t number, const char* id)
    {
        Task* task = new Task(nullptr);
        task->taskNumber = number;
        task->taskId = id;
        project_->AppendTask(task);
        return task;
    }

    void DeleteInGroup(Task* task)
    {
        ASSERT_TRUE(manager().OpenGroup("Delete Task", 9));
        project_->DeleteTask(task);
    }

    std::vector<int16_t> Numbers() const
    {
        std::vector<int16_t> out;
        for (const Task* t = project_->firstSheet; t; t = t->nextInSheet)
            out.push_back(t->taskNumber);
        return out;
    }
};

TEST_F(TaskCreation, NumbersAfterDeletionsFollowTheTasksLeft)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 6; ++i)
        tasks.push_back(Create());
    // The last one gone, its Task# is given again; its Task ID is not (the seed stays).
    DeleteInGroup(tasks[5]);
    Task* again = Create();
    EXPECT_EQ(again->taskNumber, 6);
    EXPECT_STREQ(again->taskId.Text(), "7");
    // One from the middle and the first: the greatest left decides.
    DeleteInGroup(tasks[2]);
    DeleteInGroup(tasks[0]);
    EXPECT_EQ(Create()->taskNumber, 7);
    // An empty project starts again from 1, the Task IDs from the seed.
    manager().Suspend();
    project_->DeleteAllTasks();
    manager().Resume();
    Task* first = Create();
    EXPECT_EQ(first->taskNumber, 1);
    EXPECT_STREQ(first->taskId.Text(), "9");
}

// Tasks deleted in one walk at the start, in the middle and at the end of the sheet: the
// sheet order and the number list keep the others, in order, and Undo and Redo take the whole
// deletion back and again.
TEST_F(TaskCreation, TasksDeletedInOneWalkLeaveBothOrdersWhole)
{
    for (int i = 0; i < 6; ++i)
        Create();
    const auto numberOrder = [this] {
        std::vector<int16_t> out;
        for (const NumberListNode* node = project_->firstNumber; node; node = node->next)
            out.push_back(node->task->taskNumber);
        return out;
    };
    ASSERT_TRUE(manager().OpenGroup("Delete Task", 9));
    const int32_t gone = project_->DeleteTasksWhere([](const Task& task) {
        return task.taskNumber == 1 || task.taskNumber == 3 || task.taskNumber >= 5;
    });
    EXPECT_EQ(gone, 4);
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{2, 4}));
    EXPECT_EQ(numberOrder(), (std::vector<int16_t>{2, 4}));
    ASSERT_NE(project_->lastSheet, nullptr);
    EXPECT_EQ(project_->lastSheet->taskNumber, 4);
    EXPECT_EQ(project_->taskCount, 2);
    manager().Undo();
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(numberOrder(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(project_->lastSheet->taskNumber, 6);
    manager().Redo();
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{2, 4}));
    EXPECT_EQ(project_->lastSheet->taskNumber, 4);
    // Nothing asked to go: nothing goes.
    EXPECT_EQ(project_->DeleteTasksWhere([](const Task&) { return false; }), 0);
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{2, 4}));
}

TEST_F(TaskCreation, HeldNumbersAndIdsAreSteppedOver)
{
    Place(40, "2");
    Place(3, "3");
    Place(7, "5");
    // Texts that only look like made IDs hold nothing.
    Place(9, "06");
    Place(10, "4a");
    Place(11, "");
    project_->highestTaskId = "1";
    EXPECT_STREQ(Create()->taskId.Text(), "4");
    EXPECT_STREQ(Create()->taskId.Text(), "6");
    EXPECT_EQ(Create()->taskNumber, 43);

    // A Task# written just after the task was placed (as a reader or an import may) counts.
    Task* late = Place(0, "77");
    late->taskNumber = 500;
    EXPECT_EQ(Create()->taskNumber, 501);
    project_->highestTaskId = "75";
    EXPECT_STREQ(Create()->taskId.Text(), "76");
    EXPECT_STREQ(Create()->taskId.Text(), "78");
}

TEST_F(TaskCreation, UndoAndRedoOfCreationsAndDeletions)
{
    Create();
    Create();
    Task* third = Create();
    (void)third;
    // The creation undone: its Task# is free again, its Task ID is not given again.
    manager().Undo();
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{1, 2}));
    Task* replacement = Create();
    EXPECT_EQ(replacement->taskNumber, 3);
    EXPECT_STREQ(replacement->taskId.Text(), "4");

    // A deletion undone brings the task's Task# and Task ID back into use.
    DeleteInGroup(replacement);
    manager().Undo();
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(Create()->taskNumber, 4);

    // Undo the creation of 4 and the task of number 3 again gone by Redo of its deletion.
    manager().Undo();
    manager().Redo();
    manager().Undo();
    DeleteInGroup(replacement);
    manager().Undo();
    manager().Redo();
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(Create()->taskNumber, 3);
}

TEST_F(TaskCreation, EditedNumbersAndIdsCount)
{
    Task* a = Create();
    Create();
    Create();
    // A Task# typed into the field: the next task comes after it.
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    ASSERT_EQ(a->SetFieldText(0, "100", FieldTextMode::Edit), 0);
    EXPECT_EQ(Create()->taskNumber, 101);
    // Its Undo puts the old Task# back.
    manager().Undo();
    manager().Undo();
    EXPECT_EQ(a->taskNumber, 1);
    EXPECT_EQ(Create()->taskNumber, 4);

    ASSERT_STREQ(project_->highestTaskId.Text(), "5");

    // A Task ID typed ahead of the seed in number but not as text ("10" sorts before "5"):
    // the seed stays, and the steps pass over it when they reach it.
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    ASSERT_EQ(a->SetFieldText(1, "10", FieldTextMode::Edit), 0);
    ASSERT_STREQ(project_->highestTaskId.Text(), "5");
    for (int i = 0; i < 4; ++i)
        Create();
    EXPECT_STREQ(Create()->taskId.Text(), "11");
    // Typed away again, the ID is free for the steps.
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    ASSERT_EQ(a->SetFieldText(1, "A", FieldTextMode::Edit), 0);
    project_->highestTaskId = "9";
    EXPECT_STREQ(Create()->taskId.Text(), "10");
}

TEST_F(TaskCreation, TaskNumberChecksSeeTheNumbersAsEdited)
{
    Task* a = Create();
    Task* b = Create();
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    ASSERT_EQ(a->SetFieldText(0, "100", FieldTextMode::Edit), 0);
    // The number typed is held now, the one it replaced is free.
    EXPECT_EQ(b->SetFieldText(0, "100", FieldTextMode::Edit), 1349);
    EXPECT_EQ(b->SetFieldText(0, "1", FieldTextMode::Edit), 0);
    EXPECT_TRUE(project_->HasTaskNumber(100));
    EXPECT_FALSE(project_->HasTaskNumber(2));
    EXPECT_FALSE(project_->HasTaskNumber(100, a));
}

// An import sets every Task# it reads, most of them to the number the task already holds.
TEST_F(TaskCreation, ATaskNumberSetToTheNumberItHoldsLeavesTheChecksRight)
{
    Task* a = Create();
    Task* b = Create();
    ASSERT_EQ(project_->MaxTaskNumber(), 2);
    ASSERT_EQ(b->SetFieldText(0, "2", FieldTextMode::Undo), 0);
    EXPECT_TRUE(project_->HasTaskNumber(2));
    EXPECT_FALSE(project_->HasTaskNumber(2, b));
    EXPECT_EQ(project_->MaxTaskNumber(), 2);
    EXPECT_EQ(a->SetFieldText(0, "2", FieldTextMode::Undo), 1349);
    // A number that differs is still followed.
    ASSERT_EQ(b->SetFieldText(0, "7", FieldTextMode::Undo), 0);
    EXPECT_FALSE(project_->HasTaskNumber(2));
    EXPECT_TRUE(project_->HasTaskNumber(7));
    EXPECT_EQ(project_->MaxTaskNumber(), 7);
    EXPECT_EQ(Create()->taskNumber, 8);
}

// An import line: a task made and placed, then its Task# and Task ID set one after the other
// through the fields, each checked against the others first. The checks about the task itself
// must not count it, those about any other task must.
TEST_F(TaskCreation, ATaskPlacedThenGivenItsKeysFieldByFieldCounts)
{
    Create();
    Task* held = Create();
    ASSERT_TRUE(manager().OpenGroup("Import", 9));
    Task* placed = new Task(project_);
    project_->AppendTask(placed, false);
    // Its own values are free to it; another task's are not.
    EXPECT_EQ(placed->SetFieldText(0, "2", FieldTextMode::Undo), 1349);
    ASSERT_EQ(placed->SetFieldText(0, "40", FieldTextMode::Undo), 0);
    EXPECT_EQ(CheckUnique(*placed, TaskField::TaskId, "2"), FieldMessage::MustBeUnique);
    ASSERT_EQ(placed->SetFieldText(TaskField::TaskId, "X7", FieldTextMode::Undo), 0);
    EXPECT_EQ(placed->SetFieldText(0, "40", FieldTextMode::Undo), 0);
    EXPECT_EQ(CheckUnique(*placed, TaskField::TaskId, "X7"), 0);
    // The next question about another task sees the values it was given, and only those.
    EXPECT_EQ(held->SetFieldText(0, "40", FieldTextMode::Undo), 1349);
    EXPECT_EQ(CheckUnique(*held, TaskField::TaskId, "X7"), FieldMessage::MustBeUnique);
    EXPECT_EQ(CheckUnique(*held, TaskField::TaskId, "3"), 0);
    EXPECT_FALSE(project_->HasTaskNumber(3));
    EXPECT_TRUE(project_->HasTaskNumber(40));
    EXPECT_EQ(project_->MaxTaskNumber(), 40);
    // A second task placed while the first still waits: each sees the other.
    Task* second = new Task(project_);
    project_->AppendTask(second, false);
    EXPECT_EQ(second->SetFieldText(0, "40", FieldTextMode::Undo), 1349);
    ASSERT_EQ(second->SetFieldText(0, "41", FieldTextMode::Undo), 0);
    EXPECT_EQ(placed->SetFieldText(0, "41", FieldTextMode::Undo), 1349);
    // Taken out while it waits, the task holds nothing any more.
    project_->DeleteTask(second);
    EXPECT_FALSE(project_->HasTaskNumber(41));
    EXPECT_EQ(Create()->taskNumber, 41);
}

TEST_F(TaskCreation, EditsUndoneAndRedoneAreSeen)
{
    Task* a = Create();
    Create();
    // Each typed value is a command of its own.
    ASSERT_EQ(a->SetFieldText(0, "100", FieldTextMode::Edit), 0);
    ASSERT_EQ(a->SetFieldText(1, "5", FieldTextMode::Edit), 0);
    EXPECT_EQ(project_->MaxTaskNumber(), 100);
    // Undo puts the old values back behind the fields' backs; the tasks stay as many.
    manager().Undo();
    manager().Undo();
    EXPECT_EQ(a->taskNumber, 1);
    EXPECT_STREQ(a->taskId.Text(), "1");
    EXPECT_EQ(project_->MaxTaskNumber(), 2);
    EXPECT_FALSE(project_->HasTaskNumber(100));
    // And Redo brings the typed ones back.
    manager().Redo();
    manager().Redo();
    EXPECT_EQ(project_->MaxTaskNumber(), 100);
    EXPECT_FALSE(project_->HasTaskNumber(1));
    project_->highestTaskId = "4";
    Task* next = Create();
    EXPECT_EQ(next->taskNumber, 101);
    EXPECT_STREQ(next->taskId.Text(), "6");
}

TEST_F(TaskCreation, TasksTakenAwayBehindTheProjectsBackAreNotCounted)
{
    for (int i = 0; i < 3; ++i)
        Create();
    // The orders emptied and the tasks freed without the project's removal, as a test
    // fixture or a failed read may: the task count no longer matches what was counted.
    manager().Clear();
    testsupport::EmptyProjectOrders(*project_);
    project_->highestTaskId = "0";
    Task* first = Create();
    EXPECT_EQ(first->taskNumber, 1);
    EXPECT_STREQ(first->taskId.Text(), "1");
}

TEST_F(TaskCreation, ARemovedTaskWhoseValuesChangedUnseenMakesEverythingCountedAgain)
{
    Task* a = Create();
    Task* b = Create();
    Create();
    // Written directly, not through the fields: seen when the task written goes.
    a->taskNumber = 50;
    b->taskNumber = 60;
    DeleteInGroup(a);
    EXPECT_EQ(Create()->taskNumber, 61);
}

TEST_F(TaskCreation, RenumberedTasksCountAndSoDoesTheUndoOfRenumbering)
{
    for (int i = 0; i < 4; ++i)
        Create();
    // As the Renumber Tasks command does it: every Task# saved for Undo, then renumbered.
    ASSERT_TRUE(manager().OpenGroup("Renumber", 9));
    Task* prototype = GetPrototypes().taskTemplate;
    RecordAllObjectsUndo(*prototype, &Task::taskNumber);
    project_->Renumber(10, 10);
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{10, 20, 30, 40}));
    EXPECT_EQ(project_->MaxTaskNumber(), 40);
    // Undo puts every number back in place, with as many tasks as before.
    manager().Undo();
    EXPECT_EQ(Numbers(), (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(project_->MaxTaskNumber(), 4);
    manager().Redo();
    EXPECT_EQ(Create()->taskNumber, 41);
}

TEST_F(TaskCreation, PastTheLastTaskNumberTheSmallestFreeOneIsGiven)
{
    Place(32767, "1");
    Place(1, "2");
    Place(2, "3");
    Place(4, "4");
    EXPECT_EQ(Create()->taskNumber, 3);
    EXPECT_EQ(Create()->taskNumber, 5);
    EXPECT_TRUE(project_->HasTaskNumber(5));
    EXPECT_FALSE(project_->HasTaskNumber(6));
    Task* five = project_->lastSheet;
    EXPECT_FALSE(project_->HasTaskNumber(5, five));
}

// Twenty thousand tasks made one after another, each in its own group, are numbered in turn
// (how long that takes is measured in bench/task_creation_bench).
TEST_F(TaskCreation, TwentyThousandTasksOneByOneAreNumberedInTurn)
{
    constexpr int kTasks = 20000;
    for (int i = 0; i < kTasks; ++i) {
        ASSERT_TRUE(manager().OpenGroup("New Task", 9));
        Task* task = new Task(project_);
        task->taskNumber = project_->NewTaskNumber();
        project_->AppendTask(task, false);
    }
    EXPECT_EQ(project_->highestTaskNumber, kTasks);
    EXPECT_EQ(std::string(project_->highestTaskId.Text()), std::to_string(kTasks));
    int expected = 1;
    for (const Task* t = project_->firstSheet; t; t = t->nextInSheet, ++expected) {
        ASSERT_EQ(t->taskNumber, expected);
        ASSERT_EQ(t->taskId.Text(), std::to_string(expected));
    }
    EXPECT_EQ(expected, kTasks + 1);
}

}  // namespace
