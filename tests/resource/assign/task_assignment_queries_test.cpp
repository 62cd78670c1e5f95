// What a task answers about its assignments: labor, assigned work, actual starts, the sums of
// their values, the resources assigned, work in the gap before the remaining work resumes, the
// reset of their baselines, their deletion marks, the earned value a new baseline would lose,
// their baseline periods, and the work of an assignment taken over by the task's own.
#include "assign_fixture.h"

#include "calendar/period_set.h"
#include "model/prototypes.h"
#include "model/scheduler.h"
#include "resource/assignment_prototypes.h"

#include <gtest/gtest.h>

using assigntest::AssignFixture;

namespace {

// Each test builds tasks on the fixture's project, gives them Ann or Bob through Assign and
// compares the task's answers with the state of the single assignments. The tests keep the task's
// ownAssignment apart from the assignments with a resource: the sums and the deletion marks leave
// it out, while the gap and the assigned work count it. Tests that need a baseline set
// kNeedsSchedule and run ScheduleProject before ResetAssignmentBaselines. The closing tests use a
// second fixture to follow the pair of assignment prototypes through destruction and a new
// creation.
DateTime Jan(int16_t day, int16_t hour) { return MakeDateTime(2026, 1, day, hour, 0); }

class TaskAssignmentQueriesTest : public AssignFixture {
protected:
    // The assignment is added with the manager suspended and then looked up by its resource, as
    // AddAssignment serves here only as a success flag. A fatal ASSERT cannot stand in a function
    // that returns a value, and it would leave before Resume; EXPECT lets the code run on to it.
    // Callers that use the pointer check it for null themselves.
    Assignment* Assign(Task& task, Resource* resource)
    {
        manager().Suspend();
        EXPECT_TRUE(AddAssignment(task, resource, true, false, nullptr, false, nullptr));
        manager().Resume();
        return AssignmentOf(task, resource);
    }
    static Assignment* AssignmentOf(const Task& task, const Resource* resource)
    {
        return AssignmentList(task).FindByResource(resource);
    }
};

TEST_F(TaskAssignmentQueriesTest, LaborAndTheResourcesAssigned)
{
    Task* task = AddTask("Survey", 960);
    EXPECT_FALSE(task->HasLaborAssignment()) << "the task's own work has no resource";
    EXPECT_FALSE(task->HasResourceAssigned(ann));
    EXPECT_FALSE(task->HasResourceAssigned(nullptr));

    // Bob becomes a material resource before he is assigned, so the task has a resource and still
    // no labor. Ann beside him is then enough to turn the labor answer.
    bob->type = 'M';
    Assign(*task, bob);
    EXPECT_FALSE(task->HasLaborAssignment()) << "a material resource is no labor";
    EXPECT_TRUE(task->HasResourceAssigned(bob));
    EXPECT_FALSE(task->HasResourceAssigned(ann));

    Assign(*task, ann);
    EXPECT_TRUE(task->HasLaborAssignment());
    EXPECT_TRUE(task->HasResourceAssigned(ann));
}

TEST_F(TaskAssignmentQueriesTest, AssignedWorkAndActualStarts)
{
    // Zero minutes leave the own assignment without work. The 960 minutes of the next task do
    // count, although nobody is assigned there yet.
    Task* empty = AddTask("Milestone", 0);
    EXPECT_TRUE(empty->HasNoAssignedWork());
    EXPECT_FALSE(empty->HasActualStartedAssignment());

    Task* task = AddTask("Survey", 960);
    EXPECT_FALSE(task->HasNoAssignedWork()) << "its own work is spread";
    Assignment* a = Assign(*task, ann);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(task->HasNoAssignedWork());
    EXPECT_FALSE(task->HasActualStartedAssignment());

    // A fixed amount of work counts even before it is spread.
    Task* fixed = AddTask("Fixed", 0);
    Assignment* f = Assign(*fixed, bob);
    ASSERT_NE(f, nullptr);
    // With the distribution cleared and the task made with 0 minutes, fixedAmount is the one thing
    // left that can count: 0.0 answers that there is no work, 8.0 that there is some.
    f->remaining.Clear();
    f->unitsMode = UnitsMode::Effort;
    f->fixedAmount = 0.0;
    EXPECT_TRUE(fixed->HasNoAssignedWork());
    f->fixedAmount = 8.0;
    EXPECT_FALSE(fixed->HasNoAssignedWork());

    // No work is completed here: the date alone makes the assignment a started one. An assignment
    // that has not started holds -1.
    a->actualStart = Jan(5, 8);
    EXPECT_TRUE(task->HasActualStartedAssignment());
}

TEST_F(TaskAssignmentQueriesTest, SumsOfTheRealAssignmentsValues)
{
    Task* task = AddTask("Survey", 960);
    EXPECT_EQ(task->SumAssignmentValue(4, true), 0.0) << "the own assignment is not summed";
    Assignment* a = Assign(*task, ann);
    Assignment* b = Assign(*task, bob);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const double each = a->GetValue(4, true);
    // Without this check the comparisons below could pass as 0 == 0 + 0.
    ASSERT_GT(each, 0.0);
    EXPECT_DOUBLE_EQ(task->SumAssignmentValue(4, true), a->GetValue(4, true) + b->GetValue(4, true));
    EXPECT_DOUBLE_EQ(task->SumAssignmentValue(1, false), a->GetValue(1, false) + b->GetValue(1, false));
    // Within a range: the first day of the two.
    const double firstDay = task->SumAssignmentValueInRange(4, true, Jan(5, 0), Jan(6, 0));
    EXPECT_DOUBLE_EQ(firstDay,
                     a->ValueInRange(4, true, Jan(5, 0), Jan(6, 0)) + b->ValueInRange(4, true, Jan(5, 0), Jan(6, 0)));
    // The two bounds show that the range really cuts. Monday holds 480 of the 960 minutes, so the
    // value is above zero; Tuesday's 480 lie outside, so it stays below the whole sum.
    EXPECT_GT(firstDay, 0.0);
    EXPECT_LT(firstDay, task->SumAssignmentValue(4, true));
}

TEST_F(TaskAssignmentQueriesTest, WorkInTheGapBeforeTheRemainingWorkResumes)
{
    Task* task = AddTask("Survey", 960);
    Assign(*task, ann);
    EXPECT_FALSE(task->NoWorkInCompletionGap()) << "no completed-through date";

    // Completed through Friday evening, resuming Monday morning: nothing to work between.
    task->completedThrough = Jan(9, 17);
    task->linkStart = Jan(5, 8);
    task->resumeDate = Jan(12, 8);
    EXPECT_TRUE(task->NoWorkInCompletionGap());

    // Resuming on Tuesday leaves Monday's working time in the gap.
    task->resumeDate = Jan(13, 8);
    EXPECT_FALSE(task->NoWorkInCompletionGap());

    // Ann does not work that Monday: her calendar leaves the gap empty, the task's does not.
    Calendar noMonday(calendar());
    // The calendar takes day numbers, while dates count minutes, hence the division by
    // MinutesPerDay. The same day as first and last closes Monday 12 January alone.
    noMonday.SetDaysNonWorking(Jan(12, 0) / MinutesPerDay, Jan(12, 0) / MinutesPerDay);
    ann->calendar = &noMonday;
    EXPECT_FALSE(task->NoWorkInCompletionGap()) << "the task's own work still follows its calendar";
    // Ann's calendar alone could not turn the answer, because the own assignment still had 960
    // minutes on the task's calendar. Now the own work is gone and the task follows the calendar
    // without that Monday, so nothing can be worked between Friday 17:00 and Tuesday 8:00.
    task->ownAssignment.SetTotalMinutes(0);
    task->calendar = &noMonday;
    EXPECT_TRUE(task->NoWorkInCompletionGap());
    // The calendar is a local of this test, while the task and Ann outlive it. Both pointers have
    // to be cleared before it is destroyed.
    task->calendar = nullptr;
    ann->calendar = nullptr;
}

TEST_F(TaskAssignmentQueriesTest, BaselinesOfEveryAssignmentAreReset)
{
    Task* task = AddTask("Survey", 960);
    Assignment* a = Assign(*task, ann);
    ASSERT_NE(a, nullptr);
    // The baseline is laid over the planned dates, so the schedule has to be computed first; the
    // start compared below is the one the scheduler sets.
    project_->scheduleFlags |= Project::kNeedsSchedule;
    ScheduleProject(*project_);
    task->ResetAssignmentBaselines(true);
    EXPECT_GT(a->baseline.Total(true), 0.0) << "respread over the plan";
    EXPECT_EQ(a->BaselineStart(), task->schedStart);
    // The argument picks the direction: true spreads the baseline over the plan, false empties it.
    // An emptied baseline has a total of 0 but a start of -1, which is the mark for no date.
    task->ResetAssignmentBaselines(false);
    EXPECT_EQ(a->baseline.Total(true), 0.0);
    EXPECT_EQ(a->BaselineStart(), -1);
}

TEST_F(TaskAssignmentQueriesTest, AllRealAssignmentsCarryTheDeletionMark)
{
    Task* task = AddTask("Survey", 960);
    EXPECT_TRUE(task->AllAssignmentsFlagged()) << "no real assignment: nothing unmarked";
    Assignment* a = Assign(*task, ann);
    Assignment* b = Assign(*task, bob);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(task->AllAssignmentsFlagged());
    a->deletionMark = 1;
    EXPECT_FALSE(task->AllAssignmentsFlagged()) << "Bob's is not marked";
    b->deletionMark = 1;
    EXPECT_TRUE(task->AllAssignmentsFlagged()) << "the own assignment is never asked";
    // This time Ann's assignment is the unmarked one, where it was Bob's before. The answer must
    // therefore depend on both, not just on the first or the last in the list.
    a->deletionMark = 0;
    EXPECT_FALSE(task->AllAssignmentsFlagged());
}

TEST_F(TaskAssignmentQueriesTest, EarnedValueANewBaselineWouldLose)
{
    Task* task = AddTask("Survey", 960);
    Assignment* a = Assign(*task, ann);
    ASSERT_NE(a, nullptr);
    a->rate = 0.5;  // 960 working minutes: 480 units
    project_->scheduleFlags |= Project::kNeedsSchedule;
    ScheduleProject(*project_);
    task->ResetAssignmentBaselines(true);
    ASSERT_DOUBLE_EQ(a->baseline.Total(true), 480.0);
    // With false the question is whether anything has been earned, with true whether the earned
    // units are more than the assignment's present effort. Before any work is performed both
    // answers are no.
    EXPECT_FALSE(task->HasAssignmentBaselineData(false)) << "nothing earned yet";
    EXPECT_FALSE(task->HasAssignmentBaselineData(true));

    a->SetWorkPerformedUnits(240.0);
    EXPECT_TRUE(task->HasAssignmentBaselineData(false));
    EXPECT_FALSE(task->HasAssignmentBaselineData(true)) << "240 earned of an effort of 480";

    // The units earned stay at 240 while the effort drops to 240 * 0.5 = 120. The question
    // answered with no against 480 is now answered with yes.
    a->SetTotalMinutes(240);  // the effort falls to 120 units
    ASSERT_DOUBLE_EQ(a->GetValue(1, true), 120.0);
    EXPECT_TRUE(task->HasAssignmentBaselineData(true));
}

TEST_F(TaskAssignmentQueriesTest, BaselinePeriodsWithinTheWindow)
{
    Task* task = AddTask("Survey", 960);
    Assignment* a = Assign(*task, ann);
    ASSERT_NE(a, nullptr);
    project_->scheduleFlags |= Project::kNeedsSchedule;
    ScheduleProject(*project_);
    {
        PeriodSet set(Jan(5, 0), Jan(7, 0));
        EXPECT_FALSE(task->AssignmentsInRange(set, calendar(), false)) << "no baseline yet";
        EXPECT_TRUE(set.IsEmpty());
    }
    task->ResetAssignmentBaselines(true);
    ASSERT_EQ(task->baseStart, Jan(5, 8));

    // The baseline covers Monday 5 and Tuesday 6 January with 480 working minutes each, and a
    // window keeps the part that falls inside it. From Tuesday 12:00 only the afternoon's 240
    // minutes are left, and the days up to the 9th add nothing. A window that misses the baseline
    // answers false and gets no working time.
    struct Case {
        const char* what;
        DateTime from, to;
        bool answer;
        // Minutes worked on the calendar, not elapsed time: the window of both days spans 2880
        // minutes but holds 960.
        int32_t workingTime;
    };
    const Case cases[] = {
        {"both days", Jan(5, 0), Jan(7, 0), true, 960},
        {"the first day only", Jan(5, 0), Jan(6, 0), true, 480},
        {"from Tuesday noon", Jan(6, 12), Jan(9, 0), true, 240},
        {"the week after", Jan(12, 0), Jan(17, 0), false, 0},
        {"the week before", Jan(1, 0), Jan(3, 0), false, 0},
    };
    for (const Case& c : cases) {
        // The query fills the set it is given, so each case starts with a new one bounded by its
        // own window.
        PeriodSet set(c.from, c.to);
        EXPECT_EQ(task->AssignmentsInRange(set, calendar(), false), c.answer) << c.what;
        EXPECT_EQ(set.WorkingTime(calendar(), false), c.workingTime) << c.what;
    }
}

TEST_F(TaskAssignmentQueriesTest, AnAssignmentsWorkJoinsTheOwnAssignment)
{
    Task* source = AddTask("Survey", 960);
    Assignment* a = Assign(*source, ann);
    ASSERT_NE(a, nullptr);
    a->SetCompletedMinutes(300);
    ASSERT_EQ(a->TotalWorkMinutes(), 960);
    ASSERT_EQ(a->ActualWorkMinutes(), 300);

    Task* target = AddTask("Report", 480);
    // The mark is cleared first, otherwise one left by AddTask would satisfy the check below
    // without the call having set it. The complement is computed as an int, so it is cast back to
    // the width of the state byte.
    target->state &= uint8_t(~TaskState::ScheduleChanged);
    target->AddAssignmentPeriods(*a);
    EXPECT_EQ(target->ownAssignment.TotalWorkMinutes(), 1440) << "480 of its own and 960";
    EXPECT_EQ(target->ownAssignment.ActualWorkMinutes(), 300);
    // Actual and remaining work are carried over separately: 960 - 300 = 660 minutes join the 480
    // of the target, which gives 1140, and 1140 + 300 is the total of 1440.
    EXPECT_EQ(target->ownAssignment.RemainingWorkMinutes(), 1140);
    EXPECT_TRUE(target->ScheduleChangedMark());

    // Handed its own assignment, the task has to leave it alone; adding it would double the total
    // to 2880.
    target->AddAssignmentPeriods(target->ownAssignment);
    EXPECT_EQ(target->ownAssignment.TotalWorkMinutes(), 1440) << "its own work is not added twice";

    Task* member = AddTask("Member", 480);
    member->options |= TaskOption::Subproject;
    member->AddAssignmentPeriods(*a);
    EXPECT_EQ(member->ownAssignment.TotalWorkMinutes(), 480) << "a subproject keeps its work";
}

}  // namespace

