// The command fixture on a headless screen with the fake clock and a fixed today: a main frame
// that records the change codes it hears, help topics and message boxes recorded, the batch
// hooks answered from the test, and helpers to operate a dialog as its user would.
#pragma once

#include "grid/services/sheet_grid_services.h"
#include "task_commands_fixture.h"

#include "core/app_dialog.h"
#include "core/field_controls.h"
#include "draw/brush_table.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/dialog_window.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/dos_clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"
#include "support/user_script.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace commandtest {

struct RecordedSort {
    uint16_t nameId;
    int16_t kind;
    std::vector<int16_t> fields;
    std::vector<uint8_t> ascending;
};

// What the hooks of the frame services report, for the test to read.
struct FrameHookState {
    std::vector<uint16_t> helpTopics;
    std::vector<std::string> boxes;
    std::vector<RecordedSort> sorts;
    bool recording = false;
    bool perform = true;
    int16_t answer = win::IDOK;  // the answer of every message box
};

inline FrameHookState& Hooks()
{
    static FrameHookState state;
    return state;
}

class DialogFixture : public TaskCommandsFixture {
protected:
    void SetUp() override
    {
        TaskCommandsFixture::SetUp();
        Hooks() = FrameHookState{};
        win::dosclock::UseFixedTime(2026, 1, 14, 9, 0);
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
        // The dialogs' grids are the sheet grid's.
        InstallSheetGridServices();
        frame = std::make_unique<testsupport::RecordingFrame>();
        FrameServices& services = GetFrameServices();
        services.mainWindow = frame->Handle();
        services.showHelp = [](uint16_t topic) { Hooks().helpTopics.push_back(topic); };
        services.batchShouldPerform = [] { return Hooks().perform; };
        services.batchIsRecording = [] { return Hooks().recording; };
        services.recordSortCommand = [](uint16_t name, int16_t kind, const int16_t fields[4],
                                        const uint8_t ascending[4]) {
            Hooks().sorts.push_back({name, kind, {fields, fields + 4}, {ascending, ascending + 4}});
        };
        previousHook_ = win::SetMessageBoxHook([](win::HWND, const char* text, const char*, win::UINT) {
            Hooks().boxes.push_back(text ? text : "");
            return Hooks().answer;
        });
        frame->Show();
        CreateBrushTable();
    }
    void TearDown() override
    {
        DestroyBrushTable();
        win::SetMessageBoxHook(previousHook_);
        FrameServices& services = GetFrameServices();
        services.showHelp = FrameServices{}.showHelp;
        services.batchShouldPerform = FrameServices{}.batchShouldPerform;
        services.batchIsRecording = FrameServices{}.batchIsRecording;
        services.recordSortCommand = FrameServices{}.recordSortCommand;
        services.mainWindow = 0;
        frame.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        win::dosclock::UseRealTime();
        TaskCommandsFixture::TearDown();
    }

    static void Click(DialogWindow& dialog, uint16_t id) { dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    // Types into a field and lets the dialog check it as a focus change would.
    static bool Type(AppDialog& dialog, SingleLineField& field, uint16_t id, const char* text)
    {
        field.SetText(text);
        field.SetModified(true);
        return dialog.ValidateField(int16_t(id), kTriggerEditFocus, 0);
    }
    // The field's text typed and left pending, so that the next button click checks it.
    static void TypePending(AppDialog& dialog, uint16_t id, const char* text)
    {
        TypePendingInto(dialog.Handle(), id, text);
    }
    // The same in the dialog window given; the focus comes from the OK button, so that the
    // dialog takes the field up as the one to check.
    static void TypePendingInto(win::HWND dialog, uint16_t id, const char* text)
    {
        const win::HWND control = win::GetDlgItem(dialog, int16_t(id));
        win::SetFocus(win::GetDlgItem(dialog, int16_t(win::IDOK)));
        win::SetFocus(control);
        win::SetWindowText(control, text);
        win::SendMessage(control, win::EM_SETMODIFY, 1, 0);
    }
    void SavePicture(const std::string& name) { testsupport::SaveScreenPicture(temp_.Path(), name); }
    bool Heard(int16_t code) const
    {
        return std::find(frame->codes.begin(), frame->codes.end(), code) != frame->codes.end();
    }
    // Runs a command that shows its dialog modally; the steps operate it.
    int16_t RunModal(const std::function<int16_t()>& command, testsupport::UserScript& script)
    {
        script.Start();
        const int16_t result = command();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return result;
    }
    // A click on a button of the dialog that is now active.
    static void ClickActive(uint16_t id)
    {
        win::SendMessage(win::GetActiveWindow(), win::WM_COMMAND, win::WPARAM(id), 0);
    }

    std::unique_ptr<testsupport::RecordingFrame> frame;

private:
    win::MessageBoxHook previousHook_;
};

}  // namespace commandtest
