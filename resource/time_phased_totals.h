// Time-phased totals: a value kind of many assignments, added up period by period over a row
// of period bounds. bounds holds n + 1 ascending dates, period i being [bounds[i],
// bounds[i + 1]); values holds n + 1 entries, entry i + 1 for period i and entry 0, in
// cumulative mode, for the value before bounds[0]. The calls add into values and never clear it.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>
#include <functional>

class Assignment;
class Project;
class Resource;
class Task;

// Decide whether a resource's assignments, or a task, count; an empty filter lets all pass.
using ResourceFilter = std::function<bool(const Resource&)>;
using TaskFilter = std::function<bool(const Task&)>;

void ZeroPeriodValues(int16_t count, double values[]);

// The task's window of a kind: where values of that kind can lie. False when it is empty.
bool TaskValueWindow(const Task& task, int16_t kind, bool cumulative, DateTime& from, DateTime& to);

// One assignment's values of a kind, added into the periods (and, in cumulative mode, into
// entry 0 for the time before bounds[0]); no running total.
void AddAssignmentPeriodValues(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                               const Assignment& assignment, bool cumulative);

// One assignment, its task's window tested first; in cumulative mode the entries become a
// running total of this call's contributions.
void AddAssignmentTimePhased(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                             const Assignment& assignment, bool cumulative);

// The resource assignments of one task (not its own assignment) whose resource passes the
// filter and, when resourceType is 'L', 'M' or 'O', has that type.
void SumTimePhasedOfTask(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                         const Task& task, const ResourceFilter& resourceFilter, bool cumulative, char resourceType);

// The tasks of one project in sheet order whose window of the kind overlaps the periods and
// that pass the task filter; their assignments as for one task.
void SumTimePhasedOfProject(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                            const Project& project, const TaskFilter& taskFilter,
                            const ResourceFilter& resourceFilter, bool cumulative, char resourceType);

// The active project, or with allProjects every open project in the open-project list's order.
void SumTimePhasedAllTasks(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                           const ResourceFilter& resourceFilter, const TaskFilter& taskFilter, bool cumulative,
                           bool allProjects);

// The assignments of one resource in one project's tasks.
void SumTimePhasedOfResource(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                             const Project& project, const TaskFilter& taskFilter, const Resource& resource,
                             bool cumulative);

// The availability of the resources of the shared table that pass the filter, limited to
// [from, to].
void SumAvailabilityTimePhased(bool asUnits, int16_t count, const DateTime bounds[], double values[],
                               const ResourceFilter& resourceFilter, bool cumulative, DateTime from, DateTime to);
