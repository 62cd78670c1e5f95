// What the scheduler reads of the project and of resource assignments: the project's Honor
// Req Dates and CPM Terminator switches and its earned-value totals, and, through a reader
// the resource layer registers, the calendar and fixed amount of a real assignment and the
// work dates of a real assignment on its own calendar.
#pragma once

#include "model/project.h"

#include <cstdint>

class Calendar;
class TaskAssignment;

inline bool HonorsRequiredDates(const Project& project)
{
    return (project.projectFlags & Project::kHonorReqDates) != 0;
}
inline bool UsesCpmTerminator(const Project& project) { return (project.projectFlags & Project::kCpmTerminator) != 0; }
// Sets or clears one switch bit, without undo (the project fields record their own).
inline void SetScheduleSwitch(Project& project, uint8_t bit, bool on)
{
    project.projectFlags = uint8_t(on ? (project.projectFlags | bit) : (project.projectFlags & ~bit));
}

// Marks the project's five earned-value totals as not computed.
inline void ResetEarnedValueTotals(Project& project)
{
    project.acwp = project.bcws = project.bcwp = project.eac = project.bac = -1.0;
}

// What a hammock reads of one of its real assignments.
struct HammockAssignmentFacts {
    const Calendar* resourceCalendar = nullptr;  // null: the resource has none
    bool fixedAmountOfWork = false;              // units mode 1 with a non-zero amount
};
using HammockAssignmentReader = HammockAssignmentFacts (*)(const TaskAssignment& assignment);
// The registered reader; until one is registered every assignment works on the task's
// calendar without a fixed amount.
HammockAssignmentReader& HammockAssignmentReaderCell();

// The work dates of one real assignment on the calendar it works on (its resource's, unless
// the task overrides resource calendars), registered by the resource layer. Each answers
// false for an assignment it does not know; the task then measures that assignment's
// remaining minutes on its own calendar.
struct AssignmentWorkDates {
    // Where the assignment's remaining work ends when it begins at start.
    bool (*finishFromStart)(const TaskAssignment& assignment, DateTime start, DateTime& finish) = nullptr;
    // The latest start at which its remaining work still ends by finish.
    bool (*startFromFinish)(const TaskAssignment& assignment, DateTime finish, DateTime& start) = nullptr;
    // The first start of its work at or after d; start -1 when it does not work.
    bool (*workStartAtOrAfter)(const TaskAssignment& assignment, DateTime d, DateTime& start) = nullptr;
};
AssignmentWorkDates& AssignmentWorkDatesCell();

// Adds the work of each real assignment of a member project's task to the subproject task that
// stands for the project: the resource's assignment is found or added, and the member's work
// is added to it, its remaining work placed from start (the member project's start). Several
// member tasks of one resource thus sum on one assignment. Registered by the resource layer;
// until then a subproject task takes no assignments.
using SubprojectAssignmentCopier = void (*)(Task& subproject, const Task& memberTask, DateTime start);
SubprojectAssignmentCopier& SubprojectAssignmentCopierCell();
