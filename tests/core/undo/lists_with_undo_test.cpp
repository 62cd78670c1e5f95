// Lists with undo: every mutator undone, redone and undone again restores the exact order
// and the ownership of the objects (AddressSanitizer catches a double free or a leak).
#include "core/double_list.h"
#include "core/single_list.h"

#include "undo_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using undotest::Ids;
using undotest::Item;

// How a test reaches the node of an item in each list kind, and links without undo.
template <class L>
struct ListKind;

// No tail is used for this list, so Link asks for the predecessor of null, which is the last node.
// On an empty list that is null and the new node becomes the head. With no second pointer to
// verify, CheckShape has nothing to do.
template <>
struct ListKind<SingleList> {
    static SingleListNode* NodeOf(Item* item) { return item ? &item->link : nullptr; }
    static void Link(SingleList& list, Item* item)
    {
        list.InsertAfterNoUndo(list.FindPredecessor(nullptr), &item->link);
    }
    static Item* ItemOf(SingleListNode* node) { return Item::FromLink(node); }
    static void CheckShape(const SingleList&) {}
};

template <>
struct ListKind<LSingleList> {
    // Null has to stay null, because the cases pass null nodes with a meaning of their own and the
    // address of a member needs an object.
    static SingleListNode* NodeOf(Item* item) { return item ? &item->link : nullptr; }
    static void Link(LSingleList& list, Item* item) { list.InsertAfterNoUndo(list.Tail(), &item->link); }
    static Item* ItemOf(SingleListNode* node) { return Item::FromLink(node); }
    // Walks the next pointers from the head and compares the node reached with the stored tail. An
    // empty list must give null for both.
    static void CheckShape(const LSingleList& list)
    {
        SingleListNode* last = list.Head();
        while (last && last->next)
            last = last->next;
        EXPECT_EQ(list.Tail(), last) << "tail is not the last node";
    }
};

// Items carry a separate link for this list kind, so NodeOf and ItemOf use dlink in place of link.
template <>
struct ListKind<DoubleList> {
    static DoubleListNode* NodeOf(Item* item) { return item ? &item->dlink : nullptr; }
    static void Link(DoubleList& list, Item* item) { list.Append(&item->dlink, nullptr, nullptr); }
    static Item* ItemOf(DoubleListNode* node) { return Item::FromDoubleLink(node); }
    // Walks forward and requires each prev to be the node just visited, null for the first. The
    // node visited last must be the stored one, which for an empty list is null.
    static void CheckShape(const DoubleList& list)
    {
        DoubleListNode* previous = nullptr;
        for (DoubleListNode* node = list.First(); node; node = node->next) {
            EXPECT_EQ(node->prev, previous) << "broken back link";
            previous = node;
        }
        EXPECT_EQ(list.Last(), previous) << "last is not the last node";
    }
};

// Removed items are freed with the items' own freer.
constexpr ObjectFreer kItemOwner = undotest::kFreeItem;

// One change to a list, kept as data: change runs while a group is open, and after names the ids
// expected in list order once it is done.
template <class L>
struct ListCase {
    std::string name;
    // items[0..3] hold ids 1 to 4 in the list; extra (id 5) is not in it.
    std::function<void(L& list, Item* const* items, Item* extra)> change;
    std::vector<int> after;
};

template <class L>
class ListUndoTest : public undotest::UndoFixture {
protected:
    using K = ListKind<L>;

    void SetUp() override { UndoFixture::SetUp(); }

