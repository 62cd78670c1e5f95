// Task change marking, durations, PERT, delay and progress dates, with undo.
#include "model_test_support.h"

#include "model/project_list.h"
#include "model/record_list.h"

#include "calendar/period_set.h"
#include "core/undo_records.h"

#include <array>
#include <memory>
#include <vector>

namespace {

using modeltest::ModelFixture;

// Checks how edits to a task change its work, dates and marks, and how undo brings the earlier
// values back. The tests build tasks in a small project whose first working day is Monday 5
// January 2026, with 480 working minutes a day from 08:00 to 17:00 and a break at noon. Work and
// dates are changed through the task, undo groups are opened where one step must cover several
// edits, and a schedule run lays out the new dates. Durations are cached, so tests reset the
// caches before reading them after a change.
class TaskChangesTest : public ModelFixture {
protected:
    // A real assignment of `minutes` after the task's own one (released by the test).
    OwnAssignment* AddRealAssignment(Task& task, int32_t minutes)
    {
        auto assignment = std::make_unique<OwnAssignment>();
        manager().Suspend();
        assignment->SetTotalMinutes(minutes);
        manager().Resume();
        assignment->task = &task;
        // The chain starts with the assignment embedded in the task, so there is a last element to
        // append to even when no real one exists.
        TaskAssignment* last = &task.ownAssignment;
        while (last->nextAssignment)
            last = last->nextAssignment;
        last->nextAssignment = assignment.get();
        real_.push_back(std::move(assignment));
        // The pointer stays valid when real_ grows, because the vector moves its smart pointers
        // and not the assignments.
        return real_.back().get();
    }

    void TearDown() override
    {
        // The links are cut first so that the base teardown meets no assignment owned by real_;
        // the assignments are freed once it is done.
        for (Task* t = project_->firstSheet; t; t = t->nextInSheet)
            t->ownAssignment.nextAssignment = nullptr;
        ModelFixture::TearDown();
        real_.clear();
    }

