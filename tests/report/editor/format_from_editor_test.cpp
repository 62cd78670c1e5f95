// The format and settings dialogs the layout editor opens: a double-click on a cell, a row or
// a loop, or Enter on the selection, opens the dialog of that item, and what the dialog
// changed shows in the editor at once; a double-click beside the items edits the report's
// settings, or says that no report is active.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "report/cell_format_dialog.h"
#include "report/report_editor.h"
#include "report/report_line.h"
#include "report/report_library.h"
#include "report/report_library_dialog_ids.h"
#include "report/row_block_format_dialogs.h"
#include "report/run_definition.h"
#include "report/services/page_setup_services.h"
#include "core/res_message.h"
#include "support/user_script.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;
namespace inject = win::user::inject;
using testsupport::UserScript;

// Works the layout editor with injected mouse and key input on the headless screen and checks what
// its format dialogs leave in the report tree, on screen and among the recorded setup-change bits.
// SetUp puts two rows in a task loop behind a live ReportEditor, and the tests reach them through
// raw pointers into that tree. A test queues its dialog steps in a UserScript first and only then
// double-clicks or presses Enter, because the dialog runs while that input is being handled.
class FormatFromEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        // The base comes first: it makes the frame, the edit bar and the current trees that the
        // editor below is built on.
        EditorTest::SetUp();
        // The file services are shared by the whole process, so a copy is kept before the hook is
        // replaced; TearDown puts it back.
        savedFiles_ = GetFilesServices();
        // The list is static and outlives a fixture, so bits left by an earlier test are dropped
        // here.
        ChangedBits().clear();
        GetFilesServices().markSetupFileChanged = [](uint16_t bit) { ChangedBits().push_back(bit); };
        auto root = std::make_unique<ReportBlock>(K::Report);
        // The inner call adds the project loop and the outer one the task loop inside it, so both
        // rows lie two levels below the report block.
        tasks = &AddBlock(AddBlock(*root, K::Project), K::Task);
        first = &AddLine(*tasks, {"x", "y"});
        second = &AddLine(*tasks, {"p", "q"});
        // The tree takes over the blocks; tasks, first and second go on pointing into it and hold
        // only while this root stays in place.
        body.SetRoot(std::move(root));
        view = std::make_unique<ReportEditor>(frame.get(), nullptr, bar.Parts(), kReportBodyKind);
        view->MoveChild(0, 0, 600, 320, true);
        view->Show();
        // Handles the messages that moving and showing the editor caused, before a test reads
        // positions or clicks.
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The editor is a child of the frame and uses the bar's parts, so it must go before the
        // base destroys both.
        view.reset();
        GetFilesServices() = savedFiles_;
        EditorTest::TearDown();
    }

    // Goes from canvas units to the pane's window pixels and then to screen pixels, which is what
    // the injected mouse takes.
    static win::POINT ScreenPoint(const ChildPane& pane, Point where)
    {
        win::POINT p = pane.ToWindowPoint(where);
        win::ClientToScreen(pane.Handle(), &p);
        return p;
    }
    // PaneY is the lower edge of a row, since the canvas counts upward: a row at 100 with height
    // 20 has its middle at 110.
    static Point MiddleOf(const ReportCell& cell)
    {
        const ReportLine& row = *cell.Line();
        return Point(int16_t((cell.ViewLeft() + cell.ViewRight()) / 2), int16_t(row.PaneY() + row.GetHeight() / 2));
    }
    static int16_t MiddleY(const ReportLine& row) { return int16_t(row.PaneY() + row.GetHeight() / 2); }

    // The caption of the window the user now works in: the dialog the editor opened.
    static std::string ActiveCaption()
    {
        char text[100] = {};
        win::GetWindowText(win::GetActiveWindow(), text, int16_t(sizeof text));
        return text;
    }
    // Looks the control up in the active window, so the step must run while the dialog is the
    // active one.
    static void ClickControl(uint16_t id)
    {
        win::RECT rect;
        win::GetWindowRect(win::GetDlgItem(win::GetActiveWindow(), int16_t(id)), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    // The click moves the focus to the field, Home and Shift+End select its old text, and the
    // typing then replaces it instead of adding to it.
    static void TypeInto(uint16_t id, const std::string& text)
    {
        ClickControl(id);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }

    // Double-clicks the pane at the point and lets the steps work the dialog that opens; a
    // first step notes the caption of that dialog.
    std::string DoubleClickAndRun(const ChildPane& pane, Point where, const std::vector<UserScript::Step>& steps)
    {
        std::string caption;
        UserScript script;
        // The caption is read before the test's own steps, as one of them closes the dialog.
        script.Then([&] { caption = ActiveCaption(); });
        for (const UserScript::Step& step : steps)
            script.Then(step);
        // Must start before the click: the dialog opens while the click is handled, and by the
        // time the pump returns it has to have been worked and closed.
        script.Start();
        const win::POINT p = ScreenPoint(pane, where);
        inject::DoubleClick(int16_t(p.x), int16_t(p.y));
        win::user::PumpUntilIdle();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return caption;
    }

    std::unique_ptr<ReportEditor> view;
    ReportBlock* tasks = nullptr;
    ReportLine* first = nullptr;
    ReportLine* second = nullptr;
    // The hook's lambda captures nothing, so the list it fills has to be reachable without a
    // fixture object.
    static std::vector<uint16_t>& ChangedBits()
    {
        static std::vector<uint16_t> bits;
        return bits;
    }

private:
    FilesServices savedFiles_;
};

TEST_F(FormatFromEditorTest, ADoubleClickOnACellOpensCellFormatAndTheNewWidthShows)
{
    ReportCell& cell = *first->Cells()[1];
    const int32_t before = cell.ViewRight() - cell.ViewLeft();
    // Only bits recorded from here on count as the dialog's doing.
    ChangedBits().clear();
    const std::string caption =
        DoubleClickAndRun(view->PagePane(), MiddleOf(cell),
                          {[] { TypeInto(cell_format_ids::kWidth, "2"); }, [] { inject::PressKey(win::VK_RETURN); }});
    EXPECT_EQ(caption, "Cell Format");
    EXPECT_EQ(view->Model().SelectedCell(), &cell);
    // Widths are kept in twentieths of an inch: the typed 2 inches become 2 * 20 = 40.
    EXPECT_EQ(cell.GetWidth(), 40);
    // Measured and laid out again: the cell is as wide on screen as its new width.
    EXPECT_NE(cell.ViewRight() - cell.ViewLeft(), before);
    EXPECT_EQ(cell.ViewRight() - cell.ViewLeft(), 40 * (layout.unitsPerCharacter));
    // Searches for the bit instead of comparing the list, so other bits may be recorded beside it.
    EXPECT_NE(std::find(ChangedBits().begin(), ChangedBits().end(), SetupLibraryBit::Reports), ChangedBits().end());
    // The double-click also selected the cell, so the edit bar holds its text.
    EXPECT_EQ(bar.field->GetText(), "y");
    EXPECT_TRUE(messages.empty());
}

TEST_F(FormatFromEditorTest, TheFormatDialogsHoldWidthAndHeightToThePageOfTheEditor)
{
    // A letter page with inch margins at 300 dots per inch: a body of 6.5 by 9 inches. A page
    // header's rows may be as wide as 1200 inches; any row may take half the body's height.
    PageSetupFields page;
    // 2550 dots at 300 per inch are 8.5 inches; less two inch margins that leaves 6.5, or 130
    // twentieths. Half of the 9 inch body height is 4.5 inches, or 90.
    page.printerDpiX = page.printerDpiY = 300;
    page.physicalWidth = page.printableWidth = 2550;
    page.physicalHeight = page.printableHeight = 3300;
    page.leftMargin = page.rightMargin = page.topMargin = page.bottomMargin = 1.0;
    // Registers the address of a local, which is why the test has to take it back before it
    // returns.
    RegisterPageSetup(&page);
    auto headerRoot = std::make_unique<ReportBlock>(K::Report);
    ReportLine& headerLine = AddLine(*headerRoot, {"Page"});
    header.SetRoot(std::move(headerRoot));
    struct Case {
        int16_t mode;
        bool row;  // the row's height, else the cell's width
        const char* typed;
        int16_t taken;
        const char* shown;
        bool tooLarge;           // with the message that it was made smaller
        int16_t layoutKind = 0;  // the kind the shared page layout was last prepared for, when another
    };
    // Typed inches times 20 give the stored number: 6.55 becomes 131, one over the body's 130, so
    // 130 is taken and 6.50 shown, while a page header keeps 131. 1200.05 becomes 24001 and is cut
    // to 24000. A height of 4.55 becomes 91 and is cut to 90 without a message.
    const Case cases[] = {
        {kReportBodyKind, false, "6.5", 130, "6.50", false},
        {kReportBodyKind, false, "6.55", 130, "6.50", true},
        {kPageHeaderKind, false, "6.55", 131, "6.55", false},
        {kPageHeaderKind, false, "1200.05", 24000, "1200.00", true},
        {kReportBodyKind, false, "6.55", 130, "6.50", true, kPageHeaderKind},
        {kReportBodyKind, true, "4.5", 90, "4.50", false},
        {kReportBodyKind, true, "4.55", 90, "4.50", false},
        {kPageHeaderKind, true, "4.55", 90, "4.50", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode == kReportBodyKind ? "body " : "header ") + (c.row ? "row " : "cell ") +
                     c.typed);
        ReportLine& line = c.mode == kReportBodyKind ? *first : headerLine;
        ReportCell& cell = *line.Cells()[0];
        // Starts from a width and a height that no case expects, so a value the dialog failed to
        // store cannot pass as the right one.
        cell.SetWidth(20);
        line.SetHeight20(5);
        // Destroyed before the next is built; a plain assignment would have two editors on the
        // same edit bar for a moment.
        view.reset();
        view = std::make_unique<ReportEditor>(frame.get(), nullptr, bar.Parts(), c.mode);
        view->MoveChild(0, 0, 600, 320, true);
        view->Show();
        win::user::PumpUntilIdle();
        // The limit has to come from the editor's own kind: with the layout prepared for a header,
        // 6.55 in the body is still cut to 130.
        if (c.layoutKind)
            PrepareRunDefinition(c.layoutKind);  // as an editor of that kind does behind this one
        messages.clear();
        const uint16_t field = c.row ? row_format_ids::kHeight : cell_format_ids::kWidth;
        // The click on a justification button takes the focus out of the field, and the text is
        // read in a later step, so it is the corrected number that is compared before OK.
        const std::vector<UserScript::Step> steps = {
            [&] { TypeInto(field, c.typed); },
            [&] { ClickControl(c.row ? row_format_ids::kJustifyLeft : cell_format_ids::kJustifyLeft); },
            [&] {
                char text[40] = {};
                win::GetWindowText(win::GetDlgItem(win::GetActiveWindow(), int16_t(field)), text, int16_t(sizeof text));
                EXPECT_EQ(std::string(text), c.shown);
                ClickControl(win::IDOK);
            }};
        // A row's dialog opens from its handle in the margin pane, a cell's from the page pane.
        if (c.row)
            (void)DoubleClickAndRun(view->MarginPane(), Point(int16_t(kRowHandleRight - 5), MiddleY(line)), steps);
        else
            (void)DoubleClickAndRun(view->PagePane(), MiddleOf(cell), steps);
        EXPECT_EQ(c.row ? line.GetHeight20() : cell.GetWidth(), c.taken);
        const std::vector<std::string> expected = {LoadResText(cell_format_ids::kWidthTooLarge)};
        EXPECT_EQ(messages, c.tooLarge ? expected : std::vector<std::string>{});
    }
    // The editor goes while the page setup is still registered; then the pointer to the local is
    // cleared.
    view.reset();
    RegisterPageSetup(nullptr);
}

