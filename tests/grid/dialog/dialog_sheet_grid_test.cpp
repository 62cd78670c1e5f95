// The sheet grid inside a dialog, driven on a headless screen through the dialog manager: its
// place in the Tab order, its answers to the key query, the highlight kept when the focus moves
// on, Enter committing a cell without pressing the default button, a click that a refused
// commit swallowed posted again, and a table of a lower folder shown through the installed
// factory with its edit bar and field list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/dialog_grid_table.h"
#include "grid/services/sheet_grid_services.h"
#include "grid/table_dialog_grid.h"
#include "platform/classlib/app_window.h"
#include "platform/classlib/dialog_window.h"
#include "platform/classlib/event.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace {

namespace inject = win::user::inject;

// A dialog resource with an edit control first and OK, Cancel and Help buttons.
constexpr uint16_t kHostDialog = 2827;
// It serves as an anchor: SetUp places the grid right after this control in the window order, and
// the Tab test starts from it, so one Tab must land on the grid.
constexpr uint16_t kFirstEdit = 2830;
constexpr uint16_t kFieldId = 2834;
constexpr uint16_t kListId = 465;
// SetCellText returns this string id for a text it refuses. The tests compare the message box text
// with the string it names.
constexpr uint16_t kRefusal = 6317;  // "Invalid separator."

// Three rows of a name (read-only), a number that must be all digits, and a choice.
class NumberTable : public DialogGridTable {
public:
    // In each column entry the first value is the string id of the head text: 6307 reads "Level"
    // and 6308 "Start String". The third value marks a read-only column and the fourth a column
    // with a list. Column 0 thus takes no edit, column 1 takes typed digits and column 2 offers
    // the choices.
    NumberTable(DialogWindow& dialog, const DialogGridPlace& place)
        : DialogGridTable(dialog, place, 3, {{6307, 2, true, false}, {6308, 3, false, false}, {6310, 3, false, true}})
    {}
    std::string GetCellText(int16_t row, int16_t column) const override
    {
        // Rows count from zero inside the table and from one on the screen, so row 1 gives "Row
        // 2".
        if (column == 0)
            return "Row " + std::to_string(row + 1);
        return column == 1 ? numbers[size_t(row)] : choices[size_t(row)];
    }
    // Zero means the text was taken. Any other result is the string id of the refusal to report,
    // and the stored text is left as it was, so a refused commit has nothing to undo.
    Result SetCellText(int16_t row, int16_t column, const std::string& text) override
    {
        if (column == 1) {
            // The test for an empty text is needed on its own, because find_first_not_of finds
            // nothing in an empty string and would let it pass. For "4x" it returns index 1, so
            // the text is refused.
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                return kRefusal;
            numbers[size_t(row)] = text;
        } else {
            choices[size_t(row)] = text;
        }
        return 0;
    }
    std::vector<std::string> DropDownItems(int16_t) const override { return {"Low", "Medium", "High"}; }
    // Records the cell after a commit that was taken. Tests compare this list to show that a
    // commit reports one change, and that a refused or cancelled edit reports none.
    void CellChanged(int16_t row, int16_t column) override { changes.push_back({row, column}); }

    std::vector<std::string> numbers{"1", "2", "3"};
    std::vector<std::string> choices{"Low", "Low", "Low"};
    std::vector<std::pair<int16_t, int16_t>> changes;
};

// The dialog passes the bar's field changes and list choices on, and records its buttons.
class Host : public DialogWindow {
public:
    explicit Host(Window* parent) : DialogWindow(parent, kHostDialog, false) {}
    // The edit bar's controls are children of the dialog, so their notifications arrive here
    // first. The table takes the ones that belong to it and answers true. The rest go on to the
    // base class, as does everything while table is null.
    long EditChange(const ControlEvt& event) override
    {
        if (table && table->TakeControlEvent(event, false))
            return 0;
        return DialogWindow::EditChange(event);
    }
    long ListBoxSel(const ControlEvt& event) override
    {
        // The flag tells the table which kind of event it gets: true for a list selection here,
        // false for a field change in EditChange.
        if (table && table->TakeControlEvent(event, true))
            return 0;
        return DialogWindow::ListBoxSel(event);
    }
    // The base handler is not called, so a click on OK or Cancel is only noted and the dialog
    // stays open for the checks that follow.
    long ButtonClick(const ControlEvt& event) override
    {
        clicks.push_back(uint16_t(event.GetControlID()));
        return 0;
    }

