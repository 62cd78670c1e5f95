// Progress entered on a task (Task::SetCompletedThrough, which schedules the project at once)
// splits each assignment's work at the date on the assignment's own calendar and from where its
// own work lies. The values below are worked out by hand from the calendars:
//   the default calendar: Monday to Friday 08:00-12:00 and 13:00-17:00 (480 minutes a day);
//   "Mornings": Monday to Friday 08:00-12:00 (240 minutes a day);
//   "No Tuesday": the default week without Tuesday 6 January 2026.
// Every assignment works at 1 unit a working minute, so its units are its working minutes;
// cost = units x the resource's cost rate. The week starts Monday 5 January 2026 08:00. An
// actual stretch is held over its working time, so an assignment's completed-through point is
// the end of its last worked minute (Mo's mornings end at 12:00), and the task's is the latest
// of its assignments'. Each step is also undone and redone.
#include "assign_fixture.h"

#include "frame/services/frame_services.h"
#include "model/scheduler.h"
#include "model/task_value_sums.h"
#include "resource/value_kind.h"

#include <functional>
#include <memory>

namespace assigntest {
namespace {

DateTime Jan(int16_t day, int16_t hour) { return MakeDateTime(2026, 1, day, hour, 0); }
int32_t DayOf(DateTime t) { return t / MinutesPerDay; }

// Which resource an assignment is of: Ann on the task's calendar (cost 0.5), Mo on
// "Mornings" (cost 1.0), Hal on "No Tuesday" (cost 0.25).
enum Who { kAnn, kMo, kHal };

struct Work {
    Who who;
    int32_t offset;   // working minutes from the task's start, on the resource's calendar
    int32_t minutes;  // its remaining work
};

struct AssignmentAfter {
    Who who;
    double actual;
    double remaining;
    DateTime actualStart;
    DateTime completedThrough;  // signed
};

struct TaskAfter {
    DateTime actualStart;
    DateTime completedThrough;
    DateTime finish;
    bool complete;
};

struct Step {
    DateTime progress;
    std::vector<AssignmentAfter> assignments;
    TaskAfter task;
};

struct ProgressCase {
    const char* name;
    std::vector<Work> work;
    std::vector<Step> steps;
};

const char* ModeName(int16_t mode)
{
    return mode == UnitsMode::Uniform ? "Uniform" : mode == UnitsMode::Effort ? "Effort" : "Spreadsheet";
}

class ProgressPath : public AssignFixture {
protected:
    void SetUp() override
    {
        AssignFixture::SetUp();
        keptRecalc_ = GetGlobalPreferences().recalcAfterProgress;
        GetGlobalPreferences().recalcAfterProgress = 1;
        mornings_ = std::make_unique<Calendar>("Mornings");
        const int16_t morning[8] = {480, 720, 1441, 1441, 1441, 1441, 1441, 1441};
        const uint8_t flags[4] = {0, 0, 0, 0};
        int16_t index = -1;
        mornings_->SetWeekdayHours(1, 5, morning, flags, index);
        noTuesday_ = std::make_unique<Calendar>("No Tuesday");
        noTuesday_->SetDaysNonWorking(DayOf(Jan(6, 0)), DayOf(Jan(6, 0)));
        manager().Suspend();
        mo_ = AddResource("Mo", 3);
        hal_ = AddResource("Hal", 4);
        manager().Resume();
        ann->cost = 0.5;
        mo_->cost = 1.0;
        hal_->cost = 0.25;
        mo_->calendar = mornings_.get();
        hal_->calendar = noTuesday_.get();
        for (Resource* r : {ann, mo_, hal_})
            r->type = 'L';
    }
    void TearDown() override
    {
        AssignFixture::TearDown();
        GetGlobalPreferences().recalcAfterProgress = keptRecalc_;
    }

    Resource* ResourceOf(Who who) const { return who == kAnn ? ann : who == kMo ? mo_ : hal_; }

    // A task whose assignments have the given work in the given mode, scheduled.
    Task* Build(const std::vector<Work>& work, int16_t mode)
    {
        Task* task = AddTask("T", 480);
        for (const Work& w : work) {
            Assignment* a = AddBareAssignment(*task, ResourceOf(w.who));
            manager().Suspend();
            a->SetRemainingMinutes(w.minutes);
            a->ShiftRemaining(w.offset);
            a->SetUnitsMode(mode);
            manager().Resume();
        }
        project_->scheduleFlags |= Project::kNeedsSchedule;
        ScheduleProject(*project_);
        return task;
    }

