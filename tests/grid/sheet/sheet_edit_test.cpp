// Editing cells through a real edit bar: opening a cell by typing or F2, the echo, committing
// and cancelling by key and button, refused commits, read-only cells, text limits, the focus
// leaving for another window or another program, and the drop list.
#include <gtest/gtest.h>

#include "platform/classlib/dialog_window.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/dialogs.h"
#include "platform/user/input_injection.h"
#include "tests/grid/sheet/sheet_fixture.h"

namespace {

using namespace sheettest;
namespace inject = win::user::inject;

// A client the bar is not attached to.
class StrangeClient : public EditBarClient, public DropListListener {
public:
    // Every handler is inert, so an object of this class matters only as an address that differs
    // from the attached client in both interfaces.
    long EditFieldMessage(const Event&) override { return 0; }
    long EditChange(const ControlEvt&) override { return 0; }
    bool EditFieldKeyDown(const KeyEvt&) override { return false; }
    bool EditFieldKeyUp(const KeyEvt&) override { return false; }
    void FillDropList(ListBox&) override {}
    void AcceptDropListText(const char*) override {}
};

// Tests share one edit bar in host, a second focusable window in other, and the sheet of the base
// fixture. A test that calls neither ShowSheet nor Show leaves the bar without a client, and two
// tests rely on that.
class SheetEditTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        host = std::make_unique<BarHost>(frame.get());
        win::MoveWindow(host->Handle(), 0, 320, 600, 360, true);
        host->Show();
        // The returned x is the right end of the laid-out bar, counted in the same coordinates as
        // the origin (10, 10); the layout test adds it up.
        right = CreateEditBar(host.get(), Point(10, 10), kEditBarOkId, kEditBarCancelId, kFieldId, 24, true, kListId,
                              host->bar);
        // Placed at x 700, beyond the host's 600 pixels, so that neither covers the other.
        other = std::make_unique<FocusWindow>(frame.get(), 77);
        win::MoveWindow(other->Handle(), 700, 10, 100, 50, true);
        other->Show();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The sheet was built with the parts of host->bar, so it must go while the bar still
        // exists.
        sheet.reset();
        other.reset();
        host.reset();
        SheetTest::TearDown();
    }
    SampleSheet& ShowSheet()
    {
        SampleSheet& grid = Show(30, 20, 500, 300, host->bar.Parts());
        // Each cell's text names its own row and column, so the field's text alone tells which
        // cell it echoes: "r1c0" is row 1, column 0.
        grid.text = [](int32_t row, int32_t column) {
            return "r" + std::to_string(row) + "c" + std::to_string(column);
        };
        grid.SetFocus();
        // Cell (1, 1) has a neighbour on every side, so an arrow that wrongly moves the current
        // cell shows up whichever way it points.
        grid.SetCurrentCell(1, 1, true);
        win::user::PumpUntilIdle();
        return grid;
    }
    CellEditField& Field() { return *host->bar.field; }
    std::string FieldText() { return Field().GetText(); }
    bool FieldFocused() { return win::GetFocus() == Field().FieldWindow(); }
    static void Key(uint16_t key, uint16_t modifier = 0)
    {
        // The injected key takes effect only when its messages are handled, so each helper pumps
        // before the caller checks anything.
        inject::PressKey(key, modifier);
        win::user::PumpUntilIdle();
    }
    static void Type(const std::string& text)
    {
        inject::TypeText(text);
        win::user::PumpUntilIdle();
    }
    // Takes x and y relative to the window's client area; the injected click needs screen
    // coordinates, hence the conversion.
    static void ClickWindow(const Window& window, int32_t x, int32_t y)
    {
        win::POINT p{int16_t(x), int16_t(y)};
        win::ClientToScreen(window.Handle(), &p);
        inject::Click(p.x, p.y);
        win::user::PumpUntilIdle();
    }
    void ClickButton(EditBarButton& button) { ClickWindow(button, 3, 3); }
    int32_t ListHeight() const
    {
        const win::RECT place = host->bar.popup->ListPlace();
        return place.bottom - place.top;
    }

    std::unique_ptr<BarHost> host;
    std::unique_ptr<FocusWindow> other;
    int16_t right = 0;
};

