// The layout editor's window on the headless screen: what a new editor selects and shows, the
// keys and in-place typing through the main frame's edit bar, the scale of the screen, the
// scroll bars, presses in its panes, a definition with nothing to select, and the editor on a
// page header as the Header/Footer Layout dialog holds it.
#include <algorithm>
#include <string>

#include "core/focus_stack.h"
#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "platform/user/input_injection.h"
#include "platform/user/menus.h"
#include "report/report_editor.h"
#include "report/report_layout_drag.h"
#include "report/report_library.h"
#include "report/report_units.h"
#include "report/report_writer_view.h"
#include "report/run_definition.h"
#include "report/services/page_setup_services.h"
#include "support/dialog_test_helpers.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;

// A root of the Report kind holding one row with a cell per text.
std::unique_ptr<ReportBlock> OneRow(std::initializer_list<const char*> texts)
{
    auto root = std::make_unique<ReportBlock>(K::Report);
    (void)AddLine(*root, texts);
    return root;
}

// The tests drive the editor's window over the fixture's frame and edit bar. Keys are dispatched
// to the window as messages, while presses and drags go in as mouse input through the screen and
// reach the pane under the pointer. Positions are canvas points whose y grows upwards: a row's
// PaneY is its lower edge, and PaneY plus the height its upper one.
class EditorViewTest : public EditorTest {
protected:
    // The definition has to be in its tree before this call, because the new view selects its
    // first cell at once. The reference lasts until view is reset or replaced, and tests that open
    // a second view reset the first one before.
    ReportEditor& MakeView(int16_t mode, int16_t width = 600, int16_t height = 320)
    {
        view = std::make_unique<ReportEditor>(frame.get(), nullptr, bar.Parts(), mode);
        view->MoveChild(0, 0, width, height, true);
        view->Show();
        win::user::PumpUntilIdle();
        return *view;
    }
    // The view was built on the base fixture's frame and edit bar, so it has to go before they do.
    void TearDown() override
    {
        view.reset();
        EditorTest::TearDown();
    }
    ReportCell* FirstRowCell(size_t index) const { return body.Root()->FirstLine()->Cells()[index].get(); }
    // The step through uint8_t keeps a character above 127 from being widened with its sign: a
    // char of -23 becomes 233, not 65513.
    static KeyEvt Char(char c) { return KeyEvt(Event(0, win::WM_CHAR, uint16_t(uint8_t(c)), 0)); }
    // A click of the left button at a canvas point of the pane, through the screen's input.
    static void Press(const ChildPane& pane, Point where)
    {
        win::POINT p = pane.ToWindowPoint(where);
        win::ClientToScreen(pane.Handle(), &p);
        win::user::inject::Click(int16_t(p.x), int16_t(p.y));
        win::user::PumpUntilIdle();
    }

    // A drag of the left button between canvas points of the pane, through the screen's input.
    static void DragIn(const ChildPane& pane, Point from, Point to)
    {
        // Both ends are converted before the button goes down, so nothing the drag does to the
        // pane can shift its target.
        const win::POINT a = ScreenPoint(pane, from);
        const win::POINT b = ScreenPoint(pane, to);
        win::user::inject::ButtonDown(int16_t(a.x), int16_t(a.y));
        // The queue is emptied after each step, so that the pane has handled the press before the
        // pointer moves, and the move before the button is released.
        win::user::PumpUntilIdle();
        win::user::inject::MoveMouse(int16_t(b.x), int16_t(b.y));
        win::user::PumpUntilIdle();
        win::user::inject::ButtonUp(int16_t(b.x), int16_t(b.y));
        win::user::PumpUntilIdle();
        // A click far away, so that the next press is not taken for a double-click.
        win::user::inject::Click(int16_t(b.x + 300), int16_t(b.y));
        win::user::PumpUntilIdle();
    }
    static win::POINT ScreenPoint(const ChildPane& pane, Point where)
    {
        win::POINT p = pane.ToWindowPoint(where);
        win::ClientToScreen(pane.Handle(), &p);
        return p;
    }

    std::unique_ptr<ReportEditor> view;
};

