// The Global Preferences dialog operated as a user would on the headless screen: the two
// numbers checked when the focus leaves them (refused entries go back to the value last
// taken), the undo choice, and OK storing every field, asking for the file handles, clearing
// the undo history when no steps are kept and telling the views.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calendar/date_text.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "frame/global_preferences_dialog.h"
#include "frame/services/frame_services.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/dos_files.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/controls.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

namespace ids = global_preferences_ids;
namespace inject = win::user::inject;
using testsupport::UserScript;

// A real dialog is driven by a script of steps that run while it is shown, and the stored settings
// are compared after it closes. Open makes the dialog, the test queues its steps, and Run starts
// the script and shows the dialog until a step ends it. The dialog works on the fixture's settings
// through the frame services and the registered axis settings, so a test sets its starting values
// before Open. The recording frame, the message box hook and the help list collect what the dialog
// reports to the outside.
class GlobalPreferencesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitMemoryReserve());
        GetFrameServices().generalSettings = &settings;
        GetFrameServices().globalPreferences = &preferences;
        RegisterTimeAxisSettings(&axis);
        undo = std::make_unique<UndoManager>(settings.undoLevels, settings.undoUnlimited);
        hook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            boxes.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
        // The fake clock is set before the window system starts and taken away after it has
        // stopped, so the system runs on one clock throughout.
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
        LoadDateTimeNames();
        frame = std::make_unique<testsupport::RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        // The function captures nothing and writes to a static list instead. That list outlives
        // the fixture, so it is cleared here for each test.
        GetFrameServices().showHelp = [](uint16_t topic) { HelpTopics().push_back(topic); };
        HelpTopics().clear();
        frame->Show();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The dialog was made on the frame and goes first, and both go while the window system is
        // still running.
        dialog.reset();
        frame.reset();
        // A newly made FrameServices supplies the initial showHelp, so the test's function does
        // not stay behind for later tests.
        GetFrameServices().showHelp = FrameServices{}.showHelp;
        GetFrameServices().mainWindow = 0;
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        win::SetMessageBoxHook(hook_);
        undo.reset();
        RegisterTimeAxisSettings(nullptr);
        GetFrameServices().generalSettings = nullptr;
        GetFrameServices().globalPreferences = nullptr;
        win::SetHandleCount(100);
        ReleaseMemoryReserve();
    }
    static std::vector<uint16_t>& HelpTopics()
    {
        static std::vector<uint16_t> topics;
        return topics;
    }

    GlobalPreferencesDialog& Open()
    {
        dialog = std::make_unique<GlobalPreferencesDialog>(frame.get(), frame.get());
        return *dialog;
    }
    // The script is started before Show, because Show returns only when the dialog has ended. One
    // step therefore has to close the dialog. Steps left over mean that it closed earlier than the
    // test expected.
    int16_t Run(UserScript& script)
    {
        script.Start();
        const int16_t result = dialog->Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return result;
    }
    void ClickControl(uint16_t id)
    {
        win::RECT rect;
        win::GetWindowRect(dialog->ControlHandle(id), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    // The click lands 5 pixels in from the left edge at mid height, not in the middle of the
    // control: for a box from (100, 40) to (220, 54) that is (105, 47).
    void ClickBox(uint16_t id)
    {
        win::RECT rect;
        win::GetWindowRect(dialog->ControlHandle(id), &rect);
        inject::Click(int16_t(rect.left + 5), int16_t((rect.top + rect.bottom) / 2));
    }
    // The click brings the focus, Home goes to the start and Shift+End selects to the end, so the
    // typed text replaces the old. Without the selection, 25 typed into a field holding 10 would
    // be mixed with the old digits.
    void TypeInto(uint16_t id, const std::string& text)
    {
        ClickControl(id);
        inject::PressKey(win::VK_HOME);
        inject::PressKey(win::VK_END, win::VK_SHIFT);
        inject::TypeText(text);
    }
    std::string TextOf(uint16_t id) const
    {
        char buffer[64] = {};
        win::GetWindowText(dialog->ControlHandle(id), buffer, int16_t(sizeof buffer));
        return buffer;
    }
    int16_t SelectionOf(uint16_t id) const
    {
        return int16_t(win::SendMessage(dialog->ControlHandle(id), win::CB_GETCURSEL, 0, 0));
    }
    // The index is set by message, without mouse or keys, and counts from 0 as in SelectionOf.
    void Select(uint16_t id, int16_t index)
    {
        win::SendMessage(dialog->ControlHandle(id), win::CB_SETCURSEL, win::WPARAM(index), 0);
    }
    bool Checked(uint16_t id) const { return win::SendMessage(dialog->ControlHandle(id), win::BM_GETCHECK, 0, 0) == 1; }
    bool Enabled(uint16_t id) const { return win::IsWindowEnabled(dialog->ControlHandle(id)) != 0; }
    // The frame records the codes it receives; the tests expect 43 after OK and none after Cancel.
    bool Told(int16_t code) const { return std::count(frame->codes.begin(), frame->codes.end(), code) > 0; }

    GeneralSettings settings;
    GlobalPreferences preferences;
    TimeAxisSettings axis;
    std::unique_ptr<UndoManager> undo;
    std::unique_ptr<testsupport::RecordingFrame> frame;
    std::unique_ptr<GlobalPreferencesDialog> dialog;
    std::vector<std::string> boxes;
    testsupport::TempDir temp;

private:
    win::MessageBoxHook hook_;
};

TEST_F(GlobalPreferencesDialogTest, OpensWithTheSettingsAndCancelChangesNothing)
{
    // The time scale, year start and week start count from 1 and their lists from 0, so 3, 4 and 1
    // are expected at indexes 2, 3 and 0. The date format's value is its index.
    preferences.defaultTimeScale = 3;
    preferences.dateFormat = kDateDayMonthYear;
    preferences.lockProjects = 1;
    axis.StartYearOn = 4;
    axis.StartWeekOn = 1;
    settings.openFiles = 120;
    Open();
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(TextOf(ids::Steps), "10");
        EXPECT_EQ(TextOf(ids::LockedFiles), "120");
        EXPECT_TRUE(Checked(ids::Limited));
        EXPECT_FALSE(Checked(ids::Unlimited));
        EXPECT_TRUE(Enabled(ids::Steps));
        EXPECT_EQ(SelectionOf(ids::DefaultTimeScale), 2);
        EXPECT_EQ(SelectionOf(ids::DateFormat), 1);
        EXPECT_EQ(SelectionOf(ids::TimeFormat), 0);
        EXPECT_EQ(SelectionOf(ids::FiscalYearStart), 3);
        EXPECT_EQ(SelectionOf(ids::WeekStart), 0);
        EXPECT_TRUE(Checked(ids::LockProjects));
        EXPECT_FALSE(Checked(ids::TimeWithDate));
        testsupport::SaveScreenPicture(temp.Path(), "global_preferences_dialog.png");
        // The list and the box are changed but not stored, so that Cancel has something to throw
        // away.
        Select(ids::DateFormat, 2);
        ClickBox(ids::TimeWithDate);
    });
    script.Then([&] { ClickControl(win::IDCANCEL); });
    EXPECT_EQ(Run(script), win::IDCANCEL);
    EXPECT_EQ(preferences.dateFormat, kDateDayMonthYear);
    EXPECT_EQ(preferences.timeWithDate, 0);
    EXPECT_EQ(settings.preferencesSaved, 1);
    EXPECT_FALSE(Told(43));
}

