/*
 * Replaces a task's assignment baselines with one typed span; the assignments are emptied before
 * the task's dates are refreshed, so that refresh sees only the new state.
 */
#include "resource/baseline_entry.h"

#include "model/task.h"
#include "model/task_value_sums.h"
#include "resource/assignment.h"

void SetTaskTypedBaseline(Task& task, DateTime start, DateTime finish)
{
    for (TaskAssignment* each = task.ownAssignment.nextAssignment; each; each = each->nextAssignment) {
        if (auto* assignment = AsResourceAssignment(each))
            assignment->ResetBaseline(false);
    }
    task.ownAssignment.SetBaselineSpan(start, finish);
    task.UpdateBaselineFromAssignments();
}

void RegisterBaselineEntry() { GetTaskValueSums().setTypedBaseline = SetTaskTypedBaseline; }
