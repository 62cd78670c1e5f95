// Merging open projects: task numbers kept or renumbered, links and files, the limit of tasks,
// and the placement of each project's blocks on the layout grids up to their edges.
#include "files_fixture.h"

#include "files/chained_project.h"

#include "files/group_project.h"
#include "files/layout_grid.h"
#include "files/project_merge.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using filestest::FilesFixture;
using namespace layout_grid;

class ProjectMergeTest : public FilesFixture {
protected:
    void TearDown() override
    {
        TakeOtherOpenProjects();
        FilesFixture::TearDown();
    }

    // An open project whose tasks carry the numbers given, linked in a chain (unless told), each
    // in the next column of the network's top row.
    Project* Open(const std::string& name, const std::vector<int16_t>& numbers, bool linked = true)
    {
        return filestest::OpenChainedProject(name, numbers, project_->startDate, 0, linked);
    }

    static Task* ByNumber(Project& p, int16_t number) { return p.FindTaskByNumber(number); }

    static std::vector<std::string> Tasks(Project& p)
    {
        std::vector<std::string> tasks;
        for (Task* t = p.FirstTask(); t; t = t->NextInOrder(p.orderMode)) {
            std::string text = std::to_string(t->taskNumber) + ":" + t->taskName.Text();
            for (Link* link = t->FirstPredecessor(); link; link = link->NextLink())
                text += "<" + std::string(link->predecessor->taskName.Text());
            tasks.push_back(text);
        }
        return tasks;
    }

    Project* Merge(std::initializer_list<Project*> projects, bool& partial)
    {
        for (Project* p : projects)
            p->projectFlags |= Project::kGroupMember;
        Project* target = nullptr;
        EXPECT_TRUE(MergeProjects(merge_mode::Merge, target, partial));
        OpenProjects()->ClearGroupMemberFlags();
        return target;
    }
};

