// The world the calendar dialogs run in during a test: a headless 1024 x 768 screen on the
// fake clock with today fixed at 14 January 2026, the main frame's change node, the brush
// table, an undo manager, a calendar library whose "Default" calendar is the one open
// project's, the model's prototypes and services, and message boxes answered (and recorded) by
// a hook.
//
// Modal dialogs are operated by a UserScript: each step runs from a timer once the dialog's
// loop has handled everything before it, so a step sees the screen as the user would, injects
// the user's next clicks and keys, and checks what they did.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/calendar_users.h"
#include "draw/child_pane.h"
#include "core/international_settings.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "draw/brush_table.h"
#include "files/services/files_services.h"
#include "gantt/services/time_axis_settings.h"
#include "frame/services/frame_services.h"
#include "model/data_record.h"
#include "platform/classlib/dialog_window.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/scheduler.h"
#include "model/services/model_services.h"
#include "model/task.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/dos_clock.h"
#include "platform/kernel/module_path.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "resource/resource_services_registration.h"
#include "resource/services/resource_services.h"
#include "support/dialog_test_helpers.h"
#include "support/project_tasks.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace caldialogtest {

namespace inject = win::user::inject;

using testsupport::RecordingFrame;

using testsupport::UserScript;

struct ShownBox {
    std::string text;
    win::HWND owner = 0;
};

class CalendarDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("KW6_HOME", (temp / "home").c_str(), 1);
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
        GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        ReleaseMemoryReserve();
        ASSERT_TRUE(InitMemoryReserve());
        undo = std::make_unique<UndoManager>(levels_, unlimited_);
        previousHook_ = win::SetMessageBoxHook([this](win::HWND owner, const char* text, const char*, win::UINT) {
            boxes.push_back({text ? text : "", owner});
            return int16_t(win::IDOK);
        });
        win::dosclock::UseFixedTime(2026, 1, 14, 9, 0);
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        frame = std::make_unique<RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        GetFrameServices().globalPreferences = &preferences;
        GetFrameServices().showHelp = [](uint16_t topic) { HelpTopics().push_back(topic); };
        HelpTopics().clear();
        frame->Show();
        CreateBrushTable();

        FilesServices& files = GetFilesServices();
        files.markSetupFileChanged = [](uint16_t bit) { ChangedSetupBits().push_back(bit); };
        files.markCalendarUsersChanged = [](const Calendar* calendar) { ToldUsers().push_back(calendar); };
        ChangedSetupBits().clear();
        ToldUsers().clear();

        defaultCalendar = library.Append(std::make_unique<Calendar>("Default"));
        DefaultCalendarCell() = defaultCalendar;
        RegisterModelServices();
        RegisterResourceServices();
        ASSERT_TRUE(CreatePrototypeRecords());
        OpenProjects() = &projects_;
        project = new Project();
        ASSERT_NE(project, nullptr);
        project->startDate = MakeDateTime(2026, 1, 5, 8, 0);  // a Monday
        project->projectName = "Plant";
        projects_.Add(project);
        win::user::PumpUntilIdle();
    }

    void TearDown() override
    {
        undo.reset();
        testsupport::FreeSheetTasks(*project);
        projects_.UnlinkWithoutUndo(project);
        delete project;
        OpenProjects() = nullptr;
        DestroyPrototypeRecords();
        DefaultCalendarCell() = nullptr;
        GetModelServices() = ModelServices{};
        GetResourceServices() = ResourceServices{};
        GetCalendarUserSources() = CalendarUserSources{};
        GetFilesServices() = FilesServices{};
        RegisterTimeAxisSettings(nullptr);
        GetTimeAxisSettings().calendar = nullptr;
        DestroyBrushTable();
        GetFrameServices().showHelp = FrameServices{}.showHelp;
        GetFrameServices().mainWindow = 0;
        GetFrameServices().globalPreferences = nullptr;
        frame.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        win::dosclock::UseRealTime();
        win::SetMessageBoxHook(previousHook_);
        ReleaseMemoryReserve();
        ::unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
    }

    static std::vector<uint16_t>& HelpTopics()
    {
        static std::vector<uint16_t> topics;
        return topics;
    }
    static std::vector<uint16_t>& ChangedSetupBits()
    {
        static std::vector<uint16_t> bits;
        return bits;
    }
    static std::vector<const Calendar*>& ToldUsers()
    {
        static std::vector<const Calendar*> calendars;
        return calendars;
    }

    // A task of the project with `minutes` of work, linked nowhere, built without undo.
    Task* AddTask(const char* name, int32_t minutes)
    {
        undo->Suspend();
        Task* task = new Task(project);
        project->AppendTask(task);
        task->taskName = name;
        task->taskNumber = ++lastNumber_;
        task->schedStart = task->remainingStart = task->linkStart = project->startDate;
        task->ownAssignment.SetTotalMinutes(minutes);
        task->schedFinish = task->schedStart;
        task->ResetCaches();
        undo->Resume();
        return task;
    }

    Calendar* AddCalendar(const char* name) { return library.Append(std::make_unique<Calendar>(name)); }

    // Screen points of canvas points of a window, and clicks there.
    static win::POINT ScreenPoint(const Window& window, Point where)
    {
        win::POINT p = window.ToWindowPoint(where);
        win::ClientToScreen(window.Handle(), &p);
        return p;
    }
    static Point Middle(const Rectangle& area)
    {
        return Point(int16_t(area.Left() + area.Width() / 2), int16_t(area.Bottom() + area.Height() / 2));
    }
    static void ClickAt(const Window& window, Point where)
    {
        const win::POINT p = ScreenPoint(window, where);
        inject::Click(int16_t(p.x), int16_t(p.y));
    }
    static void DoubleClickAt(const Window& window, Point where)
    {
        const win::POINT p = ScreenPoint(window, where);
        inject::DoubleClick(int16_t(p.x), int16_t(p.y));
    }
    static void Drag(const Window& window, Point from, Point to)
    {
        const win::POINT a = ScreenPoint(window, from);
        const win::POINT b = ScreenPoint(window, to);
        inject::ButtonDown(int16_t(a.x), int16_t(a.y));
        inject::MoveMouse(int16_t((a.x + b.x) / 2), int16_t((a.y + b.y) / 2));
        inject::MoveMouse(int16_t(b.x), int16_t(b.y));
        inject::ButtonUp(int16_t(b.x), int16_t(b.y));
    }
    // Clicks the middle of a dialog's control, as the user would.
    static void ClickControl(const DialogWindow& dialog, uint16_t id)
    {
        win::RECT rect;
        win::GetWindowRect(dialog.ControlHandle(id), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    static void DoubleClickControlAt(const DialogWindow& dialog, uint16_t id, int16_t dx, int16_t dy)
    {
        win::RECT rect;
        win::GetWindowRect(dialog.ControlHandle(id), &rect);
        inject::DoubleClick(int16_t(rect.left + dx), int16_t(rect.top + dy));
    }
    static void ClickControlAt(const DialogWindow& dialog, uint16_t id, int16_t dx, int16_t dy)
    {
        win::RECT rect;
        win::GetWindowRect(dialog.ControlHandle(id), &rect);
        inject::Click(int16_t(rect.left + dx), int16_t(rect.top + dy));
    }
    // Clicks an entry of a dialog's list box (scrolled to its top).
    static void ClickListEntry(const DialogWindow& dialog, uint16_t id, int16_t index)
    {
        const int16_t height = int16_t(win::SendMessage(dialog.ControlHandle(id), win::LB_GETITEMHEIGHT, 0, 0));
        ClickControlAt(dialog, id, 10, int16_t(1 + index * height + height / 2));
    }
    // Clicks into a dialog's edit, selects its whole text and types over it.
    static void TypeIntoControl(const DialogWindow& dialog, uint16_t id, const std::string& text)
    {
        ClickControl(dialog, id);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }
    static bool HasFocus(const DialogWindow& dialog, uint16_t id)
    {
        return win::GetFocus() == dialog.ControlHandle(id);
    }
    // Clicks the middle of a window (a button, a field, a check box).
    static void Click(const Window& window) { ClickAt(window, Middle(window.CanvasRect())); }
    // Clicks into an edit, selects its whole text and types over it.
    static void TypeInto(const Window& edit, const std::string& text)
    {
        Click(edit);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }

    // Saves the screen as a PNG in the test's folder and, when KW6_PNG_DIR is set, there too.
    std::string SaveScreen(const std::string& name)
    {
        return testsupport::SaveScreenPicture(temp.Path(), name).string();
    }
    static uint32_t PixelAt(const Window& window, Point where)
    {
        const win::POINT p = ScreenPoint(window, where);
        return win::user::CurrentScreen().PixelAt(int16_t(p.x), int16_t(p.y));
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const ShownBox& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

    testsupport::TempDir temp;
    GlobalPreferences preferences;
    std::unique_ptr<UndoManager> undo;
    std::unique_ptr<RecordingFrame> frame;
    CalendarLibrary library;
    Calendar* defaultCalendar = nullptr;
    Project* project = nullptr;
    std::vector<ShownBox> boxes;

private:
    int32_t levels_ = 10;
    uint8_t unlimited_ = 0;
    ProjectList projects_;
    win::MessageBoxHook previousHook_;
    int16_t lastNumber_ = 0;
};

}  // namespace caldialogtest
