// The layout editor's commands on a small report: the refusals, each leaving the definition
// and the selection as they were, and what cut, copy, paste, insert, delete and the format
// buttons make of the tree and of the selection; a new item that cannot be made.
#include <string>

#include "report/report_clipboard.h"
#include "report/report_edit_commands.h"
#include "report/report_editor.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;

// The report: a title row "T", a task loop with rows "ab" and "c", a closing row "E".
class EditCommandsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Builds "[2 T [8 ab c] E]", the shape the expectations below start from. The rows are
        // kept as plain pointers; the tree owns them, so they last only as long as it does.
        auto root = std::make_unique<ReportBlock>(K::Report);
        title = &AddLine(*root, {"T"});
        tasks = &AddBlock(*root, K::Task);
        taskRow = &AddLine(*tasks, {"a", "b"});
        secondTaskRow = &AddLine(*tasks, {"c"});
        closing = &AddLine(*root, {"E"});
        body.SetRoot(std::move(root));
        view = std::make_unique<ReportEditor>(frame.get(), nullptr, bar.Parts(), kReportBodyKind);
        view->MoveChild(0, 0, 600, 320, true);
        view->Show();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The editor stands on the frame and the bar and shows the body's tree, so it is released
        // before the base class tears down.
        view.reset();
        EditorTest::TearDown();
    }
    ReportEditorModel& Model() { return view->Model(); }
    ReportEditCommands& Commands() { return view->Commands(); }
    std::string TreeShape() const { return Shape(*body.Root()); }
    // What is selected, as the kind and the selected item's address.
    std::pair<int, const void*> Selection()
    {
        // Returns the first selection found, cell before row before block. The address tells two
        // items of the same kind apart, so a selection that moved to a neighbour is noticed too.
        if (Model().SelectedCell())
            return {1, Model().SelectedCell()};
        if (Model().SelectedRow())
            return {2, Model().SelectedRow()};
        if (Model().SelectedBlock())
            return {3, Model().SelectedBlock()};
        return {0, nullptr};
    }
    static std::string Text(uint16_t id) { return std::string(ResourceString(id, 200).Text()); }

    std::unique_ptr<ReportEditor> view;
    ReportLine* title = nullptr;
    ReportBlock* tasks = nullptr;
    ReportLine* taskRow = nullptr;
    ReportLine* secondTaskRow = nullptr;
    ReportLine* closing = nullptr;
};

