// Runs over the open-project list: every project in list order, only the marked ones, a
// predecessor in another open project, the marks that calendar and table changes set on all
// of them, and link loops refused before they reach a run.
#include "scheduler_fixture.h"

#include "support/project_tasks.h"

#include "model/project_list.h"

#include <string>
#include <vector>

namespace schedtest {
namespace {

class ProjectsSchedule : public SchedulerFixture {
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        second_ = new Project();
        second_->startDate = Jan(5, 8);
        second_->calendar = &calendar();
        OpenProjects()->Add(second_);
    }

    void TearDown() override
    {
        manager().Suspend();
        // Links first: some cross from one project to the other.
        for (Project* project : {project_, second_}) {
            for (Task* task = project->firstSheet; task; task = task->nextInSheet)
                ClearLinksQuietly(*task);
        }
        testsupport::FreeSheetTasks(*second_);
        manager().Resume();
        OpenProjects()->UnlinkWithoutUndo(second_);
        delete second_;
        second_ = nullptr;
        SchedulerFixture::TearDown();
    }

    // A task at the end of the second project, its work from that project's start.
    Task* AddSecondTask(const char* name, int32_t minutes)
    {
        manager().Suspend();
        Task* task = new Task(second_);
        second_->AppendTask(task);
        task->taskName = name;
        task->schedStart = task->remainingStart = task->linkStart = second_->startDate;
        task->schedFinish = task->schedStart;
        task->ownAssignment.SetTotalMinutes(minutes);
        task->ResetCaches();
        manager().Resume();
        return task;
    }

    // A finish-to-start link put straight into the successor's list (across projects).
    void LinkAcross(Task* predecessor, Task* successor)
    {
        auto* link = new Link();
        link->predecessor = predecessor;
        manager().Suspend();
        InsertLink(*successor, link);
        manager().Resume();
    }

    void SetMinutes(Task* task, int32_t minutes)
    {
        manager().Suspend();
        task->ownAssignment.SetTotalMinutes(minutes);
        manager().Resume();
        task->MarkChanged();
    }

    static bool Marked(const Project* project)
    {
        return (project->scheduleFlags & (Project::kNeedsSchedule | Project::kNeedsFullRecalculation)) != 0;
    }

    Project* second_ = nullptr;
};

TEST_F(ProjectsSchedule, EveryOpenProjectInListOrder)
{
    // A (three days) in the first project leads X (two days) -> Y (a day) in the second.
    Task* a = AddTask("A", 3 * Day);
    Task* x = AddSecondTask("X", 2 * Day);
    Task* y = AddSecondTask("Y", Day);
    manager().Suspend();
    ASSERT_EQ(second_->AddLink(x, y, FinishToStart), 0);
    manager().Resume();
    LinkAcross(a, x);

    ScheduleAllProjects(*OpenProjects());
    EXPECT_EQ(a->schedFinish, Jan(7, 17));
    EXPECT_EQ(x->remainingStart, Jan(9, 8));
    EXPECT_EQ(x->schedFinish, Jan(12, 17));
    EXPECT_EQ(y->schedFinish, Jan(13, 17));
    EXPECT_EQ(project_->finishDate, Jan(7, 17));
    EXPECT_EQ(second_->finishDate, Jan(13, 17));
    EXPECT_FALSE(Marked(project_));
    EXPECT_FALSE(Marked(second_));
    // A leads a task of the other project: it is no longer the end of a chain.
    EXPECT_FALSE(a->Is(TaskOption::Terminal));

    // A shorter A: its project runs first, and the second reads its new finish.
    SetMinutes(a, Day);
    EXPECT_TRUE(project_->NeedsSchedule());
    EXPECT_FALSE(second_->NeedsSchedule());
    ScheduleAllProjects(*OpenProjects());
    EXPECT_EQ(a->schedFinish, Jan(5, 17));
    EXPECT_EQ(x->remainingStart, Jan(6, 8));
    EXPECT_EQ(x->schedFinish, Jan(7, 17));
    EXPECT_EQ(y->schedFinish, Jan(9, 17));
    EXPECT_EQ(second_->finishDate, Jan(9, 17));
}

TEST_F(ProjectsSchedule, ASuccessorInTheNextProjectBoundsItsPredecessorAfterEveryRun)
{
    // A (a day) beside L (five days) under the CPM terminator in the first project; X (a day)
    // after A in the second. The first project's run bounds A by its own end; the second's
    // then lowers A to X's late start and takes away A's terminal mark.
    SetCpmTerminator(true);
    Task* a = AddTask("A", Day);
    AddTask("L", 5 * Day);
    Task* x = AddSecondTask("X", Day);
    LinkAcross(a, x);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Each run after the first follows an edit of A that moves none of its dates.
        if (run > 0)
            a->MarkChanged();
        ScheduleAllProjects(*OpenProjects());
        EXPECT_EQ(x->remainingStart, Jan(6, 8));
        EXPECT_EQ(x->lateStart, Jan(6, 8));
        EXPECT_EQ(a->lateFinish, Jan(5, 17));
        EXPECT_FALSE(a->Is(TaskOption::Terminal));
    }
}

