// The Level Resources and Resource Leveling Status dialogs on a headless screen with the fake
// clock: the remembered choices, OK and Cancel, the batch recording, the status dialog's
// timer driving the run to its end, Stop, and a picture of each.
#include "resource/leveling/leveling_fixture.h"

#include "frame/services/frame_services.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "resource/dialogs/leveling_dialogs.h"
#include "draw/child_pane.h"
#include "support/dialog_test_helpers.h"

#include <memory>
#include <string>
#include <vector>

namespace leveltest {
namespace {

// Drives the leveling dialogs by sending them window commands on a headless screen, then checks
// the tasks, the remembered choices and what the service hooks received. The hooks are lambdas
// without captures, so what they see lands in the vectors and flags at namespace level, which
// SetUp empties for each test. The fixture puts its own StatusDialogHost in the leveling host
// cell. The two timer tests swap in a PicturedHost, whose Drive builds a PicturedStatus, runs it
// and copies its counters out before the dialog is destroyed.
struct Recorded {
    uint16_t nameId;
    int16_t kind;
    int16_t periodType;
    uint8_t allProjects;
    uint8_t resetDelays;
};
std::vector<Recorded> g_recorded;
std::vector<uint16_t> g_helpTopics;
bool g_recording = false;
// Answer of batchShouldPerform. With this false and g_recording true, OK must hand the command to
// the record hook and leave the tasks alone.
bool g_perform = true;

class LevelingDialogs : public LevelingFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the next line already uses ann.
        LevelingFixture::SetUp();
        ann->availability = 1.0;
        // From here timers follow the fake clock, so how often the status dialog updates does not
        // depend on the speed of the machine.
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
        frame = std::make_unique<testsupport::RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        GetFrameServices().showHelp = [](uint16_t topic) { g_helpTopics.push_back(topic); };
        GetFrameServices().batchShouldPerform = [] { return g_perform; };
        GetLevelingBatchHooks().isRecording = [] { return g_recording; };
        GetLevelingBatchHooks().record = [](uint16_t name, int16_t kind, int16_t period, uint8_t all, uint8_t reset) {
            g_recorded.push_back({name, kind, period, all, reset});
        };
        // The remembered choices outlive the dialog that stored them, so without this reset a test
        // that ends with OK would change what the next test's dialog opens with.
        RememberedLevelingChoices() = LevelingChoices{};
        g_recorded.clear();
        g_helpTopics.clear();
        g_recording = false;
        g_perform = true;
        host = std::make_unique<StatusDialogHost>(frame.get());
        LevelingHostCell() = host.get();
    }
    void TearDown() override
    {
        // The cell holds a plain pointer. It is emptied before the host goes, and also after a
        // timer test that left the address of its own local host here.
        LevelingHostCell() = nullptr;
        host.reset();
        GetLevelingBatchHooks() = LevelingBatchHooks{};
        // Takes the default of just this member from a temporary FrameServices, so services the
        // fixture did not touch keep their values.
        GetFrameServices().batchShouldPerform = FrameServices{}.batchShouldPerform;
        GetFrameServices().showHelp = FrameServices{}.showHelp;
        GetFrameServices().mainWindow = 0;
        // The frame goes after the host built on it and before the window system that its handle
        // belongs to.
        frame.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        LevelingFixture::TearDown();
    }
    // Delivers the command directly, so its effect can be checked on the next line without pumping
    // messages.
    static void Click(DialogWindow& dialog, int16_t id) { dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    void SavePicture(const std::string& name) { testsupport::SaveScreenPicture(temp_.Path(), name); }

    // Two one-day tasks on Ann: leveled, B waits for A.
    void TwoTasks()
    {
        a = AddWork("A", Day, ann);
        b = AddWork("B", Day, ann);
        ScheduleAll();
    }

    // Declared before host, so the host, which was given this frame, is also the first of the two
    // to be destroyed.
    std::unique_ptr<testsupport::RecordingFrame> frame;
    std::unique_ptr<StatusDialogHost> host;
    Task* a = nullptr;
    Task* b = nullptr;
};

TEST_F(LevelingDialogs, OpensWithCurrentProjectDayAndResetTicked)
{
    LevelResourcesDialog dialog(frame.get());
    ASSERT_EQ(dialog.TimeScale().GetCount(), 4);
    EXPECT_EQ(dialog.TimeScale().GetString(0), "Hour");
    EXPECT_EQ(dialog.TimeScale().GetString(3), "Month");
    // Index 1 is Day. The recording test below shows index 2 giving Week.
    EXPECT_EQ(dialog.TimeScale().GetSelection(), 1);
    EXPECT_TRUE(dialog.CurrentProject().isChecked());
    EXPECT_FALSE(dialog.AllProjects().isChecked());
    EXPECT_TRUE(dialog.ResetDelays().isChecked());
    dialog.Show(win::SW_SHOW);
    SavePicture("level-resources.png");
}

TEST_F(LevelingDialogs, OkLevelsAndTheNextOpeningShowsTheLastChoices)
{
    TwoTasks();
    {
        // The scope destroys the first dialog before the second is made, so the choices can only
        // come back from the remembered ones.
        LevelResourcesDialog dialog(frame.get());
        Click(dialog, int16_t(LevelingIds::kAllProjectsRadio));
        EXPECT_TRUE(dialog.AllProjects().isChecked());
        EXPECT_FALSE(dialog.CurrentProject().isChecked());
        // All three choices are moved off their defaults (index 1 to 0, current to all projects,
        // reset ticked to unticked), so the second dialog cannot pass by falling back to defaults.
        dialog.TimeScale().ChangeSelection(0);
        dialog.ResetDelays().SetCheck(0);
        Click(dialog, win::IDOK);
        EXPECT_TRUE(dialog.isEnded());
        EXPECT_EQ(dialog.Result(), win::IDOK);
    }
    EXPECT_EQ(b->remainingStart, Jan(6, 8));
    // The run must leave painting switched on again, whatever it did meanwhile.
    EXPECT_TRUE(IsPaintEnabled());
    EXPECT_NE(std::find(frame->codes.begin(), frame->codes.end(), 9), frame->codes.end());
    // isRecording answered false, so the record hook must not have been called.
    EXPECT_TRUE(g_recorded.empty());

    LevelResourcesDialog again(frame.get());
    EXPECT_EQ(again.TimeScale().GetSelection(), 0);
    EXPECT_TRUE(again.AllProjects().isChecked());
    EXPECT_FALSE(again.ResetDelays().isChecked());
}

TEST_F(LevelingDialogs, CancelChangesNoChoiceAndLevelsNothing)
{
    TwoTasks();
    LevelResourcesDialog dialog(frame.get());
    Click(dialog, int16_t(LevelingIds::kAllProjectsRadio));
    dialog.TimeScale().ChangeSelection(3);
    Click(dialog, win::IDCANCEL);
    // Cancel ends the dialog with 0, not with IDCANCEL.
    EXPECT_EQ(dialog.Result(), 0);
    // Both controls were changed before Cancel, yet the stored values are still the defaults:
    // choices are kept on OK only.
    EXPECT_EQ(RememberedLevelingChoices().allProjects, 0);
    EXPECT_EQ(RememberedLevelingChoices().timeScaleIndex, 1);
    EXPECT_EQ(b->delay, 0);
}

TEST_F(LevelingDialogs, RecordingWithoutPerformingRecordsTheCommandAndLevelsNothing)
{
    TwoTasks();
    g_recording = true;
    g_perform = false;
    LevelResourcesDialog dialog(frame.get());
    dialog.TimeScale().ChangeSelection(2);
    Click(dialog, win::IDOK);
    EXPECT_EQ(b->delay, 0);
    // An ASSERT, because the lines below index the first element.
    ASSERT_EQ(g_recorded.size(), 1u);
    EXPECT_EQ(g_recorded[0].nameId, 1338);
    EXPECT_EQ(g_recorded[0].kind, 17);
    EXPECT_EQ(g_recorded[0].periodType, LevelPeriod::Week);
    EXPECT_EQ(g_recorded[0].allProjects, 0);
    EXPECT_EQ(g_recorded[0].resetDelays, 1);
}

TEST_F(LevelingDialogs, HelpShowsEachDialogsTopic)
{
    LevelResourcesDialog dialog(frame.get());
    Click(dialog, int16_t(LevelingIds::kHelpButton));
    // A default run that is never driven is enough here, as only Help is pressed. Help must not
    // count as a request to stop.
    LevelingRun run;
    ResourceLevelingStatusDialog status(frame.get(), nullptr, run);
    Click(status, int16_t(LevelingIds::kHelpButton));
    EXPECT_FALSE(status.StopAsked());
    EXPECT_EQ(g_helpTopics, (std::vector<uint16_t>{6160, 6512}));
}

// The status dialog that takes a picture of itself when it first shows its dates.
class PicturedStatus final : public ResourceLevelingStatusDialog {
public:
    PicturedStatus(::Window* parent, LevelingRun& run, LevelingDialogs* test)
        : ResourceLevelingStatusDialog(parent, nullptr, run), test_(test)
    {}
    void ShowDates(DateTime start, DateTime finish, DateTime through) override
    {
        // The base class goes first, so the texts read below are already in the controls.
        ResourceLevelingStatusDialog::ShowDates(start, finish, through);
        ++shown;
        // Texts and picture come from the first update alone; later updates only raise the
        // counter.
        if (shown == 1) {
            startText = TextOf(LevelingIds::kStartDateText);
            throughText = TextOf(LevelingIds::kLeveledThroughText);
            // test_ serves as a switch here: the Stop test passes null and gets no picture.
            if (test_)
                testsupport::SaveScreenPicture(folder, "leveling-status.png");
        }
    }
    int shown = 0;
    std::string startText;
    std::string throughText;
    std::filesystem::path folder;

private:
    std::string TextOf(uint16_t id)
    {
        // Zero-filled, so a control without text gives an empty string. Text beyond 63 characters
        // would not fit.
        char text[64] = {};
        win::GetDlgItemText(Handle(), int16_t(id), text, int16_t(sizeof text));
        return text;
    }
    LevelingDialogs* test_;
};

class PicturedHost final : public LevelingHost {
public:
    PicturedHost(::Window* owner, LevelingDialogs* test, std::filesystem::path folder, bool stop)
        : owner_(owner), test_(test), folder_(std::move(folder)), stop_(stop)
    {}
    void Drive(LevelingRun& run) override
    {
        PicturedStatus dialog(owner_, run, test_);
        dialog.folder = folder_;
        // Posted rather than sent: the command waits in the queue until the dialog's Drive handles
        // messages, and so comes before the first slice.
        if (stop_)
            win::PostMessage(dialog.Handle(), win::WM_COMMAND, win::WPARAM(2), 0);
        dialog.Drive(run);
        // The dialog is local to this method, so its results are copied out for the test to read
        // after Level returns.
        shown = dialog.shown;
        slices = dialog.SlicesRun();
        startText = dialog.startText;
        throughText = dialog.throughText;
    }
    void RestartTimer() override {}
    void ShowDates(DateTime, DateTime, DateTime) override {}
    // Passed on for real, so that the IsPaintEnabled checks after a run mean something.
    void SetPainting(bool on) override { SetPaintEnabled(on); }
    int shown = 0;
    int32_t slices = 0;
    std::string startText;
    std::string throughText;

private:
    ::Window* owner_;
    LevelingDialogs* test_;
    std::filesystem::path folder_;
    bool stop_;
};

TEST_F(LevelingDialogs, TheStatusDialogsTimerRunsTheSlicesAndShowsTheDatesAtOnce)
{
    TwoTasks();
    PicturedHost pictured(frame.get(), this, temp_.Path(), false);
    LevelingHostCell() = &pictured;
    Level(LevelPeriod::Day);
    // Only a lower bound, as the number of slices a run needs is not part of what is tested.
    EXPECT_GE(pictured.slices, 1);
    EXPECT_EQ(pictured.shown, 1);  // the fake clock moves 10 ms a tick: no second update
    EXPECT_FALSE(pictured.startText.empty());
    EXPECT_FALSE(pictured.throughText.empty());
    EXPECT_EQ(b->remainingStart, Jan(6, 8));
    EXPECT_TRUE(IsPaintEnabled());
}

TEST_F(LevelingDialogs, StopEndsTheRunBeforeTheNextSlice)
{
    TwoTasks();
    PicturedHost stopping(frame.get(), nullptr, temp_.Path(), true);
    LevelingHostCell() = &stopping;
    Level(LevelPeriod::Day);
    // No slice ran, so B keeps a delay of 0 although it competes with A for Ann.
    EXPECT_EQ(stopping.slices, 0);
    EXPECT_EQ(b->delay, 0);
    EXPECT_TRUE(IsPaintEnabled());
    EXPECT_NE(std::find(frame->codes.begin(), frame->codes.end(), 100), frame->codes.end());
}

}  // namespace
}  // namespace leveltest