    // Applies the change once, then undoes, redoes and undoes it, comparing order and link shape
    // at each stop. Because it ends on an undo, the list holds its four original items again, and
    // an inserted extra is left to the redo records.
    void RunCase(const ListCase<L>& c)
    {
        SCOPED_TRACE(c.name);
        L list;
        Item* items[4];
        for (int i = 0; i < 4; ++i) {
            items[i] = new Item(i + 1);
            // Linked before the group is opened, so Undo cannot take back the setup.
            K::Link(list, items[i]);
        }
        auto* extra = new Item(5);
        // Settled by whether id 5 is in the list after the change: if so the records free it,
        // otherwise the test has to.
        bool extraHandedOver = false;
        const std::vector<int> before = Ids(list);

        ASSERT_TRUE(manager().OpenGroup("Change", 7));
        const int liveBefore = Item::live;
        c.change(list, items, extra);
        // An inserted item belongs to the list and its records from now on.
        for (int id : Ids(list))
            extraHandedOver = extraHandedOver || id == extra->id;
        EXPECT_EQ(Ids(list), c.after);
        EXPECT_EQ(Item::live, liveBefore);  // nothing freed while recorded
        K::CheckShape(list);

        manager().Undo();
        EXPECT_EQ(Ids(list), before);
        K::CheckShape(list);
        manager().Redo();
        EXPECT_EQ(Ids(list), c.after);
        K::CheckShape(list);
        // A second undo shows that the redo left records which can be reversed again.
        manager().Undo();
        EXPECT_EQ(Ids(list), before);
        K::CheckShape(list);

        // Clearing frees what the records own; what is in the list is the test's.
        manager().Clear();
        if (!extraHandedOver)
            delete extra;
        // The items are gathered before any is deleted, because each node lies inside its item and
        // the walk would otherwise read next from freed memory.
        std::vector<Item*> members;
        for (auto* node = First(list); node; node = node->next)
            members.push_back(K::ItemOf(node));
        for (Item* item : members)
            delete item;
        // Zero means that the records and the test together freed all five items; a leftover one
        // would also upset the counts of the next case.
        EXPECT_EQ(Item::live, 0);
    }

    // Gives the three list kinds one name for their first node, as DoubleList calls it First() and
    // the others Head().
    static auto* First(const SingleList& list) { return list.Head(); }
    static auto* First(const LSingleList& list) { return list.Head(); }
    static auto* First(const DoubleList& list) { return list.First(); }
};

// Keeps the case tables short. The list kind cannot be deduced from an Item, so each call names
// it.
template <class L>
auto N(Item* item)
{
    return ListKind<L>::NodeOf(item);
}

// ---- SingleList ----

using SingleListUndoTest = ListUndoTest<SingleList>;

TEST_F(SingleListUndoTest, EveryMutatorIsUndoneAndRedone)
{
    using L = SingleList;
    // A null position has a meaning in these calls: InsertBefore and Move take it as the end,
    // InsertAfter as the front. Moving a node before its own successor must change nothing, though
    // the anchor is a neighbour whose links are touched. Clear empties the list but frees no item.
    const std::vector<ListCase<L>> cases = {
        {"remove middle with its predecessor",
         [](L& l, Item* const* it, Item*) { l.Remove(N<L>(it[1]), N<L>(it[0]), it[1], kItemOwner); },
         {1, 3, 4}},
        {"remove head", [](L& l, Item* const* it, Item*) { l.RemoveNode(N<L>(it[0]), it[0], kItemOwner); }, {2, 3, 4}},
        {"remove last", [](L& l, Item* const* it, Item*) { l.RemoveNode(N<L>(it[3]), it[3], kItemOwner); }, {1, 2, 3}},
        {"append", [](L& l, Item* const*, Item* x) { l.Append(N<L>(x), x, kItemOwner); }, {1, 2, 3, 4, 5}},
        {"insert before third",
         [](L& l, Item* const* it, Item* x) { l.InsertBefore(N<L>(it[2]), N<L>(x), x, kItemOwner); },
         {1, 2, 5, 3, 4}},
        {"insert before null appends",
         [](L& l, Item* const*, Item* x) { l.InsertBefore(nullptr, N<L>(x), x, kItemOwner); },
         {1, 2, 3, 4, 5}},
        {"insert after null prepends",
         [](L& l, Item* const*, Item* x) { l.InsertAfter(nullptr, N<L>(x), x, kItemOwner); },
         {5, 1, 2, 3, 4}},
        {"insert after second",
         [](L& l, Item* const* it, Item* x) { l.InsertAfter(N<L>(it[1]), N<L>(x), x, kItemOwner); },
         {1, 2, 5, 3, 4}},
        {"move head to the end", [](L& l, Item* const* it, Item*) { l.Move(N<L>(it[0]), nullptr); }, {2, 3, 4, 1}},
        {"move last to the front",
         [](L& l, Item* const* it, Item*) { l.Move(N<L>(it[3]), N<L>(it[0])); },
         {4, 1, 2, 3}},
        {"move before its own successor",
         [](L& l, Item* const* it, Item*) { l.Move(N<L>(it[1]), N<L>(it[2])); },
         {1, 2, 3, 4}},
        {"clear", [](L& l, Item* const*, Item*) { l.Clear(); }, {}},
        {"a command of several changes",
         [](L& l, Item* const* it, Item* x) {
             // The ids go 1 3 4, then 4 1 3, then 4 1 3 5, then 4 3 5 1. Later steps rely on the
             // neighbours left by earlier ones, so Undo has to take them back last first.
             l.RemoveNode(N<L>(it[1]), it[1], kItemOwner);
             l.Move(N<L>(it[3]), N<L>(it[0]));
             l.InsertAfter(N<L>(it[2]), N<L>(x), x, kItemOwner);
             l.Move(N<L>(it[0]), nullptr);
         },
         {4, 3, 5, 1}},
    };
    for (const auto& c : cases)
        RunCase(c);
}

