// Outline lists: structure queries, visible rows, every edit with its level repair, undo of
// each edit, and random edit sequences that keep the invariants and undo back exactly.
#include "model/model_test_support.h"
#include "outline_test_support.h"

#include <random>

namespace {

using outlinetest::InvariantFault;
using outlinetest::KeyedOutline;
using outlinetest::Nodes;

// Builds outlines from strings of levels, edits them and compares the whole structure as text. An
// outline is a linked list in display order in which a node carries its level and parent, so an
// edit has to repair both for the nodes it moves and for those left behind. Tests describe the
// list before and after an edit and let Undo and Redo return to those descriptions. Edits that are
// to be undone need an open group first, and the describing strings are taken outside the edit
// itself.
class OutlineListTest : public modeltest::ModelFixture {
protected:
    KeyedOutline list;
    // The nodes live here and not in the list, so n[i] names the same node wherever an edit puts
    // it, even while it is cut out.
    Nodes n{40};

    // Rows are written in list order as index:level^parent, the parent being left out for a root,
    // and then the tail. "0:1 1:2^0 |tail 1" is a root 0 with the child 1, which is also the last
    // node.
    std::string Shape() const { return n.Describe(list); }
    // Gives an empty string while the list's links, levels and parents are consistent, and
    // otherwise a text that the failed comparison prints.
    std::string Fault() const { return InvariantFault(list, n); }
};

TEST_F(OutlineListTest, EmptyListHasNoRows)
{
    EXPECT_EQ(list.CountVisible(false, false), 0);
    EXPECT_EQ(list.NthVisible(0, false, false, -1, nullptr), nullptr);
    // A node that is not in the list has no row and gives -1.
    EXPECT_EQ(list.VisibleIndexOf(n[0], false, false), -1);
}

TEST_F(OutlineListTest, StructureQueries)
{
    // Node 0 holds 1 and 4, node 1 holds 2 and 3, and node 5 is a second root. The sub-tree of
    // node 1 is thus nodes 1 to 3, and node 4 is the first one after it.
    n.Build(list, "1 2 3 3 2 1");
    EXPECT_EQ(OutlineList::NodeAfterSubtree(n[1]), n[4]);
    EXPECT_EQ(OutlineList::LastOfSubtree(n[0]), n[4]);
    EXPECT_EQ(OutlineList::LastOfSubtree(n[2]), n[2]);
    EXPECT_TRUE(OutlineList::HasChildren(n[1]));
    EXPECT_FALSE(OutlineList::HasChildren(n[3]));
    // The depth counts the node itself, so a node without children has depth 1 and not 0.
    EXPECT_EQ(OutlineList::SubtreeDepth(n[0]), 3);
    EXPECT_EQ(OutlineList::SubtreeDepth(n[5]), 1);
    EXPECT_TRUE(OutlineList::IsInSubtree(n[3], n[0]));
    // A node does not count as part of its own sub-tree; callers that must exclude it as well test
    // for it separately, as the random edits below do.
    EXPECT_FALSE(OutlineList::IsInSubtree(n[0], n[0]));
    EXPECT_FALSE(OutlineList::IsInSubtree(n[5], n[0]));
    EXPECT_EQ(list.PreviousSibling(n[3]), n[2]);
    // The search passes over the children 2 and 3 of the sibling, which stand between it and node
    // 4 in the list.
    EXPECT_EQ(list.PreviousSibling(n[4]), n[1]);
    EXPECT_EQ(list.PreviousSibling(n[5]), n[0]);
    EXPECT_EQ(list.PreviousSibling(n[1]), nullptr);
}

// Given the node before it, the previous sibling is found among that node's ancestors; it is
// the one the walk from the parent finds, for every node of outlines of many shapes. A node
// given that does not stand before it is passed over.
TEST_F(OutlineListTest, PreviousSiblingFromTheNodeBeforeIsTheWalksAnswer)
{
    const char* shapes[] = {"1 1 1", "1 2 2 2", "1 2 3 4 3 2 1 2", "1 2 3 3 2 1 2 3 4 5 2 1",
                            "1 2 3 4 5 6 7 8 9 10 10 1"};
    for (const char* shape : shapes) {
        KeyedOutline outline;
        Nodes nodes{40};
        nodes.Build(outline, shape);
        int withSibling = 0;
        // Trails the walk by one node, which makes it the correct hint; at the head it is null,
        // the same as giving no hint.
        OutlineNode* before = nullptr;
        for (OutlineNode* node = outline.head; node; before = node, node = node->next) {
            OutlineNode* walked = outline.PreviousSibling(node);
            withSibling += walked ? 1 : 0;
            EXPECT_EQ(outline.PreviousSibling(node, before), walked) << shape << " at level " << int(node->level);
            EXPECT_EQ(outline.PreviousSibling(node, node), walked) << shape << ": the node itself given";
            // The tail is a wrong hint, as it stands behind the node. For the tail itself null is
            // passed instead.
            EXPECT_EQ(outline.PreviousSibling(node, outline.tail == node ? nullptr : outline.tail), walked) << shape;
        }
        // Guards against a shape in which no node has a previous sibling, where the comparisons
        // above would just match null with null.
        EXPECT_GT(withSibling, 0) << shape;
    }
}

// Nodes appended one by one and indented to the levels a file gives, each indent told the
// node before: the outline built is the one those levels describe, and a refused indent is
// refused with the hint too.
TEST_F(OutlineListTest, IndentWithTheNodeBeforeBuildsTheOutlineOfTheLevels)
{
    const char* shape = "1 2 2 3 4 2 1 2 3 3 1 1 2";
    std::istringstream in(shape);
    int level = 0;
    int i = 0;
    while (in >> level) {
        // Read before the append, while the tail is still the node that will precede the new one;
        // for the first row it is null.
        OutlineNode* before = list.tail;
        list.AppendRoot(n[i]);
        // The row starts as a root at level 1, so level 3 takes two indents.
        for (int step = 1; step < level; ++step)
            ASSERT_TRUE(list.Indent(n[i], before)) << "row " << i;
        // One step deeper than its place allows: no sibling at its level to go under.
        const bool canGoDeeper = list.PreviousSibling(n[i]) != nullptr;
        // Tries one indent too many. Row 1 is a first child, so it is refused; row 2 has row 1 as
        // its sibling and goes down to level 3.
        EXPECT_EQ(list.Indent(n[i], before), canGoDeeper) << "row " << i;
        // Takes the extra indent back. The row is the last in the list, so the undent finds no
        // later siblings to adopt and gives the earlier shape again.
        if (n[i]->level != level)
            list.Undent(n[i]);
        ++i;
    }
    // The reference is built straight from the levels, without any indent, so the two ways check
    // each other.
    KeyedOutline expected;
    Nodes expectedNodes{40};
    expectedNodes.Build(expected, shape);
    EXPECT_EQ(Shape(), expectedNodes.Describe(expected));
    EXPECT_EQ(Fault(), "");
}

TEST_F(OutlineListTest, InsertAfterTakesTheParentFromWhatFollows)
{
    struct Case {
        const char* levels;
        int after;  // -1: at the front
        const char* expected;
    };
    const Case cases[] = {
        // Behind a node whose next node is its child: the chain becomes its first child.
        {"1 2 2", 0, "0:1 9:2^0 1:2^0 2:2^0 |tail 2"},
        // Behind the last node of a sub-tree: a sibling of that node, not of the sub-tree's root.
        {"1 2 3 1", 2, "0:1 1:2^0 2:3^1 9:3^1 3:1 |tail 3"},
        {"1 2", 1, "0:1 1:2^0 9:2^0 |tail 9"},
        {"1 2", -1, "9:1 0:1 1:2^0 |tail 1"},
        {"", -1, "9:1 |tail 9"},
    };
    for (const Case& c : cases) {
        // A new list for each case, filled with the same nodes. Node 9 lies beyond the longest
        // shape, so it is free to be the inserted one.
        KeyedOutline fresh;
        n.Build(fresh, c.levels);
        // Reset each time, because the previous case left the node linked into another list.
        n[9]->Init();
        n[9]->level = 4;  // a stray level that the repair replaces
        fresh.InsertAfter(c.after < 0 ? nullptr : n[std::size_t(c.after)], n[9], true, false);
        EXPECT_EQ(n.Describe(fresh), c.expected) << c.levels;
        EXPECT_EQ(InvariantFault(fresh, n), "") << c.levels;
    }
}

TEST_F(OutlineListTest, InsertBeforeARootAfterASubtreeJoinsTheLastNodesParent)
{
    n.Build(list, "1 2 3 1");
    n[9]->Init();
    // Node 3 is a root, yet the new node does not become one: it takes the level and parent of
    // node 2, the last node of the sub-tree in front, just as inserting after node 2 does.
    list.InsertBefore(n[3], n[9], true);
    EXPECT_EQ(Shape(), "0:1 1:2^0 2:3^1 9:3^1 3:1 |tail 3");
}

TEST_F(OutlineListTest, FixChainLevelsUnderLevelTenFlattensToTen)
{
    n.Build(list, "1 2 3 4 5 6 7 8 9 10");
    // A chain of three levels, fixed under the node at level 10.
    n.Build(list, "1 2 3 4 5 6 7 8 9 10 1 2 3");
    OutlineNode* chain = n[10];
    // Cuts out the last three nodes with their own levels 1, 2 and 3. No group is open, so the cut
    // and the insertion are made without undo.
    list.CutBlock(n[10], n[12], false, false);
    // Inserted as a sibling of node 9, the chain would need levels 10, 11 and 12. Level 10 is the
    // deepest there is, so all three end at 10 under node 8, and the nesting within the chain is
    // lost.
    list.InsertAfter(n[9], chain, true, false);
    EXPECT_EQ(n[10]->level, 10);
    EXPECT_EQ(n[10]->parent, n[8]);
    EXPECT_EQ(n[11]->level, 10);
    EXPECT_EQ(n[11]->parent, n[8]);
    EXPECT_EQ(n[12]->level, 10);
    EXPECT_EQ(Fault(), "");
}

TEST_F(OutlineListTest, IndentAndUndentRefusals)
{
    n.Build(list, "1 2 3 4 5 6 7 8 9 10 10");
    const std::string before = Shape();
    // Node 10 does have an earlier sibling, node 9, so it is the level limit that refuses here;
    // the next two cases fail for want of a sibling.
    EXPECT_FALSE(list.Indent(n[10])) << "level 10";
    EXPECT_FALSE(list.Indent(n[1])) << "no earlier sibling";
    EXPECT_FALSE(list.Indent(n[0])) << "no earlier sibling at the head";
    EXPECT_FALSE(list.Undent(n[0])) << "level 1";
    EXPECT_EQ(Shape(), before);
}

TEST_F(OutlineListTest, IndentLeavesTheChildrenAsSiblings)
{
    n.Build(list, "1 1 2 2");
    ASSERT_TRUE(manager().OpenGroup("Indent", 0));
    const std::string before = Shape();
    // Node 1 goes from level 1 to 2 while its children 2 and 3 stay at level 2, so all three are
    // now children of node 0.
    EXPECT_TRUE(list.Indent(n[1]));
    EXPECT_EQ(Shape(), "0:1 1:2^0 2:2^0 3:2^0 |tail 3");
    manager().Undo();
    EXPECT_EQ(Shape(), before);
}

TEST_F(OutlineListTest, UndentMovesTheSubtreeUpAndAdoptsLaterSiblings)
{
    n.Build(list, "1 2 2 3 2 3 1");
    ASSERT_TRUE(manager().OpenGroup("Undent", 0));
    const std::string before = Shape();
    // Node 3 moves up with its parent, from level 3 to 2. Node 4 keeps level 2 but now follows a
    // root, so it changes from a sibling of node 2 to its child and brings node 5 along.
    EXPECT_TRUE(list.Undent(n[2]));
    EXPECT_EQ(Shape(), "0:1 1:2^0 2:1 3:2^2 4:2^2 5:3^4 6:1 |tail 6");
    EXPECT_EQ(Fault(), "");
    manager().Undo();
    EXPECT_EQ(Shape(), before);
}

TEST_F(OutlineListTest, CuttingAParentAloneLiftsItsChildrenAndUndoRestoresBoth)
{
    n.Build(list, "1 2 3 4 3 1");
    ASSERT_TRUE(manager().OpenGroup("Cut", 0));
    const std::string before = Shape();
    // A count of 1 takes the parent without its sub-tree. Its descendants move up one level, nodes
    // 2 and 4 from 3 to 2 and node 3 from 4 to 3, and node 0 becomes the parent of 2 and 4.
    list.CutCount(n[1], 1, true);
    EXPECT_EQ(Shape(), "0:1 2:2^0 3:3^2 4:2^0 5:1 |tail 5");
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(n[1]->level, 2) << "the cut node keeps its own place";
    EXPECT_EQ(n[1]->parent, n[0]);
    manager().Undo();
    EXPECT_EQ(Shape(), before);
    manager().Redo();
    EXPECT_EQ(Shape(), "0:1 2:2^0 3:3^2 4:2^0 5:1 |tail 5");
}

TEST_F(OutlineListTest, EachOutlineRecordsItsOwnNamedUndoPair)
{
    // Two outlines over the same nodes' owners: a WBS and an OBS outline edited in one step.
    WbsOutline wbs;
    // The two outlines are separate lists that write their records to the same undo manager.
    ObsOutline obs;
    Nodes w(3);
    Nodes o(3);
    w.Build(wbs, "1 2 1");
    o.Build(obs, "1 1 1");
    ASSERT_TRUE(manager().OpenGroup("Cut", 0));

    wbs.CutBlock(w[1], w[1], false, true);
    const TUndo* cut = manager().UndoRecords().Newest();
    ASSERT_NE(cut, nullptr);
    EXPECT_STREQ(cut->ClassName(), "OutlineUndo");
    // The record reports the size of its own class, not of the base type it is reached through.
    EXPECT_EQ(cut->Size(), sizeof(OutlineUndo));
    EXPECT_FALSE(cut->IsSeparator());
    EXPECT_FALSE(cut->IsPut());

    obs.InsertAfter(o[2], w[1], true, true);
    const TUndo* inserted = manager().UndoRecords().Newest();
    ASSERT_NE(inserted, nullptr);
    EXPECT_STREQ(inserted->ClassName(), "OutlineInsertUndo");
    EXPECT_EQ(inserted->Size(), sizeof(OutlineInsertUndo));
    EXPECT_FALSE(inserted->IsSeparator());
    // Describe numbers the nodes of o, and prints -1 for a node that is not among them, here w[1].
    EXPECT_EQ(o.Describe(obs), "0:1 1:1 2:1 -1:1 |tail -1") << "the WBS node now closes the OBS outline";
    EXPECT_EQ(w.Describe(wbs), "0:1 2:1 |tail 2");

    // Undo takes the node out of the OBS outline and puts it back into the WBS outline.
    manager().Undo();
    EXPECT_EQ(w.Describe(wbs), "0:1 1:2^0 2:1 |tail 2");
    EXPECT_EQ(o.Describe(obs), "0:1 1:1 2:1 |tail 2");
    // The tail must go back as well, or a later append would attach to a node that has left this
    // list.
    EXPECT_EQ(obs.tail, o[2]);
    EXPECT_EQ(o[2]->next, nullptr);
}

TEST_F(OutlineListTest, CuttingTheWholeListEmptiesIt)
{
    n.Build(list, "1 2 1");
    ASSERT_TRUE(manager().OpenGroup("Cut", 0));
    // With no last node given, the cut runs on past the sub-tree of node 0 and also takes the
    // second root, node 2.
    list.CutBlock(n[0], nullptr, true, true);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    manager().Undo();
    EXPECT_EQ(Shape(), "0:1 1:2^0 2:1 |tail 2");
}

TEST_F(OutlineListTest, MoveSubtreeMakesItTheTargetsFirstChild)
{
    n.Build(list, "1 2 3 1 2");
    ASSERT_TRUE(manager().OpenGroup("Move", 0));
    const std::string before = Shape();
    // The sub-tree goes one level below its target: the target is at level 2, so node 1 goes from
    // 2 to 3 and its child from 3 to 4.
    list.MoveSubtreeAfter(n[1], n[4]);
    EXPECT_EQ(Shape(), "0:1 3:1 4:2^3 1:3^4 2:4^1 |tail 2");
    EXPECT_EQ(Fault(), "");
    manager().Undo();
    EXPECT_EQ(Shape(), before);
}

TEST_F(OutlineListTest, UndentRunMovesDescendantsWithTheirRow)
{
    n.Build(list, "1 2 3 2");
    // The run covers nodes 1, 2 and 3. Node 2 already moved up with node 1 and is not undented a
    // second time, so it ends at level 2 and not at 1.
    EXPECT_TRUE(list.UndentRun(n[1], 3));
    EXPECT_EQ(Shape(), "0:1 1:1 2:2^1 3:1 |tail 3");
    n.Build(list, "1 2");
    EXPECT_TRUE(list.UndentRun(n[0], 2)) << "a level-1 row is passed over, its child undented";
    EXPECT_EQ(Shape(), "0:1 1:1 |tail 1");
    n.Build(list, "1 1 1");
    // Both rows become children of node 0. Node 2 does not go under node 1, since by its turn node
    // 1 is at level 2 and the previous sibling of node 2 is node 0.
    EXPECT_TRUE(list.IndentRun(n[1], 2));
    EXPECT_EQ(Shape(), "0:1 1:2^0 2:2^0 |tail 2");
}

TEST_F(OutlineListTest, SortOrdersSiblingsWithinTheirParentStably)
{
    n.Build(list, "1 2 2 2 1 1");
    // Equal keys are there to show stability: 5 for roots 0 and 5, and 3 for children 1 and 3.
    // Node 2 has the lowest key of all but still sorts within its parent.
    const int keys[] = {5, 3, 1, 3, 2, 5};
    for (int i = 0; i < 6; ++i)
        list.keys[n[std::size_t(i)]] = keys[i];
    list.Sort();
    // Roots 4 (2), then 0 (5) and 5 (5) in their old order; 0's children 2, 1, 3.
    EXPECT_EQ(Shape(), "4:1 0:1 2:2^0 1:2^0 3:2^0 5:1 |tail 5");
    EXPECT_EQ(Fault(), "");
}

TEST_F(OutlineListTest, CollapsedParentsHideTheirSubtrees)
{
    n.Build(list, "1 2 3 1");
    ASSERT_TRUE(manager().OpenGroup("Collapse", 0));
    EXPECT_TRUE(list.SetCollapsed(n[1], 1));
    // Nodes 0, 1 and 3 remain; node 2 is hidden under the collapsed node 1. The last flag expands
    // all, so with it the count is 4 again.
    EXPECT_EQ(list.CountVisible(false, false), 3);
    EXPECT_EQ(list.VisibleIndexOf(n[2], false, false), 1) << "the collapsed parent's row";
    EXPECT_EQ(list.VisibleIndexOf(n[2], false, true), 2) << "expand all shows it";
    EXPECT_EQ(list.NthVisible(2, false, false, -1, nullptr), n[3]);
    // The hint is a pair, a row index and the node in that row. Node 1 really is row 1 here; -1
    // with null means no hint.
    EXPECT_EQ(list.NthVisible(2, false, false, 1, n[1]), n[3]) << "walk from the hint";
    EXPECT_EQ(list.CountVisible(false, true), 4);

    const int32_t groups = manager().GroupCount();
    const TUndo* before = manager().UndoRecords().Newest();
    // The result tells whether the value changed, not whether anything was recorded.
    EXPECT_FALSE(list.SetCollapsed(n[1], 1)) << "already collapsed";
    EXPECT_NE(manager().UndoRecords().Newest(), before) << "the unchanged value is recorded all the same";
    EXPECT_EQ(manager().GroupCount(), groups);
    // Both records lie in one group, so one Undo passes back over the unchanged value to the
    // original 0.
    manager().Undo();
    EXPECT_EQ(n[1]->collapsed, 0);
}

TEST_F(OutlineListTest, FiltersAndShowParents)
{
    n.Build(list, "1 2 2 1");
    list.accepted[n[0]] = false;
    list.accepted[n[1]] = false;
    // Nodes 0 and 1 are filtered out, which leaves 2 and 3. The first flag brings back node 0 as
    // the parent of an accepted row, while node 1 has no children and stays hidden.
    EXPECT_EQ(list.CountVisible(false, false), 2);
    EXPECT_EQ(list.CountVisible(true, false), 3) << "the parent shows for its accepted child";
    EXPECT_EQ(list.NthVisible(0, true, false, -1, nullptr), n[0]);
    EXPECT_EQ(list.NthVisible(0, false, false, -1, nullptr), n[2]);
    list.SetCollapsed(n[0], 1);
    EXPECT_EQ(list.CountVisible(false, false), 2) << "the collapsed row stands for an accepted hidden node";
    EXPECT_EQ(list.VisibleIndexOf(n[3], false, false), 1);
}

// Random sequences of edits: each keeps the invariants, and undoing the group gives back the
// starting outline exactly; redo gives back the end.
TEST_F(OutlineListTest, RandomEditSequencesKeepInvariantsAndUndoWhole)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // The seed fixes the whole sequence, so a failure can be run again from the seed in its
        // message.
        std::mt19937 random(seed);
        // Gives 0 to count - 1. The count must not be 0, as it is the divisor.
        auto pick = [&random](int count) { return int(random() % uint32_t(count)); };
        KeyedOutline outline;
        Nodes nodes(24);
        std::string levels = "1";
        int level = 1;
        for (int i = 1; i < 24; ++i) {
            // A row may be at most one level deeper than the row before it, and no deeper than 10:
            // after level 3 the choice is 1 to 4, after level 10 it is 1 to 10.
            level = 1 + pick(std::min(level + 1, 10));
            levels += " " + std::to_string(level);
        }
        nodes.Build(outline, levels);
        const std::string start = nodes.Describe(outline);
        ASSERT_EQ(InvariantFault(outline, nodes), "") << levels;

