// The clipboard manager on the window system's clipboard: counting the cells of a text, the
// paste walking its own copy of the text, the large-paste question, growing a text block, and
// telling whether the clipboard still holds the program's own copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/undo_manager.h"
#include "frame/clipboard_manager.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/app_window.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "support/headless_drawing.h"

namespace {

// Builds a movable block of at least size bytes, and never less than the text and its NUL:
// "a\tb\r\n" takes 6 bytes by default and 3001 when that is asked for. GHND fills the block with
// zeros, so the terminating NUL is there although only the characters are copied. The caller owns
// the block until the clipboard takes it.
win::HGLOBAL TextBlock(const std::string& text, std::size_t size = 0)
{
    const std::size_t bytes = std::max(size, text.size() + 1);
    const win::HGLOBAL block = win::GlobalAlloc(win::GHND, win::DWORD(bytes));
    char* p = static_cast<char*>(win::GlobalLock(block));
    std::memcpy(p, text.data(), text.size());
    win::GlobalUnlock(block);
    return block;
}

// The fixture sets up two windows, one as the program's main window and one as another program, so
// that tests can change who owns the clipboard. Message boxes are caught by a hook that notes
// their text and answers at once. A paste runs from BeginPaste, which counts the cells, through
// NextCell to EndPaste.
class ClipboardManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drawing is started before the windows are made and stopped only after they are destroyed
        // in TearDown.
        testsupport::StartHeadlessDrawing();
        frame = std::make_unique<TopAppWindow>("Main", nullptr, Dimension(400, 300));
        other = std::make_unique<TopAppWindow>("Another program", nullptr, Dimension(100, 100));
        GetFrameServices().mainWindow = frame->Handle();
        // An empty text only empties the clipboard. Each test thus starts with nothing on it and
        // with the main window not its owner.
        PutText(other->Handle(), "");
        // The low four bits of the style tell which buttons the box has. A Yes/No box gets the
        // answer the test has set, and other boxes get OK.
        win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT style) {
            messages.emplace_back(text ? text : "");
            return int16_t((style & 0x0F) == win::MB_YESNO ? answer : win::IDOK);
        });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is.
        win::SetMessageBoxHook({});
        GetFrameServices().mainWindow = 0;
        if (win::OpenClipboard(0)) {
            win::EmptyClipboard();
            win::CloseClipboard();
        }
        other.reset();
        frame.reset();
        testsupport::StopHeadlessDrawing();
    }
    // Puts text on the clipboard as the window's, in a block of at least size bytes.
    static void PutText(win::HWND window, const std::string& text, std::size_t size = 0)
    {
        // A failure here ends only this helper and not the test that called it.
        ASSERT_TRUE(win::OpenClipboard(window));
        // Emptying makes the opening window the owner and must come before the data is set. The
        // block then belongs to the clipboard, so it is not freed here.
        win::EmptyClipboard();
        if (!text.empty())
            win::SetClipboardData(win::CF_TEXT, TextBlock(text, size));
        win::CloseClipboard();
    }
    // Needs a successful BeginPaste first, since both the number of cells and the text come from
    // it.
    std::vector<std::string> Cells()
    {
        std::vector<std::string> cells;
        for (int32_t i = 0; i < manager.Cells(); ++i)
            cells.push_back(manager.NextCell());
        return cells;
    }

    std::unique_ptr<TopAppWindow> frame;
    std::unique_ptr<TopAppWindow> other;
    ClipboardManager manager;
    std::vector<std::string> messages;
    int16_t answer = win::IDNO;
};

