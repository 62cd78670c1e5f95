// The display unit of a graph's values: model units count working minutes, shown in the chart's
// unit; values of resources counted per unit and costs are shown as they are.
#include "calendar/duration_text.h"
#include "gantt/graph_definition.h"

int16_t GraphDefinition::DisplayUnit(const GraphChartOptions& options) const
{
    return run.allUnitBased ? kGraphPlainUnits : options.displayUnit;
}

double GraphDefinition::ToDisplayUnits(double value, const GraphChartOptions& options) const
{
    const int16_t unit = DisplayUnit(options);
    if (!units || unit == kGraphPlainUnits)
        return value;
    const int32_t minutes = MinutesPerDurationUnit(unit);
    return minutes > 0 ? value / double(minutes) : value;
}