TEST_F(FormatFromEditorTest, ADoubleClickOnARowOpensRowFormatAndTheRowsBelowMove)
{
    const int32_t belowBefore = second->PaneY();
    ChangedBits().clear();
    // Five units inside the right edge of the row handles, so the click meets the row and neither
    // a loop nor a cell.
    const std::string caption =
        DoubleClickAndRun(view->MarginPane(), Point(int16_t(kRowHandleRight - 5), MiddleY(*first)),
                          {[] { TypeInto(row_format_ids::kHeight, "1"); }, [] { ClickControl(win::IDOK); }});
    EXPECT_EQ(caption, "Row Format");
    EXPECT_EQ(view->Model().SelectedRow(), first);
    // One inch is 20 twentieths, and on the canvas 20 times the units per character.
    EXPECT_EQ(first->GetHeight20(), 20);
    EXPECT_EQ(first->GetHeight(), 20 * layout.unitsPerCharacter);
    // Rows lie upward from the first: the first row grew, so the second's place went down.
    EXPECT_LT(second->PaneY(), belowBefore);
    EXPECT_FALSE(ChangedBits().empty());
}

TEST_F(FormatFromEditorTest, ADoubleClickOnALoopOpensBlockFormatForIt)
{
    ChangedBits().clear();
    // Two units inside the column of level 2, where the task loop lies below report and project.
    // OK is pressed with nothing altered.
    const std::string caption = DoubleClickAndRun(view->MarginPane(), Point(int16_t(LevelLeft(2) + 2), MiddleY(*first)),
                                                  {[] { ClickControl(win::IDOK); }});
    EXPECT_EQ(caption, "Block Format");
    EXPECT_EQ(view->Model().SelectedBlock(), tasks);
    // OK alone records a change, even with the fields left as they were.
    EXPECT_FALSE(ChangedBits().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(FormatFromEditorTest, EnterOpensTheDialogOfTheSelection)
{
    struct Case {
        const char* caption;
        std::function<void()> select;
    };
    const Case cases[] = {
        {"Cell Format", [&] { view->Model().SelectCell(first->Cells()[0].get()); }},
        {"Row Format", [&] { view->Model().SelectRow(second); }},
        {"Block Format", [&] { view->Model().SelectBlock(tasks); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Drops the selection of the case before, so the dialog can only come from the one made
        // next.
        view->Model().ClearSelection();
        c.select();
        std::string caption;
        UserScript script;
        script.Then([&] { caption = ActiveCaption(); });
        // Escape closes the dialog, which lets the key call below return.
        script.Then([&] { inject::PressKey(win::VK_ESCAPE); });
        script.Start();
        // The script has finished when this call returns, with no pumping in between: the dialog
        // runs inside it.
        EXPECT_EQ(view->TakeKeyDown(Key(kEnterKey)), 0);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(caption, c.caption);
    }
    // Without a selection Enter opens nothing.
    view->Model().ClearSelection();
    UserScript none;
    // A dialog opening would let the waiting step overwrite this word, so finding it unchanged
    // shows that none did.
    std::string caption = "none";
    none.Then([&] { caption = ActiveCaption(); });
    none.Start();
    (void)view->TakeKeyDown(Key(kEnterKey));
    EXPECT_EQ(caption, "none");
    EXPECT_TRUE(messages.empty());
}

TEST_F(FormatFromEditorTest, ADoubleClickBesideTheCellsWithoutAnActiveReportSaysSoAndNothingElse)
{
    // With an active report the same click would open its settings, so the test stops here if one
    // is left over.
    ASSERT_TRUE(TheReportLibrary() == nullptr || TheReportLibrary()->Active() == nullptr);
    // The canvas counts upward, so Bottom + 10 lies just inside the lower edge; with Right - 10
    // the point is clear of both rows.
    const Rectangle canvas = view->PagePane().CanvasRect();
    const win::POINT p =
        ScreenPoint(view->PagePane(), Point(int16_t(canvas.Right() - 10), int16_t(canvas.Bottom() + 10)));
    inject::DoubleClick(int16_t(p.x), int16_t(p.y));
    win::user::PumpUntilIdle();
    // Stops the test on a wrong count, as the first message is read next.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], ResourceString(reports_dialog_ids::kNoActiveReport, 200).Text());
    EXPECT_EQ(messages[0].find("Memory error"), std::string::npos);
    // The body still starts with the same row object, so the click left the tree's root row in
    // place.
    EXPECT_EQ(body.Root()->FirstLine(), first);
}

TEST_F(FormatFromEditorTest, ADoubleClickBesideTheCellsEditsTheActiveReportsSettings)
{
    CreateReportLibraries();
    ReportLibraryItem* report = AddNewReport(true);
    ASSERT_NE(report, nullptr);
    // The new active report's body is the one shown: the editor loads it.
    view->Reload();
    ChangedBits().clear();
    const Rectangle canvas = view->PagePane().CanvasRect();
    const std::string caption =
        DoubleClickAndRun(view->PagePane(), Point(int16_t(canvas.Right() - 10), int16_t(canvas.Bottom() + 10)),
                          {[] { TypeInto(report_settings_ids::kName, "Weekly"); }, [] { ClickControl(win::IDOK); }});
    EXPECT_EQ(caption, "Report Settings");
    EXPECT_STREQ(report->Name().Text(), "Weekly");
    EXPECT_EQ(TheReportLibrary()->Active(), report);
    EXPECT_NE(std::find(ChangedBits().begin(), ChangedBits().end(), SetupLibraryBit::Reports), ChangedBits().end());
    EXPECT_TRUE(messages.empty());
    // The editor shows the active report's tree, so it goes before the libraries that hold the
    // report.
    view.reset();
    DestroyReportLibraries();
}

TEST_F(FormatFromEditorTest, ADoubleClickBesideTheCellsOfAPageHeaderDoesNothing)
{
    // The body's editor releases the shared edit bar before one for the page header takes it.
    view.reset();
    auto root = std::make_unique<ReportBlock>(K::Report);
    (void)AddLine(*root, {"Page"});
    header.SetRoot(std::move(root));
    view = std::make_unique<ReportEditor>(frame.get(), nullptr, bar.Parts(), kPageHeaderKind);
    view->MoveChild(0, 0, 600, 320, true);
    view->Show();
    win::user::PumpUntilIdle();
    const Rectangle canvas = view->PagePane().CanvasRect();
    const win::POINT p =
        ScreenPoint(view->PagePane(), Point(int16_t(canvas.Right() - 10), int16_t(canvas.Bottom() + 10)));
    inject::DoubleClick(int16_t(p.x), int16_t(p.y));
    win::user::PumpUntilIdle();
    // The same spot in a body editor without an active report brings a message; here there is not
    // even that.
    EXPECT_TRUE(messages.empty());
}

}  // namespace