TEST_F(SingleListUndoTest, QueriesAndUnlinkWithoutPredecessor)
{
    SingleList list;
    // These items are on the stack, so no call in this test may be given a freer for them.
    Item a(1), b(2), c(3);
    for (Item* item : {&a, &b, &c})
        ListKind<SingleList>::Link(list, item);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(&b.link), 1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    EXPECT_EQ(list.Nth(2), &c.link);
    EXPECT_EQ(list.Nth(3), nullptr);
    EXPECT_EQ(list.FindPredecessor(&a.link), nullptr);
    EXPECT_EQ(list.FindPredecessor(&c.link), &b.link);
    // The predecessor of null is the last node, which is what Link relies on to append.
    EXPECT_EQ(list.FindPredecessor(nullptr), &c.link);
    // Not the head and no predecessor: only the node's next is cleared.
    list.Unlink(nullptr, &b.link);
    EXPECT_EQ(b.link.next, nullptr);
    // a still leads to b, so the list now ends at b and c can no longer be reached from it.
    EXPECT_EQ(a.link.next, &b.link);
    EXPECT_EQ(list.Detach(&a.link), nullptr);
    EXPECT_EQ(list.Head(), &b.link);
}

TEST_F(SingleListUndoTest, RemovalFreesAtOnceWhenNothingIsRecorded)
{
    // With recording off no record can keep the item for a later undo, so RemoveNode has to call
    // the freer itself.
    manager().DisableAndClear();
    SingleList list;
    auto* item = new Item(1);
    list.Append(&item->link, nullptr, nullptr);
    list.RemoveNode(&item->link, item, undotest::kFreeItem);
    EXPECT_EQ(Item::live, 0);
    EXPECT_EQ(list.Head(), nullptr);
}

TEST_F(SingleListUndoTest, RemovedTaskIsFreedOnceWhenTheHistoryIsDiscarded)
{
    SingleList list;
    auto* item = new Item(1);
    list.Append(&item->link, nullptr, nullptr);
    ASSERT_TRUE(manager().OpenGroup("Delete", 3));
    list.RemoveNode(&item->link, item, undotest::kFreeItem);
    // The removed item is out of the list but must stay alive, as an undo would need it.
    // Discarding the history ends that possibility and frees it.
    EXPECT_EQ(Item::live, 1);
    manager().Clear();
    EXPECT_EQ(Item::live, 0);
}

TEST_F(SingleListUndoTest, UndoneRemovalThenDiscardLeavesTheTaskAlive)
{
    SingleList list;
    auto* item = new Item(1);
    list.Append(&item->link, nullptr, nullptr);
    ASSERT_TRUE(manager().OpenGroup("Delete", 3));
    list.RemoveNode(&item->link, item, undotest::kFreeItem);
    manager().Undo();
    // After the undo the item belongs to the list again, so the discarded record must leave it
    // alone and the test deletes it.
    manager().Clear();
    EXPECT_EQ(Item::live, 1);
    EXPECT_EQ(list.Head(), &item->link);
    delete item;
}

