// MakeFieldUnique on the Task ID of real tasks: the tasks of the listing project are the
// records it looks at, the project's Task ID seed is stepped as a base-32 number, and the
// task template prototype, which has no project and so no seed, gets a random identifier.
#include "model/field_list.h"
#include "model/task_fields.h"

#include "model/model_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TaskFieldMadeUnique : public modeltest::ModelFixture {
protected:
    Task* Holding(const char* id)
    {
        Task* task = AddTask("held");
        task->taskId = id;
        return task;
    }
};

TEST_F(TaskFieldMadeUnique, TheSeedStepsPastTheIdsOfTheProjectsTasks)
{
    struct Case {
        const char* seed;
        std::vector<const char*> held;
        const char* expected;
    };
    const Case cases[] = {
        {"5", {}, "6"},
        {"5", {"6", "7", "9"}, "8"},
        {"9", {"A", "B"}, "C"},
        // Held in lower case: another text.
        {"9", {"a"}, "A"},
    };
    for (const Case& c : cases) {
        manager().Suspend();
        project_->DeleteAllTasks();
        manager().Resume();
        Task* subject = AddTask("subject");
        for (const char* id : c.held)
            Holding(id);
        project_->highestTaskId = c.seed;
        MakeFieldUnique(*subject, TaskField::TaskId);
        EXPECT_STREQ(subject->taskId.Text(), c.expected) << c.seed;
        EXPECT_STREQ(project_->highestTaskId.Text(), c.expected) << c.seed;
        EXPECT_TRUE(IsValueUnique(*subject, TaskField::TaskId)) << c.seed;
    }
}

TEST_F(TaskFieldMadeUnique, TheTemplatePrototypeGetsARandomIdAndLeavesTheSeed)
{
    Holding("1");
    Holding("2");
    project_->highestTaskId = "2";
    Task* prototype = GetPrototypes().taskTemplate;
    ASSERT_TRUE(prototype->IsTemplatePrototype());
    MakeFieldUnique(*prototype, TaskField::TaskId);
    EXPECT_EQ(prototype->taskId.Length(), 7);
    EXPECT_TRUE(IsValueUnique(*prototype, TaskField::TaskId));
    EXPECT_STREQ(project_->highestTaskId.Text(), "2");
}

}  // namespace
