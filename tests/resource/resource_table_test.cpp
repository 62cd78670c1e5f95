// The resource table: membership in both orders, numbering, selection, indenting, clearing
// with undo, and its table record with the outline ends.
#include "core/undo_manager.h"
#include "model/record_string.h"
#include "resource/resource_table.h"
#include "resource_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace restest;

namespace {

// Runs a ResourceTable through adding, removing, selecting, indenting, undoing and storing. The
// table keeps its resources in two orders, 0 for the list and 1 for the RBS outline, and many
// calls act on whichever is current. Tests add numbered resources and compare the numbers seen in
// each order. The fixture makes its table the global one for the length of a test; tests that read
// a record into a second table also follow a fixed sequence: table record, resources, then
// ResolveOutline.
class ResourceTableTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceTable::SetGlobal(&table); }
    void TearDown() override { ResourceTable::SetGlobal(nullptr); }

    // The number is set before Append, so the table sees it while adding. Tests do not delete what
    // they add; the resource belongs to the table from here on.
    Resource* Add(int16_t number)
    {
        Resource* r = new Resource();
        r->number = number;
        table.Append(r);
        return r;
    }

    // Walks by visible row until NthVisible gives null, so children of a collapsed resource are
    // missing from the result.
    std::vector<int16_t> Numbers(int16_t order) const
    {
        std::vector<int16_t> numbers;
        for (int32_t i = 0; Resource* r = table.NthVisible(i, order); ++i)
            numbers.push_back(r->number);
        return numbers;
    }

    ResourceTable table;
};

TEST_F(ResourceTableTest, AssignNextNumberNeverPassesTheLimit)
{
    struct Case {
        std::vector<int16_t> numbers;
        // The next number is one above those in use, unless that would pass 32767, the largest
        // int16_t. With 1, 2 and 32767 taken it is 3, and with 32767 alone it is 1.
        int16_t next;
    } cases[] = {{{}, 1}, {{1, 2, 32767}, 3}, {{5}, 6}, {{32767}, 1}};
    for (const Case& c : cases) {
        ResourceTable t;
        for (int16_t n : c.numbers) {
            Resource* r = new Resource();
            r->number = n;
            t.Append(r);
        }
        EXPECT_EQ(t.AssignNextNumber(), c.next);
        EXPECT_EQ(t.HighestNumber(), c.next);
    }
    // A high "highest number" does not matter: the numbers in use do.
    Resource* five = Add(5);
    table.SetNumber(*five, 5);
    ASSERT_TRUE(table.CreateWithNumber(900));
    table.Remove(table.FindByNumber(900));
    // 900 was in use for a moment and has been removed, so the 5 still in the table decides, and
    // the answer is 6.
    EXPECT_EQ(table.AssignNextNumber(), 6);
}

TEST_F(ResourceTableTest, CreateFindAndRemove)
{
    ASSERT_TRUE(table.CreateWithName("Ann"));
    ASSERT_TRUE(table.CreateResource());
    ASSERT_TRUE(table.CreateWithNumber(10));
    // A refused number creates nothing: the count stays 3, and the current resource is still the
    // one made with 10.
    EXPECT_FALSE(table.CreateWithNumber(10)) << "the number is taken";
    EXPECT_EQ(table.ResourceCount(), 3);
    EXPECT_EQ(Numbers(0), (std::vector<int16_t>{1, 2, 10}));
    EXPECT_EQ(table.CurrentResource(), table.FindByNumber(10));
    Resource* ann = table.FindByNumber(1);
    EXPECT_EQ(table.FindByResId(ann->resId.Text()), ann);
    // Field 0 is matched against the resource number, given as text.
    EXPECT_EQ(table.FindResourceByFieldText(0, "2"), table.FindByNumber(2));
    table.RemoveByNumber(2);
    EXPECT_EQ(Numbers(0), (std::vector<int16_t>{1, 10}));
    EXPECT_EQ(Numbers(1), (std::vector<int16_t>{1, 10}));
    EXPECT_EQ(table.ResourceCount(), 2);
    EXPECT_EQ(table.MaxNumberInUse(), 10);
}

