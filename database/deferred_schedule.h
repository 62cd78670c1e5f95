// The schedule runs an import owes the active project. Each line that changes what the project
// is scheduled on owes one run; the run is made when something is about to read the schedule
// (a field whose handler reads it, a lookup by a key that the schedule computes, the end of a
// pass), so that a file of many lines is scheduled a few times instead of once a line.
//
// What holds: each reader finds the dates a run over every task made just before it would
// give, on everything the lines before it and the fields of its own line before it changed;
// so runs that nothing reads in between give the dates one run gives at the end. The fields a
// line sets after a run mark what they change and owe nothing; a reader after them makes the
// run they owe. What a reader does with the dates stays: a percent complete is placed from
// the task's Sched Start, the run then records the task's actual start, and an Actual Start
// column after it is not taken (a started task's actual start is not typed over), as in a
// view. So the order of a line's fields and of the lines matters, not how the runs are cut.
//
// A line that changed only one task's own data (its fields, its assignments, their
// distributions) owes a run for that task: the task is marked as changed, and the run is the
// scheduler's run after edits, which visits only the tasks the marks can move — as an edit in
// a view is rescheduled. A line known to change that one task alone (a task's or an
// assignment's values: their handlers mark no other task) names it, and the run reads only the
// named tasks' marks. Such a line names its task before its fields are set, so that a run a
// field of the line makes reads what the fields before it changed, as a run reading every
// task's marks would. Any other change (calendars, resources, links, the project's own fields)
// owes a run over every task.
//
// A field that reads only its own task's forward results (its Sched Start and Sched Fin, as
// an assignment's work is spread between them or a task's progress placed) needs no more of a
// run owed for task data than the forward steps up to its task: the rest of the run (the later
// tasks, the backward steps) waits for the next reader, and the end of the pass. On a chain of
// tasks each line then pays for the steps between its task and the one before, not for every
// later task.
#pragma once

#include <cstdint>
#include <vector>

class Project;
class Task;

// How a deferred schedule makes the runs owed.
enum class DeferredRuns : uint8_t {
    // Each reader gets only the part of the run it reads.
    AsNeeded,
    // Every reader gets the whole run owed (the runs made before a run could stop part of the
    // way; an import made so gives the same results).
    Whole,
    // Every reader gets a run over every task, owed or not, that reads every task's facts (the
    // runs of an import that defers none; an import made so gives the same results, slowly).
    Every,
};

class DeferredSchedule {
public:
    explicit DeferredSchedule(DeferredRuns runs = DeferredRuns::AsNeeded) : runs_(runs) {}
    void Owe();
    void OweFor(Task& task);
    void OweForOnly(Task& task);
    // The task is the one a line about to be applied changes, alone: the run after names it
    // (nothing is owed until the line changes something).
    void Name(Task& task);
    // A run is owed: for changes since the last run, or the rest of a run stopped part of the way.
    bool Due() const { return due_ || restOwed_; }
    // Runs the active project's schedule when a run is owed, or the fields of the line being
    // applied changed something since the last run.
    void CatchUp();
    // Before a field of the task is set whose handler reads only the task's forward results:
    // makes as much of the run owed as that needs (all of it when calendars, resources or the
    // project's own fields owe it), the changes of the line's fields before it included.
    void CatchUpThrough(Task& task);
    // The lines of a pass are all applied: runs the schedule owed, and the next line names its
    // own task.
    void EndPass();

private:
    // Before the schedule is read: owes a run for what the fields of the line being applied
    // changed since the last run (their handlers mark what they change and owe nothing).
    void OweWhatTheLineChanged(const Project* project);
    // With DeferredRuns::Every: the run over every task, made, and nothing owed after it.
    bool RunEveryTask(Project* project);

    DeferredRuns runs_ = DeferredRuns::AsNeeded;
    // Changes since the last run owe one.
    bool due_ = false;
    // The last run stopped after stoppedAfter_'s forward step: the rest is owed.
    bool restOwed_ = false;
    const Task* stoppedAfter_ = nullptr;
    bool whole_ = false;
    bool unnamed_ = false;
    std::vector<Task*> named_;
    // The task the line being applied changes alone (named last), when there is one.
    Task* lineTask_ = nullptr;
};
