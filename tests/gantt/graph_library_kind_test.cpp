// The graph list as the graph library of the file kinds, on real files: a damaged library is
// refused with the file kind's message, what was completed before the damage stays, nothing
// stays selected and the file is left as it was.
#include <gtest/gtest.h>

#include <string>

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

TEST_F(GraphLibraryKindTest, ASavedLibraryOpensAgainWithItsFirstGraphSelected)
{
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