    // Owns the added assignments; the tasks merely link to them.
    std::vector<std::unique_ptr<OwnAssignment>> real_;
};

TEST_F(TaskChangesTest, SignedDatesOfEqualMagnitudeNegativeIsLater)
{
    // The magnitude decides first, and the sign just breaks a tie. So -99 is earlier than 100, 101
    // is later than -100, and -100 is later than 100.
    struct Case {
        DateTime a, b;
        int order;
    };
    const Case cases[] = {
        {-100, 100, 1}, {100, -100, -1}, {-100, -100, 0}, {100, 100, 0},
        {-99, 100, -1}, {101, -100, 1},  {0, 5, -1},      {-5, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignedDateCompare(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Swapping the operands must reverse the order, or sorting and taking the maximum would
        // depend on which came first.
        EXPECT_EQ(SignedDateCompare(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
    EXPECT_EQ(SignedDateMax(100, -100), -100);
    EXPECT_EQ(SignedDateMin(100, -100), 100);
}

TEST_F(TaskChangesTest, ChangedMarkIsRecordedOncePerUndoStep)
{
    Task* task = AddTask("Survey", 480);
    // A new task already carries the changed mark, so both marks are cleared to see them being
    // set.
    task->state = 0;
    project_->scheduleFlags = 0;
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    // Counted after the group is open, so that records made by opening it are left out.
    const std::size_t opened = manager().UndoRecords().RecordCount();
    task->MarkChanged();
    task->MarkChanged();
    EXPECT_EQ(manager().UndoRecords().RecordCount(), opened + 2) << "one record for the task, one for the project";
    EXPECT_TRUE(task->ScheduleChangedMark());
    EXPECT_TRUE(project_->NeedsSchedule());

    // A second task of the same project records its own mark but not the project's again.
    Task* other = AddTask("Fence", 480);
    other->MarkChanged();
    EXPECT_EQ(manager().UndoRecords().RecordCount(), opened + 3);

    // A new step records again.
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    // The marks are still set from the previous step, yet both are recorded again, so the
    // recording goes by undo step and not by the marks.
    const std::size_t second = manager().UndoRecords().RecordCount();
    task->MarkChanged();
    EXPECT_EQ(manager().UndoRecords().RecordCount(), second + 2);
}

TEST_F(TaskChangesTest, UndoneChangedMarkStillAsksForASchedule)
{
    Task* task = AddTask("Survey", 480);
    ASSERT_TRUE(manager().OpenGroup("Edit", 9));
    task->MarkChanged();
    // Both marks are cleared by hand, so finding them after the undo shows that undo sets them and
    // does not bring back an unmarked state.
    task->state = 0;
    project_->scheduleFlags = 0;
    manager().Undo();
    EXPECT_TRUE(task->ScheduleChangedMark());
    EXPECT_TRUE(project_->NeedsSchedule());
}

TEST_F(TaskChangesTest, DurationEditIsUndoneAndRedoneExactly)
{
    Task* task = AddTask("Survey", 480);
    task->ownAssignment.SetCompletedMinutes(120);
    const int32_t actualBefore = task->ownAssignment.ActualWorkMinutes();
    // Three days are 3 * 480 = 1440 minutes. The 120 already done stay, so 1320 remain; before the
    // edit it was 480 - 120 = 360.
    ASSERT_EQ(task->SetFieldText(7, "3d", FieldTextMode::Edit), 0);
    task->ResetCaches();
    EXPECT_EQ(task->Duration(), 1440);
    EXPECT_EQ(task->ownAssignment.ActualWorkMinutes(), actualBefore) << "done work stays done";
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 1320);
    std::string menu;
    manager().UndoMenuText(menu);
    EXPECT_NE(menu.find("Edit Duration"), std::string::npos) << menu;

    manager().Undo();
    task->ResetCaches();
    EXPECT_EQ(task->Duration(), 480);
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 360);
    EXPECT_EQ(task->ownAssignment.ActualWorkMinutes(), 120);

    manager().Redo();
    task->ResetCaches();
    EXPECT_EQ(task->Duration(), 1440);
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 1320);

    manager().Undo();
    task->ResetCaches();
    EXPECT_EQ(task->Duration(), 480);
    // The work is back to its old value, but the dates may have been laid out for the other one,
    // so the mark stays.
    EXPECT_TRUE(task->ScheduleChangedMark());
}

TEST_F(TaskChangesTest, DurationOfTasksOfOtherKindsIsRefused)
{
    Task* task = AddTask("Survey", 480);
    struct Case {
        uint8_t option;
        uint16_t message;
    };
    for (const Case& c :
         {Case{TaskOption::Subproject, 6385}, Case{TaskOption::External, 6386}, Case{TaskOption::Hammock, 6377}}) {
        // The options are replaced and not combined, so each round tests one kind by itself. The
        // refusal comes back as a message number.
        task->options = c.option;
        EXPECT_EQ(task->SetFieldText(7, "2d", FieldTextMode::Silent), c.message);
    }
    task->options = 0;
    // An ordinary task refuses a negative duration, and the old one stays.
    EXPECT_EQ(task->SetFieldText(7, "-2d", FieldTextMode::Silent), 134);
    task->ResetCaches();
    EXPECT_EQ(task->Duration(), 480);
}

TEST_F(TaskChangesTest, OwnAssignmentCarriesTheWorkOfATaskWithoutResources)
{
    Task* task = AddTask("Survey", 480);
    task->SetDuration(960);
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 960);
}

TEST_F(TaskChangesTest, ShorteningCutsOnlyLongerAssignmentsLengtheningExtendsAll)
{
    Task* task = AddTask("Survey");
    OwnAssignment* shortOne = AddRealAssignment(*task, 240);
    OwnAssignment* longOne = AddRealAssignment(*task, 960);
    task->ResetCaches();
    // The longest assignment gives the duration: 960, not the sum of 240 and 960.
    ASSERT_EQ(task->Duration(), 960);

    // Shortening works as a ceiling: 240 already fits into 480 and stays, while 960 is cut to 480.
    // The task's own assignment takes no work while real ones exist.
    task->SetDuration(480);
    EXPECT_EQ(shortOne->TotalWorkMinutes(), 240);
    EXPECT_EQ(longOne->TotalWorkMinutes(), 480);
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 0);

    task->ResetCaches();
    // Lengthening brings both to 1200, so the shorter one does not keep its earlier 240 minutes.
    task->SetDuration(1200);
    EXPECT_EQ(shortOne->TotalWorkMinutes(), 1200);
    EXPECT_EQ(longOne->TotalWorkMinutes(), 1200);
}

TEST_F(TaskChangesTest, PertExpectedValue)
{
    Task* task = AddTask("Survey");
    // (10 + 4 * 20 + 60) / 6
    EXPECT_EQ(task->PertExpected(10, 20, 60), 25);
    // The sum is 10 + 80 + 61 = 151, and 151 / 6 drops its remainder to give 25. A sum of 156 is
    // needed to reach 26.
    EXPECT_EQ(task->PertExpected(10, 20, 61), 25) << "integer division";
    EXPECT_EQ(task->PertExpected(10, 20, 66), 26);
    project_->pertWeights[0] = 1;
    project_->pertWeights[1] = 1;
    project_->pertWeights[2] = 1;
    // With equal weights this is the plain mean, 90 / 3.
    EXPECT_EQ(task->PertExpected(10, 20, 60), 30);
    // Weights that sum to nothing (or less) fall back to 1, 4, 1.
    for (auto weights :
         {std::array<int16_t, 3>{0, 0, 0}, std::array<int16_t, 3>{-1, 0, 0}, std::array<int16_t, 3>{2, -4, 1}}) {
        // The last set shows that the sum counts and not the single weights: 2 - 4 + 1 is -1, so
        // the fallback applies.
        std::copy(weights.begin(), weights.end(), project_->pertWeights);
        EXPECT_EQ(task->PertExpected(10, 20, 60), 25);
    }
    // Large values do not overflow.
    project_->pertWeights[0] = 1;
    project_->pertWeights[1] = 4;
    project_->pertWeights[2] = 1;
    // The weighted sum is 12,000,000,000, beyond 32 bits, although the result fits.
    EXPECT_EQ(task->PertExpected(2000000000, 2000000000, 2000000000), 2000000000);
    project_->pertWeights[1] = 30000;
    // The divisor is 30002 and the sum 60,002,000,000,000; the quotient is cut to 1999933337.
    EXPECT_EQ(task->PertExpected(1000000000, 2000000000, 1000000000), 1999933337);
}

TEST_F(TaskChangesTest, PertFollowsTheDurationAndAppliesBack)
{
    Task* task = AddTask("Survey", 480);
    task->PertFromDuration();
    EXPECT_EQ(task->pertOptimistic, 480);
    EXPECT_EQ(task->pertPessimistic, 480);
    task->pertOptimistic = 240;
    task->pertMostLikely = 480;
    task->pertPessimistic = 1440;
    // (240 + 4 * 480 + 1440) / 6 = 600, which becomes the work of the task.
    task->ApplyPert();
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 600);
}

