// A task's distributions as an exchange file gives them: emptied when the file's first line of
// the task is read, then filled stretch by stretch into the assignment each line names.
#include "model/task.h"
#include "model/undo_store.h"

bool Task::AddDistributionSegment(int16_t kind, TaskAssignment* assignment, DateTime remainStart, DateTime start,
                                  DateTime end, double units, double cost)
{
    constexpr int16_t kRemaining = 4;
    if (kind == kRemaining) {
        if (remainStart > 0) {
            StoreWithUndo(remainingStart, remainStart);
            StoreWithUndo(resumeDate, remainStart);
        } else if (remainingStart < 0 && start >= 0) {
            // Remaining work is counted from the remaining start: without one, the work
            // begins where its first stretch does.
            StoreWithUndo(remainingStart, start);
        }
    }
    TaskAssignment* target = assignment ? assignment : &ownAssignment;
    if (!target->AddImportedStretch(kind, start, end, units, cost))
        return false;
    MarkChanged();
    return true;
}

void Task::ClearAssignmentDistributions()
{
    for (TaskAssignment* a = &ownAssignment; a; a = a->nextAssignment)
        a->ClearDistributions();
    MarkChanged();
    RecomputeFromAssignments();
}
