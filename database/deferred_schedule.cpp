/*
 * Records owed schedule runs in flags and a list of tasks, and settles them all in CatchUp with
 * one run: a full one, or one after edits that falls back to a full one when it answers false.
 */
#include "database/deferred_schedule.h"

#include "model/project.h"
#include "model/project_list.h"
#include "model/scheduler.h"
#include "model/task.h"

void DeferredSchedule::OweFor(Task& task)
{
    task.MarkChanged();
    due_ = unnamed_ = true;
}

void DeferredSchedule::OweForOnly(Task& task)
{
    task.MarkChanged();
    // Only a repeat of the last task is filtered out, so lines alternating between two tasks add
    // both each time.
    if (!unnamed_ && (named_.empty() || named_.back() != &task))
        named_.push_back(&task);
    due_ = true;
}

void DeferredSchedule::CatchUp()
{
    if (!due_)
        return;
    // The debt is cleared before the run, and also when no project is active.
    const bool whole = whole_;
    const bool named = !unnamed_;
    std::vector<Task*> tasks;
    tasks.swap(named_);
    due_ = whole_ = unnamed_ = false;
    ProjectList* projects = OpenProjects();
    Project* project = projects ? projects->active : nullptr;
    if (!project)
        return;
    // A run after edits needs the marks the owed tasks left; without one, every task is read.
    if (whole)
        (void)project->Schedule();
    else if (named ? !RecalcNamedEdits(*project, tasks) : !project->RecalcIfNeeded())
        (void)project->Schedule();
}
