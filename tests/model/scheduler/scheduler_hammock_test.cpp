// Hammock tasks: what they leave their predecessors, how their span is cut to the working
// time of their assignments' calendars, and the dates they take from a required date or from
// progress, on the five-day calendar with Thursday 8 January 2026 a holiday.
#include "scheduler_fixture.h"

#include <string>
#include <vector>

namespace schedtest {
namespace {

class HammockSchedule : public SchedulerFixture {
protected:
    void Fresh()
    {
        TearDown();
        SetUp();
    }

    // P (a day) -> H (a hammock) -> S (a day), and P -> S with a lag of two days, so that S
    // starts Wednesday 7 January 17:00. A hammock's assignments keep no remaining work of
    // their own: its span comes from its neighbours.
    void BuildBetween()
    {
        p_ = AddTask("P", Day);
        h_ = AddTask("H");
        s_ = AddTask("S", Day);
        h_->options |= TaskOption::Hammock;
        Connect(p_, h_);
        Connect(h_, s_);
        Connect(p_, s_, FinishToStart, 2 * Day);
    }

    // A copy of the project's calendar without working time on the given days of January.
    Calendar* Without(std::vector<int16_t> days)
    {
        calendars_.push_back(std::make_unique<Calendar>(calendar()));
        for (int16_t day : days)
            calendars_.back()->SetDaysNonWorking(DayOf(Jan(day, 0)), DayOf(Jan(day, 0)));
        return calendars_.back().get();
    }

