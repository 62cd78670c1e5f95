// The graph list as the graph library of the file kinds, on real files: a first run without
// the library's file starts with the starter graphs, saved without a question; a damaged
// library is refused with the file kind's message, what was completed before the damage stays,
// nothing stays selected and the file is left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/drive_helpers.h"
#include "core/string.h"
#include "files/file_kinds.h"
#include "gantt/graph_list.h"
#include "tests/files/file_kinds_fixture.h"

namespace {

class GraphLibraryKindTest : public filestest::FileKindsFixture {
protected:
    void SetUp() override
    {
        FileKindsFixture::SetUp();
        CreateGraphList();
    }
    void TearDown() override
    {
        DestroyGraphList();
        FileKindsFixture::TearDown();
    }
};

std::string Int16(int value) { return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)}; }

std::string Head(const std::string& name, int items)
{
    std::string head = name;
    head.resize(40 + 80 + 3, '\0');
    return head + char(1) + char(0) + Int16(1) + Int16(items);
}

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const GraphDefinition* graph : TheGraphList()->Definitions())
        names.push_back(graph->name);
    return names;
}

const std::vector<std::string> kStarterNames = {"Resource Loading", "Work by Period", "Earned Value"};

TEST_F(GraphLibraryKindTest, AFirstRunWithoutTheLibraryFileStartsWithTheStarterGraphs)
{
    const std::string libraryPath = Library(FileKindId::Graphs).StoredName();
    ASSERT_FALSE(FileExists(String(libraryPath.c_str())));
    ASSERT_EQ(Names(), kStarterNames);
    EXPECT_EQ(SelectedGraph(), TheGraphList()->Definitions()[0]);

    // The loading graph: the current resource's work in bars against its availability as a
    // line, in units period by period.
    const GraphDefinition& loading = *TheGraphList()->Definitions()[0];
    EXPECT_EQ(loading.units, 1);
    EXPECT_EQ(loading.cumulative, 0);
    ASSERT_EQ(loading.items.size(), 2u);
    EXPECT_EQ(loading.items[0].valueKind, graph_value_kinds::Effort);
    EXPECT_EQ(loading.items[0].type, GraphItemType::Bar);
    EXPECT_EQ(loading.items[1].valueKind, graph_value_kinds::Availability);
    EXPECT_EQ(loading.items[1].type, GraphItemType::Line);
    for (const GraphItem& item : loading.items)
        EXPECT_EQ(item.resourceFilter.StoredName(), "Current Resource");
    // The earned-value curves are costs, summed from the start.
    const GraphDefinition& earned = *TheGraphList()->Definitions()[2];
    EXPECT_EQ(earned.units, 0);
    EXPECT_EQ(earned.cumulative, 1);
    EXPECT_EQ(earned.items.size(), 4u);

    // Built with its defaults, the library is saved at the end of the run without a question,
    // and the next run reads the starters from the file once, not added again.
    EXPECT_EQ(flags.AskSaveChanges(0), SetupChangesAnswer::Discard);
    EXPECT_TRUE(flags.SaveFlagged(SetupLibraryBit::Graphs));
    EXPECT_TRUE(TakeBoxes().empty());
    ASSERT_TRUE(FileExists(String(libraryPath.c_str())));
    DestroyGraphList();
    CreateGraphList();
    EXPECT_EQ(Names(), kStarterNames);
    EXPECT_EQ(SelectedGraph(), TheGraphList()->Definitions()[0]);
    EXPECT_EQ(TheGraphList()->Definitions()[2]->items.size(), 4u);
}

TEST_F(GraphLibraryKindTest, ALibraryWhoseGraphsWereDeletedStaysEmptyAtTheNextRun)
{
    TheGraphList()->Empty();
    SelectedGraph() = EmptyGraph();
    ASSERT_TRUE(flags.SaveFlagged(SetupLibraryBit::Graphs));
    DestroyGraphList();
    CreateGraphList();
    EXPECT_TRUE(TheGraphList()->IsEmpty());
    EXPECT_EQ(SelectedGraph(), EmptyGraph());
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(GraphLibraryKindTest, ASavedLibraryOpensAgainWithItsFirstGraphSelected)
{
    TheGraphList()->Empty();
    TheGraphList()->Append("Cost").items.emplace_back();
    TheGraphList()->Append("Work");
    const std::string path = Path("PLANT.GRF");
    ASSERT_EQ(Kind(FileKindId::Graphs).Save(path.c_str(), true, 0), FileKindResult::Done);
    TheGraphList()->Empty();
    ASSERT_EQ(Kind(FileKindId::Graphs).Open(path.c_str(), false, 0), FileKindResult::Done);
    ASSERT_EQ(TheGraphList()->Definitions().size(), 2u);
    EXPECT_EQ(SelectedGraph(), TheGraphList()->Definitions()[0]);
    EXPECT_EQ(SelectedGraph()->name, "Cost");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(GraphLibraryKindTest, ADamagedLibraryIsRefusedAndLeftUntouched)
{
    const std::string bytes = Int16(2) + Head("Whole", 0) + Head("Cut", 1) + std::string(20, 'x');
    const std::string path = temp_.Write("BAD.GRF", bytes);
    EXPECT_EQ(Kind(FileKindId::Graphs).Open(path.c_str(), false, 0), FileKindResult::NotDone);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Cannot successfully read Graph file \"" + path + "\"."}));
    ASSERT_EQ(TheGraphList()->Definitions().size(), 1u);
    EXPECT_EQ(TheGraphList()->Definitions()[0]->name, "Whole");
    EXPECT_EQ(SelectedGraph(), EmptyGraph());
    EXPECT_EQ(temp_.Read("BAD.GRF"), bytes);
}

}  // namespace
