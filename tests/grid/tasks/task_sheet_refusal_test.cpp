// What the task sheet refuses: the task limit from every way of making a task, Insert After
// on the entry row, and deleting tasks with actual resource usage when the user says No.
#include <gtest/gtest.h>

#include "frame/command_ids.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "tests/grid/tasks/task_sheet_fixture.h"

namespace {

using namespace tasksheettest;

// Each test drives the sheet by its commands or by typing, then checks that what was refused left
// the project as it was. The limit test runs four ways of making a task against one full project
// and expects the same text from each. The insert tests cover the entry row and the places around
// a task, and the delete test answers the same question first No, then Yes. Message boxes take
// their reply from the fixture's answer field, so a test sets it before the command that asks.
const char* const kLimitMessage = "Cannot create more than 20000 tasks per project.";

class TaskSheetRefusalTest : public TaskSheetTest {
protected:
    // A project at the limit: 20000 tasks, not scheduled (the sheet needs only the rows).
    Project& FullProject()
    {
        Project& project = NewProject();
        // Numbers run from 1 to 20000, which an int16_t still holds, and each task is appended at
        // the end, so row r shows task r + 1.
        for (int i = 1; i <= kMaxTasksPerProject; ++i) {
            Task* task = new Task(&project);
            task->taskNumber = int16_t(i);
            project.AppendTask(task);
        }
        project.activeTask = project.firstSheet;
        // Its schedule counts as current, so that no command schedules 20000 tasks.
        project.scheduleFlags = 0;
        return project;
    }
};

TEST_F(TaskSheetRefusalTest, AtTheLimitEveryWayOfMakingATaskShowsTheLimitAndMakesNone)
{
    Project& project = FullProject();
    TaskListSheet& sheet = ShowTaskList();
    const int16_t highest = project.highestTaskNumber;
    // Each action returns void, so a failed ASSERT inside one leaves only that action and the
    // loop's checks still run. Rows count from zero: the tasks fill rows 0 to 19999, and the row
    // typed into, 20000, is the entry row.
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"typing in the entry row", [&] { TypeInto(kMaxTasksPerProject, TaskField::TaskName, "One more"); }},
        {"Insert Before",
         [&] {
             ASSERT_TRUE(sheet.SetCurrentCell(3, 0, false));
             (void)sheet.Command(int16_t(buttons::InsertBefore));
         }},
        {"Insert After",
         [&] {
             ASSERT_TRUE(sheet.SetCurrentCell(3, 0, false));
             (void)sheet.Command(int16_t(buttons::InsertAfter));
         }},
        {"a pasted copy of rows",
         [&] {
             SelectRows(0, 1);
             (void)sheet.Command(int16_t(buttons::Copy));
             SelectCell(5, 0);
             (void)sheet.Command(int16_t(buttons::Paste));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        pasteErrors.clear();
        c.act();
        win::user::PumpUntilIdle();
        // A paste reports through the Paste error dialog, the other ways in a message box.
        std::vector<std::string> shown = messages;
        shown.insert(shown.end(), pasteErrors.begin(), pasteErrors.end());
        // Exactly one text across both lists: a refusal reported twice, or not at all, fails here
        // before the first text is read.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], kLimitMessage);
        EXPECT_EQ(project.taskCount, kMaxTasksPerProject);
        // The highest number stays too, so a refused task does not use up a number.
        EXPECT_EQ(project.highestTaskNumber, highest);
        inject::PressKey(win::VK_ESCAPE, 0);
        win::user::PumpUntilIdle();
    }
}

TEST_F(TaskSheetRefusalTest, InsertAfterOnTheEntryRowBeepsAndInsertBeforeThereAppends)
{
    Project& project = ProjectOf(3);
    TaskListSheet& sheet = ShowTaskList();
    // Three tasks fill rows 0 to 2, which makes row 3 the entry row.
    ASSERT_TRUE(sheet.SetCurrentCell(3, 0, false));
    const uint32_t beeps = win::user::MessageBeepCount();
    (void)sheet.Command(int16_t(buttons::InsertAfter));
    EXPECT_EQ(win::user::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(project.taskCount, 3);

    (void)sheet.Command(int16_t(buttons::InsertBefore));
    ASSERT_EQ(project.taskCount, 4);
    EXPECT_EQ(project.lastSheet->taskNumber, 4);
    EXPECT_EQ(project.activeTask, project.lastSheet);
    // Four tasks and the entry row below them.
    EXPECT_EQ(sheet.RowCount(), 5);
    Undo();
    EXPECT_EQ(project.taskCount, 3);
}

TEST_F(TaskSheetRefusalTest, InsertBeforeAndAfterATaskPlaceTheNewTaskAroundIt)
{
    Project& project = ProjectOf(3);
    TaskListSheet& sheet = ShowTaskList();
    ASSERT_TRUE(sheet.SetCurrentCell(1, 0, false));
    (void)sheet.Command(int16_t(buttons::InsertBefore));
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "", "T2", "T3"}));
    // The new task takes row 1 and pushes T2 down to row 2, the row the next insert starts from.
    EXPECT_EQ(sheet.CurrentRow(), 1);
    ASSERT_TRUE(sheet.SetCurrentCell(2, 0, false));
    (void)sheet.Command(int16_t(buttons::InsertAfter));
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "", "T2", "", "T3"}));
    // Insert After moves down onto the new task, which is active.
    EXPECT_EQ(sheet.CurrentRow(), 3);
    // Numbers follow the order of creation, not the place in the sheet: the three tasks have 1 to
    // 3, the first insert took 4 and this one 5.
    EXPECT_EQ(project.activeTask->taskNumber, 5);
    EXPECT_GE(root.Count(8), 2);
    Undo();
    Undo();
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "T2", "T3"}));
}

TEST_F(TaskSheetRefusalTest, DeletingTasksWithActualUsageAsksOnceAndNoDeletesNothing)
{
    Project& project = ProjectOf(4);
    ResourceTable* resources = ResourceTable::Global();
    ASSERT_NE(resources, nullptr);
    auto* worker = new Resource();
    ASSERT_TRUE(resources->Append(worker));
    // Leaves out the first and last tasks, so T2 and T3, the rows selected below, are the ones
    // with an actual start.
    for (Task* t = project.firstSheet->nextInSheet; t && t != project.lastSheet; t = t->nextInSheet) {
        Assignment* a = FindOrAddAssignment(*t, worker);
        ASSERT_NE(a, nullptr);
        a->actualStart = project.startDate;
    }
    TaskListSheet& sheet = ShowTaskList();
    SelectRows(1, 2);
    answer = win::IDNO;
    (void)sheet.Command(int16_t(buttons::Delete));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("actual resource usage"), std::string::npos);
    EXPECT_EQ(project.taskCount, 4);
    EXPECT_EQ(root.Count(10), 0);

    messages.clear();
    answer = win::IDYES;
    SelectRows(1, 2);
    (void)sheet.Command(int16_t(buttons::Delete));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "T4"}));
    EXPECT_EQ(sheet.CurrentRow(), 1);
    EXPECT_STREQ(project.activeTask->taskName.Text(), "T4");
    // The codes are not cleared between the two answers, so this one broadcast covers both: none
    // for No, and one for Yes although two tasks went.
    EXPECT_EQ(root.Count(10), 1);
    Undo();
    EXPECT_EQ(Names(project), (std::vector<std::string>{"T1", "T2", "T3", "T4"}));
}

}  // namespace
