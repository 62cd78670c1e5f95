#include "gantt/starter_graphs.h"

#include "draw/color_choice.h"
#include "filters/services/filter_services.h"
#include "gantt/graph_list.h"

#include <initializer_list>
#include <string>

namespace {

constexpr const char* kCurrentResourceFilterName = "Current Resource";

struct StarterItem {
    const char* name;
    int16_t valueKind;
    GraphItemType type;
    int16_t colour;
    // A bar's fill pattern, a line's line style.
    int16_t pattern;
    // The resource filter: "All Resources" when null.
    const char* resourceFilter = nullptr;
};

struct StarterGraph {
    const char* name;
    const char* note;
    bool units;
    bool cumulative;
    GraphBarStyle barStyle;
    std::initializer_list<StarterItem> items;
};

const StarterGraph kStarterGraphs[] = {
    // The load of the current resource against what it has available: the graph the
    // overallocation search walks.
    {"Resource Loading",
     "Work of the current resource against its availability",
     true,
     false,
     GraphBarStyle::SideBySide,
     {
         {"Work", graph_value_kinds::Effort, GraphItemType::Bar, kColorBlue, kPatternSolid, kCurrentResourceFilterName},
         {"Available", graph_value_kinds::Availability, GraphItemType::Line, kColorRed, kLineThick,
          kCurrentResourceFilterName},
     }},
    // Planned against baseline work of every resource, period by period.
    {"Work by Period",
     "Scheduled and baseline work of all resources",
     true,
     false,
     GraphBarStyle::SideBySide,
     {
         {"Scheduled", graph_value_kinds::Effort, GraphItemType::Bar, kColorBlue, kPatternSolid},
         {"Baseline", graph_value_kinds::Baseline, GraphItemType::Bar, kColorCyan, kPatternDiagonal1},
     }},
    // The earned-value curves: budgeted cost of work scheduled (baseline) and performed, actual
    // cost of work performed, and the scheduled cost.
    {"Earned Value",
     "Cumulative BCWS, BCWP, ACWP and scheduled cost",
     false,
     true,
     GraphBarStyle::SideBySide,
     {
         {"BCWS", graph_value_kinds::Baseline, GraphItemType::Line, kColorBlue, kLineSolid},
         {"BCWP", graph_value_kinds::WorkPerformed, GraphItemType::Line, kColorGreen, kLineThick},
         {"ACWP", graph_value_kinds::Actual, GraphItemType::Line, kColorRed, kLineSolid},
         {"Scheduled", graph_value_kinds::Effort, GraphItemType::Line, kColorMagenta, kLineDashed},
     }},
};

}  // namespace

void AddStarterGraphs(GraphList& list)
{
    for (const StarterGraph& starter : kStarterGraphs) {
        if (list.FindByName(starter.name))
            continue;
        GraphDefinition& graph = list.Append(starter.name);
        graph.note = starter.note;
        graph.units = starter.units ? 1 : 0;
        graph.cumulative = starter.cumulative ? 1 : 0;
        graph.barStyle = starter.barStyle;
        for (const StarterItem& starterItem : starter.items) {
            GraphItem item;
            item.customName = starterItem.name;
            item.valueKind = starterItem.valueKind;
            item.type = starterItem.type;
            item.colour = starterItem.colour;
            item.pattern = starterItem.pattern;
            // (The built-in filter the filter layer always holds.)
            if (starterItem.resourceFilter)
                item.resourceFilter =
                    GraphFilterRef::Named(GetFilterServices().resourceFilters, starterItem.resourceFilter);
            graph.items.push_back(item);
        }
    }
}
