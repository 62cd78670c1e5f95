// The model fixture on a headless screen: a main frame that records the change codes it hears,
// the code structures, help topics recorded, and helpers to operate a dialog as a user does
// (clicks at controls, keys through the dialog's keyboard interface) and to keep its picture.
#pragma once

#include "grid/services/sheet_grid_services.h"
#include "../model_test_support.h"
#include "core/change_node.h"
#include "draw/child_pane.h"
#include "frame/services/frame_services.h"
#include "model/code_structure.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/dialogs.h"
#include "platform/user/input_injection.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace converttest {

namespace inject = win::user::inject;

using testsupport::RecordingFrame;

inline std::vector<uint16_t>& HelpTopics()
{
    static std::vector<uint16_t> topics;
    return topics;
}

class DialogFixture : public modeltest::ModelFixture {
protected:
    DialogFixture() { levels_ = 10; }
    void SetUp() override
    {
        ModelFixture::SetUp();
        CreateCodeStructures();
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
        // The dialogs' grids are the sheet grid's.
        InstallSheetGridServices();
        frame = std::make_unique<RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        HelpTopics().clear();
        GetFrameServices().showHelp = [](uint16_t topic) { HelpTopics().push_back(topic); };
    }
    void TearDown() override
    {
        GetFrameServices().showHelp = FrameServices{}.showHelp;
        GetFrameServices().mainWindow = 0;
        frame.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        DestroyCodeStructures();
        ModelFixture::TearDown();
    }

    // The loop of the application with the dialog's keyboard interface.
    static void Pump(win::HWND dialog)
    {
        win::MSG msg;
        while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
            if (dialog && win::IsWindow(dialog) && win::IsDialogMessage(dialog, &msg))
                continue;
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    }
    // A click in the middle of a window, or at a client point of it.
    static void ClickWindow(win::HWND window)
    {
        win::RECT rect;
        win::GetWindowRect(window, &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    static void ClickAt(win::HWND window, win::POINT client)
    {
        win::ClientToScreen(window, &client);
        inject::Click(client.x, client.y);
    }
    static void ClickControl(win::HWND dialog, uint16_t id) { ClickWindow(win::GetDlgItem(dialog, int16_t(id))); }

    // The screen as a PNG in the test's folder, and in $KW6_PNG_DIR when that is set.
    void SavePicture(const std::string& name) { testsupport::SaveScreenPicture(temp_.Path(), name); }

    std::unique_ptr<RecordingFrame> frame;
};

}  // namespace converttest