TEST_F(SheetEditTest, TheBarIsLaidOutFromTheLetterWidth)
{
    const win::RECT field = [&] {
        win::RECT r{};
        win::GetWindowRect(Field().FieldWindow(), &r);
        return r;
    }();
    win::RECT ok{};
    win::GetWindowRect(host->bar.okButton->Handle(), &ok);
    // The OK button's height is the unit of the whole layout: buttons are squares of this side and
    // the field is as high as they are.
    const int32_t side = ok.bottom - ok.top;
    EXPECT_EQ(ok.right - ok.left, side);
    EXPECT_EQ(field.bottom - field.top, side);
    EXPECT_EQ(field.left - ok.left, 2 * side + 6);
    // The origin's 10, two squares, a gap of 6, the field, and one more square after it. With a
    // side of 20 and a field 150 wide that makes 10 + 40 + 6 + 150 + 20 = 226.
    EXPECT_EQ(right, 10 + 2 * side + 6 + (field.right - field.left) + side);
    // No sheet has been shown yet, so the field has no client and takes no input.
    EXPECT_FALSE(win::IsWindowEnabled(Field().FieldWindow()));
}

TEST_F(SheetEditTest, TypingOverACellShowsTheLetterAloneAndAnArrowCommitsAndMoves)
{
    SampleSheet& grid = ShowSheet();
    // The field already echoes the current cell while the focus is still on the grid; the first
    // typed letter moves the focus and replaces this text.
    EXPECT_EQ(FieldText(), "r1c1");
    Type("x");
    EXPECT_TRUE(FieldFocused());
    EXPECT_EQ(FieldText(), "x");
    EXPECT_STREQ(grid.EditText(), "x");
    EXPECT_TRUE(host->bar.okButton->isVisible());
    // In a cell opened by typing, an arrow belongs to the grid: it commits and then moves. After
    // F2 the same key only moves the caret.
    Key(win::VK_LEFT);
    ASSERT_EQ(grid.commits.size(), 1u);
    EXPECT_EQ(grid.commits[0], "x");
    EXPECT_EQ(grid.CellText(1, 1), "x");
    EXPECT_EQ(grid.CurrentColumn(), 0);
    EXPECT_EQ(win::GetFocus(), grid.Handle());
    EXPECT_EQ(FieldText(), "r1c0");
    EXPECT_FALSE(host->bar.okButton->isVisible());
}

// Typing a list into an entry row, a text and Down after each, makes one row per text: the key
// reaches the row the commit added, so the next text does not replace the last.
TEST_F(SheetEditTest, AMoveDownFromTheEntryRowReachesTheRowItsCommitAdded)
{
    SampleSheet& grid = ShowSheet();
    grid.entryRow = true;
    // The entry row is the last one, so its index is the row count less one. Each commit there
    // turns it into an ordinary row and puts a new entry row below.
    const int32_t entry = grid.RowCount() - 1;
    ASSERT_TRUE(grid.SetCurrentCell(entry, 1, true));
    win::user::PumpUntilIdle();
    const char* const entries[] = {"first", "second"};
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(entries[i]);
        Type(entries[i]);
        Key(win::VK_DOWN);
        // With the entry row at 30, the first Down leaves 32 rows and current row 31, the second
        // 33 rows and row 32. A move worked out from the row count before the commit would stay on
        // row 30.
        EXPECT_EQ(grid.RowCount(), entry + i + 2);
        EXPECT_EQ(grid.CurrentRow(), entry + i + 1);
    }
    EXPECT_EQ(grid.CellText(entry, 1), "first");
    EXPECT_EQ(grid.CellText(entry + 1, 1), "second");
    EXPECT_EQ(grid.commits, (std::vector<std::string>{"first", "second"}));
}

