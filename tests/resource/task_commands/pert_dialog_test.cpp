// The PERT Analysis dialog: what it opens with, the checks of the three weights, OK applying
// the weighted durations and rescheduling in one undo step, and Cancel changing nothing, the
// tasks' estimates included.
#include "dialog_fixture.h"

#include "model/dialogs/pert_analysis_dialog.h"

namespace commandtest {
namespace {

namespace ids = PertDialogIds;
using incrtest::Day;

// These tests open the PERT dialog over a freshly built project, type weights or click buttons,
// and compare the project, its tasks and the undo history before and after. Type runs a field's
// check directly, while Click sends a button command. What OK did is then read from the project's
// weights, the task durations and Fields(). Weights are indexed 0 optimistic, 1 most likely, 2
// pessimistic. The project must be set up before a dialog is constructed, since the dialog takes
// its opening values from it.
class PertDialogTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        BuildProject();
        project_->pertOn = 1;
        // B's estimates agree with its day under the weights 1, 4, 1; A's (none) do not.
        b->pertOptimistic = 240;
        // With weights 1, 4, 1 the result is (240 + 4 * 480 + 720) / 6 = 480, which is B's present
        // duration, so the default weights would not change B.
        b->pertMostLikely = 480;
        b->pertPessimistic = 720;
    }
    // The order is optimistic, most likely, pessimistic, the same as the weight indexes; the
    // expected lists below depend on it.
    std::vector<int32_t> Estimates(const Task* task) const
    {
        return {task->pertOptimistic, task->pertMostLikely, task->pertPessimistic};
    }
};

TEST_F(PertDialogTest, OpensWithTheActiveProjectsModeAndWeights)
{
    // Three different weights are used so that two fields mixed up would show.
    project_->pertWeights[0] = 2;  // optimistic
    project_->pertWeights[1] = 3;
    project_->pertWeights[2] = 5;  // pessimistic
    PertAnalysisDialog dialog(frame.get());
    EXPECT_EQ(dialog.Field(ids::kPessimistic).GetText(), "5");
    EXPECT_EQ(dialog.Field(ids::kMostLikely).GetText(), "3");
    EXPECT_EQ(dialog.Field(ids::kOptimistic).GetText(), "2");
    EXPECT_TRUE(dialog.On().isChecked());
    EXPECT_FALSE(dialog.Off().isChecked());
    EXPECT_EQ(Estimates(a), (std::vector<int32_t>{0, 0, 0})) << "opening changes no estimate";
    dialog.Show(win::SW_SHOW);
    SavePicture("pert-analysis.png");
}

TEST_F(PertDialogTest, WithoutAProjectItShowsOffAndOneFourOneAndOkChangesNothing)
{
    const std::vector<std::string> before = Fields();
    ProjectList& projects = Projects();
    Project* active = projects.active;
    // Only the list's active pointer is cleared. project_ still points at the project, which makes
    // it possible to check afterwards that OK left it alone.
    projects.active = nullptr;
    {
        PertAnalysisDialog dialog(frame.get());
        EXPECT_EQ(dialog.Field(ids::kPessimistic).GetText(), "1");
        EXPECT_EQ(dialog.Field(ids::kMostLikely).GetText(), "4");
        EXPECT_EQ(dialog.Field(ids::kOptimistic).GetText(), "1");
        EXPECT_TRUE(dialog.Off().isChecked());
        Click(dialog, win::IDOK);
        EXPECT_EQ(dialog.Result(), 1);
    }
    projects.active = active;
    EXPECT_EQ(Fields(), before) << FirstDifference(Fields(), before);
    EXPECT_EQ(project_->pertOn, 1);
    // The change code is sent even though there was no project to change.
    EXPECT_TRUE(Heard(change_codes::kPertSettingsChanged));
}

