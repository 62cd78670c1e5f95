// The cell: a new cell's state, which content may stand under which loops in a body and in a
// page header, the format properties through the line, moving between cells, which cells the
// editor may delete, and the cell's 20-byte record.
#include "report/report_cell.h"

#include <vector>

#include "report/report_settings.h"
#include "support/memory_stream.h"
#include "tree_fixture.h"

namespace {

using namespace treetest;
namespace K = RecordKind;

// ContentAllowed depends on the time scale for cumulative cells, so these tests install settings
// they can switch, fresh for each test.
class ReportCellTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        SetCurrentReportSettings(&settings_);
    }
    ReportSettings settings_;
};

TEST_F(ReportCellTest, ANewCellIsALeftJustifiedDescriptionCellOf20Characters)
{
    ReportCell cell(K::Task, 4);
    EXPECT_EQ(cell.ContentKind(), K::Task);
    EXPECT_EQ(cell.FieldId(), 4);
    EXPECT_EQ(cell.GetWidth(), 20);
    EXPECT_EQ(cell.ColumnRole(), kDescriptionRole);
    EXPECT_EQ(cell.AssignmentClass(), kAllAssignments);
    EXPECT_EQ(cell.Justification(), kJustifyLeft);
    EXPECT_EQ(cell.IsAllowed(), 1);
    EXPECT_EQ(cell.Period(), 0);
    EXPECT_EQ(cell.Page(), 0);
    EXPECT_EQ(cell.Line(), nullptr);
    EXPECT_EQ(cell.Font(), nullptr);
    EXPECT_TRUE(cell.IsReal());
    cell.SetText("kept");
    // Besides emptying the text, this turns a task cell into a text cell and resets its field from
    // 4 to 0.
    cell.MakeEmptyText();
    EXPECT_EQ(cell.ContentKind(), K::Text);
    EXPECT_EQ(cell.FieldId(), 0);
    EXPECT_STREQ(cell.Text().Text(), "");
}

// Where a cell of each kind may stand: the masks of its block and the blocks around it, in a
// report body and in a page header.
TEST_F(ReportCellTest, ContentIsAllowedOnlyUnderTheLoopsThatGiveItsRecords)
{
    // One row is a nesting of loops, a content and the cell's state, with the answer expected for
    // a report body and for a page header. The two answers differ only for project content: a
    // header takes it without a project loop around it, a body does not.
    struct Case {
        const char* what;
        std::vector<uint32_t> blocks;  // outermost first, under the report block
        uint32_t content;
        bool cumulative;
        int16_t role;
        bool timeScaleOn;
        bool inBody;
        bool inHeader;
    };
    // Kinds look at the loops differently. Task content is accepted when a task loop stands
    // further out, as in task then resource. Link content needs the predecessor or successor loop
    // innermost: predecessor then task is refused. Assignments are refused when the innermost loop
    // is notes or successor, even with a task loop outside it. Cumulative assignments also need
    // the time scale on and a role other than the description's 1.
    const Case cases[] = {
        {"text anywhere", {K::Notes}, K::Text, false, 1, false, true, true},
        {"report value anywhere", {K::Calendar}, K::Report, false, 1, false, true, true},
        {"picture anywhere", {K::Formula}, K::Bitmap, false, 1, false, true, true},
        {"project in a project loop", {K::Project}, K::Project, false, 1, false, true, true},
        {"project outside a project loop", {K::Task}, K::Project, false, 1, false, false, true},
        {"project at the top", {}, K::Project, false, 1, false, false, true},
        {"task in a task loop", {K::Project, K::Task}, K::Task, false, 1, false, true, true},
        {"task under a task loop", {K::Task, K::Resource}, K::Task, false, 1, false, true, true},
        {"task outside one", {K::Resource}, K::Task, false, 1, false, false, false},
        {"assignment in a task loop", {K::Task}, K::Assignment, false, 1, false, true, true},
        {"assignment in a notes loop", {K::Task, K::Notes}, K::Assignment, false, 1, false, false, false},
        {"assignment in a calendar loop", {K::Calendar}, K::Assignment, false, 1, false, false, false},
        {"assignment in a filter loop", {K::TaskFilter}, K::Assignment, false, 1, false, false, false},
        {"assignment in a successor loop", {K::Task, K::Successor}, K::Assignment, false, 1, false, false, false},
        {"cumulative without a time scale", {K::Task}, K::Assignment, true, 2, false, false, false},
        {"cumulative among the descriptions", {K::Task}, K::Assignment, true, 1, true, false, false},
        {"cumulative among the periods", {K::Task}, K::Assignment, true, 2, true, true, true},
        {"link in a predecessor loop", {K::Task, K::Predecessor}, K::Link, false, 1, false, true, true},
        {"link in a successor loop", {K::Task, K::Successor}, K::Link, false, 1, false, true, true},
        {"link in a task loop", {K::Task}, K::Link, false, 1, false, false, false},
        {"link under a predecessor loop", {K::Predecessor, K::Task}, K::Link, false, 1, false, false, false},
        {"notes in a notes loop", {K::Task, K::Notes}, K::Notes, false, 1, false, true, true},
        {"notes in a task loop", {K::Task}, K::Notes, false, 1, false, false, false},
        {"criterion in a criterion loop",
         {K::TaskFilter, K::FilterCriterion},
         K::FilterCriterion,
         false,
         1,
         false,
         true,
         true},
    };
    for (const Case& c : cases) {
        // The settings are shared by all rows, so the switch is written on each pass; otherwise a
        // row would inherit the state of the one before.
        settings_.TimeScale().SetOn(c.timeScaleOn ? 1 : 0);
        ReportBlock root(K::Report);
        ReportBlock* block = &root;
        // Each mask is added inside the block made before it, so the last one becomes the
        // innermost block, the one that gets the line. An empty list leaves the line directly
        // under the report.
        for (uint32_t mask : c.blocks)
            block = &AddBlock(*block, mask);
        ReportLine& line = AddLine(*block, {});
        ReportCell& cell = AddCell(line, c.content, 5);
        // The cumulative flag and the role are not arguments of ContentAllowed; it reads them from
        // the cell, so both must be set before the question is asked.
        cell.SetCumulative(c.cumulative ? 1 : 0);
        cell.SetColumnRole(c.role);
        EXPECT_EQ(cell.ContentAllowed(c.content, kReportBodyKind), c.inBody) << c.what;
        EXPECT_EQ(cell.ContentAllowed(c.content, kPageHeaderKind), c.inHeader) << c.what;
    }
}

