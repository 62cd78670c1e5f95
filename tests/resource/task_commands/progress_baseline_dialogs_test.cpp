// The Update Progress, Save Baseline and Remove Baseline dialogs on a headless screen: what
// they open with, their checks, their work on OK or a choice, and Cancel.
#include "dialog_fixture.h"

#include "calendar/date_text.h"
#include "core/string.h"
#include "model/dialogs/baseline_dialog.h"
#include "resource/dialogs/update_progress_dialog.h"
#include "resource/distribution_settings.h"
#include "resource/value_kind.h"

namespace commandtest {
namespace {

using incrtest::Day;
using incrtest::Jan;
namespace progress = ProgressDialogIds;
namespace baseline = BaselineDialogIds;

// The first half types a date and picks a method in the Update Progress dialog, then checks the
// project's As Of Date, how far tasks are completed, the remembered method and the undo step. The
// second half clicks a choice in the baseline dialog, where Hooks().answer replies to any
// question, and checks baseStart, which is negative for a task without a baseline. Both rebuild
// the project for each test. The remembered method is global, so its fixture resets it before and
// after. Shown formats a date for comparison with the text of the date field.
std::string Shown(DateTime date)
{
    String text;
    FormatDateTime(date, text, false);
    return text.Text();
}

class UpdateProgressDialogTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        BuildProject();
        // 1 stands for Complete and 0 for Split, as the checks of the two buttons below show.
        GetDistributionSettings().updateProgressMethod = 1;
    }
    void TearDown() override
    {
        // The settings outlive the fixture, and some tests leave Split behind, so the value is put
        // back for whatever runs next.
        GetDistributionSettings().updateProgressMethod = 1;
        DialogFixture::TearDown();
    }
};

TEST_F(UpdateProgressDialogTest, OpensAtTheAsOfDateOrTodayWithTheRememberedMethod)
{
    project_->asOfDate = Jan(7, 12);
    {
        UpdateProgressDialog dialog(frame.get());
        EXPECT_EQ(dialog.ProgressDate(), Jan(7, 12));
        EXPECT_EQ(dialog.DateField().GetText(), Shown(Jan(7, 12)));
        EXPECT_TRUE(dialog.Complete().isChecked());
        EXPECT_FALSE(dialog.Split().isChecked());
        dialog.Show(win::SW_SHOW);
        SavePicture("update-progress.png");
    }
    // An As Of Date not after the start gives way to today at midnight.
    project_->asOfDate = project_->startDate;
    GetDistributionSettings().updateProgressMethod = 0;
    UpdateProgressDialog dialog(frame.get());
    // The fixture's fixed time is 14 January 2026, 9:00; the hour is dropped and only the day is
    // used.
    EXPECT_EQ(dialog.ProgressDate(), MakeDateTime(2026, 1, 14, 0, 0));
    EXPECT_TRUE(dialog.Split().isChecked());
    EXPECT_FALSE(dialog.Complete().isChecked());
}

TEST_F(UpdateProgressDialogTest, AnyTextThatIsNoDateIsRefusedWithoutAMessage)
{
    project_->asOfDate = Jan(7, 12);
    UpdateProgressDialog dialog(frame.get());
    // A good entry comes first so that the refused ones have something to fall back to that
    // differs from the opening date: 9 January 13:00 instead of 7 January 12:00.
    EXPECT_TRUE(Type(dialog, dialog.DateField(), progress::kDate, "1/9/26 13:00"));
    EXPECT_EQ(dialog.ProgressDate(), Jan(9, 13));
    EXPECT_EQ(dialog.DateField().GetText(), Shown(Jan(9, 13)));
    // Empty text is refused like the others, so the field cannot be left without a date.
    for (const char* typed : {"abc", "1/9/26 xyz", "13/45/26", ""}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(Type(dialog, dialog.DateField(), progress::kDate, typed));
        // Both the stored date and the shown text must return to the last accepted entry.
        EXPECT_EQ(dialog.ProgressDate(), Jan(9, 13));
        EXPECT_EQ(dialog.DateField().GetText(), Shown(Jan(9, 13)));
    }
    EXPECT_TRUE(Hooks().boxes.empty());
}