// Each change of a task's work or resume date marks the task, so that a run afterwards
// lays it out again instead of reusing its last results.
TEST_F(TaskChangesTest, DurationPertAndResumeChangesAskForTheNextRun)
{
    // The change is a plain function pointer, which the lambdas below convert to because they
    // capture nothing.
    struct Case {
        const char* what;
        void (*change)(Task&);
        DateTime finish;
    };
    const Case cases[] = {
        {"duration 2d to 5d", [](Task& t) { t.SetDuration(5 * 480); }, MakeDateTime(2026, 1, 9, 17, 0)},
        {"PERT 1d,4d,7d",
         [](Task& t) {
             // (1 + 4 * 4 + 7) / 6 = 4 days, so the work ends on Thursday.
             t.pertOptimistic = 480;
             t.pertMostLikely = 4 * 480;
             t.pertPessimistic = 7 * 480;
             t.ApplyPert();
         },
         MakeDateTime(2026, 1, 8, 17, 0)},
    };
    for (const Case& c : cases) {
        Task* task = AddTask(c.what, 2 * 480);
        // The run clears the mark that a new task starts with; without it the check after the
        // change would pass by itself.
        project_->Schedule();
        ASSERT_EQ(task->schedFinish, MakeDateTime(2026, 1, 6, 17, 0)) << c.what;
        ASSERT_FALSE(task->ScheduleChangedMark()) << c.what;
        c.change(*task);
        EXPECT_TRUE(task->ScheduleChangedMark()) << c.what;
        EXPECT_TRUE(project_->NeedsSchedule()) << c.what;
        project_->Schedule();
        EXPECT_EQ(task->schedFinish, c.finish) << c.what;
    }

    // The same duration, or the PERT value it already has, marks nothing.
    Task* same = AddTask("Same", 480);
    project_->Schedule();
    same->SetDuration(480);
    // Three equal estimates give (480 + 1920 + 480) / 6 = 480, the duration the task already has.
    same->pertOptimistic = same->pertMostLikely = same->pertPessimistic = 480;
    same->ApplyPert();
    EXPECT_FALSE(same->ScheduleChangedMark());
}

TEST_F(TaskChangesTest, AResumeDateMarksTheTaskOnlyWhenItChanges)
{
    Task* task = AddTask("Survey", 960);
    task->actualStart = task->schedStart;
    // The first of the two days is done, so there is remaining work for a resume date to move.
    task->completedThrough = MakeDateTime(2026, 1, 5, 17, 0);
    project_->Schedule();
    // Clears this one bit and leaves the other state bits as they are.
    task->state &= uint8_t(~TaskState::ScheduleChanged);
    task->SetResumeDate(task->resumeDate);
    EXPECT_FALSE(task->ScheduleChangedMark());
    task->SetResumeDate(MakeDateTime(2026, 1, 8, 8, 0));
    EXPECT_TRUE(task->ScheduleChangedMark());
}

// A started task that may split takes a typed Delay as the time its remaining work waits after
// the work done so far: the resume date moves, with undo, and the run follows it.
TEST_F(TaskChangesTest, ADelayOnAStartedSplittableTaskMovesItsResumeDate)
{
    levels_ = 10;
    Task* task = AddTask("Survey", 960);
    task->actualStart = task->schedStart;
    // Monday is done and one day of 480 minutes remains.
    ASSERT_TRUE(task->SetCompletedThrough(MakeDateTime(2026, 1, 5, 17, 0)));
    project_->Schedule();
    ASSERT_TRUE(task->CanEditDelay());
    const DateTime resumeBefore = task->resumeDate;
    const DateTime finishBefore = task->schedFinish;

    ASSERT_TRUE(manager().OpenGroup("Delay", 9));
    // One working day counted from Monday 17:00 ends on Tuesday 17:00. That becomes the resume
    // date, and the delay field stays 0.
    EXPECT_EQ(task->SetFieldText(13, "1d", FieldTextMode::Silent), 0);
    EXPECT_EQ(task->resumeDate, MakeDateTime(2026, 1, 6, 17, 0));
    EXPECT_EQ(task->delay, 0);
    EXPECT_TRUE(task->ScheduleChangedMark());
    project_->Schedule();
    // The remaining day is worked on Wednesday, after the day of delay.
    EXPECT_EQ(task->remainingStart, MakeDateTime(2026, 1, 6, 17, 0));
    EXPECT_EQ(task->schedFinish, MakeDateTime(2026, 1, 7, 17, 0));

    // Undo restores the resume date; the finish is a result of scheduling and follows with the
    // next run.
    manager().Undo();
    EXPECT_EQ(task->resumeDate, resumeBefore);
    project_->Schedule();
    EXPECT_EQ(task->schedFinish, finishBefore);

    // No delay lets the remaining work go on at once.
    task->SetDelay(480);
    // A delay of zero clears the resume date to -1, the value for none, and does not leave it at
    // the end of the done work.
    task->SetDelay(0);
    EXPECT_EQ(task->resumeDate, -1);
}

