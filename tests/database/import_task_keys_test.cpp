/*
 * Checks the index that finds a project's tasks by key during an import. Its answers are held
 * against FindTaskByKey, the plain walk, including what both leave in the number and id texts. The
 * second test changes the project after the index was built.
 */
#include "database/import_task_keys.h"

#include "database/imex_key_lookup.h"
#include "import_world.h"
#include "model/task_fields.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::ImportTest;

namespace {

class ImportTaskKeysTest : public ImportTest {};

// The index answers what the walk of the project answers, for the key and both guards.
TEST_F(ImportTaskKeysTest, AnswersAsTheWalkOfTheProject)
{
    AddTask("Build", 1);
    // It differs from the first only in case, so both share one key and the later task must win.
    Task& later = AddTask("build", 2);
    Task& paint = AddTask("Paint", 3);
    ImportTaskKeys keys(Plan(), TaskField::TaskName);
    struct Case {
        const char* key;
        std::string number;
        std::string id;
    } cases[] = {{"BUILD", "2", ""}, {"Paint", "7", ""}, {"Ship", "3", ""}, {"", "", ""}, {nullptr, "1", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "(none)");
        // Each search gets its own copies, because a search may change the texts it is handed.
        std::string walkedNumber = c.number;
        std::string walkedId = c.id;
        std::string indexedNumber = c.number;
        std::string indexedId = c.id;
        Task* walked = FindTaskByKey(TaskField::TaskName, c.key, &Plan(), &walkedNumber, &walkedId);
        EXPECT_EQ(keys.Find(c.key, &indexedNumber, &indexedId), walked);
        EXPECT_EQ(indexedNumber, walkedNumber);
        EXPECT_EQ(indexedId, walkedId);
    }
    EXPECT_EQ(keys.Find("build", nullptr, nullptr), &later) << "the last task of the key";
    EXPECT_EQ(keys.Find("paint", nullptr, nullptr), &paint);
}

TEST_F(ImportTaskKeysTest, FollowsARefreshedTaskAndTasksPlacedWithoutIt)
{
    Task& build = AddTask("Build", 1);
    ImportTaskKeys keys(Plan(), TaskField::TaskName);
    ASSERT_EQ(keys.Find("Build", nullptr, nullptr), &build);

    build.taskName = "Weld";
    // The index is told after the name has changed, and must drop the old key as well as add the
    // new one.
    keys.Refresh(build);
    EXPECT_EQ(keys.Find("Build", nullptr, nullptr), nullptr) << "the old key no longer names it";
    EXPECT_EQ(keys.Find("weld", nullptr, nullptr), &build);

    // A task the index was not told of is found once the project's count shows it.
    Task& paint = AddTask("Paint", 5);
    // It equals the new task's number, so the search must empty it.
    std::string number = "5";
    EXPECT_EQ(keys.Find("Paint", &number, nullptr), &paint);
    EXPECT_EQ(number, "") << "its Task# is counted too";
}

}  // namespace
