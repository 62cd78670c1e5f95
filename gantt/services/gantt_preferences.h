// The Gantt chart's preferences as the lower folders read them: the pooled fonts of the
// sorted chart (0) and of the outline levels 1 to 10. The Gantt chart owns the run's record
// and registers it at start-up; until then (and in tests) a default record stands in.
#pragma once

#include <array>
#include <cstdint>

class FontEntry;

struct GanttPreferences {
    // The Gantt view carries a graph below the chart ("ShowGraph").
    uint8_t showGraph = 0;
    // Rows of every open project instead of the active project's ("AllProjects").
    uint8_t allProjects = 0;
    // The share of the Gantt view's width the chart takes, right of the divider ("GanttWidth").
    double ganttWidth = 0.67;

    static constexpr int16_t kFontCount = 11;
    // Made on first use (see draw/gantt_fonts.h); the Font Selection dialog stores new entries.
    std::array<FontEntry*, kFontCount> fonts{};
};

namespace gantt_services_detail {
inline GanttPreferences defaultGanttPreferences;
inline GanttPreferences* registeredGanttPreferences = nullptr;
}  // namespace gantt_services_detail

inline GanttPreferences& GetGanttPreferences()
{
    using namespace gantt_services_detail;
    return registeredGanttPreferences ? *registeredGanttPreferences : defaultGanttPreferences;
}

// The owner registers its record at start-up and null at shut-down.
inline void RegisterGanttPreferences(GanttPreferences* preferences)
{
    gantt_services_detail::registeredGanttPreferences = preferences;
}
