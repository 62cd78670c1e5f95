/*
 * Adds up assignment values over a row of adjoining periods, for one project, the open projects,
 * one resource or one task. For count periods, bounds and values both hold count + 1 entries:
 * period i runs from bounds[i] to bounds[i + 1] and adds to values[i + 1], while values[0] takes
 * what lies before the first bound in a cumulative query. The Sum functions walk tasks and
 * assignments, pass over those that a filter or the dates rule out, and let
 * AddAssignmentPeriodValues do the adding. They add into a PeriodSumTarget made over the caller's
 * array, and its Finish has to follow the last addition.
 */
#include "resource/time_phased_totals.h"

#include "filters/services/filter_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/period_sum_target.h"
#include "resource/value_kind.h"

#include <functional>
#include <vector>

namespace {

// The largest signed 32-bit value, so a window that ends here rules out no period for starting too
// late.
constexpr DateTime kOpenEnd = 0x7FFFFFFF;

// An assignment without a resource fails even when no filter is set. Type 0 stands for every type,
// and the type is compared first, so the filter runs only on resources of the right type.
bool ResourcePasses(const Resource* resource, ResourceFilter filter, char resourceType)
{
    if (!resource)
        return false;
    if (resourceType != 0 && resource->type != resourceType)
        return false;
    return PassesFilter(filter, *resource);
}

}  // namespace

bool PassesFilter(Filter* filter, const DataRecord& record)
{
    if (!filter)
        return true;
    // The matching entry takes a non-const record, hence the cast. Until the filter layer
    // registers that entry, a set filter passes nothing.
    return GetFilterServices().matches(filter, const_cast<DataRecord*>(&record));
}

void ZeroPeriodValues(int16_t count, double values[])
{
    // The bound is inclusive because slot 0 precedes the periods: a count of 4 clears five values,
    // so the array needs count + 1 entries.
    for (int16_t i = 0; i <= count; ++i)
        values[i] = 0.0;
}

// Gives the dates between which a task can have values of this kind, and false when there are
// none. Both dates are overwritten even then, so callers must not use them after false.
bool TaskValueWindow(const Task& task, int16_t kind, bool cumulative, DateTime& from, DateTime& to)
{
    switch (ValueKind::BaseKind(kind)) {
    case ValueKind::Baseline:
        from = task.baseStart;
        to = task.baseFinish;
        break;
    case ValueKind::WorkPerformed:
        // Work performed is not tied to the task's dates, so its window is fully open and the
        // tests below cannot fail.
        from = 0;
        to = kOpenEnd;
        break;
    case ValueKind::Actual:
        from = task.actualStart;
        to = SignedDateMagnitude(task.completedThrough);
        break;
    case ValueKind::Remaining:
        from = task.Is(TaskOption::Subproject) ? task.schedStart : task.remainingStart;
        to = task.schedFinish;
        break;
    // Every other kind follows the scheduled dates.
    default:
        from = task.schedStart;
        to = task.schedFinish;
        break;
    }
    // A negative start means no window. It is tested before the end is opened, since a cumulative
    // query would otherwise pass the last comparison as well.
    if (from < 0)
        return false;
    // Periods after the task's finish still count in a cumulative query, so only the start limits
    // it.
    if (cumulative)
        to = kOpenEnd;
    return from <= to;
}

void AddAssignmentPeriodValues(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                               const Assignment& assignment, bool cumulative)
{
    if (count < 1 || !assignment.task)
        return;
    DateTime ws, we;
    if (!TaskValueWindow(*assignment.task, kind, cumulative, ws, we))
        return;
    // Everything from 0 up to the first bound goes into slot 0, unless the window starts only
    // after that bound.
    if (cumulative && bounds[0] >= ws && we >= 0)
        values[0] += assignment.ValueInRange(kind, asUnits, 0, bounds[0]);
    // With a window of 100 to 200 and bounds 0, 50, 150 and 250, the first period is skipped
    // because 50 < 100, and the other two add to values[2] and values[3]. A period that merely
    // touches the window is still asked.
    for (int16_t i = 0; i < count; ++i)
        if (bounds[i + 1] >= ws && bounds[i] <= we)
            values[i + 1] += assignment.ValueInRange(kind, asUnits, bounds[i], bounds[i + 1]);
}

