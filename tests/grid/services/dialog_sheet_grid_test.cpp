// The grid inside a dialog, operated by the keyboard and the mouse on a headless screen: the
// current cell, typed edits taken or refused, read-only cells and drop-down lists.
#include "grid/services/dialog_sheet_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/app_window.h"
#include "platform/classlib/dialog_window.h"
#include "platform/classlib/list_box.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/dialogs.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

namespace {

namespace inject = win::user::inject;

// Any dialog resource serves as the host; the grid is made inside it.
constexpr uint16_t kHostDialog = 2827;
// Returned by SetCellText for a refused text; the grid shows the string with this id in a message
// box.
constexpr uint16_t kRefusal = 6317;  // a text of the string table

// Three rows of a name (read-only), a number that must be all digits, and a choice.
class NumberGrid : public DialogSheetGrid {
public:
    // The column entries give the head's string id first, then in third place whether the column
    // is read-only and in fourth whether it has a list. The closing 5 is the number of visible
    // rows, which sets the row height together with the head row.
    NumberGrid(DialogWindow& dialog, const win::RECT& area)
        : DialogSheetGrid(dialog, 500, area, 3,
                          {{6307, 2, true, false}, {6308, 3, false, false}, {6310, 3, false, true}}, 5)
    {}
    std::string GetCellText(int16_t row, int16_t column) const override
    {
        // The row index starts at zero and the shown number at one.
        if (column == 0)
            return "Row " + std::to_string(row + 1);
        return column == 1 ? numbers[size_t(row)] : choices[size_t(row)];
    }
    // Returns 0 when the text is stored, or the id of the message to show. Nothing is written
    // before the check has passed, so a refusal leaves the old value in place.
    uint16_t SetCellText(int16_t row, int16_t column, const std::string& text) override
    {
        if (column == 1) {
            // An empty text has no wrong character to find, so it needs its own test to be
            // refused.
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                return kRefusal;
            numbers[size_t(row)] = text;
        } else {
            choices[size_t(row)] = text;
        }
        return 0;
    }
    std::vector<std::string> DropDownItems(int16_t) const override { return {"Low", "Medium", "High"}; }
    // Keeps the cells in the order they were committed, so a test can tell one commit from several
    // or from none.
    void CellChanged(int16_t row, int16_t column) override { changes.push_back({row, column}); }

    std::vector<std::string> numbers{"1", "2", "3"};
    std::vector<std::string> choices{"Low", "Low", "Low"};
    std::vector<std::pair<int16_t, int16_t>> changes;
};

class Host : public DialogWindow {
public:
    // No handlers are needed here: the grid deals with its own keys, edits and lists, and the
    // dialog only holds it.
    explicit Host(Window* parent) : DialogWindow(parent, kHostDialog, false) {}
};

class DialogSheetGridTest : public ::testing::Test {
protected:
    struct Frame : TopAppWindow {
        Frame() : TopAppWindow("Owner", nullptr, Dimension(600, 500)) {}
    };
    void SetUp() override
    {
        // The clock stands still unless a test moves it, so two clicks on one spot without an
        // advance between them can count as a double click.
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
        // Answers OK without waiting and keeps the text for the checks. It refers to the fixture,
        // so TearDown restores the former hook.
        previousHook = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        frame = std::make_unique<Frame>();
        frame->Show();
        host = std::make_unique<Host>(frame.get());
        host->Show();
        // The constructor makes the window itself, so the grid can take the focus right away. The
        // area is 120 high, from 10 to 130.
        grid = std::make_unique<NumberGrid>(*host, win::RECT{10, 10, 310, 130});
        grid->SetFocus();
        Pump();
    }
    void TearDown() override
    {
        // Children go before their parents: the grid, the dialog it lies in, then the frame. The
        // window system must outlive all three.
        grid.reset();
        host.reset();
        frame.reset();
        win::SetMessageBoxHook(previousHook);
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }
    // The loop of a modeless dialog: its keyboard interface first.
    void Pump()
    {
        win::MSG msg;
        // Ends as soon as the queue is empty, so a test goes on only when its injected input has
        // been handled.
        while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
            // The dialog manager looks first, as in a running program. Only what it leaves is
            // translated and dispatched, so no key is handled twice.
            if (host && win::IsDialogMessage(host->Handle(), &msg))
                continue;
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    }
    void ClickCell(int16_t row, int16_t column)
    {
        // The cell's rectangle is relative to the grid's window, and its middle has to be turned
        // into screen coordinates for the injected click.
        const win::RECT cell = grid->CellRect(row, column);
        win::POINT p{int16_t((cell.left + cell.right) / 2), int16_t((cell.top + cell.bottom) / 2)};
        win::ClientToScreen(grid->Handle(), &p);
        inject::Click(p.x, p.y);
        Pump();
    }