    // Not owned. The fixture sets it once the table exists and clears it before the table is
    // destroyed, so a late notification can't reach a dead object.
    NumberTable* table = nullptr;
    std::vector<uint16_t> clicks;
};

class DialogSheetGridTest : public ::testing::Test {
protected:
    struct Frame : TopAppWindow {
        Frame() : TopAppWindow("Owner", nullptr, Dimension(600, 500)) {}
    };
    void SetUp() override
    {
        // With a fake clock the test decides how much time lies between two clicks, which
        // ClickWindow relies on.
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
        // Must come before Create, which gets its grid from the installed factory and fails when
        // there is none.
        InstallSheetGridServices();
        // Takes the place of the real box, which would wait for an answer. It keeps the text,
        // answers OK at once and saves the former hook. The lambda holds this, so TearDown has to
        // put the old hook back before the fixture goes.
        previousHook = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        frame = std::make_unique<Frame>();
        frame->Show();
        host = std::make_unique<Host>(frame.get());
        host->Show();
        DialogGridPlace place;
        // The area is 300 wide and 120 high. The bar at y 8 sits above it, in the strip that ends
        // at y 40.
        place.area = win::RECT{10, 40, 310, 160};
        place.barAt = win::POINT{10, 8};
        place.fieldId = kFieldId;
        place.listId = kListId;
        place.visibleRows = 5;
        place.barCharacters = 12;
        table = std::make_unique<NumberTable>(*host, place);
        // Set before Create, so notifications sent while the bar's controls are being made already
        // find the table.
        host->table = table.get();
        // A failure here ends SetUp and GoogleTest skips the test body, but TearDown still runs.
        // All it dereferences, host included, exists by now.
        ASSERT_TRUE(table->Create());
        // The grid follows the first edit in the Tab order.
        win::SetWindowPos(table->Handle(), Control(kFirstEdit), 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
        table->SetFocus();
        Pump();
    }
    void TearDown() override
    {
        // The order matters: first the dialog forgets the table, then the table goes before the
        // dialog it refers to, and the dialog before its parent frame. The window system stops
        // only when no window object is left.
        host->table = nullptr;
        table.reset();
        host.reset();
        frame.reset();
        win::SetMessageBoxHook(previousHook);
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }
    // The reference form of dynamic_cast throws std::bad_cast if the factory made another kind of
    // grid, so a test fails here instead of using a wrong pointer.
    TableDialogGrid& Grid() { return dynamic_cast<TableDialogGrid&>(table->Control()->GridWindow()); }
    win::HWND Control(uint16_t id) const { return win::GetDlgItem(host->Handle(), int16_t(id)); }
    // The loop of a modeless dialog: its keyboard interface first.
    void Pump()
    {
        win::MSG msg;
        // PeekMessage returns zero on an empty queue, where GetMessage would wait. The loop
        // therefore ends once all work is done, including messages that were posted while it ran.
        while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
            // A message the dialog manager has taken is already dispatched or used up, so it must
            // not be dispatched again. This is where Tab, Enter and Escape are shared out between
            // the dialog and the control that has the focus.
            if (host && win::IsDialogMessage(host->Handle(), &msg))
                continue;
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    }
    void ClickWindow(win::HWND window, win::POINT at)
    {
        // Injected clicks use screen coordinates, while callers pass points relative to the
        // window.
        win::ClientToScreen(window, &at);
        inject::Click(at.x, at.y);
        win::clock::AdvanceFakeClock(1000);  // the next click is not a double click
        Pump();
    }
    void ClickCell(int16_t row, int16_t column)
    {
        const win::RECT cell = table->CellRect(row, column);
        ClickWindow(table->Handle(), win::POINT{int16_t((cell.left + cell.right) / 2), int16_t((cell.top + cell.bottom) / 2)});
    }
    void ClickMiddle(win::HWND window)
    {
        win::RECT client{};
        // A client rectangle starts at 0,0, so half of right and bottom is its centre.
        win::GetClientRect(window, &client);
        ClickWindow(window, win::POINT{int16_t(client.right / 2), int16_t(client.bottom / 2)});
    }
    void Keys(std::initializer_list<uint16_t> keys)
    {
        // The keys are queued together and handled by one Pump. Each is pressed and released in
        // turn, so a held Shift can't be expressed this way and needs KeyDown and KeyUp.
        for (uint16_t key : keys)
            inject::PressKey(key);
        Pump();
    }

    win::MessageBoxHook previousHook;
    std::vector<std::string> boxes;
    std::unique_ptr<Frame> frame;
    std::unique_ptr<Host> host;
    // Declared after host, so it is also destroyed before it if the reset in TearDown was not
    // reached.
    std::unique_ptr<NumberTable> table;
};

TEST_F(DialogSheetGridTest, TheHeadRowAndTheVisibleRowsShareTheHeight)
{
    ASSERT_TRUE(table->isValid());
    win::RECT client{};
    win::GetClientRect(table->Handle(), &client);
    // Six bands: the head row and the five visible rows from SetUp. The height comes from the real
    // client area, so the check doesn't depend on the window's borders.
    const int16_t height = int16_t((client.bottom - client.top) / 6);
    EXPECT_EQ(table->RowHeight(), height);
    EXPECT_EQ(table->HeadText(0), "Level");
    EXPECT_EQ(table->HeadText(1), "Start String");
    // Row -1 stands for the head row; data rows start at 0.
    const win::RECT head = table->CellRect(-1, 0);
    EXPECT_EQ(head.top, 0);
    EXPECT_EQ(head.bottom, height);
    const win::RECT first = table->CellRect(0, 1);
    EXPECT_EQ(first.top, height);
    EXPECT_GE(first.left, head.right);
    // The count is that of the table's rows, not of the five the area has room for.
    EXPECT_EQ(Grid().RowCount(), 3);
    EXPECT_EQ(Grid().CellText(1, 0), "Row 2");
}

TEST_F(DialogSheetGridTest, TheGridWantsArrowsAndCharactersItsFieldEveryKey)
{
    // 129 is DLGC_WANTCHARS (128) plus DLGC_WANTARROWS (1). The Tab and all-keys bits are missing,
    // so the dialog manager keeps Tab for moving between controls.
    EXPECT_EQ(win::SendMessage(table->Handle(), win::WM_GETDLGCODE, 0, 0), 129);
    EXPECT_NE(win::GetWindowLong(table->Handle(), win::GWL_STYLE) & win::WS_TABSTOP, 0);
    // While the grid is active its field asks the dialog manager for all keys.
    ASSERT_TRUE(Grid().IsActive());
    // With this answer Enter and Escape reach the field during an edit instead of pressing the
    // default or Cancel button.
    EXPECT_EQ(win::SendMessage(Control(kFieldId), win::WM_GETDLGCODE, 0, 0) & win::DLGC_WANTALLKEYS,
              win::DLGC_WANTALLKEYS);
    win::SetFocus(Control(win::IDCANCEL));
    Pump();
    EXPECT_FALSE(Grid().IsActive());
    // Once the grid is inactive the field gives the keys back, so Enter and Escape work for the
    // dialog again.
    EXPECT_EQ(win::SendMessage(Control(kFieldId), win::WM_GETDLGCODE, 0, 0) & win::DLGC_WANTALLKEYS, 0);
}

TEST_F(DialogSheetGridTest, TabStopsAtTheGridArrowsMoveTheCellAndTheNextTabMovesOn)
{
    win::SetFocus(Control(kFirstEdit));
    Pump();
    Keys({win::VK_TAB});
    ASSERT_EQ(win::GetFocus(), table->Handle());
    // From cell 0,0 one Right gives column 1. The three Downs go to row 1, row 2, and then have no
    // row left to go to.
    Keys({win::VK_RIGHT, win::VK_DOWN, win::VK_DOWN, win::VK_DOWN});
    EXPECT_EQ(table->CurrentRow(), 2) << "stops at the last row";
    EXPECT_EQ(table->CurrentColumn(), 1);
    Keys({win::VK_UP});
    EXPECT_EQ(table->CurrentRow(), 1);
    // Tab leaves the grid for the next control; the cell stays where it was.
    Keys({win::VK_TAB});
    EXPECT_NE(win::GetFocus(), table->Handle());
    // The bar's field belongs to the grid and must not act as a second stop after it.
    EXPECT_NE(win::GetFocus(), Control(kFieldId));
    EXPECT_EQ(table->CurrentRow(), 1);
    EXPECT_EQ(table->CurrentColumn(), 1);
    // Shift+Tab comes back to it.
    inject::KeyDown(win::VK_SHIFT);
    // Shift is held around this key press so that the dialog manager sees it down and walks
    // backwards.
    inject::PressKey(win::VK_TAB);
    inject::KeyUp(win::VK_SHIFT);
    Pump();
    EXPECT_EQ(win::GetFocus(), table->Handle());
}

TEST_F(DialogSheetGridTest, TheFocusMovedToOkLeavesTheHighlight)
{
    ClickCell(1, 2);
    ASSERT_TRUE(Grid().MarksShown());
    // The focus is moved directly, not by a click, which is why clicks must still be empty at the
    // end.
    win::SetFocus(Control(win::IDOK));
    Pump();
    EXPECT_EQ(win::GetFocus(), Control(win::IDOK));
    EXPECT_TRUE(Grid().MarksShown()) << "the selection stays shown";
    EXPECT_EQ(table->CurrentRow(), 1);
    EXPECT_EQ(table->CurrentColumn(), 2);
    EXPECT_TRUE(host->clicks.empty());
}

TEST_F(DialogSheetGridTest, EnterCommitsATypedCellWithoutPressingTheDefaultButton)
{
    ClickCell(1, 1);
    inject::TypeText("427");
    Pump();
    EXPECT_TRUE(table->IsEditing());
    EXPECT_STREQ(Grid().EditText(), "427");
    EXPECT_EQ(Grid().CellTextOf(1, 1), "2") << "the cell changes only on the commit";
    // Backspace turns "427" into "42" before Enter commits it.
    Keys({win::VK_BACK, win::VK_RETURN});
    EXPECT_FALSE(table->IsEditing());
    EXPECT_EQ(table->numbers[1], "42");
    // One entry for the whole edit: keystrokes alone don't report a change.
    ASSERT_EQ(table->changes.size(), 1u);
    EXPECT_EQ(table->changes[0], (std::pair<int16_t, int16_t>{1, 1}));
    EXPECT_TRUE(host->clicks.empty()) << "Enter went to the cell, not to OK";
    EXPECT_EQ(win::GetFocus(), table->Handle());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DialogSheetGridTest, ARefusedTextIsReportedAndEscapeDropsIt)
{
    ClickCell(0, 1);
    inject::TypeText("4x");
    Keys({win::VK_RETURN});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Invalid separator.");
    EXPECT_TRUE(table->IsEditing());
    EXPECT_EQ(table->numbers[0], "1");
    // The refusal left the edit open, so Escape has an edit to drop.
    Keys({win::VK_ESCAPE});
    EXPECT_FALSE(table->IsEditing());
    EXPECT_EQ(table->numbers[0], "1");
    EXPECT_TRUE(table->changes.empty());
    EXPECT_TRUE(host->clicks.empty()) << "Escape went to the cell, not to Cancel";
}

TEST_F(DialogSheetGridTest, AClickThatARefusedCommitSwallowedIsPostedAgain)
{
    ClickCell(0, 1);
    inject::TypeText("4x");
    Pump();
    ASSERT_TRUE(table->IsEditing());
    // The click takes the focus from the field, which forces a commit. "4x" is refused, the
    // message comes up in the middle of the click, and the edit is given up.
    ClickMiddle(Control(win::IDCANCEL));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Invalid separator.");
    EXPECT_EQ(table->numbers[0], "1");
    EXPECT_FALSE(table->IsEditing());
    // The button still got its click after the refusal's message.
    EXPECT_EQ(std::count(host->clicks.begin(), host->clicks.end(), uint16_t(win::IDCANCEL)), 1);
}

TEST_F(DialogSheetGridTest, ReadOnlyCellsTakeNoEdit)
{
    // Four ways in are tried on the read-only column: typing, F2, BeginEdit and EnterText.
    table->SetCurrentCell(0, 0);
    inject::TypeText("9");
    Keys({win::VK_F2});
    EXPECT_FALSE(table->IsEditing());
    EXPECT_FALSE(table->BeginEdit("x"));
    EXPECT_FALSE(table->EnterText(0, 0, "x"));
    EXPECT_EQ(table->GetCellText(0, 0), "Row 1");
}

TEST_F(DialogSheetGridTest, TheFieldListSetsAChoiceCell)
{
    ClickCell(1, 2);
    ASSERT_NE(Grid().Bar().popup, nullptr);
    const win::HWND dropButton = Grid().Bar().popup->DropButtonWindow();
    const win::HWND list = Grid().Bar().popup->ListWindow();
    ASSERT_NE(dropButton, 0);
    EXPECT_TRUE(win::IsWindowVisible(dropButton)) << "a choice cell shows the drop button";
    ClickMiddle(dropButton);
    ASSERT_TRUE(win::IsWindowVisible(list));
    EXPECT_EQ(win::SendMessage(list, win::LB_GETCOUNT, 0, 0), 3);
    const auto itemHeight = int16_t(win::SendMessage(list, win::LB_GETITEMHEIGHT, 0, 0));
    // Aims at the middle of the third item. With items 16 high, y is 32 + 8 = 40, inside 32 to 47,
    // which is index 2, "High".
    ClickWindow(list, win::POINT{5, int16_t(itemHeight * 2 + itemHeight / 2)});
    EXPECT_EQ(table->choices[1], "High");
    EXPECT_FALSE(win::IsWindowVisible(list));
    // A number cell has no list.
    ClickCell(1, 1);
    EXPECT_FALSE(win::IsWindowVisible(dropButton));
}

TEST_F(DialogSheetGridTest, BeginAndCommitEditTakeTheTextAsTyped)
{
    table->SetCurrentCell(2, 1);
    ASSERT_TRUE(table->BeginEdit("30"));
    EXPECT_TRUE(table->IsEditing());
    EXPECT_TRUE(table->CommitEdit());
    EXPECT_FALSE(table->IsEditing());
    EXPECT_EQ(table->numbers[2], "30");
    // A refused text keeps the edit open.
    ASSERT_TRUE(table->BeginEdit("3a"));
    // A false result tells the caller that the text was not stored. The edit remains until it is
    // corrected or cancelled.
    EXPECT_FALSE(table->CommitEdit());
    EXPECT_TRUE(table->IsEditing());
    table->CancelEdit();
    EXPECT_FALSE(table->IsEditing());
    EXPECT_EQ(table->numbers[2], "30");
}

TEST_F(DialogSheetGridTest, RowsThatComeAndGoKeepTheCurrentCellWithinThem)
{
    table->SetCurrentCell(2, 1);
    // Row 2 no longer exists when only rows 0 and 1 remain, so the current cell moves up to row 1.
    table->SetRowCount(2);
    EXPECT_EQ(table->CurrentRow(), 1);
    EXPECT_EQ(Grid().RowCount(), 2);
}

// Stands outside the fixture, whose SetUp demands that Create succeeds.
TEST(DialogGridTableWithoutFactory, TheDialogKeepsWorkingWithoutItsGrid)
{
    win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
    const DialogGridFactory saved = GetSheetGridServices().createDialogGrid;
    // Takes the factory of a freshly made services object, as if nothing had been installed. The
    // services are shared by the whole process, so the saved factory is put back at the end for
    // later tests.
    GetSheetGridServices().createDialogGrid = SheetGridServices{}.createDialogGrid;
    {
        // The inner block destroys the table and the dialog before the window system stops.
        Host host(nullptr);
        NumberTable table(host, DialogGridPlace{});
        EXPECT_FALSE(table.Create());
        EXPECT_FALSE(table.isValid());
        EXPECT_EQ(table.Handle(), 0);
        // With no grid there is no open edit, so a commit has nothing to refuse and a dialog that
        // asks before closing is not held up.
        EXPECT_TRUE(table.CommitEdit());
        EXPECT_EQ(table.CurrentRow(), -1);
        // EnterText still passes the text to SetCellText, so the data can be changed without a
        // window.
        EXPECT_TRUE(table.EnterText(1, 1, "77"));
        EXPECT_EQ(table.numbers[1], "77");
    }
    GetSheetGridServices().createDialogGrid = saved;
    win::user::StopWindowSystem();
}

}  // namespace