// A refused commit in the entry row keeps the current cell there, open with its text.
TEST_F(SheetEditTest, ARefusedCommitInTheEntryRowDoesNotMove)
{
    SampleSheet& grid = ShowSheet();
    grid.entryRow = true;
    grid.refuseCommits = true;
    const int32_t entry = grid.RowCount() - 1;
    ASSERT_TRUE(grid.SetCurrentCell(entry, 1, true));
    win::user::PumpUntilIdle();
    Type("refused");
    Key(win::VK_DOWN);
    // The row count is what it was before typing: a refused commit adds no row.
    EXPECT_EQ(grid.RowCount(), entry + 1);
    EXPECT_EQ(grid.CurrentRow(), entry);
    EXPECT_TRUE(FieldFocused());
    EXPECT_EQ(FieldText(), "refused");
}

TEST_F(SheetEditTest, AfterF2TheArrowsMoveTheCaretAndEnterKeepsTheCurrentCell)
{
    SampleSheet& grid = ShowSheet();
    // F2 opens the cell with its stored text and the caret at the end, which is why "z" is
    // appended instead of replacing the text.
    Key(win::VK_F2);
    EXPECT_TRUE(FieldFocused());
    Type("z");
    EXPECT_EQ(FieldText(), "r1c1z");
    // Two steps left take the caret from position 5 in "r1c1z" to position 3, between "c" and "1",
    // so "y" gives "r1cy1z".
    Key(win::VK_LEFT);
    Key(win::VK_LEFT);
    Type("y");
    EXPECT_EQ(FieldText(), "r1cy1z");
    EXPECT_EQ(grid.CurrentColumn(), 1);
    Key(win::VK_RETURN);
    ASSERT_EQ(grid.commits.size(), 1u);
    EXPECT_EQ(grid.commits[0], "r1cy1z");
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(grid.CurrentColumn(), 1);
    EXPECT_EQ(win::GetFocus(), grid.Handle());
}

TEST_F(SheetEditTest, EscRestoresTheStoredTextInTheCellAndTheField)
{
    SampleSheet& grid = ShowSheet();
    Type("abc");
    EXPECT_STREQ(grid.EditText(), "abc");
    Key(win::VK_ESCAPE);
    EXPECT_TRUE(grid.commits.empty());
    // Both copies of the text have to go back: the one shown in the field and the one the grid
    // holds for the open cell.
    EXPECT_EQ(FieldText(), "r1c1");
    EXPECT_STREQ(grid.EditText(), "r1c1");
    EXPECT_EQ(win::GetFocus(), grid.Handle());
    EXPECT_FALSE(host->bar.cancelButton->isVisible());
}

TEST_F(SheetEditTest, ARefusedEnterKeepsTheFieldFocusedWithItsTextSelected)
{
    SampleSheet& grid = ShowSheet();
    grid.refuseCommits = true;
    Type("bad");
    Key(win::VK_RETURN);
    // The list records attempts, so a refused commit counts as well.
    EXPECT_EQ(grid.commits.size(), 1u);
    EXPECT_TRUE(FieldFocused());
    int16_t start = -1, end = -1;
    Field().GetSelection(&start, &end);
    // The selection 0 to 3 covers all of "bad", so the next letter typed would replace the refused
    // text.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    EXPECT_TRUE(host->bar.okButton->isVisible());
    EXPECT_TRUE(host->bar.cancelButton->isVisible());
    // A refused move stays put too.
    Key(win::VK_TAB);
    EXPECT_EQ(grid.CurrentColumn(), 1);
    EXPECT_TRUE(FieldFocused());
}

TEST_F(SheetEditTest, TheOkAndCancelButtonsCommitAndCancel)
{
    SampleSheet& grid = ShowSheet();
    Type("ok");
    ClickButton(*host->bar.okButton);
    ASSERT_EQ(grid.commits.size(), 1u);
    EXPECT_EQ(grid.CellText(1, 1), "ok");
    EXPECT_EQ(win::GetFocus(), grid.Handle());
    // This typing works only because OK gave the focus back to the grid. The stored text is now
    // "ok", so cancelling must restore that and not the first "r1c1".
    Type("no");
    ClickButton(*host->bar.cancelButton);
    EXPECT_EQ(grid.commits.size(), 1u);
    EXPECT_EQ(FieldText(), "ok");
}

