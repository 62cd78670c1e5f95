// Field controls in a real dialog: overstrike marking with the keys, typing over the marked
// character, the edit-mode change codes, the mode after the focus leaves, and line breaks in a
// multi-line field.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::FoundationTest;
namespace inject = win::user::inject;

class NotesDialog : public StandardDialog {
public:
    explicit NotesDialog(::Window* parent)
        : StandardDialog(parent, 920, nullptr, false), name(this, 921, this), notes(this, 922, this)
    {}
    SingleLineField name;
    MultiLineField notes;
};

using Selection = std::pair<int16_t, int16_t>;

class FieldControlTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        dialog = std::make_unique<NotesDialog>(frame.get());
        dialog->Show();
        Run();
    }
    void TearDown() override
    {
        dialog.reset();
        FoundationTest::TearDown();
    }
    void Run() { Pump(dialog->Handle()); }
    void Press(uint16_t key)
    {
        inject::PressKey(key);
        Run();
    }
    static Selection SelectionOf(const FieldControl& field)
    {
        int16_t start = 0;
        int16_t end = 0;
        field.GetSelection(&start, &end);
        return {start, end};
    }
    // The field focused, holding the text, the caret at the position.
    void Prepare(FieldControl& field, const char* text, int16_t caret)
    {
        field.GetControl()->SetFocus();
        Run();
        field.SetText(text);
        field.ChangeSelection(caret, caret);
        frame->codes.clear();
    }
    // A key pressed in overstrike mode in the name field holding the text with the caret at
    // the position: the text it leaves (nullptr: the text unchanged) and the marked character.
    struct OverstrikeCase {
        const char* text;
        int16_t caret;
        uint16_t key;
        const char* expectedText;
        Selection expected;
    };
    void ExpectOverstrikeKey(const OverstrikeCase& c)
    {
        Prepare(dialog->name, c.text, c.caret);
        dialog->name.SetInsertMode(false);
        Press(c.key);
        const char* expectedText = c.expectedText ? c.expectedText : c.text;
        EXPECT_EQ(dialog->name.GetText(), expectedText) << c.text << " caret " << c.caret << " key " << c.key;
        EXPECT_EQ(SelectionOf(dialog->name), c.expected) << c.text << " caret " << c.caret << " key " << c.key;
        dialog->name.SetInsertMode(true);
    }

    std::unique_ptr<NotesDialog> dialog;
};

TEST_F(FieldControlTest, OverstrikeKeysMoveTheMarkedCharacter)
{
    const OverstrikeCase cases[] = {
        {"", 0, win::VK_HOME, nullptr, {0, 0}},      // nothing to mark in an empty field
        {"abc", 1, win::VK_END, nullptr, {3, 3}},    // caret after the text, nothing marked
        {"abc", 2, win::VK_RIGHT, nullptr, {3, 3}},  // from the last character to after it
        {"abc", 0, win::VK_LEFT, nullptr, {0, 1}},   // the first character stays
        {"abc", 2, win::VK_LEFT, nullptr, {1, 2}},
        {"abc", 0, win::VK_RIGHT, nullptr, {1, 2}},
        {"abc", 2, win::VK_HOME, nullptr, {0, 1}},
        {"abc", 3, win::VK_LEFT, nullptr, {2, 3}},  // from after the text to the last character
    };
    for (const OverstrikeCase& c : cases)
        ExpectOverstrikeKey(c);
}

TEST_F(FieldControlTest, TypingInOverstrikeReplacesTheCharacterAndMarksTheNext)
{
    Prepare(dialog->name, "abc", 0);
    dialog->name.SetInsertMode(false);
    EXPECT_EQ(SelectionOf(dialog->name), (Selection{0, 1}));
    inject::TypeText("XY");
    Run();
    EXPECT_EQ(dialog->name.GetText(), "XYc");
    EXPECT_EQ(SelectionOf(dialog->name), (Selection{2, 3}));
    Press(win::VK_END);
    inject::TypeText("Z");
    Run();
    EXPECT_EQ(dialog->name.GetText(), "XYcZ");  // after End, typing appends
}

TEST_F(FieldControlTest, InsertKeyTogglesAndReportsTheMode)
{
    Prepare(dialog->name, "abc", 1);
    Press(win::VK_INSERT);
    EXPECT_FALSE(dialog->name.IsInsertMode());
    EXPECT_EQ(SelectionOf(dialog->name), (Selection{1, 2}));
    Press(win::VK_INSERT);
    EXPECT_TRUE(dialog->name.IsInsertMode());
    EXPECT_EQ(SelectionOf(dialog->name), (Selection{1, 1}));  // the mark collapses to its start
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{change_codes::kOverstrikeMode, change_codes::kInsertMode}));
}

