// The editable sheet on the window system's clipboard: the text a copy puts there, pastes as a
// table of targets, cut and paste within a sheet and across programs, whole rows, the guard
// that drops a copy whose cells are edited, and the Edit menu.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/res_message.h"
#include "core/undo_manager.h"
#include "frame/clipboard_manager.h"
#include "frame/services/frame_services.h"
#include "grid/edit_sheet.h"
#include "platform/kernel/global_memory.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/clipboard.h"
#include "platform/user/input_injection.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"
#include "tests/grid/sheet/sheet_fixture.h"

namespace {

using namespace sheettest;
namespace inject = win::user::inject;

using Cells = std::map<std::pair<int32_t, int32_t>, std::string>;

// A sheet of texts: what is committed is stored, what is cleared goes; its commands run the
// Edit operations as a derived sheet's do.
class TextSheet : public EditSheet {
public:
    // Rows and columns are set only after the base constructor has returned, so nothing in that
    // constructor can read them; work that needs the sheet's size waits for Initialize in the
    // body.
    TextSheet(::Window* parent, int32_t rowCount, int32_t columnCount, const EditBarParts& bar = {})
        : EditSheet(parent, nullptr, bar, false, false), rows(rowCount), columns(columnCount)
    {
        EnableBorder(false);
        Initialize();
    }
    // Shutdown runs here, while the cells and the overrides still exist; from the base destructor
    // a virtual call would no longer reach this class.
    ~TextSheet() override { Shutdown(); }

    int32_t RowCount() override { return rows; }
    int32_t ColumnCount() override { return columns; }
    // A hidden column is one of width 0. The refresh test at the end counts on the 40 pixels of
    // the others.
    int16_t ColumnWidth(int32_t column) override { return hidden.count(column) ? int16_t(0) : int16_t(40); }
    int32_t TrailingColumns() override { return trailingColumns; }
    // A cell without an entry reads as empty text. Tests recognise a cleared cell by its count of
    // 0 in the map.
    std::string CellText(int32_t row, int32_t column) override
    {
        auto it = cells.find({row, column});
        return it == cells.end() ? std::string() : it->second;
    }
    // The base runs first and its result is ignored. The drop of a copy whose cells are edited
    // comes from that call, as nothing else here touches the marquee or the clipboard. A refused
    // text reaches the base too, but is not stored.
    bool CommitCell(const char* text, int32_t row, int32_t column) override
    {
        (void)EditSheet::CommitCell(text, row, column);
        commits.emplace_back(row, column);
        if (column == refusedColumn) {
            ShowErrorText("This column takes no text.");
            return false;
        }
        cells[{row, column}] = text;
        return true;
    }
    void ClearCell(int32_t row, int32_t column) override { cells.erase({row, column}); }
    // Row moves and copies are only recorded, so the row tests check the calls and their ranges
    // and not the cells.
    void MoveRows(const CopiedRange& range) override { moved.push_back(range); }
    void CopyRows(const CopiedRange& range) override { copied.push_back(range); }
    // The id is noted before it is dispatched, so the menu test also sees 494 and 498, which have
    // no case here and go on to the base class.
    bool Command(int16_t id) override
    {
        commands.push_back(id);
        switch (id) {
        case 482:
            Cut();
            return true;
        case 486:
            Copy();
            return true;
        case 490:
            Paste();
            return true;
        case 502:
            Delete();
            return true;
        case 666:
            Clear(nullptr);
            return true;
        default:
            return EditSheet::Command(id);
        }
    }

