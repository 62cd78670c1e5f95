// The numbers a graph shows: per item one value per period of the time axis, summed over the
// tasks and assignments that pass the item's filters, converted into the display unit; and the
// largest of them over the range the vertical scale covers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "gantt/counted_projects.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_value_axis.h"
#include "gantt/time_axis.h"
#include "model/project.h"
#include "model/project_list.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "resource/time_phased_totals.h"

namespace {

constexpr int32_t kPeriodsPerSlice = 30;
// More slices than the boundaries a time axis ever lists: a range that would need them ends.
constexpr int32_t kMostSlices = kMostBoundaries / (kPeriodsPerSlice - 1) + 2;
constexpr double kLeastMaximum = 0.1;

// Whether no resource counted by time passes the filter (a filter that passes none counts too).
bool NoTimeBasedResourceMatches(Filter* filter)
{
    const ResourceTable* table = ResourceTable::Global();
    if (!table)
        return true;
    for (const Resource* r = table->FirstInList(); r; r = r->NextInList())
        if (!r->IsUnitBased() && PassesFilter(filter, *r))
            return false;
    return true;
}

// The earliest start and the latest finish of the projects counted.
void CountedProjectsSpan(bool allProjects, DateTime& earliestStart, DateTime& latestFinish)
{
    earliestStart = std::numeric_limits<DateTime>::max();
    latestFinish = 0;
    ForEachCountedProject(allProjects, [&](const Project& p) {
        earliestStart = std::min(earliestStart, p.startDate);
        latestFinish = std::max(latestFinish, p.finishDate);
    });
}

bool ProjectActive()
{
    const ProjectList* list = OpenProjects();
    return list && list->active;
}

}  // namespace

void GraphItem::CollectValues(const DateTime bounds[], double values[], bool asUnits, bool cumulative, int16_t count,
                              bool allProjects) const
{
    if (count < 0)
        return;
    std::fill(values, values + count + 1, 0.0);
    if (count < 1)
        return;
    if (valueKind >= graph_value_kinds::Effort && valueKind <= graph_value_kinds::Actual) {
        SumTimePhasedAllTasks(valueKind, asUnits, count, bounds, values, resourceFilter.filter, taskFilter.filter,
                              cumulative, allProjects);
    } else if (valueKind == graph_value_kinds::Availability && ProjectActive()) {
        DateTime from = 0;
        DateTime to = 0;
        CountedProjectsSpan(allProjects, from, to);
        SumAvailabilityTimePhased(asUnits, count, bounds, values, resourceFilter.filter, cumulative, from, to);
    }
}

void GraphDefinition::UpdateUnitFlag()
{
    run.allUnitBased = true;
    for (const GraphItem& item : items)
        if (!NoTimeBasedResourceMatches(item.resourceFilter.filter)) {
            run.allUnitBased = false;
            return;
        }
}

double GraphDefinition::MaxValue(const TimeAxis& axis, DateTime from, DateTime to, const GraphChartOptions& options)
{
    if (!ProjectActive())
        return kLeastMaximum;
    double overall = 0;
    double stacked[kPeriodsPerSlice + 1] = {};
    DateTime bounds[kPeriodsPerSlice + 1];
    int32_t xs[kPeriodsPerSlice + 1];
    double values[kPeriodsPerSlice + 1];
    const bool isStacked = barStyle == GraphBarStyle::Stacked;
    DateTime cur = from;
    for (int32_t slice = 0; cur < to && slice < kMostSlices; ++slice) {
        if (isStacked)
            std::fill(std::begin(stacked), std::end(stacked), 0.0);
        const int32_t n = axis.Boundaries(cur, to, kPeriodsPerSlice, bounds, xs);
        for (GraphItem& item : items) {
            if (cur == from)
                item.maximum = -9999;
            item.CollectValues(bounds, values, units != 0, cumulative != 0, int16_t(n), options.allProjects);
            for (int32_t i = 1; i <= n; ++i) {
                if (isStacked && item.type == GraphItemType::Bar)
                    stacked[i] += values[i];
                if (values[i] >= item.maximum)
                    item.maximum = values[i];
            }
            overall = std::max(overall, item.maximum);
        }
        if (isStacked)
            for (int32_t i = 1; i <= n; ++i)
                overall = std::max(overall, stacked[i]);
        // The next slice starts with this one's last period again; a calendar that cannot move
        // on (no working time, the end of the dates) ends the walk.
        if (n < 1 || bounds[n - 1] <= cur)
            break;
        cur = bounds[n - 1];
    }
    return std::max(kLeastMaximum, ToDisplayUnits(overall, options));
}

void GraphDefinition::ComputeScale(const TimeAxis& axis, GraphValueAxis& valueAxis, DateTime from, DateTime to,
                                   const GraphChartOptions& options)
{
    run.minimum = 0;
    UpdateUnitFlag();
    run.rangeFrom = from;
    run.rangeTo = to;
    const double largest = MaxValue(axis, from, to, options);
    run.maximum = valueAxis.SetRange(0, largest);
}

int16_t GraphDefinition::ValueToY(double value) const
{
    const double span = run.maximum - run.minimum;
    if (!(span != 0) || !std::isfinite(span))
        return run.plotBottom;
    const double y = std::trunc(run.plotBottom + double(run.plotTop - run.plotBottom) * (value - run.minimum) / span);
    return int16_t(std::clamp(y, -32768.0, 32767.0));
}

int16_t GraphDefinition::ModelValueToY(double value, const GraphChartOptions& options) const
{
    return ValueToY(ToDisplayUnits(value, options));
}
