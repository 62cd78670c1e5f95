#include "database/deferred_schedule.h"

#include "model/project.h"
#include "model/project_list.h"
#include "model/scheduler.h"
#include "model/task.h"

void DeferredSchedule::Owe()
{
    due_ = whole_ = true;
    lineTask_ = nullptr;
}

void DeferredSchedule::OweFor(Task& task)
{
    task.MarkChanged();
    due_ = unnamed_ = true;
    lineTask_ = nullptr;
}

void DeferredSchedule::OweForOnly(Task& task)
{
    task.MarkChanged();
    Name(task);
    due_ = true;
}

void DeferredSchedule::Name(Task& task)
{
    lineTask_ = &task;
    if (!unnamed_ && (named_.empty() || named_.back() != &task))
        named_.push_back(&task);
}

void DeferredSchedule::OweWhatTheLineChanged(const Project* project)
{
    if (due_ || !project)
        return;
    // The run owed reads the marks of the line's task too; without one, the last run cleared
    // every mark it read, so a task marked now was changed since by a field of the line.
    const bool lineTaskChanged = lineTask_ && lineTask_->project == project && lineTask_->ScheduleChangedMark();
    if (lineTaskChanged) {
        due_ = true;
        Name(*lineTask_);
    } else if (!restOwed_ && project->NeedsSchedule()) {
        // Something the line changed marked the project (a stopped run leaves it marked).
        due_ = unnamed_ = true;
    }
}

void DeferredSchedule::EndPass()
{
    CatchUp();
    lineTask_ = nullptr;
}

bool DeferredSchedule::RunEveryTask(Project* project)
{
    if (runs_ != DeferredRuns::Every)
        return false;
    due_ = whole_ = unnamed_ = restOwed_ = false;
    stoppedAfter_ = nullptr;
    named_.clear();
    if (project)
        (void)project->Schedule();
    return true;
}

void DeferredSchedule::CatchUp()
{
    ProjectList* projects = OpenProjects();
    Project* project = projects ? projects->active : nullptr;
    if (RunEveryTask(project))
        return;
    OweWhatTheLineChanged(project);
    if (!Due())
        return;
    const bool changed = due_;
    const bool whole = whole_;
    const bool named = !unnamed_;
    std::vector<Task*> tasks;
    tasks.swap(named_);
    due_ = whole_ = unnamed_ = restOwed_ = false;
    stoppedAfter_ = nullptr;
    if (!project)
        return;
    // Only the rest of a stopped run: it is finished with nothing new (a run after named
    // edits goes on from where the stopped one left off).
    if (!changed) {
        if (OwesRestOfStoppedRun(*project))
            (void)RecalcNamedEdits(*project, tasks);
        return;
    }
    // A run after edits needs the marks the owed tasks left; without one, every task is read.
    if (whole)
        (void)project->Schedule();
    else if (named ? !RecalcNamedEdits(*project, tasks) : !project->RecalcIfNeeded())
        (void)project->Schedule();
}

void DeferredSchedule::CatchUpThrough(Task& task)
{
    ProjectList* projects = OpenProjects();
    Project* project = projects ? projects->active : nullptr;
    if (RunEveryTask(project))
        return;
    OweWhatTheLineChanged(project);
    if (!Due())
        return;
    // Nothing changed since the run that stopped after this task: its forward results are
    // those that run gave it.
    if (!due_ && &task == stoppedAfter_)
        return;
    if (runs_ == DeferredRuns::Whole || !due_ || whole_ || !project || task.project != project) {
        CatchUp();
        return;
    }
    const bool named = !unnamed_;
    std::vector<Task*> tasks;
    tasks.swap(named_);
    due_ = unnamed_ = restOwed_ = false;
    stoppedAfter_ = nullptr;
    if (!(named ? RecalcNamedEditsThrough(*project, tasks, task) : RecalcIfNeededThrough(*project, task))) {
        (void)project->Schedule();
        return;
    }
    // A run stopped after the task is owed the rest (the project stays marked).
    if (project->NeedsSchedule()) {
        restOwed_ = true;
        stoppedAfter_ = &task;
    }
}