    void Expect(Task& task, const Step& step)
    {
        const double cost[] = {0.5, 1.0, 0.25};
        double actualUnits = 0.0, remainingUnits = 0.0, actualCost = 0.0, remainingCost = 0.0;
        for (const AssignmentAfter& want : step.assignments) {
            SCOPED_TRACE(ResourceOf(want.who)->name.Text());
            Assignment* a = AssignmentList(task).FindByResource(ResourceOf(want.who));
            ASSERT_NE(a, nullptr);
            EXPECT_NEAR(a->GetValue(ValueKind::Actual, true), want.actual, 1e-6);
            EXPECT_NEAR(a->GetValue(ValueKind::Remaining, true), want.remaining, 1e-6);
            EXPECT_NEAR(a->GetValue(ValueKind::Actual, false), want.actual * cost[want.who], 1e-6);
            EXPECT_NEAR(a->GetValue(ValueKind::Remaining, false), want.remaining * cost[want.who], 1e-6);
            EXPECT_EQ(a->actualStart, want.actualStart);
            EXPECT_EQ(a->completedThrough, want.completedThrough);
            actualUnits += want.actual;
            remainingUnits += want.remaining;
            actualCost += want.actual * cost[want.who];
            remainingCost += want.remaining * cost[want.who];
        }
        // The task's own figures, as its labor and earned-value fields read them.
        const TaskValueSums& sums = GetTaskValueSums();
        ASSERT_NE(sums.sum, nullptr);
        EXPECT_NEAR(sums.sum(task, kLaborActualValues, false, -1), actualUnits, 1e-6);
        EXPECT_NEAR(sums.sum(task, kLaborEffortValues, false, -1), actualUnits + remainingUnits, 1e-6);
        EXPECT_NEAR(sums.sum(task, kActualValues, true, -1), actualCost, 1e-6);
        EXPECT_NEAR(sums.sum(task, kEffortValues, true, -1), actualCost + remainingCost, 1e-6);
        EXPECT_EQ(task.actualStart, step.task.actualStart);
        EXPECT_EQ(task.completedThrough, step.task.completedThrough);
        EXPECT_EQ(task.schedFinish, step.task.finish);
        EXPECT_EQ((task.marks & TaskMark::Complete) != 0, step.task.complete);
    }

    // What a step changes, read back to compare the state after its Undo and Redo.
    static std::vector<double> Snapshot(Task& task)
    {
        std::vector<double> values{double(task.actualStart), double(task.completedThrough), double(task.schedFinish),
                                   double(task.marks & TaskMark::Complete)};
        for (TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment) {
            auto* a = static_cast<Assignment*>(each);
            for (int16_t kind : {ValueKind::Actual, ValueKind::Remaining})
                for (bool asUnits : {true, false})
                    values.push_back(a->GetValue(kind, asUnits));
            values.push_back(double(a->actualStart));
            values.push_back(double(a->completedThrough));
            values.push_back(a->fixedAmount);
        }
        return values;
    }
    void Reschedule()
    {
        project_->scheduleFlags |= Project::kNeedsSchedule;
        ScheduleProject(*project_);
    }

    void Run(const std::vector<ProgressCase>& cases)
    {
        for (int16_t mode : {UnitsMode::Uniform, UnitsMode::Effort, UnitsMode::Spreadsheet}) {
            for (const ProgressCase& c : cases) {
                SCOPED_TRACE(std::string(c.name) + ", " + ModeName(mode));
                TearDown();
                SetUp();
                Task* task = Build(c.work, mode);
                for (const Step& step : c.steps) {
                    SCOPED_TRACE("progress to " + std::to_string(step.progress));
                    const std::vector<double> before = Snapshot(*task);
                    ASSERT_TRUE(manager().OpenGroup("Progress", 0));
                    EXPECT_TRUE(task->SetCompletedThrough(step.progress));
                    Expect(*task, step);
                    // Undo puts the work back where it was; Redo splits it again.
                    const std::vector<double> after = Snapshot(*task);
                    manager().Undo();
                    Reschedule();
                    EXPECT_EQ(Snapshot(*task), before) << "after Undo";
                    manager().Redo();
                    Reschedule();
                    EXPECT_EQ(Snapshot(*task), after) << "after Redo";
                }
            }
        }
    }

