/*
 * Moves the time-axis settings between memory and a settings file, either as a packed binary
 * record or as named text keys. The two public entry points pick the form, and each form has a
 * reader and a writer that must agree on order and key names. Both readers first take values as
 * the file holds them, then run one shared range check that puts unusable ones back to the
 * defaults. The calendar is stored by name and looked up again on reading, and the font goes
 * through the application's font pool.
 */
#include "gantt/time_axis_section.h"

#include <cmath>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/disk_file.h"
#include "core/string.h"
#include "draw/font_pool.h"
#include "draw/font_setting.h"
#include "draw/gantt_fonts.h"
#include "files/all_settings.h"
#include "files/settings_file.h"
#include "gantt/settings_font.h"
#include "gantt/stored_block.h"
#include "gantt/style_settings.h"
#include "gantt/time_scale_labels.h"

namespace {

// Indexed by unit minus TimeUnitHour, so the order must follow the unit values. The words are also
// part of the text keys: with a changed word, the keys in existing files would no longer be found.
constexpr const char* kUnitWords[] = {"Hour", "Day", "Week", "Month", "Quarter", "Year"};
// Both limits are inclusive: a spacing of 25.0 is kept, 25.5 goes back to the default.
constexpr double kLeastGridSpacing = 1.0;
constexpr double kMostGridSpacing = 25.0;

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Each field falls back on its own, so a band with a bad label code keeps its good unit and
// interval.
void KeepBandInRange(BandSpec& band, const BandSpec& fallback, int16_t scale)
{
    // Scale 0 is not used: whatever a file holds there is dropped.
    if (scale == 0) {
        band = fallback;
        return;
    }
    if (!IsTimeScaleFormatCode(band.format))
        band.format = fallback.format;
    // TimeUnitNone is accepted here because a band may be switched off, whereas the scale in use
    // must be a real unit from Hour to Year.
    if (!InRange(band.unit, TimeUnitHour, TimeUnitNone))
        band.unit = fallback.unit;
    // Only the lower end is checked; a large interval stays as read.
    if (band.interval < 1)
        band.interval = fallback.interval;
}

// Null when no library is registered, or the name is null or empty. A null calendar in the
// settings is valid and means the active project's calendar.
const Calendar* CalendarNamed(const char* name)
{
    CalendarLibrary* library = RegisteredCalendarLibrary();
    return library && name && *name ? library->Find(name) : nullptr;
}

std::string GridSpacingKey(int16_t scale) { return std::string("Gridspacing") + TimeUnitWord(scale); }

// Band 1 of the Day scale gives "CalBarForDay01". The "0" is a fixed character before the band
// number, not padding.
std::string BandKey(int16_t scale, int16_t band)
{
    return std::string("CalBarFor") + TimeUnitWord(scale) + "0" + std::to_string(band);
}

// ---- Binary form ----

std::vector<uint8_t> Block(const TimeAxisSettings& settings)
{
    StoredBlockWriter block;
    // Bands are the outer loop and scales the inner one, scale 0 included although it is unused,
    // because the offsets count on it. Band 1 at scale 2 starts at 1 x 42 + 2 x 6 = 54, with
    // format at 54, unit at 56 and interval at 58.
    for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band)
        for (int16_t scale = 0; scale < TimeAxisSettings::kScaleCount; ++scale) {
            const BandSpec& entry = settings.Band(band, scale);
            block.Short(entry.format);
            block.Short(entry.unit);
            block.Short(entry.interval);
        }
    for (const double spacing : settings.gridSpacing)
        block.Double(spacing);
    block.Short(settings.StartYearOn);
    block.Short(settings.StartWeekOn);
    block.Long(settings.ReferenceDate);
    block.Byte(settings.useOvertime);
    block.Short(settings.CalScale);
    block.Short(settings.dateLineMode);
    block.Long(settings.dateLineDate);
    return block.Bytes();
}