    int32_t rows;
    int32_t columns;
    int32_t trailingColumns = 0;
    int32_t refusedColumn = -1;
    std::set<int32_t> hidden;
    Cells cells;
    std::vector<std::pair<int32_t, int32_t>> commits;
    std::vector<CopiedRange> moved;
    std::vector<CopiedRange> copied;
    std::vector<int16_t> commands;
};

class EditSheetTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        GetFrameServices().mainWindow = frame->Handle();
        ClipboardManager::SetGlobal(&clipboard);
        // A second top-level window plays the other program: text put on the clipboard through its
        // handle is not owned by the main frame.
        other = std::make_unique<TopAppWindow>("Another program", nullptr, Dimension(100, 100));
        EmptyClipboard();
        // No box comes up: the hook notes the text and returns answer, which is read at the time
        // of the call, so a test may change it between two commands.
        win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            messages.emplace_back(text ? text : "");
            return int16_t(answer);
        });
    }
    // The hook goes first because it captures this fixture. The sheets go while the clipboard
    // manager is still set and before the frame, their parent; the base TearDown comes last.
    void TearDown() override
    {
        win::SetMessageBoxHook({});
        sheets.clear();
        EmptyClipboard();
        other.reset();
        ClipboardManager::SetGlobal(nullptr);
        GetFrameServices().mainWindow = 0;
        SheetTest::TearDown();
    }
    static void EmptyClipboard()
    {
        if (win::OpenClipboard(0)) {
            win::EmptyClipboard();
            win::CloseClipboard();
        }
    }
    // A sheet of rows x columns whose cell (r, c) holds "rc" as letters: "a" + r, "A" + c.
    TextSheet& MakeSheet(int32_t rows, int32_t columns, int16_t left = 0, const EditBarParts& bar = {})
    {
        // The vector holds pointers, so a reference returned earlier stays valid when another
        // sheet is added; the tests with two sheets rely on it.
        sheets.push_back(std::make_unique<TextSheet>(frame.get(), rows, columns, bar));
        TextSheet& grid = *sheets.back();
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < columns; ++c)
                grid.cells[{r, c}] = Name(r, c);
        const int16_t canvasHeight = frame->CanvasRect().Height();
        grid.MoveChild(left, int16_t(canvasHeight - 300), 420, 300, true);
        grid.Show();
        grid.SetFocus();
        win::user::PumpUntilIdle();
        return grid;
    }
    static std::string Name(int32_t row, int32_t column)
    {
        return std::string(1, char('a' + row)) + std::string(1, char('A' + column));
    }
    // A negative columnFrom stands for all columns: in a sheet of 6 it becomes 0 to 5. Callers who
    // want whole rows also pass the flag 0x0001. A failing assert leaves only this helper, and the
    // calling test goes on.
    static void Select(TextSheet& grid, int32_t rowFrom, int32_t rowTo, int32_t columnFrom, int32_t columnTo,
                       uint16_t flags = 0)
    {
        // The current cell in the block, so that the block is the selection's one range.
        if (columnFrom < 0) {
            columnFrom = 0;
            columnTo = grid.ColumnCount() - 1;
        }
        ASSERT_TRUE(grid.SetCurrentCell(rowFrom, columnFrom, false));
        ASSERT_TRUE(grid.SelectRange(flags, rowFrom, rowTo, columnFrom, columnTo, true));
        ASSERT_EQ(grid.Selection().rangeCount, 1);
    }
    // A clipboard that cannot be opened gives a marker, so it is not mistaken for one without
    // text, which gives an empty string. The text is copied before closing, since the block
    // belongs to the clipboard.
    static std::string ClipboardText()
    {
        if (!win::OpenClipboard(0))
            return "<closed>";
        std::string text;
        if (const win::HANDLE block = win::GetClipboardData(win::CF_TEXT)) {
            text = static_cast<const char*>(win::GlobalLock(block));
            win::GlobalUnlock(block);
        }
        win::CloseClipboard();
        return text;
    }
    // EmptyClipboard hands the clipboard to the window it was opened with, so the order open,
    // empty, set makes that window the owner.
    void PutText(win::HWND window, const std::string& text)
    {
        ASSERT_TRUE(win::OpenClipboard(window));
        win::EmptyClipboard();
        // GHND fills the block with zeros, so the extra byte is the terminator already: the 3
        // characters of "x\ty" ask for 4 bytes.
        const win::HGLOBAL block = win::GlobalAlloc(win::GHND, win::DWORD(text.size() + 1));
        std::copy(text.begin(), text.end(), static_cast<char*>(win::GlobalLock(block)));
        win::GlobalUnlock(block);
        // From here on the system owns the block, so it is unlocked before and not freed after.
        win::SetClipboardData(win::CF_TEXT, block);
        win::CloseClipboard();
    }

    ClipboardManager clipboard;
    std::unique_ptr<TopAppWindow> other;
    std::vector<std::unique_ptr<TextSheet>> sheets;
    std::vector<std::string> messages;
    int16_t answer = win::IDOK;
};

