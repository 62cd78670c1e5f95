// The resource table's RBS outline: inserting next to an anchor, removing with the children
// lifted, indenting and undenting runs of marked resources, collapsing, the visible rows and
// sorting, each with its undo where it records one.
#include "rbs_test_support.h"

#include "core/undo_manager.h"

#include <memory>

using rbstest::RbsTable;

namespace {

class RbsOutlineTest : public RbsTable {
protected:
    // An undo manager that records; the table must outlive it (the history may own resources).
    std::unique_ptr<UndoManager> Recorder()
    {
        auto manager = std::make_unique<UndoManager>(levels_, unlimited_);
        EXPECT_TRUE(manager->OpenGroup("Edit", 0));
        return manager;
    }

    // A new resource numbered 9 placed next to the anchor in the current order.
    Resource* Insert(bool before, Resource* anchor)
    {
        auto* r = new Resource();
        r->number = 9;
        if (before)
            table.InsertBefore(anchor, r);
        else
            table.InsertAfter(anchor, r);
        return r;
    }

private:
    int32_t levels_ = 0;
    uint8_t unlimited_ = 1;
};

TEST_F(RbsOutlineTest, InsertingInRbsOrderFollowsTheOutlineRules)
{
    struct Case {
        bool before;
        int anchor;  // index into the built resources; -1 none
        const char* outline;
    } cases[] = {
        {false, 0, "1:1 9:2^1 2:2^1 3:1 | tail 3"},  // behind a node whose next is its child: its first child
        {false, 1, "1:1 2:2^1 9:2^1 3:1 | tail 3"},  // behind the last node of a sub-tree: that node's sibling
        {false, -1, "9:1 1:1 2:2^1 3:1 | tail 3"},   // no anchor: at the front
        {true, 1, "1:1 9:2^1 2:2^1 3:1 | tail 3"},
        {true, 2,
         "1:1 2:2^1 9:2^1 3:1 | tail 3"},  // before a root that follows a sub-tree: joins its last node's parent
        {true, -1, "1:1 2:2^1 3:1 9:1 | tail 9"},  // no anchor: at the end
    };
    for (const Case& c : cases) {
        table.Clear();
        std::vector<Resource*> built = Build("1 2 1");
        table.SetOrder(1);
        Resource* made = Insert(c.before, c.anchor < 0 ? nullptr : built[std::size_t(c.anchor)]);
        EXPECT_EQ(Describe(), c.outline) << (c.before ? "before " : "after ") << c.anchor;
        EXPECT_EQ(Rows(0), (std::vector<int16_t>{1, 2, 3, 9})) << "list order: at the end";
        EXPECT_EQ(table.CurrentResource(), made);
        EXPECT_EQ(table.ResourceCount(), 4);
    }
}

TEST_F(RbsOutlineTest, AnInsertInRbsOrderIsUndoneInBothOrders)
{
    std::vector<Resource*> built = Build("1 2 1");
    table.SetOrder(1);
    const std::string before = Describe();
    auto manager = Recorder();
    Insert(false, built[0]);
    ASSERT_EQ(Describe(), "1:1 9:2^1 2:2^1 3:1 | tail 3");
    manager->Undo();
    EXPECT_EQ(Describe(), before);
    EXPECT_EQ(Rows(0), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(table.ResourceCount(), 3);
    manager->Redo();
    EXPECT_EQ(Describe(), "1:1 9:2^1 2:2^1 3:1 | tail 3");
    EXPECT_EQ(Rows(0), (std::vector<int16_t>{1, 2, 3, 9}));
}

TEST_F(RbsOutlineTest, AnAnchorOutsideTheOutlineCountsAsNone)
{
    Build("1 1");
    auto* listed = new Resource();
    table.AppendNumbered(listed);  // in the list only
    table.SetOrder(1);
    Insert(true, listed);
    EXPECT_EQ(Describe(), "1:1 2:1 9:1 | tail 9");
    table.Remove(table.FindByNumber(9));
    Insert(false, listed);
    EXPECT_EQ(Describe(), "9:1 1:1 2:1 | tail 2");
}

TEST_F(RbsOutlineTest, RemovingLiftsTheChildrenAndUndoPutsThemBack)
{
    Build("1 2 3 3 1");
    const std::string before = Describe();
    {
        auto manager = Recorder();
        table.Remove(table.FindByNumber(2));
        EXPECT_EQ(Describe(), "1:1 3:2^1 4:2^1 5:1 | tail 5");
        EXPECT_EQ(table.ResourceCount(), 4);
        manager->Undo();
        EXPECT_EQ(Describe(), before);
        EXPECT_EQ(table.ResourceCount(), 5);
        manager->Redo();
        EXPECT_EQ(Describe(), "1:1 3:2^1 4:2^1 5:1 | tail 5");
        manager->Undo();
    }
    // Without undo the resource is freed at once and the outline no longer reaches it.
    table.Remove(table.FindByNumber(5));
    EXPECT_EQ(Describe(), "1:1 2:2^1 3:3^2 4:3^2 | tail 4");
}

TEST_F(RbsOutlineTest, IndentAndUndentActOnRunsOfMarkedResources)
{
    struct Case {
        const char* levels;
        std::vector<int> marked;  // resource numbers
        bool indent;
        const char* outline;
    } cases[] = {
        // Rows 2 and 3 form one run, row 5 another.
        {"1 1 1 1 1", {2, 3, 5}, true, "1:1 2:2^1 3:2^1 4:1 5:2^4 | tail 5"},
        // A parent and its child marked together: the child moves with its parent, once.
        {"1 2 3", {2, 3}, false, "1:1 2:1 3:2^2 | tail 3"},
        // A marked level-1 row is passed over; its marked child is undented on its own.
        {"1 2 1", {1, 2}, false, "1:1 2:1 3:1 | tail 3"},
        // Nothing marked: the current resource alone (the last one added).
        {"1 1 1", {}, true, "1:1 2:1 3:2^2 | tail 3"},
    };
    for (const Case& c : cases) {
        table.Clear();
        Build(c.levels);
        for (int number : c.marked)
            table.FindByNumber(int16_t(number))->marks = 1;
        table.SetOrder(1);
        EXPECT_TRUE(table.IndentMarked(c.indent)) << c.levels;
        EXPECT_EQ(Describe(), c.outline) << c.levels;
    }
}

TEST_F(RbsOutlineTest, IndentingIsUndoneAsOneStep)
{
    Build("1 1 1");
    table.SetOrder(1);
    table.FindByNumber(2)->marks = 1;
    table.FindByNumber(3)->marks = 1;
    auto manager = Recorder();
    ASSERT_TRUE(table.IndentMarked(true));
    EXPECT_EQ(Describe(), "1:1 2:2^1 3:2^1 | tail 3");
    manager->Undo();
    EXPECT_EQ(Describe(), "1:1 2:1 3:1 | tail 3");
}

TEST_F(RbsOutlineTest, CollapsedResourcesHideTheirSubTreesUnlessExpanded)
{
    std::vector<Resource*> r = Build("1 2 3 2 1");
    table.SetOrder(1);
    table.SetCurrentResource(r[1]);
    EXPECT_TRUE(table.SummarizeMarked(true));
    EXPECT_FALSE(table.SummarizeMarked(true)) << "already collapsed";
    EXPECT_EQ(Describe(), "1:1 2:2^1+ 3:3^2 4:2^1 5:1 | tail 5");
    EXPECT_EQ(Rows(1), (std::vector<int16_t>{1, 2, 4, 5}));
    EXPECT_EQ(Rows(1, false, true), (std::vector<int16_t>{1, 2, 3, 4, 5}));
    // Every resource is accepted, so showing parents adds no rows.
    EXPECT_EQ(Rows(1, true, false), (std::vector<int16_t>{1, 2, 4, 5}));
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.RowCount(false, true), 5);
    EXPECT_EQ(table.RowOf(r[2]), 1) << "hidden: the collapsed parent's row";
    EXPECT_EQ(table.RowOf(r[3]), 2);
    EXPECT_EQ(table.NthInCurrentOrder(3)->number, 5);
    // A hint at or before the row gives the same answer as a walk from the top.
    for (int32_t hintRow = -1; hintRow <= 3; ++hintRow) {
        Resource* hint = hintRow < 0 ? nullptr : table.NthVisible(hintRow, 1);
        EXPECT_EQ(table.NthVisible(3, 1, false, false, hintRow, hint), r[4]) << hintRow;
    }
    EXPECT_EQ(table.NthVisible(4, 1), nullptr);
    EXPECT_EQ(table.NthVisible(0, 2), nullptr) << "no such order";
    // List order knows no outline.
    table.SetOrder(0);
    EXPECT_EQ(Rows(0), (std::vector<int16_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(table.RowOf(r[2]), 2);
    EXPECT_EQ(table.RowCount(), 5);
    EXPECT_FALSE(table.SummarizeMarked(false)) << "list order: nothing happens";
}

TEST_F(RbsOutlineTest, SortingTheOutlineOrdersSiblingsAndCarriesSubTrees)
{
    std::vector<Resource*> r = Build("1 2 2 1 2");
    const char* names[] = {"Site", "Mason", "Carpenter", "Office", "Clerk"};
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i]->name = names[i];
    table.sortKeys[0] = {3, 1};  // Resource Name, ascending
    table.SortOutline();
    EXPECT_EQ(Describe(), "4:1 5:2^4 1:1 3:2^1 2:2^1 | tail 2");
    EXPECT_EQ(Rows(0), (std::vector<int16_t>{1, 2, 3, 4, 5})) << "the list order stays";
}

TEST_F(RbsOutlineTest, SelectionWrapsInRbsOrder)
{
    std::vector<Resource*> r = Build("1 1");
    table.SetOrder(1);
    Resource* front = Insert(false, nullptr);  // RBS order 9, 1, 2
    EXPECT_EQ(table.First(), front);
    table.SetCurrentResource(front);
    EXPECT_EQ(table.SelectPrevious(), 1);
    EXPECT_EQ(table.CurrentResource(), r[1]);
    EXPECT_EQ(table.SelectNext(), 1);
    EXPECT_EQ(table.CurrentResource(), front);
    EXPECT_EQ(table.SelectNext(), 1);
    EXPECT_EQ(table.CurrentResource(), r[0]);
}

TEST_F(RbsOutlineTest, ClearingIsUndoneWithTheOutlineShape)
{
    Build("1 2 2 1");
    table.SetOrder(1);
    table.SetCurrentResource(table.FindByNumber(1));
    table.SummarizeMarked(true);
    const std::string before = Describe();
    auto manager = Recorder();
    table.Clear();
    EXPECT_EQ(Describe(), " | tail -");
    manager->Undo();
    EXPECT_EQ(Describe(), before);
}

}  // namespace
