// The change tree: who a broadcast reaches and in which order, the refresh message, switching
// notifications off, and handlers that destroy nodes or broadcast while a walk is running.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/change_node.h"
#include "core/res_message.h"
#include "core/window_calls.h"
#include "notify_fixture.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace notifytest {
namespace {

using Strings = std::vector<std::string>;

class LoggedNode : public ChangeNode {
public:
    LoggedNode(std::string name, ChangeNode* parent, win::HWND window = 0)
        : ChangeNode(parent, window), name_(std::move(name))
    {}
    LoggedNode(std::string name, AsRoot root, win::HWND window = 0) : ChangeNode(root, window), name_(std::move(name))
    {}

    void Notify(const ChangeRecord& record) override
    {
        records.push_back(record);
        EventLog().push_back("N:" + name_ + " " + std::to_string(record.code));
        if (onNotify)
            onNotify(record);
    }

    std::vector<ChangeRecord> records;
    std::function<void(const ChangeRecord&)> onNotify;

private:
    std::string name_;
};

// The nodes of one test by name; "R" is made as the root.
class Tree {
public:
    LoggedNode& Root(win::HWND window = 0)
    {
        auto& slot = nodes_["R"];
        slot = std::make_unique<LoggedNode>("R", ChangeNode::AsRoot{}, window);
        return *slot;
    }
    LoggedNode& Add(const std::string& name, const std::string& parent, win::HWND window = 0)
    {
        ChangeNode* parentNode = parent.empty() ? nullptr : nodes_.at(parent).get();
        auto& slot = nodes_[name];
        slot = std::make_unique<LoggedNode>(name, parentNode, window);
        return *slot;
    }
    LoggedNode& operator[](const std::string& name) { return *nodes_.at(name); }
    void Destroy(const std::string& name) { nodes_.erase(name); }
    bool Has(const std::string& name) const { return nodes_.count(name) != 0; }
    void DestroyAll()
    {
        // Children first, so that no node outlives the test attached to a dead parent.
        while (!nodes_.empty()) {
            for (auto it = nodes_.begin(); it != nodes_.end(); ++it)
                if (it->second->Children().empty()) {
                    nodes_.erase(it);
                    break;
                }
        }
    }
    ~Tree() { DestroyAll(); }

private:
    std::map<std::string, std::unique_ptr<LoggedNode>> nodes_;
};

using ChangeNodeTest = NotifyFixture;

// R with children A (older) and B (newer); B has a child C.
void BuildSmallTree(Tree& tree)
{
    tree.Root();
    tree.Add("A", "R");
    tree.Add("B", "R");
    tree.Add("C", "B");
}

TEST_F(ChangeNodeTest, BroadcastServesTheSenderFirstThenChildrenBeforeParentsNewestFirst)
{
    struct Case {
        const char* sender;  // "" for none, "X" for a node outside the tree
        Strings served;
    };
    const Case cases[] = {
        {"A", {"N:A 9", "N:C 9", "N:B 9", "N:R 9"}}, {"R", {"N:R 9", "N:C 9", "N:B 9", "N:A 9"}},
        {"C", {"N:C 9", "N:B 9", "N:A 9", "N:R 9"}}, {"X", {"N:X 9", "N:C 9", "N:B 9", "N:A 9", "N:R 9"}},
        {"", {"N:C 9", "N:B 9", "N:A 9", "N:R 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sender);
        Tree tree;
        {
            // X is made before the root exists, so it stays detached.
            LoggedNode outside("X", nullptr);
            BuildSmallTree(tree);
            EXPECT_EQ(outside.Parent(), nullptr);
            EXPECT_FALSE(outside.IsAttached());
            EventLog().clear();
            const std::string sender = c.sender;
            ChangeNode* node = sender.empty() ? nullptr : sender == "X" ? &outside : &tree[sender];
            BroadcastChange(node, 9);
            EXPECT_EQ(EventLog(), c.served);
        }
    }
}

TEST_F(ChangeNodeTest, EveryNodeGetsTheSameRecord)
{
    Tree tree;
    BuildSmallTree(tree);
    BroadcastChange(&tree["C"], 48, 3);
    for (const char* name : {"R", "A", "B", "C"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(tree[name].records.size(), 1u);
        const ChangeRecord& r = tree[name].records[0];
        EXPECT_EQ(r.sender, &tree["C"]);
        EXPECT_EQ(r.code, 48);
        EXPECT_EQ(r.argument, 3);
        EXPECT_EQ(r.value1, 0);
        EXPECT_EQ(r.value2, 0);
        EXPECT_EQ(r.value3, 0);
    }
    BroadcastChange(&tree["A"], 7);
    EXPECT_EQ(tree["R"].records.back().argument, -1);  // no argument given
}

TEST_F(ChangeNodeTest, NullParentMeansTheRootAndChildrenAreListedNewestFirst)
{
    Tree tree;
    LoggedNode& root = tree.Root();
    LoggedNode& a = tree.Add("A", "");
    LoggedNode& b = tree.Add("B", "");
    EXPECT_EQ(ChangeNode::Root(), &root);
    EXPECT_EQ(a.Parent(), &root);
    EXPECT_EQ(root.Children(), (std::vector<ChangeNode*>{&b, &a}));
    // A second root does not take over: it stays outside the tree.
    LoggedNode second("S", ChangeNode::AsRoot{});
    EXPECT_EQ(ChangeNode::Root(), &root);
    EXPECT_FALSE(second.IsAttached());
}

TEST_F(ChangeNodeTest, CodeZeroAndSwitchedOffNotificationsDeliverNothingAndAreNotReplayed)
{
    Tree tree;
    BuildSmallTree(tree);
    BroadcastChange(&tree["A"], 0);
    EXPECT_TRUE(EventLog().empty());

    EXPECT_EQ(SetNotificationsEnabled(0), 1);
    EXPECT_FALSE(NotificationsEnabled());
    BroadcastChange(&tree["A"], 9);
    BroadcastChange(nullptr, 100);
    EXPECT_EQ(SetNotificationsEnabled(1), 0);
    EXPECT_TRUE(EventLog().empty());

    // The scope used around bulk work: off inside, the previous setting after, nested too.
    {
        NotificationsOff off;
        BroadcastChange(&tree["A"], 9);
        {
            NotificationsOff inner;
            EXPECT_FALSE(NotificationsEnabled());
        }
        EXPECT_FALSE(NotificationsEnabled());
    }
    EXPECT_TRUE(NotificationsEnabled());
    EXPECT_TRUE(EventLog().empty());
    BroadcastChange(&tree["A"], 100);
    EXPECT_EQ(EventLog().size(), 4u);
}

TEST_F(ChangeNodeTest, WindowsGetARefreshRightAfterTheirNodeAndNodesWithoutWindowNone)
{
    Tree tree;
    tree.Root(MakeWindow("R"));
    tree.Add("A", "R");  // no window
    tree.Add("B", "R", MakeWindow("B"));
    win::user::PumpUntilIdle();
    EventLog().clear();
    BroadcastChange(&tree["A"], 21);
    // Sent, not posted: everything is there before the broadcast returns.
    EXPECT_EQ(EventLog(), (Strings{"N:A 21", "N:B 21", "U:B", "N:R 21", "U:R"}));
}

TEST_F(ChangeNodeTest, DestroyedNodesAreGoneAndOrphansHearNothing)
{
    Tree tree;
    BuildSmallTree(tree);
    tree.Destroy("A");
    EXPECT_EQ(tree["R"].Children(), (std::vector<ChangeNode*>{&tree["B"]}));
    BroadcastChange(nullptr, 9);
    EXPECT_EQ(EventLog(), (Strings{"N:C 9", "N:B 9", "N:R 9"}));

    // B's child C is left detached when B goes first.
    tree.Destroy("B");
    EXPECT_EQ(tree["C"].Parent(), nullptr);
    EXPECT_FALSE(tree["C"].IsAttached());
    EventLog().clear();
    BroadcastChange(nullptr, 9);
    EXPECT_EQ(EventLog(), (Strings{"N:R 9"}));

    // Without a root nothing but the sender hears a broadcast.
    tree.Destroy("R");
    EXPECT_EQ(ChangeNode::Root(), nullptr);
    EventLog().clear();
    BroadcastChange(&tree["C"], 9);
    EXPECT_EQ(EventLog(), (Strings{"N:C 9"}));
}

// R has children A, B and D (oldest first), B has C: the walk from sender X serves X, then
// D, C, B, A, R. One node's handler destroys a node; the walk goes on without touching it.
TEST_F(ChangeNodeTest, HandlersThatDestroyNodesDuringTheWalk)
{
    struct Case {
        const char* actor;
        const char* victim;
        Strings served;
    };
    const Case cases[] = {
        {"D", "D", {"N:X 9", "N:D 9", "N:C 9", "N:B 9", "N:A 9", "N:R 9"}},  // itself
        {"D", "B", {"N:X 9", "N:D 9", "N:A 9", "N:R 9"}},                    // a sibling not yet served, C cut off
        {"C", "B", {"N:X 9", "N:D 9", "N:C 9", "N:A 9", "N:R 9"}},           // its own parent
        {"B", "D", {"N:X 9", "N:D 9", "N:C 9", "N:B 9", "N:A 9", "N:R 9"}},  // one already served
        {"A", "R", {"N:X 9", "N:D 9", "N:C 9", "N:B 9", "N:A 9"}},           // the root
        {"X", "X", {"N:X 9", "N:D 9", "N:C 9", "N:B 9", "N:A 9", "N:R 9"}},  // the sender itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.actor) + " destroys " + c.victim);
        Tree tree;
        tree.Add("X", "");  // before the root: detached
        tree.Root(MakeWindow("R"));
        tree.Add("A", "R", MakeWindow("A"));
        tree.Add("B", "R", MakeWindow("B"));
        tree.Add("C", "B", MakeWindow("C"));
        tree.Add("D", "R", MakeWindow("D"));
        win::user::PumpUntilIdle();
        const std::string victim = c.victim;
        tree[c.actor].onNotify = [&tree, victim](const ChangeRecord&) {
            // The lambda may live in the node it destroys: keep the name on the stack.
            // A view that closes takes its window with it.
            const std::string name = victim;
            if (!tree.Has(name))
                return;
            const win::HWND window = tree[name].Window();
            tree.Destroy(name);
            if (window)
                win::DestroyWindow(window);
        };
        EventLog().clear();
        BroadcastChange(&tree["X"], 9);
        Strings notified;
        for (const std::string& e : EventLog())
            if (e[0] == 'N')
                notified.push_back(e);
        EXPECT_EQ(notified, c.served);
        // Nothing reached the destroyed node or its window once the actor had run.
        const std::string actorServed = std::string("N:") + c.actor + " 9";
        bool after = false;
        for (const std::string& e : EventLog()) {
            if (after && e.substr(2, 1) == c.victim)
                ADD_FAILURE() << e << " after the node was destroyed";
            if (e == actorServed)
                after = true;
        }
        EXPECT_FALSE(tree.Has(victim));
    }
}

TEST_F(ChangeNodeTest, AWindowThatClosesAnotherViewOnItsRefreshDoesNotBreakTheWalk)
{
    Tree tree;
    tree.Root(MakeWindow("R"));
    tree.Add("A", "R", MakeWindow("A"));
    tree.Add("B", "R", MakeWindow("B"));
    tree.Add("C", "B", MakeWindow("C"));
    win::user::PumpUntilIdle();
    // C's window closes view A (node and window) while it refreshes.
    OnWindowEvent() = [&tree](const std::string& event) {
        if (event != "U:C" || !tree.Has("A"))
            return;
        const win::HWND window = tree["A"].Window();
        tree.Destroy("A");
        win::DestroyWindow(window);
    };
    EventLog().clear();
    BroadcastChange(nullptr, 84);
    EXPECT_EQ(EventLog(), (Strings{"N:C 84", "U:C", "N:B 84", "U:B", "N:R 84", "U:R"}));

    // Painting that closes a view during UpdateWindows is survived the same way.
    tree.Add("D", "R", MakeWindow("D"));
    win::user::PumpUntilIdle();
    OnWindowEvent() = [&tree](const std::string& event) {
        if (event != "P:R" || !tree.Has("D"))
            return;
        const win::HWND window = tree["D"].Window();
        tree.Destroy("D");
        win::DestroyWindow(window);
    };
    for (const char* name : {"R", "B", "C", "D"})
        win::InvalidateRect(tree[name].Window(), nullptr, 1);
    EventLog().clear();
    ChangeNode::UpdateWindows(&tree["R"]);
    EXPECT_EQ(EventLog(), (Strings{"P:R", "P:B", "P:C"}));
}

TEST_F(ChangeNodeTest, ANestedBroadcastRunsToItsEndBeforeTheOuterWalkGoesOn)
{
    Tree tree;
    tree.Root();
    tree.Add("A", "R");
    tree.Add("B", "R");
    tree["B"].onNotify = [&tree](const ChangeRecord& r) {
        if (r.code == 9)
            BroadcastChange(&tree["B"], 10);
    };
    BroadcastChange(&tree["A"], 9);
    EXPECT_EQ(EventLog(), (Strings{"N:A 9", "N:B 9", "N:B 10", "N:A 10", "N:R 10", "N:R 9"}));
}

TEST_F(ChangeNodeTest, ANodeMadeDuringAWalkWaitsForTheNextBroadcast)
{
    Tree tree;
    tree.Root();
    tree.Add("A", "R");
    tree["A"].onNotify = [&tree](const ChangeRecord&) {
        if (!tree.Has("N"))
            tree.Add("N", "R");
    };
    BroadcastChange(nullptr, 3);
    EXPECT_EQ(EventLog(), (Strings{"N:A 3", "N:R 3"}));
    EventLog().clear();
    BroadcastChange(nullptr, 3);
    EXPECT_EQ(EventLog(), (Strings{"N:N 3", "N:A 3", "N:R 3"}));
}

TEST_F(ChangeNodeTest, DirectDeliveryStartsFromAnInitialisedRecord)
{
    ChangeRecord record;
    record.value1 = 5;
    record.value2 = 6;
    record.value3 = 7;
    record.argument = 12;
    InitChangeRecord(record);
    EXPECT_EQ(record.value1, 0);
    EXPECT_EQ(record.value2, 0);
    EXPECT_EQ(record.value3, 0);
    EXPECT_EQ(record.argument, -1);
}

TEST_F(ChangeNodeTest, UpdateWindowsPaintsTheNodesWindowAndItsDescendantsAtOnce)
{
    Tree tree;
    tree.Root(MakeWindow("R"));
    tree.Add("A", "R", MakeWindow("A"));
    tree.Add("B", "R");  // no window of its own
    tree.Add("C", "B", MakeWindow("C"));
    win::user::PumpUntilIdle();
    for (const char* name : {"R", "A", "C"})
        win::InvalidateRect(tree[name].Window(), nullptr, 1);
    EventLog().clear();
    ChangeNode::UpdateWindows(&tree["B"]);
    EXPECT_EQ(EventLog(), (Strings{"P:C"}));
    EventLog().clear();
    ChangeNode::UpdateWindows(&tree["R"]);
    EXPECT_EQ(EventLog(), (Strings{"P:R", "P:A"}));
    EventLog().clear();
    win::user::PumpUntilIdle();  // nothing was left invalid
    EXPECT_EQ(EventLog(), Strings{});
}

// Below the window library nothing reaches a window until the program installs the window
// calls: the tree is still served, a box is not shown and answers 0, the busy pointer is off.
TEST_F(ChangeNodeTest, WithoutTheWindowCallsNodesAreServedButWindowsAndBoxesAreLeftAlone)
{
    const WindowCalls installed = GetWindowCalls();
    GetWindowCalls() = WindowCalls{};
    int boxes = 0;
    const win::MessageBoxHook previousHook =
        win::SetMessageBoxHook([&](win::HWND, const char*, const char*, win::UINT) {
            ++boxes;
            return int16_t(win::IDYES);
        });
    Tree tree;
    tree.Root(MakeWindow("R"));
    tree.Add("A", "R", MakeWindow("A"));
    win::user::PumpUntilIdle();
    win::InvalidateRect(tree["A"].Window(), nullptr, 1);
    EventLog().clear();
    BroadcastChange(&tree["A"], 9);
    ChangeNode::UpdateWindows(&tree["R"]);
    EXPECT_EQ(EventLog(), (Strings{"N:A 9", "N:R 9"}));
    EXPECT_EQ(AskQuestionText("Go on?", win::MB_YESNO), 0);
    ShowInfo(kProductNameId);
    EXPECT_EQ(boxes, 0);
    EXPECT_FALSE(SetMainWindowBusy(true));

    GetWindowCalls() = installed;
    EXPECT_EQ(AskQuestionText("Go on?", win::MB_YESNO), win::IDYES);
    EXPECT_EQ(boxes, 1);
    BroadcastChange(&tree["A"], 10);
    EXPECT_EQ(EventLog().back(), "U:R");
    win::SetMessageBoxHook(previousHook);
}

}  // namespace
}  // namespace notifytest