TEST_F(SingleListUndoTest, UndoneInsertionIsFreedByTheNextChange)
{
    SingleList list;
    auto* item = new Item(1);
    ASSERT_TRUE(manager().OpenGroup("Insert", 3));
    list.Append(&item->link, item, undotest::kFreeItem);
    // The insertion is taken back, so the item is in no list and is kept only for a redo.
    manager().Undo();
    EXPECT_EQ(Item::live, 1);
    int32_t cell = 0;
    ASSERT_TRUE(manager().OpenGroup("Other", 3));  // empties the redo stack
    // What is recorded here does not matter. Once another change replaces the redo, nothing can
    // bring the item back, so it has to be freed.
    RecordUndo<DataUndo>(&cell, uint16_t(sizeof cell));
    EXPECT_EQ(Item::live, 0);
}

TEST_F(SingleListUndoTest, InsertionWithoutObjectRecordsNothing)
{
    SingleList list;
    Item item(1);
    ASSERT_TRUE(manager().OpenGroup("Insert", 3));
    list.Append(&item.link, nullptr, nullptr);
    EXPECT_EQ(manager().UndoRecords().RecordCount(), 1u);
    // item is destroyed before list, being declared later, so it is detached to leave no pointer
    // to it behind.
    list.Detach(&item.link);
}

// ---- LSingleList ----

using LSingleListUndoTest = ListUndoTest<LSingleList>;

TEST_F(LSingleListUndoTest, EveryMutatorIsUndoneAndRedoneKeepingTheTail)
{
    using L = LSingleList;
    // Most weight lies on changes at either end, where the stored tail can go wrong: RunCase
    // compares it with the real last node after every step. Remove is given a null predecessor for
    // the head, which has none.
    const std::vector<ListCase<L>> cases = {
        {"remove last", [](L& l, Item* const* it, Item*) { l.RemoveNode(N<L>(it[3]), it[3], kItemOwner); }, {1, 2, 3}},
        {"remove head",
         [](L& l, Item* const* it, Item*) { l.Remove(N<L>(it[0]), nullptr, it[0], kItemOwner); },
         {2, 3, 4}},
        {"append", [](L& l, Item* const*, Item* x) { l.Append(N<L>(x), x, kItemOwner); }, {1, 2, 3, 4, 5}},
        {"insert before null appends",
         [](L& l, Item* const*, Item* x) { l.InsertBefore(nullptr, N<L>(x), x, kItemOwner); },
         {1, 2, 3, 4, 5}},
        {"insert before head",
         [](L& l, Item* const* it, Item* x) { l.InsertBefore(N<L>(it[0]), N<L>(x), x, kItemOwner); },
         {5, 1, 2, 3, 4}},
        {"insert after tail",
         [](L& l, Item* const* it, Item* x) { l.InsertAfter(N<L>(it[3]), N<L>(x), x, kItemOwner); },
         {1, 2, 3, 4, 5}},
        {"insert after null prepends",
         [](L& l, Item* const*, Item* x) { l.InsertAfter(nullptr, N<L>(x), x, kItemOwner); },
         {5, 1, 2, 3, 4}},
        {"move tail to the front",
         [](L& l, Item* const* it, Item*) { l.Move(N<L>(it[3]), N<L>(it[0])); },
         {4, 1, 2, 3}},
        {"move head to the end", [](L& l, Item* const* it, Item*) { l.Move(N<L>(it[0]), nullptr); }, {2, 3, 4, 1}},
        {"clear", [](L& l, Item* const*, Item*) { l.Clear(); }, {}},
        {"several",
         [](L& l, Item* const* it, Item* x) {
             // The ids go 1 2 3 4 5, then 1 2 3 5, then 1 5 2 3. The tail moves from 4 to 5 and in
             // the end to 3, which was never moved itself.
             l.Append(N<L>(x), x, kItemOwner);
             l.RemoveNode(N<L>(it[3]), it[3], kItemOwner);
             l.Move(N<L>(x), N<L>(it[1]));
         },
         {1, 5, 2, 3}},
    };
    for (const auto& c : cases)
        RunCase(c);
}