TEST_F(TaskChangesTest, DelayIsEditedOnlyWhereItCounts)
{
    Task* task = AddTask("Survey", 480);
    ASSERT_TRUE(manager().OpenGroup("Delay", 9));
    task->SetDelay(60);
    EXPECT_EQ(task->delay, 60);
    manager().Undo();
    EXPECT_EQ(task->delay, 0);

    // An entered actual start fixes the task, so a delay would have no effect. The text edit
    // reports this with a message number, while SetDelay just leaves the field at 0.
    task->enteredActualStart = project_->startDate;
    EXPECT_FALSE(task->CanEditDelay());
    EXPECT_EQ(task->SetFieldText(13, "1d", FieldTextMode::Silent), 6390);
    task->SetDelay(30);
    EXPECT_EQ(task->delay, 0);

    // The start is cleared first, so that the refusal comes from the external kind, which has its
    // own message.
    task->enteredActualStart = -1;
    task->options = TaskOption::External;
    EXPECT_EQ(task->SetFieldText(13, "1d", FieldTextMode::Silent), 6389);
}

TEST_F(TaskChangesTest, DelayUntilADateAndClearing)
{
    Task* task = AddTask("Survey", 480);
    // From Monday 08:00 to Tuesday 08:00 is one working day.
    task->SetDelayUntil(MakeDateTime(2026, 1, 6, 8, 0));
    EXPECT_EQ(task->delay, 480);
    task->resumeDate = MakeDateTime(2026, 1, 7, 8, 0);
    // Clearing removes both forms of waiting, the delay and the resume date set just before.
    task->SetDelayUntil(-1);
    EXPECT_EQ(task->delay, 0);
    EXPECT_EQ(task->resumeDate, -1);
}

TEST_F(TaskChangesTest, ResumeDateWithoutWorkInTheGapResumesAtOnce)
{
    Task* task = AddTask("Survey", 960);
    task->actualStart = task->schedStart;
    task->completedThrough = MakeDateTime(2026, 1, 9, 17, 0);  // a Friday evening
    task->SetResumeDate(MakeDateTime(2026, 1, 12, 8, 0));      // Monday morning: no work between
    // A gap without working time is no wait, so the date is drawn back to where the done work
    // ends.
    EXPECT_EQ(task->resumeDate, MakeDateTime(2026, 1, 9, 17, 0));
    task->SetResumeDate(MakeDateTime(2026, 1, 13, 8, 0));  // a working Monday lies between
    EXPECT_EQ(task->resumeDate, MakeDateTime(2026, 1, 13, 8, 0));
    task->SetResumeDate(-1);
    EXPECT_EQ(task->resumeDate, -1);
}

TEST_F(TaskChangesTest, ProgressDateFollowsOverrideAndActualStart)
{
    Task* task = AddTask("Survey", 960);
    task->completedThrough = task->schedStart + 60;
    // The completed date is ignored until the task has an actual start.
    EXPECT_EQ(task->ProgressDate(), 0) << "not started";
    task->actualStart = task->schedStart;
    EXPECT_EQ(task->ProgressDate(), task->schedStart + 60);

    task->completedThrough = 0;
    task->SetProgressOverride(true);
    // The override is on but has no date yet, so the start serves as the lower limit.
    EXPECT_EQ(task->ProgressDate(), task->schedStart) << "no earlier than the start";
    // The sign is part of the date and has to survive: for the same minute, a negative date ranks
    // as the later one.
    task->SetProgressOverrideDate(-(task->schedStart + 120));
    EXPECT_EQ(task->ProgressDate(), -(task->schedStart + 120));
    // Switching the override off makes the completed date count again.
    task->SetProgressOverride(false);
    task->completedThrough = task->schedStart + 30;
    EXPECT_EQ(task->ProgressDate(), task->schedStart + 30);
}

TEST_F(TaskChangesTest, CompletedThroughIsClampedToTheTaskSpan)
{
    Task* task = AddTask("Survey", 960);  // Monday 08:00 to Tuesday 17:00
    task->actualStart = task->schedStart;
    ASSERT_TRUE(task->SetCompletedThrough(task->schedFinish + 5000));
    // A date past the end is drawn back to the finish and stored negative, the later of the two
    // forms of that minute. All 960 minutes then count as done.
    EXPECT_EQ(task->completedThrough, -task->schedFinish);
    EXPECT_EQ(task->ownAssignment.ActualWorkMinutes(), 960);

    // A date before the start is drawn up to it and takes back the work counted as done above.
    ASSERT_TRUE(task->SetCompletedThrough(task->schedStart - 600));
    EXPECT_EQ(task->completedThrough, task->schedStart);
    EXPECT_EQ(task->ownAssignment.ActualWorkMinutes(), 0);
}

