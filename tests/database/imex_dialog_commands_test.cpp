// The sessions that run the Input/Output Fields dialog: the Database menu's command, the file
// dialog's Options for text files, and undo recording off with the history gone around them.
#include "imex_fields_fixture.h"

#include "core/undo_manager.h"
#include "database/imex_dialog_commands.h"
#include "files/dialogs/file_dialog.h"
#include "files/file_kinds.h"
#include "files/services/file_kind_services.h"
#include "model/project.h"
#include "model/task.h"
#include "support/project_tasks.h"

namespace {

using namespace imexfieldstest;

using FieldsDialogSessionTest = ImexFieldsDialogTest;

// Runs the fields dialog through each of its entry points and checks the exchange mode and undo
// state inside and after it. The calls that open a dialog return only once it closes, so each test
// first queues its user steps in a UserScript and starts it; the steps then run against whichever
// window is active, note what they see in captured locals and click a button to go on.
// ActiveFieldsDialog gives null when the active window is not a fields dialog, so steps test its
// result before using it.
ImexFieldsDialog* ActiveFieldsDialog()
{
    return dynamic_cast<ImexFieldsDialog*>(::Window::FromHandle(win::GetActiveWindow()));
}

// Clicks the middle of a control of the active window, found at the moment of the call; a control
// spanning 100 to 180 is hit at 140.
void ClickInActive(uint16_t id)
{
    win::RECT rect{};
    win::GetWindowRect(win::GetDlgItem(win::GetActiveWindow(), int16_t(id)), &rect);
    inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
}

TEST_F(FieldsDialogSessionTest, AfterTheDialogATypedEditCannotBeUndone)
{
    UndoManager& undo = *UndoManager::Instance();
    undo.Enable();
    Project project;
    Task& task = testsupport::AppendOutlineTask(project, "Survey", 480, 0);
    ASSERT_EQ(task.SetFieldText(7, "3d", FieldTextMode::Edit), 0);
    std::string menu;
    // Without this check the test could pass with a history that was empty from the start.
    ASSERT_TRUE(undo.UndoMenuText(menu)) << "the edit can be undone before the dialog";
    // Both locals start with values the final checks reject, so a step that never ran cannot pass
    // for a good result.
    bool recordingInside = true;
    int16_t modeInside = -1;
    UserScript script;
    script.Then([&] {
        recordingInside = undo.IsRecording();
        modeInside = Settings().GetMode();
        ClickInActive(win::IDCANCEL);
    });
    script.Start();
    // The result 2 equals IDCANCEL, the button the script clicked.
    EXPECT_EQ(RunTextFieldsDialog(frame->Handle()), 2);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(recordingInside) << "nothing is recorded while the dialog runs";
    EXPECT_EQ(modeInside, 0) << "text mode";
    EXPECT_FALSE(undo.UndoMenuText(menu)) << "the history is gone";
    EXPECT_TRUE(undo.IsRecording()) << "recording again after the dialog";
    // The undo manager is shared beyond this test, so its history is cleared before the project's
    // tasks are freed.
    undo.DisableAndClear();
    testsupport::FreeSheetTasks(project);
}

TEST_F(FieldsDialogSessionTest, TheDatabaseCommandRunsTheDialogOverTheDatabaseLists)
{
    UseDataSource("Plans");
    // Starting from mode 0 makes the 1 seen inside the dialog proof that the command switched it.
    Settings().SetMode(0);
    int16_t modeInside = -1;
    bool databaseDialog = false;
    UserScript script;
    script.Then([&] {
        modeInside = Settings().GetMode();
        if (ImexFieldsDialog* dialog = ActiveFieldsDialog())
            databaseDialog = dialog->DatabaseMode() && dialog->Connected();
        ClickInActive(win::IDOK);
    });
    script.Start();
    EXPECT_EQ(RunDatabaseCommand(database_commands::AccessFields, frame.get()), 1);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(modeInside, 1);
    EXPECT_TRUE(databaseDialog);
    script.Stop();
    // An id with no command behind it returns -1, which differs from the 1 that closing with OK
    // gave above.
    EXPECT_EQ(RunDatabaseCommand(database_commands::AccessDatabase + 1, frame.get()), -1);
    EXPECT_FALSE(HasDatabaseCommand(database_commands::AccessDatabase + 1)) << "its menu item stays disabled";
    EXPECT_TRUE(HasDatabaseCommand(database_commands::AccessDatabase));
    EXPECT_TRUE(HasDatabaseCommand(database_commands::AccessFields));
    EXPECT_TRUE(HasDatabaseCommand(database_commands::DefineConnection));
    // The frame reaches the commands through its seam.
    EXPECT_TRUE(Provided(GetDatabaseServices(), &DatabaseServices::runDatabaseCommand));
    EXPECT_TRUE(Provided(GetFileKindServices(), &FileKindServices::runTextFieldsDialog));
}

TEST_F(FieldsDialogSessionTest, TheFileDialogsOptionsForTextFilesOpenTheFieldsDialog)
{
    CreateFileKinds();
    // The opposite mode is set first, so the 0 read inside shows that the Options path changed it.
    Settings().SetMode(1);
    bool opened = false;
    int16_t modeInside = -1;
    UserScript script;
    script.Then([&] {
        char caption[80] = {};
        win::GetWindowText(win::GetActiveWindow(), caption, int16_t(sizeof caption));
        EXPECT_STREQ(caption, "Open");
        // A disabled button would ignore the click and the second step would then meet the wrong
        // window.
        EXPECT_TRUE(win::IsWindowEnabled(win::GetDlgItem(win::GetActiveWindow(), int16_t(file_dialog_ids::OptionsButton))));
        ClickInActive(file_dialog_ids::OptionsButton);
    });
    // The fields dialog is now active on top of the file dialog; cancelling it returns control
    // there.
    script.Then([&] {
        if (ImexFieldsDialog* dialog = ActiveFieldsDialog()) {
            opened = !dialog->DatabaseMode();
            modeInside = Settings().GetMode();
        }
        ClickInActive(win::IDCANCEL);
    });
    // The second Cancel goes to the file dialog, active again, and lets RunFileDialog return.
    script.Then([&] { ClickInActive(win::IDCANCEL); });
    script.Start();
    RunFileDialog(frame.get(), nullptr, false, 10);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(opened) << "Options opened the fields dialog over the text lists";
    EXPECT_EQ(modeInside, 0);
    DestroyFileKinds();
}

}  // namespace
