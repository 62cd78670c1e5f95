// The task's finish-pending mark: the forward pass sets it while it works out a task's finish,
// each assignment whose remaining work gives that finish clears it, and a baseline saved from
// the plan while it is set takes no remaining work.
#include "assign_fixture.h"

#include "model/scheduler.h"
#include "resource/value_kind.h"

namespace assigntest {
namespace {

DateTime Jan(int16_t day, int16_t hour) { return MakeDateTime(2026, 1, day, hour, 0); }

bool Pending(const Task& task) { return (task.marks & TaskMark::FinishPending) != 0; }

class FinishPending : public AssignFixture {
protected:
    // A task with Ann's assignment at 1 unit a minute; its remaining work is `minutes`
    // (0: none spread) in the given mode.
    Assignment* WorkOn(Task*& task, int32_t minutes, int16_t mode, double fixed = 0.0)
    {
        task = AddTask("T", 480);
        Assignment* a = AddBareAssignment(*task, ann);
        manager().Suspend();
        a->SetRemainingMinutes(minutes);
        a->unitsMode = mode;
        a->fixedAmount = fixed;
        manager().Resume();
        return a;
    }
    void Schedule()
    {
        project_->scheduleFlags |= Project::kNeedsSchedule;
        ScheduleProject(*project_);
    }
};

TEST_F(FinishPending, ThePassLeavesTheMarkOnTasksWhoseFinishNoRemainingWorkGave)
{
    struct Case {
        const char* name;
        int32_t minutes;
        int16_t mode;
        double fixed;
        bool pending;
    };
    const Case cases[] = {
        {"spread Uniform work", 960, UnitsMode::Uniform, 0.0, false},
        {"spread Spreadsheet work", 960, UnitsMode::Spreadsheet, 0.0, false},
        {"no remaining work", 0, UnitsMode::Uniform, 0.0, true},
        {"an Effort amount kept without segments", 0, UnitsMode::Effort, 100.0, false},
        {"an Effort assignment without an amount", 0, UnitsMode::Effort, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Task* task = nullptr;
        WorkOn(task, c.minutes, c.mode, c.fixed);
        // The mark stands the other way before the run: the run itself decides it.
        task->marks =
            uint8_t(c.pending ? task->marks & ~TaskMark::FinishPending : task->marks | TaskMark::FinishPending);
        Schedule();
        EXPECT_EQ(Pending(*task), c.pending);
    }
}

TEST_F(FinishPending, RemainingFinishClearsTheMarkOnlyWhenAskedAndItsWorkGivesTheFinish)
{
    Task* task = nullptr;
    Assignment* a = WorkOn(task, 960, UnitsMode::Uniform);
    Schedule();
    const DateTime start = Jan(5, 8);
    task->marks |= TaskMark::FinishPending;
    EXPECT_EQ(a->RemainingFinish(start, false), Jan(6, 17));
    EXPECT_TRUE(Pending(*task)) << "not asked to clear";
    EXPECT_EQ(a->RemainingFinish(start, true), Jan(6, 17));
    EXPECT_FALSE(Pending(*task));

    // Unspread work in Uniform mode ends where it starts and leaves the mark.
    manager().Suspend();
    a->remaining.Clear();
    manager().Resume();
    task->marks |= TaskMark::FinishPending;
    EXPECT_EQ(a->RemainingFinish(start, true), start);
    EXPECT_TRUE(Pending(*task));
    // An Effort amount without segments gives the finish (the normalised start) and clears it.
    a->unitsMode = UnitsMode::Effort;
    a->fixedAmount = 10.0;
    EXPECT_EQ(a->RemainingFinish(start, true), start);
    EXPECT_FALSE(Pending(*task));
}

TEST_F(FinishPending, ABaselineSavedWhileTheFinishIsPendingTakesOnlyTheActualWork)
{
    // Two days of Ann's work, Monday done: 480 units actual and 480 remaining on Tuesday.
    Task* task = nullptr;
    Assignment* a = WorkOn(task, 960, UnitsMode::Uniform);
    Schedule();
    ASSERT_TRUE(task->SetCompletedThrough(Jan(5, 17)));
    Schedule();
    ASSERT_DOUBLE_EQ(a->GetValue(ValueKind::Actual, true), 480.0);
    ASSERT_DOUBLE_EQ(a->GetValue(ValueKind::Remaining, true), 480.0);
    ASSERT_FALSE(Pending(*task));

    a->ResetBaseline(true);
    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Baseline, true), 960.0);
    EXPECT_EQ(a->baselineFinish, Jan(6, 17));

    task->marks |= TaskMark::FinishPending;
    a->ResetBaseline(true);
    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Baseline, true), 480.0);
    EXPECT_EQ(a->baselineStart, Jan(5, 8));
    EXPECT_EQ(a->baselineFinish, Jan(5, 17));
}

}  // namespace
}  // namespace assigntest
