// The project-wide steps of the task commands: Update Progress to a date, by completing the
// work before it or by moving the work not done to after it; the subproject roll-up; moving
// the active task; and the questions of the baseline command.
#include "task_commands_fixture.h"

#include "core/change_codes.h"
#include "model/link.h"
#include "resource/value_kind.h"

#include <memory>

namespace commandtest {
namespace {

using incrtest::Day;
using incrtest::DayOf;
using incrtest::Jan;

// P (3 days, Ann) -> T (5 days, Bob on the default calendar); S (3 days, Ann) started Monday
// and done through Tuesday 12:00. Monday 12 January is a holiday, so T runs Thursday 8,
// Friday 9, then after the weekend and the holiday Tuesday 13 to Thursday 15.
class UpdateProgressTest : public TaskCommandsFixture {
protected:
    void SetUp() override
    {
        TaskCommandsFixture::SetUp();
        calendar().SetDaysNonWorking(DayOf(Jan(12, 0)), DayOf(Jan(12, 0)));
        bob->calendar = nullptr;
        p = AddTask("P", 3 * Day);
        t = AddTask("T", 5 * Day);
        s = AddTask("S", 3 * Day);
        Connect(p, t);
        manager().Suspend();
        ASSERT_TRUE(AddAssignment(*p, ann, true, false, nullptr, false, nullptr));
        ASSERT_TRUE(AddAssignment(*t, bob, true, false, nullptr, false, nullptr));
        ASSERT_TRUE(AddAssignment(*s, ann, true, false, nullptr, false, nullptr));
        manager().Resume();
        Schedule();
        manager().Suspend();
        s->SetCompletedThrough(Jan(6, 12));
        manager().Resume();
        Schedule();
        ASSERT_EQ(t->schedStart, Jan(8, 8));
        ASSERT_EQ(t->schedFinish, Jan(15, 17));
    }

    bool Update(bool complete, DateTime date)
    {
        EXPECT_TRUE(manager().OpenGroup(ProgressUndoGroup, change_codes::kTaskDataChanged));
        return project_->UpdateProgress(complete, date);
    }
    int32_t ActualMinutes(Task* task, Resource* resource) { return WorkOf(task, resource)->ActualWorkMinutes(); }

