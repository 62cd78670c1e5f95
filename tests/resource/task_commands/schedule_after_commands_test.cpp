// Every command over tasks leaves the schedule current when it returns: no test here runs the
// scheduler itself. The dates and critical marks after each command are those of a schedule
// made from nothing, no task is left marked for the next run, and the views hear the command's
// code only once the schedule is current. Undo and Redo, ending as the program ends them, do
// the same.
#include "dialog_fixture.h"

#include "model/dialogs/pert_analysis_dialog.h"
#include "model/dialogs/renumber_dialog.h"
#include "model/edit_commit.h"
#include "resource/dialogs/update_progress_dialog.h"
#include "resource/distribution_settings.h"

#include <functional>

namespace commandtest {
namespace {

using schedtest::ListedTasks;
using schedtest::OutcomesOf;
using schedtest::TaskOutcome;

// A node of the change tree that notes, for every code it hears, whether the project still
// waited for a run at that moment.
class ScheduleWitness : public ChangeNode {
public:
    explicit ScheduleWitness(const Project& project) : ChangeNode(nullptr), project_(project) {}
    void Notify(const ChangeRecord& record) override
    {
        heard.push_back(record.code);
        staleWhenHeard = staleWhenHeard || project_.NeedsSchedule();
    }
    std::vector<int16_t> heard;
    bool staleWhenHeard = false;

private:
    const Project& project_;
};

struct CommandCase {
    const char* name;
    std::function<void()> run;  // the command as the main frame runs it
    int16_t code;               // what the views hear after it
    bool moves;                 // the command changes dates or critical marks
};

class ScheduleAfterCommandsTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        BuildProject();
        GetDistributionSettings().updateProgressMethod = 1;
    }
    void TearDown() override
    {
        manager().SetChangeBroadcast(nullptr);
        DialogFixture::TearDown();
    }

    std::vector<CommandCase> Commands()
    {
        using namespace change_codes;
        return {
            // F, alone, waits until the project's end.
            {"Set to ALAP", [this] { RunOption({f}, TaskOptionCommand::SetAlap); }, kTaskDataChanged, true},
            // C is ALAP behind B; F is ASAP already and only marked.
            {"Set to ASAP",
             [this] {
                 RunOption({c, f}, TaskOptionCommand::SetAsap);
             },
             kTaskDataChanged, true},
            // G under F: the outline changes, and the run it asks for keeps every date.
            {"Indent", [this] { RunIndent({g}); }, kTaskDataChanged, false},
            // G waited a day.
            {"Remove Delays", [this] { RunOption({g}, TaskOptionCommand::RemoveDelays); }, kTaskDataChanged, true},
            {"Update Progress",
             [this] {
                 RunDialog([this] { return RunUpdateProgress(frame.get()); },
                           [] { TypePendingInto(win::GetActiveWindow(), ProgressDialogIds::kDate, "1/7/26 12:00"); });
             },
             kTaskDataChanged, true},
            {"Renumber",
             [this] {
                 RunDialog([this] { return RunRenumberTasks(frame.get()); },
                           [] { TypePendingInto(win::GetActiveWindow(), RenumberIds::kTasksStart, "50"); });
             },
             kTaskNumbersChanged, false},
            // Only B's pessimistic estimate counts: B grows from a day to a day and a half.
            {"PERT OK",
             [this] {
                 project_->pertOn = 1;
                 b->pertOptimistic = 240;
                 b->pertMostLikely = 480;
                 b->pertPessimistic = 720;
                 RunDialog([this] { return RunPertAnalysis(frame.get()); },
                           [] {
                               TypePendingInto(win::GetActiveWindow(), PertDialogIds::kOptimistic, "0");
                               TypePendingInto(win::GetActiveWindow(), PertDialogIds::kMostLikely, "0");
                           });
             },
             kPertSettingsChanged, true},
        };
    }