TEST_F(EditorViewTest, ANewReportWriterViewSelectsTheFirstCellAndShowsItsText)
{
    body.SetRoot(OneRow({"Total", "Sum"}));
    ReportEditor& editor = MakeView(kReportBodyKind);
    EXPECT_EQ(editor.Model().SelectedCell(), FirstRowCell(0));
    EXPECT_EQ(FirstRowCell(0)->IsSelected(), 1);
    EXPECT_EQ(bar.field->GetText(), "Total");
    // A body's view attaches itself to the edit field as its client; a page header's view leaves
    // the field without one.
    EXPECT_EQ(bar.field->AttachedClient(), static_cast<EditBarClient*>(&editor));
    EXPECT_TRUE(messages.empty());
}

TEST_F(EditorViewTest, TypingOverACellIsKeptByOkAndEnterAndUndoneByCancelAndEscape)
{
    body.SetRoot(OneRow({"Total"}));
    ReportEditor& editor = MakeView(kReportBodyKind);
    ReportCell& cell = *FirstRowCell(0);
    struct Case {
        const char* name;
        bool viaField;  // Enter or Esc typed into the field, else the edit bar's buttons
        bool keep;
    };
    for (const Case& c :
         {Case{"OK", false, true}, Case{"Cancel", false, false}, Case{"Enter", true, true}, Case{"Esc", true, false}}) {
        // OK and Enter leave A in the cell, so each case starts by putting the text back.
        // Selecting the cell again then saves Total as the text that Cancel and Esc return to.
        cell.SetText("Total");
        editor.Model().SelectCell(&cell);
        // One character typed at the window replaces the whole text instead of being added to it,
        // and opens editing in the same step.
        editor.Dispatch(Char('A'));
        EXPECT_STREQ(cell.Text().Text(), "A") << c.name;
        EXPECT_EQ(bar.field->GetText(), "A") << c.name;
        EXPECT_TRUE(bar.okButton->isVisible()) << c.name;
        EXPECT_TRUE(bar.cancelButton->isVisible()) << c.name;
        if (c.viaField)
            EXPECT_TRUE(editor.EditFieldKeyDown(Key(c.keep ? kEnterKey : kEscapeKey))) << c.name;
        else
            EXPECT_TRUE(editor.TakeCommand(c.keep ? kEditBarOkId : kEditBarCancelId)) << c.name;
        EXPECT_STREQ(cell.Text().Text(), c.keep ? "A" : "Total") << c.name;
        EXPECT_FALSE(bar.okButton->isVisible()) << c.name;
        EXPECT_EQ(win::GetFocus(), editor.Handle()) << c.name;
    }
}

TEST_F(EditorViewTest, F2KeepsTheTextAndDeleteEmptiesTheCell)
{
    body.SetRoot(OneRow({"Total"}));
    ReportEditor& editor = MakeView(kReportBodyKind);
    editor.Dispatch(Event(editor.Handle(), win::WM_KEYDOWN, 113, 0));
    EXPECT_STREQ(FirstRowCell(0)->Text().Text(), "Total");
    EXPECT_EQ(win::GetFocus(), bar.field->FieldWindow());
    EXPECT_TRUE(bar.okButton->isVisible());
    // Editing is ended first, so that Delete below acts on the selected cell and not on an open
    // edit.
    EXPECT_TRUE(editor.TakeCommand(kEditBarOkId));
    editor.Dispatch(Event(editor.Handle(), win::WM_KEYDOWN, 46, 0));
    EXPECT_STREQ(FirstRowCell(0)->Text().Text(), "");
}

TEST_F(EditorViewTest, ArrowsAndTabMoveTheSelection)
{
    body.SetRoot(OneRow({"a", "b"}));
    ReportLine& second = AddLine(*body.Root(), {"c"});
    ReportEditor& editor = MakeView(kReportBodyKind);
    ReportEditorModel& model = editor.Model();
    auto key = [&](uint16_t code, bool down = true) {
        editor.Dispatch(Event(editor.Handle(), down ? win::WM_KEYDOWN : win::WM_KEYUP, code, 0));
    };
    key(kTabKey);
    EXPECT_EQ(model.SelectedCell(), FirstRowCell(1));
    key(kRightKey);  // the last cell of its row stays
    EXPECT_EQ(model.SelectedCell(), FirstRowCell(1));
    // The editor remembers Shift from this message on, so the release below has to follow before
    // the test goes on with moves that are meant without it.
    key(kShiftKey);
    key(kTabKey);
    EXPECT_EQ(model.SelectedCell(), FirstRowCell(0));
    key(kShiftKey, false);
    key(kLeftKey);  // from the first cell: its row
    EXPECT_EQ(model.SelectedRow(), body.Root()->FirstLine());
    // With a cell selected, Left stepped out to its row. With a row selected, Down goes from row
    // to row, and Right steps in to the first cell.
    key(kDownKey);
    EXPECT_EQ(model.SelectedRow(), &second);
    key(kRightKey);
    EXPECT_EQ(model.SelectedCell(), second.Cells()[0].get());
}

