// A fresh window system for each test of the window foundation: a headless 800 x 600 screen, the
// fake clock, the main frame's node as the root of the change tree, the focus stack and the
// pointer set, and the frame's batch windows cleared; and the same with the message boxes kept.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/change_node.h"
#include "draw/child_pane.h"
#include "core/focus_stack.h"
#include "core/pointer_set.h"
#include "frame/printer_objects.h"
#include "frame/services/frame_services.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module_path.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/dialogs.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/program_home.h"
#include "support/temp_dir.h"

namespace foundationtest {

// The main frame stand-in: the root of the change tree, with the change codes it received.
class TestFrame : public BroadcastWindow {
public:
    TestFrame() : BroadcastWindow("Corvelle 6") {}
    void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
    std::vector<int16_t> codes;
};

using testsupport::ProgramHome;

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPageSetup(&pageSetup);
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
        GetFrameServices().batchProcessingDialog = nullptr;
        GetFrameServices().batchPlayWindow = nullptr;
        focusStack = std::make_unique<FocusStack>();
        pointers = std::make_unique<PointerSet>();
        frame = std::make_unique<TestFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        // As the main window, the stand-in sets the printer up again after a printer change.
        GetFrameServices().rebuildCurrentPrinter = &RebuildCurrentPrinter;
        frame->Show();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        GetFrameServices().mainWindow = 0;
        GetFrameServices().rebuildCurrentPrinter = FrameServices{}.rebuildCurrentPrinter;
        GetFrameServices().batchProcessingDialog = nullptr;
        GetFrameServices().batchPlayWindow = nullptr;
        frame.reset();
        pointers.reset();
        focusStack.reset();
        // The printer objects a printer change made.
        DestroyCurrentPrinter();
        SetCurrentPrinterDevice(nullptr);
        RegisterPageSetup(nullptr);
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }

    // The screen point under a canvas point of the window.
    static win::POINT ScreenPoint(const Window& window, Point where)
    {
        win::POINT p = window.ToWindowPoint(where);
        win::ClientToScreen(window.Handle(), &p);
        return p;
    }
    // Runs the queue as the application's loop does, with the keyboard interface (Tab, Enter)
    // of a modeless dialog when one is given.
    static void Pump(win::HWND dialog = 0)
    {
        win::MSG msg;
        while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
            if (dialog != 0 && win::IsDialogMessage(dialog, &msg))
                continue;
            win::TranslateMessage(&msg);
            win::DispatchMessage(&msg);
        }
    }
    static uint32_t PixelAt(const Window& window, Point where)
    {
        const win::POINT p = ScreenPoint(window, where);
        return win::user::CurrentScreen().PixelAt(p.x, p.y);
    }

    ProgramHome home;
    PageSetupFields pageSetup;
    std::unique_ptr<FocusStack> focusStack;
    std::unique_ptr<PointerSet> pointers;
    std::unique_ptr<TestFrame> frame;
};

// A foundation test that keeps the text of every message box shown (each answered OK) and
// starts with the frame's change codes cleared.
class MessageBoxTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        previousHook = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.emplace_back(text);
            return int16_t(win::IDOK);
        });
        frame->codes.clear();
    }
    void TearDown() override
    {
        win::SetMessageBoxHook(previousHook);
        FoundationTest::TearDown();
    }

    win::MessageBoxHook previousHook;
    std::vector<std::string> boxes;
};

}  // namespace foundationtest