TEST_F(ProjectsSchedule, RecalcRunsOnlyTheMarkedProjects)
{
    Task* a = AddTask("A", Day);
    Task* x = AddSecondTask("X", Day);
    Task* y = AddSecondTask("Y", Day);
    LinkAcross(a, x);
    manager().Suspend();
    ASSERT_EQ(second_->AddLink(x, y, FinishToStart), 0);
    manager().Resume();
    ASSERT_TRUE(RecalcAllProjectsIfNeeded(*OpenProjects()));  // new projects are marked
    EXPECT_FALSE(Marked(project_));
    EXPECT_FALSE(Marked(second_));
    EXPECT_FALSE(RecalcAllProjectsIfNeeded(*OpenProjects()));

    // Values only a run of the first project would write again.
    a->lateStart = 12345;
    a->cachedTotal = 4321;
    SetMinutes(y, 2 * Day);
    EXPECT_FALSE(project_->NeedsSchedule());
    EXPECT_TRUE(RecalcAllProjectsIfNeeded(*OpenProjects()));
    EXPECT_EQ(y->remainingStart, Jan(7, 8));
    EXPECT_EQ(y->schedFinish, Jan(9, 17));
    EXPECT_EQ(a->lateStart, 12345);
    // The second project's run reads A where it stands and leaves its cached duration.
    EXPECT_EQ(a->cachedTotal, 4321);
    EXPECT_EQ(x->remainingStart, Jan(6, 8));
    EXPECT_FALSE(RecalcAllProjectsIfNeeded(*OpenProjects()));
}

TEST_F(ProjectsSchedule, InvalidatedSchedulesRecomputeEveryTaskOfEveryProject)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    Task* x = AddSecondTask("X", 2 * Day);
    ScheduleAllProjects(*OpenProjects());
    ASSERT_EQ(b->schedFinish, Jan(6, 17));
    ASSERT_EQ(x->schedFinish, Jan(6, 17));

    // Wrong saved finishes on unchanged tasks would be reused by a run without the full
    // recalculation mark (their inputs are what they were).
    b->schedulerResults[SavedResult::PreviousEarlyFinish] = Jan(20, 17);
    x->schedulerResults[SavedResult::PreviousEarlyFinish] = Jan(20, 17);
    OpenProjects()->InvalidateSchedules();
    EXPECT_TRUE(project_->NeedsSchedule());
    EXPECT_TRUE(second_->NeedsSchedule());
    EXPECT_TRUE(RecalcAllProjectsIfNeeded(*OpenProjects()));
    EXPECT_EQ(b->schedFinish, Jan(6, 17));
    EXPECT_EQ(x->schedFinish, Jan(6, 17));
    EXPECT_EQ(b->schedulerResults[SavedResult::PreviousEarlyFinish], Jan(6, 17));
    EXPECT_FALSE(Marked(project_));
    EXPECT_FALSE(Marked(second_));
}

TEST_F(ProjectsSchedule, ALoopThroughThreeTasksIsRefusedAndChangesNothing)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Task* c = AddTask("C", Day);
    Connect(a, b);
    Connect(b, c);
    Schedule();
    ASSERT_FALSE(project_->NeedsSchedule());

    manager().Suspend();
    EXPECT_EQ(project_->AddLink(c, a, FinishToStart), 2);
    EXPECT_EQ(project_->AddLink(b, b, FinishToStart), 2);
    manager().Resume();
    EXPECT_EQ(a->FirstPredecessor(), nullptr);
    EXPECT_EQ(b->LinkFrom(*b), nullptr);
    EXPECT_FALSE(project_->NeedsSchedule());
    std::vector<const Task*> order;
    for (const NumberListNode* node = project_->firstNumber; node; node = node->next)
        order.push_back(node->task);
    EXPECT_EQ(order, (std::vector<const Task*>{a, b, c}));

    Schedule();
    EXPECT_EQ(a->schedFinish, Jan(5, 17));
    EXPECT_EQ(c->schedFinish, Jan(7, 17));
}

}  // namespace
}  // namespace schedtest
