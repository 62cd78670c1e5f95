// A schedule run on a project that nothing changed since the last run changes nothing: not
// a date, a mark or a saved result of any task, nor the project's totals; and a run that
// recomputes every task from its inputs gives the same again.
#include "scheduler_fixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace schedtest {
namespace {

// Everything a run writes or reads of one task, and every field as the sheets show it.
struct TaskSnapshot {
    std::vector<int64_t> values;
    std::vector<std::string> fieldTexts;
    bool operator==(const TaskSnapshot&) const = default;
};

struct ProjectSnapshot {
    std::vector<int64_t> values;
    std::vector<TaskSnapshot> tasks;
    bool operator==(const ProjectSnapshot&) const = default;
};

class RepeatedRuns : public SchedulerFixture {
protected:
    ProjectSnapshot Snapshot()
    {
        ProjectSnapshot snapshot;
        snapshot.values = {project_->startDate,        project_->finishDate,    project_->earliestLateStart,
                           project_->latestLateFinish, project_->scheduleFlags, project_->projectFlags,
                           EarliestRequiredStart()};
        for (Task* t = project_->firstSheet; t; t = t->nextInSheet) {
            TaskSnapshot task;
            task.values = {t->schedStart,     t->remainingStart, t->schedFinish, t->linkStart,
                           t->freeStart,      t->freeFinish,     t->lateStart,   t->lateFinish,
                           t->options,        t->marks,          t->state,       t->displayOptions,
                           t->delay,          t->resumeDate,     t->actualStart, t->completedThrough,
                           t->dependencyDate, t->requiredDate,   FreeFloat(*t),  TotalFloat(*t)};
            for (int32_t saved : t->schedulerResults)
                task.values.push_back(saved);
            for (int16_t field = 0; field < Task::kFieldCount; ++field)
                task.fieldTexts.push_back(Text(*t, field));
            snapshot.tasks.push_back(task);
        }
        return snapshot;
    }

    static std::string FirstDifference(const ProjectSnapshot& a, const ProjectSnapshot& b)
    {
        std::ostringstream out;
        for (size_t i = 0; i < a.values.size(); ++i) {
            if (a.values[i] != b.values[i])
                out << "project value " << i << ": " << a.values[i] << " then " << b.values[i] << "\n";
        }
        for (size_t t = 0; t < a.tasks.size() && t < b.tasks.size(); ++t) {
            for (size_t i = 0; i < a.tasks[t].values.size(); ++i) {
                if (a.tasks[t].values[i] != b.tasks[t].values[i])
                    out << "task " << t << " value " << i << ": " << a.tasks[t].values[i] << " then "
                        << b.tasks[t].values[i] << "\n";
            }
            for (size_t i = 0; i < a.tasks[t].fieldTexts.size(); ++i) {
                if (a.tasks[t].fieldTexts[i] != b.tasks[t].fieldTexts[i])
                    out << "task " << t << " field " << i << ": \"" << a.tasks[t].fieldTexts[i] << "\" then \""
                        << b.tasks[t].fieldTexts[i] << "\"\n";
            }
        }
        return out.str();
    }

    // A project with some of everything a run handles: each link type with lags and leads,
    // a lag calendar of its own, ALAP, a hammock, a delay, dependency and required dates,
    // started tasks with and without splitting, an entered actual start and a milestone.
    void BuildMixedProject()
    {
        sevenDays_.SetWeekdaysWorking(0, 6);
        Task* a = AddTask("A", 2 * Day);
        Task* b = AddTask("B", Day);
        Task* c = AddTask("C", Day);
        Task* d = AddTask("D", 2 * Day);
        Task* e = AddTask("E", Day);
        Task* h = AddTask("H");
        Task* f = AddTask("F", Day);
        Task* g = AddTask("G", Day);
        Task* split = AddTask("Split", 2 * Day);
        Task* unsplit = AddTask("Unsplit", 2 * Day);
        Task* pinned = AddTask("Pinned", Day);
        Task* m = AddTask("M");
        Task* late = AddTask("Late", 3 * Day);
        Connect(a, b, FinishToStart, -120);
        Connect(a, c, StartToStart, 240, &sevenDays_);
        Connect(b, d, FinishToFinish, 60);
        Connect(a, h);
        Connect(h, f);
        Connect(d, f);
        Connect(e, f);
        Connect(c, g);
        Connect(f, m);
        Connect(split, late);
        Connect(unsplit, late, StartToStart, Day);
        Connect(pinned, late);
        e->options |= TaskOption::Alap;
        h->options |= TaskOption::Hammock;
        Assign(h, 0);
        g->delay = Day;
        b->dependencyDate = Jan(6, 13);
        f->requiredDate = Jan(14, 17);
        late->requiredDate = Jan(16, 17);
        Progress(split, Jan(5, 8), 240, Jan(5, 12));
        split->resumeDate = Jan(6, 13);
        Progress(unsplit, Jan(5, 8), 480, Jan(5, 17));
        unsplit->displayOptions &= uint8_t(~TaskDisplay::CanSplit);
        pinned->enteredActualStart = Jan(6, 10);
    }

    Calendar sevenDays_{"Seven days"};
};

TEST_F(RepeatedRuns, RunsWithoutEditsChangeNothing)
{
    struct Setting {
        const char* name;
        bool cpmTerminator;
        bool honorReqDates;
    };
    const Setting settings[] = {
        {"plain", false, false},
        {"terminator", true, false},
        {"required dates honoured", false, true},
        {"both", true, true},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        TearDown();
        SetUp();
        BuildMixedProject();
        SetCpmTerminator(setting.cpmTerminator);
        SetHonorReqDates(setting.honorReqDates);
        Schedule();
        const ProjectSnapshot first = Snapshot();
        ASSERT_FALSE(first.tasks.empty());

        ScheduleProject(*project_);
        const ProjectSnapshot second = Snapshot();
        EXPECT_TRUE(second == first) << "second run:\n" << FirstDifference(first, second);
        ScheduleProject(*project_);
        const ProjectSnapshot third = Snapshot();
        EXPECT_TRUE(third == first) << "third run:\n" << FirstDifference(first, third);

        // Everything recomputed from the inputs: the same again.
        project_->scheduleFlags |= Project::kNeedsSchedule | Project::kNeedsFullRecalculation;
        ScheduleProject(*project_);
        const ProjectSnapshot full = Snapshot();
        EXPECT_TRUE(full == first) << "full recalculation:\n" << FirstDifference(first, full);
    }
}

}  // namespace
}  // namespace schedtest
