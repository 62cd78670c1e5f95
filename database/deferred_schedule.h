// The schedule runs an import owes the active project. Each line that changes what the project
// is scheduled on owes one run; the run is made when something is about to read the schedule
// (a field whose handler reads it, a lookup by a key that the schedule computes, the end of a
// pass), so that a file of many lines is scheduled a few times instead of once a line. Runs
// that nothing reads in between give the dates one run gives at the end.
#pragma once

class DeferredSchedule {
public:
    void Owe() { due_ = true; }
    bool Due() const { return due_; }
    // Runs the active project's schedule when a run is owed.
    void CatchUp();

private:
    bool due_ = false;
};