TEST_F(EditorViewTest, TheScreensScaleIsAFifthOfItsPixelsPerInchPerUnit)
{
    body.SetRoot(OneRow({"a"}));
    ReportEditor& editor = MakeView(kReportBodyKind);
    const int32_t perInch = editor.PagePane().GetPixelsPerInch().X();
    ASSERT_EQ(perInch, 96);
    // 96 pixels per inch over 20 characters per inch is 4.8, cut to 4 because the scale is a whole
    // number.
    EXPECT_EQ(layout.unitsPerCharacter, 4);
    ReportCell& cell = *FirstRowCell(0);
    cell.SetWidth(20);
    editor.Model().Relayout(false);
    EXPECT_EQ(cell.DeviceWidth(), 80);
    EXPECT_EQ(cell.ViewRight() - cell.ViewLeft(), 80);
}

TEST_F(EditorViewTest, AShortDefinitionCannotScrollDownAndAThumbMovesTheViewOnlyOnRelease)
{
    body.SetRoot(OneRow({"a"}));
    ReportEditor& editor = MakeView(kReportBodyKind);
    EXPECT_EQ(editor.Model().VerticalMaximum(), 0);
    EXPECT_EQ(editor.Model().ScrollTop(), 0);
    const int32_t maximum = editor.Model().HorizontalMaximum();
    ASSERT_GT(maximum, 10);
    ChildPane& page = editor.PagePane();
    page.Dispatch(Event(page.Handle(), win::WM_HSCROLL, 5, 10));  // the thumb being dragged
    EXPECT_EQ(editor.Model().ScrollLeft(), 0);
    page.Dispatch(Event(page.Handle(), win::WM_HSCROLL, 4, 10));  // released there
    EXPECT_EQ(editor.Model().ScrollLeft(), 10);
    page.Dispatch(Event(page.Handle(), win::WM_HSCROLL, 1, 0));  // one step right, held to the range
    // From 10 the step leads to 35, or to the maximum where the range ends sooner: with a maximum
    // of 30 the view would stop at 30.
    EXPECT_EQ(editor.Model().ScrollLeft(), std::min(35, maximum));
    page.Dispatch(Event(page.Handle(), win::WM_VSCROLL, 1, 0));  // nothing below to go to
    EXPECT_EQ(editor.Model().ScrollTop(), 0);
}

TEST_F(EditorViewTest, PressesSelectACellARowAndALoop)
{
    auto root = std::make_unique<ReportBlock>(K::Report);
    ReportBlock& projects = AddBlock(*root, K::Project);
    ReportBlock& tasks = AddBlock(projects, K::Task);
    ReportLine& row = AddLine(tasks, {"x", "y"});
    // The move hands over the root without moving the blocks under it, so projects, tasks and row
    // still refer to live objects.
    body.SetRoot(std::move(root));
    ReportEditor& editor = MakeView(kReportBodyKind);
    ReportEditorModel& model = editor.Model();
    ReportCell& second = *row.Cells()[1];
    // One height serves for all the presses, since the row lies inside all three loops: the pane
    // and x decide whether a cell, the row or one of the loops is selected.
    const int32_t middleY = row.PaneY() + row.GetHeight() / 2;
    Press(editor.PagePane(), Point(int16_t((second.ViewLeft() + second.ViewRight()) / 2), int16_t(middleY)));
    EXPECT_EQ(model.SelectedCell(), &second);
    Press(editor.MarginPane(), Point(int16_t(kRowHandleRight - 5), int16_t(middleY)));
    EXPECT_EQ(model.SelectedRow(), &row);
    // The bracket columns from the left: the report's loop, the projects', the tasks'.
    Press(editor.MarginPane(), Point(int16_t(LevelLeft(2) + 2), int16_t(middleY)));
    EXPECT_EQ(model.SelectedBlock(), &tasks);
    Press(editor.MarginPane(), Point(int16_t(LevelLeft(1) + 2), int16_t(middleY)));
    EXPECT_EQ(model.SelectedBlock(), &projects);
    Press(editor.MarginPane(), Point(int16_t(LevelLeft(0) + 2), int16_t(middleY)));
    EXPECT_EQ(model.SelectedBlock(), body.Root());
}

