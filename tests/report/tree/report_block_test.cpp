// The block: numbering its rows, marking where loops begin and end, the aggregate of its rows'
// formats, its lines in output order, deep copies, and the empty block.
#include "report/report_block.h"

#include <functional>
#include <string>

#include "core/rect_list.h"
#include "tree_fixture.h"

namespace {

using namespace treetest;
namespace K = RecordKind;

class ReportBlockTest : public TreeTest {};

// A row with a height moves the count on by that height plus one: first at 30 with height 10 puts
// the next row at 41, and last at 41 with height 5 ends the count at 47. A row of height 0 adds
// neither, so empty and last share position 41.
TEST_F(ReportBlockTest, LayoutNumbersTheRowsWithOneUnitAfterEachRowThatHasAHeight)
{
    ReportBlock root(K::Report);
    ReportLine& first = AddLine(root);
    ReportBlock& inner = AddBlock(root, K::Project);
    ReportLine& empty = AddLine(inner);
    ReportLine& last = AddLine(inner);
    first.SetHeight(10);
    empty.SetHeight(0);
    last.SetHeight(5);
    int32_t running = 30;
    root.Layout(running);
    EXPECT_EQ(first.GetPosition(), 30);
    EXPECT_EQ(inner.GetPosition(), 41);
    EXPECT_EQ(empty.GetPosition(), 41);
    EXPECT_EQ(last.GetPosition(), 41);
    EXPECT_EQ(running, 47);
    EXPECT_EQ(inner.GetHeight(), 0);
}

TEST_F(ReportBlockTest, ALineThatOpensNestedLoopsCarriesAllTheirMasks)
{
    ReportBlock root(K::Report);
    ReportBlock& projects = AddBlock(root, K::Project);
    ReportBlock& tasks = AddBlock(projects, K::Task);
    ReportLine& opening = AddLine(tasks);
    ReportLine& closing = AddLine(tasks);
    ReportLine& after = AddLine(projects);
    ReportLine& footer = AddLine(root);
    opening.AddLoopEnd(0x80);  // left over from before
    // Has to run before the marking: it clears the leftover 0x80, without which the end mask of
    // opening could not come out as 0.
    root.ResetLoopMarks();
    ReportLine* first = nullptr;
    ReportLine* last = nullptr;
    root.MarkLoopBounds(first, last);
    EXPECT_EQ(first, &opening);
    EXPECT_EQ(last, &footer);
    EXPECT_EQ(opening.LoopBeginMask(), K::Report | K::Project | K::Task);
    EXPECT_EQ(opening.LoopEndMask(), 0u);
    EXPECT_EQ(closing.LoopEndMask(), K::Task);
    EXPECT_EQ(after.LoopEndMask(), K::Project);
    EXPECT_EQ(footer.LoopBeginMask(), 0u);
    EXPECT_EQ(footer.LoopEndMask(), K::Report);
}

// Each block drops its empty children first and then passes the reset down. Of the five children
// here the task and notes blocks go at once, which leaves three. When outer was looked at it still
// held the resource block, so it is emptied but stays until the next call.
TEST_F(ReportBlockTest, ResettingTheLoopMarksRemovesBlocksThatAreEmptyBeforeTheirOwnPass)
{
    ReportBlock root(K::Report);
    AddLine(root);
    AddBlock(root, K::Task);  // empty
    ReportBlock& outer = AddBlock(root, K::Project);
    AddBlock(outer, K::Resource);  // empty: goes in outer's pass, which leaves outer empty
    AddLine(root);
    AddBlock(root, K::Notes);  // empty and last
    root.ResetLoopMarks();
    ASSERT_EQ(root.ChildCount(), 3u);
    EXPECT_TRUE(root.Child(0)->AsLine());
    EXPECT_EQ(root.Child(1), &outer);
    EXPECT_EQ(outer.ChildCount(), 0u);
    EXPECT_TRUE(root.Child(2)->AsLine());
    root.ResetLoopMarks();  // the next pass takes it
    EXPECT_EQ(root.ChildCount(), 2u);
}

TEST_F(ReportBlockTest, ABlockLeftWithoutLinesDoesNotTakeTheEndOfTheLoopAroundIt)
{
    ReportBlock root(K::Report);
    ReportLine& only = AddLine(root);
    AddBlock(AddBlock(root, K::Project), K::Task);  // the task block goes, the project block stays empty
    root.ResetLoopMarks();
    ASSERT_EQ(root.ChildCount(), 2u);
    ReportLine* first = nullptr;
    ReportLine* last = nullptr;
    // The trailing project block has no line to offer, so last has to stay at the line found
    // before it. That one line then both begins and ends the report loop.
    root.MarkLoopBounds(first, last);
    EXPECT_EQ(first, &only);
    EXPECT_EQ(last, &only);
    EXPECT_EQ(only.LoopBeginMask(), K::Report);
    EXPECT_EQ(only.LoopEndMask(), K::Report);
}

// Two lines in a block under the report, and a third-level block around one of them.
TEST_F(ReportBlockTest, BoldIsAggregatedUpThroughEveryLevel)
{
    ReportBlock root(K::Report);
    ReportBlock& block = AddBlock(root, K::Project);
    ReportLine& a = AddLine(block, {"a"});
    ReportBlock& inner = AddBlock(block, K::Task);
    ReportLine& b = AddLine(inner, {"b"});
    a.Cells()[0]->SetProperty(ReportProperty::Bold, 1);
    b.Cells()[0]->SetProperty(ReportProperty::Bold, 1);
    EXPECT_EQ(inner.GetBold(), kPropertyOn);
    EXPECT_EQ(block.GetBold(), kPropertyOn);
    EXPECT_EQ(root.GetBold(), kPropertyOn);
    // Changing one cell is enough to update all the blocks above it: inner holds only b and turns
    // off, while block and root also hold the bold a and turn mixed.
    b.Cells()[0]->SetProperty(ReportProperty::Bold, 0);
    EXPECT_EQ(inner.GetBold(), kPropertyOff);
    EXPECT_EQ(block.GetBold(), kPropertyMixed);
    EXPECT_EQ(root.GetBold(), kPropertyMixed);
    block.AggregateProperty(ReportProperty::Bold, true);  // told the rows below disagree
    EXPECT_EQ(block.GetBold(), kPropertyMixed);
    // A border ignores what it is told and looks at the rows.
    a.SetProperty(ReportProperty::TopBorder, 1);
    b.SetProperty(ReportProperty::TopBorder, 1);
    // For bold, true gives mixed. Here the result is on, because the only row of inner has the
    // border.
    inner.AggregateProperty(ReportProperty::TopBorder, true);
    EXPECT_EQ(inner.GetTopBorder(), kPropertyOn);
    EXPECT_EQ(block.GetTopBorder(), kPropertyOn);
    EXPECT_EQ(root.GetTopBorder(), kPropertyOn);
}

TEST_F(ReportBlockTest, CentringABlockBesideALeftJustifiedLineMixesTheParent)
{
    ReportBlock root(K::Report);
    ReportBlock& block = AddBlock(root, K::Project);
    ReportLine& inside = AddLine(block, {"a", "b"});
    AddLine(root, {"left"});
    root.SetProperty(ReportProperty::JustifyLeft, 1);
    block.ApplyProperty(ReportProperty::JustifyCentre, 1);
    EXPECT_EQ(block.GetJustification(), kJustifyCentre);
    EXPECT_EQ(block.JustificationMixed(), 0);
    EXPECT_EQ(inside.GetJustification(), kJustifyCentre);
    EXPECT_EQ(inside.Cells()[1]->Justification(), kJustifyCentre);
    // The root keeps its old left value and raises the mixed flag beside it, so GetJustification
    // speaks for the whole block only while JustificationMixed is 0.
    EXPECT_EQ(root.GetJustification(), kJustifyLeft);
    EXPECT_EQ(root.JustificationMixed(), 1);

    // Right-justifying the mixed root settles it all the way down.
    root.SetProperty(ReportProperty::JustifyRight, 1);
    EXPECT_EQ(root.GetJustification(), kJustifyRight);
    EXPECT_EQ(root.JustificationMixed(), 0);
    EXPECT_EQ(block.GetJustification(), kJustifyRight);
    EXPECT_EQ(inside.Cells()[0]->Justification(), kJustifyRight);
    root.SetProperty(42, 1);  // no property: nothing changes
    EXPECT_EQ(inside.Cells()[0]->Justification(), kJustifyRight);
}

// Both trees must have the same shape, since the counts come from the copy and index the original
// as well; the caller compares the shapes first. The back pointers are checked too, as a copied
// node could still point into the old tree. For a copied root the expected parent is null.
void ExpectAllNew(const ReportItem& original, const ReportItem& copy, const ReportBlock* parent)
{
    EXPECT_NE(&original, &copy);
    if (const ReportLine* line = copy.AsLine()) {
        EXPECT_EQ(line->Parent(), parent);
        for (size_t i = 0; i < line->CellCount(); ++i) {
            EXPECT_NE(line->Cells()[i].get(), original.AsLine()->Cells()[i].get());
            EXPECT_EQ(line->Cells()[i]->Line(), line);
        }
        return;
    }
    const ReportBlock& block = *copy.AsBlock();
    EXPECT_EQ(block.Parent(), parent);
    for (size_t i = 0; i < block.ChildCount(); ++i)
        ExpectAllNew(*original.AsBlock()->Child(i), *block.Child(i), &block);
}

class CloneTest : public ReportBlockTest {
protected:
    void SetUp() override
    {
        ReportBlockTest::SetUp();
        AddLine(root_, {"title"});
        ReportBlock& projects = AddBlock(root_, K::Project);
        AddLine(projects, {"p1", "p2"});
        ReportBlock& tasks = AddBlock(projects, K::Task);
        AddLine(tasks, {"t"});
        AddLine(projects, {"end"});
        tasks.SetSelected(1);
        tasks.SetProperty(ReportProperty::Italic, 1);
    }
    ReportBlock root_{K::Report};
};

TEST_F(CloneTest, ACopyOfAThreeLevelTreeHasTheSameShapeAndOnlyNewNodes)
{
    std::unique_ptr<ReportBlock> copy = root_.Clone();
    ASSERT_TRUE(copy);
    // The number after each bracket tells the block: 2 is the report, 4 the project and 8 the
    // task. The rows follow by their text, with the two cells p1 and p2 run together.
    EXPECT_EQ(Shape(*copy), "[2 title [4 p1p2 [8 t] end]]");
    EXPECT_EQ(Shape(*copy), Shape(root_));
    EXPECT_EQ(copy->Parent(), nullptr);
    ExpectAllNew(root_, *copy, nullptr);
    const ReportBlock& tasks = *copy->Child(1)->AsBlock()->Child(1)->AsBlock();
    EXPECT_EQ(tasks.IsSelected(), 1);
    EXPECT_EQ(tasks.GetItalic(), 1);
}

TEST_F(CloneTest, ACopyThatRunsOutOfMemoryLeavesNothingBehind)
{
    const std::size_t blocks = RecordHeap().BlocksInUse();
    // The handler is taken out while the heap is kept short and put back at the end. The checks in
    // between are EXPECT and not ASSERT, as a failing ASSERT would return early and skip the
    // restoring.
    const FreeStore::NewHandler handler = RecordHeap().SetNewHandler(nullptr);
    for (std::size_t room : {0u, 200u, 600u, 1200u}) {
        // The limit is relative to what is already in use, so room is what the copy itself may
        // take. With 0 the first allocation fails, and larger values let the copy get further
        // before it does. An unchanged block count afterwards means the partial copy was released.
        RecordHeap().SetByteLimit(RecordHeap().BytesInUse() + room);
        EXPECT_EQ(root_.Clone(), nullptr) << room;
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        EXPECT_EQ(RecordHeap().BlocksInUse(), blocks) << room;
    }
    RecordHeap().SetNewHandler(handler);
    EXPECT_EQ(Shape(root_), "[2 title [4 p1p2 [8 t] end]]");
}

TEST_F(CloneTest, DeletingAnItemThatIsNotAChildChangesNothing)
{
    ReportBlock& projects = *root_.Child(1)->AsBlock();
    ReportItem* grandchild = projects.Child(1);
    root_.DeleteChild(grandchild);
    root_.DeleteChild(nullptr);
    ReportLine stranger;
    // This line lives on the stack, so DeleteChild has to find an item among its own children
    // before it frees anything.
    root_.DeleteChild(&stranger);
    EXPECT_EQ(Shape(root_), "[2 title [4 p1p2 [8 t] end]]");
    projects.DeleteChild(grandchild);
    EXPECT_EQ(Shape(root_), "[2 title [4 p1p2 end]]");
}

TEST_F(CloneTest, LinesFollowEachOtherInOutputOrderAcrossBlocks)
{
    std::string forward;
    // A step can cross the edge of a block: t is the only line of the task block, so NextLine goes
    // up to the project and finds end there.
    for (ReportLine* line = root_.FirstLine(); line; line = line->NextLine())
        forward += Shape(*line) + " ";
    EXPECT_EQ(forward, "title p1p2 t end ");
    std::string backward;
    for (ReportLine* line = root_.LastLine(); line; line = line->PreviousLine())
        backward += Shape(*line) + " ";
    EXPECT_EQ(backward, "end t p1p2 title ");
    ReportLine stranger;
    EXPECT_EQ(root_.NextLine(&stranger), nullptr);
    EXPECT_EQ(root_.PreviousLine(&stranger), nullptr);
}

// The block asked counts as part of the path when the item lies inside it, so t gives root_ for
// Report. A block does not lie inside itself, so the same question about root_ gives null.
TEST_F(CloneTest, FindBlockAnswersTheOutermostBlockOfTheMaskOnThePath)
{
    ReportBlock& projects = *root_.Child(1)->AsBlock();
    ReportBlock& tasks = *projects.Child(1)->AsBlock();
    ReportItem* t = tasks.Child(0);
    EXPECT_EQ(root_.FindBlock(t, K::Task), &tasks);
    EXPECT_EQ(root_.FindBlock(t, K::Project), &projects);
    EXPECT_EQ(root_.FindBlock(t, K::Report), &root_);
    EXPECT_EQ(root_.FindBlock(t, K::Resource), nullptr);
    EXPECT_EQ(root_.FindBlock(root_.Child(0), K::Project), nullptr);
    EXPECT_EQ(root_.FindBlock(&root_, K::Report), nullptr);
    EXPECT_TRUE(root_.Contains(t));
    EXPECT_TRUE(root_.Contains(&tasks));
    EXPECT_FALSE(root_.Contains(&root_));
    EXPECT_FALSE(tasks.Contains(projects.Child(0)));
    // The question looks up the tree and not down: tasks lies in the project loop, but projects
    // does not lie in the task loop that it holds.
    EXPECT_TRUE(tasks.IsLoopedOver(K::Project));
    EXPECT_FALSE(projects.IsLoopedOver(K::Task));
}

TEST_F(ReportBlockTest, AnEmptyBlockAnswersItsDefaults)
{
    ReportBlock block(K::Task);
    ReportLine stranger;
    EXPECT_EQ(block.GetColumnCount(), 0);
    EXPECT_TRUE(block.HasSideBorders());
    EXPECT_FALSE(block.RemapFonts());
    EXPECT_EQ(block.GetCommonFont(), nullptr);
    EXPECT_EQ(block.FindNotesCell(), nullptr);
    EXPECT_EQ(block.FirstLine(), nullptr);
    EXPECT_EQ(block.LastLine(), nullptr);
    EXPECT_FALSE(block.Contains(&stranger));
    EXPECT_FALSE(block.Contains(&block));
    for (Point p : {Point(0, 0), Point(80, 10)}) {
        EXPECT_EQ(block.HitCell(p), nullptr);
        EXPECT_EQ(block.HitGutter(p), nullptr);
        EXPECT_EQ(block.HitRowHandle(p), nullptr);
        EXPECT_EQ(block.HitHeightGrip(p), nullptr);
        EXPECT_EQ(block.HitCellWidthGrip(p), nullptr);
    }
    int32_t running = 12;
    block.Layout(running);
    EXPECT_EQ(running, 12);
    EXPECT_EQ(block.GetBottomReserve(), 0);
    block.AggregateProperty(ReportProperty::Bold, false);
    EXPECT_EQ(block.GetBold(), kPropertyOff);
}

TEST_F(ReportBlockTest, FontsNotesAndBoxesLookThroughTheWholeSubtree)
{
    ReportBlock root(K::Report);
    ReportBlock& notes = AddBlock(root, K::Notes);
    ReportLine& first = AddLine(root, {"a", "b"});
    ReportLine& noteLine = AddLine(notes, {"x"});
    ReportCell& note = AddCell(noteLine, K::Notes, 1);
    ReportLine& last = AddLine(root, {"z"});
    EXPECT_EQ(root.FindNotesCell(), &note);
    // A made-up address that is only stored and compared, so nothing called before the SetFont
    // with null below may read through it.
    auto* font = reinterpret_cast<FontEntry*>(0x1000);
    root.SetFont(font);
    EXPECT_EQ(root.GetCommonFont(), font);
    ReportLine& pageBreak = AddLine(root, {});
    pageBreak.SetPageBreak(1);
    EXPECT_EQ(root.GetCommonFont(), font);  // a page-break row answers no font and is passed over
    AddLine(root, {"new"});
    // The new line came after SetFont and its cell lacks that font, so the rows no longer agree,
    // and null stands for that.
    EXPECT_EQ(root.GetCommonFont(), nullptr);
    root.SetFont(nullptr);

    root.SetBox();
    EXPECT_FALSE(root.HasSideBorders());             // the page-break row has no real cell
    // The notes block is the root's first child, so its line is the first row of the tree and gets
    // the top border, while first is only the second row. In the same way last has no bottom
    // border, because two more rows were added after it.
    EXPECT_EQ(noteLine.Cells()[0]->TopBorder(), 1);  // the first line of the block
    EXPECT_EQ(first.Cells()[0]->TopBorder(), 0);
    EXPECT_EQ(first.Cells()[0]->LeftBorder(), 1);
    EXPECT_EQ(first.Cells()[1]->RightBorder(), 1);
    EXPECT_EQ(last.Cells()[0]->BottomBorder(), 0);
    EXPECT_EQ(root.GetTopBorder(), kPropertyOff);  // the block's own fields stay
}

}  // namespace
