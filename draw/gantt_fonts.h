// The pooled fonts of the Gantt preferences and of the time axis: each getter answers the
// slot's entry and makes it on first use as the default face (Gantt fonts 8 points regular,
// the time axis 8 points bold). A slot that holds an entry is known to the pool, so a printer
// change resolves it again.
#pragma once

#include <cstdint>

#include "gantt/services/gantt_preferences.h"
#include "gantt/services/time_axis_settings.h"

class FontEntry;
class FontPool;

// Index 0 is the sorted Gantt chart, 1 to 10 the outline levels; null for another index.
FontEntry* GanttFont(FontPool& pool, GanttPreferences& preferences, int16_t index);
void SetGanttFont(FontPool& pool, GanttPreferences& preferences, int16_t index, FontEntry* entry);

FontEntry* TimeAxisFont(FontPool& pool, TimeAxisSettings& settings);
void SetTimeAxisFont(FontPool& pool, TimeAxisSettings& settings, FontEntry* entry);

// The owner of a record calls these before it goes, so the pool forgets its slots.
void ForgetGanttFonts(FontPool& pool, GanttPreferences& preferences);
void ForgetTimeAxisFont(FontPool& pool, TimeAxisSettings& settings);