namespace {

using AssignmentPrototypesTest = assigntest::AssignPrototypesFixture;

TEST_F(AssignmentPrototypesTest, ThePairStandsOnTheTaskAndResourcePrototypes)
{
    const AssignmentPrototypes& pair = GetAssignmentPrototypes();
    ASSERT_NE(pair.templateRecord, nullptr);
    ASSERT_NE(pair.defaultRecord, nullptr);
    EXPECT_EQ(pair.templateRecord->task, GetPrototypes().taskTemplate);
    EXPECT_EQ(pair.defaultRecord->task, GetPrototypes().taskDefault);
    EXPECT_EQ(pair.templateRecord->resource, GetResourcePrototypes().templateRecord);
    EXPECT_EQ(pair.defaultRecord->resource, GetResourcePrototypes().defaultRecord);
    // The two queries differ: the default record is a prototype but not the template one, and an
    // ordinary assignment, checked further down, is no prototype at all.
    EXPECT_TRUE(pair.templateRecord->IsTemplatePrototype());
    EXPECT_TRUE(pair.defaultRecord->IsPrototype());
    EXPECT_FALSE(pair.defaultRecord->IsTemplatePrototype());

    // Every assignment names the pair as its prototypes; a task without resources relates to
    // the default one, a task with one to its first assignment.
    Task* task = AddTask("Survey", 480);
    EXPECT_EQ(task->RelatedRecord(), pair.defaultRecord);
    manager().Suspend();
    ASSERT_TRUE(AddAssignment(*task, ann, true, false, nullptr, false, nullptr));
    manager().Resume();
    Assignment* a = AssignmentList(*task).FindByResource(ann);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->TemplatePrototype(), pair.templateRecord);
    EXPECT_EQ(a->DefaultPrototype(), pair.defaultRecord);
    EXPECT_FALSE(a->IsPrototype());
    EXPECT_EQ(task->RelatedRecord(), a);
}

TEST_F(AssignmentPrototypesTest, DestroyedThePairIsForgotten)
{
    // Destruction has to clear both places that name the records, the pair itself and the pointer
    // kept among the general prototypes. Until a new pair exists, a task without resources relates
    // to assignmentDefault instead.
    DestroyAssignmentPrototypes();
    EXPECT_EQ(GetAssignmentPrototypes().templateRecord, nullptr);
    EXPECT_EQ(GetPrototypes().assignmentRecordDefault, nullptr);
    Task* task = AddTask("Survey", 480);
    EXPECT_EQ(task->RelatedRecord(), GetPrototypes().assignmentDefault);
    ASSERT_TRUE(CreateAssignmentPrototypes());
    // The task was made while there was no pair and still finds the new default record, so the
    // related record is looked up at each call and not fixed when the task is created.
    EXPECT_EQ(task->RelatedRecord(), GetAssignmentPrototypes().defaultRecord);
}

}  // namespace