// Must take the fields in the order and widths Block writes them. The reader gets no length, so
// the caller has to supply a complete block.
void TakeBlock(TimeAxisSettings& settings, const uint8_t* bytes)
{
    StoredBlockReader block(bytes);
    for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band)
        for (int16_t scale = 0; scale < TimeAxisSettings::kScaleCount; ++scale) {
            BandSpec& entry = settings.Band(band, scale);
            entry.format = block.Short();
            entry.unit = block.Short();
            entry.interval = block.Short();
        }
    for (double& spacing : settings.gridSpacing)
        spacing = block.Double();
    settings.StartYearOn = block.Short();
    settings.StartWeekOn = block.Short();
    settings.ReferenceDate = block.Long();
    settings.useOvertime = block.Byte();
    settings.CalScale = block.Short();
    settings.dateLineMode = block.Short();
    settings.dateLineDate = block.Long();
    KeepTimeAxisSettingsInRange(settings);
}

bool ReadBinary(TimeAxisSettings& settings, SettingsFile& file)
{
    DiskFile& disk = file.File();
    if (!ReadSectionId(disk, kTimeAxisSectionId))
        return false;
    uint8_t bytes[kTimeAxisBlockBytes];
    // The whole block is read into a local buffer first, so a file that ends inside it leaves the
    // settings untouched.
    if (!disk.ReadExact(bytes, sizeof bytes))
        return false;
    TakeBlock(settings, bytes);
    String name;
    if (name.Read(disk) != kReadGood)
        return false;
    settings.calendar = CalendarNamed(name.Text());
    FontPool* pool = TheFontPool();
    if (!pool)
        return false;
    FontEntry* entry = nullptr;
    bool exact = false;
    if (ReadFontEntry(disk, *pool, entry, exact) != 0 || !entry)
        return false;
    // Reached only once the font was read completely; on an earlier failure the settings keep the
    // font they had.
    SetTimeAxisFont(*pool, settings, entry);
    return true;
}

bool WriteBinary(TimeAxisSettings& settings, SettingsFile& file)
{
    DiskFile& disk = file.File();
    const std::vector<uint8_t> block = Block(settings);
    String name(settings.calendar ? settings.calendar->Name() : "");
    FontPool* pool = TheFontPool();
    const FontEntry* font = pool ? TimeAxisFont(*pool, settings) : nullptr;
    // The && chain fixes the file order (id, block, calendar name, font) and stops at the first
    // failed write. ReadBinary relies on the same order.
    return WriteSectionId(disk, kTimeAxisSectionId) && disk.WriteExact(block.data(), uint32_t(block.size())) &&
           name.Write(disk) == kReadGood && WriteFontEntry(disk, font) == 0;
}

// ---- Text form ----

bool ReadText(TimeAxisSettings& settings, SettingsFile& file)
{
    if (!file.SelectSection(kTimeAxisSectionId))
        return false;
    file.GetShortNamed("StartYearOn", settings.StartYearOn);
    file.GetShortNamed("StartWeekOn", settings.StartWeekOn);
    // Read through a local bool because the setting is a byte holding 0 or 1; it changes only when
    // the flag was read.
    bool overtime = false;
    if (file.GetFlagNamed("Use Overtime", overtime))
        settings.useOvertime = overtime ? 1 : 0;
    file.GetShortNamed("CalScale", settings.CalScale);
    file.GetLongNamed("ReferenceDate", settings.ReferenceDate);
    // An absent, empty or unknown name puts the axis on the active project's calendar.
    String name;
    settings.calendar = file.GetStringNamed("Calendar", name) ? CalendarNamed(name.Text()) : nullptr;
    // Starts at TimeUnitHour because scale 0 has no unit word and so no key of its own.
    for (int16_t scale = TimeUnitHour; scale <= TimeUnitYear; ++scale) {
        file.GetDoubleNamed(GridSpacingKey(scale).c_str(), settings.gridSpacing[size_t(scale)]);
        for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band) {
            std::vector<std::string> items;
            int16_t count = 3;
            // A band whose list is absent or has fewer than three items is skipped whole and keeps
            // the values it had, rather than being filled in part.
            if (!file.GetListNamed(BandKey(scale, band).c_str(), items, count) || count < 3)
                continue;
            BandSpec& entry = settings.Band(band, scale);
            // The text list runs unit, format, interval, while the binary block runs format, unit,
            // interval. WriteText must keep this order.
            ParseSettingsShort(items[0], entry.unit);
            ParseSettingsShort(items[1], entry.format);
            ParseSettingsShort(items[2], entry.interval);
        }
    }
    // Runs after all keys are in, since the values parsed above are stored unchecked.
    KeepTimeAxisSettingsInRange(settings);
    if (FontPool* pool = TheFontPool()) {
        FontEntry* entry = nullptr;
        if (GetFontSetting(file, "Font", *pool, entry))
            SetTimeAxisFont(*pool, settings, entry);
    }
    return true;
}