    void RunOption(std::initializer_list<Task*> marked, TaskOptionCommand command)
    {
        Mark(marked);
        EXPECT_TRUE(RunTaskOptionCommand(Projects(), command));
    }
    void RunIndent(std::initializer_list<Task*> marked)
    {
        Mark(marked);
        EXPECT_TRUE(RunIndentCommand(Projects(), true));
    }
    void RunDialog(const std::function<int16_t()>& command, const std::function<void()>& fill)
    {
        testsupport::UserScript script;
        script.Then(fill);
        script.Then([] { ClickActive(win::IDOK); });
        (void)RunModal(command, script);
    }

    // Runs the case and checks what the command left; answers the outcomes before it.
    std::vector<TaskOutcome> RunAndCheck(const CommandCase& command)
    {
        const std::vector<TaskOutcome> before = OutcomesOf(ListedTasks(*project_));
        ScheduleWitness witness(*project_);
        command.run();
        EXPECT_FALSE(project_->NeedsSchedule()) << "the command left the project waiting for a run";
        EXPECT_FALSE(witness.staleWhenHeard) << "a view heard the command before the schedule was current";
        EXPECT_NE(std::find(witness.heard.begin(), witness.heard.end(), command.code), witness.heard.end());
        if (command.moves) {
            EXPECT_NE(OutcomesOf(ListedTasks(*project_)), before) << "the case changed nothing the scheduler shows";
        }
        EXPECT_TRUE(MatchesScheduleFromNothing());
        return before;
    }
};

TEST_F(ScheduleAfterCommandsTest, EachCommandLeavesTheScheduleCurrentWhenItReturns)
{
    for (std::size_t i = 0; i < Commands().size(); ++i) {
        TearDown();
        SetUp();
        const CommandCase command = Commands()[i];
        SCOPED_TRACE(command.name);
        (void)RunAndCheck(command);
    }
}

// Undo and Redo end as the program ends them (the undo manager's broadcast is the commit step's
// form for them): each leaves the schedule current, as the command itself did.
TEST_F(ScheduleAfterCommandsTest, UndoAndRedoOfEachCommandLeaveTheScheduleCurrent)
{
    for (std::size_t i = 0; i < Commands().size(); ++i) {
        TearDown();
        SetUp();
        const CommandCase command = Commands()[i];
        SCOPED_TRACE(command.name);
        manager().SetChangeBroadcast(&CommitUndoWalk);
        const std::vector<TaskOutcome> before = RunAndCheck(command);
        const std::vector<TaskOutcome> after = OutcomesOf(ListedTasks(*project_));
        ScheduleWitness witness(*project_);
        manager().Undo();
        EXPECT_FALSE(project_->NeedsSchedule()) << "after Undo";
        EXPECT_FALSE(witness.staleWhenHeard) << "after Undo";
        EXPECT_EQ(OutcomesOf(ListedTasks(*project_)), before) << "Undo did not bring the schedule back";
        EXPECT_TRUE(MatchesScheduleFromNothing()) << "after Undo";
        manager().Redo();
        EXPECT_FALSE(project_->NeedsSchedule()) << "after Redo";
        EXPECT_EQ(OutcomesOf(ListedTasks(*project_)), after) << "Redo did not bring the command's schedule back";
        EXPECT_TRUE(MatchesScheduleFromNothing()) << "after Redo";
    }
}

// One edit-commit step marks the project unsaved, runs what is stale, then broadcasts once.
TEST_F(ScheduleAfterCommandsTest, TheCommitStepRunsWhatIsStaleBeforeItsOneBroadcast)
{
    project_->SetSaved(true);
    manager().Suspend();
    g->delay = 0;
    g->MarkChanged();
    manager().Resume();
    ScheduleWitness witness(*project_);
    EXPECT_TRUE(FinishEdit({.code = change_codes::kTaskDataChanged, .edited = project_}));
    EXPECT_EQ(witness.heard, (std::vector<int16_t>{change_codes::kTaskDataChanged}));
    EXPECT_FALSE(witness.staleWhenHeard);
    EXPECT_FALSE(project_->IsSaved());
    EXPECT_TRUE(MatchesScheduleFromNothing());
    // Nothing stale: nothing runs, and the code still goes out once.
    EXPECT_FALSE(FinishEdit({.code = change_codes::kLinksChanged}));
    EXPECT_EQ(witness.heard.size(), 2u);
}

}  // namespace
}  // namespace commandtest
