// Predecessor links: adding with the circle check, the predecessor fields, removal and undo.
#include "model_test_support.h"

#include "model/link.h"

#include <string>
#include <vector>

namespace {

// Builds small task networks through AddPredecessor and checks the result code, the text of the
// predecessor fields and the order of the number list. Tasks come from the fixture's AddTask,
// which suspends the undo manager, so an Undo here takes back link edits and leaves the tasks in
// place. Tests that undo open a group first, then make the edit. The second fixture reads the
// project's number list, which a new link may reorder.
class LinkTest : public modeltest::ModelFixture {
protected:
    // Field 16 joins the predecessors' task numbers with commas, in the order the links were
    // added.
    std::string Predecessors(Task& task) { return Text(task, 16); }
};

TEST_F(LinkTest, LinksAreAddedOnceAndNeverInACircle)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    EXPECT_EQ(b->AddPredecessor(a, FinishToStart), 0);
    // The pair of tasks decides, not the link type: a second link from A to B gives 1 even as
    // StartToStart.
    EXPECT_EQ(b->AddPredecessor(a, StartToStart), 1) << "already linked";
    EXPECT_EQ(c->AddPredecessor(b, FinishToStart), 0);
    EXPECT_EQ(a->AddPredecessor(c, FinishToStart), 2) << "C leads to A through B";
    EXPECT_EQ(a->AddPredecessor(b, FinishToStart), 2);
    EXPECT_EQ(a->AddPredecessor(a, FinishToStart), 2) << "a task cannot precede itself";
    EXPECT_EQ(c->AddPredecessor(a, FinishToFinish), 0) << "a second path is no circle";
    // The predecessor is the first argument: C before A would close the circle A, B, C, while A
    // before C gives 0 although that link already exists.
    EXPECT_EQ(project_->WouldLoop(c, a), 2);
    EXPECT_EQ(project_->WouldLoop(a, c), 0);
    EXPECT_TRUE(project_->NeedsSchedule());
}

TEST_F(LinkTest, PredecessorFieldsListTheLinks)
{
    Task* a = AddTask("Survey");
    Task* b = AddTask("Excavate");
    Task* c = AddTask("Footings");
    ASSERT_EQ(c->AddPredecessor(a, FinishToStart), 0);
    ASSERT_EQ(c->AddPredecessor(b, StartToStart), 0);
    // FinishToStart adds no suffix. The fixture numbers tasks from 1, so the text here is "1,2SS".
    EXPECT_EQ(Predecessors(*c), std::to_string(a->taskNumber) + "," + std::to_string(b->taskNumber) + "SS");
    EXPECT_EQ(Text(*c, 17), "Survey,Excavate");
    EXPECT_EQ(Predecessors(*a), "");
    EXPECT_EQ(c->FirstPredecessor()->RecordCalendar(), &calendar()) << "the predecessor's calendar";
}

TEST_F(LinkTest, AddedLinkIsUndoneAndRedone)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    ASSERT_TRUE(manager().OpenGroup("Link", 9));
    ASSERT_EQ(b->AddPredecessor(a, FinishToStart), 0);
    manager().Undo();
    EXPECT_EQ(b->FirstPredecessor(), nullptr);
    manager().Redo();
    ASSERT_NE(b->FirstPredecessor(), nullptr);
    EXPECT_EQ(b->FirstPredecessor()->predecessor, a);
}

TEST_F(LinkTest, ClearedAndRemovedLinksComeBackInOrder)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    ASSERT_EQ(c->AddPredecessor(a, FinishToStart), 0);
    ASSERT_EQ(c->AddPredecessor(b, FinishToStart), 0);
    const std::string both = Predecessors(*c);

    ASSERT_TRUE(manager().OpenGroup("Remove", 9));
    EXPECT_TRUE(RemoveLinkTo(*c, *a));
    EXPECT_FALSE(RemoveLinkTo(*c, *a));
    EXPECT_EQ(Predecessors(*c), std::to_string(b->taskNumber));
    // Undo has to put the link back in its old place ahead of B's: the text goes "1,2", "2",
    // "1,2".
    manager().Undo();
    EXPECT_EQ(Predecessors(*c), both);

    ASSERT_TRUE(manager().OpenGroup("Clear", 9));
    ClearLinks(*c, true);
    EXPECT_EQ(c->FirstPredecessor(), nullptr);
    manager().Undo();
    EXPECT_EQ(Predecessors(*c), both);
    manager().Redo();
    EXPECT_EQ(c->FirstPredecessor(), nullptr);
}

}  // namespace

namespace {

class LinkOrderTest : public modeltest::ModelFixture {
protected:
    std::vector<std::string> NumberOrder()
    {
        std::vector<std::string> names;
        for (NumberListNode* node = project_->firstNumber; node; node = node->next)
            names.push_back(node->task->taskName.Text());
        // Walked backwards the list gives the same order.
        std::vector<std::string> backwards;
        for (NumberListNode* node = project_->lastNumber; node; node = node->prev)
            backwards.insert(backwards.begin(), node->task->taskName.Text());
        // EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function
        // returning void.
        EXPECT_EQ(names, backwards);
        return names;
    }
};

TEST_F(LinkOrderTest, PredecessorsComeBeforeTheirSuccessorsInNumberOrder)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    Task* c = AddTask("C");
    Task* d = AddTask("D");
    ASSERT_EQ(c->AddPredecessor(d, FinishToStart), 0);
    EXPECT_EQ(NumberOrder(), (std::vector<std::string>{"A", "B", "D", "C"}));
    // A link into A pulls its predecessor C and C's own predecessor D in front of A.
    ASSERT_TRUE(manager().OpenGroup("Link", 9));
    ASSERT_EQ(a->AddPredecessor(c, FinishToStart), 0);
    EXPECT_EQ(NumberOrder(), (std::vector<std::string>{"D", "C", "A", "B"}));
    // Positions count from zero: D 0, C 1, A 2, B 3.
    EXPECT_EQ(project_->NumberPosition(b), 3);
    // The link from D to C was made before this group opened, so it stays, and D still stands
    // before C.
    manager().Undo();
    EXPECT_EQ(NumberOrder(), (std::vector<std::string>{"A", "B", "D", "C"}));
    EXPECT_EQ(a->FirstPredecessor(), nullptr);
    manager().Redo();
    EXPECT_EQ(NumberOrder(), (std::vector<std::string>{"D", "C", "A", "B"}));
    // Already in order: nothing moves.
    ASSERT_EQ(b->AddPredecessor(a, FinishToStart), 0);
    EXPECT_EQ(NumberOrder(), (std::vector<std::string>{"D", "C", "A", "B"}));
}

}  // namespace