TEST_F(ReportCellTest, APropertySetOnACellInALineIsAggregatedByTheLine)
{
    ReportBlock root(K::Report);
    ReportLine& line = AddLine(root, {"a", "b"});
    ReportCell& first = *line.Cells()[0];
    ReportCell& second = *line.Cells()[1];
    // SetProperty on the cell also refreshes the line, and through it the block; the test makes no
    // update call. With one of two cells bold the line is mixed, with both it is on, and the root
    // follows.
    first.SetProperty(ReportProperty::Bold, 1);
    EXPECT_EQ(line.GetBold(), kPropertyMixed);
    second.SetProperty(ReportProperty::Bold, 1);
    EXPECT_EQ(line.GetBold(), kPropertyOn);
    EXPECT_EQ(root.GetBold(), kPropertyOn);
    first.SetProperty(ReportProperty::JustifyCentre, 1);
    EXPECT_EQ(first.Justification(), kJustifyCentre);
    // For justification, disagreement is told by a flag of its own: the first cell is centred
    // while the second is still left-justified. The line's value is checked only once both agree.
    EXPECT_EQ(line.JustificationMixed(), 1);
    second.SetProperty(ReportProperty::JustifyCentre, 1);
    EXPECT_EQ(line.GetJustification(), kJustifyCentre);
    EXPECT_EQ(line.JustificationMixed(), 0);

    ReportCell alone(K::Text, 0);
    alone.SetProperty(ReportProperty::Bold, 1);  // a cell without a line is left alone
    EXPECT_EQ(alone.Bold(), 0);
    // SetPropertyValue writes straight to the cell and needs no line, unlike SetProperty above.
    // Three of the four borders are not yet a full box.
    alone.SetPropertyValue(ReportProperty::TopBorder, 1);
    alone.SetPropertyValue(ReportProperty::LeftBorder, 1);
    alone.SetPropertyValue(ReportProperty::RightBorder, 1);
    EXPECT_FALSE(alone.HasAllBorders());
    alone.SetPropertyValue(ReportProperty::BottomBorder, 1);
    EXPECT_TRUE(alone.HasAllBorders());
    // An unknown property number must be ignored; the 0 passed with it would show if it cleared
    // one of the borders.
    alone.SetPropertyValue(12, 0);  // no such property
    EXPECT_TRUE(alone.HasAllBorders());
}

TEST_F(ReportCellTest, PeriodCellsGetTheDefaultFormatOfTheTimeUnit)
{
    ReportCell cell(K::Report, kPeriodDateField);
    const std::pair<int16_t, int16_t> formats[] = {{1, 5}, {2, 6}, {3, 0}, {4, 4}, {5, 3}, {6, 0}};
    // One cell goes through all units, so each call must overwrite the former index: unit 2 leaves
    // 6 and unit 3 has to bring it back to 0.
    for (const auto& [unit, format] : formats) {
        cell.SetDefaultPeriodFormat(unit);
        EXPECT_EQ(cell.FormatIndex(), format) << unit;
    }
}

