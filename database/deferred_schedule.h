// The schedule runs an import owes the active project. Each line that changes what the project
// is scheduled on owes one run; the run is made when something is about to read the schedule
// (a field whose handler reads it, a lookup by a key that the schedule computes, the end of a
// pass), so that a file of many lines is scheduled a few times instead of once a line. Runs
// that nothing reads in between give the dates one run gives at the end.
//
// A line that changed only one task's own data (its fields, its assignments, their
// distributions) owes a run for that task: the task is marked as changed, and the run is the
// scheduler's run after edits, which visits only the tasks the marks can move — as an edit in
// a view is rescheduled. A line known to change that one task alone (an assignment's values)
// names it, and the run reads only the named tasks' marks. Any other change (calendars,
// resources, the project's own fields) owes a run over every task.
#pragma once

#include <vector>

class Task;

class DeferredSchedule {
public:
    void Owe() { due_ = whole_ = true; }
    void OweFor(Task& task);
    void OweForOnly(Task& task);
    bool Due() const { return due_; }
    // Runs the active project's schedule when a run is owed.
    void CatchUp();

private:
    bool due_ = false;
    bool whole_ = false;
    bool unnamed_ = false;
    std::vector<Task*> named_;
};