        // All steps of a seed go into one group, so a single Undo has to take back the whole
        // sequence.
        ASSERT_TRUE(manager().OpenGroup("Edits", 0));
        std::vector<OutlineNode*> cut;  // chains out of the list
        auto inList = [&outline]() {
            std::vector<OutlineNode*> all;
            for (OutlineNode* p = outline.head; p; p = p->next)
                all.push_back(p);
            return all;
        };
        std::string log;
        for (int step = 0; step < 60; ++step) {
            // Collected anew at each step, because the edit before may have moved, removed or
            // inserted rows.
            std::vector<OutlineNode*> all = inList();
            const int op = pick(8);
            // An empty list leaves nothing to pick a node from; insertion is the one operation
            // that can still go ahead.
            if (all.empty() && op != 1)
                continue;
            OutlineNode* node = all.empty() ? nullptr : all[std::size_t(pick(int(all.size())))];
            switch (op) {
            case 0: {
                const int count = 1 + pick(3);
                OutlineNode* first = node;
                outline.CutCount(first, count, true);
                // The first node stands for the whole chain that was cut, and is what a later
                // insertion takes.
                cut.push_back(first);
                log += " cut";
                break;
            }
            case 1:
                if (cut.empty())
                    continue;
                {
                    OutlineNode* chain = cut.back();
                    cut.pop_back();
                    // The empty list is tested first, as node is null then and the front is the
                    // one place to insert.
                    if (all.empty() || pick(4) == 0)
                        outline.InsertAfter(nullptr, chain, true, true);
                    else if (pick(2) == 0)
                        outline.InsertAfter(node, chain, true, true);
                    else
                        outline.InsertBefore(node, chain, true);
                    log += " insert";
                }
                break;
            case 2:
                // A refused indent is fine here: it returns false and must leave the outline as it
                // was, which the checks after the step confirm.
                outline.Indent(node);
                log += " indent";
                break;
            case 3:
                outline.Undent(node);
                log += " undent";
                break;
            case 4: {
                OutlineNode* target = all[std::size_t(pick(int(all.size())))];
                // A sub-tree cannot be moved behind itself or one of its own nodes. IsInSubtree
                // does not count the node itself, so both tests are needed.
                if (target != node && !OutlineList::IsInSubtree(target, node)) {
                    outline.MoveSubtreeAfter(node, target);
                    log += " move";
                }
                break;
            }
            case 5: {
                const int from = pick(int(all.size()));
                // Keeps the run inside the list: with 10 rows and a start at 7, the count is 1 to
                // 3.
                const int count = 1 + pick(int(all.size()) - from);
                if (pick(2) == 0)
                    outline.IndentRun(all[std::size_t(from)], count);
                else
                    outline.UndentRun(all[std::size_t(from)], count);
                log += " run";
                break;
            }
            case 6:
                outline.SetCollapsed(node, uint8_t(pick(2)));
                log += " collapse";
                break;
            case 7:
                // Re-levelling a whole sub-tree under its previous sibling (flattening at 10).
                if (OutlineNode* sibling = outline.PreviousSibling(node)) {
                    // Passes a whole sub-tree, from the node to its last descendant, so that no
                    // child is left with a level that no longer fits its parent.
                    outline.FixChainLevels(node, OutlineList::LastOfSubtree(node), sibling);
                    log += " fix";
                }
                break;
            }
            // Checked after every edit, not just at the end, so the last word of the log names the
            // operation that broke the outline.
            ASSERT_EQ(InvariantFault(outline, nodes), "") << "seed " << seed << ":" << log;
        }
        const std::string end = nodes.Describe(outline);
        manager().Undo();
        ASSERT_EQ(nodes.Describe(outline), start) << "seed " << seed << ":" << log;
        manager().Redo();
        ASSERT_EQ(nodes.Describe(outline), end) << "seed " << seed << ":" << log;
        // A second Undo shows that Redo left the records fit to be undone again.
        manager().Undo();
        ASSERT_EQ(nodes.Describe(outline), start) << "seed " << seed;
    }
}

}  // namespace
