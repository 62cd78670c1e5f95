// The project the Gantt benchmarks paint: chains of ten tasks of one to five days; each chain's
// last task feeds the next chain's first, and every third task gets a shorter side branch, so
// there is float to show.
#pragma once

#include <string>

#include "calendar/date_text.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"

namespace ganttbench {

inline constexpr int32_t kWorkDay = 480;

// Made, added to the open projects and scheduled; the list owns it.
inline Project* MakeChainedProject(ProjectList& projects, int tasks)
{
    auto* project = new Project();
    project->startDate = MakeDateTime(1993, 1, 4, 8);
    project->orderMode = SheetOrder;
    projects.Add(project);
    OpenProjects() = &projects;
    Task* previous = nullptr;
    for (int i = 0; i < tasks; ++i) {
        auto* task = new Task(project);
        project->AppendTask(task);
        task->taskName = ("Task " + std::to_string(i)).c_str();
        task->taskNumber = int16_t(i + 1);
        task->ownAssignment.SetTotalMinutes((1 + i % 5) * kWorkDay);
        task->ResetCaches();
        if (previous && i % 3 != 0)
            (void)project->AddLink(previous, task, FinishToStart);
        else if (previous && i >= 6)
            (void)project->AddLink(project->FindTaskByNumber(int16_t(i - 5)), task, FinishToStart);
        previous = task;
    }
    project->Schedule();
    return project;
}

}  // namespace ganttbench
