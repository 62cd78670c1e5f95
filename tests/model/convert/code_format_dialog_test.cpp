// Edit Code Format operated on a headless screen: levels edited in the grid, refusals, the
// prefix, the mask text, and Cancel putting the structure back.
#include "model/dialogs/code_format_dialog.h"

#include "dialog_fixture.h"
#include "model/code_format.h"
#include "platform/user/controls.h"

namespace {

using namespace converttest;

// Control id of the edit bar's list; its drop button is looked up at this id plus one.
constexpr uint16_t kFieldList = 465;

class CodeFormatDialogTest : public DialogFixture {
protected:
    // The very structure the dialog edits, so a test sees an accepted cell here at once, before OK
    // is pressed.
    CodeStructure& Wbs() { return *GetCodeStructure(CodeKind::Wbs); }
    // Row and column count from 0, so row 1 is level 2. The cell's rectangle is in the grid's
    // client coordinates, which ClickAt turns into screen coordinates. The Pump lets the grid
    // react before the caller types.
    void ClickCell(CodeFormatDialog& dialog, int16_t row, int16_t column)
    {
        const win::RECT cell = dialog.Grid().CellRect(row, column);
        ClickAt(dialog.Grid().Handle(),
                win::POINT{int16_t((cell.left + cell.right) / 2), int16_t((cell.top + cell.bottom) / 2)});
        Pump(dialog.Handle());
    }
    // The current cell's choice from the edit bar's field list: its drop button, then the item.
    void PickFromList(CodeFormatDialog& dialog, int16_t index)
    {
        const win::HWND dropButton = win::GetDlgItem(dialog.Handle(), int16_t(kFieldList + 1));
        const win::HWND list = win::GetDlgItem(dialog.Handle(), int16_t(kFieldList));
        // An ASSERT in a helper leaves the helper, not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(win::IsWindowVisible(dropButton));
        ClickWindow(dropButton);
        Pump(dialog.Handle());
        ASSERT_TRUE(win::IsWindowVisible(list));
        const auto itemHeight = int16_t(win::SendMessage(list, win::LB_GETITEMHEIGHT, 0, 0));
        // Puts time between the click on the drop button and the one on the item, which would
        // otherwise carry the same fake time.
        win::clock::AdvanceFakeClock(1000);
        // Aims at the middle of the item. With a height of 16, index 2 gives y = 16 * 2 + 8 = 40.
        // This holds as long as the list is not scrolled, since y counts from the first visible
        // item.
        ClickAt(list, win::POINT{4, int16_t(itemHeight * index + itemHeight / 2)});
        Pump(dialog.Handle());
    }
    // Queues the keys and pumps once, so text typed just before the call is handled in the same
    // run, ahead of these keys.
    void Keys(CodeFormatDialog& dialog, std::initializer_list<uint16_t> keys)
    {
        for (uint16_t key : keys)
            inject::PressKey(key);
        Pump(dialog.Handle());
    }
};

TEST_F(CodeFormatDialogTest, OpensOnTheStructureWithItsTenLevels)
{
    // Set before the dialog is built, as the mask and the prefix field are expected to show it
    // from the start.
    Wbs().SetStartString("P");
    CodeFormatDialog dialog(frame.get(), Wbs());
    ASSERT_TRUE(dialog.isValid());
    dialog.Show(win::SW_SHOW);
    Pump(dialog.Handle());
    EXPECT_EQ(dialog.GetText(), "Edit Code Format");
    EXPECT_EQ(dialog.MaskText().GetText(), "PA0A0A0A0A0");
    EXPECT_EQ(dialog.PrefixEdit().GetText(), "P");
    CodeFormatGrid& grid = dialog.Grid();
    ASSERT_TRUE(grid.isValid());
    EXPECT_EQ(grid.RowCount(), 10);
    EXPECT_EQ(grid.ColumnCount(), 5);
    win::RECT client;
    win::GetClientRect(grid.Handle(), &client);
    // Eleven equal strips: the head and ten level rows.
    EXPECT_EQ(grid.RowHeight(), (client.bottom - client.top) / 11);
    // The head and the ten levels fill the grid: no strip of a further row below level 10.
    EXPECT_EQ((client.bottom - client.top) % 11, 0);
    EXPECT_EQ(grid.GetCellText(9, kLevelColumn), "10");
    EXPECT_EQ(grid.GetCellText(1, kStartStringColumn), "0");
    EXPECT_EQ(grid.GetCellText(1, kAlphaNumColumn), "Numeric");
    EXPECT_EQ(grid.GetCellText(0, kSeparatorColumn), "NONE");
    EXPECT_EQ(grid.GetCellText(0, kVaryLengthColumn), "No");
    SavePicture("edit_code_format.png");
}

TEST_F(CodeFormatDialogTest, AMixedStartStringIsRefusedAndTheOldTextKept)
{
    CodeFormatDialog dialog(frame.get(), Wbs());
    dialog.Show(win::SW_SHOW);
    ClickCell(dialog, 1, kStartStringColumn);
    inject::TypeText("1a");
    Keys(dialog, {win::VK_RETURN});
    // The fixture records message boxes, so a refusal is read from the list and needs no answer.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Mix of alphabetic and numeric.");
    EXPECT_STREQ(Wbs().Level(1).text.Text(), "0");
    // A refused text leaves the cell in edit, which is why the first Escape below ends the edit
    // and does not cancel the dialog.
    EXPECT_TRUE(dialog.Grid().IsEditing());
    // Escape leaves the edit; the dialog stays open.
    Keys(dialog, {win::VK_ESCAPE});
    EXPECT_FALSE(dialog.Grid().IsEditing());
    EXPECT_FALSE(dialog.isEnded());
    EXPECT_EQ(dialog.MaskText().GetText(), "A0A0A0A0A0");
}

TEST_F(CodeFormatDialogTest, AcceptedCellsChangeTheStructureAndTheMask)
{
    CodeFormatDialog dialog(frame.get(), Wbs());
    dialog.Show(win::SW_SHOW);
    // Level 2 starts at 00.
    ClickCell(dialog, 1, kStartStringColumn);
    inject::TypeText("00");
    Keys(dialog, {win::VK_RETURN});
    EXPECT_STREQ(Wbs().Level(1).text.Text(), "00");
    EXPECT_EQ(dialog.MaskText().GetText(), "A00A0A0A0A0");
    // Level 1 gets the separator "." from its list: NONE, SPACE, "." ...
    ClickCell(dialog, 0, kSeparatorColumn);
    PickFromList(dialog, 2);
    // Index 2 in the list is ".", after NONE and SPACE at 0 and 1.
    EXPECT_EQ(Wbs().Level(0).separator, '.');
    // A level's separator stands behind its own text: "A" and "." from level 1, then "00" from
    // level 2.
    EXPECT_EQ(dialog.MaskText().GetText(), "A.00A0A0A0A0");
    // Level 3 becomes numeric: its "A" turns to "0".
    ClickCell(dialog, 2, kAlphaNumColumn);
    // The first letter is enough to choose Numeric.
    inject::TypeText("N");
    Keys(dialog, {win::VK_RETURN});
    EXPECT_EQ(Wbs().Level(2).alpha, 0);
    EXPECT_STREQ(Wbs().Level(2).text.Text(), "0");
    // Vary length on level 2 gives it a separator.
    ClickCell(dialog, 1, kVaryLengthColumn);
    inject::TypeText("y");
    Keys(dialog, {win::VK_RETURN});
    EXPECT_EQ(Wbs().Level(1).varyLength, 1);
    // Level 2 had no separator, and a level of varying length cannot do without one, so "." was
    // filled in.
    EXPECT_EQ(Wbs().Level(1).separator, '.');
    // A separator that is none of the four is refused.
    ClickCell(dialog, 3, kSeparatorColumn);
    inject::TypeText("/");
    Keys(dialog, {win::VK_RETURN});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Invalid separator.");
    // Ends the refused edit first, so that the click on OK below meets no open cell.
    Keys(dialog, {win::VK_ESCAPE});
    SavePicture("edit_code_format_changed.png");

    ClickControl(dialog.Handle(), win::IDOK);
    Pump(dialog.Handle());
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.Result(), win::IDOK);
    // OK keeps what the cells have already written to the structure.
    EXPECT_STREQ(Wbs().Level(1).text.Text(), "00");
}

