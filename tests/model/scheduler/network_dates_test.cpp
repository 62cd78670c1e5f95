// Hand-checked dates of small networks on the five-day calendar with its Thursday holiday.
#include "scheduler_fixture.h"

#include <string>

namespace schedtest {
namespace {

class NetworkDates : public SchedulerFixture {};

// Two linked tasks A -> B beside a five-day task T that sets the project's end (Monday 12
// January 17:00) with CPM Terminator on, so that the pair has float to show.
struct LinkCase {
    const char* name;
    int16_t type;
    int32_t lag;
    int32_t aMinutes;
    int32_t bMinutes;
    DateTime bStart;
    DateTime bFinish;
    DateTime aLateFinish;
    int32_t aTotalFloat;
    int32_t aFreeFloat;
    int32_t bTotalFloat;
};

TEST_F(NetworkDates, EachLinkTypeWithLagsAndLeads)
{
    const LinkCase cases[] = {
        // B starts in the first working minute after A's last one, not at the end of A's day;
        // A's late finish is the end of the working time before B's latest start.
        {"FS", FinishToStart, 0, 2 * Day, Day, Jan(7, 8), Jan(7, 17), Jan(9, 17), 960, 0, 960},
        {"FS lag", FinishToStart, Day, Day, Day, Jan(7, 8), Jan(7, 17), Jan(7, 17), 960, 0, 960},
        {"FS lead", FinishToStart, -240, Day, Day, Jan(5, 13), Jan(6, 12), Jan(12, 12), 1680, 0, 1680},
        {"SS lag", StartToStart, 240, 2 * Day, Day, Jan(5, 13), Jan(6, 12), Jan(13, 12), 1680, 0, 1680},
        // The lead would start B before the project: the project's start holds.
        {"SS lead", StartToStart, -240, 2 * Day, Day, Jan(5, 8), Jan(5, 17), Jan(14, 12), 2160, 240, 1920},
        {"FF lag", FinishToFinish, 240, Day, 2 * Day, Jan(5, 8), Jan(6, 17), Jan(12, 12), 1680, 240, 1440},
        {"FF lead", FinishToFinish, -Day, 2 * Day, Day, Jan(5, 8), Jan(5, 17), Jan(13, 17), 1920, 0, 1920},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetCpmTerminator(true);
        Task* a = AddTask("A", c.aMinutes);
        Task* b = AddTask("B", c.bMinutes);
        Task* t = AddTask("T", 5 * Day);
        Connect(a, b, c.type, c.lag);
        Schedule();

        EXPECT_EQ(t->schedFinish, Jan(12, 17));
        EXPECT_EQ(project_->finishDate, Jan(12, 17));
        EXPECT_TRUE(Critical(t));
        EXPECT_EQ(a->schedStart, Jan(5, 8));
        EXPECT_EQ(b->schedStart, c.bStart);
        EXPECT_EQ(b->remainingStart, c.bStart);
        EXPECT_EQ(b->schedFinish, c.bFinish);
        EXPECT_EQ(b->lateFinish, Jan(12, 17));
        EXPECT_EQ(a->lateFinish, c.aLateFinish);
        EXPECT_EQ(TotalFloat(*a), c.aTotalFloat);
        EXPECT_EQ(FreeFloat(*a), c.aFreeFloat);
        EXPECT_EQ(TotalFloat(*b), c.bTotalFloat);
        // B has nothing after it: its free float runs to the project's end.
        EXPECT_EQ(FreeFloat(*b), c.bTotalFloat);
        EXPECT_FALSE(Critical(a));
        EXPECT_FALSE(Critical(b));
        EXPECT_FALSE(a->Is(TaskOption::Terminal));
        EXPECT_TRUE(b->Is(TaskOption::Terminal));
        EXPECT_EQ(project_->latestLateFinish, c.aLateFinish > Jan(12, 17) ? c.aLateFinish : Jan(12, 17));
    }
}

TEST_F(NetworkDates, CpmTerminatorDecidesWhichChainEndsAreCritical)
{
    Task* a = AddTask("A", 2 * Day);
    Task* b = AddTask("B", Day);
    Task* c = AddTask("C", Day);
    Connect(a, b);
    Schedule();
    // Off: every chain ends on its own finish.
    EXPECT_TRUE(Critical(a));
    EXPECT_TRUE(Critical(b));
    EXPECT_TRUE(Critical(c));
    EXPECT_EQ(c->lateFinish, c->schedFinish);
    EXPECT_EQ(TotalFloat(*c), 0);

    SetCpmTerminator(true);
    Schedule();
    EXPECT_TRUE(Critical(a));
    EXPECT_TRUE(Critical(b));
    EXPECT_FALSE(Critical(c));
    EXPECT_EQ(c->lateFinish, Jan(7, 17));
    EXPECT_EQ(c->lateStart, Jan(7, 8));
    EXPECT_EQ(TotalFloat(*c), 2 * Day);
}

TEST_F(NetworkDates, LagCountsOnTheLinkCalendarElseThePredecessors)
{
    Calendar sevenDays("Seven days");
    sevenDays.SetWeekdaysWorking(0, 6);
    // A works every day (no holiday on its calendar): Monday to Thursday.
    Task* a = AddTask("A", 4 * Day);
    a->calendar = &sevenDays;
    Task* b = AddTask("B", Day);
    Link* link = Connect(a, b, FinishToStart, 2 * Day);
    Schedule();
    EXPECT_EQ(a->schedFinish, Jan(8, 17));
    // Two days of lag on A's calendar end on Saturday; B waits for Monday's first minute.
    EXPECT_EQ(b->remainingStart, Jan(12, 8));
    EXPECT_EQ(b->schedFinish, Jan(12, 17));

    // On the link's own five-day calendar the lag skips the weekend.
    link->calendar = &calendar();
    b->MarkChanged();
    Schedule();
    EXPECT_EQ(b->remainingStart, Jan(13, 8));
    EXPECT_EQ(b->schedFinish, Jan(13, 17));

    // A five-day predecessor, a seven-day lag calendar: the lag runs over the weekend.
    Task* p = AddTask("P", 4 * Day);
    Task* q = AddTask("Q", Day);
    Connect(p, q, FinishToStart, 2 * Day, &sevenDays);
    Schedule();
    EXPECT_EQ(p->schedFinish, Jan(9, 17));
    EXPECT_EQ(q->remainingStart, Jan(12, 8));
    EXPECT_EQ(q->schedFinish, Jan(12, 17));
}

TEST_F(NetworkDates, AlapTaskEndsAtItsSuccessorsLinkDate)
{
    Task* x = AddTask("X", 3 * Day);
    Task* b = AddTask("B", Day);
    b->options |= TaskOption::Alap;
    Task* c = AddTask("C", Day);
    Connect(x, c);
    Connect(b, c);
    Schedule();
    EXPECT_EQ(c->remainingStart, Jan(9, 8));
    EXPECT_EQ(c->schedFinish, Jan(9, 17));  // over the holiday
    EXPECT_EQ(b->remainingStart, Jan(7, 8));
    EXPECT_EQ(b->schedStart, Jan(7, 8));
    EXPECT_EQ(b->schedFinish, Jan(7, 17));
    EXPECT_EQ(b->freeFinish, Jan(7, 17));
    EXPECT_EQ(FreeFloat(*b), 0);
    EXPECT_TRUE(Critical(b));

    // Rescheduled unchanged, it stays where it was moved.
    Schedule();
    EXPECT_EQ(b->remainingStart, Jan(7, 8));
    EXPECT_EQ(b->schedFinish, Jan(7, 17));
}

TEST_F(NetworkDates, AlapWithoutSuccessorsMovesOnlyUnderCpmTerminator)
{
    AddTask("X", 3 * Day);
    Task* b = AddTask("B", Day);
    b->options |= TaskOption::Alap;
    Schedule();
    EXPECT_EQ(b->remainingStart, Jan(5, 8));
    EXPECT_EQ(b->schedFinish, Jan(5, 17));

    SetCpmTerminator(true);
    Schedule();
    EXPECT_EQ(b->remainingStart, Jan(7, 8));
    EXPECT_EQ(b->schedFinish, Jan(7, 17));
    EXPECT_EQ(b->lateFinish, Jan(7, 17));
}

TEST_F(NetworkDates, HammockSpansBetweenItsNeighbours)
{
    Task* p = AddTask("P", Day);
    Task* h = AddTask("H");
    Task* s = AddTask("S", Day);
    h->options |= TaskOption::Hammock | TaskOption::Alap;
    Connect(p, h);
    Connect(h, s);
    Connect(p, s, FinishToStart, 2 * Day);

    // Without assignments the hammock has no length, at its start.
    Schedule();
    EXPECT_FALSE(h->Is(TaskOption::Alap));
    EXPECT_EQ(s->remainingStart, Jan(9, 8));
    EXPECT_EQ(s->schedFinish, Jan(9, 17));
    EXPECT_EQ(h->remainingStart, Jan(5, 17));
    EXPECT_EQ(h->schedFinish, Jan(5, 17));
    EXPECT_TRUE(h->marks & TaskMark::ZeroSpan);

    // With one assignment: from the first working minute after P to the last before S.
    WorkAssignment& work = Assign(h, Day);
    h->MarkChanged();
    Schedule();
    EXPECT_EQ(h->remainingStart, Jan(6, 8));
    EXPECT_EQ(h->schedStart, Jan(6, 8));
    EXPECT_EQ(h->schedFinish, Jan(7, 17));
    EXPECT_EQ(h->lateFinish, Jan(7, 17));
    EXPECT_EQ(h->freeStart, Jan(6, 8));
    EXPECT_FALSE(Critical(h));
    EXPECT_FALSE(h->marks & TaskMark::ZeroSpan);
    // The hammock neither moves S nor takes P's float.
    EXPECT_EQ(s->remainingStart, Jan(9, 8));
    EXPECT_TRUE(Critical(p));

    // The assignment's resource does not work on Tuesday: the span starts on Wednesday,
    // unless the task overrides resource calendars.
    Calendar noTuesday(calendar());
    noTuesday.SetDaysNonWorking(DayOf(Jan(6, 0)), DayOf(Jan(6, 0)));
    work.resourceCalendar = &noTuesday;
    h->MarkChanged();
    Schedule();
    EXPECT_EQ(h->remainingStart, Jan(7, 8));
    EXPECT_EQ(h->schedFinish, Jan(7, 17));
    h->displayOptions |= TaskDisplay::OverrideResCal;
    h->MarkChanged();
    Schedule();
    EXPECT_EQ(h->remainingStart, Jan(6, 8));
}

TEST_F(NetworkDates, HammockWithoutSuccessorSpansItsAssignmentsWork)
{
    // Without successor or required date the hammock is terminal: its late finish becomes its
    // own early finish, so its free finish is that finish too, and the span covers the work
    // of its assignment from the first working minute after its predecessor.
    Task* p = AddTask("P", Day);
    Task* h = AddTask("H");
    h->options |= TaskOption::Hammock;
    Connect(p, h);
    Assign(h, Day);
    Schedule();
    EXPECT_EQ(h->remainingStart, Jan(6, 8));
    EXPECT_EQ(h->schedFinish, Jan(6, 17));
    EXPECT_EQ(h->lateFinish, Jan(6, 17));
    EXPECT_EQ(h->freeFinish, Jan(6, 17));
    EXPECT_TRUE(h->Is(TaskOption::Terminal));
    EXPECT_FALSE(Critical(h));
}

TEST_F(NetworkDates, RequiredDateBeforeEarlyFinishGivesNegativeFloat)
{
    Task* a = AddTask("A", 3 * Day);
    a->requiredDate = Jan(6, 17);
    Schedule();
    EXPECT_EQ(a->schedFinish, Jan(7, 17));
    EXPECT_EQ(a->lateFinish, Jan(6, 17));
    EXPECT_EQ(a->lateStart, MakeDateTime(2026, 1, 2, 8, 0));
    EXPECT_EQ(TotalFloat(*a), -Day);
    EXPECT_EQ(FreeFloat(*a), 0);
    EXPECT_TRUE(Critical(a));
    EXPECT_EQ(project_->earliestLateStart, MakeDateTime(2026, 1, 2, 8, 0));
}

TEST_F(NetworkDates, HonorReqDatesMovesTheStartWithUndo)
{
    Task* a = AddTask("A", Day);
    a->requiredDate = Jan(7, 17);
    SetHonorReqDates(true);
    ASSERT_TRUE(manager().OpenGroup("Schedule", 3));
    Schedule();
    EXPECT_EQ(project_->startDate, Jan(7, 8));
    EXPECT_EQ(a->schedStart, Jan(7, 8));
    EXPECT_EQ(a->schedFinish, Jan(7, 17));
    EXPECT_TRUE(Critical(a));
    manager().Undo();
    EXPECT_EQ(project_->startDate, Jan(5, 8));

    // Without the switch the required date only bounds the late dates.
    SetHonorReqDates(false);
    Schedule();
    EXPECT_EQ(a->schedStart, Jan(5, 8));
    EXPECT_EQ(TotalFloat(*a), 2 * Day);
}

TEST_F(NetworkDates, DelayMovesTheStartButKeepsThePredecessorsFloat)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    Schedule();
    const int32_t freeBefore = FreeFloat(*a);
    b->delay = Day;
    b->MarkChanged();
    Schedule();
    EXPECT_EQ(b->linkStart, Jan(5, 17));
    EXPECT_EQ(b->remainingStart, Jan(7, 8));
    EXPECT_EQ(b->schedFinish, Jan(7, 17));
    EXPECT_EQ(FreeFloat(*a), freeBefore);
    EXPECT_EQ(a->freeFinish, Jan(5, 17));
    EXPECT_TRUE(Critical(a));
}

struct ProgressCase {
    const char* name;
    bool canSplit;
    DateTime resume;
    int32_t done;
    DateTime completedThrough;
    DateTime remainingStart;
    DateTime finish;
};

TEST_F(NetworkDates, StartedTasksContinueAfterProgress)
{
    // A started one-day task after a three-day predecessor that ends Wednesday 17:00.
    const ProgressCase cases[] = {
        // Split: the rest waits for the predecessor, over the holiday.
        {"split", true, -1, 240, Jan(5, 12), Jan(9, 8), Jan(9, 12)},
        // Split with a resume date after the links.
        {"split, resumed", true, Jan(9, 13), 240, Jan(5, 12), Jan(9, 13), Jan(9, 17)},
        // Not split: the rest follows the completed part, whatever the links say.
        {"unsplit", false, -1, 240, Jan(5, 12), Jan(5, 12), Jan(5, 17)},
        {"unsplit, resumed", false, Jan(6, 8), 240, Jan(5, 12), Jan(6, 8), Jan(6, 12)},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Task* p = AddTask("P", 3 * Day);
        Task* a = AddTask("A", Day);
        Connect(p, a);
        a->displayOptions = uint8_t(c.canSplit ? a->displayOptions | TaskDisplay::CanSplit
                                               : a->displayOptions & ~TaskDisplay::CanSplit);
        a->resumeDate = c.resume;
        Progress(a, Jan(5, 8), c.done, c.completedThrough);
        Schedule();
        EXPECT_EQ(a->schedStart, Jan(5, 8));
        EXPECT_EQ(a->remainingStart, c.remainingStart);
        EXPECT_EQ(a->schedFinish, c.finish);
        EXPECT_FALSE(a->marks & TaskMark::Complete);
    }
}

TEST_F(NetworkDates, CompletedTaskIsMarkedComplete)
{
    Task* a = AddTask("A", Day);
    Progress(a, Jan(5, 8), Day, Jan(5, 17));
    Schedule();
    EXPECT_EQ(a->schedFinish, Jan(5, 17));
    EXPECT_TRUE(a->marks & TaskMark::Complete);
    // An ALAP task that is complete stays where its work was done.
    a->options |= TaskOption::Alap;
    AddTask("B", 3 * Day);
    SetCpmTerminator(true);
    a->MarkChanged();
    Schedule();
    EXPECT_EQ(a->schedFinish, Jan(5, 17));
}

TEST_F(NetworkDates, LinkLoopIsRefusedAndAForcedCircleStillEnds)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    EXPECT_EQ(project_->AddLink(b, a, FinishToStart), 2);
    EXPECT_EQ(a->FirstPredecessor(), nullptr);

