/*
 * Checks the lookups that find tasks, resources, projects, assignments and links from key values.
 * The tests add objects to a plan through the fixture and compare addresses, so an equal copy
 * would not pass. The task and resource lookups also take a number and an id by pointer and empty
 * them when they are already in use; both pointers may be null.
 */
#include "database/imex_key_lookup.h"

#include "import_world.h"
#include "model/link.h"
#include "model/project_fields.h"
#include "model/task_fields.h"
#include "resource/resource_fields.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::ImportTest;

namespace {

using KeyLookup = ImportTest;

TEST_F(KeyLookup, TasksMatchTheirKeyWithoutRegardToCaseTheLastWinning)
{
    AddTask("Design", 1);
    Task& second = AddTask("design", 2);
    AddTask("Build", 3);
    EXPECT_EQ(FindTaskByKey(TaskField::TaskName, "DESIGN", &Plan(), nullptr, nullptr), &second);
    EXPECT_EQ(FindTaskByKey(TaskField::TaskName, "Test", &Plan(), nullptr, nullptr), nullptr);
    // Without a project there are no tasks to search, so even the existing name gives null.
    EXPECT_EQ(FindTaskByKey(TaskField::TaskName, "Build", nullptr, nullptr, nullptr), nullptr);
}

TEST_F(KeyLookup, ANumberOrIdAnotherTaskHasIsEmptied)
{
    Task& design = AddTask("Design", 1);
    Task& build = AddTask("Build", 2);
    build.taskId = "B-1";
    const std::string designId = Text(design, TaskField::TaskId);
    struct Case {
        const char* number;
        std::string id;
        const char* numberAfter;
        std::string idAfter;
    };
    // "B-1" is Build's id and is emptied, while "Z-9" is nobody's and stays. Design's own id is
    // emptied too, although Design is the task found.
    for (const Case& c : {Case{"2", "B-1", "", ""}, Case{"7", "Z-9", "7", "Z-9"}, Case{"1", designId, "", ""},
                          Case{"", "", "", ""}}) {
        // The lookup changes these strings through the pointers, so each case works on its own
        // copies.
        std::string number = c.number;
        std::string id = c.id;
        EXPECT_EQ(FindTaskByKey(TaskField::TaskName, "Design", &Plan(), &number, &id), &design);
        EXPECT_EQ(number, c.numberAfter) << c.number;
        EXPECT_EQ(id, c.idAfter) << c.id;
    }
}

TEST_F(KeyLookup, ResourcesByKeyAndTheirNumbersGuarded)
{
    Resource& ann = AddResource("Ann");
    Resource& bob = AddResource("Bob");
    std::string number = Text(bob, ResourceField::ResNumber);
    std::string id = "no such id";
    // The number is Bob's and is lost although Ann is the match; the id belongs to nobody and
    // stays.
    EXPECT_EQ(FindResourceByKey(ResourceField::ResourceName, "ann", &number, &id), &ann);
    EXPECT_EQ(number, "");
    EXPECT_EQ(id, "no such id");
    EXPECT_EQ(FindResourceByKey(ResourceField::ResourceName, "Cy", nullptr, nullptr), nullptr);
}

TEST_F(KeyLookup, ProjectsAssignmentsAndLinks)
{
    ASSERT_EQ(Plan().SetFieldText(ProjectField::ProjectName, "Plan A", FieldTextMode::Undo), 0);
    EXPECT_EQ(FindProjectByKey(ProjectField::ProjectName, "PLAN a"), &Plan());
    EXPECT_EQ(FindProjectByKey(ProjectField::ProjectName, "other"), nullptr);

    Task& design = AddTask("Design");
    Task& build = AddTask("Build");
    Resource& ann = AddResource("Ann");
    Resource& bob = AddResource("Bob");
    Assignment& a = Assign(build, ann);
    EXPECT_EQ(FindAssignment(build, &ann), &a);
    EXPECT_EQ(FindAssignment(build, &bob), nullptr);
    EXPECT_EQ(FindAssignment(design, &ann), nullptr);
    EXPECT_EQ(FindAssignment(build, nullptr), nullptr);

    ASSERT_EQ(Plan().AddLink(&design, &build, 0), 0);
    // The successor comes first here and the predecessor second, the reverse of AddLink, so
    // exchanged arguments find nothing.
    Link* link = FindLink(build, design);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->predecessor, &design);
    EXPECT_EQ(FindLink(design, build), nullptr);
}

}  // namespace