TEST_F(LSingleListUndoTest, RemovingTheOnlyNodeEmptiesBothEndsAndUndoRestoresThem)
{
    LSingleList list;
    auto* item = new Item(1);
    list.Append(&item->link, nullptr, nullptr);
    ASSERT_TRUE(manager().OpenGroup("Delete", 3));
    list.RemoveNode(&item->link, item, undotest::kFreeItem);
    // A single node is head and tail at once, so its removal must clear both pointers and the undo
    // must set both again.
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
    manager().Undo();
    EXPECT_EQ(list.Head(), &item->link);
    EXPECT_EQ(list.Tail(), &item->link);
    manager().Clear();
    delete item;
}

// Accepts items with odd ids; orders by id / 10.
class OddTens : public LSingleList {
public:
    // The cast only satisfies FromLink, which takes a node that is not const; the item is just
    // read.
    bool Accept(const Node* node) const override { return Item::FromLink(const_cast<Node*>(node))->id % 2 == 1; }
    int Compare(const Node* a, const Node* b) const override
    {
        // Integer division drops the last digit, so 31 and 33 compare equal. Such ties are what
        // show whether a sort is stable.
        return Item::FromLink(const_cast<Node*>(a))->id / 10 - Item::FromLink(const_cast<Node*>(b))->id / 10;
    }
};

TEST_F(LSingleListUndoTest, AcceptedNodesAndTheCachedWalk)
{
    OddTens list;
    std::vector<Item> items;
    items.reserve(6);
    for (int id : {1, 2, 3, 4, 5, 7})
        items.emplace_back(id);
    // The list points into the vector, so linking starts only when all items are in it and none
    // can move any more.
    for (Item& item : items)
        list.Append(&item.link, nullptr, nullptr);
    EXPECT_EQ(list.AcceptedCount(), 4);
    EXPECT_EQ(list.AcceptedIndexOf(&items[3].link), 2);  // id 4: after 1 and 3
    EXPECT_EQ(list.AcceptedIndexOf(nullptr), -1);
    // Of the accepted ids 1, 3, 5 and 7, index 2 is 5, and index 4 lies past the end and gives
    // null.
    EXPECT_EQ(list.NthAcceptedFrom(list.Head(), 2), &items[4].link);
    EXPECT_EQ(list.NthAcceptedFrom(list.Head(), 4), nullptr);
    // A cached pair before n continues from it; one past n starts from the head again.
    EXPECT_EQ(list.NthAccepted(3, 2, &items[4].link), &items[5].link);
    EXPECT_EQ(list.NthAccepted(1, 3, &items[5].link), &items[2].link);
    EXPECT_EQ(list.NthAccepted(0, 0, nullptr), &items[0].link);
    // The items are destroyed before the list, so they are detached first.
    while (list.Head())
        list.Detach(list.Head());
}

TEST_F(LSingleListUndoTest, SortIsStableAndARecordedSortIsUndone)
{
    OddTens list;
    std::vector<Item> items;
    items.reserve(6);
    for (int id : {31, 12, 33, 11, 25, 14})
        items.emplace_back(id);
    for (Item& item : items)
        list.Append(&item.link, nullptr, nullptr);
    list.Sort();
    // The tens are 3 1 3 1 2 1. Items with equal tens keep their order of arrival: 12, 11, 14,
    // then 25, then 31 and 33.
    EXPECT_EQ(Ids(list), (std::vector<int>{12, 11, 14, 25, 31, 33}));
    // items[2] is id 33. Before the sort id 14 was last, so Sort has to renew the stored tail too.
    EXPECT_EQ(list.Tail(), &items[2].link);

    LSingleList plain;  // Compare always 0: the order stays
    // An item has one link of this kind and can be in only one such list at a time, so it leaves
    // the first list before joining the other.
    for (Item& item : items)
        list.Detach(&item.link);
    for (Item& item : items)
        plain.Append(&item.link, nullptr, nullptr);
    plain.Sort();
    EXPECT_EQ(Ids(plain), (std::vector<int>{31, 12, 33, 11, 25, 14}));
    while (plain.Head())
        plain.Detach(plain.Head());
}

