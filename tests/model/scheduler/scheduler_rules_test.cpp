// Hand-checked late, free and critical results of the rules that decide where chains end,
// what a required date bounds, where the Honor Req Dates pre-run puts the project start,
// where an ALAP task lands, what a delayed task shows its predecessors, and which calendar
// and overtime flag a lag and a delay count on. All on the five-day calendar with Thursday 8
// January 2026 a holiday.
#include "scheduler_fixture.h"

#include <string>

namespace schedtest {
namespace {

class SchedulerRules : public SchedulerFixture {
protected:
    // Starts the next case of a table on a fresh project.
    void Fresh()
    {
        TearDown();
        SetUp();
    }
};

struct ChainEndCase {
    bool cpmTerminator;
    const char* task;
    DateTime lateStart;
    DateTime lateFinish;
    int32_t totalFloat;
    int32_t freeFloat;
    bool critical;
    bool terminal;
};

TEST_F(SchedulerRules, CpmTerminatorWithTwoChains)
{
    // A1 -> A2 (two days each) ends Friday 9 January 17:00; B1 -> B2 (a day each) ends
    // Tuesday 6 January 17:00.
    const ChainEndCase cases[] = {
        // Off: each chain ends on its own finish, so both are critical all along.
        {false, "A1", Jan(5, 8), Jan(6, 17), 0, 0, true, false},
        {false, "A2", Jan(7, 8), Jan(9, 17), 0, 0, true, true},
        {false, "B1", Jan(5, 8), Jan(5, 17), 0, 0, true, false},
        {false, "B2", Jan(6, 8), Jan(6, 17), 0, 0, true, true},
        // On: the short chain may slip to the project's end, its last task freely.
        {true, "A1", Jan(5, 8), Jan(6, 17), 0, 0, true, false},
        {true, "A2", Jan(7, 8), Jan(9, 17), 0, 0, true, true},
        {true, "B1", Jan(7, 8), Jan(7, 17), 2 * Day, 0, false, false},
        {true, "B2", Jan(9, 8), Jan(9, 17), 2 * Day, 2 * Day, false, true},
    };
    for (const ChainEndCase& c : cases) {
        SCOPED_TRACE(std::string(c.task) + (c.cpmTerminator ? " terminator on" : " terminator off"));
        Fresh();
        SetCpmTerminator(c.cpmTerminator);
        Task* a1 = AddTask("A1", 2 * Day);
        Task* a2 = AddTask("A2", 2 * Day);
        Task* b1 = AddTask("B1", Day);
        Task* b2 = AddTask("B2", Day);
        Connect(a1, a2);
        Connect(b1, b2);
        Schedule();
        EXPECT_EQ(a2->schedFinish, Jan(9, 17));
        EXPECT_EQ(b2->schedFinish, Jan(6, 17));
        EXPECT_EQ(project_->finishDate, Jan(9, 17));
        EXPECT_EQ(project_->earliestLateStart, Jan(5, 8));
        EXPECT_EQ(project_->latestLateFinish, Jan(9, 17));

        const Task* t = std::string(c.task) == "A1"   ? a1
                        : std::string(c.task) == "A2" ? a2
                        : std::string(c.task) == "B1" ? b1
                                                      : b2;
        EXPECT_EQ(t->lateStart, c.lateStart);
        EXPECT_EQ(t->lateFinish, c.lateFinish);
        EXPECT_EQ(TotalFloat(*t), c.totalFloat);
        EXPECT_EQ(FreeFloat(*t), c.freeFloat);
        EXPECT_EQ(Critical(t), c.critical);
        EXPECT_EQ(t->Is(TaskOption::Terminal), c.terminal);
        // The switch is the project's own setting: a run leaves it as it was.
        EXPECT_EQ(UsesCpmTerminator(*project_), c.cpmTerminator);
    }
}

TEST_F(SchedulerRules, ARequiredDateAfterEveryFinishIsTheTerminatorsBound)
{
    // A (a day) and B (three days, required Wednesday 14 January 17:00), unlinked.
    struct Case {
        bool cpmTerminator;
        DateTime aLateFinish;
        int32_t aTotalFloat;
        bool aCritical;
    };
    const Case cases[] = {
        // The bound is the latest of the finishes and the required dates.
        {true, Jan(14, 17), 6 * Day, false},
        {false, Jan(5, 17), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpmTerminator ? "terminator on" : "terminator off");
        Fresh();
        SetCpmTerminator(c.cpmTerminator);
        Task* a = AddTask("A", Day);
        Task* b = AddTask("B", 3 * Day);
        b->requiredDate = Jan(14, 17);
        Schedule();
        EXPECT_EQ(a->lateFinish, c.aLateFinish);
        EXPECT_EQ(TotalFloat(*a), c.aTotalFloat);
        EXPECT_EQ(Critical(a), c.aCritical);
        EXPECT_EQ(b->lateFinish, Jan(14, 17));
        EXPECT_EQ(b->lateStart, Jan(12, 8));
        EXPECT_EQ(TotalFloat(*b), 4 * Day);
        EXPECT_FALSE(Critical(b));
        // The project ends with its last early finish, not with a required date.
        EXPECT_EQ(project_->finishDate, Jan(7, 17));
        EXPECT_EQ(project_->latestLateFinish, Jan(14, 17));
    }
}

TEST_F(SchedulerRules, RequiredDatesAgainstAFridayFinish)
{
    // A four-day task from Monday 5 January ends Friday 9 January 17:00 (over the holiday).
    struct Case {
        const char* name;
        DateTime required;
        DateTime lateStart;
        DateTime lateFinish;
        int32_t totalFloat;
        bool critical;
    };
    const Case cases[] = {
        // No working time between the finish and the required date: no float at all.
        {"Saturday noon", MakeDateTime(2026, 1, 10, 12, 0), Jan(5, 8), Jan(9, 17), 0, true},
        {"Monday's first minute", Jan(12, 8), Jan(5, 8), Jan(9, 17), 0, true},
        {"Monday 09:00", Jan(12, 9), Jan(5, 9), Jan(12, 9), 60, false},
        {"the finish itself", Jan(9, 17), Jan(5, 8), Jan(9, 17), 0, true},
        // Before the finish: negative float, the late start before the project's start.
        {"Wednesday evening", Jan(7, 17), MakeDateTime(2026, 1, 2, 8, 0), Jan(7, 17), -Day, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Task* a = AddTask("A", 4 * Day);
        a->requiredDate = c.required;
        Schedule();
        EXPECT_EQ(a->schedFinish, Jan(9, 17));
        EXPECT_EQ(a->lateStart, c.lateStart);
        EXPECT_EQ(a->lateFinish, c.lateFinish);
        EXPECT_EQ(TotalFloat(*a), c.totalFloat);
        EXPECT_EQ(Critical(a), c.critical);
        // The free finish is bounded by the same date and never lies after the late finish.
        EXPECT_EQ(FreeFloat(*a), c.totalFloat > 0 ? c.totalFloat : 0);
        EXPECT_EQ(project_->earliestLateStart, c.lateStart);
    }
}

struct HonorCase {
    const char* name;
    DateTime projectStart;
    size_t undoRecords;  // what the run records (the start date or nothing)
    DateTime aStart;
    DateTime aFinish;
    DateTime bFinish;
};

TEST_F(SchedulerRules, HonorReqDatesPreRunPlacesTheStart)
{
    const HonorCase cases[] = {
        // A (a day, required Wednesday 7 January 17:00) and B (three days, none): the start
        // moves to where A's required date leaves no float, and B follows it.
        {"slack", Jan(7, 8), 1, Jan(7, 8), Jan(7, 17), Jan(12, 17)},
        // A (three days, required Tuesday 6 January 17:00): the start moves earlier, to the
        // Friday before.
        {"negative float", MakeDateTime(2026, 1, 2, 8, 0), 1, MakeDateTime(2026, 1, 2, 8, 0), Jan(6, 17), -1},
        // A (a day) -> B (a day, required Friday 9 January 17:00): the chain ends on it.
        {"chain", Jan(7, 8), 1, Jan(7, 8), Jan(7, 17), Jan(9, 17)},
        // A started on Monday: the start stays no later than the actual start.
        {"started", Jan(5, 8), 0, Jan(5, 8), Jan(5, 17), Jan(5, 17)},
        // No task has a required date: no pre-run.
        {"no required date", Jan(5, 8), 0, Jan(5, 8), Jan(5, 17), Jan(5, 17)},
    };
    for (const HonorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const std::string name = c.name;
        Task* a = nullptr;
        Task* b = nullptr;
        if (name == "slack") {
            a = AddTask("A", Day);
            b = AddTask("B", 3 * Day);
            a->requiredDate = Jan(7, 17);
        } else if (name == "negative float") {
            a = AddTask("A", 3 * Day);
            a->requiredDate = Jan(6, 17);
        } else if (name == "chain") {
            a = AddTask("A", Day);
            b = AddTask("B", Day);
            Connect(a, b);
            b->requiredDate = Jan(9, 17);
        } else if (name == "started") {
            a = AddTask("A", Day);
            b = AddTask("B", Day);
            b->requiredDate = Jan(14, 17);
            Progress(a, Jan(5, 8), 240, Jan(5, 12));
        } else {
            a = AddTask("A", Day);
            b = AddTask("B", Day);
        }
        SetHonorReqDates(true);
        ASSERT_TRUE(manager().OpenGroup("Schedule", 3));
        const size_t before = manager().UndoRecords().RecordCount();
        Schedule();
        EXPECT_EQ(manager().UndoRecords().RecordCount() - before, c.undoRecords);
        EXPECT_EQ(project_->startDate, c.projectStart);
        EXPECT_EQ(a->schedStart, c.aStart);
        EXPECT_EQ(a->schedFinish, c.aFinish);
        if (b) {
            EXPECT_EQ(b->schedFinish, c.bFinish);
        }
        // The pre-run switches the terminator on for itself only.
        EXPECT_FALSE(UsesCpmTerminator(*project_));
        // A task with a required date that sets the start has no float left.
        if (a->requiredDate >= 0) {
            EXPECT_EQ(TotalFloat(*a), 0);
        }

        // Run again: the start is where the required dates want it, nothing more is recorded.
        const size_t afterFirst = manager().UndoRecords().RecordCount();
        Schedule();
        EXPECT_EQ(manager().UndoRecords().RecordCount(), afterFirst);
        EXPECT_EQ(project_->startDate, c.projectStart);
        EXPECT_EQ(a->schedFinish, c.aFinish);

        // Undo puts the start back.
        manager().Undo();
        EXPECT_EQ(project_->startDate, Jan(5, 8));
    }
}

TEST_F(SchedulerRules, HonorReqDatesPreRunCountsLinksThroughAHammock)
{
    // P (a day) -> H (hammock) -> S (a day, required Friday 9 January 17:00). The pre-run
    // counts the hammock as a link, so P must end by S's late start; the normal run does not
    // let the hammock hold S.
    Task* p = AddTask("P", Day);
    Task* h = AddTask("H");
    Task* s = AddTask("S", Day);
    h->options |= TaskOption::Hammock;
    Connect(p, h);
    Connect(h, s);
    s->requiredDate = Jan(9, 17);
    SetHonorReqDates(true);
    Schedule();
    EXPECT_EQ(project_->startDate, Jan(7, 8));
    EXPECT_EQ(p->schedStart, Jan(7, 8));
    EXPECT_EQ(p->schedFinish, Jan(7, 17));
    EXPECT_EQ(s->schedStart, Jan(7, 8));
    EXPECT_EQ(s->schedFinish, Jan(7, 17));
    // Without assignments the hammock has no length, at P's finish.
    EXPECT_EQ(h->remainingStart, Jan(7, 17));
    EXPECT_EQ(h->schedFinish, Jan(7, 17));
}

TEST_F(SchedulerRules, ADelayNearTheStartOfTheAxisNeverShowsADateBeforeIt)
{
    // The project starts 1 January 1980 00:00; B is delayed a day and required by 12:00 on
    // that first day, so its late start and the start it shows A, a day of delay earlier,
    // would lie before the axis.
    project_->startDate = 0;
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    b->delay = Day;
    b->requiredDate = MakeDateTime(1980, 1, 1, 12, 0);
    Schedule();
    EXPECT_EQ(a->schedFinish, MakeDateTime(1980, 1, 1, 17, 0));
    EXPECT_EQ(b->remainingStart, MakeDateTime(1980, 1, 3, 8, 0));
    EXPECT_EQ(b->lateStart, 0);
    EXPECT_EQ(b->schedulerResults[SavedResult::ShownLateStart], 0);
    EXPECT_EQ(a->lateFinish, 0);
    EXPECT_EQ(a->lateStart, 0);
    EXPECT_TRUE(Critical(a));
    EXPECT_TRUE(Critical(b));
    EXPECT_EQ(project_->earliestLateStart, 0);
}

TEST_F(SchedulerRules, HonorReqDatesKeepsTheTerminatorOnForTheNormalRunWhenItWasOn)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", 3 * Day);
    a->requiredDate = Jan(7, 17);
    SetHonorReqDates(true);
    SetCpmTerminator(true);
    Schedule();
    EXPECT_EQ(project_->startDate, Jan(7, 8));
    EXPECT_TRUE(UsesCpmTerminator(*project_));
    EXPECT_EQ(b->schedFinish, Jan(12, 17));
    // A's required date lies before the bound: it holds A; B ends the project.
    EXPECT_EQ(a->lateFinish, Jan(7, 17));
    EXPECT_EQ(b->lateFinish, Jan(12, 17));
    EXPECT_TRUE(Critical(a));
    EXPECT_TRUE(Critical(b));
}

struct AlapCase {
    const char* name;
    bool cpmTerminator;
    int successor;  // 0 none, 1 B -> C, 2 B -> C with a lag of 240 minutes
    DateTime required;
    DateTime enteredActualStart;
    DateTime start;
    DateTime finish;
    DateTime lateFinish;
    int32_t freeFloat;
    bool critical;
};

TEST_F(SchedulerRules, AlapTasksWithAndWithoutSuccessors)
{
    // X (three days) -> C (a day, Wednesday 17:00 to Friday 17:00) beside Y (five days, to
    // Monday 12 January 17:00); the one-day ALAP task B may lead into C.
    const AlapCase cases[] = {
        // Into a successor with slack: B ends at C's early start, whatever the terminator.
        {"successor, off", false, 1, -1, -1, Jan(7, 8), Jan(7, 17), Jan(7, 17), 0, true},
        {"successor, on", true, 1, -1, -1, Jan(7, 8), Jan(7, 17), Jan(9, 17), 0, false},
        // A lag keeps its distance: four working hours before C's start is Wednesday 12:00,
        // and the day of work before that starts on Tuesday at 12:00.
        {"successor with lag, off", false, 2, -1, -1, Jan(6, 12), Jan(7, 12), Jan(7, 12), 0, true},
        // Without successors it moves only when the terminator bounds it.
        {"no successor, off", false, 0, -1, -1, Jan(5, 8), Jan(5, 17), Jan(5, 17), 0, true},
        {"no successor, on", true, 0, -1, -1, Jan(12, 8), Jan(12, 17), Jan(12, 17), 0, true},
        // A required date bounds it under either setting.
        {"required, off", false, 0, Jan(9, 17), -1, Jan(9, 8), Jan(9, 17), Jan(9, 17), 0, true},
        {"required, on", true, 0, Jan(9, 17), -1, Jan(9, 8), Jan(9, 17), Jan(9, 17), 0, true},
        // An entered actual start pins it: it keeps its float.
        {"pinned, on", true, 0, -1, Jan(5, 8), Jan(5, 8), Jan(5, 17), Jan(12, 17), 4 * Day, false},
    };
    for (const AlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        SetCpmTerminator(c.cpmTerminator);
        Task* x = AddTask("X", 3 * Day);
        Task* y = AddTask("Y", 5 * Day);
        Task* b = AddTask("B", Day);
        Task* cTask = AddTask("C", Day);
        b->options |= TaskOption::Alap;
        b->requiredDate = c.required;
        b->enteredActualStart = c.enteredActualStart;
        Connect(x, cTask);
        if (c.successor != 0)
            Connect(b, cTask, FinishToStart, c.successor == 2 ? 240 : 0);
        Schedule();
        EXPECT_EQ(cTask->remainingStart, Jan(9, 8));
        EXPECT_EQ(cTask->schedFinish, Jan(9, 17));
        EXPECT_EQ(y->schedFinish, Jan(12, 17));
        EXPECT_EQ(b->remainingStart, c.start);
        EXPECT_EQ(b->schedStart, c.start);
        EXPECT_EQ(b->schedFinish, c.finish);
        EXPECT_EQ(b->lateFinish, c.lateFinish);
        EXPECT_EQ(Critical(b), c.critical);
        EXPECT_EQ(FreeFloat(*b), c.freeFloat);
        EXPECT_TRUE(b->Is(TaskOption::Alap));
        // The project's end counts the moved task.
        EXPECT_EQ(project_->finishDate, Jan(12, 17));
    }
}

struct DelayCase {
    bool cpmTerminator;
    DateTime bLateStart;
    DateTime aLateFinish;
    int32_t aTotalFloat;
    int32_t bTotalFloat;
    bool aCritical;
};

TEST_F(SchedulerRules, ADelayedTaskShowsItsPredecessorItsUndelayedDates)
{
    // A (a day) -> B (a day, delayed a day) beside T (five days, to Monday 12 January).
    const DelayCase cases[] = {
        // B may start as late as Monday; A's late finish keeps the day of delay before it,
        // so A has the float B has, not B's float and the delay.
        {true, Jan(12, 8), Jan(7, 17), 2 * Day, 2 * Day, false},
        // Off: B's chain ends on B's finish, A is critical with the delay kept.
        {false, Jan(7, 8), Jan(5, 17), 0, 0, true},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.cpmTerminator ? "terminator on" : "terminator off");
        Fresh();
        SetCpmTerminator(c.cpmTerminator);
        Task* a = AddTask("A", Day);
        Task* b = AddTask("B", Day);
        AddTask("T", 5 * Day);
        Connect(a, b);
        b->delay = Day;
        Schedule();
        EXPECT_EQ(b->linkStart, Jan(5, 17));
        EXPECT_EQ(b->remainingStart, Jan(7, 8));
        EXPECT_EQ(b->schedFinish, Jan(7, 17));
        EXPECT_EQ(b->lateStart, c.bLateStart);
        EXPECT_EQ(TotalFloat(*b), c.bTotalFloat);
        EXPECT_EQ(a->lateFinish, c.aLateFinish);
        EXPECT_EQ(TotalFloat(*a), c.aTotalFloat);
        EXPECT_EQ(Critical(a), c.aCritical);
        // The delay is not A's free float: B's link date is A's finish.
        EXPECT_EQ(a->freeFinish, Jan(5, 17));
        EXPECT_EQ(FreeFloat(*a), 0);
        // What B showed A is kept for the next run.
        EXPECT_EQ(b->schedulerResults[SavedResult::ShownEarlyStart], Jan(6, 8));
        EXPECT_EQ(b->schedulerResults[SavedResult::ShownEarlyFinish], Jan(6, 17));
    }
}

TEST_F(SchedulerRules, AStartedTasksDelayDoesNotChangeWhatItShows)
{
    // A started task keeps a Delay value from before it started; it plays no part any more.
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    AddTask("T", 5 * Day);
    Connect(a, b);
    SetCpmTerminator(true);
    b->delay = Day;
    Progress(b, Jan(5, 17), 240, Jan(6, 12));
    Schedule();
    EXPECT_EQ(b->remainingStart, Jan(6, 13));
    EXPECT_EQ(b->schedFinish, Jan(6, 17));
    EXPECT_EQ(b->lateFinish, Jan(12, 17));
    // Four working hours back from Monday 17:00 is Monday 12:00.
    EXPECT_EQ(b->lateStart, Jan(12, 12));
    // A's late finish is B's late start itself.
    EXPECT_EQ(a->lateFinish, Jan(12, 12));
    EXPECT_EQ(b->schedulerResults[SavedResult::ShownLateStart], Jan(12, 12));
}

TEST_F(SchedulerRules, EveryRunForgetsTheCachedDurationsAndTheProjectsTotals)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", 2 * Day);
    Connect(a, b);
    for (Task* t : {a, b}) {
        t->cachedCompleted = 10;
        t->cachedRemaining = 20;
        t->cachedTotal = 30;
        t->cachedDoneAmount = 0.25f;
        t->cachedTotalAmount = 0.5f;
    }
    project_->acwp = project_->bcws = project_->bcwp = project_->eac = project_->bac = 12.5;
    Schedule();
    for (Task* t : {a, b}) {
        EXPECT_EQ(t->cachedCompleted, -1);
        EXPECT_EQ(t->cachedRemaining, -1);
        EXPECT_EQ(t->cachedTotal, -1);
        EXPECT_EQ(t->cachedDoneAmount, -1.0f);
        EXPECT_EQ(t->cachedTotalAmount, -1.0f);
    }
    for (double total : {project_->acwp, project_->bcws, project_->bcwp, project_->eac, project_->bac})
        EXPECT_EQ(total, -1.0);
    // The durations come back on first use.
    EXPECT_EQ(b->Duration(), 2 * Day);
    // An empty project resets its totals too.
    Fresh();
    project_->acwp = 3.0;
    Schedule();
    EXPECT_EQ(project_->acwp, -1.0);
}

