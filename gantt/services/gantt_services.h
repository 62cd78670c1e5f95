// What the Gantt chart adds to the run's start-up and shut-down of its two records: the
// frame's start-up table makes the time-axis settings and the Gantt preferences and calls
// these hooks right after making each and right before destroying it. The Gantt chart fills
// them (InstallGanttServices, gantt/gantt_startup.cpp) before the table runs; unset hooks are
// skipped, so a record then keeps the defaults of its type.
#pragma once

struct GanttPreferences;
struct GraphViewPreferences;
struct TimeAxisSettings;

struct GanttServices {
    void (*timeAxisSettingsMade)(TimeAxisSettings& settings) = nullptr;
    void (*timeAxisSettingsGoing)(TimeAxisSettings& settings) = nullptr;
    void (*ganttPreferencesMade)(GanttPreferences& preferences) = nullptr;
    void (*ganttPreferencesGoing)(GanttPreferences& preferences) = nullptr;
    void (*graphViewPreferencesMade)(GraphViewPreferences& preferences) = nullptr;
    void (*graphViewPreferencesGoing)(GraphViewPreferences& preferences) = nullptr;
    // The graph list with its library, made after the filter lists and destroyed before them.
    void (*createGraphList)() = nullptr;
    void (*destroyGraphList)() = nullptr;
    // Makes the graph of that name (ASCII letter case ignored) the selected one; false when
    // the list has none of that name.
    bool (*selectGraphByName)(const char* name) = nullptr;
    // The Graphs command (526): the Graphs dialog on the main frame.
    void (*showGraphsDialog)() = nullptr;
};

inline GanttServices& GetGanttServices()
{
    static GanttServices services;
    return services;
}

// Defined by the Gantt chart's library: fills the hooks above. The program calls it once
// before its start-up table runs.
void InstallGanttServices();
