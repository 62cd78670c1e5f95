// The world the printing dialogs run in during a test: a headless 1024 x 768 screen on the
// fake clock, the main frame's change node recording the codes broadcast to it, the brush and
// pen tables, the report layer's page setup and nine print settings made as at start-up, a
// program directory of the test's own (its WIN.INI says whether measures are metric), the
// current view type of the test's choosing, and message boxes answered and recorded.
//
// Modal dialogs are operated by a UserScript: each step runs once the dialog's loop is idle,
// injects the user's next clicks and keys, and checks what they did.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/international_settings.h"
#include "draw/brush_table.h"
#include "draw/pen_table.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "platform/classlib/dialog_window.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/module_path.h"
#include "platform/kernel/profile.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "report/print_settings.h"
#include "report/services/page_setup_services.h"
#include "report/services/print_job_services.h"
#include "report/services/report_services.h"
#include "support/dialog_test_helpers.h"
#include "support/kept_pictures.h"
#include "support/reviewed_pictures.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace reportdialogtest {

namespace inject = win::user::inject;
using testsupport::RecordingFrame;
using testsupport::UserScript;

inline int16_t currentViewType = view_types::GanttChart;

class ReportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("KW6_HOME", (temp.Path() / "home").c_str(), 1);
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
        boxes.clear();
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', temp.Path().string()));
        frame = std::make_unique<RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        GetFrameServices().generalSettings = &general;
        GetFrameServices().showHelp = [](uint16_t topic) { HelpTopics().push_back(topic); };
        HelpTopics().clear();
        frame->Show();
        CreateBrushTable();
        CreatePenTable();
        InstallReportServices();
        GetReportServices().makePageSetupAndPrintSettings();
        currentViewType = view_types::GanttChart;
        GetPrintJobServices().currentViewType = [] { return currentViewType; };
        win::user::PumpUntilIdle();
    }

    void TearDown() override
    {
        GetPrintJobServices() = PrintJobServices{};
        GetReportServices().destroyPageSetupAndPrintSettings();
        GetReportServices() = ReportServices{};
        DestroyPenTable();
        DestroyBrushTable();
        GetFrameServices().showHelp = FrameServices{}.showHelp;
        GetFrameServices().generalSettings = nullptr;
        GetFrameServices().mainWindow = 0;
        frame.reset();
        win::ResetDrives();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        win::SetMessageBoxHook(previousHook_);
        ::unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
    }

    // The measures of WIN.INI [intl]: metric ("iMeasure" 0) or inches (1).
    static void UseMetric(bool metric)
    {
        ASSERT_TRUE(win::WriteProfileString("intl", "iMeasure", metric ? "0" : "1"));
        ForgetInternationalSettings();
    }

    static std::vector<uint16_t>& HelpTopics()
    {
        static std::vector<uint16_t> topics;
        return topics;
    }

    // Clicks the middle of a control of the dialog.
    static void ClickControl(const DialogWindow& dialog, uint16_t id)
    {
        win::RECT rect;
        win::GetWindowRect(dialog.ControlHandle(id), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    // Clicks the line of a list box of the dialog that reads the text.
    static void ClickListItem(const DialogWindow& dialog, uint16_t listId, const char* text)
    {
        const win::HWND list = dialog.ControlHandle(listId);
        const int32_t index =
            win::SendMessage(list, win::LB_FINDSTRINGEXACT, win::WPARAM(-1), win::LParamPointer(text).Value());
        ASSERT_GE(index, 0) << text;
        win::RECT item{};
        ASSERT_EQ(win::SendMessage(list, win::LB_GETITEMRECT, win::WPARAM(index), win::LParamPointer(&item).Value()),
                  win::LB_OKAY);
        win::POINT middle{int16_t((item.left + item.right) / 2), int16_t((item.top + item.bottom) / 2)};
        win::ClientToScreen(list, &middle);
        inject::Click(middle.x, middle.y);
    }
    // Clicks an edit of the dialog and types the text over what it holds.
    static void TypeInto(const DialogWindow& dialog, uint16_t id, const std::string& text)
    {
        ClickControl(dialog, id);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }

    // Moves the focus to the combo box and picks the entry, as a click on it in the dropped
    // list does: the choice changes and the dialog is told.
    static void ChooseEntry(const DialogWindow& dialog, uint16_t listId, int16_t entry)
    {
        const win::HWND list = dialog.ControlHandle(listId);
        win::SetFocus(list);
        win::SendMessage(list, win::CB_SETCURSEL, win::WPARAM(entry), 0);
        win::SendMessage(dialog.Handle(), win::WM_COMMAND, win::WPARAM(listId),
                         win::MAKELPARAM(win::WORD(list), win::CBN_SELCHANGE));
    }
    // The text a control of the dialog shows.
    static std::string ControlText(const DialogWindow& dialog, uint16_t id)
    {
        char text[100] = {};
        win::GetWindowText(dialog.ControlHandle(id), text, int16_t(sizeof text));
        return text;
    }
    // The screen, painted now, kept as "<name>.png" for a person to look at (see
    // KeptPictureFolder).
    static void KeepPicture(const char* name)
    {
        if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty()) {
            win::user::PaintAll();
            (void)win::user::CurrentScreen().SaveAsPng((keep / (std::string(name) + ".png")).string());
        }
    }

    PageSetupFields& Page() { return GetPageSetup(); }

    // A reviewed picture kept beside the tests.
    static std::filesystem::path Reviewed(const std::string& name)
    {
        return std::filesystem::path(__FILE__).parent_path() / "reviewed" / (name + ".png");
    }

    // The screen, painted now, against a reviewed picture at a coarse tolerance: both are
    // compared in blocks of 4 x 4 pixels, a block differs when its mean grey differs by more
    // than an eighth of the scale, and they match while at most one block in a hundred
    // differs. Antialiasing moves single pixels; a missing control, a wrong mode or a page
    // drawn elsewhere moves many. A failure leaves the screen as "<name>.new.png" beside the
    // reviewed one.
    static ::testing::AssertionResult ScreenMatchesReviewedPicture(const std::filesystem::path& reviewed)
    {
        win::user::PaintAll();
        return testsupport::ScreenPassesReviewedPicture(reviewed, [](const testsupport::ReviewedImage& kept) {
            const auto& screen = win::user::CurrentScreen();
            const auto grey = [](uint32_t pixel) {
                return int(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
            };
            constexpr int kBlock = 4;
            int blocks = 0;
            int differing = 0;
            for (int by = 0; by < kept.Height(); by += kBlock)
                for (int bx = 0; bx < kept.Width(); bx += kBlock) {
                    int sumNow = 0, sumKept = 0, n = 0;
                    for (int y = by; y < std::min(by + kBlock, kept.Height()); ++y)
                        for (int x = bx; x < std::min(bx + kBlock, kept.Width()); ++x) {
                            sumNow += grey(screen.PixelAt(x, y));
                            sumKept += grey(kept.At(x, y));
                            ++n;
                        }
                    ++blocks;
                    if (std::abs(sumNow - sumKept) > n * 255 / 8)
                        ++differing;
                }
            return differing * 100 > blocks
                       ? std::to_string(differing) + " of " + std::to_string(blocks) + " blocks differ"
                       : std::string();
        });
    }

    testsupport::TempDir temp;
    std::unique_ptr<RecordingFrame> frame;
    GeneralSettings general;
    std::vector<std::string> boxes;

private:
    win::MessageBoxHook previousHook_;
};

}  // namespace reportdialogtest
