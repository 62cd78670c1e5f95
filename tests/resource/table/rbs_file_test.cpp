// The RBS outline in a table file: written as ordinals and read back into the same shape, and a
// damaged set of links refused whole.
#include "rbs_test_support.h"

#include "resource/resource_fixtures.h"

using rbstest::RbsTable;
using restest::MemoryStream;

namespace {

// Saves a resource table to a memory stream and rebuilds it in another table, so that a test can
// compare the outlines or feed in broken links. Both helpers keep one order: the table record,
// then the resources in list order, and last the outline resolved from their ordinals.
class RbsFileTest : public RbsTable {
protected:
    // The table record and every resource of the table, as a table file holds them.
    MemoryStream Write()
    {
        // The ordinals must be assigned before anything is written, because the records store
        // links as ordinals.
        table.NumberForFile();
        MemoryStream stream;
        EXPECT_EQ(table.WriteTableRecord(stream, 60), 0);
        for (Resource* r = table.FirstInList(); r; r = r->NextInList())
            EXPECT_EQ(r->Write(stream, 60), 0);
        return stream;
    }

    // Reads what Write wrote into the other table.
    static uint16_t Read(MemoryStream& stream, ResourceTable& into)
    {
        EXPECT_EQ(into.ReadTableRecord(stream, 60), 0);
        // The count comes from the table record, so that record has to be read first.
        for (int i = 0; i < into.ReadResourceCount(); ++i) {
            auto* r = new Resource();
            EXPECT_EQ(r->Read(stream, 60), 0);
            into.LSingleList::Append(&r->link, nullptr, 0);
        }
        // Links are resolved only after the whole list is in place, since a resource may refer to
        // one read later.
        return into.ResolveOutline();
    }
};

TEST_F(RbsFileTest, ANestedCollapsedOutlineReadsBackInItsShape)
{
    std::vector<Resource*> r = Build("1 2 3 2 1 2");
    table.SetOrder(1);
    table.SetCurrentResource(r[1]);
    ASSERT_TRUE(table.SummarizeMarked(true));
    // The list order differs from the outline order.
    table.Move(r[0], r[4]);
    // Taken after the collapse and the move, so it describes exactly the state that is written.
    const std::string shape = Describe();
    MemoryStream stream = Write();

    ResourceTable back;
    ResourceTable::SetGlobal(&back);
    EXPECT_EQ(Read(stream, back), 0);
    // The global goes back to the fixture's table before the local one is destroyed at the end of
    // the test.
    ResourceTable::SetGlobal(&table);
    EXPECT_EQ(Describe(back), shape);
    // Rows count from 0: resources 1 and 2 are rows 0 and 1, 3 is hidden under 2, so row 2 is
    // resource 4.
    EXPECT_EQ(back.NthVisible(2, 1)->number, 4) << "the collapsed resource still hides its child";
}

TEST_F(RbsFileTest, DamagedOutlineLinksAreAFormatErrorAndLeaveNoLinks)
{
    Build("1 1 1");  // the table record: three resources, outline from ordinal 0 to ordinal 2
    table.SetOrder(1);
    MemoryStream record;
    table.NumberForFile();
    ASSERT_EQ(table.WriteTableRecord(record, 60), 0);

    // Links are zero-based list positions, with -1 for none. In the sound case the walk goes 0, 1,
    // 2, and node 1 has node 0 as its parent.
    struct Node {
        uint8_t level;
        int16_t parent;
        int16_t next;
    };
    struct Case {
        const char* what;
        Node nodes[3];
        uint16_t result;
    } cases[] = {
        {"sound", {{1, -1, 1}, {2, 0, 2}, {1, -1, -1}}, 0},
        {"a circle of next links", {{1, -1, 1}, {1, -1, 0}, {1, -1, -1}}, 501},
        {"a node that links to itself", {{1, -1, 0}, {1, -1, -1}, {1, -1, -1}}, 501},
        {"the walk ends before the last node", {{1, -1, 1}, {1, -1, -1}, {1, -1, -1}}, 501},
        {"a level two deeper than the one before", {{1, -1, 1}, {3, 0, 2}, {1, -1, -1}}, 501},
        {"a level 0 inside the outline", {{1, -1, 1}, {0, -1, 2}, {1, -1, -1}}, 501},
        {"the first node below level 1", {{2, -1, 1}, {1, -1, 2}, {1, -1, -1}}, 501},
        {"a parent that is not the node above", {{1, -1, 1}, {2, 2, 2}, {1, -1, -1}}, 501},
        {"a root with a parent", {{1, -1, 1}, {1, 0, 2}, {1, -1, -1}}, 501},
        {"an ordinal beyond the resources", {{1, -1, 1}, {1, -1, 9}, {1, -1, -1}}, 501},
    };
    for (const Case& c : cases) {
        ResourceTable back;
        MemoryStream copy;
        // Each case reads its own copy of the same record, so only the nodes differ between cases.
        copy.bytes = record.bytes;
        ASSERT_EQ(back.ReadTableRecord(copy, 60), 0) << c.what;
        for (const Node& n : c.nodes) {
            auto* r = new Resource();
            r->rbs.level = n.level;
            r->parentOrdinal = n.parent;
            r->nextOrdinal = n.next;
            back.LSingleList::Append(&r->link, nullptr, 0);
        }
        EXPECT_EQ(back.ResolveOutline(), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(Describe(back), "0:1 0:2^0 0:1 | tail 0") << c.what;  // every resource numbered 0
            continue;
        }
        EXPECT_TRUE(back.Outline().IsEmpty()) << c.what;
        EXPECT_EQ(back.NthVisible(0, 1), nullptr) << c.what;
        // An empty outline is not enough: links set before the damage was found must be gone from
        // every resource too.
        for (Resource* r = back.FirstInList(); r; r = r->NextInList()) {
            EXPECT_EQ(r->rbs.next, nullptr) << c.what;
            EXPECT_EQ(r->rbs.parent, nullptr) << c.what;
        }
    }
}

}  // namespace
