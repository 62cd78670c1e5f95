// What the commands that can be recorded in a batch share with the batch list, apart from the
// hooks of frame_services.h: the recordings of the Set Active dialogs, the Print dialog and the
// selections of filters, graphs, reports, headers and footers; and what a played command needs
// of the layers above the frame (printing the current view, choosing a report, a page header
// or a page footer by name). The batch list fills the recorders at start-up; the print and
// report layers fill the rest. Until then a recorder records nothing and a player does nothing
// and answers false (printing then reports that it cannot print).
#pragma once

#include "core/services/service_entry.h"

#include <cstdint>

class ChangeNode;
class Window;

// Kinds of batch commands, as the batch file stores them (10 and 14 are not used).
namespace batch_kinds {
inline constexpr int16_t OpenProject = 0;
inline constexpr int16_t OpenTable = 1;
inline constexpr int16_t OpenUserPreferences = 2;
inline constexpr int16_t OpenCompanyPreferences = 3;
inline constexpr int16_t OpenReports = 4;
inline constexpr int16_t OpenGraphs = 5;
inline constexpr int16_t OpenFormulas = 6;
inline constexpr int16_t OpenFilters = 7;
inline constexpr int16_t OpenCalendars = 8;
inline constexpr int16_t OpenHeadersFooters = 9;
inline constexpr int16_t SetActiveTask = 11;
inline constexpr int16_t SetActiveResource = 12;
inline constexpr int16_t Print = 13;
inline constexpr int16_t SortTasks = 15;
inline constexpr int16_t SortResources = 16;
inline constexpr int16_t LevelResources = 17;
inline constexpr int16_t SelectTaskFilter = 18;
inline constexpr int16_t SelectResourceFilter = 19;
inline constexpr int16_t SelectGraph = 20;
inline constexpr int16_t SelectReport = 21;
inline constexpr int16_t SelectPageHeader = 22;
inline constexpr int16_t SelectPageFooter = 23;
}  // namespace batch_kinds

// What a Print command keeps: the view printed, the Gantt chart's ShowGraph preference, the
// page range and the two page-setup choices.
struct BatchPrintRecord {
    int16_t viewType = 0;
    uint8_t showGraph = 0;
    int16_t firstPage = 0;
    int16_t lastPage = 0;
    uint8_t printBlackGridlines = 0;
    uint8_t mapColorsToBlack = 0;
    bool operator==(const BatchPrintRecord&) const = default;
};

struct BatchServices {
    // ---- Recorders, filled by the batch list ----
    // The list tells of every command it keeps (change code 86) itself: callers broadcast nothing.
    // A Set Active Task (kind 11, the Task#) or Set Active Resource (kind 12, the Res#) command.
    void (*recordSetActive)(int16_t kind, int16_t number) = kNullEntry;
    // A Print command (kind 13) named by the string id.
    void (*recordPrint)(uint16_t nameId, const BatchPrintRecord& record) = kNullEntry;
    // A selection of a definition by name (kinds 18 to 23); false when the name is too long to
    // be recorded (a message has told the user so).
    bool (*recordSelect)(int16_t kind, const char* name) = kNullEntry;

    // ---- Players, filled by the layers above ----
    // Prints the current view on the default printer, the pages first to last, through the
    // printing dialog; false when nothing was printed (the printing layer said why).
    bool (*printCurrentView)(Window* owner, ChangeNode* parentNode, int16_t firstPage, int16_t lastPage) = kNullEntry;
    // Makes the report, page header or page footer of that name (ASCII letter case ignored)
    // the current one; false when none has the name.
    bool (*selectReport)(const char* name) = kNullEntry;
    bool (*selectPageHeader)(const char* name) = kNullEntry;
    bool (*selectPageFooter)(const char* name) = kNullEntry;
};

inline BatchServices& GetBatchServices()
{
    static BatchServices services;
    return services;
}
