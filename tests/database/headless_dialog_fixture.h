// The database dialogs on the headless screen: a main window to own them, the brush table
// they draw with, a fake clock, and the ODBC test set-up beneath.
#pragma once

#include "draw/brush_table.h"
#include "frame/services/frame_services.h"
#include "odbc_fixture.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/input_injection.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"

#include <memory>
#include <string>

namespace odbctest {

class HeadlessDialogTest : public OdbcTest {
protected:
    void SetUp() override
    {
        OdbcTest::SetUp();
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        frame = std::make_unique<testsupport::RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        frame->Show();
        CreateBrushTable();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        DestroyBrushTable();
        GetFrameServices().mainWindow = 0;
        frame.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        OdbcTest::TearDown();
    }

    static win::HWND Dialog() { return win::GetActiveWindow(); }
    static win::HWND Control(uint16_t id) { return win::GetDlgItem(Dialog(), int16_t(id)); }
    static std::string TextOf(uint16_t id)
    {
        char text[256] = {};
        win::GetWindowText(Control(id), text, int16_t(sizeof text));
        return text;
    }
    static void ClickControl(uint16_t id)
    {
        win::RECT rect;
        win::GetWindowRect(Control(id), &rect);
        win::user::inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    // Input is queued: the click that moves the focus goes before the keys.
    static void TypeInto(uint16_t id, const std::string& text)
    {
        ClickControl(id);
        win::user::inject::TypeText(text);
    }

    std::unique_ptr<testsupport::RecordingFrame> frame;
};

}  // namespace odbctest
