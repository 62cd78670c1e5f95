// The Gantt format dialogs the main frame opens for the menu commands Labeling Format (264),
// Summarization Format (265) and Project Overview Format (266), over the tasks the task sheet
// marked. The Gantt chart's library fills the entry (InstallGanttServices); until it does, the
// entry answers false and the commands are not available.
#pragma once

#include "core/services/service_entry.h"

#include <cstdint>

class ChangeNode;
class Window;

struct GanttFormatServices {
    // Runs the command's dialog modally; false for a command that is not one of the three.
    bool (*runFormatDialog)(uint16_t command, ::Window* owner, ChangeNode* parentNode) = kNullEntry;
};

inline GanttFormatServices& GetGanttFormatServices()
{
    static GanttFormatServices services;
    return services;
}
