// The graph view's display options, one application-wide record kept in section "Graph" of
// the settings file, and the share of the Gantt-and-graph view's height its graph takes, kept
// for the whole run but in no file. Plain types: the frame makes them at start-up, the graph
// view and the report writer read them.
#pragma once

#include <cstdint>

struct GraphViewPreferences {
    // Units values are shown in: 0 minutes, 1 hours, 2 days, 3 weeks, 4 months.
    static constexpr int16_t kDefaultDisplayUnit = 2;
    static constexpr int16_t kMostDisplayUnit = 4;

    uint8_t showVerticalGrid = 1;
    uint8_t showHorizontalGrid = 1;
    // 1: every open project counts; 0: the active project only.
    uint8_t allProjects = 0;
    uint8_t showLegend = 1;
    // Kept and stored; nothing is drawn by it.
    uint8_t showDateLine = 0;
    // 1: the vertical scale fits the window shown; 0: the whole graph.
    uint8_t fitToWindow = 1;
    int16_t displayUnit = kDefaultDisplayUnit;
};

// The Gantt-and-graph view's dividers: the second share is the graph's part of the height; the
// first is kept beside it unused.
struct GanttGraphRatios {
    static constexpr double kStartShare = 0.3;
    double first = kStartShare;
    double graphShare = kStartShare;
};

namespace graph_view_services_detail {
inline GraphViewPreferences defaultGraphViewPreferences;
inline GraphViewPreferences* registeredGraphViewPreferences = nullptr;
inline GanttGraphRatios defaultGanttGraphRatios;
inline GanttGraphRatios* registeredGanttGraphRatios = nullptr;
}  // namespace graph_view_services_detail

inline GraphViewPreferences& GetGraphViewPreferences()
{
    using namespace graph_view_services_detail;
    return registeredGraphViewPreferences ? *registeredGraphViewPreferences : defaultGraphViewPreferences;
}

// The owner registers its record at start-up and null at shut-down.
inline void RegisterGraphViewPreferences(GraphViewPreferences* preferences)
{
    graph_view_services_detail::registeredGraphViewPreferences = preferences;
}

inline GanttGraphRatios& GetGanttGraphRatios()
{
    using namespace graph_view_services_detail;
    return registeredGanttGraphRatios ? *registeredGanttGraphRatios : defaultGanttGraphRatios;
}

inline void RegisterGanttGraphRatios(GanttGraphRatios* ratios)
{
    graph_view_services_detail::registeredGanttGraphRatios = ratios;
}
