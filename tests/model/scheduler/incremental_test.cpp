// Rescheduling after an edit reuses what did not change; the results must equal a run that
// recomputes every task from nothing.
#include "scheduler_fixture.h"

#include "schedule_outcome.h"

#include <random>
#include <string>
#include <vector>

namespace schedtest {
namespace {

class IncrementalSchedule : public SchedulerFixture {
protected:
    std::vector<Task*> BuildNetwork(std::mt19937& random)
    {
        std::uniform_int_distribution<int> count(4, 22);
        const int n = count(random);
        std::vector<Task*> tasks;
        for (int i = 0; i < n; ++i) {
            Task* task = AddTask("T", Pick(random, 0, 6) * 120);
            const int kind = Pick(random, 0, 19);
            if (kind == 0)
                task->options |= TaskOption::Alap;
            else if (kind == 1)
                task->options |= TaskOption::Hammock;
            if (Pick(random, 0, 9) == 0)
                task->delay = Pick(random, 1, 8) * 60;
            if (Pick(random, 0, 11) == 0)
                task->requiredDate = Jan(int16_t(Pick(random, 5, 20)), 17);
            if (Pick(random, 0, 11) == 0)
                task->dependencyDate = Jan(int16_t(Pick(random, 5, 14)), 13);
            tasks.push_back(task);
        }
        const int links = Pick(random, 0, n * 2);
        for (int i = 0; i < links; ++i)
            RandomLink(random, tasks);
        if (Pick(random, 0, 2) == 0)
            SetCpmTerminator(true);
        if (Pick(random, 0, 5) == 0)
            SetHonorReqDates(true);
        return tasks;
    }

    void RandomLink(std::mt19937& random, const std::vector<Task*>& tasks)
    {
        Task* p = tasks[Pick(random, 0, int(tasks.size()) - 1)];
        Task* s = tasks[Pick(random, 0, int(tasks.size()) - 1)];
        if (p == s || s->LinkFrom(*p) || project_->WouldLoop(p, s) == 2)
            return;
        Connect(p, s, int16_t(Pick(random, 0, 2)), Pick(random, -4, 6) * 120);
    }

    void RandomEdit(std::mt19937& random, const std::vector<Task*>& tasks)
    {
        Task* task = tasks[Pick(random, 0, int(tasks.size()) - 1)];
        switch (Pick(random, 0, 4)) {
        case 0:  // a duration
            manager().Suspend();
            task->ownAssignment.SetTotalMinutes(Pick(random, 0, 8) * 120);
            manager().Resume();
            task->MarkChanged();
            break;
        case 1:  // a new link
            RandomLink(random, tasks);
            break;
        case 2: {  // a lag
            for (Task* t : tasks) {
                if (Link* link = t->FirstPredecessor()) {
                    link->lag = Pick(random, -4, 6) * 120;
                    t->MarkChanged();
                    break;
                }
            }
            break;
        }
        case 3: {  // progress
            if (task->Is(TaskOption::Hammock) || task->ownAssignment.TotalWorkMinutes() == 0)
                break;
            const int32_t total = task->ownAssignment.TotalWorkMinutes();
            const int32_t done = Pick(random, 0, total / 60) * 60;
            const DateTime start = task->schedStart;
            const DateTime through = done > 0 ? calendar().AddWorkingMinutes(start, done, false) : start;
            if (Pick(random, 0, 1) == 0)
                task->displayOptions &= uint8_t(~TaskDisplay::CanSplit);
            if (Pick(random, 0, 2) == 0)
                task->resumeDate = calendar().AddWorkingMinutes(through, 480, false);
            Progress(task, start, done, through);
            task->MarkChanged();
            break;
        }
        default:  // a delay
            if (task->actualStart < 0) {
                task->delay = Pick(random, 0, 4) * 120;
                task->MarkChanged();
            }
            break;
        }
    }