TEST_F(ProjectMergeTest, SharedNumbersAreRenumberedInTheTargetsOrderAndDisjointOnesKept)
{
    struct Case {
        const char* what;
        std::vector<int16_t> first;
        std::vector<int16_t> second;
        std::vector<std::string> merged;
    };
    const std::vector<Case> cases = {
        {"both from 1", {1, 2}, {1, 2, 3}, {"1:A1", "2:A2<A1", "3:B1", "4:B2<B1", "5:B3<B2"}},
        {"disjoint", {1, 2}, {10, 11}, {"1:A1", "2:A2<A1", "10:B10", "11:B11<B10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project* a = Open("A", c.first);
        ASSERT_EQ(SaveProjectFile(Path("A.KWP").c_str(), *a, table, true), 0);
        Project* b = Open("B", c.second);
        bool partial = true;
        // Chosen in either order, the first open one is the target and keeps its file name.
        Project* merged = Merge({b, a}, partial);
        ASSERT_EQ(merged, a);
        EXPECT_FALSE(partial);
        EXPECT_EQ(OpenProjects()->IndexOf(b), -1) << "the second project leaves the open list";
        ASSERT_EQ(merged->orderMode, WbsOrder);
        merged->orderMode = SheetOrder;
        EXPECT_EQ(Tasks(*merged), c.merged);
        EXPECT_EQ(merged->taskCount, int16_t(c.merged.size()));
        EXPECT_EQ(std::string(merged->FileName()), Path("A.KWP"));
        const int16_t highest = merged->highestTaskNumber;
        EXPECT_EQ(highest, std::stoi(c.merged.back()));
        // Lookups by number follow the new numbers.
        EXPECT_TRUE(merged->HasTaskNumber(highest));
        EXPECT_FALSE(merged->HasTaskNumber(int16_t(highest + 1)));
        OpenProjects()->Remove(merged);
    }
}

TEST_F(ProjectMergeTest, ABlockTallerThanTheRowsLeftFreeGoesBesideTheBlocksPlaced)
{
    Project* a = Open("A", {1, 2, 3});
    Project* b = Open("B", {1, 2});
    // B spreads over more rows than are free under A's block.
    ByNumber(*b, 2)->networkRow = 1;
    for (Task* t = a->firstSheet; t; t = t->nextInSheet)
        t->networkRow = 400;
    ByNumber(*a, 1)->networkRow = 1;
    bool partial = true;
    Project* merged = Merge({a, b}, partial);
    ASSERT_EQ(merged, a);
    EXPECT_FALSE(partial);
    std::vector<std::pair<int16_t, int16_t>> cells;
    for (Task* t = merged->firstSheet; t; t = t->nextInSheet)
        cells.emplace_back(t->networkColumn, t->networkRow);
    // A moves to the top-left corner; B's block (500 rows high) fits only right of it.
    EXPECT_EQ(cells, (std::vector<std::pair<int16_t, int16_t>>{{0, 101}, {1, 500}, {2, 500}, {3, 500}, {4, 1}}));
}

TEST_F(ProjectMergeTest, ABlockIsPlacedOnTheGridUpToItsLastColumnAndRowAndNoFurther)
{
    const auto rowsUsedTo = [](int16_t column) {
        RowTable rows;
        ClearRowTable(rows);
        for (int16_t row = kBottomRowCell; row <= kTopRowCell; ++row)
            rows[std::size_t(row)] = column;
        return rows;
    };
    RowTable empty;
    ClearRowTable(empty);
    RowTable topRowUsed = empty;
    topRowUsed[kTopRowCell] = 9;
    const LayoutBox tenWide{0, 9, 300, 300};
    const LayoutBox fullHeight{5, 5, kBottomRowCell, kTopRowCell};
    struct Case {
        const char* what;
        LayoutBox box;
        RowTable rows;
        bool fits;
        int16_t column;
        int16_t top;
    };
    const std::vector<Case> cases = {
        {"an empty grid: the corner", tenWide, empty, true, 0, 500},
        {"the top row taken: under it", tenWide, topRowUsed, true, 0, 499},
        {"every row taken: beside it", tenWide, rowsUsedTo(9), true, 10, 500},
        {"the right edge on the last column", tenWide, rowsUsedTo(1989), true, 1990, 500},
        {"one column more would leave the grid", tenWide, rowsUsedTo(1990), false, 0, 0},
        {"all 500 rows: from the top row", fullHeight, topRowUsed, true, 10, 500},
        {"an empty box fits where it is", LayoutBox{}, rowsUsedTo(1999), true, 32767, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int16_t column = 0;
        int16_t top = 0;
        ASSERT_EQ(FindFreeBlock(c.box, c.rows, column, top), c.fits);
        if (c.fits) {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(top, c.top);
        }
    }
}

TEST_F(ProjectMergeTest, AProjectThatWouldPassTheTaskLimitIsLeftOutAsItWas)
{
    for (const int32_t second : {5000, 5001}) {
        SCOPED_TRACE(second);
        std::vector<int16_t> numbers(15000);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = int16_t(i + 1);
        Project* a = Open("A", numbers, false);
        numbers.resize(std::size_t(second));
        for (std::size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = int16_t(15001 + i);
        Project* b = Open("B", numbers, false);
        bool partial = false;
        Project* merged = Merge({a, b}, partial);
        ASSERT_EQ(merged, a);
        EXPECT_EQ(partial, second > 5000);
        EXPECT_EQ(merged->taskCount, second > 5000 ? 15000 : 20000);
        EXPECT_EQ(OpenProjects()->IndexOf(b) >= 0, second > 5000);
        if (second > 5000) {
            EXPECT_EQ(b->taskCount, second) << "the project left out is unchanged";
            EXPECT_EQ(b->firstSheet->networkColumn, 0);
        }
    }
}

TEST_F(ProjectMergeTest, AGroupMergedAsTargetBecomesAnOrdinaryProjectWithItsMemberFilesClosed)
{
    Project* a = Open("A", {1});
    ASSERT_EQ(SaveProjectFile(Path("A.KWP").c_str(), *a, table, true), 0);
    a->file.SetKeepOpen(true);
    Project& reopened = NewProject();
    reopened.file.SetKeepOpen(true);
    ASSERT_EQ(LoadProjectFile(0, Path("A.KWP").c_str(), reopened, table), 0);
    a->file.TakeFrom(reopened.file);
    ASSERT_TRUE(a->file.HoldsOpenFile());
    Project* b = Open("B", {1});
    a->projectFlags |= Project::kGroupMember;
    b->projectFlags |= Project::kGroupMember;
    Project* group = nullptr;
    SingleList none;
    ASSERT_TRUE(MergeGroupMembers(group_mode::Form, group, none));
    OpenProjects()->ClearGroupMemberFlags();
    ASSERT_TRUE(NthMemberRecord(*group, 0)->file.HoldsOpenFile());
    const int filesOpen = win::DosOpenFileCount();

    Project* c = Open("C", {1});
    bool partial = true;
    Project* merged = Merge({group, c}, partial);
    ASSERT_EQ(merged, group);
    EXPECT_EQ(merged->groupMembers.Count(), 0);
    EXPECT_EQ(merged->taskOrigins.Count(), 0);
    EXPECT_EQ(merged->projectFlags & Project::kGroupProject, 0);
    EXPECT_EQ(win::DosOpenFileCount(), filesOpen - 1) << "the member file is closed";
    merged->orderMode = SheetOrder;
    EXPECT_EQ(Tasks(*merged), (std::vector<std::string>{"1:A1", "2:B1", "3:C1"}));
    for (Task* t = merged->firstSheet; t; t = t->nextInSheet) {
        EXPECT_EQ(t->originMember, 0);
        EXPECT_EQ(t->originNumber, 0);
    }
}

}  // namespace
