/*
 * Drives edit controls with typed keys, mouse input and edit messages, and checks their text,
 * selection, scrolling, undo and clipboard use. The fixture hands out a focused edit with an empty
 * notification record, so recorded codes stem from the test's own steps. Offsets count characters
 * from 0, with a line break taking two, and a selection runs from its first character to just past
 * its last. The clipboard tests share one clipboard among several windows and must close it before
 * an edit can use it.
 */
#include "controls_test_support.h"

#include <cstring>

#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"

namespace controlstest {
namespace {

using namespace win;

class EditTest : public ControlsTest {
protected:
    // The focus is needed for typed keys to arrive. Taking it sends EN_SETFOCUS, which is why the
    // record is emptied last. Edits made here share one position, so the tests that click inside a
    // loop destroy one before making the next.
    HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, int16_t w = 200, int16_t h = 24)
    {
        HWND e = Make("EDIT", "", WS_BORDER | WS_TABSTOP | style, 10, 10, w, h, 42);
        SetFocus(e);
        Pump();
        Forget();
        return e;
    }
    static std::pair<int, int> Selection(HWND e)
    {
        // Both ends come packed in one value, start in the low word and end in the high word, so
        // each is limited to 16 bits.
        const DWORD sel = DWORD(SendMessage(e, EM_GETSEL, 0, 0));
        return {LOWORD(sel), HIWORD(sel)};
    }
    static void Type(const std::string& text)
    {
        user::inject::TypeText(text);
        user::PumpUntilIdle();
    }
    static void Key(uint16_t key, uint16_t modifier = 0)
    {
        user::inject::PressKey(key, modifier);
        user::PumpUntilIdle();
    }
};

TEST_F(EditTest, TypingChangesTheTextAndTellsTheParentForEachCharacter)
{
    const HWND e = MakeEdit();
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
    Type("Ab 1");
    EXPECT_EQ(Text(e), "Ab 1");
    EXPECT_EQ(Selection(e), std::make_pair(4, 4));
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);
    // Each character brings EN_UPDATE and then EN_CHANGE, so four characters must give exactly
    // eight codes in that order.
    const std::vector<WORD> each{EN_UPDATE, EN_CHANGE};
    std::vector<WORD> expected;
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), each.begin(), each.end());
    EXPECT_EQ(Codes(e), expected);
    // Text set by the program is not a user's change.
    SetText(e, "fresh");
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), FALSE);
    SendMessage(e, EM_SETMODIFY, TRUE, 0);
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(EditTest, FocusChangesAreNotified)
{
    // Uses Make directly, since MakeEdit would take the focus and forget the very code tested
    // here. No pump is needed before the check: the codes arrive while SetFocus runs.
    const HWND e = Make("EDIT", "", WS_BORDER, 10, 10, 100, 24, 7);
    const HWND other = Make("BUTTON", "x", BS_PUSHBUTTON, 10, 50, 60, 24, 8);
    SetFocus(e);
    SetFocus(other);
    EXPECT_EQ(Codes(e), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
}

TEST_F(EditTest, TheLimitStopsTypingAndSaysSo)
{
    const HWND e = MakeEdit();
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    Type("abcdefg");
    EXPECT_EQ(Text(e), "abcde");
    const auto codes = Codes(e);
    // With room for five of the seven characters, "f" and "g" are refused, each with its own
    // EN_MAXTEXT.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);
    // A replacement that does not fit is cut to the room left.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 3));
    SendText(e, EM_REPLACESEL, 0, "XYZW");
    EXPECT_EQ(Text(e), "aXYde");  // two selected characters leave room for two
    // Text the program sets is never cut, and typing into it past the limit is refused.
    SetText(e, "longer than five");
    EXPECT_EQ(Text(e), "longer than five");
    Type("!");
    EXPECT_EQ(Text(e), "longer than five");
}

TEST_F(EditTest, AMultiLineEditScrollsToTheCaretAndMovesItsScrollBar)
{
    const HWND e = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 200, 60);
    std::string text;
    // The last line gets no break, otherwise an empty line would follow and make 21.
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + (i < 19 ? "\r\n" : "");
    SetText(e, text);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    Key(VK_END, VK_CONTROL);
    const LRESULT first = SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 15);
    // The scroll bar counts in lines, so its position equals the number of the first visible line.
    EXPECT_EQ(GetScrollPos(e, SB_VERT), first);
    SendMessage(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessage(e, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessage(e, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
    SendMessage(e, EM_LINESCROLL, 0, MAKELPARAM(WORD(-5), 0));
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "not before the first line";
}

TEST_F(EditTest, SelectionMessagesClampAndOrderTheEnds)
{
    struct Case {
        int16_t start, end;
        std::pair<int, int> expected;
    };
    const Case cases[] = {
        {0, -1, {0, 8}},   // all
        {2, 100, {2, 8}},  // past the end: the end
        {6, 1, {1, 6}},    // given backwards
        {3, 3, {3, 3}},
    };
    const HWND e = MakeEdit();
    SetText(e, "Schedule");
    for (const Case& c : cases) {
        // The start goes in the low word and the end in the high word. The casts turn -1 into
        // 0xFFFF, the mark for the end of the text.
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(WORD(c.start), WORD(c.end)));
        EXPECT_EQ(Selection(e), c.expected) << c.start << ".." << c.end;
    }
    // A real selection is made first so that there is something to take away. Only the equality of
    // the two ends is checked, not where the caret lands.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 4));
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(WORD(-1), 0));
    const auto none = Selection(e);
    EXPECT_EQ(none.first, none.second) << "start -1 takes the selection away";
}