TEST_F(PertDialogTest, TypedWeightsAreChecked)
{
    struct Entry {
        uint16_t field;
        const char* typed;
        bool taken;
        const char* shown;
        const char* message;
    };
    // The rows run in order on one dialog, each building on the weights accepted before it. From
    // 1, 4, 1 the pessimistic weight goes to 0, then the most likely, leaving 1, 0, 0. A zero for
    // the optimistic weight would now make all three zero, so it is refused and 1 comes back.
    // Moving a row changes what the later ones should expect.
    const Entry entries[] = {
        {ids::kPessimistic, "0", true, "0", ""},  // Most Likely is still 4
        {ids::kPessimistic, "-1", false, "0", "Negative Number not allowed."},
        {ids::kPessimistic, "4x", false, "0", "Enter a valid integer."},
        {ids::kMostLikely, "0", true, "0", ""},
        {ids::kOptimistic, "0", false, "1", "All weights cannot be zero."},
        {ids::kOptimistic, "12", true, "12", ""},
        {ids::kMostLikely, "40000", false, "0", "Enter a valid integer."},
    };
    PertAnalysisDialog dialog(frame.get());
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.typed) + " in " + std::to_string(e.field));
        Hooks().boxes.clear();
        EXPECT_EQ(Type(dialog, dialog.Field(e.field), e.field, e.typed), e.taken);
        // After a refusal the field shows the last accepted weight again, not the text typed.
        EXPECT_EQ(dialog.Field(e.field).GetText(), e.shown);
        if (*e.message)
            EXPECT_EQ(Hooks().boxes, std::vector<std::string>{e.message});
        else
            EXPECT_TRUE(Hooks().boxes.empty());
    }
    // The weights held by the dialog are the last accepted ones; the refused 40000 did not reach
    // index 1.
    EXPECT_EQ(dialog.Weight(0), 12);
    EXPECT_EQ(dialog.Weight(1), 0);
    EXPECT_EQ(dialog.Weight(2), 0);
    // Cancel checks nothing.
    dialog.Field(ids::kOptimistic).SetText("abc");
    dialog.Field(ids::kOptimistic).SetModified(true);
    Hooks().boxes.clear();
    // With the Cancel button as the trigger even "abc" passes, so a bad entry cannot keep the
    // dialog from being cancelled.
    EXPECT_TRUE(dialog.ValidateField(int16_t(ids::kOptimistic), kTriggerButton, win::IDCANCEL));
    EXPECT_TRUE(Hooks().boxes.empty());
}

TEST_F(PertDialogTest, OkAppliesTheWeightedDurationsAndUndoGivesEverythingBack)
{
    const std::vector<std::string> before = Fields();
    // The date is copied now because OK reschedules the same task object.
    const DateTime cStart = c->schedStart;
    {
        PertAnalysisDialog dialog(frame.get());
        // Off and then On ends in the mode the project had, and shows that each button clears the
        // other.
        Click(dialog, ids::kOff);
        Click(dialog, ids::kOn);
        EXPECT_TRUE(dialog.On().isChecked());
        EXPECT_FALSE(dialog.Off().isChecked());
        // Only the pessimistic estimate counts.
        EXPECT_TRUE(Type(dialog, dialog.Field(ids::kOptimistic), ids::kOptimistic, "0"));
        // Two zero weights are accepted because the pessimistic weight is still 1.
        EXPECT_TRUE(Type(dialog, dialog.Field(ids::kMostLikely), ids::kMostLikely, "0"));
        Click(dialog, win::IDOK);
        EXPECT_EQ(dialog.Result(), 1);
    }
    EXPECT_EQ(project_->pertWeights[0], 0);
    EXPECT_EQ(project_->pertWeights[1], 0);
    EXPECT_EQ(project_->pertWeights[2], 1);
    // With weights 0, 0, 1 the result is 720 / 1 = 720, up from 480.
    EXPECT_EQ(b->Duration(), 720);
    EXPECT_GT(c->schedStart, cStart) << "the project was rescheduled after B grew";
    // A's estimates did not agree with its duration: they were made to, so A keeps its days.
    EXPECT_EQ(Estimates(a), (std::vector<int32_t>{2 * Day, 2 * Day, 2 * Day}));
    // Three equal estimates give the same duration under any weights, so A stays at two days.
    EXPECT_EQ(a->Duration(), 2 * Day);
    EXPECT_FALSE(project_->IsSaved());
    EXPECT_TRUE(Heard(change_codes::kPertSettingsChanged));
    EXPECT_TRUE(MatchesScheduleFromNothing());
    std::string undo;
    ASSERT_TRUE(manager().UndoMenuText(undo));
    EXPECT_NE(undo.find("PERT Analysis"), std::string::npos) << undo;

    manager().Undo();
    // The schedule is worked out again after the undo, so that the calculated dates can be
    // compared with those noted at the start.
    Recalc();
    EXPECT_EQ(Estimates(a), (std::vector<int32_t>{0, 0, 0}));
    // The weights and the estimates filled in for A belong to the same step as the durations, so
    // one Undo brings them all back.
    EXPECT_EQ(project_->pertWeights[2], 1);
    EXPECT_EQ(project_->pertWeights[1], 4);
    EXPECT_EQ(Fields(), before) << FirstDifference(Fields(), before);
    EXPECT_TRUE(MatchesScheduleFromNothing());
}