    static constexpr uint16_t ProgressUndoGroup = 4117;
    Task* p = nullptr;
    Task* t = nullptr;
    Task* s = nullptr;
};

TEST_F(UpdateProgressTest, CompleteCountsTheWorkBeforeTheDateAsDoneAcrossTheWeekendAndTheHoliday)
{
    const std::vector<std::string> before = Fields();
    const DateTime asOf = project_->asOfDate;
    EXPECT_TRUE(Update(true, Jan(13, 12)));
    EXPECT_EQ(project_->asOfDate, Jan(13, 12));
    // P is done; T has done Thursday, Friday and Tuesday morning; S is done too.
    EXPECT_EQ(SignedDateMagnitude(p->completedThrough), p->schedFinish);
    EXPECT_EQ(ActualMinutes(p, ann), 3 * Day);
    EXPECT_EQ(t->actualStart, Jan(8, 8));
    EXPECT_EQ(t->completedThrough, Jan(13, 12));
    EXPECT_EQ(ActualMinutes(t, bob), 2 * Day + 240);
    EXPECT_EQ(WorkOf(t, bob)->RemainingWorkMinutes(), 2 * Day + 240);
    EXPECT_EQ(t->schedFinish, Jan(15, 17));
    EXPECT_EQ(ActualMinutes(s, ann), 3 * Day);
    EXPECT_FALSE(project_->IsSaved());
    EXPECT_TRUE(MatchesScheduleFromNothing());

    manager().Undo();
    Recalc();
    EXPECT_EQ(Fields(), before) << FirstDifference(Fields(), before);
    EXPECT_EQ(project_->asOfDate, asOf);
}

TEST_F(UpdateProgressTest, SplitMovesTheWorkNotDoneToTheDate)
{
    const std::vector<std::string> before = Fields();
    EXPECT_TRUE(Update(false, Jan(13, 8)));
    EXPECT_EQ(project_->asOfDate, Jan(13, 8));
    // P starts at the date; T follows it, so it is not moved again; S resumes at the date.
    EXPECT_EQ(p->schedStart, Jan(13, 8));
    EXPECT_EQ(t->schedStart, Jan(16, 8));
    EXPECT_EQ(t->delay, 0);
    EXPECT_EQ(s->actualStart, Jan(5, 8));
    EXPECT_EQ(s->remainingStart, Jan(13, 8));
    EXPECT_EQ(ActualMinutes(s, ann), 240 + Day);
    EXPECT_TRUE(MatchesScheduleFromNothing());

    manager().Undo();
    Recalc();
    EXPECT_EQ(Fields(), before) << FirstDifference(Fields(), before);
}

TEST_F(UpdateProgressTest, TasksDoneThroughTheDateAreNotChangedButTheAsOfDateMoves)
{
    EXPECT_TRUE(Update(true, Jan(13, 12)));
    Recalc();
    const auto progress = [&] {
        std::vector<DateTime> dates;
        for (Task* task : {p, t, s})
            dates.insert(dates.end(), {task->actualStart, task->completedThrough, task->remainingStart});
        return dates;
    };
    const std::vector<DateTime> done = progress();
    EXPECT_FALSE(Update(true, Jan(9, 12)));
    EXPECT_EQ(progress(), done);
    EXPECT_EQ(project_->asOfDate, Jan(9, 12));
}

TEST_F(UpdateProgressTest, ADateBeforeTheStartMakesTheStartTheAsOfDate)
{
    EXPECT_FALSE(Update(false, Jan(2, 8)));
    EXPECT_FALSE(Update(true, Jan(2, 8)));
    EXPECT_EQ(project_->asOfDate, project_->startDate);
}

// ---- PERT ----

class PertDurationsTest : public TaskCommandsFixture {
protected:
    void SetUp() override
    {
        TaskCommandsFixture::SetUp();
        BuildProject();
        project_->pertOn = 1;
    }
};

// New weights reach the schedule through the views' own run: every task the weighted durations
// change is marked for it, so the run moves B's finish and those after it.
TEST_F(PertDurationsTest, TheDurationsAppliedAreRescheduledByTheNextRun)
{
    b->pertOptimistic = Day;
    b->pertMostLikely = Day;
    b->pertPessimistic = 4 * Day;  // 1.5 days under 1, 4, 1; 4 days under 0, 0, 1
    ASSERT_TRUE(manager().OpenGroup("PERT", change_codes::kTaskDataChanged));
    EXPECT_TRUE(project_->ResetPertEstimates());
    EXPECT_EQ(b->pertPessimistic, Day) << "B's estimates disagreed with its one day";
    b->pertPessimistic = 4 * Day;
    project_->pertWeights[0] = 0;
    project_->pertWeights[1] = 0;
    project_->pertWeights[2] = 1;
    const DateTime finish = c->schedFinish;
    EXPECT_TRUE(project_->ApplyPertDurations());
    EXPECT_TRUE(b->ScheduleChangedMark());
    Recalc();
    EXPECT_EQ(b->Duration(), 4 * Day);
    EXPECT_GT(c->schedFinish, finish);
    EXPECT_TRUE(MatchesScheduleFromNothing());
    // Applied again, nothing differs any more.
    EXPECT_FALSE(project_->ApplyPertDurations());
}

// ---- Subprojects ----

// The main project names a second open project, "Sub", through its task "Sub"; Sub's two tasks
// have resources, so the subproject task takes their assignments.
class SubprojectTest : public TaskCommandsFixture {
protected:
    void SetUp() override
    {
        TaskCommandsFixture::SetUp();
        project_->projectName = "Main";
        sub = new Project();
        sub->projectName = "Sub";
        sub->startDate = Jan(1, 8);
        Projects().Add(sub);
        x = SubTask("X", 2 * Day, ann);
        y = SubTask("Y", Day, bob);
        bob->calendar = nullptr;
        manager().Suspend();
        EXPECT_EQ(sub->AddLink(x, y, FinishToStart), 0);
        manager().Resume();
        sub->scheduleFlags |= Project::kNeedsSchedule;
        sub->Schedule();
        first = AddTask("First", Day);
        link = AddTask("Sub", Day);
        Connect(first, link);
        Schedule();
    }
    void TearDown() override
    {
        ClearHistory();
        FreeAssignments(*sub);
        testsupport::FreeSheetTasks(*sub);
        Projects().UnlinkWithoutUndo(sub);
        delete sub;
        TaskCommandsFixture::TearDown();
    }