TEST_F(TaskChangesTest, CompletedThroughSplitsTheWorkWithUndo)
{
    Task* task = AddTask("Survey", 960);
    ASSERT_TRUE(manager().OpenGroup("Progress", 9));
    const DateTime noon = MakeDateTime(2026, 1, 5, 12, 0);
    ASSERT_TRUE(task->SetCompletedThrough(noon));
    // From 08:00 to 12:00 there are 240 working minutes, a quarter of 960. The call also fills in
    // the actual start, which was not set here.
    EXPECT_EQ(task->ownAssignment.ActualWorkMinutes(), 240);
    EXPECT_EQ(task->actualStart, task->schedStart);
    EXPECT_EQ(task->completedThrough, noon);
    task->ResetCaches();
    EXPECT_DOUBLE_EQ(task->PercentComplete(), 0.25);

    // One undo has to take back the split, the actual start and the completed date together; a
    // leftover actual start would still make the task look started.
    manager().Undo();
    EXPECT_EQ(task->ownAssignment.ActualWorkMinutes(), 0);
    EXPECT_EQ(task->actualStart, -1);
    EXPECT_EQ(task->completedThrough, 0);
    EXPECT_EQ(task->resumeDate, -1);
}

TEST_F(TaskChangesTest, PercentCompleteOfATaskWithoutWork)
{
    Task* task = AddTask("Milestone", 0);
    EXPECT_EQ(task->PercentComplete(), 0.0);
    // Without work there is no ratio to form, so reaching the finish decides between 0 and 1.
    task->completedThrough = -task->schedFinish;
    task->ResetCaches();
    EXPECT_EQ(task->PercentComplete(), 1.0);
}

TEST_F(TaskChangesTest, HammockLosesAndRegainsItsRemainingWork)
{
    Task* task = AddTask("Survey", 960);
    ASSERT_TRUE(task->SetHammock(true));
    EXPECT_TRUE(task->Is(TaskOption::Hammock));
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 0);
    // The result tells whether something changed, so setting the same state again gives false.
    EXPECT_FALSE(task->SetHammock(true));
    // The remaining work was dropped to 0, so it is worked out anew from the working time between
    // the task's dates: two days, 960 minutes.
    ASSERT_TRUE(task->SetHammock(false));
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 960) << "spread over the task's working time";
}

TEST_F(TaskChangesTest, ClearProgressForgetsActualsAndBaseline)
{
    Task* task = AddTask("Survey", 960);
    task->actualStart = task->schedStart;
    task->completedThrough = task->schedStart + 60;
    task->baseStart = task->schedStart;
    task->baseFinish = task->schedFinish;
    // Set here because ClearProgress also turns a subproject task back into an ordinary one.
    task->options |= TaskOption::Subproject;
    task->ClearProgress();
    EXPECT_EQ(task->actualStart, -1);
    EXPECT_EQ(task->completedThrough, 0);
    EXPECT_EQ(task->baseStart, -1);
    EXPECT_EQ(task->baseFinish, -1);
    EXPECT_FALSE(task->Is(TaskOption::Subproject));
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 0);
}

TEST_F(TaskChangesTest, ConstructionDefaults)
{
    Task* task = AddTask("Survey");
    Task fresh(project_);
    EXPECT_EQ(fresh.priority, 50);
    EXPECT_EQ(fresh.options, TaskOption::Critical);
    EXPECT_EQ(fresh.displayOptions, TaskDisplay::ParentSumBarSpan | TaskDisplay::CanSplit);
    EXPECT_EQ(fresh.state, TaskState::ScheduleChanged);
    EXPECT_EQ(fresh.resumeDate, -1);
    EXPECT_EQ(fresh.schedulerResults[3], -1);
    EXPECT_EQ(fresh.schedulerResults[4], -1);
    // The embedded assignment heads the list from the beginning, which is why the last index is 0
    // and not -1.
    EXPECT_EQ(fresh.assignments.first, &fresh.ownAssignment);
    EXPECT_EQ(fresh.LastAssignmentIndex(), 0);
    EXPECT_EQ(fresh.cachedTotal, -1);
    EXPECT_STRNE(fresh.taskId.Text(), task->taskId.Text());
    // A task without a calendar of its own falls back on the one the fixture provides.
    EXPECT_EQ(fresh.EffectiveCalendar(), &calendar());
}

}  // namespace