TEST_F(CodeFormatDialogTest, ThePrefixIsTakenWhenTheFocusLeavesIt)
{
    CodeFormatDialog dialog(frame.get(), Wbs());
    dialog.Show(win::SW_SHOW);
    ClickControl(dialog.Handle(), code_format_controls::Prefix);
    Pump(dialog.Handle());
    inject::TypeText("PRJ-");
    Keys(dialog, {win::VK_TAB});
    EXPECT_STREQ(Wbs().StartString().Text(), "PRJ-");
    EXPECT_EQ(dialog.MaskText().GetText(), "PRJ-A0A0A0A0A0");
    EXPECT_TRUE(dialog.Grid().hasFocus());
    // At most ten characters go in.
    win::clock::AdvanceFakeClock(1000);
    ClickControl(dialog.Handle(), code_format_controls::Prefix);
    Pump(dialog.Handle());
    // End puts the caret behind "PRJ-". Those 4 characters and the 9 typed would make 13, so the
    // digits stop after 6 and the result is "PRJ-123456".
    inject::PressKey(win::VK_END);
    inject::TypeText("123456789");
    Keys(dialog, {win::VK_TAB});
    EXPECT_STREQ(Wbs().StartString().Text(), "PRJ-123456");
    // Tab moved on to the grid.
    EXPECT_TRUE(dialog.Grid().hasFocus());
}

