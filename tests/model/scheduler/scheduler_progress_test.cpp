// Started, pinned and subproject tasks: where their remaining work goes, what an entered
// actual start pins, how ALAP treats a started task, and what the project's totals take from
// progress, on the five-day calendar with Thursday 8 January 2026 a holiday.
#include "scheduler_fixture.h"

namespace schedtest {
namespace {

class ProgressSchedule : public SchedulerFixture {
protected:
    void Fresh()
    {
        TearDown();
        SetUp();
    }

    static void SetCanSplit(Task* task, bool on)
    {
        task->displayOptions =
            uint8_t(on ? task->displayOptions | TaskDisplay::CanSplit : task->displayOptions & ~TaskDisplay::CanSplit);
    }
};

TEST_F(ProgressSchedule, WhereTheRemainingWorkOfAStartedTaskGoes)
{
    // A (a day) started Monday 08:00 with half its work done, after P.
    struct Case {
        const char* name;
        int32_t pMinutes;
        bool canSplit;
        DateTime resume;
        DateTime completedThrough;
        DateTime remainingStart;
        DateTime finish;
    };
    const Case cases[] = {
        // Split, and the progress reaches past P's finish: the rest follows the progress.
        {"split, progress after the links", Day, true, -1, Jan(6, 12), Jan(6, 13), Jan(6, 17)},
        // Split with a resume date before P's finish: P's finish wins.
        {"split, resume before the links", 3 * Day, true, Jan(6, 8), Jan(5, 12), Jan(9, 8), Jan(9, 12)},
        // The end of the minute counts as that minute.
        {"split, progress to the end of its minute", Day, true, -1, -Jan(6, 12), Jan(6, 13), Jan(6, 17)},
        // Not split: the links do not hold it, even when they end later.
        {"unsplit, links later", 3 * Day, false, -1, Jan(6, 12), Jan(6, 12), Jan(6, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Task* p = AddTask("P", c.pMinutes);
        Task* a = AddTask("A", Day);
        Connect(p, a);
        SetCanSplit(a, c.canSplit);
        a->resumeDate = c.resume;
        Progress(a, Jan(5, 8), 240, c.completedThrough);
        Schedule();
        EXPECT_EQ(a->schedStart, Jan(5, 8));
        EXPECT_EQ(a->remainingStart, c.remainingStart);
        EXPECT_EQ(a->schedFinish, c.finish);
        EXPECT_FALSE(a->marks & TaskMark::Complete);
        EXPECT_FALSE(a->marks & TaskMark::ZeroSpan);
    }
}

TEST_F(ProgressSchedule, AnEnteredActualStartPinsTheStart)
{
    // P (three days, to Wednesday 17:00) -> A (a day): an Actual Start typed before any
    // progress holds A, whatever P says.
    struct Case {
        const char* name;
        DateTime entered;
        DateTime start;
        DateTime finish;
        bool pCritical;
        DateTime pLateFinish;  // P must end by A's pinned start, shown at the end of the work before
    };
    const Case cases[] = {
        {"before the links", Jan(6, 10), Jan(6, 10), Jan(7, 10), true, Jan(6, 10)},
        // On a weekend: the first working minute after it; P has Friday to spare.
        {"on Saturday", MakeDateTime(2026, 1, 10, 9, 0), Jan(12, 8), Jan(12, 17), false, Jan(9, 17)},
        // Never before the project's start.
        {"before the project", MakeDateTime(2026, 1, 2, 8, 0), Jan(5, 8), Jan(5, 17), true, Jan(5, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Task* p = AddTask("P", 3 * Day);
        Task* a = AddTask("A", Day);
        Connect(p, a);
        a->enteredActualStart = c.entered;
        Schedule();
        EXPECT_EQ(a->linkStart, c.start);
        EXPECT_EQ(a->remainingStart, c.start);
        EXPECT_EQ(a->schedStart, c.start);
        EXPECT_EQ(a->schedFinish, c.finish);
        // Its chain ends on its own finish; P must end by A's pinned start, even when that
        // gives P negative float.
        EXPECT_EQ(a->lateStart, c.start);
        EXPECT_EQ(a->lateFinish, c.finish);
        EXPECT_EQ(p->lateFinish, c.pLateFinish);
        EXPECT_EQ(Critical(p), c.pCritical);
    }
}

TEST_F(ProgressSchedule, AStartedAlapTaskMovesItsRestOnlyWhenItMaySplit)
{
    // B (ALAP, a day) started Monday 08:00 with half its work done through 12:00, beside Y
    // (five days, to Monday 12 January 17:00) under the CPM terminator.
    struct Case {
        bool canSplit;
        DateTime remainingStart;
        DateTime finish;
    };
    const Case cases[] = {
        // The rest of its work moves to the end of the project; its start stays.
        {true, Jan(12, 12), Jan(12, 17)},
        // Unsplit it continues at its progress.
        {false, Jan(5, 12), Jan(5, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canSplit ? "can split" : "cannot split");
        Fresh();
        SetCpmTerminator(true);
        AddTask("Y", 5 * Day);
        Task* b = AddTask("B", Day);
        b->options |= TaskOption::Alap;
        SetCanSplit(b, c.canSplit);
        Progress(b, Jan(5, 8), 240, Jan(5, 12));
        Schedule();
        EXPECT_EQ(b->schedStart, Jan(5, 8));
        EXPECT_EQ(b->remainingStart, c.remainingStart);
        EXPECT_EQ(b->schedFinish, c.finish);
        EXPECT_FALSE(b->marks & TaskMark::Complete);
    }
}

TEST_F(ProgressSchedule, AnActualStartBeforeTheProjectIsTheEarliestLateStart)
{
    // A (a day, cannot split) started on Friday 2 January, before the project's start.
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    SetCanSplit(a, false);
    Progress(a, MakeDateTime(2026, 1, 2, 8, 0), 240, MakeDateTime(2026, 1, 2, 12, 0));
    Schedule();
    EXPECT_EQ(a->schedStart, MakeDateTime(2026, 1, 2, 8, 0));
    EXPECT_EQ(a->remainingStart, MakeDateTime(2026, 1, 2, 12, 0));
    EXPECT_EQ(a->schedFinish, MakeDateTime(2026, 1, 2, 17, 0));
    EXPECT_EQ(a->lateStart, MakeDateTime(2026, 1, 2, 12, 0));
    EXPECT_EQ(b->schedFinish, Jan(5, 17));
    EXPECT_EQ(project_->finishDate, Jan(5, 17));
    // Below every late start: the actual start itself.
    EXPECT_EQ(project_->earliestLateStart, MakeDateTime(2026, 1, 2, 8, 0));
    EXPECT_EQ(project_->latestLateFinish, Jan(5, 17));
}

TEST_F(ProgressSchedule, AnUnstartedSubprojectFollowsItsLinks)
{
    Task* p = AddTask("P", 3 * Day);
    Task* sub = AddTask("Member", 2 * Day);
    Connect(p, sub);
    sub->options |= TaskOption::Subproject;
    Schedule();
    EXPECT_EQ(sub->linkStart, Jan(7, 17));
    EXPECT_EQ(sub->remainingStart, Jan(9, 8));
    EXPECT_EQ(sub->schedStart, Jan(9, 8));
    EXPECT_EQ(sub->schedFinish, Jan(12, 17));
    EXPECT_FALSE(sub->marks & TaskMark::Complete);
    EXPECT_TRUE(Critical(sub));
    EXPECT_TRUE(Critical(p));
}

TEST_F(ProgressSchedule, AStartedSubprojectIsCompleteWhenItsWorkIsDoneThroughTheFinish)
{
    // Started Monday, its progress through the end of Tuesday: the finish.
    struct Case {
        const char* name;
        DateTime workProgress;  // the progress date of its own work
        bool complete;
    };
    const Case cases[] = {
        {"to the end of the finish minute", -Jan(6, 17), true},
        // Equal magnitudes: the work has reached the finish.
        {"to the finish", Jan(6, 17), true},
        {"short of the finish", Jan(6, 16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Task* sub = AddTask("Member", 2 * Day);
        sub->options |= TaskOption::Subproject;
        Progress(sub, Jan(5, 8), 2 * Day, -Jan(6, 17));
        manager().Suspend();
        sub->ownAssignment.SetProgress(Jan(5, 8), c.workProgress);
        manager().Resume();
        Schedule();
        EXPECT_EQ(sub->schedFinish, Jan(6, 17));
        EXPECT_EQ((sub->marks & TaskMark::Complete) != 0, c.complete);
    }
}

// What an import leaves before it schedules: B's work refreshed from its assignments
// (Task::RefreshFromAssignments forgets the remaining start and takes the actuals from the
// assignments), without or with progress brought in on its own assignment.
struct RefreshCase {
    const char* name;
    bool progress;
    DateTime actualStart;
    DateTime remainingStart;
    DateTime finish;
};

const RefreshCase kRefreshCases[] = {
    {"no progress", false, -1, Jan(6, 8), Jan(6, 17)},
    // Half a day done, through Wednesday noon: the rest follows from there.
    {"progress brought in", true, Jan(5, 17), Jan(7, 13), Jan(7, 17)},
};

class RefreshedTasks : public ProgressSchedule {
protected:
    // A (a day) -> B (a day), scheduled; then B refreshed as an import leaves it.
    Task* ScheduleThenRefresh(const RefreshCase& c, bool markTask)
    {
        Task* a = AddTask("A", Day);
        Task* b = AddTask("B", Day);
        Connect(a, b);
        Schedule();
        EXPECT_EQ(b->remainingStart, Jan(6, 8));
        manager().Suspend();
        if (c.progress) {
            b->ownAssignment.SetCompletedMinutes(240);
            b->ownAssignment.SetProgress(Jan(5, 17), Jan(7, 12));
        }
        b->RefreshFromAssignments();
        manager().Resume();
        if (markTask)
            b->MarkChanged();
        project_->Schedule();
        return b;
    }
};

TEST_F(RefreshedTasks, AMarkedRefreshedTaskIsScheduledFromItsNewActuals)
{
    for (const RefreshCase& c : kRefreshCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Task* b = ScheduleThenRefresh(c, true);
        EXPECT_EQ(b->actualStart, c.actualStart);
        EXPECT_EQ(b->schedStart, c.progress ? c.actualStart : Jan(6, 8));
        EXPECT_EQ(b->remainingStart, c.remainingStart);
        EXPECT_EQ(b->schedFinish, c.finish);
    }
}

// The same without a changed mark: Task::RefreshFromAssignments marks nothing, and the run
// the import asks for after it (Project::Schedule) visits every task and reads its work
// again, so B's new actual start and completed-through date are scheduled.
TEST_F(RefreshedTasks, AnUnmarkedRefreshedTaskIsScheduledFromItsNewActuals)
{
    for (const RefreshCase& c : kRefreshCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Task* b = ScheduleThenRefresh(c, false);
        EXPECT_EQ(b->actualStart, c.actualStart);
        EXPECT_EQ(b->schedStart, c.progress ? c.actualStart : Jan(6, 8));
        EXPECT_EQ(b->remainingStart, c.remainingStart);
        EXPECT_EQ(b->schedFinish, c.finish);
    }
}

// P (three days, to Wednesday 17:00) -> A (a day) started Monday 08:00 and done through
// 12:00; Can Split switched between runs. Split, the rest waits for P; unsplit, it follows
// the progress.
struct SplitSwitchCase {
    bool canSplit;
    DateTime remainingStart;
    DateTime finish;
};

const SplitSwitchCase kSplitSwitches[] = {
    {false, Jan(5, 12), Jan(5, 17)},
    {true, Jan(9, 8), Jan(9, 12)},
};

class SplitSwitch : public ProgressSchedule {
protected:
    void Run(bool markTask)
    {
        Task* p = AddTask("P", 3 * Day);
        Task* a = AddTask("A", Day);
        Connect(p, a);
        Progress(a, Jan(5, 8), 240, Jan(5, 12));
        Schedule();
        ASSERT_EQ(a->remainingStart, Jan(9, 8));
        for (const SplitSwitchCase& c : kSplitSwitches) {
            SCOPED_TRACE(c.canSplit ? "switched to split" : "switched to unsplit");
            a->SetCanSplit(c.canSplit);
            if (markTask)
                a->MarkChanged();
            project_->Schedule();
            EXPECT_EQ(a->schedStart, Jan(5, 8));
            EXPECT_EQ(a->remainingStart, c.remainingStart);
            EXPECT_EQ(a->schedFinish, c.finish);
        }
    }
};

TEST_F(SplitSwitch, AMarkedStartedTaskFollowsItsCanSplitSwitch) { Run(true); }

// The same without a changed mark: Task::SetCanSplit marks nothing, and Project::Schedule
// takes a started task's fixed start (from Can Split, its progress and resume date) afresh.
TEST_F(SplitSwitch, AnUnmarkedStartedTaskFollowsItsCanSplitSwitch) { Run(false); }

TEST_F(ProgressSchedule, AMilestoneHasNoSpanAndPassesItsPredecessorsFinishOn)
{
    Task* p = AddTask("P", Day);
    Task* m = AddTask("M");
    Task* s = AddTask("S", Day);
    Connect(p, m);
    Connect(m, s);
    Schedule();
    EXPECT_EQ(m->remainingStart, Jan(5, 17));
    EXPECT_EQ(m->schedFinish, Jan(5, 17));
    EXPECT_TRUE(m->marks & TaskMark::ZeroSpan);
    EXPECT_FALSE(m->marks & TaskMark::Complete);
    EXPECT_TRUE(Critical(m));
    EXPECT_EQ(s->remainingStart, Jan(6, 8));
    EXPECT_EQ(s->schedFinish, Jan(6, 17));
    EXPECT_FALSE(s->marks & TaskMark::ZeroSpan);
}

}  // namespace
}  // namespace schedtest