TEST_F(EditTest, ShiftedKeysSelectAndTypingReplacesTheSelection)
{
    const HWND e = MakeEdit();
    Type("one two");
    Key(VK_LEFT, VK_CONTROL);  // before "two"
    Key(VK_END, VK_SHIFT);
    EXPECT_EQ(Selection(e), std::make_pair(4, 7));
    // The "s" replaces the selected "two", and the other two letters are then inserted after it.
    Type("six");
    EXPECT_EQ(Text(e), "one six");
    Key(VK_HOME);
    // Two shifted steps from the start select "on", and Delete removes both characters at once.
    Key(VK_RIGHT, VK_SHIFT);
    Key(VK_RIGHT, VK_SHIFT);
    Key(VK_DELETE);
    EXPECT_EQ(Text(e), "e six");
    Key(VK_END);
    Key(VK_BACK);
    EXPECT_EQ(Text(e), "e si");
}

TEST_F(EditTest, DraggingTheMouseSelects)
{
    const HWND e = MakeEdit(ES_AUTOHSCROLL, 300);
    // Equal letters have equal widths, so one measured width gives the place of every character.
    SetText(e, "WWWWWWWWWW");
    RECT format;
    {
        LParamPointer p(&format);
        SendMessage(e, EM_GETRECT, 0, p.Value());
    }
    // Measure one character by moving the caret over it.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 1));
    POINT caret;
    GetCaretPos(&caret);
    const int16_t w = int16_t(caret.x - format.left);
    // The points below lie one pixel inside a character. They count as the boundary before it only
    // if one pixel is less than half the width.
    ASSERT_GT(w, 3);
    // With a width of 10, the drag runs from 21 to 51 pixels after the left edge, which are
    // boundaries 2 and 5.
    const POINT from = At(e, int16_t(format.left + 2 * w + 1), 12);
    const POINT to = At(e, int16_t(format.left + 5 * w + 1), 12);
    user::inject::ButtonDown(from.x, from.y);
    user::inject::MoveMouse(to.x, to.y);
    user::inject::ButtonUp(to.x, to.y);
    Pump();
    EXPECT_EQ(Selection(e), std::make_pair(2, 5));
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(EditTest, ADoubleClickSelectsTheWordUnderThePointer)
{
    const HWND e = MakeEdit(ES_AUTOHSCROLL, 300);
    SetText(e, "alpha beta gamma");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(7, 7));  // inside "beta"
    POINT caret;
    GetCaretPos(&caret);
    // The caret's position serves as the click point, so the test needs no knowledge of the font's
    // widths.
    const POINT p = At(e, caret.x, 12);
    user::inject::DoubleClick(p.x, p.y);
    Pump();
    EXPECT_EQ(Selection(e), std::make_pair(6, 10));
    // The characters of the selection's lines left unselected.
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, WPARAM(-1), 0), 12);
}