    Task* p_ = nullptr;
    Task* h_ = nullptr;
    Task* s_ = nullptr;
    std::vector<std::unique_ptr<Calendar>> calendars_;
};

TEST_F(HammockSchedule, APredecessorWhoseOnlySuccessorIsAHammockStaysTerminal)
{
    // P (a day) -> H (hammock) -> S (a day) and Q (three days) -> S: S runs Wednesday 17:00
    // to Friday 17:00, H spans Tuesday and Wednesday between P and S.
    struct Case {
        bool cpmTerminator;
        DateTime pLateFinish;
        int32_t pTotalFloat;
        bool pCritical;
    };
    const Case cases[] = {
        {false, Jan(5, 17), 0, true},
        // On: P's late finish is the project's end, not bounded by H's span.
        {true, Jan(9, 17), 3 * Day, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpmTerminator ? "terminator on" : "terminator off");
        Fresh();
        SetCpmTerminator(c.cpmTerminator);
        Task* p = AddTask("P", Day);
        Task* h = AddTask("H");
        Task* q = AddTask("Q", 3 * Day);
        Task* s = AddTask("S", Day);
        h->options |= TaskOption::Hammock;
        Assign(h, 0);
        Connect(p, h);
        Connect(h, s);
        Connect(q, s);
        Schedule();
        EXPECT_EQ(s->remainingStart, Jan(9, 8));
        EXPECT_EQ(s->schedFinish, Jan(9, 17));
        EXPECT_EQ(h->remainingStart, Jan(6, 8));
        EXPECT_EQ(h->schedFinish, Jan(7, 17));
        EXPECT_FALSE(Critical(h));
        EXPECT_FALSE(h->Is(TaskOption::Terminal));  // S is no hammock
        EXPECT_TRUE(p->Is(TaskOption::Terminal));
        EXPECT_EQ(p->lateFinish, c.pLateFinish);
        EXPECT_EQ(TotalFloat(*p), c.pTotalFloat);
        EXPECT_EQ(Critical(p), c.pCritical);
        // The hammock starts where P ends: P has no free float.
        EXPECT_EQ(FreeFloat(*p), 0);
        EXPECT_EQ(project_->finishDate, Jan(9, 17));
    }
}

TEST_F(HammockSchedule, WithoutSuccessorTheTerminatorDecidesWhereTheSpanEnds)
{
    // P (a day) -> H (hammock) beside Q (three days, to Wednesday 17:00).
    struct Case {
        bool cpmTerminator;
        DateTime start;
        DateTime finish;
    };
    const Case cases[] = {
        // Off: its chain ends on its own finish, and it has no length, at P's finish.
        {false, Jan(5, 17), Jan(5, 17)},
        // On: it stretches to the project's end.
        {true, Jan(6, 8), Jan(7, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpmTerminator ? "terminator on" : "terminator off");
        Fresh();
        SetCpmTerminator(c.cpmTerminator);
        Task* p = AddTask("P", Day);
        Task* h = AddTask("H");
        AddTask("Q", 3 * Day);
        h->options |= TaskOption::Hammock;
        Assign(h, 0);
        Connect(p, h);
        Schedule();
        EXPECT_EQ(h->remainingStart, c.start);
        EXPECT_EQ(h->schedFinish, c.finish);
        EXPECT_EQ(h->lateFinish, c.finish);
        EXPECT_EQ((h->marks & TaskMark::ZeroSpan) != 0, c.start == c.finish);
        EXPECT_TRUE(h->Is(TaskOption::Terminal));
        EXPECT_FALSE(Critical(h));
        EXPECT_EQ(project_->finishDate, Jan(7, 17));
        EXPECT_EQ(project_->latestLateFinish, Jan(7, 17));
    }
}

TEST_F(HammockSchedule, TheSpanCoversTheWorkingTimeOfEachAssignmentsCalendar)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int16_t>> daysOff;  // one entry per assignment: its calendar's days off
        DateTime start;
        DateTime finish;
    };
    const Case cases[] = {
        {"off on Tuesday", {{6}}, Jan(7, 8), Jan(7, 17)},
        {"off on Wednesday", {{7}}, Jan(6, 8), Jan(6, 17)},
        // Two assignments: from the earlier first minute to the later last one.
        {"one off each day", {{6}, {7}}, Jan(6, 8), Jan(7, 17)},
        // An assignment whose calendar has no working time in the span counts for nothing.
        {"off both days", {{6, 7}}, Jan(5, 17), Jan(5, 17)},
        {"off both days, and one off on Wednesday", {{6, 7}, {7}}, Jan(6, 8), Jan(6, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        BuildBetween();
        // Real assignments chain one after another behind the own assignment.
        std::vector<WorkAssignment*> works;
        for (const std::vector<int16_t>& days : c.daysOff) {
            works.push_back(&Assign(h_, 0));
            works.back()->resourceCalendar = Without(days);
        }
        h_->ownAssignment.nextAssignment = works.front();
        for (size_t i = 0; i < works.size(); ++i)
            works[i]->nextAssignment = i + 1 < works.size() ? works[i + 1] : nullptr;
        Schedule();
        EXPECT_EQ(s_->schedStart, Jan(9, 8));
        EXPECT_EQ(h_->remainingStart, c.start);
        EXPECT_EQ(h_->schedStart, c.start);
        EXPECT_EQ(h_->schedFinish, c.finish);
        EXPECT_EQ(h_->lateStart, c.start);
        EXPECT_EQ(h_->lateFinish, c.finish);
        EXPECT_EQ(h_->freeStart, c.start);
        EXPECT_EQ(h_->freeFinish, c.finish);
        EXPECT_EQ((h_->marks & TaskMark::ZeroSpan) != 0, c.start == c.finish);
        EXPECT_FALSE(Critical(h_));
    }
}

TEST_F(HammockSchedule, AFixedAmountOfWorkReachesTheNextWorkingMinute)
{
    // H (a hammock whose one assignment has no remaining minutes) -> S, with S held to
    // Friday 9 January 08:00 by its dependency date: no working time lies between Wednesday
    // evening and S (Thursday is a holiday), so H's free finish falls back to its start.
    struct Case {
        const char* name;
        DateTime hDependency;
        bool fixedAmount;
        DateTime finish;
    };
    const Case cases[] = {
        // A fixed amount of work still needs a working minute: the span reaches the next
        // one, over time that holds no work.
        {"fixed, after hours", Jan(7, 18), true, Jan(9, 8)},
        {"not fixed, after hours", Jan(7, 18), false, Jan(7, 18)},
        // Straight after working time the span stays where it begins.
        {"fixed, at the end of the day", Jan(7, 17), true, Jan(7, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Task* h = AddTask("H");
        Task* s = AddTask("S", Day);
        h->options |= TaskOption::Hammock;
        h->dependencyDate = c.hDependency;
        s->dependencyDate = Jan(9, 8);
        Connect(h, s);
        Assign(h, 0).fixedAmount = c.fixedAmount;
        Schedule();
        EXPECT_EQ(s->remainingStart, Jan(9, 8));
        EXPECT_EQ(h->remainingStart, c.hDependency);
        EXPECT_EQ(h->schedStart, c.hDependency);
        EXPECT_EQ(h->schedFinish, c.finish);
        EXPECT_EQ(h->lateFinish, c.finish);
        EXPECT_EQ((h->marks & TaskMark::ZeroSpan) != 0, c.finish == c.hDependency);
        EXPECT_EQ(TotalFloat(*h), 0);
    }
}

TEST_F(HammockSchedule, ARequiredDateEndsAHammockWithoutSuccessor)
{
    struct Case {
        const char* name;
        DateTime required;
        DateTime start;
        DateTime finish;
    };
    const Case cases[] = {
        // P (a day) -> H: H spans from Tuesday to its required date.
        {"required Friday", Jan(9, 17), Jan(6, 8), Jan(9, 17)},
        // A required date before its start leaves it no length, at its start; a hammock is
        // never critical.
        {"required before its start", Jan(5, 12), Jan(5, 17), Jan(5, 17)},
    };
    for (const Case& c : cases) {
        for (bool cpmTerminator : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (cpmTerminator ? ", terminator on" : ", terminator off"));
            Fresh();
            SetCpmTerminator(cpmTerminator);
            Task* p = AddTask("P", Day);
            Task* h = AddTask("H");
            h->options |= TaskOption::Hammock;
            h->requiredDate = c.required;
            Assign(h, 0);
            Connect(p, h);
            Schedule();
            EXPECT_EQ(h->remainingStart, c.start);
            EXPECT_EQ(h->schedFinish, c.finish);
            EXPECT_EQ(h->lateFinish, c.finish);
            EXPECT_EQ(TotalFloat(*h), 0);
            EXPECT_FALSE(Critical(h));
            EXPECT_TRUE(h->Is(TaskOption::Terminal));
            // Its span is part of the project.
            EXPECT_EQ(project_->finishDate, c.finish);
        }
    }
}

TEST_F(HammockSchedule, AStartedHammockKeepsItsActualStart)
{
    struct Case {
        const char* name;
        DateTime completedThrough;
        DateTime remainingStart;
        bool complete;
    };
    const Case cases[] = {
        {"under way", Jan(5, 12), Jan(6, 8), false},
        // Done through the end of Wednesday, where S begins: nothing is left to span.
        {"done", -Jan(7, 17), Jan(7, 17), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        BuildBetween();
        Assign(h_, 0);
        Progress(h_, Jan(5, 8), 0, c.completedThrough);
        Schedule();
        EXPECT_EQ(h_->schedStart, Jan(5, 8));
        EXPECT_EQ(h_->remainingStart, c.remainingStart);
        EXPECT_EQ(h_->schedFinish, Jan(7, 17));
        EXPECT_EQ((h_->marks & TaskMark::Complete) != 0, c.complete);
        EXPECT_FALSE(h_->marks & TaskMark::ZeroSpan);
    }
}

}  // namespace
}  // namespace schedtest