TEST_F(CodeFormatDialogTest, CancelAfterSeveralChangesLeavesTheStructureAsItWas)
{
    // A copy taken before the dialog opens. The dialog writes to the live structure, so a
    // reference would change along with it.
    const CodeStructure before(Wbs());
    CodeFormatDialog dialog(frame.get(), Wbs());
    dialog.Show(win::SW_SHOW);
    ClickControl(dialog.Handle(), code_format_controls::Prefix);
    Pump(dialog.Handle());
    inject::TypeText("X");
    Keys(dialog, {win::VK_TAB});
    ClickCell(dialog, 0, kStartStringColumn);
    inject::TypeText("BB");
    Keys(dialog, {win::VK_RETURN});
    ClickCell(dialog, 4, kVaryLengthColumn);
    inject::TypeText("Yes");
    Keys(dialog, {win::VK_RETURN});
    // Shows that the edits did reach the structure; without this the comparison after Cancel would
    // also pass if nothing had been changed.
    ASSERT_FALSE(Wbs().SameAs(before));
    // No cell is in edit now, as the last text was accepted, so this Escape goes to the dialog and
    // cancels it.
    Keys(dialog, {win::VK_ESCAPE});
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.Result(), win::IDCANCEL);
    EXPECT_TRUE(Wbs().SameAs(before));
}

// The click on OK that ended the refused edit still takes effect after the message; the
// refused text is not stored.
TEST_F(CodeFormatDialogTest, OkWithARefusedEditOpenShowsTheRefusalAndKeepsTheLevel)
{
    CodeFormatDialog dialog(frame.get(), Wbs());
    dialog.Show(win::SW_SHOW);
    ClickCell(dialog, 0, kStartStringColumn);
    inject::TypeText("a1");
    // Lets the cell take the text first, so that the click on OK finds an edit open with "a1" in
    // it.
    Pump(dialog.Handle());
    ClickControl(dialog.Handle(), win::IDOK);
    Pump(dialog.Handle());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Mix of alphabetic and numeric.");
    EXPECT_STREQ(Wbs().Level(0).text.Text(), "A");
    // The refusal does not hold the dialog open: it ends with IDOK and level 1 still has its "A".
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.Result(), win::IDOK);
}

TEST_F(CodeFormatDialogTest, HelpShowsTheDialogsTopic)
{
    CodeFormatDialog dialog(frame.get(), Wbs());
    dialog.Show(win::SW_SHOW);
    ClickControl(dialog.Handle(), code_format_controls::Help);
    Pump(dialog.Handle());
    EXPECT_EQ(HelpTopics(), (std::vector<uint16_t>{2827}));
}

}  // namespace
