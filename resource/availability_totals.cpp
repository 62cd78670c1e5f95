// The time-phased availability of the shared table's resources.
#include "resource/period_sum_target.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource/time_phased_totals.h"

// Sums the availability of the resources that pass the filter into count periods, so bounds must
// hold count + 1 dates. Each date is clamped to [from, to], which leaves a period wholly outside
// with an empty range. When cumulative, slot 0 takes what lies between from and the first bound;
// Finish must come after the last sum.
void SumAvailabilityTimePhased(bool asUnits, int16_t count, const DateTime bounds[], double values[],
                               ResourceFilter resourceFilter, bool cumulative, DateTime from, DateTime to)
{
    const ResourceTable* table = ResourceTable::Global();
    if (count < 1 || !table)
        return;
    auto clamp = [&](DateTime d) { return d < from ? from : (d > to ? to : d); };
    PeriodSumTarget target(count, values, cumulative);
    double* out = target.Values();
    for (const Resource* r = table->FirstInList(); r; r = r->NextInList()) {
        if (!PassesFilter(resourceFilter, *r))
            continue;
        if (cumulative)
            out[0] += r->AvailabilityInRange(asUnits, from, clamp(bounds[0]), false);
        for (int16_t i = 0; i < count; ++i)
            out[i + 1] += r->AvailabilityInRange(asUnits, clamp(bounds[i]), clamp(bounds[i + 1]), false);
    }
    target.Finish();
}
