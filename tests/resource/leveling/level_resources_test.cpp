// Hand-checked leveling runs: which task of a pair over one resource is delayed, and by how
// much, for each period type; priorities, links, tasks that cannot be delayed, started tasks,
// the project set; and that one Undo gives every task back.
#include "leveling_fixture.h"

namespace leveltest {
namespace {

class Leveling : public LevelingFixture {
protected:
    void SetUp() override
    {
        LevelingFixture::SetUp();
        ann->availability = 1.0;  // one unit a working minute: capacity 1
    }
};

// Two tasks of the same length on Ann from Monday 08:00: the first pair met is kept, so A
// is kept and B waits for A's finish. The length is chosen so that each period type sees
// the overload in its first period.
struct PeriodCase {
    const char* name;
    int16_t periodType;
    int32_t minutes;
    int32_t delay;    // B's delay: A's whole length
    DateTime bStart;  // where B's work begins
    DateTime bFinish;
};

const PeriodCase kPeriodCases[] = {
    {"hour", LevelPeriod::Hour, Hour, Hour, Jan(5, 9), Jan(5, 10)},
    {"day", LevelPeriod::Day, Day, Day, Jan(6, 8), Jan(6, 17)},
    {"week", LevelPeriod::Week, 5 * Day, 5 * Day, Jan(12, 8), Jan(16, 17)},
    // Monday 5 to Friday 30 January: 20 working days, more than the 19 of Ann's first month.
    {"month", LevelPeriod::Month, 20 * Day, 20 * Day, MakeDateTime(2026, 2, 2, 8), MakeDateTime(2026, 2, 27, 17)},
};

TEST_F(Leveling, TheSecondOfTwoEqualTasksWaitsForTheFirstInEveryPeriodType)
{
    for (const PeriodCase& c : kPeriodCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Task* a = AddWork("A", c.minutes, ann);
        Task* b = AddWork("B", c.minutes, ann);
        ScheduleAll();
        ASSERT_EQ(b->remainingStart, Jan(5, 8));
        Level(c.periodType);
        EXPECT_EQ(a->delay, 0);
        EXPECT_EQ(b->delay, c.delay);
        EXPECT_EQ(b->remainingStart, c.bStart);
        EXPECT_EQ(b->schedFinish, c.bFinish);
        EXPECT_TRUE(NoOverloadByDay(70));
    }
}

// A (08:00-10:00) and B (delayed to 14:00-17:00) on Ann at half a unit: the day carries 300
// units against 240, no hour carries both. Keeping A leaves B the more slack, and B already
// starts after A's finish, so B is delayed to the end of the period.
struct EndOfPeriodCase {
    const char* name;
    int16_t periodType;
    int32_t delay;
    DateTime bStart;
};

const EndOfPeriodCase kEndOfPeriodCases[] = {
    {"hour: never both in one period", LevelPeriod::Hour, 300, Jan(5, 14)},
    {"day: to the next day", LevelPeriod::Day, Day, Jan(6, 8)},
};

TEST_F(Leveling, ATaskThatStartsAfterTheKeptTaskEndsIsDelayedToTheEndOfThePeriod)
{
    for (const EndOfPeriodCase& c : kEndOfPeriodCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ann->availability = 0.5;
        Task* a = AddWork("A", 2 * Hour, ann);
        Task* b = AddWork("B", 3 * Hour, ann);
        manager().Suspend();
        b->SetDelay(300);
        manager().Resume();
        ScheduleAll();
        ASSERT_EQ(b->remainingStart, Jan(5, 14));
        Level(c.periodType);
        EXPECT_EQ(a->delay, 0);
        EXPECT_EQ(b->delay, c.delay);
        EXPECT_EQ(b->remainingStart, c.bStart);
    }
}

TEST_F(Leveling, ALoadEqualToTheCapacityOrASingleTaskIsNotLeveled)
{
    ann->availability = 2.0;
    Task* a = AddWork("A", Day, ann);
    Task* b = AddWork("B", Day, ann);
    bob->availability = 0.5;
    Task* c = AddWork("C", Day, bob);
    ScheduleAll();
    Level(LevelPeriod::Day);
    EXPECT_EQ(a->delay, 0);
    EXPECT_EQ(b->delay, 0);
    EXPECT_EQ(c->delay, 0);
}

// The task delayed is the one whose Priority exceeds the kept task's by most; the project
// priority decides before it.
TEST_F(Leveling, TheTaskWithTheHigherPriorityValueIsDelayed)
{
    Task* a = AddWork("A", Day, ann);
    Task* b = AddWork("B", Day, ann);
    a->priority = 60;
    ScheduleAll();
    Level(LevelPeriod::Day);
    EXPECT_EQ(a->delay, Day);
    EXPECT_EQ(b->delay, 0);
    EXPECT_EQ(a->remainingStart, Jan(6, 8));
}

TEST_F(Leveling, ProjectPriorityDecidesBeforeTaskPriority)
{
    Project* other = AddProject();
    other->priority = 70;
    Task* a = AddWork("A", Day, ann);
    a->priority = 90;
    Task* b = AddWork("B", Day, ann, other);
    ScheduleAll();
    Level(LevelPeriod::Day, true);
    EXPECT_EQ(a->delay, 0);
    EXPECT_EQ(b->delay, Day);
}

// A leads to B start-to-start. Priorities would delay A and keep B, but B depends on A: that
// pair is refused, B is kept in no pair, and B waits for A instead.
TEST_F(Leveling, APredecessorOfTheKeptTaskIsNotDelayedForIt)
{
    Task* a = AddWork("A", Day, ann);
    Task* b = AddWork("B", Day, ann);
    Connect(a, b, StartToStart);
    a->priority = 60;
    ScheduleAll();
    ASSERT_EQ(b->remainingStart, Jan(5, 8));
    Level(LevelPeriod::Day);
    EXPECT_EQ(a->delay, 0);
    EXPECT_EQ(b->remainingStart, Jan(6, 8));
    EXPECT_TRUE(NoOverloadByDay());
}

// X -> A and B -> C finish-to-start. On Tuesday A (two days) and C (one) meet on Ann; both
// pairs leave the same slack, and keeping C overlaps less, so A waits for C.
TEST_F(Leveling, LinksStillHoldAfterLeveling)
{
    Task* x = AddWork("X", Day, nullptr);
    Task* a = AddWork("A", 2 * Day, ann);
    Task* b = AddWork("B", Day, ann);
    Task* c = AddWork("C", Day, ann);
    Connect(x, a);
    Connect(b, c);
    ScheduleAll();
    Level(LevelPeriod::Day);
    EXPECT_TRUE(NoOverloadByDay());
    EXPECT_TRUE(LinksHold());
    EXPECT_EQ(c->remainingStart, Jan(6, 8));
    EXPECT_EQ(a->remainingStart, Jan(7, 8));
    EXPECT_EQ(a->schedFinish, Jan(8, 17));
}

// An external task's delay cannot be edited: the other task of the pair is delayed, whatever
// the priorities say.
TEST_F(Leveling, ATaskThatCannotBeDelayedIsKept)
{
    Task* a = AddWork("A", Day, ann);
    Task* b = AddWork("B", Day, ann);
    a->priority = 60;
    a->options = uint8_t(a->options | TaskOption::External);
    ScheduleAll();
    Level(LevelPeriod::Day);
    EXPECT_EQ(a->delay, 0);
    EXPECT_EQ(b->delay, Day);
}

TEST_F(Leveling, TwoTasksThatCannotBeDelayedStayOverloadedAndTheRunEnds)
{
    Task* a = AddWork("A", Day, ann);
    Task* b = AddWork("B", Day, ann);
    a->options = uint8_t(a->options | TaskOption::External);
    b->options = uint8_t(b->options | TaskOption::External);
    ScheduleAll();
    Level(LevelPeriod::Day);
    EXPECT_EQ(a->delay, 0);
    EXPECT_EQ(b->delay, 0);
}

TEST_F(Leveling, TheActiveProjectAloneLeavesTheOtherProjectsTasksAlone)
{
    Project* other = AddProject();
    Task* a = AddWork("A", Day, ann);
    Task* b = AddWork("B", Day, ann, other);
    Task* c = AddWork("C", Day, ann, other);
    ScheduleAll();
    Level(LevelPeriod::Day, false);
    EXPECT_EQ(a->delay, 0);
    EXPECT_EQ(b->delay, 0);
    EXPECT_EQ(c->delay, 0);

    Level(LevelPeriod::Day, true);
    // A, B and C over one capacity: each waits for the one before.
    EXPECT_EQ(a->delay, 0);
    EXPECT_EQ(b->remainingStart, Jan(6, 8));
    EXPECT_EQ(c->remainingStart, Jan(7, 8));
    EXPECT_TRUE(NoOverloadByDay());
}

TEST_F(Leveling, ResetDelaysClearsEveryDelayFirst)
{
    Task* a = AddWork("A", Day, ann);
    Task* b = AddWork("B", Day, nullptr);
    manager().Suspend();
    a->SetDelay(3 * Day);
    b->SetDelay(2 * Day);
    manager().Resume();
    ScheduleAll();
    Level(LevelPeriod::Day, false, true);
    EXPECT_EQ(a->delay, 0);
    EXPECT_EQ(b->delay, 0);
    EXPECT_EQ(a->remainingStart, Jan(5, 8));
}

TEST_F(Leveling, WithoutAnAvailableResourceNothingIsDelayedButAlapTasksBecomeAsap)
{
    ann->availability = 0.0;
    Task* a = AddWork("A", Day, ann);
    Task* b = AddWork("B", Day, ann);
    Task* c = AddWork("C", 3 * Day, nullptr);
    a->options = uint8_t(a->options | TaskOption::Alap);
    ScheduleAll();
    Level(LevelPeriod::Day);
    EXPECT_FALSE(a->Is(TaskOption::Alap));
    EXPECT_EQ(a->delay, 0);
    EXPECT_EQ(b->delay, 0);
    EXPECT_EQ(a->remainingStart, Jan(5, 8));
    (void)c;
}

TEST_F(Leveling, HonorReqDatesIsKeptAsideWithOneWarningAndSwitchedBackOn)
{
    project_->projectFlags = uint8_t(project_->projectFlags | Project::kHonorReqDates);
    AddWork("A", Day, ann);
    Task* b = AddWork("B", Day, ann);
    ScheduleAll();
    const std::size_t before = boxes().size();
    Level(LevelPeriod::Day);
    ASSERT_EQ(boxes().size(), before + 1);
    EXPECT_EQ(boxes().back().text,
              "Some Project(s) Honor Required Dates.  Resource levelling will only be approximate.");
    EXPECT_TRUE(project_->projectFlags & Project::kHonorReqDates);
    EXPECT_FALSE(project_->scheduleFlags & kKeptHonorReqDates);
    EXPECT_EQ(b->delay, Day);
}

// One Undo of the group gives every task back, the ALAP bit included, and the next run puts
// every date back where it was.
TEST_F(Leveling, OneUndoGivesEveryTaskBackExactly)
{
    Task* a = AddWork("A", Day, ann);
    Task* b = AddWork("B", 2 * Day, ann);
    Task* c = AddWork("C", Day, ann);
    Task* d = AddWork("D", Day, nullptr);
    Connect(b, d);
    c->options = uint8_t(c->options | TaskOption::Alap);
    manager().Suspend();
    a->SetDelay(Hour);
    manager().Resume();
    ScheduleAll();
    std::vector<TaskFields> before;
    for (Task* t : {a, b, c, d})
        before.push_back(FieldsOf(*t));

    Level(LevelPeriod::Day, false, true);
    EXPECT_FALSE(c->Is(TaskOption::Alap));
    EXPECT_TRUE(NoOverloadByDay());
    EXPECT_TRUE(LinksHold());

    manager().Undo();
    project_->RecalcIfNeeded();
    std::vector<TaskFields> after;
    for (Task* t : {a, b, c, d})
        after.push_back(FieldsOf(*t));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(c->Is(TaskOption::Alap));
}

}  // namespace
}  // namespace leveltest

