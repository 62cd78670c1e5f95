// The views' Preferences dialog with the Gantt chart's and the graph view's pages on the
// headless screen: a recording main frame, the message boxes answered and remembered, the
// general settings registered, and the user's clicks, keys and readings of the controls of
// the dialog and of the page shown.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calendar/date_text.h"
#include "core/private_heaps.h"
#include "frame/preferences_dialog.h"
#include "frame/services/frame_services.h"
#include "platform/kernel/clock.h"
#include "platform/screen/screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"
#include "support/headless_drawing.h"
#include "support/temp_dir.h"
#include "support/user_script.h"
#include "tests/gantt/gantt_run_world.h"

namespace pagetest {

using testsupport::UserScript;
namespace inject = win::user::inject;

class PreferencePageWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitMemoryReserve());
        win::clock::UseFakeClock(100000);
        testsupport::StartHeadlessDrawing();
        world = std::make_unique<gantttest::GanttRunWorld>();
        GetFrameServices().generalSettings = &general;
        hook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        frame = std::make_unique<testsupport::RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        frame->Show();
        win::user::PumpUntilIdle();
        ResetPreferencesLastPages();
    }
    void TearDown() override
    {
        dialog.reset();
        for (int16_t page = preferences_ids::FirstPage; page <= preferences_ids::LastPage; ++page)
            RegisterPreferencePage(page, nullptr);
        ResetPreferencesLastPages();
        frame.reset();
        GetFrameServices().mainWindow = 0;
        win::SetMessageBoxHook(hook_);
        GetFrameServices().generalSettings = nullptr;
        world.reset();
        testsupport::StopHeadlessDrawing();
        win::clock::UseRealClock();
        ReleaseMemoryReserve();
    }

    void Open(int16_t viewType, int16_t page)
    {
        frame->codes.clear();
        dialog = std::make_unique<PreferencesDialog>(frame.get(), frame.get(), viewType, page);
    }
    template <class Page>
    Page& PageShown() const
    {
        return *dynamic_cast<Page*>(dialog->CurrentPage());
    }
    // Runs the dialog through the script's steps, then takes it away; its result.
    int16_t Run(UserScript& script)
    {
        script.Start();
        const int16_t result = dialog->Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        dialog.reset();
        return result;
    }
    // A control of the dialog, else of the page shown.
    win::HWND Control(uint16_t id) const
    {
        if (const win::HWND own = dialog->ControlHandle(id))
            return own;
        return dialog->CurrentPage() ? dialog->CurrentPage()->ControlHandle(id) : win::HWND(0);
    }
    void Click(uint16_t id) const
    {
        win::RECT rect{};
        win::GetWindowRect(Control(id), &rect);
        inject::Click(int16_t(rect.left + 5), int16_t((rect.top + rect.bottom) / 2));
    }
    void TypeInto(uint16_t id, const std::string& text) const
    {
        Click(id);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }
    // An item of a closed list chosen by its first letter, as the keyboard does.
    void ChooseByLetter(uint16_t id, const std::string& letter) const
    {
        win::SetFocus(Control(id));
        inject::TypeText(letter);
        win::user::PumpUntilIdle();
    }
    // A key pressed on a closed list: Home for the first item, Down for the next.
    void ChooseKey(uint16_t id, uint16_t key) const
    {
        win::SetFocus(Control(id));
        inject::PressKey(key);
        win::user::PumpUntilIdle();
    }
    void ChooseNext(uint16_t id) const { ChooseKey(id, win::VK_DOWN); }
    // The item at the index, moving there from the first item with the arrow key.
    void ChooseItem(uint16_t id, int16_t index) const
    {
        ChooseKey(id, win::VK_HOME);
        for (int16_t i = 0; i < index; ++i)
            ChooseNext(id);
    }
    std::string TextOf(uint16_t id) const
    {
        char buffer[96] = {};
        win::GetWindowText(Control(id), buffer, int16_t(sizeof buffer));
        return buffer;
    }
    std::string ItemText(uint16_t id, int16_t index) const
    {
        char buffer[96] = {};
        win::SendMessage(Control(id), win::CB_GETLBTEXT, win::WPARAM(index), win::LParamPointer(buffer).Value());
        return buffer;
    }
    int16_t ItemCount(uint16_t id) const { return int16_t(win::SendMessage(Control(id), win::CB_GETCOUNT, 0, 0)); }
    int16_t SelectionOf(uint16_t id) const { return int16_t(win::SendMessage(Control(id), win::CB_GETCURSEL, 0, 0)); }
    bool Checked(uint16_t id) const { return win::SendMessage(Control(id), win::BM_GETCHECK, 0, 0) == 1; }
    bool Enabled(uint16_t id) const { return win::IsWindowEnabled(Control(id)) != 0; }
    bool Told(int16_t code) const { return std::count(frame->codes.begin(), frame->codes.end(), code) > 0; }
    void SavePicture(const std::string& name) const { testsupport::SaveScreenPicture(temp.Path(), name); }

    std::unique_ptr<gantttest::GanttRunWorld> world;
    GeneralSettings general;
    std::unique_ptr<testsupport::RecordingFrame> frame;
    std::unique_ptr<PreferencesDialog> dialog;
    std::vector<std::string> boxes;
    testsupport::TempDir temp;

private:
    win::MessageBoxHook hook_;
};

}  // namespace pagetest