TEST_F(EditCommandsTest, RefusalsShowTheirMessageAndChangeNothing)
{
    namespace M = ReportEditMessage;
    // OnlyCell is the single cell of the title row; Cell is "b", which has "a" beside it, so a
    // refusal there cannot come from the row having one cell.
    enum class Pick { OnlyCell, Root, Tasks, Nothing, Cell, Row };
    enum class Held { Empty, Cell, Row };
    struct Case {
        const char* name;
        Pick pick;
        Held held;
        // Commands are held as member pointers, so the one loop below can run them all on the
        // test's editor.
        void (ReportEditCommands::*command)();
        uint16_t message;
    };
    const Case cases[] = {
        {"cut the only cell of a row", Pick::OnlyCell, Held::Empty, &ReportEditCommands::CutSelection,
         M::CannotCutCell},
        {"cut a block", Pick::Tasks, Held::Empty, &ReportEditCommands::CutSelection, M::CannotCutBlock},
        {"copy a block", Pick::Tasks, Held::Empty, &ReportEditCommands::CopySelection, M::CannotCutBlock},
        {"paste into a block", Pick::Tasks, Held::Empty, &ReportEditCommands::PasteSelection, M::CannotPasteIntoBlock},
        {"paste a cell into a row", Pick::Row, Held::Cell, &ReportEditCommands::PasteSelection,
         M::SelectCellToPasteCell},
        {"paste a row with nothing selected", Pick::Nothing, Held::Row, &ReportEditCommands::PasteSelection,
         M::SelectRowToPasteRow},
        {"paste with nothing held", Pick::Cell, Held::Empty, &ReportEditCommands::PasteSelection, M::NothingToPaste},
        {"delete with nothing selected", Pick::Nothing, Held::Empty, &ReportEditCommands::DeleteSelection,
         M::SelectCellOrRow},
        {"delete the only cell of a row", Pick::OnlyCell, Held::Empty, &ReportEditCommands::DeleteSelection,
         M::CannotDeleteCell},
        {"delete the whole report", Pick::Root, Held::Empty, &ReportEditCommands::DeleteSelection,
         M::CannotDeleteReport},
        {"page break after a cell", Pick::Cell, Held::Empty, &ReportEditCommands::InsertPageBreak, M::SelectRowOrBlock},
        {"page break after the report", Pick::Root, Held::Empty, &ReportEditCommands::InsertPageBreak,
         M::NoPageBreakAfterReport},
        {"clear with nothing selected", Pick::Nothing, Held::Empty, &ReportEditCommands::ClearSelection,
         M::SelectCellOrRow},
    };
    // Taken once for all cases: no refusal may alter the tree, so each case starts from the same
    // report.
    const std::string shape = TreeShape();
    for (const Case& c : cases) {
        // The clipboard outlasts a case. Without this, "paste with nothing held" would still find
        // the row copied for the case before it.
        view->Clipboard().Clear();
        if (c.held == Held::Cell)
            view->Clipboard().CopyCell(taskRow->Cells()[0].get());
        else if (c.held == Held::Row)
            view->Clipboard().CopyLine(closing);
        switch (c.pick) {
        case Pick::OnlyCell:
            Model().SelectCell(title->Cells()[0].get());
            break;
        case Pick::Root:
            Model().SelectBlock(body.Root());
            break;
        case Pick::Tasks:
            Model().SelectBlock(tasks);
            break;
        case Pick::Nothing:
            Model().ClearSelection();
            break;
        case Pick::Cell:
            Model().SelectCell(taskRow->Cells()[1].get());
            break;
        case Pick::Row:
            Model().SelectRow(taskRow);
            break;
        }
        // Noted after the pick and before the command, so it is the state the refusal must
        // preserve.
        const auto selected = Selection();
        messages.clear();
        (Commands().*c.command)();
        // Exactly one message is expected; the assertion also guards the index on the next line.
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0], Text(c.message)) << c.name;
        EXPECT_EQ(TreeShape(), shape) << c.name;
        EXPECT_EQ(Selection(), selected) << c.name;
    }
}

TEST_F(EditCommandsTest, TheOnlyRowOfTheReportCannotBeCutAndTheRootGetsNoRowBesideIt)
{
    // The tree is replaced by one with a single row, so title, tasks and the other row pointers
    // from SetUp must not be used in this test after SetRoot.
    auto root = std::make_unique<ReportBlock>(K::Report);
    // Two cells, so it is being the last row that stops the cut, not a lack of cells.
    ReportLine& only = AddLine(*root, {"x", "y"});
    Model().ClearSelection();  // the library's part before it replaces a definition
    body.SetRoot(std::move(root));
    // The tree was exchanged behind the editor's back; it has to take up the new one before
    // anything in it is selected.
    view->Reload();
    Model().SelectRow(&only);
    Commands().CutSelection();
    // The report has no parent block to take a row next to it, so the insert is refused.
    Model().SelectBlock(body.Root());
    Commands().InsertRow(true);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], Text(ReportEditMessage::CannotCutRow));
    EXPECT_EQ(messages[1], Text(ReportEditMessage::NoRowBesideReport));
    EXPECT_EQ(Shape(*body.Root()), "[2 xy]");
}

TEST_F(EditCommandsTest, APastedCellGoesBeforeTheSelectedOne)
{
    Model().SelectCell(taskRow->Cells()[0].get());
    Commands().CopySelection();
    Model().SelectCell(taskRow->Cells()[1].get());
    Commands().PasteSelection();
    // The copy of "a" went in before "b", so the row's cells are now "a", the copy and "b".
    EXPECT_EQ(TreeShape(), "[2 T [8 aab c] E]");
    // Index 1 is the pasted cell: the selection passes from "b" to the new one.
    EXPECT_EQ(Model().SelectedCell(), taskRow->Cells()[1].get());
    Model().SelectRow(closing);
    // The cut row replaces the cell held so far; the next paste therefore puts in a row.
    Commands().CutSelection();
    EXPECT_EQ(TreeShape(), "[2 T [8 aab c]]");
    Model().SelectRow(title);
    Commands().PasteSelection();  // a row goes before the selected row
    EXPECT_EQ(TreeShape(), "[2 E T [8 aab c]]");
    EXPECT_TRUE(messages.empty());
}