namespace leveltest {
namespace {

// A, started and a quarter done (Monday 08:00-12:00), may split: it is delayed through its
// resume date, to B's finish, and its remaining work goes on on Tuesday.
TEST_F(Leveling, AStartedTaskIsDelayedThroughItsResumeDate)
{
    Task* a = AddWork("A", 2 * Day, ann);
    Task* b = AddWork("B", Day, ann);
    a->priority = 60;
    ScheduleAll();
    manager().Suspend();
    ASSERT_EQ(a->SetFieldText(9, "25%", FieldTextMode::Silent), 0);
    manager().Resume();
    ScheduleAll();
    ASSERT_GE(a->actualStart, 0);
    ASSERT_EQ(a->remainingStart, Jan(5, 13));
    Level(LevelPeriod::Day);
    EXPECT_EQ(a->delay, 0);
    EXPECT_EQ(a->resumeDate, Jan(5, 17));
    EXPECT_EQ(a->remainingStart, Jan(6, 8));
    EXPECT_EQ(b->delay, 0);
    EXPECT_TRUE(NoOverloadByDay());
}

// Started without Can Split, A cannot be delayed: B is delayed instead.
TEST_F(Leveling, AStartedTaskThatMayNotSplitIsKept)
{
    Task* a = AddWork("A", 2 * Day, ann);
    Task* b = AddWork("B", Day, ann);
    a->priority = 60;
    a->displayOptions = uint8_t(a->displayOptions & ~TaskDisplay::CanSplit);
    ScheduleAll();
    manager().Suspend();
    ASSERT_EQ(a->SetFieldText(9, "25%", FieldTextMode::Silent), 0);
    manager().Resume();
    ScheduleAll();
    const TaskFields started = FieldsOf(*a);
    Level(LevelPeriod::Day);
    EXPECT_EQ(FieldsOf(*a), started);
    EXPECT_EQ(b->remainingStart, Jan(7, 8));
    EXPECT_TRUE(NoOverloadByDay());
}

// The 21st candidate stands in a second batch: pairs are compared within a batch only, so
// the chosen pair of the first batch stays unless a pair of the second one beats it.
TEST_F(Leveling, TheTwentyFirstCandidateIsComparedInTheSecondBatch)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 21; ++i)
        tasks.push_back(AddWork(("T" + std::to_string(i)).c_str(), Day, ann));
    tasks[20]->priority = 0;  // kept against any, were it paired with the first twenty
    tasks[0]->priority = 99;  // the first batch's choice: delay T0
    ScheduleAll();
    LevelingRun run;
    run.periodType = LevelPeriod::Day;
    run.Load(ann, Jan(5, 0), Jan(6, 0));
    ASSERT_EQ(run.candidateCount, 21);
    run.ChooseTaskToDelay();
    // In the second batch T20 stands alone and forms no pair: T0 is delayed, kept against T1.
    EXPECT_EQ(run.taskToDelay, tasks[0]);
    EXPECT_EQ(run.taskKept, tasks[1]);
}