void AddAssignmentTimePhased(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                             const Assignment& assignment, bool cumulative)
{
    // The task pointer is tested before its dates are. On this return no target exists yet, so the
    // caller's values stay untouched.
    if (count < 1 || !assignment.task ||
        !assignment.task->DatesOverlap(ValueKind::BaseKind(kind), cumulative, bounds[0], bounds[count]))
        return;
    PeriodSumTarget target(count, values, cumulative);
    AddAssignmentPeriodValues(kind, asUnits, count, bounds, target.Values(), assignment, cumulative);
    target.Finish();
}

namespace {

// Adds the matching assignments of one task into the target, its window tested first.
void AddTaskAssignments(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double target[],
                        const Task& task, const std::function<bool(const Resource*)>& takes, bool cumulative)
{
    // One test over the whole range spares walking the assignments of a task that lies outside it;
    // the single periods are tested later.
    if (!task.DatesOverlap(ValueKind::BaseKind(kind), cumulative, bounds[0], bounds[count]))
        return;
    for (const TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment) {
        const Assignment* assignment = AsResourceAssignment(each);
        // The resource may be null here, so each predicate passed in has to cope with that.
        if (assignment && takes(assignment->resource))
            AddAssignmentPeriodValues(kind, asUnits, count, bounds, target, *assignment, cumulative);
    }
}

void AddProjectTasks(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double target[],
                     const Project& project, TaskFilter taskFilter, const std::function<bool(const Resource*)>& takes,
                     bool cumulative)
{
    for (const Task* task = project.FirstTaskInOrder(0); task; task = task->NextInOrder(0))
        if (PassesFilter(taskFilter, *task))
            AddTaskAssignments(kind, asUnits, count, bounds, target, *task, takes, cumulative);
}

}  // namespace

void SumTimePhasedOfProject(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                            const Project& project, TaskFilter taskFilter, ResourceFilter resourceFilter,
                            bool cumulative, char resourceType)
{
    if (count < 1)
        return;
    PeriodSumTarget target(count, values, cumulative);
    AddProjectTasks(
        kind, asUnits, count, bounds, target.Values(), project, taskFilter,
        [&](const Resource* r) { return ResourcePasses(r, resourceFilter, resourceType); }, cumulative);
    target.Finish();
}

void SumTimePhasedAllTasks(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                           ResourceFilter resourceFilter, TaskFilter taskFilter, bool cumulative, bool allProjects)
{
    const ProjectList* list = OpenProjects();
    // Without periods or a project list the values stay as they were. With a list but no active
    // project, the target is still made and finished, with nothing added.
    if (count < 1 || !list)
        return;
    PeriodSumTarget target(count, values, cumulative);
    auto takes = [&](const Resource* r) { return ResourcePasses(r, resourceFilter, 0); };
    if (allProjects) {
        for (const Project* p = list->first; p; p = p->nextOpen)
            AddProjectTasks(kind, asUnits, count, bounds, target.Values(), *p, taskFilter, takes, cumulative);
    } else if (list->active) {
        AddProjectTasks(kind, asUnits, count, bounds, target.Values(), *list->active, taskFilter, takes, cumulative);
    }
    target.Finish();
}

void SumTimePhasedOfResource(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                             const Project& project, TaskFilter taskFilter, const Resource& resource, bool cumulative)
{
    if (count < 1)
        return;
    PeriodSumTarget target(count, values, cumulative);
    AddProjectTasks(
        kind, asUnits, count, bounds, target.Values(), project, taskFilter,
        [&](const Resource* r) { return r == &resource; }, cumulative);
    target.Finish();
}

void SumTimePhasedOfTask(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                         const Task& task, ResourceFilter resourceFilter, bool cumulative, char resourceType)
{
    // The dates are tested before the target is made, so a task outside the range leaves the
    // values untouched.
    if (count < 1 || !task.DatesOverlap(ValueKind::BaseKind(kind), cumulative, bounds[0], bounds[count]))
        return;
    PeriodSumTarget target(count, values, cumulative);
    for (const TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment) {
        const Assignment* assignment = AsResourceAssignment(each);
        if (!assignment || !ResourcePasses(assignment->resource, resourceFilter, resourceType))
            continue;
        AddAssignmentPeriodValues(kind, asUnits, count, bounds, target.Values(), *assignment, cumulative);
    }
    target.Finish();
}
