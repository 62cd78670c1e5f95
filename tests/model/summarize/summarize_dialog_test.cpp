// The Summarize Tasks dialog on a headless screen: its levels, the level it opens at, OK and
// Cancel.
#include "core/change_codes.h"
#include "model/dialogs/summarize_tasks_dialog.h"

#include "../model_test_support.h"
#include "core/change_node.h"
#include "draw/child_pane.h"
#include "frame/services/frame_services.h"
#include "model/project_list.h"
#include "model/summarize_tasks.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace modeltest;

namespace {

// Runs the Summarize Tasks dialog on a fake clock and a headless screen, with button clicks sent
// as WM_COMMAND messages. The frame window collects the codes of the changes broadcast to it,
// which shows whether a command changed anything. The window system has to run before the frame is
// created and until it is destroyed. The chosen level outlives the dialog, so SetUp puts it back
// to the default.
class RecordingFrame : public BroadcastWindow {
public:
    RecordingFrame() : BroadcastWindow("Corvelle 6") {}
    void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
    std::vector<int16_t> codes;
};

// Kept outside the fixture because the help callback captures nothing; SetUp empties it.
std::vector<uint16_t> helpTopics;

class SummarizeDialogTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(800, 600));
        frame = std::make_unique<RecordingFrame>();
        GetFrameServices().mainWindow = frame->Handle();
        helpTopics.clear();
        GetFrameServices().showHelp = [](uint16_t topic) { helpTopics.push_back(topic); };
        SetSummarizeLevel(kDefaultSummarizeLevel);
        a = AddTask("A");
        b = AddTask("B");
        manager().Suspend();
        // B goes below A so that A is a parent whose collapsing has something to hide.
        ASSERT_TRUE(project_->wbsOutline.Indent(&b->wbsNode));
        manager().Resume();
    }
    void TearDown() override
    {
        GetFrameServices().showHelp = FrameServices{}.showHelp;
        // The services must forget the window handle before the frame goes, and the frame must go
        // before the window system stops.
        GetFrameServices().mainWindow = 0;
        frame.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
        ModelFixture::TearDown();
    }
    void Click(SummarizeTasksDialog& dialog, int16_t id) { dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }

    std::unique_ptr<RecordingFrame> frame;
    Task* a = nullptr;
    Task* b = nullptr;
};

TEST_F(SummarizeDialogTest, OpensAtTheLastLevelWithTheTenLevels)
{
    {
        SummarizeTasksDialog dialog(frame.get(), false);
        ASSERT_EQ(dialog.LevelBox().GetCount(), 10);
        EXPECT_EQ(dialog.LevelBox().GetString(0), "1");
        EXPECT_EQ(dialog.LevelBox().GetString(9), "10");
        // The index is the level less one, so selection 9 is level 10.
        EXPECT_EQ(dialog.LevelBox().GetSelection(), 9);
        EXPECT_EQ(dialog.ChosenLevel(), 10);
        // Index 0 is level 1, the level of A, so OK collapses A.
        dialog.LevelBox().ChangeSelection(0);
        Click(dialog, win::IDOK);
        EXPECT_TRUE(dialog.isEnded());
        EXPECT_EQ(dialog.Result(), win::IDOK);
    }
    EXPECT_EQ(SummarizeLevel(), 1);
    EXPECT_EQ(a->wbsNode.collapsed, 1);
    EXPECT_FALSE(project_->IsSaved());
    EXPECT_NE(std::find(frame->codes.begin(), frame->codes.end(), change_codes::kTaskDataChanged), frame->codes.end());

    // The first dialog was closed by its scope, so the selection seen here comes from the level
    // remembered by OK.
    SummarizeTasksDialog again(frame.get(), false);
    EXPECT_EQ(again.LevelBox().GetSelection(), 0);
}

TEST_F(SummarizeDialogTest, CancelChangesNothing)
{
    // SetUp edited the project, so it is marked saved first; otherwise the check after the cancel
    // would prove nothing.
    project_->SetSaved(true);
    SummarizeTasksDialog dialog(frame.get(), true);
    dialog.LevelBox().ChangeSelection(0);
    Click(dialog, win::IDCANCEL);
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.Result(), win::IDCANCEL);
    EXPECT_EQ(SummarizeLevel(), 10);
    EXPECT_EQ(a->wbsNode.collapsed, 0);
    EXPECT_TRUE(project_->IsSaved());
    EXPECT_TRUE(frame->codes.empty());
}

TEST_F(SummarizeDialogTest, HelpShowsTheDialogsTopic)
{
    SummarizeTasksDialog dialog(frame.get(), false);
    dialog.HelpRequest(Event(dialog.Handle(), win::WM_KEYDOWN, 0x70, 0));
    ASSERT_EQ(helpTopics.size(), 1u);
    EXPECT_EQ(helpTopics[0], 2677);
}

}  // namespace
