// The layout editor's clipboard: a row copied, cut and pasted twice, a cell cut and pasted
// into another row, and a cut that leaves blocks without lines.
#include "report/report_clipboard.h"
#include "tree_fixture.h"

namespace {

using namespace treetest;
namespace K = RecordKind;

using ReportClipboardTest = TreeTest;

// Joins the cell texts with commas so a whole row can be compared at once. The comma depends on
// text already collected, so an empty first cell leaves no trace: "" and "a" give "a".
std::string Texts(const ReportLine& line)
{
    std::string texts;
    for (const auto& cell : line.Cells())
        texts += std::string(texts.empty() ? "" : ",") + cell->Text().Text();
    return texts;
}

TEST_F(ReportClipboardTest, ARowCopiedCutAndPastedTwiceComesBackTwiceWithCellsOfItsOwn)
{
    ReportBlock root(K::Report);
    AddLine(root, {"a"});
    ReportLine& row = AddLine(root, {"b1", "b2"});
    ReportLine& next = AddLine(root, {"c"});
    ReportClipboard clipboard;
    clipboard.CopyLine(&row);
    EXPECT_EQ(clipboard.Kind(), ReportClipboard::kLine);
    // The row has already been copied; cutting it takes it out of the root, which leaves a and c.
    clipboard.CutLine(&root, &row);
    ASSERT_EQ(root.ChildCount(), 2u);
    // Both pastes go in front of the same line c. The first lands at index 1, the second between
    // it and c at index 2, so repeated pastes keep their order.
    ReportLine* once = clipboard.PasteLine(&root, &next);
    ReportLine* twice = clipboard.PasteLine(&root, &next);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(twice, nullptr);
    ASSERT_EQ(root.ChildCount(), 4u);
    EXPECT_EQ(root.Child(1), once);
    EXPECT_EQ(root.Child(2), twice);
    EXPECT_EQ(Texts(*once), "b1,b2");
    EXPECT_EQ(Texts(*twice), "b1,b2");
    // Each paste builds its own cells, which point to the new line, and the clipboard keeps its
    // copy. If pastes shared cells, editing one row would change the other.
    EXPECT_NE(once->Cells()[0].get(), twice->Cells()[0].get());
    EXPECT_EQ(once->Cells()[0]->Line(), once);
    EXPECT_EQ(once->Parent(), &root);
    EXPECT_EQ(clipboard.Kind(), ReportClipboard::kLine);
    ASSERT_NE(clipboard.HeldLine(), nullptr);
    EXPECT_EQ(Texts(*clipboard.HeldLine()), "b1,b2");
}

TEST_F(ReportClipboardTest, ACopiedRowHoldsOnlyTheUsersCells)
{
    ReportBlock root(K::Report);
    ReportLine& row = AddLine(root, {"a"});
    ReportCell& filler = AddCell(row, K::Text);
    // Fillers are left out of the copy, so the held line has one cell although the row has two.
    filler.SetFiller(1);
    ReportClipboard clipboard;
    clipboard.CopyLine(&row);
    ASSERT_NE(clipboard.HeldLine(), nullptr);
    EXPECT_EQ(clipboard.HeldLine()->CellCount(), 1u);
}

TEST_F(ReportClipboardTest, ACellCutAndPastedIntoAnotherRowKeepsWhatItShows)
{
    ReportBlock root(K::Report);
    ReportLine& from = AddLine(root, {"keep"});
    ReportCell& cell = AddCell(from, K::Task, 12);
    cell.SetText("Name");
    cell.SetFormatIndex(4);
    cell.SetUnderline(1);
    ReportLine& to = AddLine(root, {"x", "y"});
    ReportClipboard clipboard;
    // Cutting also fills the clipboard; no copy is needed first. The row keeps its other cell.
    clipboard.CutCell(&from, &cell);
    EXPECT_EQ(Texts(from), "keep");
    EXPECT_EQ(clipboard.Kind(), ReportClipboard::kCell);
    // The paste goes in front of the given cell y, hence x,Name,y.
    ReportCell* pasted = clipboard.PasteCell(&to, to.Cells()[1].get());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Texts(to), "x,Name,y");
    EXPECT_EQ(pasted->Line(), &to);
    EXPECT_EQ(pasted->ContentKind(), K::Task);
    EXPECT_EQ(pasted->FieldId(), 12);
    EXPECT_EQ(pasted->FormatIndex(), 4);
    EXPECT_EQ(pasted->Underline(), 1);
    EXPECT_EQ(clipboard.PasteLine(&root, &to), nullptr);  // a cell is held, not a row
}

