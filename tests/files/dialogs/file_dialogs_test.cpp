// The save prompt and the Setup changes dialog on the headless screen, operated as a user
// would: the texts each shows, the rows of the changed libraries, the buttons' answers, and
// Escape, which cancels.
#include "files/dialogs/file_dialogs.h"
#include "files/dialogs/save_changes_dialog.h"
#include "files/dialogs/setup_changes_dialog.h"

#include "core/private_heaps.h"
#include "draw/brush_table.h"
#include "files/save_prompts.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module_path.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace inject = win::user::inject;
using testsupport::UserScript;

class SetupLibrary : public SetupLibraryKind {
public:
    explicit SetupLibrary(std::string name, bool readOnly = false) : name_(std::move(name)), readOnly_(readOnly) {}
    std::string CurrentFileName() const override { return name_; }
    bool IsReadOnly() const override { return readOnly_; }
    void Open() override {}
    bool Save() override { return true; }

private:
    std::string name_;
    bool readOnly_;
};

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("KW6_HOME", (temp / "home").c_str(), 1);
        win::ResetProgramDirectory();
        GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        ReleaseMemoryReserve();
        ASSERT_TRUE(InitMemoryReserve());
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        frame = std::make_unique<testsupport::RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        frame->Show();
        CreateBrushTable();
        RegisterFileDialogs(&flags);
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        WithdrawFileDialogs(&flags);
        DestroyBrushTable();
        GetFrameServices().mainWindow = 0;
        frame.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        win::SetMessageBoxHook(previousHook_);
        ReleaseMemoryReserve();
        ::unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
    }

    // The dialog open now and its controls.
    static win::HWND Dialog() { return win::GetActiveWindow(); }
    static std::string TextOf(uint16_t id)
    {
        char text[400] = {};
        win::GetWindowText(win::GetDlgItem(Dialog(), int16_t(id)), text, int16_t(sizeof text));
        return text;
    }
    static bool Shown(uint16_t id) { return win::IsWindowVisible(win::GetDlgItem(Dialog(), int16_t(id))) != 0; }
    static void ClickControl(uint16_t id)
    {
        win::RECT rect;
        win::GetWindowRect(win::GetDlgItem(Dialog(), int16_t(id)), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    // Runs the question with the script operating the dialog it opens.
    template <class Question>
    auto Run(UserScript& script, Question ask)
    {
        script.Start();
        auto answer = ask();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return answer;
    }
    std::string SaveScreen(const std::string& name) { return testsupport::SaveScreenPicture(temp.Path(), name); }

    testsupport::TempDir temp;
    std::unique_ptr<testsupport::RecordingFrame> frame;
    SetupFileFlags flags;
    std::vector<std::string> boxes;

private:
    win::MessageBoxHook previousHook_;
};

// ---- The save prompt ----

TEST_F(FileDialogsTest, ThePromptShowsItsQuestionAndAnswersTheButtonClicked)
{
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
        script.Then([&] {
            EXPECT_EQ(TextOf(save_changes_ids::Message), c.message);
            EXPECT_EQ(TextOf(save_changes_ids::ThirdButton), c.third);
            EXPECT_EQ(TextOf(save_changes_ids::SaveButton), "&Save");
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
    int16_t answer = 42;
    SaveChangesDialog dialog(frame.get(), SavePromptMode::Discard, 1914, answer);
    UserScript script;
    script.Then([&] { dialog.EndDlg(0); });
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
        for (int i = 0; i < 7; ++i) {
            libraries_.push_back(std::make_unique<SetupLibrary>("C:\\PLANS\\SITE" + std::to_string(i), i == 1));
            flags.RegisterKind(uint16_t(1u << i), libraries_.back().get());
        }
        flags.RegisterKind(SetupLibraryBit::Filters, nullptr);
    }
    std::vector<std::unique_ptr<SetupLibrary>> libraries_;
};

TEST_F(SetupChangesDialogTest, OnlyTheChangedLibrariesAreListedWithTheirFiles)
{
    flags.MarkChanged(SetupLibraryBit::Filters | SetupLibraryBit::Graphs);
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(TextOf(setup_changes_ids::Heading), "The following setup data has changed:");
        // Rows: batch, calendars, filters, formulas, graphs, headers/footers, reports.
        const bool expected[7] = {false, false, true, false, true, false, false};
        for (uint16_t row = 0; row < 7; ++row) {
            EXPECT_EQ(Shown(uint16_t(6641 + row)), expected[row]) << row;
            EXPECT_EQ(Shown(uint16_t(6648 + row)), expected[row]) << row;
        }
        EXPECT_EQ(TextOf(6650), "Null File, will be saved to KW6.FLT");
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
        flags.MarkChanged(SetupLibraryBit::Reports);
        UserScript script;
        script.Then([&] {
            if (c.button)
                ClickControl(c.button);
            else
                inject::PressKey(win::VK_ESCAPE);
        });
        EXPECT_EQ(Run(script, [&] { return flags.AskSaveChanges(0); }), c.answer) << c.button;
        EXPECT_EQ(flags.Changed(), SetupLibraryBit::Reports) << c.button;
    }
}

TEST_F(SetupChangesDialogTest, AtTheEndOfStartupItListsTheInaccessibleLibrariesToAcknowledge)
{
    flags.MarkAccessProblem(SetupLibraryBit::Calendars);
    flags.MarkChanged(SetupLibraryBit::Filters);
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(TextOf(setup_changes_ids::Heading),
                  "The following setup file(s) could not be opened for read/write access:");
        EXPECT_EQ(TextOf(setup_changes_ids::Question), "Read-only files must be renamed if you want to save them.  "
                                                       "Null files will be initialized with default data.");
        EXPECT_TRUE(Shown(6642)) << "calendars";
        EXPECT_FALSE(Shown(6643)) << "filters changed but opened well";
        EXPECT_FALSE(Shown(setup_changes_ids::SaveButton));
        EXPECT_FALSE(Shown(setup_changes_ids::CancelButton));
        EXPECT_EQ(TextOf(setup_changes_ids::DiscardButton), "OK");
        SaveScreen("setup_access_problems_dialog.png");
        ClickControl(setup_changes_ids::DiscardButton);
    });
    Run(script, [&] {
        flags.EndStartup(0);
        return 0;
    });
    EXPECT_TRUE(flags.StartupOver());
    EXPECT_EQ(flags.Changed(), SetupLibraryBit::Filters) << "acknowledging drops nothing";
}

}  // namespace
