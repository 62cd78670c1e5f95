// What the Gantt chart adds to the run's start-up and shut-down of its two records: the
// frame's start-up table makes the time-axis settings and the Gantt preferences and calls
// these hooks right after making each and right before destroying it. The Gantt chart fills
// them (InstallGanttServices, gantt/gantt_startup.cpp) before the table runs; until then each hook
// does nothing (its default), so a record then keeps the defaults of its type.
#pragma once

#include "core/services/service_entry.h"

struct GanttPreferences;
struct GraphViewPreferences;
struct TimeAxisSettings;

struct GanttServices {
    void (*timeAxisSettingsMade)(TimeAxisSettings& settings) = kNullEntry;
    void (*timeAxisSettingsGoing)(TimeAxisSettings& settings) = kNullEntry;
    void (*ganttPreferencesMade)(GanttPreferences& preferences) = kNullEntry;
    void (*ganttPreferencesGoing)(GanttPreferences& preferences) = kNullEntry;
    void (*graphViewPreferencesMade)(GraphViewPreferences& preferences) = kNullEntry;
    void (*graphViewPreferencesGoing)(GraphViewPreferences& preferences) = kNullEntry;
    // The graph list with its library, made after the filter lists and destroyed before them.
    void (*createGraphList)() = kNullEntry;
    void (*destroyGraphList)() = kNullEntry;
    // Makes the graph of that name (ASCII letter case ignored) the selected one; false when
    // the list has none of that name.
    bool (*selectGraphByName)(const char* name) = kNullEntry;
    // The Graphs command (526): the Graphs dialog on the main frame.
    void (*showGraphsDialog)() = kNullEntry;
};

inline GanttServices& GetGanttServices()
{
    static GanttServices services;
    return services;
}

// Defined by the Gantt chart's library: fills the hooks above. The program calls it once
// before its start-up table runs.
void InstallGanttServices();
