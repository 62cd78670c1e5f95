// The critical-path scheduler: early, late and free dates, total float, critical marks and
// completion of every task of a project, and the project's finish, from a forward pass over
// the task-number list and a backward pass from its tail. All arithmetic is in working
// minutes on the calendars of the tasks and links.
//
// Edits never schedule: they mark the task and the project, and callers ask for a run.
// Unchanged tasks reuse the results saved by the previous run; the reuse applies only when a
// task's inputs equal those saved, so it never changes a result. The packed network of a
// project is kept between runs, and a run after edits (RecalcIfNeeded) passes over the tasks
// that are not marked and none of whose predecessors changed what they read.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>
#include <vector>

class Calendar;
class Project;
class ProjectList;
class Task;

// The marker of a bound that is not set, besides OpenDate.
inline constexpr DateTime NoDate = -2147483647;

// Where the saved results of the previous run sit in Task::schedulerResults.
namespace SavedResult {
enum : int {
    PreviousRemainingStart = 0,
    PreviousEarlyFinish = 1,
    AlapFinish = 2,
    IncomingLateFinish = 3,
    IncomingFreeFinish = 4,
    LateStart = 5,
    LateFinish = 6,
    FreeStart = 7,
    FreeFinish = 8,
    ShownEarlyStart = 9,
    ShownEarlyFinish = 10,
    ShownLateStart = 11,
    ShownLateFinish = 12,
};
}

// The earliest start that the required dates ask of the project, found by each backward pass
// (OpenDate when none asks).
DateTime& EarliestRequiredStart();

// Moves d by n working minutes on the calendar: later for n > 0, earlier for n < 0, never
// before 1 January 1980. Open and missing dates stay as they are.
DateTime MoveByWorkingMinutes(const Calendar* calendar, DateTime d, int32_t n, bool overtime);

// A run over one project that visits every task and reads every task's facts again (the run
// loading, importing, leveling, PERT, progress and outline commands ask for, which may follow
// changes that mark no task). Answers whether it ran (always).
bool ScheduleProject(Project& project);
// The forward step of one task alone, from its predecessors' current dates: its link start,
// remaining start, Sched Start and Sched Fin, with its delay, resume date and calendar. Callers
// that change a task's actual work use it to place the rest of the work at once.
void ScheduleTaskForward(Task& task);
// Sets the needs-schedule mark when needed is true; never clears it.
void SetNeedsRecalc(Project& project, bool needed);
// Runs the schedule when the project is marked as needing one, passing over what the edits
// since the last run left alone; true when it ran.
bool RecalcIfNeeded(Project& project);
// RecalcIfNeeded for a caller that names every task it changed since the last run (each
// marked; no other task, link or number changed, nor a kind): the run then reads only those
// tasks' marks, not every task's (but after a run stopped reading every task's marks, those of
// the tasks after where it stopped). Checked builds stop the program when a task changed but not
// named is met.
bool RecalcNamedEdits(Project& project, const std::vector<Task*>& changed);
// RecalcNamedEdits for a caller that is about to read the forward results of one task alone
// (its Sched Start and Sched Fin, remaining and link start, complete and zero-span marks): the
// run takes the forward steps of the tasks up to and including through in number order, each
// as the whole run would, and leaves the rest owed (the later tasks' forward steps, every
// backward step, the project's finish): the project stays marked as needing a run, and the
// next run of any kind finishes it. Where the project cannot be run so (its network was
// edited, a task every run visits, required dates honoured, ...) the whole run is made. True
// when it ran.
bool RecalcNamedEditsThrough(Project& project, const std::vector<Task*>& changed, const Task& through);
// The same for a caller that does not name the tasks it changed (RecalcIfNeeded): the marks of
// the tasks up to through are read, and those after it by the run that goes on (whatever it is
// told).
bool RecalcIfNeededThrough(Project& project, const Task& through);
// Whether the project's last run stopped part of the way, the rest owed.
bool OwesRestOfStoppedRun(const Project& project);
// A run over every open project, in list order.
void ScheduleAllProjects(ProjectList& projects);
// RecalcIfNeeded on every open project; true when any ran.
bool RecalcAllProjectsIfNeeded(ProjectList& projects);

// The tasks whose forward step the last run of the project took, in task-number order, when
// that run visited only the tasks its edits could move (only their early dates can have
// moved); false when the last run went over every task, or the project has no kept schedule.
bool TasksOfLastSparseRun(const Project& project, std::vector<Task*>& tasks);

// Working minutes from Early Finish to the free finish and to Late Finish on the task's
// calendar with its overtime flag; negative when the later date lies before Early Finish.
int32_t FreeFloat(const Task& task);
int32_t TotalFloat(const Task& task);
