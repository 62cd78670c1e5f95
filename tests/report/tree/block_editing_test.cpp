// The block operations of the layout editor: which loops may nest in which, the four grip
// conditions with the grip areas they give, the box border and new rows.
#include <string>
#include <vector>

#include "report/format_samples.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "tree_fixture.h"

namespace {

using namespace treetest;
namespace K = RecordKind;

using BlockEditingTest = TreeTest;

// The path needs at least one mask: its front becomes the root block, and each later mask a block
// inside the one before.
struct NestingCase {
    const char* name;
    std::vector<uint32_t> path;  // the masks from the root down to the block asked
    uint32_t mask;
    bool allowed;
};

// The verdict hangs on the whole chain of blocks above, not on the parent alone: a predecessor
// loop is allowed under Report, Project, Task, yet refused under Report, Project, Resource, Task,
// though a task is the direct parent both times.
TEST_F(BlockEditingTest, LoopNestingFollowsTheRulesOfEachKind)
{
    const std::vector<NestingCase> cases = {
        {"project in the report", {K::Report}, K::Project, true},
        {"resource in the report", {K::Report}, K::Resource, true},
        {"task needs a project above", {K::Report}, K::Task, false},
        {"task in a project", {K::Report, K::Project}, K::Task, true},
        {"task in a resource without a project", {K::Report, K::Resource}, K::Task, false},
        {"predecessor in a task in a project", {K::Report, K::Project, K::Task}, K::Predecessor, true},
        {"predecessor in a task under a resource",
         {K::Report, K::Project, K::Resource, K::Task},
         K::Predecessor,
         false},
        {"notes only in a task", {K::Report, K::Project}, K::Notes, false},
        {"calendar in the report", {K::Report}, K::Calendar, true},
        {"calendar in a project", {K::Report, K::Project}, K::Calendar, false},
        {"standard day in the report", {K::Report}, K::StandardDay, false},
        {"standard day in a calendar", {K::Report, K::Calendar}, K::StandardDay, true},
        {"exception day in a calendar", {K::Report, K::Calendar}, K::ExceptionDay, true},
        {"a project in a calendar", {K::Report, K::Calendar}, K::Project, false},
        {"graph element in a graph", {K::Report, K::Graph}, K::GraphElement, true},
        {"criterion in a task filter", {K::Report, K::TaskFilter}, K::FilterCriterion, true},
        {"criterion in the report", {K::Report}, K::FilterCriterion, false},
        {"nothing in a predecessor", {K::Report, K::Project, K::Task, K::Predecessor}, K::Resource, false},
        {"a project never in itself", {K::Report, K::Project, K::Resource}, K::Project, false},
        {"a resource never in itself", {K::Report, K::Resource, K::Project}, K::Resource, false},
    };
    for (const NestingCase& c : cases) {
        ReportBlock root(c.path.front());
        ReportBlock* block = &root;
        for (size_t i = 1; i < c.path.size(); ++i)
            block = &AddBlock(*block, c.path[i]);
        // The answer is a code and not a bool. It is only compared with kLoopNestingAllowed, so
        // the table does not tell one refusal from another.
        EXPECT_EQ(block->CheckLoopNesting(c.mask) == ReportBlock::kLoopNestingAllowed, c.allowed) << c.name;
    }
}

// Each test starts from a tree already laid out and placed in view. A test that adds blocks has to
// call UpdateRowKind and Place again before it asks about positions, view or grips.
class GripTest : public BlockEditingTest {
protected:
    // The report holds a project loop of a line, a task loop of two lines and a line.
    void SetUp() override
    {
        BlockEditingTest::SetUp();
        project = &AddBlock(root, K::Project);
        before = &AddLine(*project, {"before"});
        task = &AddBlock(*project, K::Task);
        first = &AddLine(*task, {"first"});
        last = &AddLine(*task, {"last"});
        after = &AddLine(*project, {"after"});
        root.UpdateRowKind();
        Place(PaneArea{0, 1000, 1000, 0});
    }
    void Place(const PaneArea& visible, int32_t scrollTop = 0)
    {
        // The order matters: Layout gives the rows their positions, PlaceInView turns those into
        // places in the pane, and UpdateGrips puts the grips at the row edges found there. The
        // count restarts at 30 on each call, so placing an unchanged tree again gives the same
        // positions.
        int32_t running = 30;
        root.Layout(running);
        root.PlaceInView(visible, scrollTop, 0);
        root.UpdateGrips();
    }

