// The dialogs the graph panes open on a double click. They are built above the graph panes,
// so the frame installs them here once they stand.
#pragma once

#include <cstdint>

class GraphDefinition;

// Unset, a double click does nothing. preferences: the Preferences dialog of a view type at a
// page; editGraph: Edit Graph on the selected graph, true when the graph was changed.
struct GraphDialogOpeners {
    void (*preferences)(int16_t viewType, int16_t page) = nullptr;
    bool (*editGraph)(GraphDefinition& graph) = nullptr;
};
GraphDialogOpeners& GetGraphDialogOpeners();
// Opens the Preferences dialog at the graph page of the Graphs view, or of the Gantt view for
// a graph under the Gantt chart.
void OpenGraphPreferences(bool inGanttView);