TEST_F(EditCommandsTest, InsertAfterACellTakesItsWidthFontBordersAndJustification)
{
    // Refers to the cell itself, not to its place in the row, so it stays good when another cell
    // is inserted after it.
    ReportCell& a = *taskRow->Cells()[0];
    a.SetWidth(33);
    a.SetLeftBorder(1);
    // Two of the four borders are set, so the checks below can tell copying border by border from
    // switching all of them on.
    a.SetBottomBorder(1);
    a.SetUnderline(1);
    a.SetJustification(kJustifyRight);
    Model().SelectCell(&a);
    // With a cell selected InsertRow adds a cell, not a row; false puts it after the selected one.
    Commands().InsertRow(false);
    const ReportCell& inserted = *taskRow->Cells()[1];
    EXPECT_STREQ(taskRow->Cells()[2]->Text().Text(), "b");
    EXPECT_EQ(Model().SelectedCell(), &inserted);
    // Format is taken over, text is not.
    EXPECT_STREQ(inserted.Text().Text(), "");
    EXPECT_EQ(inserted.GetWidth(), 33);
    EXPECT_EQ(inserted.Font(), a.Font());
    EXPECT_EQ(inserted.LeftBorder(), 1);
    EXPECT_EQ(inserted.BottomBorder(), 1);
    EXPECT_EQ(inserted.TopBorder(), 0);
    EXPECT_EQ(inserted.Underline(), 1);
    EXPECT_EQ(inserted.Justification(), kJustifyRight);
}

TEST_F(EditCommandsTest, TheJustificationButtonsGiveLeftCentreAndRight)
{
    ReportCell& b = *taskRow->Cells()[1];
    Model().SelectCell(&b);
    // Left comes last, when the cell stands justified right, so the left button has to make a real
    // change to pass.
    for (auto [button, justification] : {std::pair{ReportEditCommand::JustifyCentreButton, kJustifyCentre},
                                         std::pair{ReportEditCommand::JustifyRightButton, kJustifyRight},
                                         std::pair{ReportEditCommand::JustifyLeftButton, kJustifyLeft}}) {
        EXPECT_TRUE(view->RunCommand(button));
        EXPECT_EQ(b.Justification(), justification) << button;
    }
    // The values do not follow the order on the screen: right is 1 and centre is 2.
    EXPECT_EQ(kJustifyLeft, 0);
    EXPECT_EQ(kJustifyCentre, 2);
    EXPECT_EQ(kJustifyRight, 1);
}

TEST_F(EditCommandsTest, TheBorderButtonTurnsAllFourOnAndThenOff)
{
    ReportCell& b = *taskRow->Cells()[1];
    b.SetTopBorder(1);  // only some on: all four come on
    Model().SelectCell(&b);
    EXPECT_TRUE(view->RunCommand(ReportEditCommand::BordersButton));
    EXPECT_TRUE(b.HasAllBorders());
    EXPECT_TRUE(view->RunCommand(ReportEditCommand::BordersButton));
    // A sum of 0 means that none of the four is left on, including the top border set at the
    // start.
    EXPECT_EQ(b.LeftBorder() + b.RightBorder() + b.TopBorder() + b.BottomBorder(), 0);
    // The third press starts from no borders at all, where the first started from one.
    EXPECT_TRUE(view->RunCommand(ReportEditCommand::BordersButton));
    EXPECT_TRUE(b.HasAllBorders());
}

TEST_F(EditCommandsTest, DeletingABlockSelectsItsNextSiblingElseThePreviousOne)
{
    // The task loop stands between "T" and "E", so its next sibling is the closing row.
    Model().SelectBlock(tasks);
    Commands().DeleteSelection();
    EXPECT_EQ(TreeShape(), "[2 T E]");
    EXPECT_EQ(Model().SelectedRow(), closing);

    // Added at the end of the report, this loop has no next sibling, and the selection must fall
    // back to the row before it.
    ReportBlock& last = AddBlock(*body.Root(), K::Resource);
    (void)AddLine(last, {"r"});
    // The loop was added directly to the tree, not by a command, so the model has to lay it out
    // before it is selected.
    Model().Relayout(false);
    Model().SelectBlock(&last);
    Commands().DeleteSelection();
    EXPECT_EQ(TreeShape(), "[2 T E]");
    // The closing row again, this time as the previous sibling.
    EXPECT_EQ(Model().SelectedRow(), closing);
    EXPECT_TRUE(messages.empty());
}

