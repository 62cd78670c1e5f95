// The stored forms of the global preferences, which travel inside the settings section
// "Global Preferences". Binary: 21 bytes, little-endian, in this order: date format (16-bit),
// time format (16-bit), time with date (byte), cumulate parents (byte), work per day, week
// and month (32-bit minutes each), default time scale (16-bit), lock projects (byte). Text:
// one key per field in the current section; a key that is absent leaves its field alone.
//
// A value read that the program cannot use (a date format, time format or time scale outside
// its table, a work length that is not positive or longer than its period) takes its default,
// so that nothing downstream indexes a table or divides with it.
#pragma once

#include <cstdint>

class ByteStream;
class SettingsFile;
struct GlobalPreferences;

inline constexpr uint16_t kGlobalPreferencesBytes = 21;

// Binary: all 21 bytes or nothing; false (and the record unchanged) on a short read.
[[nodiscard]] bool ReadGlobalPreferences(ByteStream& file, GlobalPreferences& preferences);
[[nodiscard]] bool WriteGlobalPreferences(ByteStream& file, const GlobalPreferences& preferences);
// Text, in the current section of the file; true.
[[nodiscard]] bool ReadGlobalPreferences(const SettingsFile& file, GlobalPreferences& preferences);
[[nodiscard]] bool WriteGlobalPreferences(SettingsFile& file, const GlobalPreferences& preferences);

// Puts every field the program cannot use back to its default.
void KeepUsableGlobalPreferences(GlobalPreferences& preferences);
