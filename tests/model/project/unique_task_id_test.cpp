// The uniqueness check of a Task ID answers from the project's key index; each answer is
// compared with a walk over the tasks of the listing project, as the check once made it, for
// every task and a table of texts: duplicate, empty and own IDs, after edits, deletions, Undo,
// Redo and the rows of a paste, with a second project open.
#include "model/model_test_support.h"

#include "model/field_list.h"
#include "model/project_list.h"
#include "model/task_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int16_t kTaskId = TaskField::TaskId;

// Whether a task other than `task` among those that First and Next walk holds the text exactly.
bool WalkFindsOtherHolder(Task& task, const char* text)
{
    for (DataRecord* other = task.First(false); other; other = other->Next(false)) {
        const char* held = static_cast<Task*>(other)->taskId.Text();
        if (other != &task && std::strcmp(held ? held : "", text) == 0)
            return true;
    }
    return false;
}

class UniqueTaskId : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        other_ = new Project();
        OpenProjects()->Add(other_);
        OpenProjects()->active = project_;
        manager().Suspend();
        for (const char* id : {"7", "1", "B"}) {
            Task* task = new Task(nullptr);
            task->taskId = id;
            other_->AppendTask(task);
        }
        manager().Resume();
    }

    void TearDown() override
    {
        manager().Clear();
        OpenProjects()->active = project_;
        OpenProjects()->UnlinkWithoutUndo(other_);
        testsupport::FreeSheetTasks(*other_);
        delete other_;
        ModelFixture::TearDown();
    }

    // A task placed with the Task ID given, as a file reader places it (duplicates included).
    Task* Place(Project& project, const char* id)
    {
        manager().Suspend();
        Task* task = new Task(nullptr);
        task->taskId = id;
        project.AppendTask(task);
        manager().Resume();
        return task;
    }

    // Every task of both projects against the texts any of them holds, their neighbours and
    // the empty text: the check refuses exactly when the walk finds another holder.
    void ExpectCheckAgreesWithWalk(const char* when)
    {
        std::set<std::string> texts = {"", "0", "9", "99", "b", "1 ", " 1", "A"};
        std::vector<Task*> tasks;
        for (Project* project : {project_, other_}) {
            for (Task* t = project->firstSheet; t; t = t->nextInSheet) {
                tasks.push_back(t);
                texts.insert(t->taskId.Text() ? t->taskId.Text() : "");
            }
        }
        int refusals = 0;
        for (Task* task : tasks) {
            for (const std::string& text : texts) {
                const bool walked = WalkFindsOtherHolder(*task, text.c_str());
                refusals += walked ? 1 : 0;
                EXPECT_EQ(CheckUnique(*task, kTaskId, text.c_str()), walked ? FieldMessage::MustBeUnique : 0)
                    << when << ": task \"" << task->taskId.Text() << "\" of "
                    << (task->project == project_ ? "the active" : "the other") << " project, text \"" << text << "\"";
            }
        }
        // The table reaches both answers, so a check that always refused or always accepted fails.
        EXPECT_GT(refusals, 0) << when;
        EXPECT_LT(refusals, int(tasks.size() * texts.size())) << when;
    }

    Project* other_ = nullptr;
};