TEST_F(ResourceTableTest, InsertInRbsOrderGoesToTheEndOfTheListOrder)
{
    Resource* a = Add(1);
    Add(2);
    // InsertBefore honours its position only in the current order; in the other one the new
    // resource goes last. Here 3 comes before 1 in the RBS order and at the end of the list, and
    // after the switch back to order 0 it is the other way round for 4.
    table.SetOrder(1);
    Resource* r = new Resource();
    r->number = 3;
    table.InsertBefore(a, r);
    EXPECT_EQ(Numbers(0), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(Numbers(1), (std::vector<int16_t>{3, 1, 2}));
    table.SetOrder(0);
    Resource* s = new Resource();
    s->number = 4;
    table.InsertBefore(a, s);
    EXPECT_EQ(Numbers(0), (std::vector<int16_t>{4, 1, 2, 3}));
    EXPECT_EQ(Numbers(1), (std::vector<int16_t>{3, 1, 2, 4}));
}

TEST_F(ResourceTableTest, SelectionWrapsInBothDirections)
{
    // An empty table has nothing to select, and both directions answer kNoValue instead of a step.
    EXPECT_EQ(table.SelectNext(), ResourceTable::kNoValue);
    EXPECT_EQ(table.SelectPrevious(), ResourceTable::kNoValue);
    Resource* a = Add(1);
    Add(2);
    Resource* c = Add(3);
    table.SetCurrentResource(a);
    // Going back from the first resource lands on the last, and the next SelectNext returns to the
    // first. Both steps answer 1, the same as a step without wrapping.
    EXPECT_EQ(table.SelectPrevious(), 1);
    EXPECT_EQ(table.CurrentResource(), c);
    EXPECT_EQ(table.SelectNext(), 1);
    EXPECT_EQ(table.CurrentResource(), a);
    EXPECT_EQ(table.SelectNext(), 1);
    EXPECT_EQ(table.CurrentResource()->number, 2);
}

TEST_F(ResourceTableTest, IndentMarkedWorksOnlyInRbsOrder)
{
    std::vector<Resource*> rows;
    for (int16_t n = 1; n <= 5; ++n)
        rows.push_back(Add(n));
    // Resources 2, 3 and 5 are marked. 2 and 3 move as neighbours and both end up under 1, so
    // indenting 2 first does not make it the parent of 3. 5 goes under 4.
    rows[1]->marks = rows[2]->marks = rows[4]->marks = 1;
    EXPECT_FALSE(table.IndentMarked(true)) << "list order: nothing happens";
    EXPECT_EQ(rows[1]->rbs.level, 1);
    table.SetOrder(1);
    EXPECT_TRUE(table.IndentMarked(true));
    EXPECT_EQ(rows[1]->rbs.level, 2);
    EXPECT_EQ(rows[1]->rbs.parent, &rows[0]->rbs);
    EXPECT_EQ(rows[2]->rbs.level, 2);
    EXPECT_EQ(rows[2]->rbs.parent, &rows[0]->rbs);
    EXPECT_EQ(rows[4]->rbs.level, 2);
    EXPECT_EQ(rows[4]->rbs.parent, &rows[3]->rbs);
    // Collapsing the first resource hides its children.
    table.ClearMarks();
    // With the marks cleared, SummarizeMarked acts on the current resource, so this choice decides
    // what is collapsed.
    table.SetCurrentResource(rows[0]);
    EXPECT_TRUE(table.SummarizeMarked(true));
    EXPECT_EQ(Numbers(1), (std::vector<int16_t>{1, 4, 5})) << "5 is under 4, which stays open";
    // Rows count from 0 over what is visible: 4 follows 1 directly now that 2 and 3 are hidden.
    EXPECT_EQ(table.RowOf(rows[3]), 1);
    EXPECT_EQ(table.RowOf(rows[1]), 0) << "a hidden resource answers its collapsed parent's row";
    EXPECT_EQ(table.RowOf(rows[1], false, true), 1) << "expanded: its own row";
}

TEST_F(ResourceTableTest, NeedsSaveAsDependsOnTheFileNameOnly)
{
    EXPECT_TRUE(table.NeedsSaveAs());
    // An upper-case .TBW name can be saved as it is. Having no name, or one ending in .tbx, calls
    // for a new name.
    table.SetFileName("C:\\PLANS\\TEAM.TBW");
    EXPECT_FALSE(table.NeedsSaveAs());
    table.SetFileName("C:\\PLANS\\team.tbx");
    EXPECT_TRUE(table.NeedsSaveAs());
    // Clear drops the file name along with the resources and leaves the table marked as saved.
    table.Clear();
    EXPECT_TRUE(table.NeedsSaveAs());
    EXPECT_TRUE(table.IsSaved());
}

TEST_F(ResourceTableTest, ClearIsUndoneWhole)
{
    int32_t levels = 0;
    uint8_t unlimited = 1;
    // Held by pointer so that the test can destroy the history while the table still exists and
    // then check what is left.
    auto manager = std::make_unique<UndoManager>(levels, unlimited);
    Add(1);
    Add(2);
    // The resources were added before the group was opened, so a single Undo takes back the Clear
    // and not the adding.
    ASSERT_TRUE(manager->OpenGroup("Clear", 0));
    table.Clear();
    EXPECT_EQ(table.FirstInList(), nullptr);
    EXPECT_EQ(table.ResourceCount(), 0);
    manager->Undo();
    EXPECT_EQ(Numbers(0), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(Numbers(1), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(table.ResourceCount(), 2);
    EXPECT_EQ(table.HighestNumber(), 2);
    // Undo restores more than the two orders: the count, the highest number and the current
    // resource, which was the last one added, come back too.
    EXPECT_EQ(table.CurrentResource(), table.FindByNumber(2));
    manager.reset();  // the history goes; the resources stay with the table
    EXPECT_EQ(Numbers(0), (std::vector<int16_t>{1, 2}));
}

TEST_F(ResourceTableTest, RemovalIsUndoneAndTheRemovedResourceIsFreedWithItsRecord)
{
    int32_t levels = 0;
    uint8_t unlimited = 1;
    auto manager = std::make_unique<UndoManager>(levels, unlimited);
    Add(1);
    Resource* b = Add(2);
    ASSERT_TRUE(manager->OpenGroup("Delete", 0));
    table.Remove(b);
    EXPECT_EQ(Numbers(0), (std::vector<int16_t>{1}));
    manager->Undo();
    EXPECT_EQ(Numbers(0), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(Numbers(1), (std::vector<int16_t>{1, 2}));
    // After Redo the resource is out of the table again and belongs to the removal record.
    // Destroying the history is then what frees it.
    manager->Redo();
    EXPECT_EQ(Numbers(0), (std::vector<int16_t>{1}));
    manager.reset();  // ASan reports a leak should the removal record not free it
}

TEST_F(ResourceTableTest, TableRecordAndOutlineRoundTrip)
{
    Resource* a = Add(1);
    Resource* b = Add(2);
    Add(3);
    // Indenting needs the RBS order, and a value other than 0 also shows that the order itself is
    // stored and read back.
    table.SetOrder(1);
    b->marks = 1;
    table.IndentMarked(true);
    table.readWritePassword = "secret";
    // Must come before writing: it gives the resources the ordinals by which the file refers to
    // them, as pointers cannot be stored.
    table.NumberForFile();
    MemoryStream stream;
    ASSERT_EQ(table.WriteTableRecord(stream, 60), 0);
    EXPECT_TRUE(TextEquals(table.readWritePassword, "secret")) << "memory keeps the clear text";
    for (Resource* r = table.FirstInList(); r; r = r->NextInList())
        ASSERT_EQ(r->Write(stream, 60), 0);
    EXPECT_EQ(std::string(stream.bytes.begin(), stream.bytes.end()).find("secret"), std::string::npos)
        << "the password is not in the file in clear";

    ResourceTable back;
    // The table being filled is made the global one while its records are read, and the fixture's
    // table is put back afterwards.
    ResourceTable::SetGlobal(&back);
    ASSERT_EQ(back.ReadTableRecord(stream, 60), 0);
    // The table record says how many resource records follow it in the stream, so it has to be
    // read first.
    for (int i = 0; i < back.ReadResourceCount(); ++i) {
        Resource* r = new Resource();
        ASSERT_EQ(r->Read(stream, 60), 0);
        // Calls the base list's Append directly, which only links the resource into the list. The
        // outline is not built here but from the stored ordinals in ResolveOutline.
        back.LSingleList::Append(&r->link, nullptr, 0);
    }
    // Runs after the last resource is in the list, because an ordinal may name a resource that
    // comes later in the file.
    ASSERT_EQ(back.ResolveOutline(), 0);
    ResourceTable::SetGlobal(&table);
    EXPECT_TRUE(TextEquals(back.readWritePassword, "secret"));
    EXPECT_EQ(back.Order(), 1);
    EXPECT_EQ(back.ResourceCount(), 3);
    ASSERT_NE(back.Outline().head, nullptr);
    EXPECT_EQ(Resource::OfNode(back.Outline().head)->number, a->number);
    EXPECT_EQ(Resource::OfNode(back.Outline().tail)->number, 3);
    Resource* backB = back.FindByNumber(2);
    ASSERT_NE(backB->rbs.parent, nullptr);
    EXPECT_EQ(Resource::OfNode(backB->rbs.parent)->number, 1);
    EXPECT_EQ(backB->rbs.level, 2);
}

TEST_F(ResourceTableTest, EmptyTableWritesNoOutlineEnds)
{
    MemoryStream stream;
    ASSERT_EQ(table.WriteTableRecord(stream, 60), 0);
    ASSERT_GE(stream.bytes.size(), 4u);
    std::size_t n = stream.bytes.size();
    // The record closes with the ordinals of the outline's first and last resource. For an empty
    // table both are -1, whose bytes are 0xFF.
    EXPECT_EQ(stream.bytes[n - 4], 0xFF);
    EXPECT_EQ(stream.bytes[n - 1], 0xFF);
    ResourceTable back;
    ASSERT_EQ(back.ReadTableRecord(stream, 60), 0);
    ASSERT_EQ(back.ResolveOutline(), 0);
    EXPECT_TRUE(back.Outline().IsEmpty());
}

TEST_F(ResourceTableTest, DamagedCountsAndOrdinalsAreFormatErrors)
{
    Add(1);
    Add(2);
    table.NumberForFile();
    MemoryStream stream;
    ASSERT_EQ(table.WriteTableRecord(stream, 60), 0);
    // Byte position of the resource count within the table record. The cases overwrite its two
    // bytes, low byte first: 5 becomes 05 00 and -1 becomes FF FF.
    std::size_t countAt = 23;
    struct Case {
        const char* what;
        int16_t count;
        // Tells where the damage shows. A count that contradicts the record itself fails in
        // ReadTableRecord; one that is merely too high passes there and fails in ResolveOutline,
        // once the resources are known.
        bool resolve;
    } cases[] = {{"negative count", -1, false},
                 {"count too low for the outline ends", 1, false},
                 {"count above the resources read", 5, true},
                 {"count 0 with resources", 0, false}};
    for (const Case& c : cases) {
        MemoryStream bad;
        bad.bytes = stream.bytes;
        bad.bytes[countAt] = uint8_t(c.count & 0xFF);
        bad.bytes[countAt + 1] = uint8_t((c.count >> 8) & 0xFF);
        ResourceTable back;
        uint16_t result = back.ReadTableRecord(bad, 60);
        if (!c.resolve) {
            EXPECT_EQ(result, 501) << c.what;
            continue;
        }
        ASSERT_EQ(result, 0) << c.what;
        // One resource is added where the count promises five, so the list runs out before the
        // count is met.
        Resource* r = new Resource();
        back.LSingleList::Append(&r->link, nullptr, 0);
        EXPECT_EQ(back.ResolveOutline(), 501) << c.what;
    }
    // A resource whose next ordinal names no resource.
    ResourceTable back;
    MemoryStream good;
    good.bytes = stream.bytes;
    ASSERT_EQ(back.ReadTableRecord(good, 60), 0);
    for (int i = 0; i < 2; ++i) {
        Resource* r = new Resource();
        // Ordinal 7 names nothing in a list of two. The second resource gets -1, which means no
        // next one and is valid.
        r->nextOrdinal = int16_t(i == 0 ? 7 : -1);
        back.LSingleList::Append(&r->link, nullptr, 0);
    }
    EXPECT_EQ(back.ResolveOutline(), 501);
}

TEST(ResourceOrdinalIndexTest, ResolvesEveryOrdinalOfALongList)
{
    ResourceTable table;
    for (int i = 0; i < 137; ++i) {
        Resource* r = new Resource();
        r->number = int16_t(i);
        table.LSingleList::Append(&r->link, nullptr, 0);
    }
    ResourceOrdinalIndex index;
    // Takes the list's head and the expected count. Each resource carries its position as its
    // number, so a lookup that lands on the wrong one shows at once.
    ASSERT_EQ(index.Build(table.FirstInList(), 137), 0);
    bool failed = false;
    for (int i = 0; i < 137; ++i) {
        Resource* r = index.Resolve(i, failed);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->number, i);
    }
    EXPECT_FALSE(failed);
    // -1 is the stored form of no resource: the answer is null and `failed` stays false. 137, one
    // past the last ordinal, also gives null but sets the flag, so callers must look at the flag
    // to tell the two apart.
    EXPECT_EQ(index.Resolve(-1, failed), nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(index.Resolve(137, failed), nullptr);
    EXPECT_TRUE(failed);
    ResourceOrdinalIndex empty;
    EXPECT_EQ(empty.Build(nullptr, 0), 0);
    // Still true from the lookup of 137, so it is cleared to make the next check mean something.
    failed = false;
    EXPECT_EQ(empty.Resolve(0, failed), nullptr);
    EXPECT_TRUE(failed) << "no division by zero, and no resource";
}

}  // namespace

namespace {

TEST(ResourceSortTest, KeysDecideInTurnAndDescendingKeysReverse)
{
    ResourceTable table;
    // There is no fixture here, so the test makes its own table the global one and must clear that
    // again before the local table goes away.
    ResourceTable::SetGlobal(&table);
    struct Row {
        int16_t number;
        const char* name;
        double cost;
    } rows[] = {{1, "Cy", 2.0}, {2, "Al", 1.0}, {3, "Bo", 2.0}, {4, "Al", 3.0}};
    for (const Row& row : rows) {
        Resource* r = new Resource();
        r->number = row.number;
        r->name = row.name;
        r->cost = row.cost;
        table.Append(r);
    }
    table.sortKeys[0] = {5, 0};  // Cost, descending
    table.sortKeys[1] = {3, 1};  // Resource Name, ascending
    table.SortList();
    std::vector<int16_t> order;
    for (Resource* r = table.FirstInList(); r; r = r->NextInList())
        order.push_back(r->number);
    // Cost puts 4 first with 3.0 and 2 last with 1.0. Resources 1 and 3 tie at 2.0, and the second
    // key sets Bo before Cy.
    EXPECT_EQ(order, (std::vector<int16_t>{4, 3, 1, 2}));
    EXPECT_EQ(table.LastInList()->number, 2) << "the tail follows the sort";
    ResourceTable::SetGlobal(nullptr);
}

}  // namespace