    Task* SubTask(const char* name, int32_t minutes, Resource* resource)
    {
        manager().Suspend();
        Task* task = new Task(sub);
        sub->AppendTask(task);
        task->taskName = name;
        task->taskNumber = int16_t(sub->taskCount);
        task->schedStart = task->remainingStart = task->linkStart = sub->startDate;
        task->ownAssignment.SetTotalMinutes(minutes);
        task->ResetCaches();
        if (resource) {
            EXPECT_TRUE(AddAssignment(*task, resource, true, false, nullptr, false, nullptr));
        }
        manager().Resume();
        return task;
    }
    void SubLink(Task* predecessor, Task* successor, int32_t lag = 0)
    {
        manager().Suspend();
        EXPECT_EQ(sub->AddLink(predecessor, successor, FinishToStart), 0);
        manager().Resume();
        if (Link* made = successor->LinkFrom(*predecessor))
            made->lag = lag;
    }
    void ScheduleSub()
    {
        sub->scheduleFlags |= Project::kNeedsSchedule;
        sub->Schedule();
    }
    // The subproject task's rolled-up remaining work of a resource, in minutes and in cost.
    int32_t RolledUpMinutes(Resource* resource) const
    {
        Assignment* work = WorkOf(link, resource);
        return work ? work->RemainingWorkMinutes() : -1;
    }
    double RolledUpCost(Resource* resource) const
    {
        Assignment* work = WorkOf(link, resource);
        return work ? work->GetValue(ValueKind::Remaining, false) : -1.0;
    }
    static double RemainingCost(Task* task, Resource* resource)
    {
        return AssignmentList(*task).FindByResource(resource)->GetValue(ValueKind::Remaining, false);
    }
    void UpdateSubprojects(bool down)
    {
        bool warned = false;
        project_->UpdateSubprojects(down, false, &warned);
        Projects().ClearAllSelections();
    }

