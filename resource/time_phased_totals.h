// Time-phased totals: a value kind of many assignments, added up period by period over a row
// of period bounds. bounds holds n + 1 ascending dates, period i being [bounds[i],
// bounds[i + 1]); values holds n + 1 entries, entry i + 1 for period i and entry 0, in
// cumulative mode, for the value before bounds[0]. The calls add into values and never clear it.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>
#include <functional>

class Assignment;
class Resource;
class Task;

// Decides whether a resource's assignments count; an empty filter lets every resource pass.
using ResourceFilter = std::function<bool(const Resource&)>;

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