bool WriteText(TimeAxisSettings& settings, SettingsFile& file)
{
    if (!file.SelectOrAddSection(kTimeAxisSectionId))
        return false;
    bool good = file.PutShortNamed("StartYearOn", settings.StartYearOn);
    // The Put call stands before "&& good" so that it still runs after an earlier failure: the
    // remaining keys are written and the result is false all the same.
    good = file.PutShortNamed("StartWeekOn", settings.StartWeekOn) && good;
    good = file.PutFlagNamed("Use Overtime", settings.useOvertime != 0) && good;
    good = file.PutShortNamed("CalScale", settings.CalScale) && good;
    good = file.PutLongNamed("ReferenceDate", settings.ReferenceDate) && good;
    good = file.PutStringNamed("Calendar", String(settings.calendar ? settings.calendar->Name() : "")) && good;
    for (int16_t scale = TimeUnitHour; scale <= TimeUnitYear; ++scale) {
        good = file.PutDoubleNamed(GridSpacingKey(scale).c_str(), settings.gridSpacing[size_t(scale)], 2) && good;
        for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band) {
            const BandSpec& entry = settings.Band(band, scale);
            const std::vector<std::string> items = {std::to_string(entry.unit), std::to_string(entry.format),
                                                    std::to_string(entry.interval)};
            good = file.PutListNamed(BandKey(scale, band).c_str(), items, 3) && good;
        }
    }
    if (FontPool* pool = TheFontPool())
        good = PutFontSetting(file, "Font", TimeAxisFont(*pool, settings)) && good;
    return good;
}

}  // namespace

const char* TimeUnitWord(int16_t unit)
{
    // The range test keeps the index inside the table; scale 0 and TimeUnitNone give the empty
    // word.
    return unit >= TimeUnitHour && unit <= TimeUnitYear ? kUnitWords[unit - TimeUnitHour] : "";
}

void KeepTimeAxisSettingsInRange(TimeAxisSettings& settings)
{
    // A freshly constructed record supplies the defaults, so they are defined in one place, with
    // the settings type. The reference date, the date-line date, the calendar and the font are not
    // looked at here.
    const TimeAxisSettings defaults;
    for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band)
        for (int16_t scale = 0; scale < TimeAxisSettings::kScaleCount; ++scale)
            KeepBandInRange(settings.Band(band, scale), defaults.Band(band, scale), scale);
    for (size_t scale = 0; scale < settings.gridSpacing.size(); ++scale) {
        double& spacing = settings.gridSpacing[scale];
        // Entry 0 always takes its default, like the bands of scale 0. The finite test rejects a
        // NaN or infinity that the eight raw bytes of a binary file may hold.
        const bool usable =
            scale > 0 && std::isfinite(spacing) && spacing >= kLeastGridSpacing && spacing <= kMostGridSpacing;
        if (!usable)
            spacing = defaults.gridSpacing[scale];
    }
    if (!InRange(settings.StartYearOn, 1, 12))
        settings.StartYearOn = defaults.StartYearOn;
    if (!InRange(settings.StartWeekOn, 1, 7))
        settings.StartWeekOn = defaults.StartWeekOn;
    if (!InRange(settings.CalScale, TimeUnitHour, TimeUnitYear))
        settings.CalScale = defaults.CalScale;
    if (!InRange(settings.dateLineMode, DateLineNone, DateLineSpecified))
        settings.dateLineMode = defaults.dateLineMode;
    // Brings any non-zero byte from a binary file to 1, so a stored 5 becomes 1.
    settings.useOvertime = settings.useOvertime ? 1 : 0;
}

// The flag has to match the kind of file: the binary form reads the underlying DiskFile in
// sequence, while the text form finds its section and keys by id and name.
bool ReadTimeAxisSettings(TimeAxisSettings& settings, SettingsFile& file, bool binary)
{
    return binary ? ReadBinary(settings, file) : ReadText(settings, file);
}

bool WriteTimeAxisSettings(TimeAxisSettings& settings, SettingsFile& file, bool binary)
{
    return binary ? WriteBinary(settings, file) : WriteText(settings, file);
}