TEST_F(EditorViewTest, DraggingARowsHandleStopsAtHalfThePageAndAtTwoUnits)
{
    body.SetRoot(OneRow({"a"}));
    (void)AddLine(*body.Root(), {"b"});
    ReportEditor& editor = MakeView(kReportBodyKind, 600, 400);
    ReportLine& row = *body.Root()->FirstLine();
    ChildPane& margin = editor.MarginPane();
    const int16_t handleX = int16_t(kRowHandleRight - 5);
    // Far down: the pointer is held above the canvas bottom, and the height to half a page.
    DragIn(margin, Point(handleX, int16_t(row.PaneY())), Point(handleX, 0));
    EXPECT_FALSE(editor.Drag().Running());
    // Read after the drag, which works because the row's upper edge stays where it is and the
    // lower one moves. With that edge at 300 and the canvas bottom at 0, the pointer is held at 4,
    // and 296 units at 4 per character make 74 characters, unless half the page is less.
    const int16_t expected =
        std::min<int16_t>(DeviceToChars(row.PaneY() + row.GetHeight() - (margin.CanvasRect().Bottom() + 4)),
                          int16_t(RunDefinitionHeightChars(kReportBodyKind) / 2));
    const int16_t dragged = row.GetHeight20();
    EXPECT_GT(dragged, 5);
    EXPECT_EQ(dragged, expected);
    // Above the row: the least height.
    const int32_t upper = row.PaneY() + row.GetHeight();
    // The target lies 20 units above the upper edge, where the height would come out negative, so
    // the least height of 2 is taken.
    DragIn(margin, Point(handleX, int16_t(row.PaneY())), Point(handleX, int16_t(upper + 20)));
    EXPECT_EQ(row.GetHeight20(), 2);
    // A page of a tenth of an inch allows a height of 1: half the page wins over 2.
    PageSetupFields& setup = GetPageSetup();
    // GetPageSetup gives the settings themselves, not a copy, so the values are kept here and put
    // back at the end for whatever runs next.
    const PageSetupFields saved = setup;
    // The two margins share all of the paper but a tenth of an inch: on a page of 11 inches each
    // becomes (11 - 0.1) / 2 = 5.45. At 20 characters to the inch 2 are left, and half of them is
    // 1.
    setup.topMargin = setup.bottomMargin = (setup.physicalHeight / double(setup.printerDpiY) - 0.1) / 2;
    ASSERT_EQ(RunDefinitionHeightChars(kReportBodyKind), 2);
    DragIn(margin, Point(handleX, int16_t(row.PaneY())), Point(handleX, 0));
    EXPECT_EQ(row.GetHeight20(), 1);
    setup = saved;
}

TEST_F(EditorViewTest, DraggingACellsEdgeLeftOfItGivesTheLeastWidth)
{
    body.SetRoot(OneRow({"a", "b"}));
    ReportEditor& editor = MakeView(kReportBodyKind);
    ReportCell& cell = *FirstRowCell(0);
    ReportLine& row = *cell.Line();
    ChildPane& page = editor.PagePane();
    const int16_t y = int16_t(row.PaneY() + row.GetHeight() / 2);
    DragIn(page, Point(int16_t(cell.ViewRight()), y), Point(int16_t(cell.ViewRight() + 41), y));
    EXPECT_EQ(cell.GetWidth(), 30);  // 20 characters and 41 pixels at 4 to a character
    // The cell's right edge is asked for again because the first drag moved it. A pointer 30 units
    // left of the cell would mean a negative width, which is held to 2.
    DragIn(page, Point(int16_t(cell.ViewRight()), y), Point(int16_t(cell.ViewLeft() - 30), y));
    EXPECT_EQ(cell.GetWidth(), 2);
    EXPECT_FALSE(editor.Drag().Running());
}

