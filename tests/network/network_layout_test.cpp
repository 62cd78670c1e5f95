// Rearrange Network over a real project: columns by depth in precedence order, rows spread in
// the first columns and level with the predecessors after them, unlinked tasks taken out, one
// Undo for all positions, and chains longer than the grid leaving their tail without nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "model/project.h"
#include "model/task.h"
#include "model/project_list.h"
#include "network/network_layout.h"
#include "network/services/install_network_services.h"
#include "network/services/network_view_services.h"
#include "network/node_grid.h"
#include "node_fixture.h"

namespace {

using namespace nodetest;

constexpr int16_t kRows = 500;
constexpr int16_t kColumns = 2000;

class NetworkLayoutTest : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        UndoManager::Instance()->Enable();
    }
    static void Link(Task& predecessor, Task& successor) { ASSERT_EQ(successor.AddPredecessor(&predecessor, 0), 0); }
    static GridCell CellOf(const Task& task) { return GridCell{task.networkColumn, task.networkRow}; }
};

TEST_F(NetworkLayoutTest, AChainLiesOnTheTopRowOneColumnPerTask)
{
    Task& a = AddTask("A");
    Task& b = AddTask("B");
    Task& c = AddTask("C");
    Link(a, b);
    Link(b, c);
    EXPECT_EQ(RearrangeNetwork(*project, kRows, kColumns), 0);
    EXPECT_EQ(CellOf(a), (GridCell{0, 500}));
    EXPECT_EQ(CellOf(b), (GridCell{1, 500}));
    EXPECT_EQ(CellOf(c), (GridCell{2, 500}));
}

TEST_F(NetworkLayoutTest, AStartTaskWithThreeSuccessorsSpreadsThemDownward)
{
    Task& start = AddTask("Start");
    std::vector<Task*> next = {&AddTask("One"), &AddTask("Two"), &AddTask("Three")};
    for (Task* task : next)
        Link(start, *task);
    (void)RearrangeNetwork(*project, kRows, kColumns);
    // Spread height 4: the start wants 501 - (4 - 2), its successors 500, 499 and 497 before
    // normalising lifts the highest node to row 500.
    EXPECT_EQ(CellOf(start), (GridCell{0, 499}));
    EXPECT_EQ(CellOf(*next[0]), (GridCell{1, 500}));
    EXPECT_EQ(CellOf(*next[1]), (GridCell{1, 499}));
    EXPECT_EQ(CellOf(*next[2]), (GridCell{1, 497}));
}

TEST_F(NetworkLayoutTest, ATaskWithoutLinksLeavesTheDiagram)
{
    Task& a = AddTask("A");
    Task& b = AddTask("B");
    Task& alone = AddTask("Alone");
    alone.networkColumn = 7;
    alone.networkRow = 300;
    Link(a, b);
    (void)RearrangeNetwork(*project, kRows, kColumns);
    EXPECT_EQ(CellOf(alone), GridCell{});
    EXPECT_EQ(CellOf(a).column, 0);
}

TEST_F(NetworkLayoutTest, APredecessorMadeAfterItsSuccessorStillStandsLeftOfIt)
{
    // Made in the order C, B, A but linked A -> B -> C.
    Task& c = AddTask("C");
    Task& b = AddTask("B");
    Task& a = AddTask("A");
    Link(a, b);
    Link(b, c);
    (void)RearrangeNetwork(*project, kRows, kColumns);
    EXPECT_EQ(CellOf(a).column, 0);
    EXPECT_EQ(CellOf(b).column, 1);
    EXPECT_EQ(CellOf(c).column, 2);
}

TEST_F(NetworkLayoutTest, OneUndoPutsEveryPositionBack)
{
    Task& a = AddTask("A");
    Task& b = AddTask("B");
    Task& alone = AddTask("Alone");
    Link(a, b);
    a.networkColumn = 10;
    a.networkRow = 20;
    b.networkColumn = 30;
    b.networkRow = 40;
    alone.networkColumn = 50;
    alone.networkRow = 60;
    UndoManager::Instance()->Clear();
    {
        const UndoGroupScope group(4060, 68);
        (void)RearrangeNetwork(*project, kRows, kColumns);
    }
    ASSERT_EQ(CellOf(alone), GridCell{});
    UndoManager::Instance()->Undo();
    EXPECT_EQ(CellOf(a), (GridCell{10, 20}));
    EXPECT_EQ(CellOf(b), (GridCell{30, 40}));
    EXPECT_EQ(CellOf(alone), (GridCell{50, 60}));
}

TEST_F(NetworkLayoutTest, AChainLongerThanTheGridLeavesItsTailWithoutNodesAndCountsIt)
{
    UndoManager::Instance()->DisableAndClear();
    std::vector<Task*> chain;
    for (int i = 0; i < 2100; ++i) {
        chain.push_back(&AddTask(("T" + std::to_string(i)).c_str()));
        if (i > 0)
            Link(*chain[size_t(i - 1)], *chain.back());
    }
    EXPECT_EQ(RearrangeNetwork(*project, kRows, kColumns), 100);
    EXPECT_EQ(CellOf(*chain[1999]), (GridCell{1999, 500}));
    EXPECT_EQ(CellOf(*chain[2000]), GridCell{});
    EXPECT_EQ(CellOf(*chain[2099]), GridCell{});
}

}  // namespace

namespace {

// The entry the frame's Rearrange Network command calls: the active project laid out, and the
// count of tasks left without a node handed back for the command's message.
TEST_F(NetworkLayoutTest, TheInstalledEntryLaysOutTheActiveProjectAndAnswersTheCount)
{
    UndoManager::Instance()->DisableAndClear();
    std::vector<Task*> chain;
    for (int i = 0; i < 5; ++i) {
        chain.push_back(&AddTask(("T" + std::to_string(i)).c_str()));
        if (i > 0)
            Link(*chain[size_t(i - 1)], *chain.back());
    }
    OpenProjects()->active = project;
    InstallNetworkServices();
    EXPECT_EQ(GetNetworkViewServices().rearrangeNetwork(kRows, 3), 2);
    EXPECT_EQ(CellOf(*chain[2]), (GridCell{2, 500}));
    GetNetworkViewServices() = NetworkViewServices{};
}

}  // namespace
