// A new task's Task ID: one past the seed, moved past every ID another task already holds,
// however many numbers ahead are taken.
#include "model/model_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TaskIdSeed : public modeltest::ModelFixture {
protected:
    // Appends a task holding the given ID, made without its project so that no ID is made.
    void AddTaskWithId(const char* id)
    {
        Task* task = new Task(nullptr);
        task->project = project_;
        task->taskId = id;
        project_->AppendTask(task);
    }

    std::string NewTaskId()
    {
        Task* task = new Task(project_);
        project_->AppendTask(task);
        return task->taskId.Text();
    }
};

TEST_F(TaskIdSeed, SkipsEveryTakenNumberAndOnlyExactDecimalTexts)
{
    struct Case {
        const char* seed;
        std::vector<const char*> held;
        const char* expected;
    };
    const Case cases[] = {
        {"0", {}, "1"},
        {"0", {"1", "2", "4"}, "3"},
        {"3", {"4", "5", "6", "8"}, "7"},
        // Texts that only look like a taken number do not block it.
        {"0", {"01", " 1", "1a", "+1", "-1"}, "1"},
        {"9", {"10", "11", "abc", "12"}, "13"},
        // A seed that is not a number starts from 1.
        {"Q7", {"1"}, "2"},
        {"-5", {}, "1"},
    };
    for (const Case& c : cases) {
        manager().Suspend();
        project_->DeleteAllTasks();
        manager().Resume();
        ASSERT_EQ(project_->firstSheet, nullptr);
        for (const char* id : c.held)
            AddTaskWithId(id);
        project_->highestTaskId = c.seed;
        EXPECT_EQ(NewTaskId(), c.expected) << "seed " << c.seed;
        EXPECT_EQ(std::string(project_->highestTaskId.Text()), c.expected) << "seed " << c.seed;
    }
}

TEST_F(TaskIdSeed, TasksMadeOneAfterAnotherGetDistinctIds)
{
    AddTaskWithId("2");
    AddTaskWithId("3");
    project_->highestTaskId = "0";
    EXPECT_EQ(NewTaskId(), "1");
    EXPECT_EQ(NewTaskId(), "4");
    EXPECT_EQ(NewTaskId(), "5");
}

// Twenty thousand tasks numbered from 1 and a seed left behind them: the new IDs go past the
// whole run (how long that takes is measured in bench/task_creation_bench).
TEST_F(TaskIdSeed, ALongRunOfTakenNumbersIsSkippedWhole)
{
    constexpr int kHeld = 20000;
    for (int i = 1; i <= kHeld; ++i)
        AddTaskWithId(std::to_string(i).c_str());
    project_->highestTaskId = "0";
    EXPECT_EQ(NewTaskId(), std::to_string(kHeld + 1));
    EXPECT_EQ(NewTaskId(), std::to_string(kHeld + 2));
    EXPECT_EQ(std::string(project_->highestTaskId.Text()), std::to_string(kHeld + 2));
}

}  // namespace