TEST_F(SheetEditTest, AReadOnlyCellShowsItsTextInADisabledFieldAndDoesNotOpen)
{
    SampleSheet& grid = ShowSheet();
    // Column 1 is current when this is set, so the move to the right is what brings the field to a
    // read-only cell.
    grid.readOnlyColumn = 2;
    Key(win::VK_RIGHT);
    EXPECT_EQ(FieldText(), "r1c2");
    EXPECT_FALSE(win::IsWindowEnabled(Field().FieldWindow()));
    Key(win::VK_F2);
    Type("q");
    EXPECT_EQ(win::GetFocus(), grid.Handle());
    EXPECT_EQ(FieldText(), "r1c2");
    EXPECT_TRUE(grid.commits.empty());
}

TEST_F(SheetEditTest, TheTextLimitComesFromTheSheetAndStopsAt255)
{
    struct Case {
        int16_t limit;
        size_t typed;
        size_t kept;
    };
    // The first case stops at the sheet's own limit. In the second the sheet allows 400, but 300
    // typed letters are still cut to 255.
    for (const Case c : {Case{10, 14, 10}, Case{400, 300, 255}}) {
        SCOPED_TRACE(c.limit);
        SampleSheet& grid = ShowSheet();
        grid.textLimit = c.limit;
        // The limit is changed while row 1 is current; moving down makes the field take up the new
        // limit for the cell in row 2.
        Key(win::VK_DOWN);
        Type(std::string(c.typed, 'a'));
        EXPECT_EQ(FieldText().size(), c.kept);
        Key(win::VK_RETURN);
        EXPECT_EQ(grid.CellText(2, 1).size(), c.kept);
    }
}

TEST_F(SheetEditTest, TheFocusLeavingCommitsForOurWindowsAndDropsTheEditForAnotherProgram)
{
    SampleSheet& grid = ShowSheet();
    Type("kept");
    win::SetFocus(other->Handle());
    win::user::PumpUntilIdle();
    ASSERT_EQ(grid.commits.size(), 1u);
    EXPECT_EQ(grid.CellText(1, 1), "kept");
    // Losing the focus ends the sheet's hold on the bar, so the field is emptied and disabled
    // although the commit succeeded.
    EXPECT_FALSE(grid.IsActive());
    EXPECT_EQ(FieldText(), "");
    EXPECT_FALSE(win::IsWindowEnabled(Field().FieldWindow()));

    grid.SetFocus();
    win::user::PumpUntilIdle();
    Type("lost");
    // No window of the program receives the focus.
    win::SetFocus(0);
    win::user::PumpUntilIdle();
    // Still the one commit of "kept": "lost" was never offered to the sheet.
    EXPECT_EQ(grid.commits.size(), 1u);
    EXPECT_EQ(grid.CellText(1, 1), "kept");
    EXPECT_FALSE(grid.IsActive());
    EXPECT_EQ(FieldText(), "");
    EXPECT_EQ(Field().AttachedClient(), nullptr);
}

TEST_F(SheetEditTest, TheDropListOpensAsHighAsItsChoicesUpToTenRows)
{
    struct Case {
        int choices;
        int rows;
    };
    for (const Case c : {Case{25, 10}, Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.choices);
        SampleSheet& grid = Show(30, 20, 500, 300, host->bar.Parts());
        for (int i = 0; i < c.choices; ++i)
            grid.choices.push_back("choice " + std::to_string(i));
        // Without this the case of no choices would have no drop button to click.
        grid.offersEmptyList = true;
        grid.SetFocus();
        grid.SetCurrentCell(0, 1, true);
        win::user::PumpUntilIdle();
        FieldListPopup& popup = *host->bar.popup;
        ASSERT_TRUE(popup.DropButton().isVisible());
        ClickButton(popup.DropButton());
        EXPECT_TRUE(popup.IsOpen());
        EXPECT_EQ(popup.List().GetCount(), c.choices);
        // The 2 is added to the rows whatever their number: 25 choices give 10 rows plus 2 pixels,
        // 3 choices 3 rows plus 2, and an empty list is just 2 pixels high.
        EXPECT_EQ(ListHeight(), c.rows * popup.RowHeight() + 2);
        const win::RECT place = popup.ListPlace();
        EXPECT_EQ(place.top, 10 + popup.DropButton().GetSize().Height());
        ClickButton(popup.DropButton());
        EXPECT_FALSE(popup.IsOpen());
        EXPECT_FALSE(popup.List().isVisible());
    }
}