    win::MessageBoxHook previousHook;
    std::vector<std::string> boxes;
    std::unique_ptr<Frame> frame;
    std::unique_ptr<Host> host;
    std::unique_ptr<NumberGrid> grid;
};

TEST_F(DialogSheetGridTest, RowsShareTheHeightWithTheHeadRow)
{
    ASSERT_TRUE(grid->isValid());
    // 120 pixels are shared by the head row and five visible rows, which gives 20 each.
    EXPECT_EQ(grid->RowHeight(), 120 / 6);
    EXPECT_EQ(grid->HeadText(0), "Level");
    EXPECT_EQ(grid->HeadText(1), "Start String");
    const win::RECT head = grid->CellRect(-1, 0);
    EXPECT_EQ(head.top, 0);
    const win::RECT first = grid->CellRect(0, 1);
    EXPECT_EQ(first.top, 20);
    // The columns join without a gap: one ends where the next begins.
    EXPECT_EQ(first.left, head.right);
    // Start values that no data cell has, so the checks below prove that CellAt wrote both.
    int16_t row = -1;
    int16_t column = -1;
    EXPECT_TRUE(grid->CellAt(win::POINT{int16_t(first.left + 1), int16_t(first.top + 1)}, row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 1);
    // y 5 lies in the head row, which covers 0 to 19. CellAt finds data cells only and returns
    // false.
    EXPECT_FALSE(grid->CellAt(win::POINT{5, 5}, row, column));  // the head row
}

TEST_F(DialogSheetGridTest, ArrowsMoveTheCurrentCellWithinTheGrid)
{
    // From cell 0,0 this gives column 1, and the Downs lead to row 2, the last one.
    inject::PressKey(win::VK_RIGHT);
    inject::PressKey(win::VK_DOWN);
    inject::PressKey(win::VK_DOWN);
    inject::PressKey(win::VK_DOWN);  // stops at the last row
    Pump();
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_EQ(grid->CurrentColumn(), 1);
    inject::PressKey(win::VK_HOME);
    Pump();
    EXPECT_EQ(grid->CurrentColumn(), 0);
    // Left in column 0 has no effect, and End then jumps to the last column, 2.
    inject::PressKey(win::VK_LEFT);
    inject::PressKey(win::VK_END);
    Pump();
    EXPECT_EQ(grid->CurrentColumn(), 2);
}

TEST_F(DialogSheetGridTest, TypingAndEnterSetTheCell)
{
    ClickCell(1, 1);
    // The first character opens an edit that replaces the old "2", so the field holds "427" and
    // not "2427".
    inject::TypeText("427");
    Pump();
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->EditText(), "427");
    // Leaves "42" for Enter to commit.
    inject::PressKey(win::VK_BACK);
    inject::PressKey(win::VK_RETURN);
    Pump();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->numbers[1], "42");
    EXPECT_EQ(grid->CurrentRow(), 2);  // Enter moves down
    ASSERT_EQ(grid->changes.size(), 1u);
    EXPECT_EQ(grid->changes[0], (std::pair<int16_t, int16_t>{1, 1}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DialogSheetGridTest, ARefusedTextIsReportedAndTheEditStaysOpen)
{
    grid->SetCurrentCell(0, 1);
    inject::TypeText("4x");
    // The grid hands "4x" to SetCellText, gets the message id back and shows the text. The edit
    // stays open so that the user can correct it.
    inject::PressKey(win::VK_RETURN);
    Pump();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Invalid separator.");
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->numbers[0], "1");
    // Escape drops the edit, not the dialog's work.
    inject::PressKey(win::VK_ESCAPE);
    Pump();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->numbers[0], "1");
    EXPECT_TRUE(grid->changes.empty());
}