namespace {

using modeltest::ModelFixture;

class TaskHelpersTest : public ModelFixture {};

TEST_F(TaskHelpersTest, FinishAndStartFollowTheRemainingWork)
{
    Task* task = AddTask("Survey", 960);
    const DateTime monday = MakeDateTime(2026, 1, 5, 8, 0);
    EXPECT_EQ(task->FinishFromStart(monday, true), MakeDateTime(2026, 1, 6, 17, 0));
    EXPECT_EQ(task->StartFromFinish(MakeDateTime(2026, 1, 6, 17, 0), false), monday);
    // Starting on a Saturday, the work runs Monday and Tuesday.
    EXPECT_EQ(task->FinishFromStart(MakeDateTime(2026, 1, 10, 0, 0), true), MakeDateTime(2026, 1, 13, 17, 0));
    Task* milestone = AddTask("Milestone", 0);
    // No work means no search for working time: the finish is the start itself.
    EXPECT_EQ(milestone->FinishFromStart(monday, true), monday);
}

TEST_F(TaskHelpersTest, WorkStartsAtTheFirstWorkingMinute)
{
    Task* task = AddTask("Survey", 480);
    EXPECT_EQ(task->WorkStartAtOrAfter(MakeDateTime(2026, 1, 5, 8, 0)), MakeDateTime(2026, 1, 5, 8, 0));
    EXPECT_EQ(task->WorkStartAtOrAfter(MakeDateTime(2026, 1, 5, 12, 30)), MakeDateTime(2026, 1, 5, 13, 0));
    EXPECT_EQ(task->WorkStartAtOrAfter(MakeDateTime(2026, 1, 5, 12, 0)), MakeDateTime(2026, 1, 5, 13, 0))
        << "the morning's work ends at noon: the work begins after the break";
    EXPECT_EQ(task->WorkStartAtOrAfter(MakeDateTime(2026, 1, 10, 9, 0)), MakeDateTime(2026, 1, 12, 8, 0));
    Task* empty = AddTask("Nothing", 0);
    // Without work, even a Saturday is returned unchanged.
    EXPECT_EQ(empty->WorkStartAtOrAfter(MakeDateTime(2026, 1, 10, 9, 0)), MakeDateTime(2026, 1, 10, 9, 0));
}

TEST_F(TaskHelpersTest, FixedStartOfStartedAndEnteredTasks)
{
    Task* task = AddTask("Survey", 960);
    EXPECT_EQ(task->FixedStart(), -1);
    task->enteredActualStart = MakeDateTime(2026, 1, 10, 9, 0);
    // An entered start on a Saturday is moved to the first working minute, Monday 08:00.
    EXPECT_EQ(task->FixedStart(), MakeDateTime(2026, 1, 12, 8, 0));
    task->enteredActualStart = -1;
    task->actualStart = task->schedStart;
    task->completedThrough = -MakeDateTime(2026, 1, 5, 11, 59);
    task->resumeDate = MakeDateTime(2026, 1, 5, 10, 0);
    task->SetCanSplit(false);
    // When the task may not split, its remaining work is tied to the end of the done work: 11:59,
    // returned without the sign, and not the earlier resume date.
    EXPECT_EQ(task->FixedStart(), MakeDateTime(2026, 1, 5, 11, 59));
    task->SetCanSplit(true);
    // Once splitting is allowed, the same dates no longer fix the start.
    EXPECT_EQ(task->FixedStart(), -1);
}

TEST_F(TaskHelpersTest, DatesOverlapByKind)
{
    Task* task = AddTask("Survey", 960);  // Monday 08:00 to Tuesday 17:00
    const DateTime wednesday = MakeDateTime(2026, 1, 7);
    const DateTime friday = MakeDateTime(2026, 1, 9);
    EXPECT_FALSE(task->DatesOverlap(0, false, wednesday, friday));
    EXPECT_TRUE(task->DatesOverlap(0, false, task->schedStart, wednesday));
    // Kind 3 accepts a range that kind 0 has just refused for the same task.
    EXPECT_TRUE(task->DatesOverlap(3, false, wednesday, friday));
    EXPECT_FALSE(task->DatesOverlap(2, false, wednesday, friday)) << "no baseline";
    task->baseStart = MakeDateTime(2026, 1, 8);
    task->baseFinish = -1;
    EXPECT_FALSE(task->DatesOverlap(2, false, wednesday, friday));
    // The baseline has a start but no finish. The second argument decides whether such a half-open
    // span may count, here from Thursday.
    EXPECT_TRUE(task->DatesOverlap(2, true, wednesday, friday));
}

TEST_F(TaskHelpersTest, SubprojectTaskFindsItsProjectByName)
{
    Task* task = AddTask("@Harbour wall");
    EXPECT_EQ(task->FindLinkedProject(), nullptr);
    project_->name = "Harbour wall";
    // The leading @ of the task name is left out of the comparison with the project name.
    EXPECT_EQ(task->FindLinkedProject(), project_);
}

}  // namespace

namespace {

class TaskFinishTest : public modeltest::ModelFixture {};

TEST_F(TaskFinishTest, FinishDateSetsTheRemainingWorkWithUndo)
{
    Task* task = AddTask("Survey", 480);
    ASSERT_TRUE(manager().OpenGroup("Finish", 9));
    // Monday 08:00 to Tuesday 17:00 holds two working days, 960 minutes.
    task->SetFinishDate(MakeDateTime(2026, 1, 6, 17, 0));
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 960);
    task->SetFinishDate(task->remainingStart - 600);
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 0) << "never before the remaining start";
    // Both finish dates were set in one group, so a single undo goes back past the 960 to the
    // original 480.
    manager().Undo();
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 480);
}

}  // namespace

