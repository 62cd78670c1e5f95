// The world the main frame runs in during a test: the program's directory (and so WIN.INI)
// in a fresh folder, a headless screen of the size asked for on the fake clock, every
// application-wide object made through the start-up table, and message boxes answered by a
// script of answers and recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/international_settings.h"
#include "frame/application_objects.h"
#include "frame/main_frame.h"
#include "frame/startup_table.h"
#include "platform/classlib/app.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module_path.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"
#include "support/kept_pictures.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace frametest {

namespace inject = win::user::inject;

using testsupport::UserScript;

// Clicks the middle of a control of the active dialog, as the user would.
inline void ClickDialogButton(int16_t id)
{
    const win::HWND dialog = win::GetActiveWindow();
    const win::HWND button = win::GetDlgItem(dialog, id);
    ASSERT_NE(button, 0) << "no control " << id << " in the active window";
    win::RECT r;
    win::GetWindowRect(button, &r);
    inject::Click(int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2));
}

// A child's rectangle in the client coordinates of a window that holds it.
inline win::RECT ClientRectIn(const ::Window& parent, const ::Window& child)
{
    win::RECT r;
    win::GetWindowRect(child.Handle(), &r);
    win::POINT topLeft{r.left, r.top};
    win::POINT bottomRight{r.right, r.bottom};
    win::ScreenToClient(parent.Handle(), &topLeft);
    win::ScreenToClient(parent.Handle(), &bottomRight);
    return win::RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

struct ShownBox {
    std::string text;
    win::UINT style = 0;
};

class FrameWorld : public ::testing::Test {
protected:
    // The screen's size, and WIN.INI's text (empty: the program's defaults).
    void StartWorld(int16_t width, int16_t height, const std::string& winIni = "")
    {
        ::setenv("KW6_HOME", (temp_.Path() / "home").c_str(), 1);
        std::filesystem::create_directories(temp_.Path() / "home");
        if (!winIni.empty())
            std::ofstream(temp_.Path() / "home" / "win.ini") << winIni;
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT style) {
            boxes.push_back({text ? text : "", style});
            if (answers.empty())
                return int16_t(win::IDOK);
            const int16_t answer = answers.front();
            answers.pop_front();
            return answer;
        });
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(MakeScreen(width, height));
        RegisterApplicationObjects(table);
        ASSERT_TRUE(table.MakeThrough(startup_slots::LastLibraryStep));
    }
    // The screen the world runs on, made on the fake clock: the headless one unless a test
    // runs on another (which may set the clock it needs).
    virtual std::unique_ptr<win::screen::Screen> MakeScreen(int16_t width, int16_t height)
    {
        return std::make_unique<win::screen::HeadlessScreen>(width, height);
    }
    void MakeFrame()
    {
        frame = std::make_unique<MainFrame>();
        ASSERT_TRUE(frame->isValid());
        frame->Enable();
        frame->SwitchView(5);
        frame->Show();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        frame.reset();
        table.DestroyAll();
        if (win::user::IsWindowSystemStarted())
            win::user::StopWindowSystem();
        win::clock::UseRealClock();
        win::SetMessageBoxHook(previousHook_);
        ::unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
    }
    const std::filesystem::path& Folder() const { return temp_.Path(); }
    // A menu item chosen, and everything it queued run.
    void Menu(uint16_t item)
    {
        win::SendMessage(frame->Handle(), win::WM_COMMAND, item, 0);
        win::user::PumpUntilIdle();
    }
    // The screen kept as a picture of that name, when pictures are kept.
    static void KeepPicture(const char* name)
    {
        const std::filesystem::path folder = testsupport::KeptPictureFolder();
        if (!folder.empty()) {
            EXPECT_TRUE(App::SaveScreenAsPng((folder / name).c_str()));
        }
    }

    StartupTable table;
    std::unique_ptr<MainFrame> frame;
    std::vector<ShownBox> boxes;
    std::deque<int16_t> answers;

private:
    testsupport::TempDir temp_;
    win::MessageBoxHook previousHook_;
};

}  // namespace frametest