// The block is rows 1 and 2, columns 1 to 3. Every row, the last one too, ends in a line break. A
// hidden column leaves no empty field: without column 2 the first line is bB, a tab and bD.
TEST_F(EditSheetTest, ACopyPutsTheBlockOnTheClipboardAsLinesOfTabbedCells)
{
    const struct {
        const char* name;
        std::set<int32_t> hidden;
        const char* text;
    } cases[] = {
        {"all shown", {}, "bB\tbC\tbD\r\ncB\tcC\tcD\r\n"},
        {"middle column hidden", {2}, "bB\tbD\r\ncB\tcD\r\n"},
        {"last column hidden", {3}, "bB\tbC\r\ncB\tcC\r\n"},
    };
    for (const auto& c : cases) {
        TextSheet& grid = MakeSheet(6, 6);
        grid.hidden = c.hidden;
        Select(grid, 1, 2, 1, 3);
        grid.Command(486);
        EXPECT_EQ(ClipboardText(), c.text) << c.name;
        EXPECT_EQ(grid.LastCopyCommand(), kLastCopyWasCopy);
        EXPECT_TRUE(grid.HasCopyMarquee());
        EXPECT_TRUE(clipboard.OwnedByMainFrame());
        EXPECT_EQ(clipboard.CopiedRegion().rowFrom, 1);
        // The region counts in sheet columns, not in shown ones: it ends at column 3 even where
        // that column is hidden and missing from the text.
        EXPECT_EQ(clipboard.CopiedRegion().columnTo, 3);
        sheets.clear();
    }
}

// One target cell grows to the size of the text. A larger target must hold a whole number of
// copies, counted in shown columns: 1 by 2 fills 3 by 4 six times, goes twice into five columns
// with one hidden, and is refused for 3 columns, as 3 is no multiple of 2. A final line break adds
// no row, and text beyond the last pasteable column is dropped without a message.
TEST_F(EditSheetTest, PastingTextFromAnotherProgramAsATableOfTargets)
{
    const struct {
        const char* name;
        const char* text;
        int32_t rowFrom, rowTo, columnFrom, columnTo;
        std::set<int32_t> hidden;
        int32_t trailing;
        Cells changed;
        const char* message;
    } cases[] = {
        {"1 by 2 into one cell", "x\ty", 1, 1, 1, 1, {}, 0, {{{1, 1}, "x"}, {{1, 2}, "y"}}, nullptr},
        {"1 by 2 into one cell before a hidden column",
         "x\ty",
         1,
         1,
         1,
         1,
         {2},
         0,
         {{{1, 1}, "x"}, {{1, 3}, "y"}},
         nullptr},
        {"1 by 2 into 3 by 4",
         "x\ty",
         0,
         2,
         0,
         3,
         {},
         0,
         {{{0, 0}, "x"},
          {{0, 1}, "y"},
          {{0, 2}, "x"},
          {{0, 3}, "y"},
          {{1, 0}, "x"},
          {{1, 1}, "y"},
          {{1, 2}, "x"},
          {{1, 3}, "y"},
          {{2, 0}, "x"},
          {{2, 1}, "y"},
          {{2, 2}, "x"},
          {{2, 3}, "y"}},
         nullptr},
        {"1 by 2 into 3 by 3", "x\ty", 0, 2, 0, 2, {}, 0, {}, "Copy and Paste Regions are Different Size."},
        {"1 by 2 over five columns with one hidden",
         "x\ty",
         0,
         0,
         0,
         4,
         {1},
         0,
         {{{0, 0}, "x"}, {{0, 2}, "y"}, {{0, 3}, "x"}, {{0, 4}, "y"}},
         nullptr},
        {"two columns into the last pasteable column", "x\ty", 3, 3, 4, 4, {}, 1, {{{3, 4}, "x"}}, nullptr},
        {"2 by 1 into one cell", "x\r\ny\r\n", 4, 4, 0, 0, {}, 0, {{{4, 0}, "x"}, {{5, 0}, "y"}}, nullptr},
        {"uneven rows", "x\ty\r\nz\r\n", 0, 0, 0, 0, {}, 0, {}, "Each column must have the same number of rows."},
        {"empty clipboard", "", 0, 0, 0, 0, {}, 0, {}, "Clipboard is empty!"},
    };
    for (const auto& c : cases) {
        messages.clear();
        TextSheet& grid = MakeSheet(6, 6);
        grid.hidden = c.hidden;
        grid.trailingColumns = c.trailing;
        // The whole map is compared with this snapshot plus the listed changes, so a stray write
        // outside the target fails, as does any write by a refused paste.
        const Cells before = grid.cells;
        if (*c.text)
            PutText(other->Handle(), c.text);
        else
            EmptyClipboard();
        Select(grid, c.rowFrom, c.rowTo, c.columnFrom, c.columnTo);
        grid.Command(490);
        Cells expected = before;
        for (const auto& [cell, text] : c.changed)
            expected[cell] = text;
        EXPECT_EQ(grid.cells, expected) << c.name;
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.name;
        EXPECT_FALSE(grid.IsPasting());
        sheets.clear();
    }
}