TEST_F(EditorViewTest, ALoopsTopBoundaryTakesTheRowAboveOnlyPastTwoThirdsOfIt)
{
    auto root = std::make_unique<ReportBlock>(K::Report);
    ReportLine& above = AddLine(*root, {"a"});
    ReportBlock& projects = AddBlock(*root, K::Project);
    ReportLine& p = AddLine(projects, {"p"});
    (void)AddLine(projects, {"q"});
    (void)AddLine(*root, {"z"});
    body.SetRoot(std::move(root));
    ReportEditor& editor = MakeView(kReportBodyKind);
    ChildPane& margin = editor.MarginPane();
    const int16_t x = int16_t(LevelLeft(1) + 4);  // the projects' bracket column
    const int32_t edge = p.PaneY() + p.GetHeight();
    const int32_t third = above.GetHeight() / 3;
    const int32_t aboveUpper = above.PaneY() + above.GetHeight();
    // With a row 20 units high the third is 6, so the pointer stops 8 units under the upper edge:
    // 12 of the 20 are crossed, short of two thirds, and the row stays outside. In the next drag
    // it stops 5 under the edge, 15 are crossed, and the row is taken in.
    DragIn(margin, Point(x, int16_t(edge)), Point(x, int16_t(aboveUpper - third - 2)));
    // Shape writes a block as brackets with its kind first and then its rows and inner blocks in
    // order, so 2 is the report and 4 the projects' loop.
    EXPECT_EQ(Shape(*body.Root()), "[2 a [4 p q] z]");
    DragIn(margin, Point(x, int16_t(edge)), Point(x, int16_t(aboveUpper - third + 1)));
    EXPECT_EQ(Shape(*body.Root()), "[2 [4 a p q] z]");
    EXPECT_FALSE(editor.Drag().Running());
    // Down over the first row again: it leaves, and the loop keeps the others.
    const int32_t newEdge = above.PaneY() + above.GetHeight();
    // The pointer passes all of the loop's first row and stops a third of p's height above p's
    // lower edge. That is two thirds of the way through p as well, so both a and p leave the loop.
    DragIn(margin, Point(x, int16_t(newEdge)), Point(x, int16_t(p.PaneY() + p.GetHeight() / 3)));
    EXPECT_EQ(Shape(*body.Root()), "[2 a p [4 q] z]");
}

TEST_F(EditorViewTest, TheDragLineDrawnTwiceLeavesThePixelsAsTheyWere)
{
    body.SetRoot(OneRow({"a"}));
    ReportEditor& editor = MakeView(kReportBodyKind);
    ChildPane& page = editor.PagePane();
    const ReportLine& row = *body.Root()->FirstLine();
    const int16_t y = int16_t(row.PaneY() + row.GetHeight() / 2);  // across the row's cells
    const Rectangle line(0, y, page.CanvasRect().Width(), 1);
    win::user::PaintAll();
    const uint32_t onCell = PixelAt(page, 10, y);
    const uint32_t offCell = PixelAt(page, 400, y);
    DragLine dragLine;
    dragLine.ShowAt(page, line);
    EXPECT_NE(PixelAt(page, 10, y), onCell);
    EXPECT_NE(PixelAt(page, 400, y), offCell);
    const int16_t below = int16_t(y - 40);  // under the row, on the pane's background
    const uint32_t background = PixelAt(page, 10, below);
    // With a line already up, ShowAt does two things: it takes the old one away, which must bring
    // back the pixels there, and draws the new one.
    dragLine.ShowAt(page, Rectangle(0, below, page.CanvasRect().Width(), 1));  // moved on
    EXPECT_EQ(PixelAt(page, 10, y), onCell);
    EXPECT_EQ(PixelAt(page, 400, y), offCell);
    EXPECT_NE(PixelAt(page, 10, below), background);
    dragLine.Hide();
    EXPECT_FALSE(dragLine.Shown());
    EXPECT_EQ(PixelAt(page, 10, below), background);
}