TEST_F(SheetEditTest, ChoosingAnEntryCommitsItAndClosesTheList)
{
    SampleSheet& grid = ShowSheet();
    // The choices are set after cell (1, 1) became current, so the test moves to another cell for
    // the bar to take them up.
    grid.choices = {"Low", "Medium", "High"};
    grid.SetCurrentCell(2, 1, true);
    win::user::PumpUntilIdle();
    FieldListPopup& popup = *host->bar.popup;
    ClickButton(popup.DropButton());
    ASSERT_TRUE(popup.IsOpen());
    // Two pixels past one row's height falls in the second row, "Medium".
    ClickWindow(popup.List(), 5, popup.RowHeight() + 2);
    ASSERT_EQ(grid.commits.size(), 1u);
    EXPECT_EQ(grid.commits[0], "Medium");
    EXPECT_EQ(grid.CellText(2, 1), "Medium");
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(FieldText(), "Medium");
}

TEST_F(SheetEditTest, WithNoGridAttachedTheButtonsDoNothingAndAForeignDetachChangesNothing)
{
    FieldListPopup& popup = *host->bar.popup;
    // With no sheet attached nothing shows these buttons, so the test does it to make them
    // clickable.
    popup.ShowDropButton();
    host->bar.okButton->Show();
    host->bar.cancelButton->Show();
    win::user::PumpUntilIdle();
    ClickButton(*host->bar.okButton);
    ClickButton(*host->bar.cancelButton);
    ClickButton(popup.DropButton());
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_FALSE(popup.Toggle());
    EXPECT_EQ(FieldText(), "");

    SampleSheet& grid = ShowSheet();
    // The casts matter: the grid's two interfaces are separate base classes, whose addresses
    // within the object can differ.
    ASSERT_EQ(Field().AttachedClient(), static_cast<EditBarClient*>(&grid));
    StrangeClient stranger;
    // A detach counts only when it comes from the attached client, so a late call by another one
    // cannot take the bar from the grid.
    Field().Detach(&stranger);
    popup.Detach(&stranger);
    EXPECT_EQ(Field().AttachedClient(), static_cast<EditBarClient*>(&grid));
    EXPECT_EQ(popup.Listener(), static_cast<DropListListener*>(&grid));
    EXPECT_EQ(FieldText(), "r1c1");
    EXPECT_TRUE(win::IsWindowEnabled(Field().FieldWindow()));
}

}  // namespace