    static int Pick(std::mt19937& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    // Every task's results after forgetting everything saved and kept and recomputing all.
    std::vector<TaskOutcome> FromScratch(const std::vector<Task*>& tasks)
    {
        ForgetSchedule(*project_, tasks);
        Schedule();
        return OutcomesOf(tasks);
    }
};

TEST_F(IncrementalSchedule, EditedNetworksMatchAScheduleFromScratch)
{
    std::mt19937 random(20260105);
    int compared = 0;
    for (int network = 0; network < 300; ++network) {
        SCOPED_TRACE("network " + std::to_string(network));
        TearDown();
        SetUp();
        const std::vector<Task*> tasks = BuildNetwork(random);
        Schedule();
        for (int round = 0; round < 3; ++round) {
            const int edits = Pick(random, 1, 2);
            for (int e = 0; e < edits; ++e)
                RandomEdit(random, tasks);
            Recalc();
            const std::vector<TaskOutcome> incremental = OutcomesOf(tasks);
            for (Task* t : tasks)
                ASSERT_FALSE(t->ScheduleChangedMark());
            const DateTime finish = project_->finishDate;
            const DateTime earliestLate = project_->earliestLateStart;
            const DateTime latestLate = project_->latestLateFinish;
            ASSERT_TRUE(SameOutcomes(incremental, FromScratch(tasks))) << "round " << round;
            ASSERT_EQ(finish, project_->finishDate);
            ASSERT_EQ(earliestLate, project_->earliestLateStart);
            ASSERT_EQ(latestLate, project_->latestLateFinish);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 900);
}

TEST_F(IncrementalSchedule, UnchangedTasksAreNotRecomputed)
{
    // A long chain: an edit at its end leaves the tasks before it alone; a wrong value planted
    // in the record of an unchanged task survives the run because nothing asked for it.
    std::vector<Task*> chain;
    for (int i = 0; i < 6; ++i) {
        chain.push_back(AddTask("C", Day));
        if (i > 0)
            Connect(chain[size_t(i) - 1], chain[size_t(i)]);
    }
    Schedule();
    const DateTime firstFreeStart = chain[0]->freeStart;
    const DateTime fourthFinish = chain[4]->schedFinish;
    manager().Suspend();
    chain[5]->ownAssignment.SetTotalMinutes(2 * Day);
    manager().Resume();
    chain[5]->MarkChanged();
    chain[0]->freeStart = firstFreeStart + 1;
    Recalc();
    EXPECT_EQ(chain[0]->freeStart, firstFreeStart + 1);
    EXPECT_EQ(chain[4]->schedFinish, fourthFinish);
    EXPECT_EQ(chain[5]->schedFinish, calendar().AddWorkingMinutes(chain[5]->remainingStart, 2 * Day, false));
    // The edited task is last: the project's finish moved with it, and the critical chain
    // ends there.
    EXPECT_EQ(project_->finishDate, chain[5]->schedFinish);
    for (Task* task : chain)
        EXPECT_TRUE(task->Is(TaskOption::Critical));
    // The full recalculation mark forces everything through again, and so does a run as the
    // commands ask for it.
    chain[0]->freeStart = firstFreeStart + 1;
    project_->scheduleFlags |= Project::kNeedsFullRecalculation;
    Recalc();
    EXPECT_EQ(chain[0]->freeStart, firstFreeStart);
    chain[0]->freeStart = firstFreeStart + 1;
    Schedule();
    EXPECT_EQ(chain[0]->freeStart, firstFreeStart);
}

TEST_F(IncrementalSchedule, AnEditReachesEveryTaskItMoves)
{
    // Two chains joined at the end: a longer first task of the upper chain moves its
    // successors and, through the join, the late dates of the lower chain; the tasks before
    // the edit keep their records.
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Task* c = AddTask("C", Day);
    Task* x = AddTask("X", 4 * Day);
    Task* join = AddTask("J", Day);
    Connect(a, b);
    Connect(b, c);
    Connect(c, join);
    Connect(x, join);
    Schedule();
    ASSERT_TRUE(x->Is(TaskOption::Critical));
    ASSERT_FALSE(a->Is(TaskOption::Critical));
    const DateTime xLate = x->lateFinish;
    manager().Suspend();
    b->ownAssignment.SetTotalMinutes(3 * Day);
    manager().Resume();
    b->MarkChanged();
    Recalc();
    // B is now on the longest path: A, B, C and J are critical, X gained a day of float.
    EXPECT_TRUE(a->Is(TaskOption::Critical));
    EXPECT_TRUE(b->Is(TaskOption::Critical));
    EXPECT_TRUE(c->Is(TaskOption::Critical));
    EXPECT_TRUE(join->Is(TaskOption::Critical));
    EXPECT_FALSE(x->Is(TaskOption::Critical));
    EXPECT_EQ(c->schedFinish, calendar().AddWorkingMinutes(project_->startDate, 5 * Day, false));
    EXPECT_EQ(x->lateFinish, calendar().AddWorkingMinutes(xLate, Day, false));
    EXPECT_EQ(TotalFloat(*x), Day);
    // And back: the undo-free reverse edit gives the first schedule again.
    manager().Suspend();
    b->ownAssignment.SetTotalMinutes(Day);
    manager().Resume();
    b->MarkChanged();
    Recalc();
    EXPECT_EQ(x->lateFinish, xLate);
    EXPECT_TRUE(x->Is(TaskOption::Critical));
    EXPECT_FALSE(a->Is(TaskOption::Critical));
}


TEST_F(IncrementalSchedule, LinksWithoutLagHandBackTheSameBoundsWhenPassedOver)
{
    // A predecessor and its successor beside a long task that sets the late finish of every
    // terminal task (the CPM terminator). Each kind of link without a lag hands back its own
    // bounds; after an edit elsewhere both tasks are passed over, and the bounds the
    // successor handed last time give the predecessor the same floats.
    struct Case {
        const char* name;
        int16_t type;
        int32_t predecessorTotal, predecessorFree, successorTotal;
    };
    const Case cases[] = {
        {"finish to start", FinishToStart, 6 * Day, 0, 6 * Day},
        {"finish to finish", FinishToFinish, 9 * Day, 2 * Day, 7 * Day},
        {"start to start", StartToStart, 7 * Day, 0, 7 * Day},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetCpmTerminator(true);
        Task* l = AddTask("L", 10 * Day);
        Task* x = AddTask("X", Day);
        Task* p = AddTask("P", Day);
        Task* s = AddTask("S", 3 * Day);
        Connect(p, s, c.type, 0);
        const std::vector<Task*> tasks{l, x, p, s};
        Schedule();
        EXPECT_EQ(TotalFloat(*p), c.predecessorTotal);
        EXPECT_EQ(FreeFloat(*p), c.predecessorFree);
        EXPECT_EQ(TotalFloat(*s), c.successorTotal);

        const DateTime plantedFreeStart = p->freeStart + 1;
        p->freeStart = plantedFreeStart;
        manager().Suspend();
        x->ownAssignment.SetTotalMinutes(2 * Day);
        manager().Resume();
        x->MarkChanged();
        Recalc();
        // Passed over: the planted value stands, as nothing asked for the predecessor again.
        EXPECT_EQ(p->freeStart, plantedFreeStart);
        p->freeStart = plantedFreeStart - 1;
        EXPECT_EQ(TotalFloat(*p), c.predecessorTotal);
        EXPECT_EQ(FreeFloat(*p), c.predecessorFree);
        EXPECT_EQ(TotalFloat(*s), c.successorTotal);
        const std::vector<TaskOutcome> incremental = OutcomesOf(tasks);
        EXPECT_TRUE(SameOutcomes(incremental, FromScratch(tasks)));
    }
}

TEST_F(IncrementalSchedule, LinksWithoutLagToAndFromHammocksMatchAScheduleFromScratch)
{
    // A hammock between tasks, linked by each kind of link without a lag on either side,
    // with an edit elsewhere between two runs.
    for (const int16_t type : {FinishToStart, StartToStart, FinishToFinish}) {
        SCOPED_TRACE(type);
        TearDown();
        SetUp();
        Task* before = AddTask("B", 2 * Day);
        Task* x = AddTask("X", Day);
        Task* hammock = AddTask("H", 0);
        hammock->options |= TaskOption::Hammock;
        Task* after = AddTask("A", 3 * Day);
        Task* last = AddTask("Z", Day);
        Connect(before, hammock, type, 0);
        Connect(hammock, after, type, 0);
        Connect(before, after, type, 0);
        Connect(after, last, type, 0);
        const std::vector<Task*> tasks{before, x, hammock, after, last};
        Schedule();
        const std::vector<TaskOutcome> first = OutcomesOf(tasks);
        EXPECT_TRUE(SameOutcomes(first, FromScratch(tasks)));
        manager().Suspend();
        x->ownAssignment.SetTotalMinutes(4 * Day);
        manager().Resume();
        x->MarkChanged();
        Recalc();
        const std::vector<TaskOutcome> incremental = OutcomesOf(tasks);
        EXPECT_TRUE(SameOutcomes(incremental, FromScratch(tasks)));
    }
}

}  // namespace
}  // namespace schedtest
