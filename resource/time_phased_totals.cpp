#include "resource/time_phased_totals.h"

#include "model/task.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/value_kind.h"

#include <vector>

namespace {

constexpr DateTime kOpenEnd = 0x7FFFFFFF;

bool HasAnyValue(int16_t count, const double values[])
{
    for (int16_t i = 0; i <= count; ++i)
        if (values[i] != 0.0)
            return true;
    return false;
}

// Where a sum adds: the caller's array outside cumulative mode; in cumulative mode a zeroed
// scratch array when the caller's already holds values, so that the running total covers only
// this call's contributions and is then added entry by entry.
class SumTarget {
public:
    SumTarget(int16_t count, double values[], bool cumulative) : count_(count), values_(values), cumulative_(cumulative)
    {
        if (cumulative && HasAnyValue(count, values))
            scratch_.assign(std::size_t(count) + 1, 0.0);
    }
    double* Values() { return scratch_.empty() ? values_ : scratch_.data(); }
    void Finish()
    {
        if (!cumulative_)
            return;
        double* target = Values();
        for (int16_t i = 0; i < count_; ++i)
            target[i + 1] += target[i];
        if (!scratch_.empty())
            for (int16_t i = 0; i <= count_; ++i)
                values_[i] += scratch_[std::size_t(i)];
    }

private:
    int16_t count_;
    double* values_;
    bool cumulative_;
    std::vector<double> scratch_;
};

bool ResourcePasses(const Resource* resource, const ResourceFilter& filter, char resourceType)
{
    if (!resource)
        return false;
    if (resourceType != 0 && resource->type != resourceType)
        return false;
    return !filter || filter(*resource);
}

}  // namespace

void ZeroPeriodValues(int16_t count, double values[])
{
    for (int16_t i = 0; i <= count; ++i)
        values[i] = 0.0;
}

bool TaskValueWindow(const Task& task, int16_t kind, bool cumulative, DateTime& from, DateTime& to)
{
    switch (ValueKind::BaseKind(kind)) {
    case ValueKind::Baseline:
        from = task.baseStart;
        to = task.baseFinish;
        break;
    case ValueKind::WorkPerformed:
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
    default:
        from = task.schedStart;
        to = task.schedFinish;
        break;
    }
    if (from < 0)
        return false;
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
    if (cumulative && bounds[0] >= ws && we >= 0)
        values[0] += assignment.ValueInRange(kind, asUnits, 0, bounds[0]);
    for (int16_t i = 0; i < count; ++i)
        if (bounds[i + 1] >= ws && bounds[i] <= we)
            values[i + 1] += assignment.ValueInRange(kind, asUnits, bounds[i], bounds[i + 1]);
}

void AddAssignmentTimePhased(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                             const Assignment& assignment, bool cumulative)
{
    if (count < 1 || !assignment.task ||
        !assignment.task->DatesOverlap(ValueKind::BaseKind(kind), cumulative, bounds[0], bounds[count]))
        return;
    SumTarget target(count, values, cumulative);
    AddAssignmentPeriodValues(kind, asUnits, count, bounds, target.Values(), assignment, cumulative);
    target.Finish();
}

void SumTimePhasedOfTask(int16_t kind, bool asUnits, int16_t count, const DateTime bounds[], double values[],
                         const Task& task, const ResourceFilter& resourceFilter, bool cumulative, char resourceType)
{
    if (count < 1 || !task.DatesOverlap(ValueKind::BaseKind(kind), cumulative, bounds[0], bounds[count]))
        return;
    SumTarget target(count, values, cumulative);
    for (const TaskAssignment* each = task.FirstRealAssignment(); each; each = each->nextAssignment) {
        const Assignment* assignment = dynamic_cast<const Assignment*>(each);
        if (!assignment || !ResourcePasses(assignment->resource, resourceFilter, resourceType))
            continue;
        AddAssignmentPeriodValues(kind, asUnits, count, bounds, target.Values(), *assignment, cumulative);
    }
    target.Finish();
}