namespace {

// A window that counts the left-button presses and releases it receives.
class ClickCounter : public FocusWindow {
public:
    explicit ClickCounter(::Window* parent) : FocusWindow(parent, 78) {}
    long MouseButtonDn(const MouseEvt&) override
    {
        ++presses;
        return 0;
    }
    long MouseButtonUp(const MouseEvt&) override
    {
        ++releases;
        return 0;
    }
    int presses = 0;
    int releases = 0;
};

class DialogSheet : public SampleSheet {
public:
    using SampleSheet::SampleSheet;
    void InDialogNow() { MarkInDialog(); }
};

TEST_F(SheetEditTest, InADialogARefusedCommitOnFocusLossPostsTheClickAgainAndAsksForAllKeys)
{
    ClickCounter counter(frame.get());
    win::MoveWindow(counter.Handle(), 700, 100, 80, 40, true);
    counter.Show();
    // Kept in the fixture's sheet so that TearDown destroys it before the bar whose parts it uses.
    sheet = std::make_unique<DialogSheet>(frame.get(), 30, 20, host->bar.Parts());
    auto& grid = static_cast<DialogSheet&>(*sheet);
    grid.InDialogNow();
    Place(grid, 0, 500, 300);
    grid.text = [](int32_t row, int32_t column) { return "r" + std::to_string(row) + "c" + std::to_string(column); };
    grid.refuseCommits = true;
    grid.SetFocus();
    win::user::PumpUntilIdle();
    const Event askKeys(Field().FieldWindow(), win::WM_GETDLGCODE, 0, 0);
    // The answer 4 is DLGC_WANTALLKEYS: while the grid is active, the dialog must leave keys such
    // as Enter and Tab to the field.
    EXPECT_EQ(grid.EditFieldMessage(askKeys), 4);
    Type("no");
    win::SetFocus(counter.Handle());
    win::user::PumpUntilIdle();
    EXPECT_EQ(grid.commits.size(), 1u);
    // The entry is dropped: the cell shows the stored text, the field is cleared.
    EXPECT_EQ(grid.CellText(0, 0), "r0c0");
    EXPECT_EQ(FieldText(), "");
    EXPECT_FALSE(grid.IsActive());
    // SetFocus alone clicks nothing, so this press and release can only be the pair posted by the
    // grid when it refused the commit.
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(counter.releases, 1);
    // Once the grid is inactive it claims no keys, and the dialog's own keyboard handling applies
    // again.
    EXPECT_EQ(grid.EditFieldMessage(askKeys), 0);
}

// A modeless dialog of the resource script with an edit (2830) and the OK button, the host of a
// dialog grid.
class HostDialog : public DialogWindow {
public:
    explicit HostDialog(Window* parent) : DialogWindow(parent, 2827, false) {}
};

// The loop of a modeless dialog: its keyboard interface first.
void PumpDialog(const DialogWindow& dialog)
{
    win::MSG msg;
    while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
        // A message the dialog takes, such as a Tab that moves the focus, is already dealt with;
        // dispatching it too would handle it twice.
        if (win::IsDialogMessage(dialog.Handle(), &msg))
            continue;
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
}

TEST_F(SheetEditTest, TabLeavesAGridInADialogForTheNextControlAndLeavesTheCurrentCell)
{
    HostDialog dialog(frame.get());
    dialog.Show();
    PumpDialog(dialog);
    // The sheet is a child of a dialog local to this test, so it is reset below while the dialog
    // still exists. It gets no edit bar.
    sheet = std::make_unique<DialogSheet>(&dialog, 10, 5);
    auto& grid = static_cast<DialogSheet&>(*sheet);
    grid.InDialogNow();
    grid.MoveChild(10, 10, 200, 120, true);
    grid.Show();
    win::SetFocus(grid.Handle());
    PumpDialog(dialog);
    ASSERT_TRUE(grid.SetCurrentCell(2, 1, false));
    ASSERT_EQ(win::GetFocus(), grid.Handle());

    // The Key helper would pump without the dialog's keyboard interface, and Tab would then go
    // straight to the grid.
    inject::PressKey(win::VK_TAB);
    PumpDialog(dialog);
    EXPECT_NE(win::GetFocus(), grid.Handle());
    EXPECT_EQ(win::GetParent(win::GetFocus()), dialog.Handle()) << "a control of the dialog has the focus";
    // Leaving by Tab moves only the focus; the current cell stays for when the user comes back.
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(grid.CurrentColumn(), 1);
    // A Tab that reaches the grid itself is the dialog's as well: the grid lets it pass.
    EXPECT_FALSE(grid.NavigationKey(win::VK_TAB, false));
    EXPECT_EQ(grid.CurrentColumn(), 1);

    // Outside a dialog the same key moves the current cell.
    sheet.reset();
    SampleSheet& plain = Show(10, 5, 200, 120);
    ASSERT_TRUE(plain.SetCurrentCell(2, 1, false));
    plain.SetFocus();
    win::user::PumpUntilIdle();
    Key(win::VK_TAB);
    EXPECT_EQ(plain.CurrentColumn(), 2);
}

}  // namespace
