// The scheduler tests' project: the model fixture's open project on a five-day calendar
// (08:00-12:00 and 13:00-17:00, Monday to Friday) with Thursday 8 January 2026 a holiday,
// starting Monday 5 January 2026 08:00.
#pragma once

#include "model/link.h"
#include "model/model_test_support.h"
#include "model/schedule_seams.h"
#include "model/scheduler.h"

#include <memory>
#include <random>

namespace schedtest {

inline DateTime Jan(int16_t day, int16_t hour, int16_t minute = 0) { return MakeDateTime(2026, 1, day, hour, minute); }
inline int32_t DayOf(DateTime t) { return t / MinutesPerDay; }
inline constexpr int32_t Day = 480;  // one working day of the calendar, in minutes

// Monday to Saturday in two shifts, 06:00-10:00 and 11:00-15:00, with overtime from 20:00 to
// midnight, and three days off in the middle of January.
inline void MakeShifts(Calendar& shifts)
{
    int16_t field = 0;
    const int16_t times[8] = {360, 600, 660, 900, 1200, 1440, EmptyTime, EmptyTime};
    const uint8_t flags[4] = {0, 0, 1, 0};
    shifts.SetWeekdayHours(1, 6, times, flags, field);
    shifts.SetDaysNonWorking(DayOf(Jan(14, 0)), DayOf(Jan(16, 0)));
}

// A real assignment of the tests: a fixed amount of remaining work, no distributions.
class WorkAssignment final : public TaskAssignment {
public:
    explicit WorkAssignment(int32_t minutes) : minutes_(minutes) {}
    uint16_t KindNameId() const override { return 495; }
    int16_t KindCode() const override { return 24; }
    int16_t BuiltInFieldCount() const override { return 0; }
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override { return shape_.BuiltInDescriptor(index); }
    const FieldLocatorTable& FieldOffsetTable() const override { return shape_.FieldOffsetTable(); }
    FieldLocator FieldOffset(int16_t) const override { return nullptr; }
    int32_t TotalWorkMinutes() const override { return minutes_; }
    int32_t RemainingWorkMinutes() const override { return minutes_; }
    void SetTotalMinutes(int32_t minutes) override { minutes_ = minutes; }
    void SetRemainingMinutes(int32_t minutes) override { minutes_ = minutes; }
    void SetCompletedMinutes(int32_t) override {}
    void ClearDistributions() override {}

    const Calendar* resourceCalendar = nullptr;
    bool fixedAmount = false;

private:
    int32_t minutes_;
    OwnAssignment shape_;
};

class SchedulerFixture : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        modeltest::ModelFixture::SetUp();
        calendar().SetDaysNonWorking(DayOf(Jan(8, 0)), DayOf(Jan(8, 0)));
        HammockAssignmentReaderCell() = [](const TaskAssignment& a) {
            const auto& work = static_cast<const WorkAssignment&>(a);
            return HammockAssignmentFacts{work.resourceCalendar, work.fixedAmount};
        };
    }

    void TearDown() override
    {
        for (Task* task = project_->firstSheet; task; task = task->nextInSheet)
            task->ownAssignment.nextAssignment = nullptr;
        HammockAssignmentReaderCell() = nullptr;
        modeltest::ModelFixture::TearDown();
    }

    // Case i's task: on the project's calendar or the shifts (MakeShifts), with or without
    // overtime, with a random amount of work that is done, half done or not begun.
    void ShapeCase(Task& task, Calendar& shifts, int i, std::mt19937& random)
    {
        const int kind = i % 4;
        task.calendar = kind < 2 ? nullptr : &shifts;
        task.overtime = int16_t(kind % 2);
        manager().Suspend();
        const int32_t total = std::uniform_int_distribution<int32_t>(0, 6000)(random);
        task.ownAssignment.SetTotalMinutes(total);
        task.ownAssignment.SetCompletedMinutes(i % 5 == 0 ? total : (i % 5 == 1 ? total / 2 : 0));
        manager().Resume();
    }

    Link* Connect(Task* predecessor, Task* successor, int16_t type = FinishToStart, int32_t lag = 0,
                  Calendar* lagCalendar = nullptr)
    {
        manager().Suspend();
        const int16_t result = project_->AddLink(predecessor, successor, type);
        manager().Resume();
        EXPECT_EQ(result, 0);
        Link* link = successor->LinkFrom(*predecessor);
        if (link) {
            link->lag = lag;
            link->calendar = lagCalendar;
        }
        return link;
    }

    // Gives a task one real assignment of `minutes` of work, kept by the fixture.
    WorkAssignment& Assign(Task* task, int32_t minutes)
    {
        assignments_.push_back(std::make_unique<WorkAssignment>(minutes));
        WorkAssignment& work = *assignments_.back();
        work.task = task;
        task->ownAssignment.nextAssignment = &work;
        return work;
    }

    // Records progress on a task's own work: started at start, done done minutes, through
    // completedThrough.
    void Progress(Task* task, DateTime start, int32_t done, DateTime completedThrough)
    {
        manager().Suspend();
        task->ownAssignment.SetCompletedMinutes(done);
        task->ownAssignment.SetProgress(start, completedThrough);
        manager().Resume();
        task->actualStart = start;
        task->completedThrough = completedThrough;
    }

    // A run as loading and the commands ask for it: every task visited.
    void Schedule()
    {
        project_->scheduleFlags |= Project::kNeedsSchedule;
        ScheduleProject(*project_);
    }
    // A run as the views ask for it after edits: tasks not marked are passed over.
    void Recalc()
    {
        project_->scheduleFlags |= Project::kNeedsSchedule;
        EXPECT_TRUE(RecalcIfNeeded(*project_));
    }

    void SetCpmTerminator(bool on) { SetScheduleSwitch(*project_, Project::kCpmTerminator, on); }
    void SetHonorReqDates(bool on) { SetScheduleSwitch(*project_, Project::kHonorReqDates, on); }

    static bool Critical(const Task* task) { return task->Is(TaskOption::Critical); }

    std::vector<std::unique_ptr<WorkAssignment>> assignments_;
};

}  // namespace schedtest
