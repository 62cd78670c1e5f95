// The project-wide steps of the PERT, progress and subproject commands.
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "model/project.h"
#include "model/task.h"
#include "model/task_commands.h"
#include "model/undo_store.h"

#include <algorithm>

namespace {

// A task that stood for a subproject gives up what it rolled up: its progress, its baseline,
// its assignments and their distributions and its subproject mark.
void ClearSubprojectData(Task& task)
{
    task.RemoveAllAssignments();
    task.ClearProgress();
}

}  // namespace

bool Project::ResetPertEstimates()
{
    bool changed = false;
    for (Task* task = firstSheet; task; task = task->nextInSheet) {
        const int32_t duration = task->Duration();
        if (task->PertExpected(task->pertOptimistic, task->pertMostLikely, task->pertPessimistic) == duration)
            continue;
        StoreWithUndo(task->pertOptimistic, duration);
        StoreWithUndo(task->pertMostLikely, duration);
        StoreWithUndo(task->pertPessimistic, duration);
        changed = true;
    }
    return changed;
}

bool Project::ApplyPertDurations()
{
    bool changed = false;
    for (Task* task = firstSheet; task; task = task->nextInSheet) {
        // Judged before the change: the duration a task shows is cached until the next run.
        if (task->PertExpected(task->pertOptimistic, task->pertMostLikely, task->pertPessimistic) == task->Duration())
            continue;
        task->ApplyPert();
        // The new duration must reach the next schedule run even when the duration's own
        // store marked nothing.
        task->MarkChanged();
        changed = true;
    }
    return changed;
}

bool Project::UpdateProgress(bool complete, DateTime date)
{
    bool changed = false;
    bool completionSet = false;
    for (NumberListNode* node = firstNumber; node; node = node->next) {
        Task* task = node->task;
        // A task the last run found complete has nothing left to move.
        if (!task || (task->marks & TaskMark::Complete))
            continue;
        if (complete) {
            if (SignedDateMagnitude(task->completedThrough) >= date || !task->IsOwnTask())
                continue;
            const DateTime before = task->completedThrough;
            task->SetCompletedThrough(date);
            if (task->completedThrough != before) {
                changed = true;
                completionSet = true;
            }
        } else if (task->remainingStart < date && task->CanEditDelay()) {
            task->SetDelayUntil(date);
            // The next tasks are judged on the dates this one now gives them.
            Schedule();
            changed = true;
        }
    }
    StoreWithUndo(asOfDate, std::max(startDate, date));
    SetSaved(false);
    if (completionSet)
        Schedule();
    return changed;
}

void Project::MoveSubprojectStart(Task& task, Project& sub, bool forceDates)
{
    const bool wasSubproject = task.Is(TaskOption::Subproject);
    if (forceDates && task.dependencyDate != -1) {
        StoreWithUndo(task.dependencyDate, DateTime(-1));
        task.MarkChanged();
    }
    if (wasSubproject)
        ClearSubprojectData(task);
    if (forceDates || wasSubproject)
        Schedule();
    if (!sub.HasActuals()) {
        StoreWithUndo(sub.startDate, task.schedStart);
        sub.MarkChanged();
        sub.SetSaved(false);
    }
}

void Project::RollUpSubproject(Task& task, Project& sub, bool forceDates, bool* warned)
{
    task.MakeSubprojectOf(sub);
    SetSaved(false);
    const DateTime earliest = sub.EarliestOwnTaskStart();
    if (warned && !*warned && earliest >= 0 && startDate > earliest && (forceDates || sub.HasActuals())) {
        *warned = true;
        ShowError(kSubprojectForcesEarlierMessage);
        StoreWithUndo(startDate, earliest);
        MarkChanged();
    }
    if (forceDates && !sub.HasActuals() && earliest >= 0) {
        StoreWithUndo(task.dependencyDate, earliest);
        task.MarkChanged();
    }
    Schedule();
}

void Project::UpdateSubprojects(bool down, bool forceDates, bool* warned)
{
    Schedule();
    markFlags |= kHasMarkedTasks;
    for (NumberListNode* node = firstNumber; node; node = node->next) {
        Task* task = node->task;
        Project* sub = task ? task->FindLinkedProject() : nullptr;
        if (!sub || sub == this)
            continue;
        if (!(sub->markFlags & kHasMarkedTasks)) {
            if (down)
                MoveSubprojectStart(*task, *sub, forceDates);
            sub->UpdateSubprojects(down, forceDates, warned);
        }
        RollUpSubproject(*task, *sub, forceDates, warned);
    }
}