namespace {

class TaskAllocationTest : public modeltest::ModelFixture {};

TEST_F(TaskAllocationTest, TasksLiveOnTheRecordHeap)
{
    const std::size_t before = RecordHeap().BlocksInUse();
    Task* task = new Task(project_);
    ASSERT_NE(task, nullptr);
    // Exactly one block is used, so creating a task makes no further allocation on this heap.
    EXPECT_EQ(RecordHeap().BlocksInUse(), before + 1);
    EXPECT_GE(WindowsFS::BlockSize(task), sizeof(Task));
    delete task;
    EXPECT_EQ(RecordHeap().BlocksInUse(), before);
}

// The open-project list and the list heads a record holds live on the record heap with the
// records; a full record heap gives none of them.
TEST_F(TaskAllocationTest, ProjectListsAndListHeadsLiveOnTheRecordHeap)
{
    const std::size_t before = RecordHeap().BlocksInUse();
    auto* list = new ProjectList();
    auto* head = new RecordListHead();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(RecordHeap().BlocksInUse(), before + 2);
    EXPECT_EQ(head->first, nullptr);
    delete head;
    delete list;
    EXPECT_EQ(RecordHeap().BlocksInUse(), before);

    // With the limit at the bytes in use, the next allocation fails, and new returns null where
    // ordinary new would throw.
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    EXPECT_EQ(new ProjectList(), nullptr);
    // The limit belongs to the heap and not to this test, so it has to be lifted before other code
    // allocates.
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
}

TEST_F(TaskAllocationTest, AFullRecordHeapGivesNoTaskAndKeepsTheProject)
{
    Task* kept = AddTask("Kept");
    RecordHeap().SetByteLimit(RecordHeap().BytesInUse());
    // The low-memory chain gives up the history, then the reserve, then the allocation.
    Task* task = new Task(project_);
    EXPECT_EQ(task, nullptr);
    RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
    // The failed allocation leaves the sheet list untouched: its first task is still the one added
    // before.
    EXPECT_EQ(project_->firstSheet, kept);
    EXPECT_STREQ(kept->taskName.Text(), "Kept");
}

}  // namespace

namespace {

class WorkPeriodsTest : public modeltest::ModelFixture {};

TEST_F(WorkPeriodsTest, ProgressOverrideSplitsTheWorkAtItsDate)
{
    Task* task = AddTask("Survey", 960);  // Monday 08:00 to Tuesday 17:00, not started
    task->ResetCaches();
    EXPECT_EQ(task->CompletedDuration(), 0);
    EXPECT_EQ(task->RemainingDuration(), 960);
    // The fields are written directly, so the cached durations have to be reset before they are
    // read.
    task->state |= TaskState::ProgressOverride;
    task->progressDate = MakeDateTime(2026, 1, 5, 17, 0);
    task->ResetCaches();
    // One of the two days lies before the override date, although the task has no actual start.
    EXPECT_EQ(task->CompletedDuration(), 480);
    EXPECT_EQ(task->RemainingDuration(), 480);
    EXPECT_DOUBLE_EQ(task->PercentComplete(), 0.5);
}

TEST_F(WorkPeriodsTest, CompletedWorkIsFollowedByTheRemainingWork)
{
    Task* task = AddTask("Survey", 960);
    ASSERT_TRUE(task->SetCompletedThrough(MakeDateTime(2026, 1, 5, 12, 0)));
    task->ResetCaches();
    EXPECT_EQ(task->CompletedDuration(), 240);
    EXPECT_EQ(task->RemainingDuration(), 720);
    EXPECT_EQ(task->Duration(), 960);
    PeriodSet done, remaining;
    ASSERT_TRUE(task->CollectWorkPeriods(done, remaining, calendar(), false, false));
    EXPECT_EQ(done.FirstStart(), MakeDateTime(2026, 1, 5, 8, 0));
    EXPECT_EQ(done.LastEnd(), MakeDateTime(2026, 1, 5, 12, 0));
    // The remaining part begins at noon, exactly where the done part ends, and not at 13:00 after
    // the break.
    EXPECT_EQ(remaining.FirstStart(), MakeDateTime(2026, 1, 5, 12, 0));
    EXPECT_EQ(remaining.LastEnd(), MakeDateTime(2026, 1, 6, 17, 0));
}

TEST_F(WorkPeriodsTest, ExternalTaskWorksFromItsDates)
{
    Task* task = AddTask("Supplier", 0);
    task->options |= TaskOption::External;
    task->remainingStart = MakeDateTime(2026, 1, 6, 8, 0);
    task->schedFinish = MakeDateTime(2026, 1, 7, 17, 0);
    task->ResetCaches();
    // The task was given no work; its duration is the working time from Tuesday 08:00 to Wednesday
    // 17:00.
    EXPECT_EQ(task->RemainingDuration(), 960);
    EXPECT_EQ(task->Duration(), 960);
}

TEST_F(WorkPeriodsTest, ElapsedDurationOfAParentIsTheUnionOfItsChildren)
{
    Task* parent = AddTask("Phase", 0);
    Task* a = AddTask("A", 480);  // Monday
    Task* b = AddTask("B", 960);  // Monday and Tuesday: overlaps A
    project_->orderMode = WbsOrder;
    // The levels are written directly, which makes A and B children of the task before them.
    a->wbsNode.level = b->wbsNode.level = 2;
    char text[kFieldTextBuffer];
    // Monday is covered by both children but counts once, so the result is two days and not the
    // sum of three.
    parent->FieldText(8, text, 1);
    EXPECT_STREQ(text, "2d");
    project_->orderMode = SheetOrder;
}

}  // namespace