    uint8_t keptRecalc_ = 1;
    std::unique_ptr<Calendar> mornings_;
    std::unique_ptr<Calendar> noTuesday_;
    Resource* mo_ = nullptr;
    Resource* hal_ = nullptr;
};

TEST_F(ProgressPath, EachAssignmentIsSplitAtTheDateOnItsOwnCalendar)
{
    Run({
        // Mo's 960 minutes are the mornings of Monday to Thursday: the task ends Thursday 12:00.
        // Through Tuesday 17:00 he has worked two mornings (through 12:00); back to Monday
        // 17:00, one, the
        // actual stretch cut after its 240 minutes (Monday 12:00); his remaining work resumes
        // on Tuesday morning and through Thursday 12:00 all of it is done.
        {"a part-time resource",
         {{kMo, 0, 960}},
         {
             {Jan(6, 17), {{kMo, 480, 480, Jan(5, 8), Jan(6, 12)}}, {Jan(5, 8), Jan(6, 12), Jan(8, 12), false}},
             {Jan(5, 17), {{kMo, 240, 720, Jan(5, 8), Jan(5, 12)}}, {Jan(5, 8), Jan(5, 12), Jan(8, 12), false}},
             {Jan(8, 12), {{kMo, 960, 0, Jan(5, 8), Jan(8, 12)}}, {Jan(5, 8), Jan(8, 12), Jan(8, 12), true}},
         }},
        // Hal works Monday, Wednesday and Thursday (1440 minutes): Tuesday is a holiday on his
        // calendar only. Through Wednesday 12:00: Monday and Wednesday morning, 720. Through
        // the finish, all 1440; back to Tuesday 17:00, Monday's 480 stay (the stretch cut after
        // 480 minutes, Monday 17:00) and Wednesday and Thursday are to do again.
        {"a holiday on the resource's calendar only",
         {{kHal, 0, 1440}},
         {
             {Jan(7, 12), {{kHal, 720, 720, Jan(5, 8), Jan(7, 12)}}, {Jan(5, 8), Jan(7, 12), Jan(8, 17), false}},
             {Jan(8, 17), {{kHal, 1440, 0, Jan(5, 8), Jan(8, 17)}}, {Jan(5, 8), Jan(8, 17), Jan(8, 17), true}},
             {Jan(6, 17), {{kHal, 480, 960, Jan(5, 8), Jan(5, 17)}}, {Jan(5, 8), Jan(5, 17), Jan(8, 17), false}},
         }},
        // Ann works Monday to Wednesday; Mo joins on Tuesday (his work starts 240 minutes, one
        // morning, into the task) for two mornings. Through Tuesday 17:00 Mo has one morning
        // done, through Wednesday 12:00 two; back to Monday 17:00 all of his goes back and
        // starts again on Tuesday morning, where it was planned.
        {"an assignment that starts after its task",
         {{kAnn, 0, 1440}, {kMo, 240, 480}},
         {
             {Jan(6, 17),
              {{kAnn, 960, 480, Jan(5, 8), Jan(6, 17)}, {kMo, 240, 240, Jan(6, 8), Jan(6, 12)}},
              {Jan(5, 8), Jan(6, 17), Jan(7, 17), false}},
             {Jan(7, 12),
              {{kAnn, 1200, 240, Jan(5, 8), Jan(7, 12)}, {kMo, 480, 0, Jan(6, 8), Jan(7, 12)}},
              {Jan(5, 8), Jan(7, 12), Jan(7, 17), false}},
             {Jan(5, 17),
              {{kAnn, 480, 960, Jan(5, 8), Jan(5, 17)}, {kMo, 0, 480, -1, 0}},
              {Jan(5, 8), Jan(5, 17), Jan(7, 17), false}},
         }},
    });
}

TEST_F(ProgressPath, APointOfWorkAtTheProgressDateIsDoneOnlyWhenThePointTakesIt)
{
    // Ann's spreadsheet: 8 units over Monday and a point of 5 units at its end (offset 480,
    // Monday 17:00), so the task ends Monday 17:00.
    Task* task = AddTask("T", 480);
    Assignment* a = AddBareAssignment(*task, ann);
    manager().Suspend();
    a->unitsMode = UnitsMode::Spreadsheet;
    ASSERT_TRUE(a->remaining.Spread(0, 480, 8.0, nullptr, false, nullptr, 0.0, 0.0));
    ASSERT_TRUE(a->remaining.Spread(480, 480, 5.0, nullptr, false, nullptr, 0.0, 0.0));
    manager().Resume();
    project_->scheduleFlags |= Project::kNeedsSchedule;
    ScheduleProject(*project_);
    ASSERT_EQ(task->schedFinish, Jan(5, 17));

    // Through Monday 17:00: Monday's 8 units are done; the point at 17:00 is still to do.
    ASSERT_TRUE(task->SetCompletedThrough(Jan(5, 17)));
    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Actual, true), 8.0);
    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Remaining, true), 5.0);
    EXPECT_EQ(a->completedThrough, Jan(5, 17));
    // Through the end of Monday 17:00 (the finish, points included): the point is done too,
    // and is counted once.
    ASSERT_TRUE(task->SetCompletedThrough(-Jan(5, 17)));
    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Actual, true), 13.0);
    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Remaining, true), 0.0);
    EXPECT_DOUBLE_EQ(a->GetValue(ValueKind::Actual, false), 6.5);
    EXPECT_EQ(a->completedThrough, -Jan(5, 17));
    EXPECT_EQ(task->completedThrough, -Jan(5, 17));
    EXPECT_TRUE(task->marks & TaskMark::Complete);
}

}  // namespace
}  // namespace assigntest
