// The "Gantt Chart" section of the settings file: the Gantt preferences in the text form of
// preference files and in the binary form of the start-up settings file.
//
// Binary form: the section id 2000 (16-bit); a 39-byte block (the eleven flags, the start
// index as int32, the overview line count and its four label fields as int16, all projects,
// full summary, graph all projects, the graph scale as int16, graph fit to window, the chart
// width share as a double); the 11 bar styles and the 23 symbol styles, 6 bytes each; the 11
// row fonts in the binary font form.
//
// A value out of its range (an overview line count above 5, a label field below -1, a graph
// scale other than 0-4, a width share outside 0-1, a style's type, shape, outline or colour)
// takes its default; the rest still reads.
#pragma once

#include <cstdint>

#include "gantt/services/gantt_preferences.h"

class SettingsFile;

inline constexpr uint16_t kGanttChartSectionId = 2000;
inline constexpr int16_t kGanttPreferencesBlockBytes = 39;

// Text form: false, changing nothing, without the section; absent keys and values that do not
// read leave their fields. Binary form: false on another first word (nothing changes) or a
// short read (what was read before it stays).
[[nodiscard]] bool ReadGanttPreferences(GanttPreferences& preferences, SettingsFile& file, bool binary);
// Writing first makes every row font that was never used. False when a write failed.
[[nodiscard]] bool WriteGanttPreferences(GanttPreferences& preferences, SettingsFile& file, bool binary);

// Puts every scalar field that is out of its range back to its default.
void KeepGanttPreferencesInRange(GanttPreferences& preferences);

// The row font of the slot (0-10); an empty slot is first given the default face at 8 points.
FontEntry* RowFont(GanttPreferences& preferences, int16_t slot);

// Gives back every bar style's brush use (before the record goes).
void ReleaseGanttStyles(GanttPreferences& preferences);