// The text is 2 rows by 3 columns, and column 1 refuses. With stop, 1 is stored, 2 is refused and
// the paste ends, so aC and bA remain. Otherwise 3 and 4 are stored and 5 is refused in turn,
// which gives the second message.
TEST_F(EditSheetTest, StopInThePasteErrorBoxEndsThePasteAndContinueGoesOn)
{
    for (const bool stop : {true, false}) {
        messages.clear();
        TextSheet& grid = MakeSheet(6, 6);
        grid.refusedColumn = 1;
        PutText(other->Handle(), "1\t2\t3\r\n4\t5\t6\r\n");
        Select(grid, 0, 0, 0, 0);
        answer = stop ? win::IDCANCEL : win::IDOK;
        grid.Command(490);
        EXPECT_EQ(grid.cells.at({0, 0}), "1");
        EXPECT_EQ(grid.cells.at({0, 1}), "aB");
        EXPECT_EQ(grid.cells.at({0, 2}), stop ? "aC" : "3");
        EXPECT_EQ(grid.cells.at({1, 0}), stop ? "bA" : "4");
        EXPECT_EQ(messages.size(), stop ? 1u : 2u);
        // The stop request is not asked of a particular sheet, so one left set would outlast this
        // grid and could reach a later paste.
        EXPECT_FALSE(PasteStopRequested());
        sheets.clear();
    }
}

// The single target cell (3, 2) and a text of 2 by 2 give a selection of rows 3 to 4 and columns 2
// to 3.
TEST_F(EditSheetTest, APastedBlockIsSelectedAfterwards)
{
    TextSheet& grid = MakeSheet(6, 6);
    PutText(other->Handle(), "x\ty\r\nz\tw\r\n");
    Select(grid, 3, 3, 2, 2);
    grid.Command(490);
    const std::unique_ptr<SelectionCopy> selection = grid.GetSelection();
    ASSERT_EQ(selection->rangeCount, 1);
    EXPECT_EQ(selection->ranges[0].rowFrom, 3);
    EXPECT_EQ(selection->ranges[0].rowTo, 4);
    EXPECT_EQ(selection->ranges[0].columnFrom, 2);
    EXPECT_EQ(selection->ranges[0].columnTo, 3);
}