TEST_F(PertDialogTest, CancelChangesNothingTheEstimatesIncluded)
{
    const std::vector<std::string> before = Fields();
    const int32_t groups = manager().GroupCount();
    {
        PertAnalysisDialog dialog(frame.get());
        // The 9 passes its check and is held by the dialog, so this is a valid change that Cancel
        // has to drop.
        EXPECT_TRUE(Type(dialog, dialog.Field(ids::kMostLikely), ids::kMostLikely, "9"));
        Click(dialog, ids::kOff);
        Click(dialog, win::IDCANCEL);
        EXPECT_EQ(dialog.Result(), 0);
    }
    EXPECT_EQ(Estimates(a), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(Estimates(b), (std::vector<int32_t>{240, 480, 720}));
    EXPECT_EQ(project_->pertWeights[1], 4);
    EXPECT_EQ(project_->pertOn, 1);
    EXPECT_EQ(Fields(), before);
    // An unchanged group count shows that Cancel left no undo step behind, not even an empty one.
    EXPECT_EQ(manager().GroupCount(), groups);
    EXPECT_FALSE(Heard(change_codes::kPertSettingsChanged));
}

TEST_F(PertDialogTest, OkWithNothingToChangeLeavesNoStep)
{
    b->pertOptimistic = b->pertMostLikely = b->pertPessimistic = Day;
    // Each task's three estimates are set to its own duration. Any weights then give the duration
    // it already has, and OK finds nothing to write.
    for (Task* task = project_->firstSheet; task; task = task->nextInSheet)
        task->pertOptimistic = task->pertMostLikely = task->pertPessimistic = task->Duration();
    const int32_t groups = manager().GroupCount();
    PertAnalysisDialog dialog(frame.get());
    Click(dialog, win::IDOK);
    EXPECT_EQ(manager().GroupCount(), groups);
}

TEST_F(PertDialogTest, HelpShowsTheDialogsTopic)
{
    PertAnalysisDialog dialog(frame.get());
    Click(dialog, ids::kHelpButton);
    dialog.HelpRequest(Event(dialog.Handle(), win::WM_KEYDOWN, 0x70, 0));
    EXPECT_EQ(Hooks().helpTopics, (std::vector<uint16_t>{2777, 2777}));
}

// The command runs the dialog modally; OK through the dialog's own loop.
TEST_F(PertDialogTest, TheCommandRunsTheDialogModally)
{
    testsupport::UserScript script;
    // The click is queued first because the command blocks until its dialog has ended.
    script.Then([] { ClickActive(win::IDOK); });
    EXPECT_EQ(RunModal([this] { return RunPertAnalysis(frame.get()); }, script), 1);
}

}  // namespace
}  // namespace commandtest