TEST_F(LSingleListUndoTest, AppendChainWalksTheTailToTheRunsEnd)
{
    LSingleList list;
    Item a(1), b(2), c(3);
    list.Append(&a.link, nullptr, nullptr);
    // b and c are joined by hand before either is in the list. AppendChain is given only b, so it
    // must follow next to find c as the new tail.
    b.link.next = &c.link;
    list.AppendChain(&b.link);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.Tail(), &c.link);
    while (list.Head())
        list.Detach(list.Head());
}

// ---- DoubleList ----

using DoubleListUndoTest = ListUndoTest<DoubleList>;

TEST_F(DoubleListUndoTest, EveryMutatorIsUndoneAndRedone)
{
    using L = DoubleList;
    // Remove needs no predecessor here, since each node knows its own. In exchange every change
    // must keep prev, next and both ends in step, which RunCase verifies after each undo and redo.
    const std::vector<ListCase<L>> cases = {
        {"remove middle", [](L& l, Item* const* it, Item*) { l.Remove(N<L>(it[1]), it[1], kItemOwner); }, {1, 3, 4}},
        {"remove first", [](L& l, Item* const* it, Item*) { l.Remove(N<L>(it[0]), it[0], kItemOwner); }, {2, 3, 4}},
        {"remove last", [](L& l, Item* const* it, Item*) { l.Remove(N<L>(it[3]), it[3], kItemOwner); }, {1, 2, 3}},
        {"append", [](L& l, Item* const*, Item* x) { l.Append(N<L>(x), x, kItemOwner); }, {1, 2, 3, 4, 5}},
        {"insert after last",
         [](L& l, Item* const* it, Item* x) { l.InsertAfter(N<L>(it[3]), N<L>(x), x, kItemOwner); },
         {1, 2, 3, 4, 5}},
        {"insert after second",
         [](L& l, Item* const* it, Item* x) { l.InsertAfter(N<L>(it[1]), N<L>(x), x, kItemOwner); },
         {1, 2, 5, 3, 4}},
        {"insert before first",
         [](L& l, Item* const* it, Item* x) { l.InsertBefore(N<L>(it[0]), N<L>(x), x, kItemOwner); },
         {5, 1, 2, 3, 4}},
        {"insert before null appends",
         [](L& l, Item* const*, Item* x) { l.InsertBefore(nullptr, N<L>(x), x, kItemOwner); },
         {1, 2, 3, 4, 5}},
        {"move first to the end", [](L& l, Item* const* it, Item*) { l.Move(N<L>(it[0]), nullptr); }, {2, 3, 4, 1}},
        {"move last before second",
         [](L& l, Item* const* it, Item*) { l.Move(N<L>(it[3]), N<L>(it[1])); },
         {1, 4, 2, 3}},
        {"move before its own successor",
         [](L& l, Item* const* it, Item*) { l.Move(N<L>(it[2]), N<L>(it[3])); },
         {1, 2, 3, 4}},
        {"several",
         [](L& l, Item* const* it, Item* x) {
             // The ids go 2 3 4, then 2 5 3 4, then 2 4 5 3. The last move uses the node inserted
             // one step before as its anchor, so redo depends on the steps being repeated in
             // order.
             l.Remove(N<L>(it[0]), it[0], kItemOwner);
             l.InsertBefore(N<L>(it[2]), N<L>(x), x, kItemOwner);
             l.Move(N<L>(it[3]), N<L>(x));
         },
         {2, 4, 5, 3}},
    };
    for (const auto& c : cases)
        RunCase(c);
}

