// The seeds of unique texts kept by the kinds that have one: the project's highest Task ID and
// the resource table's Res ID seed follow the texts accepted, and new records start past them.
#include "resource/assign/assign_fixture.h"

#include "model/field_list.h"

#include <string>

using assigntest::AssignFixture;

namespace {

constexpr int16_t kTaskIdField = 1;
constexpr int16_t kResIdField = 1;

class UniqueSeedTest : public AssignFixture {};

TEST_F(UniqueSeedTest, ATypedTaskIdRaisesTheProjectsSeedAndNewTasksFollowIt)
{
    Task* a = AddTask("A");
    AddTask("B");
    ASSERT_STREQ(project_->highestTaskId.Text(), "2");

    ASSERT_EQ(a->SetFieldText(kTaskIdField, "7", FieldTextMode::Silent), 0);
    EXPECT_STREQ(a->taskId.Text(), "7");
    EXPECT_STREQ(project_->highestTaskId.Text(), "7");
    Task* c = AddTask("C");
    EXPECT_STREQ(c->taskId.Text(), "8");

    // A text below the seed leaves it; a refused one too.
    ASSERT_EQ(a->SetFieldText(kTaskIdField, "10", FieldTextMode::Silent), 0);
    EXPECT_STREQ(project_->highestTaskId.Text(), "8");
    EXPECT_EQ(a->SetFieldText(kTaskIdField, "8", FieldTextMode::Silent), FieldMessage::MustBeUnique);
    EXPECT_STREQ(project_->highestTaskId.Text(), "8");
    EXPECT_STREQ(a->taskId.Text(), "10");
}

TEST_F(UniqueSeedTest, AnAcceptedResIdRaisesTheTablesSeed)
{
    char name[kFieldNameBuffer] = {};
    ann->GetFieldName(kResIdField, name);
    ASSERT_STREQ(name, "Res ID");
    const std::string before = table.IdSeed();
    EXPECT_EQ(CheckUnique(*ann, kResIdField, "ZZ01"), 0);
    EXPECT_STREQ(table.IdSeed(), "ZZ01");
    // Another resource's Res ID is refused and the seed stays.
    EXPECT_EQ(CheckUnique(*ann, kResIdField, bob->resId.Text()), FieldMessage::MustBeUnique);
    EXPECT_STREQ(table.IdSeed(), "ZZ01");
    EXPECT_NE(before, "ZZ01");
    // A new resource's Res ID is made from the seed.
    manager().Suspend();
    Resource* cy = AddResource("Cy", 3);
    manager().Resume();
    EXPECT_STREQ(cy->resId.Text(), "ZZ02");
}

}  // namespace