struct FieldCase {
    uint16_t field;
    const char* typed;
    const char* shown;    // after the focus left the field
    const char* message;  // "" when taken
};

TEST_F(GlobalPreferencesDialogTest, TheNumbersAreCheckedWhenTheFocusLeavesThem)
{
    // The order of the rows matters, since a refused entry goes back to the value last taken. The
    // refused steps rows show the initial 10 because they come before 25; placed after it they
    // would show 25. The number 70000 does not fit in 16 bits and is refused as no integer, while
    // 256 is read as a number and is then too large.
    const FieldCase cases[] = {
        {ids::Steps, "-1", "10", "This value can't be negative."},
        {ids::Steps, "many", "10", "The value \"many\" is not an integer."},
        {ids::Steps, "25", "25", ""},
        {ids::LockedFiles, "256", "100", "The value is too large."},
        {ids::LockedFiles, "-3", "100", "This value can't be negative."},
        {ids::LockedFiles, "70000", "100", "The value \"70000\" is not an integer."},
        {ids::LockedFiles, "255", "255", ""},
    };
    Open();
    UserScript script;
    for (const FieldCase& c : cases) {
        // The row is copied into the step, which runs long after the loop has moved on. Typing and
        // checking are separate steps, so that the input injected by the first has been handled
        // before the second looks at the field.
        script.Then([&, c] {
            boxes.clear();
            TypeInto(c.field, c.typed);
            // The focus moves on to the other number.
            ClickControl(c.field == ids::Steps ? ids::LockedFiles : ids::Steps);
        });
        script.Then([&, c] {
            SCOPED_TRACE(std::string(c.typed));
            EXPECT_EQ(TextOf(c.field), c.shown);
            EXPECT_EQ(boxes, std::string(c.message).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.message});
        });
    }
    script.Then([&] { ClickControl(win::IDOK); });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_EQ(settings.undoLevels, 25);
    EXPECT_EQ(settings.openFiles, 255);
    EXPECT_EQ(win::HandleCount(), 255u);
}