TEST_F(UpdateProgressDialogTest, OkUpdatesInOneStepAndRemembersTheMethod)
{
    const std::vector<std::string> before = Fields();
    {
        UpdateProgressDialog dialog(frame.get());
        EXPECT_TRUE(Type(dialog, dialog.DateField(), progress::kDate, "1/7/26 12:00"));
        Click(dialog, progress::kSplit);
        EXPECT_TRUE(dialog.Split().isChecked());
        EXPECT_FALSE(dialog.Complete().isChecked());
        // Split is chosen and then Complete again, so the buttons are seen to exclude each other
        // and the update still runs with method 1.
        Click(dialog, progress::kComplete);
        Click(dialog, win::IDOK);
        EXPECT_TRUE(dialog.isEnded());
        // OK gives the result 0 here, the same as Cancel, so it is isEnded that shows the dialog
        // has closed.
        EXPECT_EQ(dialog.Result(), 0);
    }
    EXPECT_EQ(project_->asOfDate, Jan(7, 12));
    // The stored date can carry a sign, so its magnitude is compared. A finished task is completed
    // through its own finish, not through the later date typed.
    EXPECT_EQ(SignedDateMagnitude(a->completedThrough), a->schedFinish) << "A, Monday and Tuesday, is done";
    // G is still under way on 7 January at noon, so it is completed just up to that moment.
    EXPECT_EQ(g->completedThrough, Jan(7, 12));
    EXPECT_EQ(b->completedThrough, 0) << "Bob works on B from Thursday";
    EXPECT_TRUE(Heard(change_codes::kTaskDataChanged));
    EXPECT_EQ(GetDistributionSettings().updateProgressMethod, 1);
    std::string undo;
    ASSERT_TRUE(manager().UndoMenuText(undo));
    EXPECT_NE(undo.find("Update Progress"), std::string::npos) << undo;
    manager().Undo();
    Recalc();
    EXPECT_EQ(Fields(), before) << FirstDifference(Fields(), before);
}

TEST_F(UpdateProgressDialogTest, NothingToCompleteMovesOnlyTheAsOfDateAndLeavesNoStep)
{
    const int32_t groups = manager().GroupCount();
    UpdateProgressDialog dialog(frame.get());
    // 5 January 2026 is the Monday on which A begins, and at 8:00 there is no work behind that
    // date to complete.
    EXPECT_TRUE(Type(dialog, dialog.DateField(), progress::kDate, "1/5/26 8:00"));
    Click(dialog, win::IDOK);
    EXPECT_EQ(project_->asOfDate, Jan(5, 8));
    // The As Of Date changes without an undo step of its own when no task was updated.
    EXPECT_EQ(manager().GroupCount(), groups);
}

TEST_F(UpdateProgressDialogTest, SplitIsRememberedAndCancelChangesNothing)
{
    const std::vector<std::string> before = Fields();
    {
        UpdateProgressDialog dialog(frame.get());
        // The pending text would fail a check, so this also shows that Cancel closes the dialog
        // without one.
        TypePending(dialog, progress::kDate, "abc");
        Click(dialog, progress::kSplit);
        Click(dialog, win::IDCANCEL);
        EXPECT_EQ(dialog.Result(), 0);
    }
    EXPECT_EQ(Fields(), before);
    // The click on Split did not reach the settings; the method is stored by OK alone.
    EXPECT_EQ(GetDistributionSettings().updateProgressMethod, 1);
    {
        UpdateProgressDialog dialog(frame.get());
        Click(dialog, progress::kSplit);
        Click(dialog, win::IDOK);
    }
    EXPECT_EQ(GetDistributionSettings().updateProgressMethod, 0);
}