struct MonthCase {
    DateTime date;
    DateTime floor;
    DateTime next;
};

TEST_F(Leveling, MonthPeriodsEndOnTheFirstOfTheNextMonth)
{
    const MonthCase cases[] = {
        {MakeDateTime(2026, 1, 14, 9, 30), MakeDateTime(2026, 1, 1), MakeDateTime(2026, 2, 1)},
        {MakeDateTime(2026, 12, 31, 16), MakeDateTime(2026, 12, 1), MakeDateTime(2027, 1, 1)},
        {MakeDateTime(2028, 2, 29, 8), MakeDateTime(2028, 2, 1), MakeDateTime(2028, 3, 1)},
    };
    LevelingRun run;
    run.periodType = LevelPeriod::Month;
    for (const MonthCase& c : cases) {
        EXPECT_EQ(run.PeriodFloor(c.date), c.floor);
        EXPECT_EQ(run.NextPeriodStart(run.PeriodFloor(c.date)), c.next);
    }
    run.periodType = LevelPeriod::Week;  // weeks start on Monday by default
    EXPECT_EQ(run.PeriodFloor(MakeDateTime(2026, 1, 8, 10)), MakeDateTime(2026, 1, 5));
    run.periodType = LevelPeriod::Hour;
    EXPECT_EQ(run.PeriodFloor(MakeDateTime(2026, 1, 8, 10, 45)), MakeDateTime(2026, 1, 8, 10));
    run.periodType = 7;  // any other type: a day
    EXPECT_EQ(run.NextPeriodStart(MakeDateTime(2026, 1, 8, 10)), MakeDateTime(2026, 1, 9, 10));
}

// A hammock never loads a resource: leveling passes over it.
TEST_F(Leveling, AHammockLoadsNoResource)
{
    Task* a = AddWork("A", Day, ann);
    Task* h = AddWork("H", Day, nullptr);
    Task* c = AddWork("C", Day, nullptr);
    Connect(a, h);
    Connect(h, c);
    manager().Suspend();
    EXPECT_TRUE(AddAssignment(*h, ann, true, false, nullptr, false, nullptr));
    h->SetHammock(true);
    manager().Resume();
    ScheduleAll();
    LevelingRun run;
    run.Load(ann, Jan(5, 0), Jan(12, 0));
    EXPECT_EQ(run.candidateCount, 1);
}

}  // namespace
}  // namespace leveltest