TEST_F(EditTest, UndoTakesBackTheLastEditAndASecondUndoRedoesIt)
{
    const HWND e = MakeEdit();
    SetText(e, "plan");
    // Setting the text leaves nothing to undo, so undo reports failure.
    EXPECT_EQ(SendMessage(e, EM_UNDO, 0, 0), FALSE);
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    // Replacing the selection counts as one edit, so a single undo removes the "X" and brings back
    // "plan".
    Type("X");
    EXPECT_EQ(Text(e), "X");
    EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), TRUE);
    EXPECT_EQ(SendMessage(e, EM_UNDO, 0, 0), TRUE);
    EXPECT_EQ(Text(e), "plan");
    // Undoing is itself undoable, so the text swaps between "plan" and "X" with each further call,
    // whether it comes by message or by key.
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), "X");
    Key(VK_BACK, VK_MENU);  // Alt+Backspace
    EXPECT_EQ(Text(e), "plan");
    SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), FALSE);
}

TEST_F(EditTest, LinesOfAMultiLineEdit)
{
    const HWND e = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, 200, 80);
    SetText(e, "one\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
    // "one" takes offsets 0 to 2 and its break 3 and 4, so "two" starts at 5. In the same way
    // "three" starts at 10.
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 5);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 10);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), -1);
    // This message takes a character offset and not a line number: 5 lies in "two" and 12 in
    // "three".
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 5, 0), 3);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 12, 0), 5);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 11, 0), 2);
    char buffer[16] = {};
    // EM_GETLINE reads the buffer's size from its first word. The second byte is zero, so the word
    // reads 16 on a little-endian machine.
    buffer[0] = char(sizeof buffer);
    {
        LParamPointer p(buffer);
        EXPECT_EQ(SendMessage(e, EM_GETLINE, 2, p.Value()), 5);
    }
    // The length is given explicitly because EM_GETLINE does not end the copied line with a zero.
    EXPECT_EQ(std::string(buffer, 5), "three");
    // Enter breaks the line; Backspace at the start of a line joins it to the one before.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(2, 2));
    Key(VK_RETURN);
    EXPECT_EQ(Text(e), "on\r\ne\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
    // One Backspace must remove both characters of the break; taking only one would leave half a
    // break in the text.
    Key(VK_BACK);
    EXPECT_EQ(Text(e), "one\r\ntwo\r\nthree");
    Key(VK_DOWN);
    // An argument of -1 asks for the line the caret is on.
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, WPARAM(-1), 0), 1);
}

TEST_F(EditTest, LongLinesWrapWithoutAutomaticHorizontalScrolling)
{
    // ES_MULTILINE without ES_AUTOHSCROLL is what turns wrapping on.
    const HWND e = MakeEdit(ES_MULTILINE, 120, 120);
    SetText(e, "the quick brown fox jumps over the lazy dog");
    const LRESULT lines = SendMessage(e, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 2);
    // Each wrapped line starts at a word.
    for (LRESULT l = 1; l < lines; ++l) {
        const LRESULT at = SendMessage(e, EM_LINEINDEX, WPARAM(l), 0);
        EXPECT_EQ(Text(e)[size_t(at) - 1], ' ') << "line " << l;
    }
    EXPECT_EQ(Text(e), "the quick brown fox jumps over the lazy dog") << "wrapping changes no text";
}