TEST_F(DoubleListUndoTest, RemovalUndoneTwiceKeepsOneNodeAtItsPlace)
{
    DoubleList list;
    Item* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = new Item(i + 1);
        list.Append(&items[i]->dlink, nullptr, nullptr);
    }
    ASSERT_TRUE(manager().OpenGroup("Delete", 3));
    list.Remove(&items[1]->dlink, items[1], kItemOwner);
    manager().Undo();
    manager().Redo();
    manager().Undo();
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
    // A node linked in twice by the repeated undo would show up as a higher count.
    EXPECT_EQ(list.Count(), 3);
    // The last undo put the item back into the list, so clearing must not free it; the loop below
    // deletes all three.
    manager().Clear();
    for (Item* item : items)
        delete item;
}

TEST_F(DoubleListUndoTest, ARemovalRecordWithoutAFreerNeverFreesItsObject)
{
    DoubleList list;
    auto* task = new Item(1);
    list.Append(&task->dlink, nullptr, nullptr);
    ASSERT_TRUE(manager().OpenGroup("Delete", 3));
    // With a null freer the record can still put the task back, but it does not own it, so
    // discarding the history leaves the deletion to others.
    list.Remove(&task->dlink, task, nullptr);
    manager().Clear();
    EXPECT_EQ(Item::live, 1);  // the task is owned through another of its lists
    delete task;
}

TEST_F(DoubleListUndoTest, AppendChainIsRecordedPointerByPointer)
{
    DoubleList list;
    Item a(1), b(2), c(3);
    list.Append(&a.dlink, nullptr, nullptr);
    // A chain for a double list has to be linked in both directions before it is attached.
    b.dlink.next = &c.dlink;
    c.dlink.prev = &b.dlink;
    // Opened after a was appended, so the undo goes back to a list holding a and not to an empty
    // one.
    ASSERT_TRUE(manager().OpenGroup("Attach", 3));
    list.AppendChain(&b.dlink);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.Last(), &c.dlink);
    manager().Undo();
    EXPECT_EQ(Ids(list), (std::vector<int>{1}));
    EXPECT_EQ(list.Last(), &a.dlink);
    // The undo also has to clear the link from b back to a, or b would still point into a list it
    // has left.
    EXPECT_EQ(b.dlink.prev, nullptr);
    manager().Redo();
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));

    // In an empty list there is no last node to attach to, so First and Last both change from null
    // and both must return to it.
    DoubleList empty;
    Item d(4);
    ASSERT_TRUE(manager().OpenGroup("Attach", 3));
    empty.AppendChain(&d.dlink);
    EXPECT_EQ(empty.First(), &d.dlink);
    EXPECT_EQ(empty.Last(), &d.dlink);
    manager().Undo();
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Last(), nullptr);
    // The records refer to lists and items on the stack, so they are dropped before those go out
    // of scope.
    manager().Clear();
}

TEST_F(DoubleListUndoTest, AppendOfANodeWithAChainKeepsLastAtTheEnd)
{
    DoubleList list;
    Item a(1), b(2), c(3);
    list.Append(&a.dlink, nullptr, nullptr);
    b.dlink.next = &c.dlink;
    c.dlink.prev = &b.dlink;
    // A plain Append given a node with a follower has to move the stored last node on to c;
    // stopping at b would break the next append.
    list.Append(&b.dlink, nullptr, nullptr);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
    ListKind<DoubleList>::CheckShape(list);
}

TEST_F(DoubleListUndoTest, SortIsStable)
{
    class ByTens : public DoubleList {
    public:
        int Compare(const Node* a, const Node* b) const override
        {
            return Item::FromDoubleLink(const_cast<Node*>(a))->id / 10 -
                   Item::FromDoubleLink(const_cast<Node*>(b))->id / 10;
        }
    } list;
    std::vector<Item> items;
    items.reserve(5);
    for (int id : {21, 10, 22, 11, 5})
        items.emplace_back(id);
    for (Item& item : items)
        list.Append(&item.dlink, nullptr, nullptr);
    list.Sort();
    // The tens are 2 1 2 1 0, so 5 comes first, and 10 stays before 11 and 21 before 22, as they
    // arrived.
    EXPECT_EQ(Ids(list), (std::vector<int>{5, 10, 11, 21, 22}));
    // The ids are read forwards only, so the back links and the last node, which Sort must also
    // set anew, are checked separately.
    ListKind<DoubleList>::CheckShape(list);
}

}  // namespace
