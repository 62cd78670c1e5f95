#include "resource/project_value_totals.h"

#include "model/project.h"
#include "resource/assignment.h"
#include "resource/distribution.h"
#include "resource/services/resource_services.h"
#include "resource/time_phased_totals.h"

namespace {

constexpr DateTime kOpenEnd = 0x7FFFFFFF;

// A distribution counts once it holds work or cost: one empty segment is an unspread one,
// and its start says nothing about the time axis.
void WidenBy(const Distribution& distribution, int32_t& earliest, int32_t& latest)
{
    if (distribution.IsUnspread())
        return;
    const DateTime start = distribution.SegmentStart(distribution.First());
    const DateTime end = distribution.SegmentEnd(distribution.Last());
    if (start >= 0 && start < earliest)
        earliest = start;
    if (end > latest)
        latest = end;
}

}  // namespace

void WidenToDistributions(const TaskAssignment& each, int32_t& earliest, int32_t& latest)
{
    const auto* assignment = AsResourceAssignment(&each);
    if (!assignment)
        return;
    WidenBy(assignment->baseline, earliest, latest);
    WidenBy(assignment->workPerformed, earliest, latest);
}

double ProjectValueTotal(const Project& project, int16_t kind, bool asUnits)
{
    const DateTime bounds[2] = {0, kOpenEnd};
    double values[2] = {0.0, 0.0};
    // No filter on either side: every task and every resource passes.
    SumTimePhasedOfProject(kind, asUnits, 1, bounds, values, project, TaskFilter(), ResourceFilter(), false, 0);
    return values[1];
}

void RegisterProjectValueTotals()
{
    ResourceServices& services = GetResourceServices();
    services.widenToDistributions = WidenToDistributions;
    services.projectValueTotal = ProjectValueTotal;
}