TEST_F(ClipboardManagerTest, CountingTheCellsOfTexts)
{
    // Rows times columns must equal the cells: "a\tb\r\nc\r\n" has 2 rows and 2 columns but 3
    // cells, so it is refused. A tab at the very end of the text starts no further cell, while
    // empty cells before a line end do count. Lone line feeds give no cells and are refused
    // without a message.
    const struct {
        const char* text;
        bool counted;
        int32_t rows, columns, cells;
        const char* message;
    } cases[] = {
        {"a\tb\r\nc\td\r\n", true, 2, 2, 4, nullptr},
        {"a\tb", true, 1, 2, 2, nullptr},
        {"a\tb\t", true, 1, 2, 2, nullptr},
        {"a\r\nb", true, 2, 1, 2, nullptr},
        {"\t\t\r\n", true, 1, 3, 3, nullptr},
        {"a\tb\r\nc\r\n", false, 2, 2, 3, "Each column must have the same number of rows."},
        {"\n\n", false, 0, 0, 0, nullptr},
        {"", false, 0, 0, 0, "Clipboard is empty!"},
    };
    for (const auto& c : cases) {
        // One manager serves all the rows, so the table also shows that each count starts afresh.
        messages.clear();
        EXPECT_EQ(manager.CountCells(c.text), c.counted) << c.text;
        EXPECT_EQ(manager.Rows(), c.rows) << c.text;
        EXPECT_EQ(manager.Columns(), c.columns) << c.text;
        EXPECT_EQ(manager.Cells(), c.cells) << c.text;
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.text;
    }
}

TEST_F(ClipboardManagerTest, APasteWalksItsOwnCopyOfTheTextAndNeverPastItsEnd)
{
    PutText(other->Handle(), "one\ttwo\r\nthree\tfour\r\n");
    ASSERT_TRUE(manager.BeginPaste());
    // Another program replaces the clipboard while the paste runs.
    PutText(other->Handle(), "x");
    EXPECT_EQ(Cells(), (std::vector<std::string>{"one", "two", "three", "four"}));
    // Past the last cell the walk keeps giving empty texts, and RestartCells takes it back to the
    // first.
    EXPECT_EQ(manager.NextCell(), "");
    EXPECT_EQ(manager.NextCell(), "");
    manager.RestartCells();
    EXPECT_EQ(manager.NextCell(), "one");
}

TEST_F(ClipboardManagerTest, CellsEndAtTabsAndCarriageReturnsAndLoneLineFeedsBelongToNone)
{
    // The lone carriage return ends both the cell b and its row. The line feed between c and d is
    // dropped without ending anything, which joins them to "cd".
    PutText(other->Handle(), "a\tb\rc\nd\te\r\n");
    ASSERT_TRUE(manager.BeginPaste());
    EXPECT_EQ(manager.Rows(), 2);
    EXPECT_EQ(manager.Columns(), 2);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"a", "b", "cd", "e"}));
}

TEST_F(ClipboardManagerTest, OnlyABlockLargerThan3000BytesAsksToPasteWithoutUndo)
{
    UndoManager undo;
    // The text has five characters in all four runs and only the block grows, so it is the block's
    // size that decides. At 3000 bytes nothing is asked; at 3001 the question comes.
    for (const bool yes : {false, true})
        for (const std::size_t size : {std::size_t(3000), std::size_t(3001)}) {
            messages.clear();
            answer = yes ? win::IDYES : win::IDNO;
            undo.Enable();
            PutText(other->Handle(), "a\tb\r\n", size);
            ASSERT_TRUE(manager.BeginPaste());
            EXPECT_TRUE(messages.empty()) << "nothing is asked before the paste is known to go ahead";
            manager.AskAboutLargePaste();
            const bool asked = size > kLargePasteBytes;
            EXPECT_EQ(messages.size(), asked ? 1u : 0u) << size;
            const bool off = asked && yes;
            EXPECT_EQ(manager.UndoSwitchedOff(), off) << size;
            EXPECT_EQ(undo.IsRecording(), !off) << size;
            // Ending the paste turns recording on again, whatever was answered.
            manager.EndPaste();
            EXPECT_TRUE(undo.IsRecording()) << size;
            EXPECT_FALSE(manager.UndoSwitchedOff());
        }
}