TEST_F(UpdateProgressDialogTest, HelpShowsTheDialogsTopic)
{
    UpdateProgressDialog dialog(frame.get());
    Click(dialog, progress::kHelpButton);
    dialog.HelpRequest(Event(dialog.Handle(), win::WM_KEYDOWN, 0x70, 0));
    EXPECT_EQ(Hooks().helpTopics, (std::vector<uint16_t>{2727, 2727}));
}

// ---- Baselines ----

class BaselineDialogTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        BuildProject();
    }
    // The dates come in sheet order, so two lists can be compared task by task.
    std::vector<DateTime> BaseStarts() const
    {
        std::vector<DateTime> starts;
        for (Task* task = project_->firstSheet; task; task = task->nextInSheet)
            starts.push_back(task->baseStart);
        return starts;
    }
    // Work performed on A beyond its effort: A is cut to one day after its baseline of two.
    void GiveAWorkPerformedBeyondItsEffort()
    {
        manager().Suspend();
        // Two days of work performed are set first, then the duration is cut to one, which leaves
        // more work done than the task now has.
        WorkOf(a, ann)->SetValue(ValueKind::WorkPerformed, true, 2.0 * Day);
        a->SetDuration(Day);
        manager().Resume();
        Recalc();
        // The cases that expect the BCWP wording depend on this condition, so it is confirmed here
        // and not assumed.
        ASSERT_TRUE(BaselineChangeLosesBcwp(*a, true));
    }
};

TEST_F(BaselineDialogTest, SelectedTasksIsOfferedForTheActiveTaskWhenNoViewMarkedAny)
{
    {
        // With no active task and nothing marked there is nothing for Selected Tasks to act on,
        // while All Tasks stays open.
        project_->activeTask = nullptr;
        BaselineDialog dialog(frame.get(), nullptr, true);
        EXPECT_FALSE(dialog.SelectedTasks().isEnabled());
        EXPECT_TRUE(dialog.AllTasks().isEnabled());
        Click(dialog, win::IDCANCEL);
    }
    // Marks are cleared first, so that the active task is the only thing that can enable the
    // choice.
    Projects().ClearAllSelections();
    project_->activeTask = f;
    BaselineDialog dialog(frame.get(), nullptr, true);
    EXPECT_TRUE(dialog.SelectedTasks().isEnabled());
    dialog.Show(win::SW_SHOW);
    SavePicture("save-baseline.png");
    Click(dialog, baseline::kSaveSelected);
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_GE(f->baseStart, 0) << "the active task is the one task saved";
    EXPECT_LT(g->baseStart, 0);
    EXPECT_TRUE(Heard(change_codes::kBaselineChanged));
    // The active task stood in for a selection only while the dialog worked; no mark may stay on
    // it.
    EXPECT_FALSE(IsMarked(f));
}

TEST_F(BaselineDialogTest, WithoutAnActiveProjectNeitherChoiceIsOpen)
{
    Project* active = Projects().active;
    // The pointer is put back after the dialog is gone, because the rest of the fixture expects an
    // active project.
    Projects().active = nullptr;
    {
        BaselineDialog dialog(frame.get(), nullptr, false);
        EXPECT_FALSE(dialog.SelectedTasks().isEnabled());
        EXPECT_FALSE(dialog.AllTasks().isEnabled());
        dialog.Show(win::SW_SHOW);
        SavePicture("remove-baseline.png");
    }
    Projects().active = active;
}