TEST_F(DialogSheetGridTest, ReadOnlyCellsTakeNoEdit)
{
    grid->SetCurrentCell(0, 0);
    inject::TypeText("9");
    // F2 and typing are both tried, since either opens an edit in a cell that can be changed.
    inject::PressKey(win::VK_F2);
    Pump();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_FALSE(grid->EnterText(0, 0, "x"));
    EXPECT_EQ(grid->GetCellText(0, 0), "Row 1");
}

TEST_F(DialogSheetGridTest, F2EditsTheCellsTextAndAClickElsewhereTakesIt)
{
    grid->SetCurrentCell(2, 1);
    inject::PressKey(win::VK_F2);
    // F2 keeps the cell's text, unlike plain typing, so "0" is added to "3" and gives "30".
    inject::TypeText("0");
    Pump();
    EXPECT_EQ(grid->EditText(), "30");
    // The click first commits the open edit to row 2 and only then makes the clicked cell current.
    ClickCell(0, 2);
    EXPECT_EQ(grid->numbers[2], "30");
    EXPECT_EQ(grid->CurrentRow(), 0);
    EXPECT_EQ(grid->CurrentColumn(), 2);
}

TEST_F(DialogSheetGridTest, TheDropDownListSetsTheCell)
{
    grid->SetCurrentCell(1, 2);
    // Making a choice cell current is not enough to open its list; that takes F4 or a further
    // click.
    EXPECT_EQ(grid->OpenList(), nullptr);
    inject::PressKey(win::VK_F4);
    Pump();
    ASSERT_NE(grid->OpenList(), nullptr);
    EXPECT_EQ(grid->OpenList()->GetCount(), 3);
    // The list starts on the cell's value, "Low" at index 0, so two Downs reach index 2, "High".
    inject::PressKey(win::VK_DOWN);
    inject::PressKey(win::VK_DOWN);
    inject::PressKey(win::VK_RETURN);
    Pump();
    EXPECT_EQ(grid->choices[1], "High");
    EXPECT_EQ(grid->OpenList(), nullptr);
    EXPECT_TRUE(grid->hasFocus());
    // Enter in the list takes the choice and stays in the row, while Enter after typing moves one
    // row down, as the last check shows.
    EXPECT_EQ(grid->CurrentRow(), 1);
    // A typed text goes the same way.
    inject::TypeText("Medium");
    inject::PressKey(win::VK_RETURN);
    Pump();
    EXPECT_EQ(grid->choices[1], "Medium");
    EXPECT_EQ(grid->CurrentRow(), 2);
}

TEST_F(DialogSheetGridTest, ASecondClickOnAChoiceCellOpensItsList)
{
    ClickCell(0, 2);
    EXPECT_EQ(grid->OpenList(), nullptr);
    // Without this the second click would follow at the same time and place, and would open an
    // edit as a double click does.
    win::clock::AdvanceFakeClock(1000);  // a second click, not a double click
    ClickCell(0, 2);
    ASSERT_NE(grid->OpenList(), nullptr);
    EXPECT_EQ(grid->OpenList()->GetSelection(), 0);  // the cell's value, "Low"
    // Escape closes the list and keeps the value.
    inject::PressKey(win::VK_ESCAPE);
    Pump();
    EXPECT_EQ(grid->OpenList(), nullptr);
    EXPECT_EQ(grid->choices[0], "Low");
    // Escape was used up by the list, so it did not close the dialog as Cancel.
    EXPECT_TRUE(host->isValid());
}

TEST_F(DialogSheetGridTest, ADoubleClickEditsTheCellsText)
{
    const win::RECT cell = grid->CellRect(1, 1);
    win::POINT p{int16_t((cell.left + cell.right) / 2), int16_t((cell.top + cell.bottom) / 2)};
    win::ClientToScreen(grid->Handle(), &p);
    // Opens the edit with the cell's text, as F2 does, so typing "5" after "2" gives "25".
    inject::DoubleClick(p.x, p.y);
    Pump();
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->EditText(), "2");
    inject::TypeText("5");
    inject::PressKey(win::VK_RETURN);
    Pump();
    EXPECT_EQ(grid->numbers[1], "25");
}

TEST_F(DialogSheetGridTest, NoDropDownInAColumnWithoutOne)
{
    grid->SetCurrentCell(0, 1);
    // Column 1 is declared without a list, so the call returns false and opens nothing.
    EXPECT_FALSE(grid->DropDown());
    EXPECT_EQ(grid->OpenList(), nullptr);
}

}  // namespace
