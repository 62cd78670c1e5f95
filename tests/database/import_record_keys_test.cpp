#include "database/import_record_keys.h"

#include "database/imex_key_lookup.h"
#include "import_world.h"
#include "model/task_fields.h"
#include "resource/resource_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::ImportTest;

namespace {

class ImportTaskKeysTest : public ImportTest {};

// The index answers what the walk of the project answers, for the key and both guards.
TEST_F(ImportTaskKeysTest, AnswersAsTheWalkOfTheProject)
{
    AddTask("Build", 1);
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
    keys.Refresh(build);
    EXPECT_EQ(keys.Find("Build", nullptr, nullptr), nullptr) << "the old key no longer names it";
    EXPECT_EQ(keys.Find("weld", nullptr, nullptr), &build);

    // A task the index was not told of is found once the project's count shows it.
    Task& paint = AddTask("Paint", 5);
    std::string number = "5";
    EXPECT_EQ(keys.Find("Paint", &number, nullptr), &paint);
    EXPECT_EQ(number, "") << "its Task# is counted too";
}

// Enough tasks for the index's table to grow several times, names shared by several tasks
// and names given up by every task that held them: each name is found as the walk finds it,
// before and after tasks were renamed.
TEST_F(ImportTaskKeysTest, AnswersAsTheWalkForManyTasksAndRenamedOnes)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 300; ++i)
        tasks.push_back(&AddTask(("Step " + std::to_string(i % 200)).c_str(), int16_t(i + 1)));
    ImportTaskKeys keys(Plan(), TaskField::TaskName);
    const auto expectWalkAnswers = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int i = 0; i < 320; ++i) {
            const std::string key = (i % 2 ? "STEP " : "step ") + std::to_string(i);
            ASSERT_EQ(keys.Find(key.c_str(), nullptr, nullptr),
                      FindTaskByKey(TaskField::TaskName, key.c_str(), &Plan(), nullptr, nullptr))
                << key;
        }
    };
    expectWalkAnswers("as made");
    // Both holders of "Step 5" take other names, the later one a name two earlier tasks hold.
    tasks[5]->taskName = "Step 250";
    keys.Refresh(*tasks[5]);
    tasks[205]->taskName = "Step 3";
    keys.Refresh(*tasks[205]);
    expectWalkAnswers("after renaming");
    EXPECT_EQ(keys.Find("Step 5", nullptr, nullptr), nullptr);
    EXPECT_EQ(keys.Find("Step 3", nullptr, nullptr), tasks[205]) << "the last of its three holders";
    // The last holder gives the name up again: the holder before it is the last.
    tasks[205]->taskName = "Step 205";
    keys.Refresh(*tasks[205]);
    EXPECT_EQ(keys.Find("step 3", nullptr, nullptr), tasks[203]);
    expectWalkAnswers("after the last holder left");
    // A name given up comes back.
    tasks[5]->taskName = "Step 5";
    keys.Refresh(*tasks[5]);
    EXPECT_EQ(keys.Find("step 5", nullptr, nullptr), tasks[5]);
}

}  // namespace

namespace {

class ImportResourceKeysTest : public ImportTest {};

// The resource index answers what the walk of the table answers, by each field it indexes,
// for the key and both guards; it follows a resource renamed and told, and one appended
// without being told.
TEST_F(ImportResourceKeysTest, AnswersAsTheWalkOfTheTable)
{
    Resource& crew = AddResource("Crew");
    crew.resId = "R1";
    Resource& later = AddResource("crew");
    later.resId = "R2";
    AddResource("Crane").resId = "C9";
    struct Case {
        int16_t field;
        const char* key;
        std::string number;
        std::string id;
    } cases[] = {
        {ResourceField::ResourceName, "CREW", "2", "R9"}, {ResourceField::ResourceName, "crane", "7", "R1"},
        {ResourceField::ResourceName, "Truck", "3", ""},  {ResourceField::ResourceName, "", "", ""},
        {ResourceField::ResId, "r2", "1", "C9"},          {ResourceField::ResId, "R7", "", "R7"},
        {ResourceField::ResNumber, "3", "3", "R2"},       {ResourceField::ResNumber, nullptr, "4", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key ? c.key : "(none)") + " of field " + std::to_string(c.field));
        ImportResourceKeys keys(Table(), c.field);
        std::string walkedNumber = c.number;
        std::string walkedId = c.id;
        std::string indexedNumber = c.number;
        std::string indexedId = c.id;
        Resource* walked = FindResourceByKey(c.field, c.key, &walkedNumber, &walkedId);
        EXPECT_EQ(keys.Find(c.key, &indexedNumber, &indexedId), walked);
        EXPECT_EQ(indexedNumber, walkedNumber);
        EXPECT_EQ(indexedId, walkedId);
    }

    ImportResourceKeys keys(Table(), ResourceField::ResourceName);
    EXPECT_EQ(keys.Find("CREW", nullptr, nullptr), &later) << "the last resource of the key";
    later.name = "Welders";
    keys.Refresh(later);
    EXPECT_EQ(keys.Find("crew", nullptr, nullptr), &crew) << "the one left holding the name";
    EXPECT_EQ(keys.Find("welders", nullptr, nullptr), &later);
    Resource& truck = AddResource("Truck");
    truck.resId = "T1";
    std::string id = "T1";
    EXPECT_EQ(keys.Find("truck", nullptr, &id), &truck) << "found once the table's count shows it";
    EXPECT_EQ(id, "") << "its Res ID is counted too";
}

// Only the fields a resource stores as typed are indexed.
TEST_F(ImportResourceKeysTest, IndexesOnlyTheStoredKeys)
{
    EXPECT_TRUE(ImportResourceKeys::Indexes(ResourceField::ResNumber));
    EXPECT_TRUE(ImportResourceKeys::Indexes(ResourceField::ResId));
    EXPECT_TRUE(ImportResourceKeys::Indexes(ResourceField::ResourceName));
    EXPECT_FALSE(ImportResourceKeys::Indexes(ResourceField::RbsCode));
    EXPECT_FALSE(ImportResourceKeys::Indexes(-1));
}

}  // namespace