    ReportBlock root{K::Report};
    ReportBlock* project = nullptr;
    ReportBlock* task = nullptr;
    ReportLine* before = nullptr;
    ReportLine* first = nullptr;
    ReportLine* last = nullptr;
    ReportLine* after = nullptr;
};

// Extending needs a line next to the block in its parent; shrinking needs a line at that end of
// the block itself. The project is the root's only child, so it cannot extend, but its own first
// and last children are lines, so it can shrink.
TEST_F(GripTest, TheFourEdgeConditions)
{
    struct Case {
        const char* name;
        const ReportBlock* block;
        bool up, shrinkTop, shrinkBottom, down;
    };
    const std::vector<Case> cases = {
        {"the task loop between two lines", task, true, true, true, true},
        {"the root has no grips", &root, false, false, false, false},
        // The project's first child is a line, the one before it none.
        {"a block beginning its parent", project, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.block->CanExtendUp(), c.up);
        EXPECT_EQ(c.block->CanShrinkTop(), c.shrinkTop);
        EXPECT_EQ(c.block->CanShrinkBottom(), c.shrinkBottom);
        EXPECT_EQ(c.block->CanExtendDown(), c.down);
    }
    EXPECT_EQ(task->LineBefore(), before);
    EXPECT_EQ(task->LineAfter(), after);
    EXPECT_EQ(root.LineBefore(), nullptr);
    EXPECT_EQ(project->FirstChildBlock(), task);
}

TEST_F(GripTest, OneLineANestedFirstChildAndALineOutOfViewTakeGripsAway)
{
    // One line is left, and giving it away at either end would empty the loop. Extending up
    // depends on the line before the loop, which is still there, so that stays true.
    task->DeleteChild(last);
    EXPECT_FALSE(task->CanShrinkTop());
    EXPECT_FALSE(task->CanShrinkBottom());
    EXPECT_TRUE(task->CanExtendUp());

    // A block whose first child is a block keeps its first line but cannot give it back.
    ReportBlock& resource = AddBlock(*project, K::Resource);
    ReportBlock& nested = AddBlock(resource, K::Task);
    AddLine(nested, {"n1"});
    AddLine(resource, {"r2"});
    root.UpdateRowKind();
    Place(PaneArea{0, 1000, 1000, 0});
    EXPECT_FALSE(resource.CanShrinkTop());
    EXPECT_TRUE(resource.CanShrinkBottom());

    // The line before the task loop scrolled out of view, the loop's first line still in it.
    Place(PaneArea{0, 1000, 1000, 0}, first->GetPosition());
    // These two guard the setup. The view now starts at the position of first, so the refusal
    // below comes from the scrolling alone: the task loop has the same line before it as when
    // CanExtendUp was true.
    ASSERT_EQ(before->InView(), 0);
    ASSERT_EQ(first->InView(), 1);
    EXPECT_FALSE(task->CanExtendUp());
}

TEST_F(GripTest, TheGripsLieAcrossTheLoopsGutterColumnsAtTheEdges)
{
    // The task loop's lines show it in gutter columns 2 and 3 (x 22 to 74).
    const int32_t topEdge = first->PaneY() + first->GetHeight();
    const int32_t bottomEdge = last->PaneY();
    struct Case {
        int16_t x, y;
        bool top;
        const ReportBlock* found;
    };
    // Across, x 30 and 73 hit while 21 and 74 miss, so the right end is exclusive. Down, the top
    // grip answers on its edge and 3 above it, but not 3 below or 10 above. The flag picks the
    // grip: the bottom edge asked with top true finds nothing.
    const std::vector<Case> cases = {
        {30, int16_t(topEdge), true, task},
        {73, int16_t(topEdge - 3), true, task},
        {30, int16_t(topEdge + 3), true, nullptr},
        {21, int16_t(topEdge), true, nullptr},
        {30, int16_t(topEdge - 10), true, nullptr},
        {30, int16_t(bottomEdge), false, task},
        {30, int16_t(bottomEdge), true, nullptr},
        {74, int16_t(bottomEdge), false, nullptr},
        {15, int16_t(before->PaneY() + before->GetHeight()), true, project},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root.FindGripBlock(Point(c.x, c.y), c.top), c.found) << c.x << "," << c.y << " top " << c.top;
    EXPECT_TRUE(task->HitGrip(Point(30, int16_t(topEdge)), true));
    // The rows have not moved, so the miss afterwards shows that HitGrip tests the stored area and
    // does not work it out again.
    task->ClearGripAreas(true);
    EXPECT_FALSE(task->HitGrip(Point(30, int16_t(topEdge)), true));
}

TEST_F(BlockEditingTest, ABoxIsSideBordersWithTheTopOfTheFirstRowAndTheBottomOfTheLast)
{
    ReportBlock root(K::Report);
    EXPECT_FALSE(root.HasBox());
    ReportLine& top = AddLine(root, {"a", "b"});
    ReportLine& middle = AddLine(root, {"c"});
    ReportLine& bottom = AddLine(root, {"d", "e"});
    root.SetBox();
    EXPECT_TRUE(root.HasBox());
    // Looks at the second cell, because the top border runs along the first row and not just over
    // its left corner.
    EXPECT_EQ(top.Cells()[1]->TopBorder(), 1);
    EXPECT_EQ(middle.Cells()[0]->TopBorder(), 0);
    EXPECT_EQ(bottom.Cells()[0]->BottomBorder(), 1);
    EXPECT_EQ(bottom.Cells()[1]->RightBorder(), 1);
    // The box command takes it off again side by side.
    for (int16_t kind : {ReportProperty::LeftBorder, ReportProperty::RightBorder, ReportProperty::TopBorder,
                         ReportProperty::BottomBorder})
        root.ApplyProperty(kind, 0);
    EXPECT_FALSE(root.HasBox());
    top.Cells()[0]->SetLeftBorder(1);
    EXPECT_FALSE(root.HasBox());
}

// The flag gives the side of the neighbour: false puts the line after the project block, at index
// 1, and true puts it before the line p, at index 0. Without a neighbour the result is null.
TEST_F(BlockEditingTest, ANewLineTakesItsNeighboursLevelsAndOneCell)
{
    ReportBlock root(K::Report);
    ReportBlock& project = AddBlock(root, K::Project);
    ReportLine& inProject = AddLine(project, {"p"});
    root.UpdateRowKind();
    EXPECT_EQ(root.InsertNewLine(nullptr, true), nullptr);

    // Next to a block: the report's mask in all four columns, one ordinary empty cell.
    ReportLine* beside = root.InsertNewLine(&project, false);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(root.Child(1), beside);
    // The neighbour is the project block, but the new line lies beside it in the report, so no
    // column may show the project's mask.
    for (int16_t level = 0; level < kGutterLevels; ++level)
        EXPECT_EQ(beside->LevelMask(level), K::Report);
    ASSERT_EQ(beside->CellCount(), 1u);
    EXPECT_EQ(beside->Cells()[0]->ContentKind(), K::Text);
    EXPECT_EQ(beside->Cells()[0]->GetWidth(), 20);

    // Next to a line: that line's levels; with the time scale on a description cell of its width.
    ReportSettings settings;
    settings.TimeScale().SetOn(1);
    settings.TimeScale().SetDescriptionWidth(37);
    SetCurrentReportSettings(&settings);
    ReportLine* above = project.InsertNewLine(&inProject, true);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(project.Child(0), above);
    EXPECT_EQ(above->LevelMask(1), inProject.LevelMask(1));
    EXPECT_EQ(above->Cells()[0]->ColumnRole(), kDescriptionRole);
    EXPECT_EQ(above->Cells()[0]->GetWidth(), 37);
}

TEST_F(BlockEditingTest, WholeTreeCellSettingsReachEveryLine)
{
    ReportBlock root(K::Report);
    ReportBlock& task = AddBlock(AddBlock(root, K::Project), K::Task);
    ReportCell& deep = AddCell(AddLine(task, {}), K::Report, kPeriodDateField);
    ReportCell& top = AddCell(AddLine(root, {}), K::Report, kPeriodDateField);
    ReportCell& other = AddCell(AddLine(root, {}), K::Task, kPeriodDateField);
    deep.SetWidth(3);
    top.SetWidth(90);
    root.ResetCellWidths();
    EXPECT_EQ(deep.GetWidth(), 20);
    EXPECT_EQ(top.GetWidth(), 20);
    struct Case {
        int16_t unit, format;
    };
    // Units 1, 2, 4 and 5 have a format of their own, while 3 and 6 give 0. Unit 3 comes right
    // after 5, which left format 3 in the cells, so the 0 has to be written and not merely found
    // there.
    for (const Case c : std::vector<Case>{{1, 5}, {2, 6}, {4, 4}, {5, 3}, {3, 0}, {6, 0}}) {
        // No case expects 9, so a write to this cell, which has the same field but the Task mask,
        // would show.
        other.SetFormatIndex(9);
        root.SetPeriodCellFormat(c.unit);
        EXPECT_EQ(deep.FormatIndex(), c.format) << c.unit;
        EXPECT_EQ(top.FormatIndex(), c.format) << c.unit;
        EXPECT_EQ(other.FormatIndex(), 9);
    }
}

}  // namespace