    Project* sub = nullptr;
    Task* x = nullptr;
    Task* y = nullptr;
    Task* first = nullptr;
    Task* link = nullptr;
};

TEST_F(SubprojectTest, DownTheSubprojectStartsAtItsTaskAndIsRolledUpIntoIt)
{
    const DateTime linkStart = link->schedStart;  // the end of First
    bool warned = false;
    ASSERT_TRUE(manager().OpenGroup("Update Subprojects", change_codes::kTaskDataChanged));
    project_->UpdateSubprojects(true, false, &warned);
    EXPECT_FALSE(warned);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(link->Is(TaskOption::Subproject));
    // The subproject now starts where its task starts, after First; its first task works
    // from the next morning.
    EXPECT_EQ(sub->startDate, linkStart);
    EXPECT_EQ(x->schedStart, Jan(6, 8));
    // The subproject task works when its members work: from X's start to Y's finish, with
    // each member's work on its resource.
    EXPECT_EQ(link->schedStart, x->schedStart);
    EXPECT_EQ(link->schedFinish, y->schedFinish);
    EXPECT_EQ(RolledUpMinutes(ann), 2 * Day);
    EXPECT_EQ(RolledUpMinutes(bob), Day);
    EXPECT_DOUBLE_EQ(RolledUpCost(ann), RemainingCost(x, ann));
    EXPECT_DOUBLE_EQ(RolledUpCost(bob), RemainingCost(y, bob));
    // Both projects keep the visited mark for the caller to clear.
    EXPECT_TRUE(project_->markFlags & Project::kHasMarkedTasks);
    EXPECT_TRUE(sub->markFlags & Project::kHasMarkedTasks);
    EXPECT_FALSE(project_->IsSaved());
    EXPECT_FALSE(sub->IsSaved());
    Projects().ClearAllSelections();

    // A second roll-up clears what the first took and takes it again: one assignment each.
    project_->UpdateSubprojects(true, false, &warned);
    int assignments = 0;
    for (TaskAssignment* a = link->FirstRealAssignment(); a; a = a->nextAssignment)
        ++assignments;
    EXPECT_EQ(assignments, 2);
    EXPECT_EQ(RolledUpMinutes(ann), 2 * Day);
    EXPECT_EQ(link->schedFinish, y->schedFinish);
    Projects().ClearAllSelections();

    manager().Undo();
    EXPECT_FALSE(link->Is(TaskOption::Subproject));
    EXPECT_EQ(sub->startDate, Jan(1, 8));
    EXPECT_EQ(link->FirstRealAssignment(), nullptr);
}

// Ann works on X and then on Z: the subproject task's one assignment of Ann holds both,
// placed where they lie in the member, so the task ends with Z.
TEST_F(SubprojectTest, TwoMemberTasksOfOneResourceSumTheirWorkOnTheSubprojectTask)
{
    Task* z = SubTask("Z", Day, ann);
    SubLink(y, z);
    ScheduleSub();
    const DateTime finishBefore = link->schedFinish;
    ASSERT_TRUE(manager().OpenGroup("Update Subprojects", change_codes::kTaskDataChanged));
    UpdateSubprojects(true);
    ASSERT_GT(z->schedStart, y->schedStart);
    EXPECT_EQ(RolledUpMinutes(ann), 3 * Day);
    EXPECT_EQ(RolledUpMinutes(bob), Day);
    EXPECT_NEAR(RolledUpCost(ann), RemainingCost(x, ann) + RemainingCost(z, ann), 1e-9);
    EXPECT_EQ(link->schedStart, x->schedStart);
    EXPECT_EQ(link->schedFinish, z->schedFinish);

    // Rolled up again without moving the member, the work is taken afresh, not added twice.
    UpdateSubprojects(false);
    EXPECT_EQ(RolledUpMinutes(ann), 3 * Day);
    EXPECT_EQ(RolledUpMinutes(bob), Day);
    EXPECT_EQ(link->schedFinish, z->schedFinish);

    manager().Undo();
    Recalc();
    EXPECT_FALSE(link->Is(TaskOption::Subproject));
    EXPECT_EQ(link->FirstRealAssignment(), nullptr);
    EXPECT_EQ(link->schedFinish, finishBefore);
    EXPECT_TRUE(MatchesScheduleFromNothing());
}

// Y becomes a hammock between X and S, which waits two days after X and has no resource: Bob's
// work on Y has no remaining segments, its span comes from its neighbours. It still places
// Bob's work on the subproject task, which ends where Y ends.
TEST_F(SubprojectTest, AHammockMemberWithoutRemainingSegmentsGivesTheSubprojectTaskItsFinish)
{
    Task* s = SubTask("S", Day, nullptr);
    SubLink(x, s, 2 * Day);
    SubLink(y, s);
    manager().Suspend();
    EXPECT_TRUE(y->SetHammock(true));
    manager().Resume();
    ScheduleSub();
    Assignment* hammockWork = WorkOf(y, bob);
    ASSERT_NE(hammockWork, nullptr);
    ASSERT_TRUE(hammockWork->remaining.IsUnspread());
    ASSERT_GT(y->schedFinish, x->schedFinish);

    ASSERT_TRUE(manager().OpenGroup("Update Subprojects", change_codes::kTaskDataChanged));
    UpdateSubprojects(true);
    const int32_t span = hammockWork->WorkMinutesBetween(y->remainingStart, y->schedFinish);
    EXPECT_EQ(span, 2 * Day);
    EXPECT_EQ(RolledUpMinutes(bob), span);
    EXPECT_NEAR(WorkOf(link, bob)->GetValue(ValueKind::Remaining, true), span * hammockWork->rate, 1e-9);
    EXPECT_EQ(link->schedFinish, y->schedFinish) << "the subproject task ends with the hammock";
}

TEST_F(SubprojectTest, AnEarlierSubprojectForcesTheMainStartEarlierWithOneMessage)
{
    bool warned = false;
    ASSERT_TRUE(manager().OpenGroup("Update Subprojects", change_codes::kTaskDataChanged));
    project_->UpdateSubprojects(false, true, &warned);
    EXPECT_TRUE(warned);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Subproject date(s) are forcing main project date(s) earlier.");
    EXPECT_EQ(project_->startDate, Jan(1, 8));
    // forceDates ties the subproject task to the subproject's first start.
    EXPECT_EQ(link->dependencyDate, Jan(1, 8));
    Projects().ClearAllSelections();
    project_->UpdateSubprojects(false, true, &warned);
    EXPECT_EQ(boxes().size(), 1u) << "the message is given once";
}

TEST_F(SubprojectTest, ACycleOfSubprojectsEnds)
{
    manager().Suspend();
    Task* back = new Task(sub);
    sub->AppendTask(back);
    back->taskName = "Main";
    back->ownAssignment.SetTotalMinutes(Day);
    manager().Resume();
    bool warned = false;
    project_->UpdateSubprojects(true, false, &warned);
    EXPECT_TRUE(link->Is(TaskOption::Subproject));
    EXPECT_TRUE(back->Is(TaskOption::Subproject));
    Projects().ClearAllSelections();
}

// ---- The active task ----

class ActiveTaskTest : public TaskCommandsFixture {
protected:
    void SetUp() override
    {
        TaskCommandsFixture::SetUp();
        BuildProject();
    }
};

TEST_F(ActiveTaskTest, NextAndPreviousGoRoundTheOrder)
{
    project_->activeTask = g;
    EXPECT_TRUE(Projects().SelectNextTask());
    EXPECT_EQ(project_->activeTask, a) << "round from the last to the first";
    EXPECT_TRUE(Projects().SelectPreviousTask());
    EXPECT_EQ(project_->activeTask, g) << "round from the first to the last";
    EXPECT_TRUE(Projects().SelectPreviousTask());
    EXPECT_EQ(project_->activeTask, f);
    project_->activeTask = nullptr;
    EXPECT_TRUE(Projects().SelectPreviousTask());
    EXPECT_EQ(project_->activeTask, g) << "no active task: the last";
    project_->activeTask = nullptr;
    EXPECT_TRUE(Projects().SelectNextTask());
    EXPECT_EQ(project_->activeTask, a) << "no active task: the first";
}

TEST_F(ActiveTaskTest, TheOutlineOrderIsFollowed)
{
    // A moved to the end of the OBS outline: B C D E F G A.
    project_->orderMode = ObsOrder;
    manager().Suspend();
    project_->obsOutline.MoveSubtreeAfter(&a->obsNode, &g->obsNode);
    manager().Resume();
    project_->activeTask = g;
    EXPECT_TRUE(Projects().SelectNextTask());
    EXPECT_EQ(project_->activeTask, a);
    EXPECT_TRUE(Projects().SelectNextTask());
    EXPECT_EQ(project_->activeTask, b) << "A was the last of the OBS order: round to its first";
}

TEST_F(TaskCommandsFixture, AProjectOfOneTaskOrNoneHasNoOtherTaskToMoveTo)
{
    Task* only = AddTask("Only", Day);
    project_->activeTask = only;
    EXPECT_FALSE(Projects().SelectNextTask());
    EXPECT_FALSE(Projects().SelectPreviousTask());
    EXPECT_EQ(project_->activeTask, only);
    Project* active = Projects().active;
    Projects().active = nullptr;
    EXPECT_FALSE(Projects().SelectNextTask());
    Projects().active = active;
}

}  // namespace
}  // namespace commandtest