TEST_F(GlobalPreferencesDialogTest, ARefusedEntryStopsOK)
{
    Open();
    UserScript script;
    script.Then([&] {
        // Clicking OK takes the focus from the field, so the entry is checked at that moment. The
        // refusal shows one message and leaves the dialog open, which is why the next step has to
        // cancel.
        TypeInto(ids::LockedFiles, "256");
        ClickControl(win::IDOK);
    });
    script.Then([&] {
        EXPECT_EQ(boxes, std::vector<std::string>{"The value is too large."});
        EXPECT_FALSE(dialog->isEnded());
        ClickControl(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), win::IDCANCEL);
    EXPECT_EQ(settings.openFiles, 100);
}

TEST_F(GlobalPreferencesDialogTest, UnlimitedAndBackShowsTheLastValidSteps)
{
    Open();
    UserScript script;
    script.Then([&] {
        // The click on Unlimited takes the focus away, so 4 is accepted before the field is
        // disabled. It is the dialog's last valid number and comes back with Limited, but OK while
        // unlimited does not store it, and the settings keep 10.
        TypeInto(ids::Steps, "4");
        ClickBox(ids::Unlimited);
    });
    script.Then([&] {
        EXPECT_TRUE(Checked(ids::Unlimited));
        EXPECT_FALSE(Checked(ids::Limited));
        EXPECT_FALSE(Enabled(ids::Steps));
        ClickBox(ids::Limited);
    });
    script.Then([&] {
        EXPECT_TRUE(Enabled(ids::Steps));
        EXPECT_EQ(TextOf(ids::Steps), "4");
        ClickBox(ids::Unlimited);
    });
    script.Then([&] { ClickControl(win::IDOK); });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_EQ(settings.undoUnlimited, 1);
    EXPECT_EQ(settings.undoLevels, 10) << "the levels stay as they were while unlimited";
}

TEST_F(GlobalPreferencesDialogTest, OKStoresEveryFieldAndZeroStepsClearTheUndoHistory)
{
    // An open group gives the undo manager a history of one, so the count of 0 after OK shows that
    // it was cleared.
    ASSERT_TRUE(undo->OpenGroup("Edit", 9));
    ASSERT_EQ(undo->GroupCount(), 1);
    Open();
    UserScript script;
    script.Then([&] {
        // The lists that count from 0 are stored from 1: index 0 becomes time scale 1, year start
        // 6 becomes 7 and week start 1 becomes 2.
        Select(ids::DefaultTimeScale, 0);
        Select(ids::DateFormat, 2);
        Select(ids::TimeFormat, 1);
        Select(ids::FiscalYearStart, 6);
        Select(ids::WeekStart, 1);
        ClickBox(ids::TimeWithDate);
    });
    script.Then([&] { ClickBox(ids::CumulateParents); });
    // Locking is on by default, so this one click turns it off and 0 is expected.
    script.Then([&] { ClickBox(ids::LockProjects); });
    script.Then([&] {
        // Zero is not negative and passes the check made when OK takes the focus, so typing and
        // confirming fit in one step.
        TypeInto(ids::Steps, "0");
        ClickControl(win::IDOK);
    });
    EXPECT_EQ(Run(script), win::IDOK);
    EXPECT_EQ(preferences.defaultTimeScale, 1);
    EXPECT_EQ(preferences.dateFormat, kDateYearMonthDay);
    EXPECT_EQ(preferences.timeFormat, kTime24Hour);
    EXPECT_EQ(axis.StartYearOn, 7);
    EXPECT_EQ(axis.StartWeekOn, 2);
    EXPECT_EQ(preferences.timeWithDate, 1);
    EXPECT_EQ(preferences.cumulateParents, 1);
    EXPECT_EQ(preferences.lockProjects, 0);
    EXPECT_EQ(settings.undoLevels, 0);
    EXPECT_EQ(settings.undoUnlimited, 0);
    EXPECT_EQ(undo->GroupCount(), 0);
    // The flag is 1 until OK changes the preferences; the Cancel test expects it still at 1.
    EXPECT_EQ(settings.preferencesSaved, 0);
    EXPECT_TRUE(Told(43));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GlobalPreferencesDialogTest, HelpShowsTopic2877)
{
    Open();
    UserScript script;
    script.Then([&] { ClickControl(ids::HelpButton); });
    // Help leaves the dialog open, so a further step is needed to end it and let Run return.
    script.Then([&] { ClickControl(win::IDCANCEL); });
    Run(script);
    EXPECT_EQ(HelpTopics(), std::vector<uint16_t>{2877});
}

}  // namespace