// Source and target overlap: aA and aB leave columns 0 and 1 and land in columns 1 and 2. Cell (0,
// 1) is cleared as source and written as target, so clearing it after the writing would erase the
// aA just put there.
TEST_F(EditSheetTest, CutCellsPastedInTheSameSheetMoveOnceAndTheClipboardIsEmptiedAfter)
{
    TextSheet& grid = MakeSheet(6, 6);
    Select(grid, 0, 0, 0, 1);
    grid.Command(482);
    EXPECT_EQ(grid.LastCopyCommand(), kLastCopyWasCut);
    EXPECT_EQ(grid.cells.at({0, 0}), "aA") << "a cut clears nothing before the paste";
    Select(grid, 0, 0, 1, 1);
    grid.Command(490);
    EXPECT_EQ(grid.cells.count({0, 0}), 0u);
    EXPECT_EQ(grid.cells.at({0, 1}), "aA");
    EXPECT_EQ(grid.cells.at({0, 2}), "aB");
    EXPECT_FALSE(grid.HasCopyMarquee());
    EXPECT_TRUE(ClipboardLacksText(frame->Handle()));
    EXPECT_TRUE(messages.empty());

    const Cells after = grid.cells;
    Select(grid, 4, 4, 0, 0);
    grid.Command(490);
    EXPECT_EQ(grid.cells, after) << "the cut is pasted once";
}

// The cut of 1 by 2 does not fit 3 by 3 cells. The refusal has to come before a source cell is
// cleared or the recording is switched off; otherwise the second paste would have nothing whole to
// move.
TEST_F(EditSheetTest, ARefusedPasteAfterACutLeavesTheSourceTheCutAndUndoAsTheyWere)
{
    UndoManager undo;
    undo.Enable();
    TextSheet& grid = MakeSheet(6, 6);
    Select(grid, 0, 0, 0, 1);
    grid.Command(482);
    const Cells before = grid.cells;
    Select(grid, 2, 4, 0, 2);
    grid.Command(490);
    EXPECT_EQ(messages, std::vector<std::string>{"Copy and Paste Regions are Different Size."});
    EXPECT_EQ(grid.cells, before);
    EXPECT_TRUE(grid.HasCopyMarquee());
    EXPECT_TRUE(clipboard.HoldsLastCopy());
    EXPECT_TRUE(undo.IsRecording());

    // The same cut then pastes where it fits.
    messages.clear();
    Select(grid, 3, 3, 0, 0);
    grid.Command(490);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(grid.cells.count({0, 0}), 0u);
    EXPECT_EQ(grid.cells.at({3, 1}), "aB");
}

// The size check must come before the question about undo. The first paste would get a yes if it
// asked, yet only the size message appears and the recording stays on.
TEST_F(EditSheetTest, ALargeCutAsksAboutUndoOnlyOnceThePasteGoesAhead)
{
    UndoManager undo;
    undo.Enable();
    TextSheet& grid = MakeSheet(20, 14);
    // Thirteen cells of 250 characters, 12 tabs and a line break make 3264 bytes. The assert below
    // keeps the test from going on with a text under the limit.
    const std::string wide(250, 'w');
    for (int32_t c = 0; c < 13; ++c)
        grid.cells[{0, c}] = wide;
    Select(grid, 0, 0, 0, 12);
    grid.Command(482);
    ASSERT_GT(ClipboardText().size(), kLargePasteBytes);
    Select(grid, 2, 3, 0, 4);
    answer = win::IDYES;
    grid.Command(490);
    EXPECT_EQ(messages, std::vector<std::string>{"Copy and Paste Regions are Different Size."});
    EXPECT_TRUE(undo.IsRecording());
    EXPECT_EQ(grid.cells.at({0, 0}), wide);

    messages.clear();
    Select(grid, 5, 5, 0, 0);
    grid.Command(490);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Pasting a large area. Would you like to continue without undo?");
    EXPECT_EQ(grid.cells.at({5, 12}), wide);
    EXPECT_EQ(grid.cells.count({0, 0}), 0u);
    EXPECT_TRUE(undo.IsRecording()) << "recording is back on after the paste";
}