namespace {

class ProgressFractionTest : public modeltest::ModelFixture {};

TEST_F(ProgressFractionTest, FractionOfTheWorkDoneAndItsDate)
{
    Task* task = AddTask("Survey", 960);
    EXPECT_EQ(task->ProgressFraction(), 0.0) << "nothing done of a day's work";
    EXPECT_EQ(task->DateAtFraction(0.0), MakeDateTime(2026, 1, 5, 8, 0));
    EXPECT_EQ(task->DateAtFraction(1.0), MakeDateTime(2026, 1, 6, 17, 0));
    // Half of 960 minutes is reached at the end of Monday, and that end is returned, not Tuesday
    // 08:00.
    EXPECT_EQ(task->DateAtFraction(0.5), MakeDateTime(2026, 1, 5, 17, 0));
    EXPECT_EQ(task->DateAtFraction(-1.0), -1);

    ASSERT_TRUE(task->SetCompletedThrough(MakeDateTime(2026, 1, 5, 12, 0)));
    task->ResetCaches();
    EXPECT_DOUBLE_EQ(task->ProgressFraction(), 0.25);

    Task* empty = AddTask("Nothing", 0);
    // The value -1 means that there is no work to measure, unlike 0.0, which means that none of it
    // is done.
    EXPECT_EQ(empty->ProgressFraction(), -1.0);
    EXPECT_EQ(empty->DateAtFraction(0.5), -1);
}

// A summary bar adds up its tasks' done and total amounts, and starts its remaining part at
// the earliest remaining start of a task whose progress lies before the date.
TEST_F(ProgressFractionTest, SummaryBarsAccumulateTheirTasksAmounts)
{
    Task* started = AddTask("Survey", 960);
    ASSERT_TRUE(started->SetCompletedThrough(MakeDateTime(2026, 1, 5, 12, 0)));
    started->ResetCaches();
    Task* unstarted = AddTask("Fence", 480);
    unstarted->remainingStart = MakeDateTime(2026, 1, 7, 8, 0);

    // The three totals are passed by reference and carried from task to task, so they need start
    // values. OpenDate gives way to the first remaining start that counts.
    DateTime earliest = OpenDate;
    double done = 0.0, total = 0.0;
    const DateTime date = MakeDateTime(2026, 1, 9, 17, 0);
    started->AccumulateBarValues(earliest, done, total, date);
    unstarted->AccumulateBarValues(earliest, done, total, date);
    // The first task adds 240 done of 960, the second 0 of 480. Its remaining start on Wednesday
    // is later than Monday noon and does not replace it.
    EXPECT_DOUBLE_EQ(done, 240.0);
    EXPECT_DOUBLE_EQ(total, 960.0 + 480.0);
    EXPECT_EQ(earliest, started->remainingStart);

    // With its progress overridden to lie at its finish, a task no longer lowers the date.
    DateTime later = OpenDate;
    double d = 0.0, t = 0.0;
    unstarted->state |= TaskState::ProgressOverride;
    unstarted->progressDate = unstarted->schedFinish;
    unstarted->AccumulateBarValues(later, d, t, date);
    EXPECT_EQ(later, OpenDate);
    // The task still adds its full amount, even though its date is passed over.
    EXPECT_DOUBLE_EQ(t, 480.0);
}

}  // namespace

namespace {

class MergedTotalsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // The merged totals are counted on this calendar, so it has to exist before a task takes
        // them over.
        CreateAllPeriodCalendar();
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp, while the base fixture is still in place.
        DestroyAllPeriodCalendar();
        ModelFixture::TearDown();
    }
};

TEST_F(MergedTotalsTest, TaskStandsForAMemberProject)
{
    Task* task = AddTask("Member", 480);
    task->calendar = &calendar();
    const DateTime actual = MakeDateTime(2026, 1, 5, 8, 0);
    const DateTime done = MakeDateTime(2026, 1, 5, 20, 0);
    const DateTime start = MakeDateTime(2026, 1, 6, 0, 0);
    const DateTime finish = MakeDateTime(2026, 1, 7, 0, 0);
    ASSERT_TRUE(manager().OpenGroup("Merge", 9));
    // The times count around the clock: 08:00 to 20:00 is 12 hours without a break, and midnight
    // to midnight is 24. The task's own calendar is dropped, since it would count working hours
    // again.
    task->SetFromMergedTotals(actual, done, start, finish, false);
    EXPECT_EQ(task->calendar, nullptr);
    EXPECT_EQ(task->ownAssignment.ActualWorkMinutes(), 12 * 60) << "counted on the all-period calendar";
    EXPECT_EQ(task->ownAssignment.RemainingWorkMinutes(), 24 * 60);
    EXPECT_EQ(task->schedStart, actual);
    EXPECT_EQ(task->linkStart, actual);
    EXPECT_EQ(task->remainingStart, start);
    EXPECT_EQ(task->schedFinish, finish);
    EXPECT_EQ(task->resumeDate, start);
    EXPECT_EQ(task->actualStart, actual);
    EXPECT_EQ(task->completedThrough, done);
    // The calendar, the work and the actual start all come back in one step.
    manager().Undo();
    EXPECT_EQ(task->calendar, &calendar());
    EXPECT_EQ(task->ownAssignment.TotalWorkMinutes(), 480);
    EXPECT_EQ(task->actualStart, -1);
}

}  // namespace
