// The link commands on the task-number list: where a new link puts the tasks of the number
// list, and what Undo and Redo make of it.
#include "model/model_test_support.h"

#include "model/link.h"

#include <string>
#include <vector>

namespace {

class LinkCommandsTest : public modeltest::ModelFixture {
protected:
    // Tasks A, B, C ... in that number order.
    void MakeTasks(int count)
    {
        for (int i = 0; i < count; ++i) {
            const char name[2] = {char('A' + i), '\0'};
            tasks_.push_back(AddTask(name));
        }
    }
    Task* T(char name) { return tasks_[std::size_t(name - 'A')]; }

    std::string NumberOrder() const
    {
        std::string names;
        for (const NumberListNode* n = project_->firstNumber; n; n = n->next)
            names += n->task->taskName.Text()[0];
        std::string backwards;
        for (const NumberListNode* n = project_->lastNumber; n; n = n->prev)
            backwards.insert(backwards.begin(), n->task->taskName.Text()[0]);
        EXPECT_EQ(names, backwards) << "the list walked back gives the same order";
        return names;
    }

    // No task keeps the scratch mark the order check sets.
    bool NoTaskMarked() const
    {
        for (const Task* t = project_->firstSheet; t; t = t->nextInSheet) {
            if (t->marks & 0x01)
                return false;
        }
        return true;
    }

    std::vector<Task*> tasks_;
};

// ---- Where a new link puts the number list ----

TEST_F(LinkCommandsTest, ALinkPutsTheNumberListInOrderAndUndoRestoresIt)
{
    struct Case {
        const char* what;
        const char* before;  // links made first, as predecessor-successor pairs
        char predecessor;
        char successor;
        int16_t result;
        const char* order;  // the number list after the link
    };
    const Case cases[] = {
        {"predecessor before", "", 'B', 'F', LinkResult::Linked, "ABCDEFGH"},
        {"predecessor far before", "", 'A', 'H', LinkResult::Linked, "ABCDEFGH"},
        {"neighbours out of order", "", 'E', 'D', LinkResult::Linked, "ABCEDFGH"},
        {"far after, with its own predecessor", "FG", 'G', 'B', LinkResult::Linked, "AFGBCDEH"},
        {"last after first", "", 'H', 'A', LinkResult::Linked, "HABCDEFG"},
        // C, D and E all lead to F: the free successor moves behind F instead.
        {"most of the span leads to it", "CDDEEF", 'F', 'B', LinkResult::Linked, "ACDEFBGH"},
        // A, before the span, counts among the tasks that lead to F.
        {"a task before the span leads to it", "ACCDDF", 'F', 'B', LinkResult::Linked, "ACDFBEGH"},
        {"half of the span leads to it", "CEEF", 'F', 'B', LinkResult::Linked, "ACEFBDGH"},
        {"a circle", "BCCD", 'D', 'B', LinkResult::Refused, "ABCDEFGH"},
        {"a long circle", "BCCDDEEG", 'G', 'B', LinkResult::Refused, "ABCDEFGH"},
        {"a task before itself", "", 'C', 'C', LinkResult::Refused, "ABCDEFGH"},
        {"already linked", "BE", 'B', 'E', LinkResult::AlreadyLinked, "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tasks_.clear();
        manager().Clear();
        testsupport::EmptyProjectOrders(*project_);
        MakeTasks(8);
        for (const char* pair = c.before; *pair; pair += 2)
            ASSERT_EQ(project_->AddLink(T(pair[0]), T(pair[1]), FinishToStart), LinkResult::Linked);
        const std::string before = NumberOrder();
        ASSERT_EQ(before, "ABCDEFGH") << "the links made first keep the order";

        ASSERT_TRUE(manager().OpenGroup("Link", 9));
        EXPECT_EQ(project_->AddLink(T(c.predecessor), T(c.successor), FinishToStart), c.result);
        EXPECT_EQ(NumberOrder(), c.order);
        EXPECT_TRUE(NoTaskMarked());
        if (c.result != LinkResult::Linked)
            continue;
        ASSERT_NE(T(c.successor)->LinkFrom(*T(c.predecessor)), nullptr);
        manager().Undo();
        EXPECT_EQ(NumberOrder(), before);
        EXPECT_EQ(T(c.successor)->LinkFrom(*T(c.predecessor)), nullptr);
        manager().Redo();
        EXPECT_EQ(NumberOrder(), c.order);
        EXPECT_NE(T(c.successor)->LinkFrom(*T(c.predecessor)), nullptr);
    }
    tasks_.clear();
}

TEST_F(LinkCommandsTest, APredecessorOfAnotherProjectIsRefused)
{
    MakeTasks(3);
    Project other;
    Task* stranger = new Task(&other);
    other.AppendTask(stranger);
    EXPECT_EQ(project_->CheckLinkOrder(stranger, T('B')), LinkResult::Refused);
    EXPECT_EQ(NumberOrder(), "ABC");
    delete stranger;
}

}  // namespace
