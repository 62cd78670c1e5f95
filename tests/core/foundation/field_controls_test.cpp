// Field controls in a real dialog: overstrike marking with the keys, typing over the marked
// character, the edit-mode change codes, the mode after the focus leaves, and line breaks in a
// multi-line field.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/field_controls.h"
#include "core/standard_dialog.h"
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
    {
    }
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

    std::unique_ptr<NotesDialog> dialog;
};

TEST_F(FieldControlTest, OverstrikeKeysMoveTheMarkedCharacter)
{
    struct Case {
        const char* text;
        int16_t caret;
        uint16_t key;
        Selection expected;
    };
    const Case cases[] = {
        {"", 0, win::VK_HOME, {0, 0}},       // nothing to mark in an empty field
        {"abc", 1, win::VK_END, {3, 3}},     // caret after the text, nothing marked
        {"abc", 2, win::VK_RIGHT, {3, 3}},   // from the last character to after it
        {"abc", 0, win::VK_LEFT, {0, 1}},    // the first character stays
        {"abc", 2, win::VK_LEFT, {1, 2}},
        {"abc", 0, win::VK_RIGHT, {1, 2}},
        {"abc", 2, win::VK_HOME, {0, 1}},
        {"abc", 3, win::VK_LEFT, {2, 3}},    // from after the text to the last character
    };
    for (const Case& c : cases) {
        Prepare(dialog->name, c.text, c.caret);
        dialog->name.SetInsertMode(false);
        Press(c.key);
        EXPECT_EQ(SelectionOf(dialog->name), c.expected) << c.text << " caret " << c.caret << " key " << c.key;
        dialog->name.SetInsertMode(true);
    }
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
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{kChangeOverstrikeMode, kChangeInsertMode}));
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
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{kChangeFieldFocusLeft, kChangeInsertMode, kChangeFieldFocusLeft,
                                                  kChangeInsertMode}));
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
    GetFrameServices().showHelp = nullptr;
    dialog->name.ShowHelp();  // no help display: nothing
    EXPECT_EQ(helpTopics, (std::vector<uint16_t>{921, kMultiLineFieldHelpTopic}));
}

}  // namespace
