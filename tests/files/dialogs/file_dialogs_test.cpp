// The save prompt and the Setup changes dialog on the headless screen, operated as a user
// would: the texts each shows, the rows of the changed libraries, the buttons' answers, and
// Escape, which cancels.
#include "file_dialog_world.h"

namespace {

using namespace filedialogtest;

// ---- The save prompt ----

TEST_F(FileDialogsTest, ThePromptShowsItsQuestionAndAnswersTheButtonClicked)
{
    // The number selects the message, and neverSaved selects which function asks. The third button
    // depends on that function: AskUnsavedChanges labels it "&Discard" and AskNeverSaved "&Close",
    // with an answer to match. The Escape row has button 0 and expects the same answer as the
    // Cancel button.
    const struct {
        const char* what;
        bool neverSaved;
        int16_t number;
        uint16_t button;  // 0: Escape
        const char* message;
        const char* third;
        int16_t answer;
    } cases[] = {
        {"Save", false, 6, save_changes_ids::SaveButton,
         "There is unsaved project data.  Would you like those projects to be saved before you exit KW6, or would "
         "you like to discard the changes to your project?",
         "&Discard", SavePromptAnswer::Save},
        {"Discard", false, 5, save_changes_ids::ThirdButton,
         "There is unsaved resource table data.  Would you like the table file to be saved before you exit KW6, or "
         "would you like to discard the changes to your resource table?",
         "&Discard", SavePromptAnswer::Discard},
        {"Cancel", false, 7, save_changes_ids::CancelButton,
         "There is unsaved data in the current project.  Would you like the project file to be saved before you "
         "close it, or would you like to discard the changes to your project?",
         "&Discard", SavePromptAnswer::Cancel},
        {"Escape", false, 9, 0,
         "Your current file has not been saved.  Would you like to save it before replacing it, or would you prefer "
         "to discard the changes?",
         "&Discard", SavePromptAnswer::Cancel},
        {"Close", true, 1, save_changes_ids::ThirdButton,
         "The current project has never been saved to disk.  Would you like to save the project instead of closing "
         "it?",
         "&Close", SavePromptAnswer::Close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserScript script;
        // The step runs inside Run, while the prompt is open, so capturing the loop's c by
        // reference is sound. Texts are checked before the click, since the click closes the
        // dialog and TextOf would then read another window.
        script.Then([&] {
            EXPECT_EQ(TextOf(save_changes_ids::Message), c.message);
            EXPECT_EQ(TextOf(save_changes_ids::ThirdButton), c.third);
            EXPECT_EQ(TextOf(save_changes_ids::SaveButton), "&Save");
            // Number 6 occurs in one row, so the picture is taken once and not overwritten by
            // later cases.
            if (c.number == 6)
                SaveScreen("save_changes_prompt.png");
            if (c.button)
                ClickControl(c.button);
            else
                inject::PressKey(win::VK_ESCAPE);
        });
        const int16_t answer =
            Run(script, [&] { return c.neverSaved ? AskNeverSaved(c.number, 0) : AskUnsavedChanges(c.number, 0); });
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(FileDialogsTest, ThePromptKeepsThePresetWhenNothingIsClicked)
{
    // The dialog writes its answer through this variable. Closing it with EndDlg(0) clicks no
    // button, so 42 survives and the 0 does not reach it: whoever opens the dialog must preset the
    // answer.
    int16_t answer = 42;
    SaveChangesDialog dialog(frame.get(), SavePromptMode::Discard, 1914, answer);
    UserScript script;
    script.Then([&] { dialog.EndDlg(0); });
    // Run is not used because the result arrives in answer, not as a return value; the script
    // still has to start before Show.
    script.Start();
    dialog.Show();
    EXPECT_EQ(answer, 42);
}

// ---- The Setup changes dialog ----

class SetupChangesDialogTest : public FileDialogsTest {
protected:
    void SetUp() override
    {
        FileDialogsTest::SetUp();
        // Registers seven libraries under the bits 1, 2, 4 up to 64, named SITE0 to SITE6. SITE1,
        // under bit 2, is the read-only one.
        for (int i = 0; i < 7; ++i) {
            libraries_.push_back(std::make_unique<SetupLibrary>("C:\\PLANS\\SITE" + std::to_string(i), i == 1));
            flags.RegisterKind(uint16_t(1u << i), libraries_.back().get());
        }
        // Has to follow the loop: the null registration must be the last one for Filters, so that
        // its row stands for a library without a file.
        flags.RegisterKind(SetupLibraryBit::Filters, nullptr);
    }
    // flags is given plain pointers to these libraries. Holding them through unique_ptr keeps
    // their addresses fixed when the vector grows.
    std::vector<std::unique_ptr<SetupLibrary>> libraries_;
};

TEST_F(SetupChangesDialogTest, OnlyTheChangedLibrariesAreListedWithTheirFiles)
{
    // One changed library has no file and the other is read-only, so a single dialog shows both
    // special forms of the file text.
    flags.MarkChanged(SetupLibraryBit::Filters | SetupLibraryBit::Graphs);
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(TextOf(setup_changes_ids::Heading), "The following setup data has changed:");
        // Rows: batch, calendars, filters, formulas, graphs, headers/footers, reports.
        const bool expected[7] = {false, false, true, false, true, false, false};
        // A row is a pair of controls with ids 6641 + row and 6648 + row, shown or hidden
        // together. Filters, row 2, has 6643 and 6650; graphs, row 4, has 6645 and 6652.
        for (uint16_t row = 0; row < 7; ++row) {
            EXPECT_EQ(Shown(uint16_t(6641 + row)), expected[row]) << row;
            EXPECT_EQ(Shown(uint16_t(6648 + row)), expected[row]) << row;
        }
        EXPECT_EQ(TextOf(6650), "Null File, will be saved to KW6.FLT");
        // Graphs is the fifth row but shows SITE1, the library registered under bit 2: the rows do
        // not follow the order of the bits.
        EXPECT_EQ(TextOf(6652), "(Read-Only) C:\\PLANS\\SITE1");
        EXPECT_TRUE(Shown(setup_changes_ids::SaveButton));
        EXPECT_TRUE(Shown(setup_changes_ids::CancelButton));
        SaveScreen("setup_changes_dialog.png");
        ClickControl(setup_changes_ids::DiscardButton);
    });
    EXPECT_EQ(Run(script, [&] { return flags.AskSaveChanges(0); }), SetupChangesAnswer::Discard);
    EXPECT_EQ(flags.Changed(), 0) << "Discard drops the changes";
}

TEST_F(SetupChangesDialogTest, SaveKeepsTheChangesAndCancelOrEscapeCancelsTheExit)
{
    const struct {
        uint16_t button;  // 0: Escape
        int16_t answer;
    } cases[] = {
        {setup_changes_ids::SaveButton, SetupChangesAnswer::Discard},
        {setup_changes_ids::CancelButton, SetupChangesAnswer::Cancel},
        {0, SetupChangesAnswer::Cancel},
    };
    for (const auto& c : cases) {
        // The same flags object serves all three passes and nothing clears it between them.
        // Marking Reports again sets a bit that is still set, so the passes do not disturb one
        // another.
        flags.MarkChanged(SetupLibraryBit::Reports);
        UserScript script;
        script.Then([&] {
            if (c.button)
                ClickControl(c.button);
            else
                inject::PressKey(win::VK_ESCAPE);
        });
        EXPECT_EQ(Run(script, [&] { return flags.AskSaveChanges(0); }), c.answer) << c.button;
        // The mark outlives all three ways of closing the dialog, unlike the Discard button, which
        // leaves Changed at 0.
        EXPECT_EQ(flags.Changed(), SetupLibraryBit::Reports) << c.button;
    }
}

TEST_F(SetupChangesDialogTest, AtTheEndOfStartupItListsTheInaccessibleLibrariesToAcknowledge)
{
    // Two different libraries are marked, one for each reason, to show that this form of the
    // dialog lists access problems and leaves out plain changes.
    flags.MarkAccessProblem(SetupLibraryBit::Calendars);
    flags.MarkChanged(SetupLibraryBit::Filters);
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(TextOf(setup_changes_ids::Heading),
                  "The following setup file(s) could not be opened for read/write access:");
        EXPECT_EQ(TextOf(setup_changes_ids::Question), "Read-only files must be renamed if you want to save them.  "
                                                       "Null files will be initialized with default data.");
        // Calendars is row 1, so its control is 6641 + 1; filters is row 2, at 6643.
        EXPECT_TRUE(Shown(6642)) << "calendars";
        EXPECT_FALSE(Shown(6643)) << "filters changed but opened well";
        EXPECT_FALSE(Shown(setup_changes_ids::SaveButton));
        EXPECT_FALSE(Shown(setup_changes_ids::CancelButton));
        // The discard button's control serves as the OK button here, with the other two hidden, so
        // the click below acknowledges the list.
        EXPECT_EQ(TextOf(setup_changes_ids::DiscardButton), "OK");
        SaveScreen("setup_access_problems_dialog.png");
        ClickControl(setup_changes_ids::DiscardButton);
    });
    // EndStartup opens the dialog itself and gives no answer to check; the 0 is there because Run
    // needs a value to return.
    Run(script, [&] {
        flags.EndStartup(0);
        return 0;
    });
    EXPECT_TRUE(flags.StartupOver());
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Filters) << "acknowledging drops nothing";
}

}  // namespace
