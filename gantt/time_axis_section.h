// The "Calendar Bar" section of the settings file: the time-axis settings in the text form of
// preference files and in the binary form of the start-up settings file.
//
// Binary form: the section id 2500 (16-bit), the record's 199-byte block (the band table of
// 3 bands x 7 scales at band x 42 + scale x 6, each format, unit and interval as int16; the
// grid spacing of the 7 scales as doubles at 126; StartYearOn at 182, StartWeekOn at 184,
// ReferenceDate at 186, use overtime at 190, CalScale at 191, date-line mode at 193 and the
// date-line date at 195), the calendar's name as a String and the font in its binary form.
//
// A value out of its range (a scale, week start or fiscal start, a band's unit, label code or
// interval, a grid spacing, a date-line mode) takes its default; the rest still reads.
#pragma once

#include <cstdint>

#include "gantt/services/time_axis_settings.h"

class SettingsFile;

inline constexpr uint16_t kTimeAxisSectionId = 2500;
inline constexpr int16_t kTimeAxisBlockBytes = 199;

// Text form: false, changing nothing, when the file has no such section. Binary form: false
// when the first word is not the section's id (nothing changes) or a later step failed (what
// was read before it stays).
[[nodiscard]] bool ReadTimeAxisSettings(TimeAxisSettings& settings, SettingsFile& file, bool binary);
// Writing makes the font when the record has none yet. False when a write failed.
[[nodiscard]] bool WriteTimeAxisSettings(TimeAxisSettings& settings, SettingsFile& file, bool binary);

// Puts every stored value that is out of its range back to its default.
void KeepTimeAxisSettingsInRange(TimeAxisSettings& settings);

// The unit words of the settings keys, "Hour" to "Year"; empty for another unit.
const char* TimeUnitWord(int16_t unit);
