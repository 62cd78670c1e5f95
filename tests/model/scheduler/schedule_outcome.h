// What a schedule run leaves in each task, for comparing two runs field by field, and the
// forgetting of everything a project's runs saved and kept, so that the next run recomputes
// every task from nothing.
#pragma once

#include "model/kept_schedule.h"
#include "model/project.h"
#include "model/task.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace schedtest {

struct TaskOutcome {
    DateTime schedStart, remainingStart, schedFinish, linkStart, freeStart, freeFinish, lateStart, lateFinish;
    uint8_t options, marks;
    bool operator==(const TaskOutcome&) const = default;
};

inline TaskOutcome OutcomeOf(const Task& t)
{
    const uint8_t optionBits = TaskOption::Alap | TaskOption::Terminal | TaskOption::Critical;
    const uint8_t markBits = TaskMark::Complete | TaskMark::ZeroSpan;
    return {t.schedStart, t.remainingStart, t.schedFinish, t.linkStart, t.freeStart, t.freeFinish,
            t.lateStart, t.lateFinish, uint8_t(t.options & optionBits), uint8_t(t.marks & markBits)};
}

inline std::vector<TaskOutcome> OutcomesOf(const std::vector<Task*>& tasks)
{
    std::vector<TaskOutcome> outcomes;
    for (const Task* t : tasks)
        outcomes.push_back(OutcomeOf(*t));
    return outcomes;
}

inline std::string Describe(const TaskOutcome& r)
{
    std::ostringstream out;
    out << "ES " << r.schedStart << " RS " << r.remainingStart << " EF " << r.schedFinish << " link " << r.linkStart
        << " FS " << r.freeStart << " FF " << r.freeFinish << " LS " << r.lateStart << " LF " << r.lateFinish
        << " options " << int(r.options) << " marks " << int(r.marks);
    return out.str();
}

// The first task whose outcomes differ, described, or success.
inline ::testing::AssertionResult SameOutcomes(const std::vector<TaskOutcome>& incremental,
                                               const std::vector<TaskOutcome>& scratch)
{
    if (incremental.size() != scratch.size())
        return ::testing::AssertionFailure() << incremental.size() << " tasks against " << scratch.size();
    for (size_t i = 0; i < incremental.size(); ++i) {
        if (!(incremental[i] == scratch[i]))
            return ::testing::AssertionFailure() << "task " << i << "\n incremental " << Describe(incremental[i])
                                                 << "\n scratch     " << Describe(scratch[i]);
    }
    return ::testing::AssertionSuccess();
}

// Drops the kept network and every saved result, link start and mark a run could reuse, and
// asks for a full recalculation.
inline void ForgetSchedule(Project& project, const std::vector<Task*>& tasks)
{
    project.keptSchedule.reset();
    for (Task* t : tasks) {
        for (int32_t& saved : t->schedulerResults)
            saved = -12345;
        t->linkStart = -12345;
        t->state |= TaskState::ScheduleChanged;
    }
    project.scheduleFlags |= Project::kNeedsFullRecalculation;
}

}  // namespace schedtest
