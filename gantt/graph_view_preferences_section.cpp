/*
 * Moves the graph view preferences between the record in memory and the settings file, in a binary
 * or a text form picked by the caller's flag. The binary pair shares a fixed byte order, the text
 * pair one key table. Both readers bring flags to 0 or 1 and pass the display unit through the
 * same range check. The start-up hook registers callbacks that lead back into the read and write
 * functions here, and the shut-down hook removes them.
 */
#include "gantt/graph_view_preferences_section.h"

#include <array>
#include <vector>

#include "core/disk_file.h"
#include "files/all_settings.h"
#include "files/settings_file.h"
#include "gantt/stored_block.h"

namespace {

// Pairs a key with a pointer to member, so that one loop can reach each flag as
// preferences.*flag.field in both directions.
struct FlagKey {
    const char* key;
    uint8_t GraphViewPreferences::*field;
};

// The flags of the text form, in their order in the section.
constexpr std::array<FlagKey, 5> kFlagKeys = {{
    {"ShowVertGrid", &GraphViewPreferences::showVerticalGrid},
    {"ShowHorzGrid", &GraphViewPreferences::showHorizontalGrid},
    {"AllProjects", &GraphViewPreferences::allProjects},
    {"Show Legend", &GraphViewPreferences::showLegend},
    {"Show Date Line", &GraphViewPreferences::showDateLine},
}};
constexpr const char* kScaleKey = "Scale";

// Replaces a bad unit instead of clamping it: 4 stays 4, but 5 and -1 both become 2.
int16_t DisplayUnitInRange(int16_t unit)
{
    return unit >= 0 && unit <= GraphViewPreferences::kMostDisplayUnit ? unit
                                                                       : GraphViewPreferences::kDefaultDisplayUnit;
}

bool ReadBinary(GraphViewPreferences& preferences, SettingsFile& file)
{
    DiskFile& disk = file.File();
    if (!ReadSectionId(disk, kGraphSectionId))
        return false;
    uint8_t bytes[kGraphViewPreferencesBlockBytes];
    // The whole record goes into a local buffer before a field is set, so a short read cannot
    // leave the preferences half filled.
    if (!disk.ReadExact(bytes, sizeof bytes))
        return false;
    StoredBlockReader block(bytes);
    // The reader only moves forward, so these calls must keep the order of WriteBinary. A nonzero
    // byte such as 7 is stored as 1.
    preferences.showVerticalGrid = block.Byte() ? 1 : 0;
    preferences.showHorizontalGrid = block.Byte() ? 1 : 0;
    preferences.allProjects = block.Byte() ? 1 : 0;
    preferences.showLegend = block.Byte() ? 1 : 0;
    preferences.showDateLine = block.Byte() ? 1 : 0;
    preferences.fitToWindow = block.Byte() ? 1 : 0;
    preferences.displayUnit = DisplayUnitInRange(block.Short());
    return true;
}

bool WriteBinary(const GraphViewPreferences& preferences, SettingsFile& file)
{
    StoredBlockWriter block;
    block.Byte(preferences.showVerticalGrid);
    block.Byte(preferences.showHorizontalGrid);
    block.Byte(preferences.allProjects);
    block.Byte(preferences.showLegend);
    block.Byte(preferences.showDateLine);
    block.Byte(preferences.fitToWindow);
    // Six flag bytes and this two-byte value make up the 8 bytes ReadBinary expects; a unit of 3
    // is written as 3, 0.
    block.Short(preferences.displayUnit);
    DiskFile& disk = file.File();
    return WriteSectionId(disk, kGraphSectionId) &&
           disk.WriteExact(block.Bytes().data(), uint32_t(block.Bytes().size()));
}

bool ReadText(GraphViewPreferences& preferences, SettingsFile& file)
{
    if (!file.SelectSection(kGraphSectionId))
        return false;
    for (const FlagKey& flag : kFlagKeys) {
        bool value = false;
        if (file.GetFlagNamed(flag.key, value))
            preferences.*flag.field = value ? 1 : 0;
    }
    int16_t unit = 0;
    if (file.GetShortNamed(kScaleKey, unit))
        preferences.displayUnit = DisplayUnitInRange(unit);
    return true;
}

bool WriteText(const GraphViewPreferences& preferences, SettingsFile& file)
{
    if (!file.SelectOrAddSection(kGraphSectionId))
        return false;
    bool good = true;
    // The call stands left of "&& good" so that a failed key does not stop the later ones from
    // being written.
    for (const FlagKey& flag : kFlagKeys)
        good = file.PutFlagNamed(flag.key, preferences.*flag.field != 0) && good;
    return file.PutShortNamed(kScaleKey, preferences.displayUnit) && good;
}

}  // namespace

bool ReadGraphViewPreferences(GraphViewPreferences& preferences, SettingsFile& file, bool binary)
{
    return binary ? ReadBinary(preferences, file) : ReadText(preferences, file);
}

bool WriteGraphViewPreferences(GraphViewPreferences& preferences, SettingsFile& file, bool binary)
{
    return binary ? WriteBinary(preferences, file) : WriteText(preferences, file);
}

void GraphViewPreferencesMade(GraphViewPreferences& preferences)
{
    // The callbacks hold this address, not a copy, so the record must stay in place until
    // GraphViewPreferencesGoing has run.
    GraphViewPreferences* owner = &preferences;
    GetSettingsOwners().Register(
        kGraphSectionId,
        {[owner](SettingsFile& file, bool binary) { return ReadGraphViewPreferences(*owner, file, binary); },
         [owner](SettingsFile& file, bool binary) { return WriteGraphViewPreferences(*owner, file, binary); }});
}

void GraphViewPreferencesGoing(GraphViewPreferences&) { GetSettingsOwners().Unregister(kGraphSectionId); }
