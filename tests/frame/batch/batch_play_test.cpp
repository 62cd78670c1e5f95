// Playing a batch on the fake clock: slices of 200 ms from the play window's 10 ms timer, Stop,
// the play settings, the dialog's states and captions, and what each kind of command does.
#include "batch_world.h"

#include <functional>

#include "core/change_codes.h"
#include "core/res_message.h"
#include "files/project_file.h"
#include "frame/batch_processing_dialog.h"
#include "frame/main_frame.h"
#include "frame/services/frame_services.h"
#include "frame/view_world.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "platform/kernel/clock.h"
#include "report/services/page_setup_services.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

namespace batchtest {
namespace {

namespace ids = BatchDialogIds;

// A command that notes when it played, does what the test asks and takes the time it is given.
class TimedCommand final : public BatchCommand {
public:
    // The kind is there because the base class wants one; Play is overridden, so no task is looked
    // up. The command keeps a reference to the caller's vector, which must therefore live for as
    // long as the command may be played.
    TimedCommand(std::string name, uint32_t ms, std::vector<uint32_t>& played, std::function<void()> action = {})
        : BatchCommand(batch_kinds::SetActiveTask, std::move(name)), ms_(ms), played_(played),
          action_(std::move(action))
    {}
    void Play() const override
    {
        // The time is noted before the clock moves, so an entry is the start of its command. The
        // clock moves last, which lets the action see the time at which the command began.
        played_.push_back(win::GetTickCount());
        // Calling an empty std::function throws, and most of the commands in these tests are made
        // without an action.
        if (action_)
            action_();
        win::clock::AdvanceFakeClock(ms_);
    }

protected:
    // These commands are never saved or opened here, so reading and writing a record just report
    // success.
    bool ReadRecord(BatchFileReader&) override { return true; }
    bool WriteRecord(BatchFileWriter&) const override { return true; }

private:
    uint32_t ms_;
    std::vector<uint32_t>& played_;
    std::function<void()> action_;
};

// The play window's side of a slice, counted.
struct CountingView final : BatchPlayView {
    void ShowCurrent(int16_t index) override { shown.push_back(index); }
    void RestartTimer() override { ++restarts; }
    std::vector<int16_t> shown;
    int restarts = 0;
};

// The tests fill the program's batch with timed commands and then play it through the dialog, or
// slice by slice without one. Time moves on the fake clock, so the ticks collected in played can
// be compared exactly.
class BatchPlayTest : public BatchFrameWorld {
protected:
    void SetUp() override { BatchFrameWorld::SetUp(); }
    void TearDown() override
    {
        // The listener was built on the frame and has to go before the frame's world is torn down.
        listener.reset();
        ViewWorld::TearDown();
    }
    void AddTimed(const std::string& name, uint32_t ms, std::function<void()> action = {})
    {
        EXPECT_TRUE(Batch().AddCommand(std::make_unique<TimedCommand>(name, ms, played, std::move(action))));
    }
    BatchProcessingDialog& Dialog()
    {
        BatchProcessingDialog* dialog = OpenBatchProcessingDialog(*frame);
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // SendEvent delivers the message at once, so a click on Play comes back when the whole play is
    // over and the lines after it can check the result.
    static void Click(DialogWindow& dialog, uint16_t id) { dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    static bool Enabled(BatchProcessingDialog& dialog, uint16_t id) { return win::IsWindowEnabled(dialog.ControlHandle(id)); }
    // Kept out of SetUp so that a test can start listening after the dialog is open and hear just
    // the codes of the play.
    void Listen() { listener = std::make_unique<Listener>(frame.get()); }

    std::vector<uint32_t> played;
    std::unique_ptr<Listener> listener;
};

struct SliceCase {
    uint32_t commandMs;
    int commands;
    // The number of commands expected in each slice; its length is the number of slices.
    std::vector<int> perSlice;
};

TEST_F(BatchPlayTest, ASlicePlaysUntil200MillisecondsHavePassedAndAtLeastOneCommand)
{
    const std::vector<SliceCase> cases = {
        {250, 3, {1, 1, 1}},     // each longer than a slice: one per tick
        {200, 2, {1, 1}},        // the test comes before each command
        {50, 6, {4, 2}},         // 0, 50, 100, 150 ms, then 200 ms have passed
        {0, 5, {5}},             // quick commands all in one slice
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.commandMs);
        // The cases share one batch, so the commands and times of the case before are removed
        // first.
        Batch().DeleteAll();
        played.clear();
        for (int i = 0; i < c.commands; ++i)
            AddTimed("c" + std::to_string(i), c.commandMs);
        CountingView view;
        // PlaySlice is driven here without a dialog, so the test sets by hand the state a play
        // needs: the window to report to, the playing flag and the position of the first command.
        Batch().playWindow = &view;
        Batch().playing = 1;
        Batch().playPosition = 0;
        std::vector<int> perSlice;
        bool more = true;
        // The limit of ten ends the loop if PlaySlice never reports the end, so that the case
        // fails instead of hanging.
        while (more && perSlice.size() < 10) {
            const std::size_t before = played.size();
            // The result says whether commands remain. It turns false in the slice that plays the
            // last command: six commands of 50 ms give 4 and 2, with no empty third slice.
            more = Batch().PlaySlice();
            perSlice.push_back(int(played.size() - before));
        }
        EXPECT_EQ(perSlice, c.perSlice);
        // The timer is restarted once in every slice, the last one included.
        EXPECT_EQ(view.restarts, int(c.perSlice.size()));
        EXPECT_EQ(Batch().current, nullptr) << "the play is over";
        EXPECT_EQ(Batch().playPosition, c.commands);
        // The view is local to this pass of the loop, so the batch must let go of it before it is
        // destroyed.
        Batch().playWindow = nullptr;
        Batch().playing = 0;
    }
}

TEST_F(BatchPlayTest, CommandsLongerThanASlicePlayOnePerTickToTheEnd)
{
    // Declared before the commands because their actions capture it by reference. It is set once
    // the dialog opens, which is before any of them runs.
    BatchProcessingDialog* dialog = nullptr;
    std::vector<std::string> shown;
    for (const char* name : {"first", "second", "third"})
        AddTimed(name, 250, [&] {
            // The text is read while the command runs, so the window must already show a command's
            // name when its Play begins.
            shown.push_back(CurrentBatchProcessingDialog()->PlayWindow()->ShownText());
            EXPECT_FALSE(dialog->isEnabled()) << "the play window is the first modal dialog";
            EXPECT_EQ(dialog->GetText(), "Batch Processing (Play)");
            EXPECT_TRUE(Enabled(*dialog, ids::kStop));
            EXPECT_FALSE(Enabled(*dialog, ids::kPlay));
            EXPECT_FALSE(MessagesSuppressed()) << "errors are displayed";
        });
    dialog = &Dialog();
    Listen();
    Click(*dialog, ids::kPlay);
    ASSERT_EQ(played.size(), 3u);
    // Each command waits for the next tick: 250 ms of its own and the 10 ms timer.
    EXPECT_EQ(played[1] - played[0], 260u);
    EXPECT_EQ(played[2] - played[1], 260u);
    EXPECT_EQ(shown, (std::vector<std::string>{" first", " second", " third"}));
    // Idle again.
    EXPECT_EQ(dialog->GetText(), "Batch Processing");
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(Enabled(*dialog, ids::kPlay));
    EXPECT_TRUE(Enabled(*dialog, ids::kRecord));
    EXPECT_FALSE(Enabled(*dialog, ids::kStop));
    EXPECT_EQ(Batch().playing, 0);
    // At the end of a play through the dialog the position returns to 0, whereas the slices driven
    // by hand above leave it at the number of commands.
    EXPECT_EQ(Batch().playPosition, 0);
    EXPECT_EQ(Batch().playWindow, nullptr);
    EXPECT_EQ(GetFrameServices().batchPlayWindow, nullptr);
    // No line stays selected once the play is over.
    EXPECT_EQ(dialog->Commands().GetSelection(), -1);
    EXPECT_TRUE(listener->Heard(change_codes::kChartTimeAxisMoved)) << "the Gantt chart's refresh";
}

TEST_F(BatchPlayTest, StopEndsThePlayBeforeTheNextCommandAndTheNextPlayStartsAtTheFirst)
{
    int plays = 0;
    AddTimed("first", 10, [&] {
        // The action asks for the stop on its first run only, so the second play can go through to
        // the end.
        if (plays++ == 0) {
            BatchPlayWindow* window = CurrentBatchProcessingDialog()->PlayWindow();
            // The request is made from inside a running command. That command still finishes, and
            // the flag is looked at before the next one: just 10 of the slice's 200 ms have
            // passed, so it is not the time that ends the play.
            window->SendEvent(win::WM_COMMAND, ids::kPlayStop, 0);
            EXPECT_TRUE(window->StopRequested());
        }
    });
    AddTimed("second", 10);
    AddTimed("third", 10);
    BatchProcessingDialog& dialog = Dialog();
    Click(dialog, ids::kPlay);
    EXPECT_EQ(played.size(), 1u) << "stopped within the slice";
    EXPECT_EQ(Batch().playPosition, 0);
    EXPECT_EQ(Batch().current, nullptr);
    played.clear();
    Click(dialog, ids::kPlay);
    EXPECT_EQ(played.size(), 3u) << "the next play runs from the first command";
    EXPECT_EQ(plays, 2);
}

TEST_F(BatchPlayTest, AnEmptyBatchEndsAtTheFirstTickAndOnlyRefreshesTheView)
{
    BatchProcessingDialog& dialog = Dialog();
    EXPECT_FALSE(Enabled(dialog, ids::kPlay)) << "nothing to play";
    EXPECT_EQ(dialog.Commands().GetCount(), 1) << "the empty line alone";
    Listen();
    const uint32_t before = win::GetTickCount();
    // Called directly because the Play button is disabled for an empty batch and a click could not
    // start this case.
    dialog.Play();
    EXPECT_EQ(win::GetTickCount() - before, 10u) << "one tick";
    // The whole list of codes is compared, so a second broadcast of any sort would fail the test
    // too.
    EXPECT_EQ(listener->codes, (std::vector<int16_t>{change_codes::kChartTimeAxisMoved}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BatchPlayTest, WithIgnoreErrorsNoMessageShowsAndWithDisplayErrorsItDoes)
{
    // Both commands take no time and share a slice, so the second one shows that a message raised
    // in the first does not end the play.
    AddTimed("failing", 0, [] { ShowError(1504); });
    AddTimed("after", 0);
    BatchProcessingDialog& dialog = Dialog();
    Click(dialog, ids::kIgnoreErrors);
    EXPECT_EQ(Batch().ignoreErrors, 1);
    Click(dialog, ids::kPlay);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(MessagesSuppressed()) << "only while the play runs";

    Click(dialog, ids::kDisplayErrors);
    EXPECT_EQ(Batch().ignoreErrors, 0);
    played.clear();
    // The same batch is played again with just the error setting changed, so the one box below is
    // due to that setting.
    Click(dialog, ids::kPlay);
    EXPECT_EQ(played.size(), 2u) << "the play goes on after the message";
    ASSERT_EQ(boxes.size(), 1u);
}

TEST_F(BatchPlayTest, ABatchOpeningAProjectWhoseTableIsMissingPlaysToTheEndWithoutABox)
{
    // A project file that names a resource table no longer on disk.
    const std::string path = (Folder() / "QUAY.KWP").string();
    {
        // The block destroys this project before the play, so the one opened later comes from the
        // file.
        Project written;
        written.projectName = "Quay";
        ResourceTable& table = *ResourceTable::Global();
        // The project file stores the name of the table it was saved with. Giving the table in use
        // a name that was never written to disk, for the time of the save, makes a file that
        // points to a missing table.
        table.SetFileName((Folder() / "GONE.KWT").string().c_str());
        ASSERT_EQ(SaveProjectFile(path.c_str(), written, table, true), 0);
        // The file is closed before the play opens the same path.
        written.file.Close();
        table.SetFileName("");
    }
    EXPECT_TRUE(Batch().AddCommand(std::make_unique<OpenFileCommand>(batch_kinds::OpenProject, "Open Project", path, 0)));
    AddTimed("after", 0);
    BatchProcessingDialog& dialog = Dialog();
    Click(dialog, ids::kIgnoreErrors);
    ASSERT_EQ(Batch().ignoreErrors, 1);
    Click(dialog, ids::kPlay);
    EXPECT_TRUE(boxes.empty()) << "no question stopped the unattended play";
    // Only timed commands note themselves in played, so the open command is not part of this
    // count.
    EXPECT_EQ(played.size(), 1u) << "the command after the open played too";
    EXPECT_EQ(dialog.GetText(), "Batch Processing") << "the play is over";
    ProjectList* open = OpenProjects();
    ASSERT_NE(open->active, nullptr);
    EXPECT_STREQ(open->active->projectName.Text(), "Quay");
    EXPECT_FALSE(open->active->IsSaved()) << "it now names the table in use";
    // Closed by hand before the second play opens the same path again.
    open->active->file.Close();

    // Played with errors displayed, the same open asks whether to go on.
    Click(dialog, ids::kDisplayErrors);
    played.clear();
    Click(dialog, ids::kPlay);
    // The first play left no boxes, so exactly one means that the question came from this play.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("cannot be retrieved"), std::string::npos) << boxes[0].text;
    // A project from either play may still be in the list, so the whole list is walked to close
    // the files.
    for (Project* p = open->first; p; p = p->next)
        p->file.Close();
}

TEST_F(BatchPlayTest, AModalDialogOfAPlayedCommandDisablesThePlayWindowUntilItCloses)
{
    BatchProcessingDialog* dialog = nullptr;
    AddTimed("with a dialog", 0, [&] {
        BatchPlayWindow* window = dialog->PlayWindow();
        EXPECT_TRUE(window->isEnabled());
        {
            // The block sets the lifetime of the inner dialog: building it disables the play
            // window, and its end enables the window again. The template of the play window is
            // simply reused.
            StandardDialog inner(frame.get(), ids::kPlayWindow);
            EXPECT_FALSE(window->isEnabled());
            // The batch dialog was disabled by the play window already and must stay so while a
            // further dialog lies on top.
            EXPECT_FALSE(dialog->isEnabled());
        }
        EXPECT_TRUE(window->isEnabled());
    });
    dialog = &Dialog();
    Click(*dialog, ids::kPlay);
    EXPECT_EQ(played.size(), 1u);
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(BatchPlayTest, CloseWhileRecordingEndsTheRecordingAndTheBatchStays)
{
    AddTimed("kept", 0);
    BatchProcessingDialog& dialog = Dialog();
    Click(dialog, ids::kRecord);
    EXPECT_EQ(Batch().recording, 1);
    EXPECT_EQ(dialog.GetText(), "Batch Processing (Record)");
    EXPECT_FALSE(Enabled(dialog, ids::kDelete));
    EXPECT_FALSE(Enabled(dialog, ids::kPlay));
    EXPECT_TRUE(Enabled(dialog, ids::kStop));
    EXPECT_FALSE(ItemEnabled(226)) << "one dialog at a time";
    // Close ends the recording at once, but the dialog is destroyed later through the message
    // queue. The recording flag can be checked straight away; the dialog's absence only after the
    // pump.
    Click(dialog, ids::kClose);
    EXPECT_EQ(Batch().recording, 0);
    win::user::PumpUntilIdle();
    EXPECT_EQ(CurrentBatchProcessingDialog(), nullptr) << "the frame destroyed it on 632";
    EXPECT_EQ(GetFrameServices().batchProcessingDialog, nullptr);
    EXPECT_TRUE(ItemEnabled(226));
    Choose(226);
    ASSERT_NE(CurrentBatchProcessingDialog(), nullptr);
    // One command kept and the empty last line make two entries. The dialog is a new one, so the
    // command must have survived in the batch, not in the dialog.
    EXPECT_EQ(CurrentBatchProcessingDialog()->Commands().GetCount(), 2);
    EXPECT_EQ(CurrentBatchProcessingDialog()->GetText(), "Batch Processing");
}

TEST_F(BatchPlayTest, EscapeClosesTheModelessDialogAsCloseDoes)
{
    AddTimed("kept", 0);
    MakeApp();  // the loop that hands the dialog its keys, as the program's does
    BatchProcessingDialog& dialog = Dialog();
    Click(dialog, ids::kRecord);
    // The key goes to the control with the focus, so the focus is put on a control of this dialog.
    // Stop is one that is enabled during a recording.
    win::SetFocus(dialog.ControlHandle(ids::kStop));
    frametest::inject::PressKey(win::VK_ESCAPE);
    // Pumping through the application's own loop matters here, since it is that loop which passes
    // the key on to a modeless dialog.
    PumpThroughTheApp();
    EXPECT_EQ(Batch().recording, 0) << "the recording ends as with Close";
    EXPECT_EQ(CurrentBatchProcessingDialog(), nullptr);
    EXPECT_TRUE(ItemEnabled(226));
    EXPECT_EQ(Batch().Count(), 1);
}

TEST_F(BatchPlayTest, TheCloseBatchDialogChangeCodeClosesTheDialogAndKeepsTheBatch)
{
    AddTimed("kept", 0);
    Dialog();
    ASSERT_NE(CurrentBatchProcessingDialog(), nullptr);
    // The dialog is closed from outside by a broadcast, with no button pressed. As with Close, it
    // is gone after the queue has been emptied.
    BroadcastFromRoot(change_codes::kCloseBatchDialog, -1);
    win::user::PumpUntilIdle();
    EXPECT_EQ(CurrentBatchProcessingDialog(), nullptr);
    EXPECT_EQ(GetFrameServices().batchProcessingDialog, nullptr);
    EXPECT_TRUE(ItemEnabled(226));
    Choose(226);
    ASSERT_NE(CurrentBatchProcessingDialog(), nullptr);
    EXPECT_EQ(CurrentBatchProcessingDialog()->Commands().GetCount(), 2) << "the command and the empty last line";
}

TEST_F(BatchPlayTest, DeleteTakesTheSelectedCommandAndDoesNothingOnTheEmptyLine)
{
    AddTimed("one", 0);
    AddTimed("two", 0);
    BatchProcessingDialog& dialog = Dialog();
    // The pointer is taken before the deletion. Finding the same object at index 0 afterwards
    // shows that the first command was removed and the second moved up.
    BatchCommand* second = Batch().CommandAt(1);
    dialog.Commands().ChangeSelection(2);
    Click(dialog, ids::kDelete);
    EXPECT_EQ(Batch().Count(), 2) << "the empty line";
    dialog.Commands().ChangeSelection(0);
    Click(dialog, ids::kDelete);
    EXPECT_EQ(Batch().Count(), 1);
    EXPECT_EQ(Batch().CommandAt(0), second);
    // One command is left, and the empty line still follows it.
    EXPECT_EQ(dialog.Commands().GetCount(), 2);
}

}  // namespace
}  // namespace batchtest