namespace {

// The sample number decides the shape of the figure and the unit decides the last letter. Case
// matters in that letter: M is month and m is minute, so 1.2Km is the shape 1.2K followed by m.
TEST_F(BlockEditingTest, ANumberFormatSampleEndsInTheLetterOfTheReportsEffortUnit)
{
    ReportSettings settings;
    SetCurrentReportSettings(&settings);
    struct Case {
        int16_t unit;
        uint16_t sample;
        const char* text;
    };
    const std::vector<Case> cases = {
        {EffortUnitDay, 6582, "1,234.56d"}, {EffortUnitMonth, 6580, "1234.56M"}, {EffortUnitMinute, 6584, "1.2Km"},
        {EffortUnitHour, 6583, "1,235h"},   {EffortUnitWeek, 6581, "1235w"},
    };
    for (const Case& c : cases) {
        settings.SetUnitsTimeScale(c.unit);
        EXPECT_EQ(NumberFormatSampleText(c.sample), c.text) << c.unit;
    }
    const std::string listed = FormatSampleForList("1,234.56d", true);
    // The suffix with its leading space is 19 characters and the sample 9, so a length of 28
    // leaves no room for anything between them.
    EXPECT_EQ(listed.substr(listed.size() - 19), " (Hide zero values)");
    EXPECT_EQ(listed.size(), 9u + 19u);
}

}  // namespace
