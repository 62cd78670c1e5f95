// Open projects whose tasks can take the resources Ann and Bob, on a headless screen with the
// fake clock and a frame stand-in that records the change codes: what the small command
// dialogs act on. The dialogs are made modeless-style (constructed, then driven by commands
// sent to them) or run modally by a user script.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calendar/date_text.h"
#include "model/field_list.h"
#include "platform/classlib/dialog_window.h"
#include "frame/services/frame_services.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "resource/leveling/leveling_fixture.h"
#include "support/dialog_test_helpers.h"

namespace commanddialogs {

class CommandDialogsWorld : public leveltest::LevelingFixture {
protected:
    void SetUp() override
    {
        levels_ = 20;  // the undo history keeps the commands' groups
        LevelingFixture::SetUp();
        ASSERT_TRUE(CreateResourcePrototypes());
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
        LoadDateTimeNames();
        frame = std::make_unique<testsupport::RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        GetFrameServices().showHelp = [](uint16_t topic) { HelpTopics().push_back(topic); };
        HelpTopics().clear();
    }
    void TearDown() override
    {
        GetFrameServices().showHelp = FrameServices{}.showHelp;
        GetFrameServices().mainWindow = 0;
        frame.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        DestroyResourcePrototypes();
        LevelingFixture::TearDown();
    }
    static std::vector<uint16_t>& HelpTopics()
    {
        static std::vector<uint16_t> topics;
        return topics;
    }
    static void Click(DialogWindow& dialog, int16_t id) { dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    static std::string TextOf(DialogWindow& dialog, uint16_t id)
    {
        char text[300] = {};
        win::GetDlgItemText(dialog.Handle(), int16_t(id), text, int16_t(sizeof text));
        return text;
    }
    static void SetTextOf(DialogWindow& dialog, uint16_t id, const std::string& text)
    {
        win::SetDlgItemText(dialog.Handle(), int16_t(id), text.c_str());
    }
    int Told(int16_t code) const { return int(std::count(frame->codes.begin(), frame->codes.end(), code)); }
    void SavePicture(const std::string& name) { testsupport::SaveScreenPicture(temp_.Path(), name); }
    // Selects the task for the commands over the selected tasks, as a sheet does.
    static void SelectTask(Task& task)
    {
        task.marks |= 0x02;
        task.project->markFlags |= Project::kHasMarkedTasks;
    }
    static bool IsSelected(const Task& task) { return (task.marks & 0x02) != 0; }
    // The messages shown since the last ForgetMessages.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (std::size_t i = seenMessages_; i < boxes().size(); ++i)
            texts.push_back(boxes()[i].text);
        return texts;
    }
    void ForgetMessages() { seenMessages_ = boxes().size(); }

    std::unique_ptr<testsupport::RecordingFrame> frame;

private:
    std::size_t seenMessages_ = 0;
};

}  // namespace commanddialogs
