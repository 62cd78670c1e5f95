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
#include "support/user_script.h"
#include "editor_fixture.h"

namespace {

using namespace editortest;
using namespace treetest;
namespace K = RecordKind;
namespace inject = win::user::inject;
using testsupport::UserScript;

// Runs a complete ReportEditor over a report loop holding a project loop holding a task loop, with
// two rows of two cells in the innermost. Tests act mostly through injected mouse and key input,
// then read the tree and the editor's model. body owns the tree; tasks, first and second point
// into it.
class FormatFromEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        savedFiles_ = GetFilesServices();
        ChangedBits().clear();
        GetFilesServices().markSetupFileChanged = [](uint16_t bit) { ChangedBits().push_back(bit); };
        auto root = std::make_unique<ReportBlock>(K::Report);
        tasks = &AddBlock(AddBlock(*root, K::Project), K::Task);
        first = &AddLine(*tasks, {"x", "y"});
        second = &AddLine(*tasks, {"p", "q"});
        body.SetRoot(std::move(root));
        view = std::make_unique<ReportEditor>(frame.get(), nullptr, bar.Parts(), kReportBodyKind);
        view->MoveChild(0, 0, 600, 320, true);
        view->Show();
        // Handles the messages from moving and showing before a test reads positions such as PaneY
        // or ViewLeft.
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The editor uses the frame and the edit bar, which the base TearDown destroys, so it has
        // to go before them.
        view.reset();
        GetFilesServices() = savedFiles_;
        EditorTest::TearDown();
    }

    // Injected mouse input takes screen pixels, so a canvas point goes through window coordinates
    // to the screen.
    static win::POINT ScreenPoint(const ChildPane& pane, Point where)
    {
        win::POINT p = pane.ToWindowPoint(where);
        win::ClientToScreen(pane.Handle(), &p);
        return p;
    }
    static Point MiddleOf(const ReportCell& cell)
    {
        const ReportLine& row = *cell.Line();
        // Canvas y grows upward and PaneY is the row's lower edge, so half the height is added,
        // not taken away.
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
    static void ClickControl(uint16_t id)
    {
        win::RECT rect;
        // The editor made the dialog, so the test has no object for it and finds the control by id
        // in the active window when the step runs. GetWindowRect already gives screen coordinates.
        win::GetWindowRect(win::GetDlgItem(win::GetActiveWindow(), int16_t(id)), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    static void TypeInto(uint16_t id, const std::string& text)
    {
        ClickControl(id);
        // Home and then Shift+End select the whole text, so typing replaces the old value instead
        // of adding to it.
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
        script.Then([&] { caption = ActiveCaption(); });
        for (const UserScript::Step& step : steps)
            script.Then(step);
        // The script starts before the double-click because the dialog opens while that input is
        // being handled; the steps have to close it before this method can go on.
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
    // Cleared again, so marks from setting up the editor cannot satisfy the check below.
    ChangedBits().clear();
    // Return pressed in the field closes the dialog as OK would, and the typed width is kept.
    const std::string caption =
        DoubleClickAndRun(view->PagePane(), MiddleOf(cell),
                          {[] { TypeInto(cell_format_ids::kWidth, "2"); }, [] { inject::PressKey(win::VK_RETURN); }});
    EXPECT_EQ(caption, "Cell Format");
    EXPECT_EQ(view->Model().SelectedCell(), &cell);
    // A typed 2 becomes 40, at twenty to the unit, and the width on screen is that number times
    // unitsPerCharacter.
    EXPECT_EQ(cell.GetWidth(), 40);
    // Measured and laid out again: the cell is as wide on screen as its new width.
    EXPECT_NE(cell.ViewRight() - cell.ViewLeft(), before);
    EXPECT_EQ(cell.ViewRight() - cell.ViewLeft(), 40 * (layout.unitsPerCharacter));
    EXPECT_NE(std::find(ChangedBits().begin(), ChangedBits().end(), SetupLibraryBit::Reports), ChangedBits().end());
    EXPECT_EQ(bar.field->GetText(), "y");
    EXPECT_TRUE(messages.empty());
}

TEST_F(FormatFromEditorTest, ADoubleClickOnARowOpensRowFormatAndTheRowsBelowMove)
{
    const int32_t belowBefore = second->PaneY();
    ChangedBits().clear();
    // Five left of kRowHandleRight is on the row's handle, level with the middle of the first row;
    // a hit there selects the row, not a loop.
    const std::string caption =
        DoubleClickAndRun(view->MarginPane(), Point(int16_t(kRowHandleRight - 5), MiddleY(*first)),
                          {[] { TypeInto(row_format_ids::kHeight, "1"); }, [] { ClickControl(win::IDOK); }});
    EXPECT_EQ(caption, "Row Format");
    EXPECT_EQ(view->Model().SelectedRow(), first);
    EXPECT_EQ(first->GetHeight20(), 20);
    EXPECT_EQ(first->GetHeight(), 20 * layout.unitsPerCharacter);
    // Rows lie upward from the first: the first row grew, so the second's place went down.
    EXPECT_LT(second->PaneY(), belowBefore);
    EXPECT_FALSE(ChangedBits().empty());
}

TEST_F(FormatFromEditorTest, ADoubleClickOnALoopOpensBlockFormatForIt)
{
    ChangedBits().clear();
    // Level 2 is the task loop, with the report at 0 and the project at 1. Two past its left edge
    // lies in that loop's column, and the middle of the first row lies within the rows it spans.
    const std::string caption = DoubleClickAndRun(view->MarginPane(), Point(int16_t(LevelLeft(2) + 2), MiddleY(*first)),
                                                  {[] { ClickControl(win::IDOK); }});
    EXPECT_EQ(caption, "Block Format");
    EXPECT_EQ(view->Model().SelectedBlock(), tasks);
    // OK was pressed without changing a control, and the file still counts as changed.
    EXPECT_FALSE(ChangedBits().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(FormatFromEditorTest, EnterOpensTheDialogOfTheSelection)
{
    struct Case {
        const char* caption;
        std::function<void()> select;
    };
    // These select through the model, so no mouse position is involved; the three captions show
    // that the kind of selection picks the dialog.
    const Case cases[] = {
        {"Cell Format", [&] { view->Model().SelectCell(first->Cells()[0].get()); }},
        {"Row Format", [&] { view->Model().SelectRow(second); }},
        {"Block Format", [&] { view->Model().SelectBlock(tasks); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        view->Model().ClearSelection();
        c.select();
        std::string caption;
        UserScript script;
        script.Then([&] { caption = ActiveCaption(); });
        script.Then([&] { inject::PressKey(win::VK_ESCAPE); });
        script.Start();
        // The dialog runs inside TakeKeyDown, which returns after Escape has closed it; that is
        // why the script is started first and no pump follows.
        EXPECT_EQ(view->TakeKeyDown(Key(kEnterKey)), 0);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(caption, c.caption);
    }
    // Without a selection Enter opens nothing.
    view->Model().ClearSelection();
    UserScript none;
    // The step would overwrite this text if a dialog came up and ran its loop, so finding it
    // unchanged shows that Enter opened none.
    std::string caption = "none";
    none.Then([&] { caption = ActiveCaption(); });
    none.Start();
    (void)view->TakeKeyDown(Key(kEnterKey));
    EXPECT_EQ(caption, "none");
    EXPECT_TRUE(messages.empty());
}

TEST_F(FormatFromEditorTest, ADoubleClickBesideTheCellsWithoutAnActiveReportSaysSoAndNothingElse)
{
    ASSERT_TRUE(TheReportLibrary() == nullptr || TheReportLibrary()->Active() == nullptr);
    const Rectangle canvas = view->PagePane().CanvasRect();
    // Canvas y grows upward, so Bottom() + 10 is inside the pane: ten in from the lower right
    // corner, clear of the cells.
    const win::POINT p =
        ScreenPoint(view->PagePane(), Point(int16_t(canvas.Right() - 10), int16_t(canvas.Bottom() + 10)));
    inject::DoubleClick(int16_t(p.x), int16_t(p.y));
    win::user::PumpUntilIdle();
    // An assertion, because messages[0] below needs an entry to read.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], ResourceString(reports_dialog_ids::kNoActiveReport, 200).Text());
    EXPECT_EQ(messages[0].find("Memory error"), std::string::npos);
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
    // The editor now shows the body of a report the library owns, so it goes before the libraries
    // do. The reset in TearDown then finds it empty, which does no harm.
    view.reset();
    DestroyReportLibraries();
}

TEST_F(FormatFromEditorTest, ADoubleClickBesideTheCellsOfAPageHeaderDoesNothing)
{
    // The body editor from SetUp goes first, so the frame and edit bar serve one editor at a time.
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
    // The same spot in a body editor without an active report brings up a message; in a page
    // header the double-click has to stay silent.
    EXPECT_TRUE(messages.empty());
}

}  // namespace