// The foreign text ends the cut: the paste takes x and y like any outside text, clears none of the
// cut cells and leaves the clipboard to its new owner.
TEST_F(EditSheetTest, AnotherProgramReplacingTheClipboardAfterACutLeavesTheSourceAlone)
{
    TextSheet& grid = MakeSheet(6, 6);
    Select(grid, 0, 0, 0, 1);
    grid.Command(482);
    PutText(other->Handle(), "x\ty");
    Select(grid, 3, 3, 0, 0);
    grid.Command(490);
    EXPECT_EQ(grid.cells.at({0, 0}), "aA");
    EXPECT_EQ(grid.cells.at({0, 1}), "aB");
    EXPECT_EQ(grid.cells.at({3, 0}), "x");
    EXPECT_EQ(grid.cells.at({3, 1}), "y");
    EXPECT_FALSE(grid.HasCopyMarquee()) << "the stale marquee is dropped";
    EXPECT_EQ(ClipboardText(), "x\ty") << "another program's text stays";
}

// The source is cleared only when the paste lands in the sheet it was cut from. Both sheets start
// with the same texts, so aA in place of cC shows that the paste arrived.
TEST_F(EditSheetTest, ACutPastedInAnotherSheetLeavesTheSourceUntouched)
{
    TextSheet& source = MakeSheet(6, 6);
    TextSheet& target = MakeSheet(6, 6, 440);
    Select(source, 0, 0, 0, 1);
    source.Command(482);
    Select(target, 2, 2, 2, 2);
    target.Command(490);
    EXPECT_EQ(source.cells.at({0, 0}), "aA");
    EXPECT_EQ(target.cells.at({2, 2}), "aA");
    EXPECT_EQ(target.cells.at({2, 3}), "aB");
}

// Rows 1 and 2 are taken, so rows 0 and 4 lie outside and rows 1 and 2 inside. A copy pasted into
// itself is refused with a message and stays alive; a cut pasted there moves nothing and gives no
// message, yet it is over. One cell in the target row is enough to paste rows.
TEST_F(EditSheetTest, CopiedAndCutRowsPastedInsideOrOutsideThemselves)
{
    const struct {
        const char* name;
        int16_t command;
        int32_t target;
        size_t moved, copied;
        const char* message;
        bool marqueeAfter;
    } cases[] = {
        {"copy outside", 486, 4, 0, 1, nullptr, true},
        {"copy inside", 486, 2, 0, 0, "Cannot Copy and Paste into the same region.", true},
        {"cut outside", 482, 0, 1, 0, nullptr, false},
        {"cut inside", 482, 1, 0, 0, nullptr, false},
    };
    for (const auto& c : cases) {
        messages.clear();
        TextSheet& grid = MakeSheet(6, 6);
        Select(grid, 1, 2, -1, -1, 0x0001);
        grid.Command(c.command);
        EXPECT_EQ(ClipboardText(), "bA\tbB\tbC\tbD\tbE\tbF\r\ncA\tcB\tcC\tcD\tcE\tcF\r\n") << c.name;
        Select(grid, c.target, c.target, 0, 0);
        grid.Command(490);
        EXPECT_EQ(grid.moved.size(), c.moved) << c.name;
        EXPECT_EQ(grid.copied.size(), c.copied) << c.name;
        if (!grid.moved.empty()) {
            EXPECT_EQ(grid.moved[0].rowFrom, 1);
        }
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.name;
        EXPECT_EQ(grid.HasCopyMarquee(), c.marqueeAfter) << c.name;
        EXPECT_EQ(ClipboardLacksText(frame->Handle()), !c.marqueeAfter) << c.name;
        sheets.clear();
    }
}

// The copy covers rows and columns 0 to 1, so (4, 4) lies outside and (1, 1) is its last corner.
// Calling CommitCell directly tests the guard without an edit field.
TEST_F(EditSheetTest, CommittingACellInsideTheCopyDropsItAndOutsideKeepsIt)
{
    TextSheet& grid = MakeSheet(6, 6);
    Select(grid, 0, 1, 0, 1);
    grid.Command(486);
    (void)grid.CommitCell("q", 4, 4);
    EXPECT_TRUE(grid.HasCopyMarquee());
    EXPECT_FALSE(ClipboardLacksText(frame->Handle()));
    (void)grid.CommitCell("q", 1, 1);
    EXPECT_FALSE(grid.HasCopyMarquee());
    EXPECT_TRUE(ClipboardLacksText(frame->Handle()));
}