TEST_F(ClipboardManagerTest, AppendingGrowsTheBlockAndAFailureFreesItWithTheMessage)
{
    uint32_t used = 0;
    uint32_t length = 0;
    // A handle of 0 starts a new block. Later calls return the handle to go on with, which must
    // replace the old one because growing may move the block.
    win::HGLOBAL block = manager.AppendText(0, "ab\t", used, length);
    ASSERT_NE(block, win::HGLOBAL(0));
    EXPECT_EQ(length, 3u);
    block = manager.AppendText(block, "cd\r\n", used, length);
    ASSERT_NE(block, win::HGLOBAL(0));
    EXPECT_EQ(used, 7u);
    EXPECT_STREQ(static_cast<const char*>(win::GlobalLock(block)), "ab\tcd\r\n");
    win::GlobalUnlock(block);

    // Counted while the block is still alive. The limit of 64 then makes growing by 200 characters
    // fail, and the count has to drop by one. After such a failure the old handle must not be used
    // or freed again.
    const std::size_t blocks = win::GlobalBlockCount();
    win::SetGlobalMemoryLimit(64);
    const std::string big(200, 'z');
    EXPECT_EQ(manager.AppendText(block, big.c_str(), used, length), win::HGLOBAL(0));
    win::SetGlobalMemoryLimit(0);
    EXPECT_EQ(win::GlobalBlockCount(), blocks - 1) << "the old block is freed, not lost";
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot Realloc memory for hNewNem"});
}

TEST_F(ClipboardManagerTest, ACopyOfManyCellsReachesTheClipboardInABlockOfItsTextAndNul)
{
    for (const uint32_t textBytes : {2999u, 3000u}) {
        messages.clear();
        answer = win::IDNO;
        ASSERT_TRUE(win::OpenClipboard(frame->Handle()));
        win::EmptyClipboard();
        win::HGLOBAL block = 0;
        uint32_t used = 0, length = 0;
        // Whole cells first, then single characters: 2999 is 999 pieces of three and two of x,
        // while 3000 is exactly 1000 pieces.
        while (used + 3 <= textBytes)
            block = manager.AppendText(block, "ab\t", used, length);
        while (used < textBytes)
            block = manager.AppendText(block, "x", used, length);
        ASSERT_TRUE(manager.SetOpenClipboardText(block));
        // The block must have no spare room, because its size decides about the question: 2999
        // characters give 3000 bytes and no question, 3000 give 3001 and one.
        EXPECT_EQ(win::GlobalSize(win::GetClipboardData(win::CF_TEXT)), textBytes + 1);
        // BeginPaste opens the clipboard itself, so it has to be closed first.
        win::CloseClipboard();
        ASSERT_TRUE(manager.BeginPaste());
        manager.AskAboutLargePaste();
        EXPECT_EQ(messages.size(), textBytes + 1 > kLargePasteBytes ? 1u : 0u) << textBytes;
    }
}

TEST_F(ClipboardManagerTest, TheLastCopyIsHeldUntilAnotherProgramOrAnEmptyingReplacesIt)
{
    // SetUp emptied the clipboard as the other window, so there is no copy to hold yet.
    EXPECT_FALSE(manager.HoldsLastCopy());
    ASSERT_TRUE(win::OpenClipboard(frame->Handle()));
    win::EmptyClipboard();
    uint32_t used = 0, length = 0;
    ASSERT_TRUE(manager.SetOpenClipboardText(manager.AppendText(0, "a\r\n", used, length)));
    win::CloseClipboard();
    EXPECT_TRUE(manager.OwnedByMainFrame());
    EXPECT_TRUE(manager.HoldsLastCopy());
    EXPECT_FALSE(ClipboardLacksText(frame->Handle()));

    // When the other window empties the clipboard it becomes the owner, and that ends the hold on
    // the last copy.
    PutText(other->Handle(), "theirs");
    EXPECT_FALSE(manager.OwnedByMainFrame());
    EXPECT_FALSE(manager.HoldsLastCopy());

    manager.Empty(frame->Handle());
    EXPECT_TRUE(ClipboardLacksText(frame->Handle()));
    // After Empty no window is the owner, not even the one passed in.
    EXPECT_EQ(manager.Owner(), win::HWND(0));
}

TEST_F(ClipboardManagerTest, NothingIsPastedWhileTheClipboardIsOpenElsewhere)
{
    PutText(other->Handle(), "a\tb");
    // The other window keeps the clipboard open. BeginPaste then fails without a message, and the
    // text counts as lacking although it is there; once closed, the same text can be pasted.
    ASSERT_TRUE(win::OpenClipboard(other->Handle()));
    EXPECT_FALSE(manager.BeginPaste());
    EXPECT_TRUE(ClipboardLacksText(frame->Handle()));
    win::CloseClipboard();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(manager.BeginPaste());
}

}  // namespace
