// The "Graph" section of the settings file: the graph view preferences in the text form of
// preference files and in the binary form of the start-up settings file.
//
// Binary form: the section id 2551 (16-bit), then the 8-byte record: the grid, all-projects,
// legend, date-line and fit-to-window flags, a byte each, and the display unit as int16.
// Text form: the five flags and "Scale"; the fit-to-window flag is kept in the binary form only.
//
// A display unit outside 0-4 takes its default (the views index their unit names by it).
#pragma once

#include <cstdint>

#include "gantt/services/graph_view_preferences.h"

class SettingsFile;

inline constexpr uint16_t kGraphSectionId = 2551;
inline constexpr int16_t kGraphViewPreferencesBlockBytes = 8;

// Text form: false, changing nothing, without the section; an absent key or a value that does
// not read leaves its field. Binary form: false on another first word (nothing changes) or a
// short read (nothing changes).
[[nodiscard]] bool ReadGraphViewPreferences(GraphViewPreferences& preferences, SettingsFile& file, bool binary);
[[nodiscard]] bool WriteGraphViewPreferences(GraphViewPreferences& preferences, SettingsFile& file, bool binary);

// Start-up and shut-down of the record: it becomes the owner of its section, and stops being it.
void GraphViewPreferencesMade(GraphViewPreferences& preferences);
void GraphViewPreferencesGoing(GraphViewPreferences& preferences);