// A line laid out as the placement leaves it: page 1 holds a, b, c (a repeated copy of a
// stands between) and a filler; page 2 holds d.
class CellNavigationTest : public ReportCellTest {
protected:
    // Places are written by hand so the expected neighbours follow from the numbers. Three lines
    // are built, the middle one inside a task loop, so moving up and down has to cross a block
    // boundary. The middle line has no cell on page 2, which forces a move there to pass over it.
    void SetUp() override
    {
        ReportCellTest::SetUp();
        ReportLine& top = AddLine(root_, {"a", "copy", "b", "c", "filler", "d"});
        Place(top, {{1, 0}, {1, 100}, {1, 200}, {1, 300}, {1, 400}, {2, 0}});
        top.Cells()[1]->SetRepeated(1);
        top.Cells()[4]->SetFiller(1);
        ReportBlock& loop = AddBlock(root_, K::Task);
        ReportLine& middle = AddLine(loop, {"e", "f"});
        Place(middle, {{1, 140}, {1, 260}});  // f lies as near c (300) as e lies near b
        ReportLine& bottom = AddLine(root_, {"g", "h"});
        Place(bottom, {{1, 0}, {2, 10}});
    }
    // Gives the cells their page and horizontal place in order. There must not be more places than
    // cells, since the index runs over the places; cells beyond the list keep what they had.
    static void Place(ReportLine& line, std::vector<std::pair<int16_t, int32_t>> places)
    {
        for (size_t i = 0; i < places.size(); ++i) {
            line.Cells()[i]->SetPage(places[i].first);
            line.Cells()[i]->SetPageX(places[i].second);
        }
    }
    ReportCell& Cell(size_t line, size_t index) const
    {
        std::vector<ReportLine*> lines = {root_.FirstLine(), root_.FirstLine()->NextLine(), root_.LastLine()};
        return *lines[line]->Cells()[index];
    }
    ReportBlock root_{K::Report};
};

TEST_F(CellNavigationTest, LeftAndRightSkipCopiesAndFillers)
{
    EXPECT_EQ(Cell(0, 0).PreviousCell(), nullptr);
    EXPECT_EQ(Cell(0, 0).NextCell(), &Cell(0, 2));
    EXPECT_EQ(Cell(0, 2).PreviousCell(), &Cell(0, 0));
    // Moving right passes the filler and goes on from page 1 to page 2; unlike moves up and down,
    // it is not bound to the page.
    EXPECT_EQ(Cell(0, 3).NextCell(), &Cell(0, 5));
    EXPECT_EQ(Cell(0, 5).NextCell(), nullptr);
    // A cell that belongs to no line has no neighbours and answers null.
    EXPECT_EQ(ReportCell(K::Text, 0).NextCell(), nullptr);
}

TEST_F(CellNavigationTest, UpAndDownFindTheNearestCellOfTheSamePage)
{
    EXPECT_EQ(Cell(0, 2).CellBelow(), &Cell(1, 0));  // b at 200: e at 140 and f at 260 tie, e comes first
    // c at 300 is 40 from f at 260 and 160 from e at 140, so f wins.
    EXPECT_EQ(Cell(0, 3).CellBelow(), &Cell(1, 1));
    EXPECT_EQ(Cell(0, 5).CellBelow(), &Cell(2, 1));  // no cell of page 2 in the middle line
    EXPECT_EQ(Cell(2, 0).CellBelow(), nullptr);      // the last line
    EXPECT_EQ(Cell(2, 1).CellAbove(), &Cell(0, 5));
    // From f at 260, c is 40 away and b is 60 away.
    EXPECT_EQ(Cell(1, 1).CellAbove(), &Cell(0, 3));
    EXPECT_EQ(Cell(0, 0).CellAbove(), nullptr);
}