TEST_F(SchedulerRules, ALagWithoutItsOwnCalendarFollowsThePredecessorsNewCalendar)
{
    // P (a day) -> S (a day) with a lag of three days on P's calendar.
    Calendar sevenDays("Seven days");
    sevenDays.SetWeekdaysWorking(0, 6);
    Task* p = AddTask("P", Day);
    Task* s = AddTask("S", Day);
    Connect(p, s, FinishToStart, 3 * Day);
    Schedule();
    // On the project's calendar the lag steps over the holiday.
    EXPECT_EQ(s->remainingStart, Jan(12, 8));
    EXPECT_EQ(s->schedFinish, Jan(12, 17));

    // P now works every day: only P is edited, the lag ends on the holiday itself and S
    // waits for Friday's first working minute.
    p->calendar = &sevenDays;
    p->MarkChanged();
    Schedule();
    EXPECT_EQ(p->schedFinish, Jan(5, 17));
    EXPECT_EQ(s->remainingStart, Jan(9, 8));
    EXPECT_EQ(s->schedFinish, Jan(9, 17));
    // Its late side counts the lag on P's new calendar too.
    EXPECT_EQ(p->lateFinish, Jan(5, 17));
    EXPECT_TRUE(Critical(p));
}

TEST_F(SchedulerRules, LagsCountWithoutOvertimeAndDelaysWithTheTasksOvertime)
{
    // Evenings: the standard day and overtime from 18:00 to 20:00, Monday to Friday.
    Calendar evenings(calendar());
    int16_t field = 0;
    const int16_t times[8] = {480, 720, 780, 1020, 1080, 1200, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 0, 1, 0};
    ASSERT_EQ(evenings.SetWeekdayHours(1, 5, times, flags, field), 0);

    struct Case {
        const char* name;
        int16_t overtime;
        bool delayed;  // B is delayed an hour instead of following a one-hour lag
        DateTime bStart;
        DateTime bFinish;
    };
    const Case cases[] = {
        // The lag is on P's calendar without overtime, whatever P's flag: Tuesday 09:00.
        {"lag, overtime task", 1, false, Jan(6, 9), Jan(6, 19)},
        {"lag, regular task", 0, false, Jan(6, 9), Jan(7, 9)},
        // The delay is on B's calendar with B's flag: with overtime it ends Monday 19:00.
        {"delay, overtime task", 1, true, Jan(5, 19), Jan(6, 16)},
        {"delay, regular task", 0, true, Jan(6, 9), Jan(7, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Task* p = AddTask("P", Day);
        Task* b = AddTask("B", Day);
        p->calendar = b->calendar = &evenings;
        p->overtime = b->overtime = c.overtime;
        Connect(p, b, FinishToStart, c.delayed ? 0 : 60);
        if (c.delayed)
            b->delay = 60;
        Schedule();
        // A day of regular work ends before the evening.
        EXPECT_EQ(p->schedFinish, Jan(5, 17));
        EXPECT_EQ(b->remainingStart, c.bStart);
        EXPECT_EQ(b->schedFinish, c.bFinish);
    }
}

TEST_F(SchedulerRules, FloatsCountTheTasksOvertime)
{
    // A (a day) on the standard day with overtime from 18:00 to 20:00, beside T (two days, to
    // Tuesday 17:00) under the CPM terminator.
    Calendar evenings(calendar());
    int16_t field = 0;
    const int16_t times[8] = {480, 720, 780, 1020, 1080, 1200, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 0, 1, 0};
    ASSERT_EQ(evenings.SetWeekdayHours(1, 5, times, flags, field), 0);
    struct Case {
        int16_t overtime;
        int32_t totalFloat;
    };
    // With overtime Monday's two evening hours count besides Tuesday's day.
    const Case cases[] = {{1, Day + 120}, {0, Day}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overtime ? "overtime" : "regular time");
        Fresh();
        SetCpmTerminator(true);
        Task* a = AddTask("A", Day);
        AddTask("T", 2 * Day);
        a->calendar = &evenings;
        a->overtime = c.overtime;
        Schedule();
        EXPECT_EQ(a->schedFinish, Jan(5, 17));
        EXPECT_EQ(a->lateFinish, Jan(6, 17));
        EXPECT_EQ(TotalFloat(*a), c.totalFloat);
        EXPECT_EQ(FreeFloat(*a), c.totalFloat);
        EXPECT_FALSE(Critical(a));
    }
}

TEST_F(SchedulerRules, TheMostNegativeLagAFileCanHoldSchedulesWithoutOverflow)
{
    // A link read from a file may carry any 32-bit lag; counted backwards in the late pass, the
    // most negative one has no negation and must move to the far end of time instead.
    for (const int16_t type : {FinishToStart, StartToStart, FinishToFinish}) {
        SCOPED_TRACE(type);
        Fresh();
        Task* a = AddTask("A", Day);
        Task* b = AddTask("B", Day);
        Connect(a, b, type, INT32_MIN);
        Schedule();
        EXPECT_LE(a->lateStart, a->lateFinish);
        EXPECT_LE(b->schedStart, b->schedFinish);
    }
}

TEST_F(SchedulerRules, TheMostNegativeDelayAFileCanHoldSchedulesWithoutOverflow)
{
    // A delay is counted backwards for the late start a task shows its predecessors; the most
    // negative delay a file can hold has no negation.
    Fresh();
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    b->delay = INT32_MIN;
    Connect(a, b, FinishToStart, 0);
    Schedule();
    EXPECT_LE(a->lateStart, a->lateFinish);
    EXPECT_LE(b->schedStart, b->schedFinish);
}

}  // namespace
}  // namespace schedtest
