// The world the file dialogs run in during a test: a headless 1024 x 768 screen on the fake
// clock, a main frame that records the change codes, the brush table, message boxes answered
// (and recorded) by a hook, and the file layer's questions handed to the real dialogs.
#pragma once

#include "calendar/calendar.h"
#include "core/undo_manager.h"
#include "files/dialogs/file_dialogs.h"
#include "files/project_file.h"
#include "files/project_file_reader.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "resource/resource_services_registration.h"
#include "resource/resource_table.h"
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

namespace filedialogtest {
namespace inject = win::user::inject;
using testsupport::UserScript;

// A setup library with a fixed file name and read-only state. Open does nothing and Save reports
// success without writing, so a test sees just what the dialogs make of the name and the flag.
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

// SetUp points process-wide state at this fixture: the message box hook captures this, the frame
// services hold the frame's window, and the file dialogs are registered with the address of flags.
// TearDown therefore has to undo these before the members are destroyed.
class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("KW6_HOME", (temp / "home").c_str(), 1);
        // The reset follows the change of KW6_HOME here and in TearDown, so that a directory
        // worked out from the earlier value does not carry over.
        win::ResetProgramDirectory();
        GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        // The reserve is released first so that the test starts with a newly made one, whatever
        // ran before it in the process.
        ReleaseMemoryReserve();
        ASSERT_TRUE(InitMemoryReserve());
        // Answering IDOK at once keeps a message box from waiting for input that no script step
        // would give. A null text is recorded as an empty string.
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
        // Handles the messages left by creating and showing the frame, so that the test's own
        // input does not queue behind them.
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        // Undoes SetUp roughly backwards: the dialogs and brushes go while the window system still
        // runs, and the main window handle is cleared before the frame it names is destroyed.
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
    // Reads from whichever window is active at the call, so it belongs inside a script step, while
    // the dialog is open. The buffer holds 399 characters and the terminator; longer text is cut.
    static std::string TextOf(uint16_t id)
    {
        char text[400] = {};
        win::GetWindowText(win::GetDlgItem(Dialog(), int16_t(id)), text, int16_t(sizeof text));
        return text;
    }
    static bool Shown(uint16_t id) { return win::IsWindowVisible(win::GetDlgItem(Dialog(), int16_t(id))) != 0; }
    // Clicks the middle of the control's screen rectangle: edges at 100 and 180 give x = 140. The
    // click goes through injected mouse input, so the control must be visible and uncovered.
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
        // The script must be started before ask, which does not return until the dialog closes.
        // The answer is stored and returned, so ask must return a value, not void.
        script.Start();
        auto answer = ask();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return answer;
    }
    std::string SaveScreen(const std::string& name) { return testsupport::SaveScreenPicture(temp.Path(), name); }

    // Declared first and so destroyed last: the directory, which holds the home folder and the
    // saved pictures, outlives the other members.
    testsupport::TempDir temp;
    std::unique_ptr<testsupport::RecordingFrame> frame;
    SetupFileFlags flags;
    std::vector<std::string> boxes;

private:
    win::MessageBoxHook previousHook_;
};

// The file dialogs' world with open projects: the model, resource and file layers registered,
// the default calendar, the prototype records, an undo manager keeping undoLevels steps, the
// open-project list and the shared resource table. The projects left open are freed.
class ProjectDialogsTest : public FileDialogsTest {
protected:
    explicit ProjectDialogsTest(int32_t undoLevels = 0) : undoLevels_(undoLevels) {}
    void SetUp() override
    {
        FileDialogsTest::SetUp();
        calendar_ = std::make_unique<Calendar>("Default");
        // The cell holds a plain pointer while calendar_ keeps ownership, so TearDown clears the
        // cell before the calendar is destroyed.
        DefaultCalendarCell() = calendar_.get();
        RegisterModelServices();
        RegisterResourceServices();
        RegisterFilesServices();
        ASSERT_TRUE(CreatePrototypeRecords());
        undo = std::make_unique<UndoManager>(undoLevels_, unlimited_);
        // The open-project list and the resource table are members of the fixture; the globals
        // merely point at them and are set back to null in TearDown.
        OpenProjects() = &list;
        ResourceTable::SetGlobal(&table);
    }
    void TearDown() override
    {
        undo.reset();
        // Takes the head of the list until none is left; unlinking is what advances the loop. The
        // undo manager is already gone, hence the unlinking without undo. Because of the delete, a
        // project left in the list must have been allocated with new.
        while (Project* p = list.first) {
            list.UnlinkWithoutUndo(p);
            p->file.Close();
            DiscardProjectContents(*p);
            delete p;
        }
        table.file.Close();
        OpenProjects() = nullptr;
        ResourceTable::SetGlobal(nullptr);
        DestroyPrototypeRecords();
        DefaultCalendarCell() = nullptr;
        // Puts back a default-constructed set of services, so that those registered in SetUp do
        // not reach the next test.
        GetModelServices() = ModelServices{};
        FileDialogsTest::TearDown();
    }

    std::unique_ptr<UndoManager> undo;
    ProjectList list;
    ResourceTable table;

private:
    std::unique_ptr<Calendar> calendar_;
    int32_t undoLevels_;
    uint8_t unlimited_ = 0;
};

}  // namespace filedialogtest