TEST_F(ReportCellTest, TheEditorKeepsACellInEveryLineAndEveryPartOfATimeScaledLine)
{
    ReportBlock root(K::Report);
    ReportLine& single = AddLine(root, {"only"});
    // The only cell of a line may not go, even without the check of the parts that an argument of
    // 1 asks for.
    EXPECT_FALSE(single.Cells()[0]->CanRemove(0));
    ReportCell& breakCell = AddCell(single, K::Text);
    breakCell.SetPageBreak(1);  // a page-break cell does not count as a second cell
    EXPECT_FALSE(single.Cells()[0]->CanRemove(0));
    // A cell without a line is refused as well.
    EXPECT_FALSE(ReportCell(K::Text, 0).CanRemove(0));

    // Description d1 d2, periods p1, total t1.
    ReportLine& parts = AddLine(root, {"d1", "d2", "p1", "t1"});
    const int16_t roles[] = {kDescriptionRole, kDescriptionRole, kPeriodRole, kTotalRole};
    for (size_t i = 0; i < 4; ++i)
        parts.Cells()[i]->SetColumnRole(roles[i]);
    const bool withoutCheck[] = {true, true, true, true};
    // With the check on, a cell may go only if another cell of its role remains: d1 and d2 stand
    // in for each other, while p1 and t1 are alone in their parts. Nothing is removed in the loop,
    // so each answer is for that one cell against the full line.
    const bool withCheck[] = {true, true, false, false};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(parts.Cells()[i]->CanRemove(0), withoutCheck[i]) << i;
        EXPECT_EQ(parts.Cells()[i]->CanRemove(1), withCheck[i]) << i;
    }
    parts.Cells()[2]->SetColumnRole(7);  // a part the editor does not know is never emptied
    EXPECT_FALSE(parts.Cells()[2]->CanRemove(1));
}

TEST_F(ReportCellTest, TheRecordHoldsTheHeadOfTheCellInItsOrder)
{
    ReportCell cell(K::Assignment, 9);
    cell.SetPropertyValue(ReportProperty::Bold, 1);
    cell.SetCumulative(1);
    cell.SetPropertyValue(ReportProperty::RightBorder, 1);
    cell.SetRepeated(1);
    cell.SetAssignmentClass(kLaborAssignments);
    cell.SetColumnRole(kPeriodRole);
    // A negative width shows that the sign is kept: -300 is 0xFED4 in 16 bits, stored low byte
    // first as D4 FE.
    cell.SetWidth(-300);
    cell.SetPropertyValue(ReportProperty::JustifyRight, 1);
    testsupport::MemoryStream out;
    ASSERT_EQ(cell.WriteRecord(out), 0);
    const std::vector<uint8_t> expected = {1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 2, 0, 0xD4, 0xFE, 1, 0};
    EXPECT_EQ(out.bytes, expected);

    // Reading into a fresh cell and writing it out again covers every stored byte, including
    // values that are not asked for one by one.
    ReportCell read(K::Text, 0);
    testsupport::MemoryStream in(expected);
    ASSERT_EQ(read.ReadRecord(in), 0);
    testsupport::MemoryStream again;
    ASSERT_EQ(read.WriteRecord(again), 0);
    EXPECT_EQ(again.bytes, expected);
    EXPECT_EQ(read.GetWidth(), -300);
    EXPECT_EQ(read.ContentKind(), K::Text);  // not part of the head

    // The record is one byte short of 20. ReadRecord answers 1 and must leave the cell as it was,
    // although the bytes holding the bold flag and the width are present, so nothing may be stored
    // before the whole record has been read.
    testsupport::MemoryStream shortRecord(std::vector<uint8_t>(expected.begin(), expected.end() - 1));
    ReportCell untouched(K::Text, 0);
    EXPECT_EQ(untouched.ReadRecord(shortRecord), 1);
    EXPECT_EQ(untouched.GetWidth(), 20);
    EXPECT_EQ(untouched.Bold(), 0);
}

// A position refers to a block, a line or a cell, one at a time. Each setter changes the kind, and
// a getter of another kind then answers null, so callers may ask for what they need without first
// testing the kind.
TEST(ReportPositionTest, OnlyThePointerOfTheKindCounts)
{
    ReportBlock block(K::Report);
    ReportLine line;
    ReportCell cell(K::Text, 0);
    ReportPosition position;
    EXPECT_EQ(position.Kind(), ReportPosition::kNothing);
    position.SetLine(&line);
    EXPECT_EQ(position.Kind(), ReportPosition::kLine);
    EXPECT_EQ(position.Line(), &line);
    EXPECT_EQ(position.Cell(), nullptr);
    position.SetCell(&cell);
    EXPECT_EQ(position.Line(), nullptr);
    EXPECT_EQ(position.Cell(), &cell);
    position.SetBlock(&block);
    EXPECT_EQ(position.Block(), &block);
    EXPECT_EQ(position.Cell(), nullptr);
    // Setting a null pointer gives the kind of nothing, not a cell position without a cell, and
    // the block set before is no longer reported.
    position.SetCell(nullptr);
    EXPECT_EQ(position.Kind(), ReportPosition::kNothing);
    EXPECT_EQ(position.Block(), nullptr);
}

}  // namespace