TEST_F(EditTest, ASingleLineWithoutAutomaticScrollingTakesNoMoreThanItShows)
{
    const HWND narrow = MakeEdit(0, 60);
    Type("abcdefghijklmnopqrstuvwxyz");
    const size_t shown = Text(narrow).size();
    // How many letters fit depends on the font, so the test only asks for some but not the whole
    // alphabet.
    EXPECT_LT(shown, 26u);
    EXPECT_GT(shown, 2u);
    const HWND scrolling = MakeEdit(ES_AUTOHSCROLL, 60);
    Type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(Text(scrolling), "abcdefghijklmnopqrstuvwxyz");
}

TEST_F(EditTest, StylesChangeWhatTypingDoes)
{
    struct Case {
        DWORD style;
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {ES_UPPERCASE, "Late Finish", "LATE FINISH"},
        {ES_LOWERCASE, "Late Finish", "late finish"},
        {ES_READONLY, "abc", ""},
        {ES_PASSWORD, "secret", "secret"},
    };
    for (const Case& c : cases) {
        // ES_AUTOHSCROLL is added so that the narrow width cannot be what stops the typing.
        const HWND e = MakeEdit(ES_AUTOHSCROLL | c.style);
        Type(c.typed);
        EXPECT_EQ(Text(e), c.expected) << c.style;
        if (c.style == ES_READONLY) {
            EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
        }
        DestroyWindow(e);
    }
}

TEST_F(EditTest, APasswordIsShownMaskedAndNeverCopiedOut)
{
    const HWND e = MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD);
    EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), '*');
    const HWND plain = Make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 60, 200, 24, 43);
    SetText(plain, "public");
    SendMessage(plain, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    // Known text goes on the clipboard first. Had the password edit copied anything, the paste
    // further down would bring that instead of "public".
    SendMessage(plain, WM_COPY, 0, 0);
    SetFocus(e);
    Type("hidden");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SendMessage(e, WM_COPY, 0, 0);
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(Text(e), "hidden") << "cutting a password would lose it";
    SendMessage(plain, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SendMessage(plain, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(plain), "public");
    // A mask character of 0 switches masking off.
    SendMessage(e, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST_F(EditTest, CutCopyAndPasteMoveTextBetweenEdits)
{
    const HWND a = MakeEdit();
    const HWND b = Make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 60, 200, 24, 43);
    SetText(a, "Gantt Chart");
    // The six characters include the space, which is why "Chart" is left without one and the
    // pasted text ends in one.
    SendMessage(a, EM_SETSEL, 0, MAKELPARAM(0, 6));
    SendMessage(a, WM_CUT, 0, 0);
    EXPECT_EQ(Text(a), "Chart");
    SendMessage(b, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(b), "Gantt ");
    EXPECT_EQ(SendMessage(b, EM_GETMODIFY, 0, 0), TRUE);
    SetFocus(a);
    // The cut left the caret at the start, so End moves it behind "Chart" before Shift+Insert
    // pastes.
    Key(VK_END);
    Key(VK_INSERT, VK_SHIFT);
    EXPECT_EQ(Text(a), "ChartGantt ");
}

TEST_F(EditTest, CopiedTextIsOnTheClipboardAsTextAndPastedTextComesFromIt)
{
    const HWND e = MakeEdit();
    SetText(e, "Resource Sheet");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 8));
    Key('C', VK_CONTROL);
    ASSERT_TRUE(OpenClipboard(host_));
    const HGLOBAL block = HGLOBAL(GetClipboardData(CF_TEXT));
    ASSERT_NE(block, 0);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "Resource");
    // The block still belongs to the clipboard, so it is unlocked but not freed here.
    GlobalUnlock(block);
    // Text another window put there; a line break ends what a single line takes.
    EmptyClipboard();
    const HGLOBAL mine = GlobalAlloc(GMEM_MOVEABLE, 16);
    // The 12 bytes are 4 for "Task", 2 for the break, 5 for "Notes" and the closing zero, which
    // CF_TEXT needs to mark its end.
    std::memcpy(GlobalLock(mine), "Task\r\nNotes", 12);
    GlobalUnlock(mine);
    // From here the clipboard owns the block, so the test must neither free it nor write to it.
    SetClipboardData(CF_TEXT, mine);
    CloseClipboard();
    // Selects "Resource", so the paste replaces it and keeps " Sheet".
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 8));
    Key('V', VK_CONTROL);
    EXPECT_EQ(Text(e), "Task Sheet");
    // Nothing to paste leaves the text alone.
    ASSERT_TRUE(OpenClipboard(host_));
    EmptyClipboard();
    CloseClipboard();
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "Task Sheet");
}