TEST_F(FieldControlTest, SwitchingToOverstrikeKeepsASelectionOfSeveralCharacters)
{
    Prepare(dialog->name, "abcdef", 0);
    dialog->name.ChangeSelection(1, 4);
    dialog->name.SetInsertMode(false);
    EXPECT_EQ(SelectionOf(dialog->name), (Selection{1, 4}));
}

TEST_F(FieldControlTest, AFieldLeftInOverstrikeComesBackInInsertMode)
{
    Prepare(dialog->name, "abc", 0);
    dialog->name.SetInsertMode(false);
    frame->codes.clear();
    dialog->notes.GetControl()->SetFocus();
    Run();
    EXPECT_TRUE(dialog->name.IsInsertMode());
    dialog->name.GetControl()->SetFocus();
    Run();
    // Left the name (92), entered the notes (90), left them (92), back in the name (90).
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{change_codes::kFieldFocusLeft, change_codes::kInsertMode,
                                                  change_codes::kFieldFocusLeft, change_codes::kInsertMode}));
}

TEST_F(FieldControlTest, AMultiLineMarkNeverRestsOnALineBreak)
{
    Prepare(dialog->notes, "ab\r\ncd", 2);
    dialog->notes.SetInsertMode(false);
    EXPECT_EQ(SelectionOf(dialog->notes), (Selection{4, 5}));  // over CR LF to the c
    Press(win::VK_LEFT);
    EXPECT_EQ(SelectionOf(dialog->notes), (Selection{1, 2}));  // back over the break to the b
    Press(win::VK_RIGHT);
    EXPECT_EQ(SelectionOf(dialog->notes), (Selection{4, 5}));
}

TEST_F(FieldControlTest, EnterInAMultiLineOverstrikeFieldBreaksTheLine)
{
    Prepare(dialog->notes, "abcd", 2);
    dialog->notes.SetInsertMode(false);
    // As a pane hands the key on (a dialog's keyboard interface keeps Enter for its default
    // button).
    EXPECT_EQ(win::SendMessage(dialog->notes.GetControl()->Handle(), win::WM_KEYDOWN, win::VK_RETURN, 0x1C0001), 1);
    EXPECT_EQ(dialog->notes.GetText(), "ab\r\nd");
}

TEST_F(FieldControlTest, DeleteAndBackspaceInOverstrikeTakeTheMarkedCharacter)
{
    const OverstrikeCase cases[] = {
        {"abcd", 1, win::VK_DELETE, "acd", {1, 2}},  // the b goes, the c is marked
        {"abcd", 3, win::VK_DELETE, "abc", {3, 3}},  // the last goes: nothing left to mark
        {"abcd", 2, win::VK_BACK, "abd", {1, 2}},    // the marked c goes, the b before it is marked
        {"abcd", 0, win::VK_BACK, "bcd", {0, 1}},    // at the start the a goes, the b is marked
    };
    for (const OverstrikeCase& c : cases)
        ExpectOverstrikeKey(c);
}

TEST_F(FieldControlTest, ShiftHeldLeavesTheArrowKeysToTheEdit)
{
    Prepare(dialog->name, "abcdef", 1);
    dialog->name.SetInsertMode(false);
    ASSERT_EQ(SelectionOf(dialog->name), (Selection{1, 2}));
    inject::KeyDown(win::VK_SHIFT);
    Run();
    Press(win::VK_RIGHT);  // the edit extends the selection instead of moving the mark
    EXPECT_EQ(SelectionOf(dialog->name), (Selection{1, 3}));
    inject::KeyUp(win::VK_SHIFT);
    Run();
    dialog->name.ChangeSelection(1, 2);
    Press(win::VK_RIGHT);  // Shift released: the mark moves again
    EXPECT_EQ(SelectionOf(dialog->name), (Selection{2, 3}));
}

TEST_F(FieldControlTest, AClickInOverstrikeMarksTheCharacterUnderTheCaret)
{
    Prepare(dialog->name, "abcdef", 0);
    dialog->name.SetInsertMode(false);
    Edit& edit = *dialog->name.GetControl();
    // A click places the caret; the release marks the character after it.
    win::SendMessage(edit.Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, 0x00050002);
    dialog->name.ChangeSelection(3, 3);
    win::SendMessage(edit.Handle(), win::WM_LBUTTONUP, 0, 0x00050002);
    EXPECT_EQ(SelectionOf(dialog->name), (Selection{3, 4}));
}