TEST_F(EditSheetTest, TypingIntoACellOfTheCopyDropsTheMarqueeAndTheClipboard)
{
    auto host = std::make_unique<BarHost>(frame.get());
    win::MoveWindow(host->Handle(), 0, 320, 600, 360, true);
    host->Show();
    (void)CreateEditBar(host.get(), Point(10, 10), kEditBarOkId, kEditBarCancelId, kFieldId, 24, true, kListId,
                        host->bar);
    TextSheet& grid = MakeSheet(6, 6, 0, host->bar.Parts());
    grid.SetSheetKind(sheet_kinds::TaskList);
    Select(grid, 0, 1, 0, 1);
    grid.Command(486);
    ASSERT_TRUE(grid.HasCopyMarquee());
    ASSERT_TRUE(grid.SetCurrentCell(1, 0, true));
    win::user::PumpUntilIdle();
    inject::TypeText("z");
    inject::PressKey(win::VK_RETURN);
    win::user::PumpUntilIdle();
    EXPECT_EQ(grid.cells.at({1, 0}), "z");
    EXPECT_FALSE(grid.HasCopyMarquee());
    EXPECT_TRUE(ClipboardLacksText(frame->Handle()));
    // The sheet was built with the parts of the bar, and host is a local, so the sheet has to go
    // before the test ends.
    sheets.clear();
}

// The twin shows no marquee, but its cells count as the same places: an edit at (3, 3) is outside
// the copied rows and columns 0 to 1 and keeps the clipboard, while one at (1, 0) empties it.
TEST_F(EditSheetTest, EditingTheCopiedCellsInASheetOfTheSameKindEmptiesOnlyTheSheetsOwnCopy)
{
    TextSheet& source = MakeSheet(6, 6);
    TextSheet& twin = MakeSheet(6, 6, 440);
    source.SetSheetKind(sheet_kinds::TaskList);
    twin.SetSheetKind(sheet_kinds::TaskList);
    Select(source, 0, 1, 0, 1);
    source.Command(486);
    EXPECT_FALSE(twin.HasCopyMarquee());
    (void)twin.CommitCell("q", 3, 3);
    EXPECT_FALSE(ClipboardLacksText(frame->Handle()));
    (void)twin.CommitCell("q", 1, 0);
    EXPECT_TRUE(ClipboardLacksText(frame->Handle()));

    // Text another program put on the clipboard since is not the sheets' to throw away.
    Select(source, 0, 1, 0, 1);
    source.Command(486);
    PutText(other->Handle(), "theirs");
    (void)twin.CommitCell("q", 1, 0);
    EXPECT_EQ(ClipboardText(), "theirs");
}

// Rows 1 and 2 are copied. Deleting row 4 touches neither; rows 2 and 3 share only row 2 with the
// copy, and that is enough.
TEST_F(EditSheetTest, DeletingRowsOfTheCopyEmptiesTheClipboard)
{
    TextSheet& grid = MakeSheet(6, 6);
    Select(grid, 1, 2, -1, -1, 0x0001);
    grid.Command(486);
    Select(grid, 4, 4, -1, -1, 0x0001);
    grid.Command(502);
    EXPECT_FALSE(ClipboardLacksText(frame->Handle()));
    Select(grid, 2, 3, -1, -1, 0x0001);
    grid.Command(502);
    EXPECT_TRUE(ClipboardLacksText(frame->Handle()));
}

// Hidden column 1 lies inside the cleared block of columns 0 to 2 and keeps its text; (2, 0) is
// just below the block.
TEST_F(EditSheetTest, ClearEmptiesTheSelectedCellsOfShownColumns)
{
    TextSheet& grid = MakeSheet(6, 6);
    grid.hidden = {1};
    Select(grid, 0, 1, 0, 2);
    grid.Command(666);
    EXPECT_EQ(grid.cells.count({0, 0}), 0u);
    EXPECT_EQ(grid.cells.count({1, 2}), 0u);
    EXPECT_EQ(grid.cells.at({0, 1}), "aB");
    EXPECT_EQ(grid.cells.at({2, 0}), "cA");
}

