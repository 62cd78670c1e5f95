/*
 * Converts the global preferences record to and from its fixed-size binary form and its keyed text
 * form. Both readers finish with KeepUsableGlobalPreferences, so the same limits hold whichever
 * form a value came from. The binary reader works on a copy and replaces the record only at the
 * end, while the text reader updates it in place, key by key. The writers store the values as they
 * are, without checking the limits.
 */
#include "frame/global_preferences_record.h"

#include "core/byte_stream.h"
#include "files/settings_file.h"
#include "frame/little_endian_fields.h"
#include "frame/services/frame_services.h"

namespace {

// These keys are shared by the text reader and writer. If one is renamed, files already written no
// longer supply that field, and it silently keeps its current value.
constexpr const char* kDateFormatKey = "DateFormat";
constexpr const char* kTimeFormatKey = "TimeFormat";
constexpr const char* kTimeWithDateKey = "Time With Date";
constexpr const char* kCumulateParentsKey = "Cumulate Parents";
constexpr const char* kWorkPerDayKey = "Work Per Day";
constexpr const char* kWorkPerWeekKey = "Work Per Week";
constexpr const char* kWorkPerMonthKey = "Work Per Month";
constexpr const char* kDefaultTimeScaleKey = "Default Time Scale";
constexpr const char* kLockProjectsKey = "Lock Projects";

// The longest working day, week and month in minutes: a whole day, week and 31-day month.
constexpr int32_t kLongestDay = 1440;
constexpr int32_t kLongestWeek = 10080;
constexpr int32_t kLongestMonth = 44640;
constexpr int16_t kFirstTimeScale = 1;  // hours
constexpr int16_t kLastTimeScale = 4;   // months

// Both limits are included. For the working day 1 and 1440 are kept, while 0 and 1441 give the
// fallback. The value is replaced, not moved to the nearest limit.
template <class T>
void KeepWithin(T& value, T lowest, T highest, T fallback)
{
    if (value < lowest || value > highest)
        value = fallback;
}

// The record holds flags as bytes but the file gives a bool, so the value passes through a local;
// the field changes only when the key is found.
void GetFlag(const SettingsFile& file, const char* key, uint8_t& field)
{
    bool value = false;
    if (file.GetFlagNamed(key, value))
        field = value ? 1 : 0;
}

}  // namespace

// The defaults come from a freshly constructed record. Each field is judged alone, so a day longer
// than the week is not noticed, and the flag bytes are not checked because any nonzero value
// counts as set.
void KeepUsableGlobalPreferences(GlobalPreferences& preferences)
{
    const GlobalPreferences defaults;
    KeepWithin(preferences.dateFormat, kDateMonthDayYear, kDateYearMonthDay, defaults.dateFormat);
    KeepWithin(preferences.timeFormat, kTime12Hour, kTime24HourWithH, defaults.timeFormat);
    KeepWithin(preferences.defaultTimeScale, kFirstTimeScale, kLastTimeScale, defaults.defaultTimeScale);
    KeepWithin(preferences.workPerDay, int32_t(1), kLongestDay, defaults.workPerDay);
    KeepWithin(preferences.workPerWeek, int32_t(1), kLongestWeek, defaults.workPerWeek);
    KeepWithin(preferences.workPerMonth, int32_t(1), kLongestMonth, defaults.workPerMonth);
}

bool ReadGlobalPreferences(ByteStream& file, GlobalPreferences& preferences)
{
    uint8_t bytes[kGlobalPreferencesBytes] = {};
    if (!ReadExactBytes(file, bytes, kGlobalPreferencesBytes))
        return false;
    LittleEndianReader in(bytes);
    // Starting from the current record keeps any member that the binary form does not carry.
    GlobalPreferences read = preferences;
    // The order and widths must match the writer: 2 + 2 + 1 + 1 + 4 + 4 + 4 + 2 + 1 = 21 bytes,
    // which is kGlobalPreferencesBytes.
    read.dateFormat = in.Short();
    read.timeFormat = in.Short();
    read.timeWithDate = in.Byte();
    read.cumulateParents = in.Byte();
    read.workPerDay = in.Long();
    read.workPerWeek = in.Long();
    read.workPerMonth = in.Long();
    read.defaultTimeScale = in.Short();
    read.lockProjects = in.Byte();
    KeepUsableGlobalPreferences(read);
    preferences = read;
    return true;
}

bool WriteGlobalPreferences(ByteStream& file, const GlobalPreferences& preferences)
{
    uint8_t bytes[kGlobalPreferencesBytes] = {};
    LittleEndianWriter out(bytes);
    out.Short(preferences.dateFormat);
    out.Short(preferences.timeFormat);
    out.Byte(preferences.timeWithDate);
    out.Byte(preferences.cumulateParents);
    out.Long(preferences.workPerDay);
    out.Long(preferences.workPerWeek);
    out.Long(preferences.workPerMonth);
    out.Short(preferences.defaultTimeScale);
    out.Byte(preferences.lockProjects);
    return WriteExactBytes(file, bytes, kGlobalPreferencesBytes);
}

bool ReadGlobalPreferences(const SettingsFile& file, GlobalPreferences& preferences)
{
    // The results are not needed, because a key that is not found leaves its field unchanged.
    file.GetShortNamed(kDateFormatKey, preferences.dateFormat);
    file.GetShortNamed(kTimeFormatKey, preferences.timeFormat);
    GetFlag(file, kTimeWithDateKey, preferences.timeWithDate);
    GetFlag(file, kCumulateParentsKey, preferences.cumulateParents);
    file.GetLongNamed(kWorkPerDayKey, preferences.workPerDay);
    file.GetLongNamed(kWorkPerWeekKey, preferences.workPerWeek);
    file.GetLongNamed(kWorkPerMonthKey, preferences.workPerMonth);
    file.GetShortNamed(kDefaultTimeScaleKey, preferences.defaultTimeScale);
    GetFlag(file, kLockProjectsKey, preferences.lockProjects);
    // Runs over the whole record, so an unusable value that was there before the read is also
    // replaced, even if its key is absent.
    KeepUsableGlobalPreferences(preferences);
    return true;
}

bool WriteGlobalPreferences(SettingsFile& file, const GlobalPreferences& preferences)
{
    // The chain stops at the first key that cannot be written; the keys before it have already
    // been put into the file. Flags are reduced to true or false, so a byte of 2 comes back from
    // the text form as 1.
    return file.PutShortNamed(kDateFormatKey, preferences.dateFormat) &&
           file.PutShortNamed(kTimeFormatKey, preferences.timeFormat) &&
           file.PutFlagNamed(kTimeWithDateKey, preferences.timeWithDate != 0) &&
           file.PutFlagNamed(kCumulateParentsKey, preferences.cumulateParents != 0) &&
           file.PutLongNamed(kWorkPerDayKey, preferences.workPerDay) &&
           file.PutLongNamed(kWorkPerWeekKey, preferences.workPerWeek) &&
           file.PutLongNamed(kWorkPerMonthKey, preferences.workPerMonth) &&
           file.PutShortNamed(kDefaultTimeScaleKey, preferences.defaultTimeScale) &&
           file.PutFlagNamed(kLockProjectsKey, preferences.lockProjects != 0);
}