TEST_F(EditTest, OverstrikeTypesOverTheNextCharacterWhenAllowed)
{
    const HWND e = MakeEdit();
    SetText(e, "1234");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 1));
    Key(VK_INSERT);
    EXPECT_EQ(SendMessage(e, EM_GETOVERSTRIKE, 0, 0), FALSE) << "the Insert key switches only where allowed";
    SendMessage(e, EM_ALLOWOVERSTRIKE, TRUE, 0);
    Key(VK_INSERT);
    EXPECT_EQ(SendMessage(e, EM_GETOVERSTRIKE, 0, 0), TRUE);
    // From offset 1, "a" goes over "2" and "b" over "3". Next "c" goes over "4", and "d" finds
    // nothing to replace and is added.
    Type("ab");
    EXPECT_EQ(Text(e), "1ab4");
    Type("cd");
    EXPECT_EQ(Text(e), "1abcd") << "past the end it adds";
}

TEST_F(EditTest, RightAndCentredEditsPlaceTheirTextAndCaretAccordingly)
{
    struct Case {
        DWORD style;
        int16_t minCaret, maxCaret;  // where the caret stands after the text, in a 200-pixel edit
    };
    // The ranges leave room for the font's widths. Centred text has its middle near 100, so the
    // caret behind it stands a little to the right of that.
    const Case cases[] = {{ES_LEFT, 2, 40}, {ES_CENTER, 100, 130}, {ES_RIGHT, 190, 200}};
    for (const Case& c : cases) {
        const HWND e = MakeEdit(c.style, 200);
        Type("42d");
        POINT caret;
        GetCaretPos(&caret);
        EXPECT_GE(caret.x, c.minCaret) << c.style;
        EXPECT_LE(caret.x, c.maxCaret) << c.style;
        // A click just right of where the last character starts puts the caret before it.
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(2, 2));
        POINT beforeLast;
        GetCaretPos(&beforeLast);
        EXPECT_LT(beforeLast.x, caret.x);
        // Moves the caret away from 2, so that only the click can bring it back there.
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0));
        const POINT p = At(e, int16_t(beforeLast.x + 1), 12);
        // Keeps clicks from successive rounds far enough apart in time not to pair up as a double
        // click.
        clock::AdvanceFakeClock(1000);
        user::inject::Click(p.x, p.y);
        Pump();
        EXPECT_EQ(Selection(e), std::make_pair(2, 2)) << c.style;
        DestroyWindow(e);
    }
}

TEST_F(EditTest, DialogCodes)
{
    const HWND single = MakeEdit();
    const HWND multi = MakeEdit(ES_MULTILINE);
    const HWND wantsReturn = MakeEdit(ES_MULTILINE | ES_WANTRETURN);
    const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    EXPECT_EQ(SendMessage(single, WM_GETDLGCODE, 0, 0), base);
    EXPECT_EQ(SendMessage(multi, WM_GETDLGCODE, 0, 0), base);
    // Only ES_WANTRETURN adds the claim on every key, so that in a dialog Enter breaks a line
    // instead of pressing the default button. A plain multi-line edit leaves Enter to the dialog.
    EXPECT_EQ(SendMessage(wantsReturn, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
}

}  // namespace
}  // namespace controlstest