TEST_F(EditSheetTest, TheEditMenuIsEnabledByTheSelectionAndMapsToTheCommands)
{
    TextSheet& grid = MakeSheet(6, 6);
    const win::HMENU bar = win::CreateMenu();
    for (uint16_t item : {229, 230, 231, 232, 234, 235, 236, 321})
        win::AppendMenu(bar, win::MF_STRING, item, "item");
    // The item is looked up by its id. For an id that is not in the menu the state is -1, which
    // has the grayed bit set, so it would read as disabled.
    const auto enabled = [&](uint16_t item) {
        return (win::GetMenuState(bar, item, win::MF_BYCOMMAND) & win::MF_GRAYED) == 0;
    };
    EmptyClipboard();
    Select(grid, 1, 1, 1, 1);
    grid.AdjustMenus(bar);
    EXPECT_TRUE(enabled(229));
    EXPECT_TRUE(enabled(230));
    EXPECT_FALSE(enabled(231)) << "no text to paste";
    EXPECT_FALSE(enabled(234)) << "no whole rows";
    EXPECT_TRUE(enabled(236));
    PutText(other->Handle(), "x");
    Select(grid, 1, 2, -1, -1, 0x0001);
    grid.AdjustMenus(bar);
    EXPECT_TRUE(enabled(231));
    EXPECT_TRUE(enabled(234));
    win::DestroyMenu(bar);

    const std::pair<uint16_t, int16_t> mapping[] = {{229, 482}, {230, 486}, {231, 490}, {232, 666},
                                                    {234, 502}, {235, 494}, {321, 498}};
    for (const auto& [item, command] : mapping) {
        grid.commands.clear();
        EXPECT_TRUE(grid.TakeMenuCommand(MenuCommandEvt(Event(grid.Handle(), win::WM_COMMAND, item, 0))));
        EXPECT_EQ(grid.commands, std::vector<int16_t>{command}) << item;
    }
    EXPECT_FALSE(grid.TakeMenuCommand(MenuCommandEvt(Event(grid.Handle(), win::WM_COMMAND, 240, 0))));

    // Item 236 is taken without a command: the sheet selects everything itself, as one range that
    // counts as whole rows and whole columns at once.
    grid.commands.clear();
    EXPECT_TRUE(grid.TakeMenuCommand(MenuCommandEvt(Event(grid.Handle(), win::WM_COMMAND, 236, 0))));
    EXPECT_TRUE(grid.commands.empty());
    const SelectionRange& all = grid.Selection().ranges[0];
    EXPECT_EQ(grid.Selection().rangeCount, 1);
    EXPECT_EQ(all.wholeRows, 1);
    EXPECT_EQ(all.wholeColumns, 1);
}

TEST_F(EditSheetTest, OnlyTheColumnsOnScreenWhoseFieldsMatchAreRefreshed)
{
    class FieldSheet : public TextSheet {
    public:
        using TextSheet::TextSheet;
        int16_t ColumnFieldId(int32_t column) override
        {
            asked.push_back(column);
            return int16_t(column == 3 ? -1 : column * 10);
        }
        std::vector<int32_t> asked;
    };
    // This sheet is a local and not kept in sheets, so it is gone before TearDown takes the frame
    // away.
    FieldSheet grid(frame.get(), 6, 40);
    grid.MoveChild(0, int16_t(frame->CanvasRect().Height() - 300), 420, 300, true);
    grid.Show();
    win::user::PumpUntilIdle();
    std::vector<int16_t> offered;
    // Returning false matches no field, so only the choice of columns is observed: 11 are asked
    // for their field, and without column 3, which answers -1, 10 are left to offer.
    grid.RefreshColumnsWhere([&](int16_t field) {
        offered.push_back(field);
        return false;
    });
    // 420 pixels less the row titles hold ten columns of 40 and a part of an eleventh.
    EXPECT_EQ(grid.asked.size(), 11u);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), -1), 0) << "a column without a field is not offered";
}

}  // namespace