TEST_F(ReportClipboardTest, CuttingTheOnlyRowOfABlockLeavesAnEmptyBlockForTheNextLoopPass)
{
    ReportBlock root(K::Report);
    AddLine(root, {"a"});
    ReportBlock& project = AddBlock(root, K::Project);
    ReportLine& only = AddLine(project, {"p"});
    ReportClipboard clipboard;
    // A block directly under the root stays in the tree after losing its last row. The root still
    // counts two children until ResetLoopMarks drops the empty one, so code running between the
    // two must cope with a block that has no lines.
    clipboard.CutLine(&project, &only);
    EXPECT_EQ(project.ChildCount(), 0u);
    ASSERT_EQ(root.ChildCount(), 2u);
    root.ResetLoopMarks();
    EXPECT_EQ(root.ChildCount(), 1u);
}

TEST_F(ReportClipboardTest, CuttingTheOnlyRowOfANestedBlockTakesTheInnerBlockWithIt)
{
    ReportBlock root(K::Report);
    AddLine(root, {"a"});
    ReportBlock& project = AddBlock(root, K::Project);
    ReportBlock& task = AddBlock(project, K::Task);
    ReportLine& only = AddLine(task, {"t"});
    ReportClipboard clipboard;
    // Here the emptied task block leaves the tree at once, while the project block around it
    // stays, empty, until ResetLoopMarks. The held row survives the loss of its block.
    clipboard.CutLine(&task, &only);
    EXPECT_EQ(project.ChildCount(), 0u);  // the task block went with the row
    ASSERT_NE(clipboard.HeldLine(), nullptr);
    EXPECT_EQ(Texts(*clipboard.HeldLine()), "t");
    root.ResetLoopMarks();
    EXPECT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(root.LastLine(), root.FirstLine());
}

TEST_F(ReportClipboardTest, InsertionsAndAnEmptyClipboard)
{
    ReportBlock root(K::Report);
    ReportLine& row = AddLine(root, {"a", "b"});
    ReportClipboard clipboard;
    // Clearing an empty clipboard is allowed. With nothing held, RemapFonts reports false and
    // pasting gives null.
    clipboard.Clear();
    EXPECT_EQ(clipboard.Kind(), ReportClipboard::kEmpty);
    EXPECT_FALSE(clipboard.RemapFonts());
    EXPECT_EQ(clipboard.PasteCell(&row, nullptr), nullptr);
    EXPECT_EQ(ReportClipboard::InsertNewCell(nullptr, nullptr, true), nullptr);
    // The last argument picks the side: false puts the new cell after b, at index 2, and true
    // below puts the new line before the row, at index 0. A null row or block gives null and
    // inserts nothing.
    ReportCell* inserted = ReportClipboard::InsertNewCell(&row, row.Cells()[1].get(), false);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(row.Cells()[2].get(), inserted);
    EXPECT_EQ(inserted->ContentKind(), K::Text);
    EXPECT_EQ(ReportClipboard::InsertNewLine(nullptr, &row, true), nullptr);
    ReportLine* line = ReportClipboard::InsertNewLine(&root, &row, true);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(root.Child(0), line);
    clipboard.CopyCell(row.Cells()[0].get());
    // Clear must drop a held cell too, not only reset the kind.
    clipboard.Clear();
    EXPECT_EQ(clipboard.HeldCell(), nullptr);
    EXPECT_EQ(clipboard.Kind(), ReportClipboard::kEmpty);
}

}  // namespace
