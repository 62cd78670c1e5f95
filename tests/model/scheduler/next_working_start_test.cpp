// Where a successor starts when the date its links allow falls at the end of a working period:
// a task that takes working time starts in the next working minute of its calendar (its early
// and remaining start agree; its link start stays the date the links allow, from which a delay
// counts), a milestone stays at the date its links give,
// and dates the user typed stay as typed. The mirror for late and free finishes that fall at
// the start of a working period. All on the five-day calendar with Thursday 8 January 2026 a
// holiday.
#include "scheduler_fixture.h"

#include <string>

namespace schedtest {
namespace {

class NextWorkingStart : public SchedulerFixture {
protected:
    // Starts the next case of a table on a fresh project.
    void Fresh()
    {
        TearDown();
        SetUp();
    }
    // The start the task shows and keeps, in each of its stored forms.
    static void ExpectStartsAt(const Task& task, DateTime start)
    {
        EXPECT_EQ(task.schedStart, start) << "Sched Start";
        EXPECT_EQ(task.remainingStart, start) << "remaining start";
    }
};

// A predecessor that ends Friday 9 January 17:00 (four days from Monday, Thursday a holiday),
// and Monday 12 January a holiday too: the successor starts Tuesday morning.
TEST_F(NextWorkingStart, AfterAFridayFinishAndAMondayHolidayTheSuccessorStartsTuesday)
{
    calendar().SetDaysNonWorking(DayOf(Jan(12, 0)), DayOf(Jan(12, 0)));
    Task* a = AddTask("A", 4 * Day);
    Task* b = AddTask("B", Day);
    Connect(a, b);
    Schedule();
    ASSERT_EQ(a->schedFinish, Jan(9, 17));
    ExpectStartsAt(*b, Jan(13, 8));
    EXPECT_EQ(b->linkStart, Jan(9, 17));
    EXPECT_EQ(b->schedFinish, Jan(13, 17));
    EXPECT_TRUE(Critical(b));
    // A run after an edit elsewhere and a full recalculation give the same dates.
    a->MarkChanged();
    Recalc();
    ExpectStartsAt(*b, Jan(13, 8));
    project_->scheduleFlags |= Project::kNeedsFullRecalculation;
    Schedule();
    ExpectStartsAt(*b, Jan(13, 8));
    EXPECT_EQ(b->schedFinish, Jan(13, 17));
}

struct LinkCase {
    const char* what;
    int16_t type;
    int32_t lag;
    int32_t minutes;  // the successor's work
    DateTime start;
    DateTime finish;
};

// A predecessor of one day, Monday 5 January 08:00-17:00, and its successor by each kind of link.
TEST_F(NextWorkingStart, EachKindOfLinkStartsTheSuccessorInAWorkingMinute)
{
    const LinkCase cases[] = {
        {"finish-to-start", FinishToStart, 0, Day, Jan(6, 8), Jan(6, 17)},
        {"finish-to-start, a day's lag ending Tuesday evening", FinishToStart, Day, Day, Jan(7, 8), Jan(7, 17)},
        {"finish-to-start, a lag ending at noon", FinishToStart, 4 * 60, 60, Jan(6, 13), Jan(6, 14)},
        {"finish-to-start, a lead ending at noon", FinishToStart, -4 * 60, 60, Jan(5, 13), Jan(5, 14)},
        {"finish-to-start, a lag over the holiday", FinishToStart, 2 * Day, Day, Jan(9, 8), Jan(9, 17)},
        {"start-to-start", StartToStart, 0, Day, Jan(5, 8), Jan(5, 17)},
        {"start-to-start, a day's lag", StartToStart, Day, Day, Jan(6, 8), Jan(6, 17)},
        {"start-to-start, a lag ending at noon", StartToStart, 4 * 60, 60, Jan(5, 13), Jan(5, 14)},
        {"finish-to-finish", FinishToFinish, 0, Day, Jan(5, 8), Jan(5, 17)},
        {"finish-to-finish, a day's lag", FinishToFinish, Day, Day, Jan(6, 8), Jan(6, 17)},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Task* a = AddTask("A", Day);
        Task* b = AddTask("B", c.minutes);
        Connect(a, b, c.type, c.lag);
        Schedule();
        ASSERT_EQ(a->schedFinish, Jan(5, 17));
        ExpectStartsAt(*b, c.start);
        EXPECT_EQ(b->schedFinish, c.finish);
    }
}

// A milestone after a Friday finish sits at that finish; the task after it starts Monday.
TEST_F(NextWorkingStart, AMilestoneStaysAtItsPredecessorsFinish)
{
    Task* a = AddTask("A", 4 * Day);
    Task* m = AddTask("M", 0);
    Task* b = AddTask("B", Day);
    Connect(a, m);
    Connect(m, b);
    Schedule();
    EXPECT_EQ(m->schedStart, Jan(9, 17));
    EXPECT_EQ(m->schedFinish, Jan(9, 17));
    EXPECT_EQ(m->linkStart, Jan(9, 17));
    EXPECT_TRUE(Critical(m));
    ExpectStartsAt(*b, Jan(12, 8));
    // The milestone's late dates stay where its successor needs it, its float none.
    EXPECT_EQ(m->lateFinish, Jan(9, 17));
    EXPECT_EQ(TotalFloat(*m), 0);
}

// A task on a calendar of its own that takes Monday 12 January off, after a predecessor on the
// project's calendar: it starts Tuesday, a task on the project's calendar Monday.
TEST_F(NextWorkingStart, ATaskOnItsOwnCalendarStartsInItsOwnNextWorkingMinute)
{
    Calendar own("Own");
    own.SetDaysNonWorking(DayOf(Jan(8, 0)), DayOf(Jan(8, 0)));
    own.SetDaysNonWorking(DayOf(Jan(12, 0)), DayOf(Jan(12, 0)));
    Task* a = AddTask("A", 4 * Day);
    Task* onOwn = AddTask("Own", Day);
    Task* onProject = AddTask("Project", Day);
    onOwn->calendar = &own;
    Connect(a, onOwn);
    Connect(a, onProject);
    Schedule();
    ExpectStartsAt(*onOwn, Jan(13, 8));
    EXPECT_EQ(onOwn->schedFinish, Jan(13, 17));
    ExpectStartsAt(*onProject, Jan(12, 8));
    onOwn->calendar = nullptr;
}

// A task whose work is a real assignment's (its own assignment holds none) starts in the next
// working minute as well: the task measures that work on its calendar when no resource layer
// gives the assignment's own dates.
TEST_F(NextWorkingStart, ATaskWithAnAssignmentStartsInTheNextWorkingMinute)
{
    Task* a = AddTask("A", 4 * Day);
    Task* b = AddTask("B", 0);
    Assign(b, Day);
    Connect(a, b);
    Schedule();
    EXPECT_EQ(b->schedStart, Jan(12, 8));
    EXPECT_EQ(b->remainingStart, Jan(12, 8));
    EXPECT_EQ(b->linkStart, Jan(9, 17));
    EXPECT_EQ(b->schedFinish, Jan(12, 17));
}

// Dates the user typed stay where they were typed, also at the end of a working period; a
// typed date in non-working time still moves to the next working minute, as it always did.
TEST_F(NextWorkingStart, TypedDatesStayAsTyped)
{
    {
        SCOPED_TRACE("a Dependency Date at a day's end");
        Task* a = AddTask("A", Day);
        a->dependencyDate = Jan(6, 17);
        Schedule();
        ExpectStartsAt(*a, Jan(6, 17));
        EXPECT_EQ(a->schedFinish, Jan(7, 17));
    }
    {
        SCOPED_TRACE("a Dependency Date later than the links allow, at a day's end");
        Fresh();
        Task* a = AddTask("A", Day);
        Task* b = AddTask("B", Day);
        Connect(a, b);
        b->dependencyDate = Jan(7, 17);
        Schedule();
        ExpectStartsAt(*b, Jan(7, 17));
        EXPECT_EQ(b->schedFinish, Jan(9, 17));
    }
    {
        SCOPED_TRACE("a Dependency Date on a Saturday");
        Fresh();
        Task* a = AddTask("A", Day);
        a->dependencyDate = Jan(10, 10);
        Schedule();
        EXPECT_EQ(a->schedStart, Jan(12, 8));
    }
    {
        SCOPED_TRACE("an entered actual start at a day's end");
        Fresh();
        Task* a = AddTask("A", Day);
        a->enteredActualStart = Jan(6, 17);
        Schedule();
        EXPECT_EQ(a->schedStart, Jan(6, 17));
        EXPECT_EQ(a->remainingStart, Jan(6, 17));
        EXPECT_EQ(a->schedFinish, Jan(7, 17));
    }
}

// A started task that can be split goes on where its links or its Resume Date allow: a
// Resume Date typed at a day's end is kept; a link date at a day's end moves to the next
// working minute. The Actual Start stays the task's start.
TEST_F(NextWorkingStart, AStartedTaskGoesOnInTheNextWorkingMinuteUnlessResumedAsTyped)
{
    for (const bool typedResume : {false, true}) {
        SCOPED_TRACE(typedResume ? "resume date" : "links");
        Fresh();
        Task* a = AddTask("A", Day);
        Task* b = AddTask("B", 2 * Day);
        b->SetCanSplit(true);
        Connect(a, b);
        Progress(b, Jan(5, 8), Day / 2, Jan(5, 12));
        b->resumeDate = typedResume ? Jan(6, 17) : -1;
        Schedule();
        const DateTime resumed = typedResume ? Jan(6, 17) : Jan(6, 8);
        EXPECT_EQ(b->schedStart, Jan(5, 8));
        EXPECT_EQ(b->remainingStart, resumed);
        EXPECT_EQ(b->linkStart, Jan(5, 17));
    }
}

// A late and a free finish that fall at the start of a working period are shown at the end of
// the working time before it. A, B (a day each) and the milestone M after A lead to C, which
// waits for D (three days): C starts Friday 9 January 08:00 (Thursday is a holiday), so A and B
// may end by Wednesday 7 January 17:00. Their floats and late starts are unchanged by the form.
TEST_F(NextWorkingStart, LateAndFreeFinishesAtAPeriodStartShowTheEndBefore)
{
    Task* a = AddTask("A", Day);
    Task* b = AddTask("B", Day);
    Task* d = AddTask("D", 3 * Day);
    Task* m = AddTask("M", 0);
    Task* c = AddTask("C", Day);
    Connect(a, c);
    Connect(b, c);
    Connect(d, c);
    Connect(a, m);
    Connect(m, c);
    Schedule();
    ExpectStartsAt(*c, Jan(9, 8));
    for (Task* t : {a, b}) {
        SCOPED_TRACE(t == a ? "A" : "B");
        EXPECT_EQ(t->schedFinish, Jan(5, 17));
        EXPECT_EQ(t->lateFinish, Jan(7, 17));
        EXPECT_EQ(t->lateStart, Jan(7, 8));
        EXPECT_EQ(TotalFloat(*t), 2 * Day);
        EXPECT_FALSE(Critical(t));
    }
    // B's successor starts Friday morning too; A's milestone at once.
    EXPECT_EQ(b->freeFinish, Jan(7, 17));
    EXPECT_EQ(b->freeStart, Jan(7, 8));
    EXPECT_EQ(FreeFloat(*b), 2 * Day);
    EXPECT_EQ(a->freeFinish, Jan(5, 17));
    // The milestone keeps the instants its links give: its successor's start.
    EXPECT_EQ(m->schedStart, Jan(5, 17));
    EXPECT_EQ(m->lateFinish, Jan(9, 8));
    EXPECT_EQ(m->freeFinish, Jan(9, 8));
    EXPECT_EQ(TotalFloat(*m), 2 * Day);
    // A run after an edit and a full recalculation show the same.
    d->MarkChanged();
    Recalc();
    EXPECT_EQ(a->lateFinish, Jan(7, 17));
    EXPECT_EQ(b->freeFinish, Jan(7, 17));
    project_->scheduleFlags |= Project::kNeedsFullRecalculation;
    Schedule();
    EXPECT_EQ(a->lateFinish, Jan(7, 17));
    EXPECT_EQ(b->freeFinish, Jan(7, 17));
}

// A Required Date typed at the start of a working period is kept as the late finish.
TEST_F(NextWorkingStart, ARequiredDateAtAPeriodStartIsKeptAsTyped)
{
    Task* a = AddTask("A", Day);
    a->requiredDate = Jan(7, 8);
    Schedule();
    EXPECT_EQ(a->lateFinish, Jan(7, 8));
    EXPECT_EQ(a->lateStart, Jan(6, 8));
    EXPECT_EQ(TotalFloat(*a), Day);
}

// Across a finish-to-finish link with a lag on a calendar that works on Saturdays, the late
// finish handed to the predecessor is the one the successor allows, not the end shown before
// it: the predecessor may finish on Saturday.
TEST_F(NextWorkingStart, AFinishToFinishLagCountsFromTheFinishTheSuccessorAllows)
{
    Calendar saturdays("Saturdays");
    saturdays.SetDaysNonWorking(DayOf(Jan(8, 0)), DayOf(Jan(8, 0)));
    int16_t field = 0;
    const int16_t times[8] = {480, 720, 780, 1020, EmptyTime, EmptyTime, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 0, 0, 0};
    saturdays.SetWeekdayHours(6, 6, times, flags, field);
    Task* p = AddTask("P", Day);
    Task* s = AddTask("S", Day);
    Task* z = AddTask("Z", 4 * Day);
    Task* end = AddTask("End", Day);
    p->calendar = &saturdays;
    Connect(p, s, FinishToFinish, 60);
    Connect(s, end);
    Connect(z, end);
    Schedule();
    // End waits for Z and starts Monday 12 January: S may finish by then, shown as Friday 9
    // January 17:00; P an hour of its own calendar before Monday 08:00, on Saturday.
    ExpectStartsAt(*end, Jan(12, 8));
    EXPECT_EQ(s->lateFinish, Jan(9, 17));
    EXPECT_EQ(p->lateFinish, Jan(10, 16));
    p->calendar = nullptr;
}

}  // namespace
}  // namespace schedtest