    // A circle that came in from elsewhere: the passes walk each task once and end.
    manager().Suspend();
    auto* back = new Link();
    back->predecessor = b;
    InsertLink(*a, back);
    manager().Resume();
    Schedule();
    Schedule();
    for (Task* task : {a, b}) {
        EXPECT_GE(task->schedStart, 0);
        EXPECT_LE(task->schedFinish, FarDate);
        EXPECT_GE(task->lateStart, 0);
        EXPECT_LE(task->lateFinish, FarDate);
    }
    EXPECT_FALSE(project_->NeedsSchedule());
}

TEST_F(NetworkDates, EmptyProjectEndsAtItsStart)
{
    project_->finishDate = Jan(20, 8);
    Schedule();
    EXPECT_EQ(project_->finishDate, Jan(5, 8));
    EXPECT_EQ(project_->earliestLateStart, Jan(5, 8));
    EXPECT_EQ(project_->latestLateFinish, Jan(5, 8));
    EXPECT_FALSE(project_->NeedsSchedule());
}

TEST_F(NetworkDates, DependencyDateHoldsUntilTheTaskStarts)
{
    Task* a = AddTask("A", Day);
    a->dependencyDate = Jan(6, 13);
    Schedule();
    EXPECT_EQ(a->remainingStart, Jan(6, 13));
    EXPECT_EQ(a->schedFinish, Jan(7, 12));
    Progress(a, Jan(5, 8), 240, Jan(5, 12));
    a->MarkChanged();
    Schedule();
    EXPECT_EQ(a->remainingStart, Jan(5, 13));
}

}  // namespace
}  // namespace schedtest

