// Closing the main frame: the exit walk's answers, and a setup library that cannot be saved,
// where the user chooses to try again, to exit without saving it, or to go on working.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "files/services/files_services.h"
#include "frame/setup_save_dialog.h"
#include "frame_world.h"

namespace {

using frametest::ClickDialogButton;
using frametest::FrameWorld;
using frametest::UserScript;

// The script and the record of one test: walkAnswers and savesThatFail are set by the test and
// steer the replaced services, while saveCalls and saveAsTypes are filled by them.
struct CloseJournal {
    std::deque<int16_t> walkAnswers;
    int saveCalls = 0;
    int savesThatFail = 0;
    std::vector<int16_t> saveAsTypes;
};

// The replaced services are lambdas without captures, so they reach the running test's record
// through this pointer. It is set only between SetUp and TearDown.
CloseJournal* journal = nullptr;

class QueryCloseTest : public FrameWorld {
protected:
    void SetUp() override
    {
        StartWorld(1024, 768);
        MakeFrame();
        journal = &record;
        FilesServices& files = GetFilesServices();
        files.exitWalk = [](win::HWND) {
            // With no answers scripted the walk is done at once, so the setup save tests go
            // straight to the saving.
            if (journal->walkAnswers.empty())
                return ExitWalkResult::Done;
            const int16_t answer = journal->walkAnswers.front();
            journal->walkAnswers.pop_front();
            return answer;
        };
        files.saveChangedSetupFiles = [](win::HWND) {
            ++journal->saveCalls;
            // The first savesThatFail calls fail and later ones succeed: with 1, call 1 gives 1 >
            // 1, false, and call 2 gives 2 > 1, true.
            return journal->saveCalls > journal->savesThatFail;
        };
        files.runSaveAsDialog = [](int16_t type, win::HWND) { journal->saveAsTypes.push_back(type); };
    }
    void TearDown() override
    {
        FilesServices& files = GetFilesServices();
        // The defaults go back before journal is cleared, so nothing that happens during
        // FrameWorld::TearDown can reach a lambda that would follow a null pointer.
        files.exitWalk = FilesServices{}.exitWalk;
        files.saveChangedSetupFiles = FilesServices{}.saveChangedSetupFiles;
        files.runSaveAsDialog = FilesServices{}.runSaveAsDialog;
        journal = nullptr;
        FrameWorld::TearDown();
    }

    CloseJournal record;
};

TEST_F(QueryCloseTest, WithoutTheFileLayerNothingIsAskedAndTheFrameCloses)
{
    GetFilesServices() = FilesServices{};
    EXPECT_TRUE(frame->PrepareToClose());
}

TEST_F(QueryCloseTest, TheWalkAsksForNamesUntilNothingIsLeftAndCancelKeepsTheProgramOpen)
{
    // Four answers lead to two dialogs: type 0 for the project and 1 for the table. The 7 opens
    // none and the walk is simply asked again. Only after Done are the setup files saved, once.
    record.walkAnswers = {ExitWalkResult::ProjectNeedsName, ExitWalkResult::TableNeedsName, 7, ExitWalkResult::Done};
    EXPECT_TRUE(frame->PrepareToClose());
    EXPECT_EQ(record.saveAsTypes, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(record.saveCalls, 1);

    // Cancelled ends the close before the saving, so saveCalls stays at the 1 from the first half.
    record.walkAnswers = {ExitWalkResult::ProjectNeedsName, ExitWalkResult::Cancelled};
    record.saveAsTypes.clear();
    EXPECT_FALSE(frame->PrepareToClose());
    EXPECT_EQ(record.saveAsTypes, (std::vector<int16_t>{0}));
    EXPECT_EQ(record.saveCalls, 1);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(QueryCloseTest, RetryAfterAFailedSetupSaveTriesAgain)
{
    record.savesThatFail = 1;
    UserScript script;
    // The click is scripted before PrepareToClose is called, because that call waits in the dialog
    // until a button is chosen.
    script.Then([] { ClickDialogButton(kSetupSaveRetry); });
    script.Start();
    EXPECT_TRUE(frame->PrepareToClose());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(record.saveCalls, 2);
}

TEST_F(QueryCloseTest, ExitWithoutSavingClosesWithTheLibraryUnsaved)
{
    // More failures than the test could use up, so only the user's choice can end the asking: save
    // 1 fails and is retried, save 2 fails and is given up.
    record.savesThatFail = 100;
    UserScript script;
    script.Then([] { ClickDialogButton(kSetupSaveRetry); }).Then([] {
        ClickDialogButton(kSetupSaveExitWithoutSaving);
    });
    script.Start();
    EXPECT_TRUE(frame->PrepareToClose());
    EXPECT_TRUE(script.Finished());
    // Asked once per failed save, never for ever.
    EXPECT_EQ(record.saveCalls, 2);
}

TEST_F(QueryCloseTest, CancelAfterAFailedSetupSaveKeepsTheProgramOpen)
{
    record.savesThatFail = 100;
    UserScript script;
    script.Then([] { ClickDialogButton(kSetupSaveCancel); });
    script.Start();
    // Through the close box: QueryClose refuses and the window stays.
    frame->Close();
    // Handles what the close left in the queue, so the checks see the window's final state.
    win::user::PumpUntilIdle();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(record.saveCalls, 1);
    EXPECT_TRUE(win::IsWindow(frame->Handle()));
    EXPECT_TRUE(frame->isVisible());
}

}  // namespace