TEST_F(EditCommandsTest, APageBreakRowFollowsTheSelectedRow)
{
    Model().SelectRow(title);
    Commands().InsertPageBreak();
    // Title, page break, task loop and closing row: one more than the three children before.
    ASSERT_EQ(body.Root()->ChildCount(), 4u);
    const ReportLine* inserted = body.Root()->Child(1)->AsLine();
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->IsPageBreak(), 1);
    // Both the row and its cell carry the page break mark.
    EXPECT_EQ(inserted->Cells()[0]->IsPageBreak(), 1);
    // Unlike an insert after a cell, which selects what it added, the page break leaves the
    // selection where it was.
    EXPECT_EQ(Model().SelectedRow(), title);
}

// When the new cell or row cannot be made the command stops at once: the message, and the
// definition and the selection as they were.
TEST_F(EditCommandsTest, AnInsertThatRunsOutOfMemoryChangesNothing)
{
    // A new-handler is what gets called when an allocation fails; it is taken off so the shortage
    // reaches the command, and put back at the end.
    const FreeStore::NewHandler handler = RecordHeap().SetNewHandler(nullptr);
    const std::string shape = TreeShape();
    // Covers both paths of InsertRow: a new cell beside a selected cell, and a new row beside a
    // selected row.
    for (bool onRow : {false, true}) {
        if (onRow)
            Model().SelectRow(taskRow);
        else
            Model().SelectCell(taskRow->Cells()[0].get());
        const auto selected = Selection();
        messages.clear();
        // With the limit at what is already in use, no further record fits. It is set after the
        // selection is made, so the command alone runs short.
        RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
        Commands().InsertRow(false);
        // Lifted before the checks, so they do not run under the shortage themselves.
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        ASSERT_EQ(messages.size(), 1u) << onRow;
        EXPECT_EQ(messages[0], Text(ReportEditMessage::OutOfMemory)) << onRow;
        EXPECT_EQ(TreeShape(), shape) << onRow;
        EXPECT_EQ(Selection(), selected) << onRow;
    }
    RecordHeap().SetNewHandler(handler);
}

TEST_F(EditCommandsTest, TheEditMenuFollowsTheSelectionAndTheClipboard)
{
    namespace cmd = ReportEditCommand;
    Model().SelectCell(title->Cells()[0].get());  // the only cell: not removable
    EXPECT_TRUE(Commands().ItemEnabled(cmd::CopyItem));
    // Cutting would leave the row without a cell; copying takes nothing away and stays enabled.
    EXPECT_FALSE(Commands().ItemEnabled(cmd::CutItem));
    EXPECT_FALSE(Commands().ItemEnabled(cmd::PasteItem));
    Commands().CopySelection();
    // The same cell is still selected; what changed is that the clipboard now holds a cell.
    EXPECT_TRUE(Commands().ItemEnabled(cmd::PasteItem));
    Model().SelectBlock(body.Root());
    // The item is enabled for the whole report although DeleteSelection then refuses with
    // CannotDeleteReport: the menu does not foresee every refusal.
    EXPECT_TRUE(Commands().ItemEnabled(cmd::DeleteItem));
    EXPECT_FALSE(Commands().ItemEnabled(cmd::InsertBeforeItem));
    EXPECT_FALSE(Commands().ItemEnabled(cmd::CopyItem));
    Model().SelectBlock(tasks);
    // A loop inside the report has a parent, so something can be inserted after it.
    EXPECT_TRUE(Commands().ItemEnabled(cmd::InsertAfterItem));
    Model().ClearSelection();
    // Paste is off here too, although the clipboard still holds the copied cell: it needs a
    // selection as its target.
    for (uint16_t item : {cmd::CutItem, cmd::CopyItem, cmd::PasteItem, cmd::ClearItem, cmd::DeleteItem})
        EXPECT_FALSE(Commands().ItemEnabled(item)) << item;
}

}  // namespace