namespace schedtest {
namespace {

TEST_F(NetworkDates, StartedSubprojectContinuesAtItsProgressDate)
{
    Task* p = AddTask("P", 3 * Day);
    Task* sub = AddTask("Member", 2 * Day);
    Connect(p, sub);
    sub->options |= TaskOption::Subproject;
    sub->schedStart = Jan(5, 10);
    // Its work is done through Tuesday: the predecessor no longer holds it.
    Progress(sub, Jan(5, 8), 2 * Day, Jan(6, 17));
    Schedule();
    EXPECT_EQ(sub->linkStart, Jan(5, 8));
    EXPECT_EQ(sub->schedStart, Jan(5, 10));  // a started subproject keeps its start
    EXPECT_EQ(sub->schedFinish, Jan(6, 17));
    EXPECT_EQ(sub->remainingStart, Jan(6, 17));
    EXPECT_TRUE(sub->marks & TaskMark::Complete);

    // Progress of its work that stops short of the finish leaves it incomplete.
    manager().Suspend();
    sub->ownAssignment.SetProgress(Jan(5, 8), Jan(6, 12));
    manager().Resume();
    sub->MarkChanged();
    Schedule();
    EXPECT_EQ(sub->remainingStart, Jan(6, 12));
    EXPECT_FALSE(sub->marks & TaskMark::Complete);
}

}  // namespace
}  // namespace schedtest

namespace schedtest {
namespace {

TEST_F(NetworkDates, HonorReqDatesLeavesRoomForTheDelayOfAFirstTask)
{
    Task* a = AddTask("A", Day);
    a->delay = Day;
    a->requiredDate = Jan(9, 17);
    SetHonorReqDates(true);
    Schedule();
    // The start moves back by the delay from the late start, over the holiday, so that the
    // delayed task still ends on its required date.
    EXPECT_EQ(project_->startDate, Jan(7, 8));
    EXPECT_EQ(a->linkStart, Jan(7, 8));
    EXPECT_EQ(a->remainingStart, Jan(9, 8));
    EXPECT_EQ(a->schedFinish, Jan(9, 17));
    EXPECT_EQ(TotalFloat(*a), 0);
    // Each backward pass finds it again: the normal run asks for the same start.
    EXPECT_EQ(EarliestRequiredStart(), Jan(7, 8));
}

}  // namespace
}  // namespace schedtest
