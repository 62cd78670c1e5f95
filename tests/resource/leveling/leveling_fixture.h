// Projects on the default calendar (Monday to Friday 08:00-12:00, 13:00-17:00, starting
// Monday 5 January 2026 08:00) whose tasks load the resources Ann and Bob, and the checks a
// leveled project must pass: no resource above its capacity in any period, computed from the
// assignments' remaining values; every finish-to-start link holding.
#pragma once

#include "resource/assign/assign_fixture.h"

#include "core/undo_manager.h"
#include "model/link.h"
#include "model/scheduler.h"
#include "resource/leveling/leveling_run.h"
#include "resource/value_kind.h"

#include <string>
#include <vector>

namespace leveltest {

inline DateTime Jan(int16_t day, int16_t hour, int16_t minute = 0) { return MakeDateTime(2026, 1, day, hour, minute); }
inline constexpr int32_t Hour = 60;
inline constexpr int32_t Day = 480;

// The fields of a task that leveling or its Undo may change.
struct TaskFields {
    int32_t delay;
    DateTime resumeDate;
    uint8_t options;
    DateTime schedStart;
    DateTime remainingStart;
    DateTime schedFinish;
    DateTime lateFinish;
    bool operator==(const TaskFields&) const = default;
};
inline TaskFields FieldsOf(const Task& t)
{
    return {t.delay, t.resumeDate, t.options, t.schedStart, t.remainingStart, t.schedFinish, t.lateFinish};
}

class LevelingFixture : public assigntest::AssignFixture {
protected:
    void TearDown() override
    {
        for (Project* other : others_) {
            ClearHistory();
            FreeAssignments(*other);
            OpenProjects()->UnlinkWithoutUndo(other);
            testsupport::FreeSheetTasks(*other);
            delete other;
        }
        others_.clear();
        assigntest::AssignFixture::TearDown();
    }

    // A second open project starting with the first.
    Project* AddProject()
    {
        auto* p = new Project();
        p->startDate = project_->startDate;
        OpenProjects()->Add(p);
        others_.push_back(p);
        return p;
    }

    // A task of `minutes` on the resource at one unit a working minute.
    Task* AddWork(const char* name, int32_t minutes, Resource* resource, Project* in = nullptr)
    {
        Task* task = nullptr;
        if (!in) {
            task = AddTask(name, minutes);
        } else {
            manager().Suspend();
            task = new Task(in);
            in->AppendTask(task);
            task->taskName = name;
            task->taskNumber = int16_t(in->taskCount);
            task->schedStart = task->remainingStart = task->linkStart = in->startDate;
            task->ownAssignment.SetTotalMinutes(minutes);
            task->ResetCaches();
            manager().Resume();
        }
        if (resource) {
            manager().Suspend();
            EXPECT_TRUE(AddAssignment(*task, resource, true, false, nullptr, false, nullptr));
            manager().Resume();
        }
        return task;
    }

    void Connect(Task* predecessor, Task* successor, int16_t type = FinishToStart)
    {
        manager().Suspend();
        EXPECT_EQ(predecessor->project->AddLink(predecessor, successor, type), 0);
        manager().Resume();
    }

    void ScheduleAll()
    {
        for (Project* p = OpenProjects()->first; p; p = p->next) {
            p->scheduleFlags |= Project::kNeedsSchedule;
            ScheduleProject(*p);
        }
    }

    // Levels in an undo group of its own, as the main frame runs the command.
    void Level(int16_t periodType, bool allProjects = false, bool resetDelays = false)
    {
        ASSERT_TRUE(manager().OpenGroup(uint16_t(4077), int16_t(9)));
        LevelingRun run;
        LevelResources(run, periodType, allProjects, resetDelays);
    }

    // Every day from the first to the last date of the open projects: no resource with
    // Availability above 0 carries more remaining units than Availability x its working
    // minutes that day, summed from each assignment's remaining values of the day.
    ::testing::AssertionResult NoOverloadByDay(int32_t days = 80)
    {
        const DateTime first = Jan(5, 0);
        for (Resource* r = table.FirstInList(); r; r = r->NextInList()) {
            if (r->availability <= 0.0)
                continue;
            for (int32_t d = 0; d < days; ++d) {
                const DateTime from = first + d * MinutesPerDay;
                const DateTime to = from + MinutesPerDay;
                double load = 0.0;
                for (Project* p = OpenProjects()->first; p; p = p->next)
                    for (Task* t = p->firstSheet; t; t = t->nextInSheet)
                        for (TaskAssignment* each = t->FirstRealAssignment(); each; each = each->nextAssignment) {
                            auto* work = static_cast<Assignment*>(each);
                            if (work->resource == r)
                                load += work->ValueInRange(ValueKind::Remaining, true, from, to);
                        }
                const double capacity = r->availability * calendar().WorkingMinutesBetween(from, to, false);
                if (load > capacity + 1e-6)
                    return ::testing::AssertionFailure()
                           << r->name.Text() << " carries " << load << " on day " << d << " of capacity " << capacity;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Every finish-to-start link: the successor starts no earlier than its predecessor ends.
    static ::testing::AssertionResult LinksHold()
    {
        for (Project* p = OpenProjects()->first; p; p = p->next)
            for (Task* t = p->firstSheet; t; t = t->nextInSheet)
                for (Link* link = t->FirstPredecessor(); link; link = link->NextLink())
                    if (link->type == FinishToStart && link->predecessor &&
                        t->remainingStart < link->predecessor->schedFinish)
                        return ::testing::AssertionFailure() << t->taskName.Text() << " starts before "
                                                             << link->predecessor->taskName.Text() << " ends";
        return ::testing::AssertionSuccess();
    }

    std::vector<Project*> others_;
};

}  // namespace leveltest