TEST_F(EditorViewTest, MovingDownToARowUnderThePaneScrollsItIntoView)
{
    auto root = std::make_unique<ReportBlock>(K::Report);
    for (int i = 0; i < 30; ++i)
        (void)AddLine(*root, {std::to_string(i).c_str()});
    body.SetRoot(std::move(root));
    ReportEditor& editor = MakeView(kReportBodyKind, 600, 200);
    const Rectangle canvas = editor.PagePane().CanvasRect();
    for (int i = 0; i < 29; ++i)
        editor.Dispatch(Event(editor.Handle(), win::WM_KEYDOWN, kDownKey, 0));
    const ReportCell* cell = editor.Model().SelectedCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(cell->Text().Text(), "29");
    EXPECT_GT(editor.Model().ScrollTop(), 0);
    // A row is wholly in view when its lower edge is not under the canvas bottom and its upper
    // edge not over the top; Top is the larger number here.
    EXPECT_GE(cell->Line()->PaneY(), canvas.Bottom());
    EXPECT_LE(cell->Line()->PaneY() + cell->Line()->GetHeight(), canvas.Top());
    for (int i = 0; i < 29; ++i)
        editor.Dispatch(Event(editor.Handle(), win::WM_KEYDOWN, kUpKey, 0));
    EXPECT_STREQ(editor.Model().SelectedCell()->Text().Text(), "0");
    EXPECT_LE(editor.Model().SelectedCell()->Line()->PaneY() + 20, canvas.Top());
}

// A definition without a row, or whose first row has no ordinary cell, is nothing to warn
// about: it loads without a message and with nothing selected.
TEST_F(EditorViewTest, ADefinitionWithNothingToSelectLoadsQuietly)
{
    body.SetRoot(std::make_unique<ReportBlock>(K::Report));
    ReportEditor& editor = MakeView(kReportBodyKind);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(editor.Model().SelectedCell(), nullptr);
    EXPECT_EQ(editor.Model().SelectedRow(), nullptr);
    EXPECT_EQ(bar.field->GetText(), "");

    auto root = std::make_unique<ReportBlock>(K::Report);
    (void)AddLine(*root, {});
    editor.Model().ClearSelection();  // the library's part before it replaces a definition
    body.SetRoot(std::move(root));
    editor.Reload();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(editor.Model().SelectedCell(), nullptr);
}

TEST_F(EditorViewTest, InAPageHeaderTheTypingKeysDoNothing)
{
    header.SetRoot(OneRow({"Title"}));
    bar.field->SetText("before");
    ReportEditor& editor = MakeView(kPageHeaderKind);
    ReportCell& cell = *header.Root()->FirstLine()->Cells()[0];
    EXPECT_EQ(editor.Model().SelectedCell(), &cell);
    editor.Dispatch(Char('A'));
    editor.Dispatch(Event(editor.Handle(), win::WM_KEYDOWN, 113, 0));
    EXPECT_STREQ(cell.Text().Text(), "Title");
    EXPECT_EQ(bar.field->GetText(), "before");
    EXPECT_FALSE(bar.okButton->isVisible());
    EXPECT_EQ(bar.field->AttachedClient(), nullptr);
}

TEST_F(EditorViewTest, TheReportWriterViewTakesTheReportWritersButtonsAndItems)
{
    body.SetRoot(OneRow({"a", "b"}));
    FocusStack focusStack;  // the main frame's
    SplitViewFrame split(frame.get());
    ViewBuildContext context{split, &bar, view_types::ReportWriter};
    // BuildView finds the view through the factory registered for its type, so this has to come
    // first. The registration outlasts the test, which is why null is registered at the end.
    RegisterReportWriterView();
    std::unique_ptr<FrameView> built = BuildView(context);
    auto* writer = dynamic_cast<ReportWriterFrameView*>(built.get());
    ASSERT_NE(writer, nullptr);
    ReportEditor& editor = writer->Editor();
    EXPECT_TRUE(FocusStack::Contains(&editor));  // the focus comes back to it after a button
    for (uint16_t id : {262, 576, 580, 584, 588, 592, 760, 761})
        EXPECT_TRUE(writer->Offers(id)) << id;
    for (uint16_t id : {482, 506, 560, 596, 737})
        EXPECT_FALSE(writer->Offers(id)) << id;
    ReportCell& cell = *FirstRowCell(0);
    EXPECT_EQ(editor.Model().SelectedCell(), &cell);
    EXPECT_TRUE(writer->Command(584));
    EXPECT_EQ(cell.Justification(), kJustifyCentre);
    EXPECT_TRUE(writer->Command(592));
    EXPECT_TRUE(cell.HasAllBorders());
    EXPECT_FALSE(writer->Command(506));
    // From here editor names a destroyed object. Its address alone is used, to see that the view
    // is off the stack.
    built.reset();
    EXPECT_FALSE(FocusStack::Contains(&editor));
    RegisterViewFactory(view_types::ReportWriter, nullptr);
}