TEST_F(BaselineDialogTest, TheQuestionDependsOnWhatWouldBeLost)
{
    // The four rows pair saving and removing with and without a loss of BCWP data, since each pair
    // has its own question.
    struct Case {
        bool save;
        bool losesBcwp;
        const char* question;
    } cases[] = {
        {true, false, "Some of the tasks already have baselines.  Do you wish to overwrite those baselines?"},
        {true, true,
         "Some of the tasks already have baselines saved.  Resaving those baselines will cause the task to lose BCWP "
         "data.  Do you wish to resave those baselines?"},
        {false, false, "Are you sure you want to remove the baselines?"},
        {false, true, "Removing baseline will also lose BCWP data.  Are you sure you want to remove the baseline?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // The fixture is taken down and set up by hand, so every case gets a new project. The task
        // pointers change with it, and the last set-up is cleared by the test's normal end.
        TearDown();
        SetUp();
        if (c.losesBcwp)
            GiveAWorkPerformedBeyondItsEffort();
        // The answer has to be set after SetUp, which resets the hooks and with them the answer to
        // IDOK.
        Hooks().answer = win::IDCANCEL;
        const std::vector<DateTime> before = BaseStarts();
        // F is marked beforehand to show that the marks are cleared even when the question is
        // answered with Cancel.
        Mark({f});
        BaselineDialog dialog(frame.get(), nullptr, c.save);
        Click(dialog, c.save ? baseline::kSaveAll : baseline::kRemoveAll);
        EXPECT_EQ(Hooks().boxes, std::vector<std::string>{c.question});
        EXPECT_EQ(dialog.Result(), 0) << "Cancel sets no baseline";
        EXPECT_EQ(BaseStarts(), before);
        EXPECT_FALSE(IsMarked(f));
        // The project's own flag must agree with its tasks, so it is cleared along with F's mark.
        EXPECT_EQ(project_->markFlags & Project::kHasMarkedTasks, 0);
    }
}

TEST_F(BaselineDialogTest, AllTasksWithoutAnyBaselineAsksNothing)
{
    manager().Suspend();
    // Passing false takes the baseline off. Once A and D have lost theirs no task has one, so
    // there is nothing to overwrite and no question to ask.
    SaveTaskBaseline(*a, false);
    SaveTaskBaseline(*d, false);
    manager().Resume();
    // One marked task makes sure that All Tasks saves the unmarked ones as well.
    Mark({f});
    BaselineDialog dialog(frame.get(), nullptr, true);
    Click(dialog, baseline::kSaveAll);
    EXPECT_TRUE(Hooks().boxes.empty());
    EXPECT_EQ(dialog.Result(), 1);
    for (DateTime start : BaseStarts())
        EXPECT_GE(start, 0);
}

TEST_F(BaselineDialogTest, TheCommandDropsItsStepWhenNothingChanged)
{
    const int32_t groups = manager().GroupCount();
    testsupport::UserScript script;
    script.Then([] { ClickActive(win::IDCANCEL); });
    EXPECT_EQ(RunModal([this] { return RunBaselineCommand(frame.get(), true); }, script), 0);
    EXPECT_EQ(manager().GroupCount(), groups);

    testsupport::UserScript again;
    // A and D already have baselines, so saving all asks about overwriting them; the hook's
    // default answer, IDOK, lets the save go on.
    again.Then([] { ClickActive(baseline::kSaveAll); });
    EXPECT_EQ(RunModal([this] { return RunBaselineCommand(frame.get(), true); }, again), 1);
    // The whole save adds exactly one group, however many tasks it touched.
    EXPECT_EQ(manager().GroupCount(), groups + 1);
    std::string undo;
    ASSERT_TRUE(manager().UndoMenuText(undo));
    EXPECT_NE(undo.find("Baseline Save"), std::string::npos) << undo;
}

TEST_F(BaselineDialogTest, HelpShowsTheTopicOfTheDialogsOwnId)
{
    {
        BaselineDialog dialog(frame.get(), nullptr, true);
        dialog.HelpRequest(Event(dialog.Handle(), win::WM_KEYDOWN, 0x70, 0));
    }
    BaselineDialog dialog(frame.get(), nullptr, false);
    dialog.HelpRequest(Event(dialog.Handle(), win::WM_KEYDOWN, 0x70, 0));
    // The topics are recorded in the order the dialogs were opened: saving first, then removing.
    EXPECT_EQ(Hooks().helpTopics, (std::vector<uint16_t>{6682, 6687}));
}

}  // namespace
}  // namespace commandtest