TEST_F(UniqueTaskId, AnswersAsTheWalkThroughEditsDeletionsUndoAndPaste)
{
    Task* a = Place(*project_, "1");
    Place(*project_, "2");
    Task* duplicate = Place(*project_, "2");
    Task* empty = Place(*project_, "");
    Place(*project_, "A");
    ExpectCheckAgreesWithWalk("as placed");
    // A task's own ID is free to it, but not to another task of the project.
    EXPECT_EQ(CheckUnique(*a, kTaskId, "1"), 0);
    EXPECT_EQ(CheckUnique(*empty, kTaskId, "1"), FieldMessage::MustBeUnique);
    // Texts compare exactly, and the other project's IDs are not the active one's.
    EXPECT_EQ(CheckUnique(*a, kTaskId, "a"), 0);
    EXPECT_EQ(CheckUnique(*a, kTaskId, "7"), 0);

    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    ASSERT_EQ(a->SetFieldText(kTaskId, "9", FieldTextMode::Edit), 0);
    EXPECT_EQ(duplicate->SetFieldText(kTaskId, "9", FieldTextMode::Silent), FieldMessage::MustBeUnique);
    ExpectCheckAgreesWithWalk("after an edit");
    manager().Undo();
    ASSERT_STREQ(a->taskId.Text(), "1");
    ExpectCheckAgreesWithWalk("after its Undo");
    manager().Redo();
    ASSERT_STREQ(a->taskId.Text(), "9");
    ExpectCheckAgreesWithWalk("after its Redo");

    // One of the two holders of "2" deleted: the other may keep it, nobody else may take it.
    ASSERT_TRUE(manager().OpenGroup("Delete Task", 9));
    project_->DeleteTask(duplicate);
    ExpectCheckAgreesWithWalk("after a deletion");
    manager().Undo();
    ExpectCheckAgreesWithWalk("after the deletion's Undo");
    manager().Redo();
    ExpectCheckAgreesWithWalk("after the deletion's Redo");
    manager().Undo();

    // The rows of a paste: new tasks placed, their cells put through the fields.
    ASSERT_TRUE(manager().OpenGroup("Paste", 9));
    Task* pasted = new Task(project_);
    project_->InsertTaskAfter(empty, pasted);
    EXPECT_EQ(pasted->SetFieldText(kTaskId, "A", FieldTextMode::Put), FieldMessage::MustBeUnique);
    ASSERT_EQ(pasted->SetFieldText(kTaskId, "P", FieldTextMode::Put), 0);
    ExpectCheckAgreesWithWalk("after a paste");
    manager().Undo();
    ExpectCheckAgreesWithWalk("after the paste's Undo");
}

TEST_F(UniqueTaskId, TheListingProjectsTasksAreTheOnesChecked)
{
    Task* mine = Place(*project_, "1");
    Place(*project_, "5");
    ExpectCheckAgreesWithWalk("the first project active");
    // "7" is held only in the other project: free while the first lists, taken once the other does.
    EXPECT_EQ(CheckUnique(*mine, kTaskId, "7"), 0);
    OpenProjects()->active = other_;
    EXPECT_EQ(CheckUnique(*mine, kTaskId, "7"), FieldMessage::MustBeUnique);
    // The task's own ID counts there as anyone else's when the other project holds it too.
    EXPECT_EQ(CheckUnique(*mine, kTaskId, "1"), FieldMessage::MustBeUnique);
    EXPECT_EQ(CheckUnique(*mine, kTaskId, "5"), 0);
    ExpectCheckAgreesWithWalk("the other project active");
    // An edit in the listing project while the task's own project is another.
    Task* theirs = other_->firstSheet;
    ASSERT_EQ(theirs->SetFieldText(kTaskId, "8", FieldTextMode::Silent), 0);
    EXPECT_EQ(CheckUnique(*mine, kTaskId, "7"), 0);
    EXPECT_EQ(CheckUnique(*mine, kTaskId, "8"), FieldMessage::MustBeUnique);
    ExpectCheckAgreesWithWalk("after an edit in the other project");
}

TEST_F(UniqueTaskId, AnIdWrittenDirectlyIsSeenOnceTheIndexIsForgotten)
{
    Task* a = Place(*project_, "1");
    Task* b = Place(*project_, "2");
    ExpectCheckAgreesWithWalk("as placed");
    // Written behind the field layer's back, as a file reader or a sort does; such code
    // makes the index count again.
    b->taskId = "3";
    project_->taskKeys.Forget();
    EXPECT_EQ(CheckUnique(*a, kTaskId, "3"), FieldMessage::MustBeUnique);
    EXPECT_EQ(CheckUnique(*a, kTaskId, "2"), 0);
    ExpectCheckAgreesWithWalk("after the direct write");
}

}  // namespace
