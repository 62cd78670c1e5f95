// The project of the incremental tests (tasks with resources on two calendars, linked) shown
// in WBS order with an outline, a saved baseline, a started task and a delay, and helpers to
// mark the tasks a view selected and to read every field of every task.
#pragma once

#include "resource/incremental/incremental_fixture.h"

#include "model/project_list.h"
#include "model/task_commands.h"
#include "resource/distribution_settings.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace commandtest {

inline constexpr uint8_t kMarked = 0x02;

class TaskCommandsFixture : public incrtest::IncrementalFixture {
protected:
    // WBS: A, B (under A), C (under B), D, E (under D), F, G. A and D have a baseline; D is
    // done through Tuesday 12:00; G waits a day; C is ALAP.
    void BuildProject()
    {
        Build();
        manager().Suspend();
        project_->orderMode = WbsOrder;
        ASSERT_TRUE(project_->wbsOutline.Indent(&b->wbsNode));
        ASSERT_TRUE(project_->wbsOutline.Indent(&c->wbsNode));
        ASSERT_TRUE(project_->wbsOutline.Indent(&c->wbsNode));
        ASSERT_TRUE(project_->wbsOutline.Indent(&e->wbsNode));
        SaveTaskBaseline(*a, true);
        SaveTaskBaseline(*d, true);
        // D's progress earns nothing: the project holds earned value only where a test gives it.
        const uint8_t accrues = GetDistributionSettings().updateBCWPFromPct;
        GetDistributionSettings().updateBCWPFromPct = 0;
        d->SetCompletedThrough(incrtest::Jan(6, 12));
        GetDistributionSettings().updateBCWPFromPct = accrues;
        g->delay = incrtest::Day;
        c->options |= TaskOption::Alap;
        g->MarkChanged();
        c->MarkChanged();
        manager().Resume();
        Recalc();
        project_->SetSaved(true);
    }

    void Mark(std::initializer_list<Task*> tasks)
    {
        for (Task* task : tasks) {
            task->marks |= kMarked;
            task->project->markFlags |= Project::kHasMarkedTasks;
        }
    }
    static bool IsMarked(const Task* task) { return (task->marks & kMarked) != 0; }

    // Every field of every task as the sheets show it, with the task's outline place. PERT
    // Dura is read from the estimates themselves: showing the field makes estimates that
    // disagree with the duration agree with it, which would hide what a command did to them.
    std::vector<std::string> Fields()
    {
        std::vector<std::string> shown;
        for (Task* task = project_->firstSheet; task; task = task->nextInSheet) {
            std::string row = task->taskName.Text();
            for (int16_t field = 0; field < Task::kFieldCount; ++field)
                row += "|" + (field == TaskField::PertDuration ? PertEstimates(*task) : Text(*task, field));
            row += "|wbs " + std::to_string(task->wbsNode.level) + "," + std::to_string(task->wbsNode.collapsed);
            row += "|obs " + std::to_string(task->obsNode.level) + "," + std::to_string(task->obsNode.collapsed);
            shown.push_back(row);
        }
        return shown;
    }

    static std::string PertEstimates(const Task& task)
    {
        return std::to_string(task.pertOptimistic) + "," + std::to_string(task.pertMostLikely) + "," +
               std::to_string(task.pertPessimistic);
    }

    // The first field that differs between two readings, for the failure message.
    static std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
    {
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                return a[i] + "\n against\n" + b[i];
        return a.size() == b.size() ? "" : "a different count of tasks";
    }

    ProjectList& Projects() { return *OpenProjects(); }
};

}  // namespace commandtest
