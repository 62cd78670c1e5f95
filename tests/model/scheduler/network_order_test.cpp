// Links the number-list order does not follow: a successor that stands before its
// predecessor reads the predecessor's dates of the run before, and a predecessor outside the
// project is read and lowered where it stands.
#include "scheduler_fixture.h"

#include "model/project.h"

#include <memory>

namespace schedtest {
namespace {

class NetworkOrder : public SchedulerFixture {
protected:
    // A finish-to-start link put straight into the successor's list, whatever the order.
    void LinkAround(Task* predecessor, Task* successor)
    {
        auto* link = new Link();
        link->predecessor = predecessor;
        manager().Suspend();
        InsertLink(*successor, link);
        manager().Resume();
    }
};

TEST_F(NetworkOrder, ASuccessorBeforeItsPredecessorTakesThePreviousRunsDates)
{
    Task* a = AddTask("A", Day);      // stands first, follows B
    Task* b = AddTask("B", 2 * Day);  // stands second
    LinkAround(b, a);
    b->schedStart = b->remainingStart = Jan(5, 8);
    b->schedFinish = Jan(5, 12);  // what B held before any run

    Schedule();
    // A read B's dates as they stood; B then found its own. B's own step marks it terminal
    // again: the mark counts the successors that stand after it.
    EXPECT_EQ(a->remainingStart, Jan(5, 13));
    EXPECT_EQ(a->schedFinish, Jan(6, 12));
    EXPECT_EQ(b->schedFinish, Jan(6, 17));
    EXPECT_TRUE(b->Is(TaskOption::Terminal));
    // B's late finish was lowered by A after B's own step, and kept.
    EXPECT_LE(b->lateFinish, a->lateStart);

    Schedule();
    EXPECT_EQ(a->remainingStart, Jan(7, 8));  // B's finish of the first run
    EXPECT_EQ(a->schedFinish, Jan(7, 17));
    EXPECT_LE(b->lateFinish, a->lateStart);

    // Nothing moves any more.
    const DateTime start = a->remainingStart, late = b->lateFinish;
    Schedule();
    EXPECT_EQ(a->remainingStart, start);
    EXPECT_EQ(b->lateFinish, late);
}

TEST_F(NetworkOrder, APredecessorOfAnotherProjectIsReadAndLoweredWhereItStands)
{
    auto other = std::make_unique<Project>();
    other->calendar = &calendar();
    Task* x = new Task(nullptr);
    x->project = other.get();
    other->AppendTask(x);
    x->schedStart = x->remainingStart = Jan(6, 8);
    x->schedFinish = Jan(6, 17);
    x->lateFinish = x->freeFinish = OpenDate;
    x->options |= TaskOption::Terminal;

    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    LinkAround(x, a);
    Schedule();

    EXPECT_EQ(a->remainingStart, Jan(7, 8));
    EXPECT_EQ(b->schedFinish, Jan(9, 17));  // Thursday 8 January is a holiday
    EXPECT_EQ(x->lateFinish, a->lateStart);
    EXPECT_EQ(x->freeFinish, a->remainingStart);
    EXPECT_FALSE(x->Is(TaskOption::Terminal));
    // The other project's task keeps its own dates.
    EXPECT_EQ(x->schedFinish, Jan(6, 17));

    manager().Suspend();
    ClearLinksQuietly(*a);
    other->RemoveTask(nullptr, x);  // frees it, as nothing is recorded
    manager().Resume();
}

}  // namespace
}  // namespace schedtest
