// The two stored forms of one bar or symbol style under its key of the "Gantt Chart" section:
// in the binary form 6 bytes (type or shape, outline, colour as int16, little-endian); in the
// text form a list of the three numbers. A value out of its range takes the kind's default.
#pragma once

#include <cstdint>
#include <string>

#include "gantt/services/gantt_preferences.h"

class DiskFile;
class SettingsFile;

inline constexpr int16_t kStyleRecordBytes = 6;

// Binary: stores the three values only (the brushes or the pen are derived on first use).
[[nodiscard]] bool ReadBarStyle(DiskFile& file, BarStyle& style, const BarStyle& fallback);
[[nodiscard]] bool ReadSymbolStyle(DiskFile& file, SymbolStyle& style, const SymbolStyle& fallback);
[[nodiscard]] bool WriteBarStyle(DiskFile& file, const BarStyle& style);
[[nodiscard]] bool WriteSymbolStyle(DiskFile& file, const SymbolStyle& style);

// Text: a list of fewer than three numbers, or one that does not read, leaves the style as it
// was; otherwise the values go through the setters, so the style is derived again.
bool GetBarStyle(const SettingsFile& file, const char* key, BarStyle& style, const BarStyle& fallback);
bool GetSymbolStyle(const SettingsFile& file, const char* key, SymbolStyle& style, const SymbolStyle& fallback);
[[nodiscard]] bool PutBarStyle(SettingsFile& file, const char* key, const BarStyle& style);
[[nodiscard]] bool PutSymbolStyle(SettingsFile& file, const char* key, const SymbolStyle& style);

// The values a style may hold: every value out of its range takes the fallback's.
BarStyle BarStyleInRange(int16_t type, int16_t outline, int16_t colour, const BarStyle& fallback);
SymbolStyle SymbolStyleInRange(int16_t shape, int16_t outline, int16_t colour, const SymbolStyle& fallback);

// A list item of a settings value as a 16-bit integer: the whole text a decimal number in range.
bool ParseSettingsShort(const std::string& text, int16_t& value);
