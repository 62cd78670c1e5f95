// Time-phased totals: a value kind of many assignments, added up period by period over a row
// of period bounds. bounds holds n + 1 ascending dates, period i being [bounds[i],
// bounds[i + 1]); values holds n + 1 entries, entry i + 1 for period i and entry 0, in
// cumulative mode, for the value before bounds[0]. The calls add into values and never clear it.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>

class Assignment;
class DataRecord;
class Filter;
class Project;
class Resource;
class Task;

// The filters that decide whether a resource's assignments, or a task, count, applied through
// the filter layer's matching; null lets every record pass.
using ResourceFilter = Filter*;
using TaskFilter = Filter*;

// Whether the record passes the filter: every record passes no filter, and none passes a
// filter while the filter layer has not registered its matching.
bool PassesFilter(Filter* filter, const DataRecord& record);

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
                         const Task& task, ResourceFilter resourceFilter, bool cumulative, char resourceType);

// The tasks of one project in sheet order whose window of the kind overlaps the periods and
// that pass the task filter; their assignments as for one task.
void SumTimePhasedOfProject(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                            const Project& project, TaskFilter taskFilter, ResourceFilter resourceFilter,
                            bool cumulative, char resourceType);

// The active project, or with allProjects every open project in the open-project list's order.
void SumTimePhasedAllTasks(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                           ResourceFilter resourceFilter, TaskFilter taskFilter, bool cumulative, bool allProjects);

// The assignments of one resource in one project's tasks.
void SumTimePhasedOfResource(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                             const Project& project, TaskFilter taskFilter, const Resource& resource, bool cumulative);

// The availability of the resources of the shared table that pass the filter, limited to
// [from, to].
void SumAvailabilityTimePhased(bool asUnits, int16_t count, const DateTime bounds[], double values[],
                               ResourceFilter resourceFilter, bool cumulative, DateTime from, DateTime to);