TEST_F(FieldControlTest, MultiLineOverstrikeHomeEndAndVerticalKeysKeepOffLineBreaks)
{
    struct Case {
        const char* text;
        int16_t caret;
        uint16_t key;
        Selection expected;
    };
    const Case cases[] = {
        {"\r\nab", 3, win::VK_HOME, {2, 3}},   // the first character is a break: over it to the a
        {"ab\r\ncd", 1, win::VK_END, {6, 6}},  // after the text, nothing marked
        {"", 0, win::VK_HOME, {0, 0}},
        {"ab\r\ncd", 5, win::VK_UP, {0, 1}},    // the edit goes up a line from the mark's start (column 1),
                                                // the mark backward from there
        {"ab\r\ncd", 1, win::VK_DOWN, {4, 5}},  // down a line, the mark on the character there
    };
    for (const Case& c : cases) {
        Prepare(dialog->notes, c.text, c.caret);
        dialog->notes.SetInsertMode(false);
        dialog->notes.ChangeSelection(c.caret, c.caret);
        Press(c.key);
        EXPECT_EQ(SelectionOf(dialog->notes), c.expected) << "caret " << c.caret << " key " << c.key;
        dialog->notes.SetInsertMode(true);
    }
}

TEST_F(FieldControlTest, TextAccessCopiesWithinTheBuffer)
{
    dialog->name.SetText("Foundation");
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(dialog->name.GetText(small, 5), 4);
    EXPECT_STREQ(small, "Foun");
    EXPECT_EQ(dialog->name.GetText(nullptr, 5), 0);
    EXPECT_EQ(dialog->name.GetTextLen(), 10);
}

}  // namespace

namespace {

std::vector<uint16_t> helpTopics;

TEST_F(FieldControlTest, HelpShowsTheFieldsTopicOrTheNotesTopic)
{
    GetFrameServices().showHelp = [](uint16_t topic) { helpTopics.push_back(topic); };
    helpTopics.clear();
    dialog->name.ShowHelp();
    dialog->notes.ShowHelp();
    GetFrameServices().showHelp = FrameServices{}.showHelp;
    dialog->name.ShowHelp();  // no help display: nothing
    EXPECT_EQ(helpTopics, (std::vector<uint16_t>{921, kMultiLineFieldHelpTopic}));
}

}  // namespace

namespace {

using foundationtest::FoundationTest;

// Fields made at a position in a pane, as the notes pane and the sheets make them, some without
// an owner node.
class FieldsInAPaneTest : public FoundationTest {
protected:
    void Run() { Pump(); }
};

TEST_F(FieldsInAPaneTest, AFieldWithoutAnOwnerNodeReportsNoModes)
{
    SingleLineField field(frame.get(), 50, Rectangle(10, 200, 120, 20), nullptr, false, true, true);
    field.GetControl()->Show();
    field.GetControl()->SetFocus();
    Run();
    frame->codes.clear();
    field.SetInsertMode(false);
    field.SetInsertMode(true);
    frame->SetFocus();
    Run();
    EXPECT_TRUE(frame->codes.empty());
    // The auto-scroll flag gives the edit the style that scrolls the text sideways.
    EXPECT_NE(win::GetWindowLong(field.GetControl()->Handle(), win::GWL_STYLE) & 0x80, 0);
    EXPECT_TRUE(field.GetControl()->isHelpEnabled());
}

TEST_F(FieldsInAPaneTest, EnterTypedInAMultiLineOverstrikeFieldBreaksTheLineOnce)
{
    MultiLineField notes(frame.get(), 51, Rectangle(10, 200, 200, 80), frame.get());
    notes.GetControl()->Show();
    notes.GetControl()->SetFocus();
    Run();
    notes.SetText("abcd");
    notes.ChangeSelection(2, 2);
    notes.SetInsertMode(false);
    inject::PressKey(win::VK_RETURN);  // key down, the character it makes, key up
    Run();
    EXPECT_EQ(notes.GetText(), "ab\r\nd");
    notes.SetInsertMode(true);
    notes.ChangeSelection(0, 0);
    inject::PressKey(win::VK_RETURN);  // in insert mode the edit breaks the line itself
    Run();
    EXPECT_EQ(notes.GetText(), "\r\nab\r\nd");
}

}  // namespace