TEST_F(EditorViewTest, APageHeaderMarksThePrintableWidthAndABodyDoesNot)
{
    // CharsToDevice works with this scale, so it is set to the 4 that the view takes on this
    // screen; otherwise the width would not match the marker drawn.
    layout.unitsPerCharacter = 4;
    const int32_t width = CharsToDevice(RunDefinitionWidthChars(kReportBodyKind));
    // The background sample is taken 40 units past the width, so a width under 900 keeps it well
    // within a view 1000 wide.
    ASSERT_LT(width, 900);
    for (int16_t mode : {kPageHeaderKind, kReportBodyKind}) {
        header.SetRoot(OneRow({"h"}));
        body.SetRoot(OneRow({"b"}));
        ReportEditor& editor = MakeView(mode, 1000, 300);
        ChildPane& page = editor.PagePane();
        win::user::PaintAll();
        const uint32_t background = PixelAt(page, width + 40, 20);
        const uint32_t marker = PixelAt(page, width - 3, 20);  // an outer line of the three
        if (mode == kPageHeaderKind)
            EXPECT_NE(marker, background);
        else
            EXPECT_EQ(marker, background);
        // The next round replaces both trees, so the selection and the view go before the rows
        // they refer to.
        editor.Model().ClearSelection();
        view.reset();
    }
}

TEST_F(EditorViewTest, TheReportLibraryReachesTheOpenReportWriter)
{
    body.SetRoot(OneRow({"first"}));
    ReportEditor& editor = MakeView(kReportBodyKind);
    ASSERT_EQ(TheOpenLayoutEditor().model, &editor.Model());
    ClearLayoutEditorSelection();  // before the library replaces the definition under it
    EXPECT_EQ(editor.Model().SelectedCell(), nullptr);
    ReportTree other{false, kReportBodyKind};
    other.SetRoot(OneRow({"other"}));
    SetCurrentReportTree(&other);
    // Code 98 makes the editor take up the tree that is current at that moment, so the new tree
    // has to be set first.
    BroadcastChange(TheOpenLayoutEditor().node, 98, -1);  // a new active report
    ASSERT_NE(editor.Model().SelectedCell(), nullptr);
    EXPECT_STREQ(editor.Model().SelectedCell()->Text().Text(), "other");
    EXPECT_EQ(bar.field->GetText(), "other");
    // other is destroyed at the end of this test, before TearDown runs, so the selection, the
    // current tree and the view all let go of it here.
    editor.Model().ClearSelection();
    SetCurrentReportTree(&body);
    view.reset();
    EXPECT_EQ(TheOpenLayoutEditor().model, nullptr);
    EXPECT_EQ(TheOpenLayoutEditor().clipboard, nullptr);
    MakeView(kPageHeaderKind);  // the Header/Footer Layout dialog's editor is not the open one
    EXPECT_EQ(TheOpenLayoutEditor().model, nullptr);
}

TEST_F(EditorViewTest, PicturesOfTheBodyAndOfAPageHeader)
{
    auto root = std::make_unique<ReportBlock>(K::Report);
    (void)AddLine(*root, {"Project report"});
    ReportBlock& projects = AddBlock(*root, K::Project);
    (void)AddLine(projects, {"Project"});
    ReportBlock& tasks = AddBlock(projects, K::Task);
    (void)AddLine(tasks, {"Task", "Start", "Finish"});
    body.SetRoot(std::move(root));
    MakeView(kReportBodyKind);
    // The pictures are written for someone to look at and are not compared with anything, so a
    // change in how the windows look does not fail this test.
    testsupport::SaveScreenPicture(::testing::TempDir(), "report_writer_view.png");
    view.reset();
    header.SetRoot(OneRow({"Page header", "Page 1"}));
    layout.unitsPerCharacter = 4;
    MakeView(kPageHeaderKind, 690, 320);  // wide enough for the printable width's marker
    testsupport::SaveScreenPicture(::testing::TempDir(), "report_header_layout.png");
}

}  // namespace
