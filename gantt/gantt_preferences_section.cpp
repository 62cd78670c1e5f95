/*
 * Converts the Gantt preferences record to and from the settings file, in one of two forms picked
 * by the caller's binary flag. Both forms walk the table from ScalarFields, so its order fixes the
 * byte layout of the binary block and the key numbers of the text section alike. Bar styles,
 * symbol styles and row fonts follow the scalars, in that order, through helpers of their own.
 * Either reader passes the scalars through KeepGanttPreferencesInRange before it goes on to the
 * styles. The binary form is a plain sequence that stops at the first failure, while the text form
 * looks values up by key and carries on past single failures.
 */
#include "gantt/gantt_preferences_section.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/disk_file.h"
#include "core/res_message.h"
#include "draw/font_pool.h"
#include "draw/font_setting.h"
#include "draw/gantt_fonts.h"
#include "files/all_settings.h"
#include "files/settings_file.h"
#include "gantt/bar_style.h"
#include "gantt/settings_font.h"
#include "gantt/stored_block.h"
#include "gantt/style_settings.h"

namespace {

// Key string ids: the 23 scalar keys, the bar style keys, then the symbol style keys (eight,
// then fifteen more further on).
constexpr uint16_t kFirstScalarKey = 2001;
constexpr uint16_t kFirstBarKey = 2030;
constexpr uint16_t kFirstSymbolKey = 2041;
// The symbol keys lie in two runs: index 7 gives 2041 + 7 = 2048, and index 8 jumps to 2149 + 8 -
// 8 = 2149.
constexpr uint16_t kLaterSymbolKey = 2149;
constexpr int16_t kEarlySymbolKeys = 8;
constexpr int16_t kMostGraphScale = 4;

uint16_t BarKey(int16_t index) { return uint16_t(kFirstBarKey + index); }
uint16_t SymbolKey(int16_t index)
{
    return index < kEarlySymbolKeys ? uint16_t(kFirstSymbolKey + index)
                                    : uint16_t(kLaterSymbolKey + index - kEarlySymbolKeys);
}

std::string KeyName(uint16_t id) { return LoadResText(id); }

// Slot 0 has a name of its own and the others are numbered by slot, so slot 3 is stored under
// "Gantt Chart Level 3". These names are part of the text form: changing one orphans the fonts
// already saved under it.
std::string FontKey(int16_t slot)
{
    return slot == 0 ? std::string("Gantt Chart Sorted") : "Gantt Chart Level " + std::to_string(slot);
}

// The fields of the record in their stored order, one entry per key of the text form.
enum class Field { Flag, Long, Short, Double };
// Only the member pointer that matches kind is set; the other three stay null and must not be
// dereferenced. Every switch over kind depends on this.
struct ScalarField {
    Field kind;
    uint8_t GanttPreferences::*flag = nullptr;
    int16_t GanttPreferences::*shortValue = nullptr;
    int32_t GanttPreferences::*longValue = nullptr;
    double GanttPreferences::*doubleValue = nullptr;
};

ScalarField Flag(uint8_t GanttPreferences::*field) { return {Field::Flag, field, nullptr, nullptr, nullptr}; }
ScalarField Short(int16_t GanttPreferences::*field) { return {Field::Short, nullptr, field, nullptr, nullptr}; }

// Built once, on the first call, and shared by all readers and writers. An entry's place is its
// identity in stored files: graphScale at index 20 has text key 2001 + 20 = 2021. Inserting,
// removing or moving an entry therefore shifts the keys and the block offsets of everything after
// it, and files written earlier would be read into the wrong fields.
const std::vector<ScalarField>& ScalarFields()
{
    using P = GanttPreferences;
    static const std::vector<ScalarField> fields = {
        Flag(&P::showLinks),
        Flag(&P::linkTailToHead),
        Flag(&P::showTotalFloat),
        Flag(&P::showFreeFloat),
        Flag(&P::showDelay),
        Flag(&P::showBaseline),
        Flag(&P::showVerticalGrid),
        Flag(&P::showHorizontalGrid),
        Flag(&P::showLabels),
        Flag(&P::showGraph),
        Flag(&P::inTaskDurationMode),
        {Field::Long, nullptr, nullptr, &P::startIndex, nullptr},
        Short(&P::overviewLines),
        Short(&P::overviewLabelTop),
        Short(&P::overviewLabelBottom),
        Short(&P::overviewLabelLeft),
        Short(&P::overviewLabelRight),
        Flag(&P::allProjects),
        Flag(&P::fullSummary),
        Flag(&P::graphAllProjects),
        Short(&P::graphScale),
        Flag(&P::graphFitToWindow),
        {Field::Double, nullptr, nullptr, nullptr, &P::GanttWidth},
    };
    return fields;
}

// ---- Binary form ----

std::vector<uint8_t> Block(const GanttPreferences& preferences)
{
    // The entries add up to 15 one-byte flags, one 4-byte long, six 2-byte shorts and an 8-byte
    // double: 15 + 4 + 12 + 8 = 39 bytes, which must stay equal to kGanttPreferencesBlockBytes
    // because ReadBinary reads exactly that many.
    StoredBlockWriter block;
    for (const ScalarField& field : ScalarFields()) {
        switch (field.kind) {
        case Field::Flag:
            block.Byte(preferences.*field.flag ? 1 : 0);
            break;
        case Field::Long:
            block.Long(preferences.*field.longValue);
            break;
        case Field::Short:
            block.Short(preferences.*field.shortValue);
            break;
        case Field::Double:
            block.Double(preferences.*field.doubleValue);
            break;
        }
    }
    return block.Bytes();
}

void TakeBlock(GanttPreferences& preferences, const uint8_t* bytes)
{
    // The reader is given no length, so the caller must supply a whole block; the field table
    // alone decides how many bytes are taken.
    StoredBlockReader block(bytes);
    for (const ScalarField& field : ScalarFields()) {
        switch (field.kind) {
        case Field::Flag:
            // Any nonzero byte becomes 1, so a flag in the record is 0 or 1 whatever the file
            // held.
            preferences.*field.flag = block.Byte() ? 1 : 0;
            break;
        case Field::Long:
            preferences.*field.longValue = block.Long();
            break;
        case Field::Short:
            preferences.*field.shortValue = block.Short();
            break;
        case Field::Double:
            preferences.*field.doubleValue = block.Double();
            break;
        }
    }
    KeepGanttPreferencesInRange(preferences);
}

bool ReadBinary(GanttPreferences& preferences, SettingsFile& file)
{
    DiskFile& disk = file.File();
    if (!ReadSectionId(disk, kGanttChartSectionId))
        return false;
    uint8_t bytes[kGanttPreferencesBlockBytes];
    // The whole block is read before any of it is applied, so a file that ends inside it leaves
    // the record untouched. Failures further down leave the scalars and earlier styles already
    // replaced.
    if (!disk.ReadExact(bytes, sizeof bytes))
        return false;
    TakeBlock(preferences, bytes);
    // The default styles go along with each read as the fallback for that same index.
    const auto bars = GanttPreferences::DefaultBarStyles();
    for (int16_t i = 0; i < GanttPreferences::kBarStyleCount; ++i)
        if (!ReadBarStyle(disk, preferences.barStyles[size_t(i)], bars[size_t(i)]))
            return false;
    const auto symbols = GanttPreferences::DefaultSymbolStyles();
    for (int16_t i = 0; i < GanttPreferences::kSymbolStyleCount; ++i)
        if (!ReadSymbolStyle(disk, preferences.symbolStyles[size_t(i)], symbols[size_t(i)]))
            return false;
    // The font entries cannot be read without the pool, so its absence fails the binary read; the
    // text form merely skips its fonts.
    FontPool* pool = TheFontPool();
    if (!pool)
        return false;
    for (int16_t slot = 0; slot < GanttPreferences::kFontCount; ++slot) {
        FontEntry* entry = nullptr;
        bool exact = false;
        if (ReadFontEntry(disk, *pool, entry, exact) != 0 || !entry)
            return false;
        SetGanttFont(*pool, preferences, slot, entry);
    }
    return true;
}

bool WriteBinary(GanttPreferences& preferences, SettingsFile& file)
{
    DiskFile& disk = file.File();
    const std::vector<uint8_t> block = Block(preferences);
    if (!WriteSectionId(disk, kGanttChartSectionId) || !disk.WriteExact(block.data(), uint32_t(block.size())))
        return false;
    // Nothing in the stream marks which style or font comes next, so the order here must match
    // ReadBinary step for step.
    for (const BarStyle& style : preferences.barStyles)
        if (!WriteBarStyle(disk, style))
            return false;
    for (const SymbolStyle& style : preferences.symbolStyles)
        if (!WriteSymbolStyle(disk, style))
            return false;
    for (int16_t slot = 0; slot < GanttPreferences::kFontCount; ++slot)
        if (WriteFontEntry(disk, RowFont(preferences, slot)) != 0)
            return false;
    return true;
}

// ---- Text form ----

void ReadScalar(GanttPreferences& preferences, const SettingsFile& file, const ScalarField& field, uint16_t key)
{
    switch (field.kind) {
    case Field::Flag: {
        // The flag goes through a local because the record keeps flags as bytes; the field is
        // assigned only when the key gave a value.
        bool flag = false;
        if (file.GetFlag(key, flag))
            preferences.*field.flag = flag ? 1 : 0;
        break;
    }
    case Field::Long:
        file.GetLong(key, preferences.*field.longValue);
        break;
    case Field::Short:
        file.GetShort(key, preferences.*field.shortValue);
        break;
    case Field::Double:
        file.GetDouble(key, preferences.*field.doubleValue);
        break;
    }
}

// Flags are passed on as nonzero or zero. The return after the switch is reached only by a kind
// outside the four enumerators.
bool WriteScalar(const GanttPreferences& preferences, SettingsFile& file, const ScalarField& field, uint16_t key)
{
    switch (field.kind) {
    case Field::Flag:
        return file.PutFlag(key, preferences.*field.flag != 0);
    case Field::Long:
        return file.PutLong(key, preferences.*field.longValue);
    case Field::Short:
        return file.PutShort(key, preferences.*field.shortValue);
    case Field::Double:
        return file.PutDouble(key, preferences.*field.doubleValue, 2);
    }
    return false;
}

bool ReadText(GanttPreferences& preferences, SettingsFile& file)
{
    if (!file.SelectSection(kGanttChartSectionId))
        return false;
    const std::vector<ScalarField>& fields = ScalarFields();
    for (size_t i = 0; i < fields.size(); ++i)
        ReadScalar(preferences, file, fields[i], uint16_t(kFirstScalarKey + i));
    // The range check follows the whole loop, so values kept from before the read are checked
    // together with those just read.
    KeepGanttPreferencesInRange(preferences);
    const auto bars = GanttPreferences::DefaultBarStyles();
    for (int16_t i = 0; i < GanttPreferences::kBarStyleCount; ++i)
        GetBarStyle(file, KeyName(BarKey(i)).c_str(), preferences.barStyles[size_t(i)], bars[size_t(i)]);
    const auto symbols = GanttPreferences::DefaultSymbolStyles();
    for (int16_t i = 0; i < GanttPreferences::kSymbolStyleCount; ++i)
        GetSymbolStyle(file, KeyName(SymbolKey(i)).c_str(), preferences.symbolStyles[size_t(i)], symbols[size_t(i)]);
    if (FontPool* pool = TheFontPool()) {
        for (int16_t slot = 0; slot < GanttPreferences::kFontCount; ++slot) {
            FontEntry* entry = nullptr;
            // A slot whose font setting cannot be read keeps the font it had.
            if (GetFontSetting(file, FontKey(slot).c_str(), *pool, entry))
                SetGanttFont(*pool, preferences, slot, entry);
        }
    }
    return true;
}

bool WriteText(GanttPreferences& preferences, SettingsFile& file)
{
    if (!file.SelectOrAddSection(kGanttChartSectionId))
        return false;
    bool good = true;
    const std::vector<ScalarField>& fields = ScalarFields();
    // The call stands left of && good on purpose: with the operands swapped, the first failure
    // would short-circuit every later write. As it is, one value that fails still lets the rest be
    // saved, and the result reports the failure at the end.
    for (size_t i = 0; i < fields.size(); ++i)
        good = WriteScalar(preferences, file, fields[i], uint16_t(kFirstScalarKey + i)) && good;
    for (int16_t i = 0; i < GanttPreferences::kBarStyleCount; ++i)
        good = PutBarStyle(file, KeyName(BarKey(i)).c_str(), preferences.barStyles[size_t(i)]) && good;
    for (int16_t i = 0; i < GanttPreferences::kSymbolStyleCount; ++i)
        good = PutSymbolStyle(file, KeyName(SymbolKey(i)).c_str(), preferences.symbolStyles[size_t(i)]) && good;
    // A null font, which RowFont returns when there is no pool, is passed over without counting as
    // a failure.
    for (int16_t slot = 0; slot < GanttPreferences::kFontCount; ++slot)
        if (const FontEntry* font = RowFont(preferences, slot))
            good = PutFontSetting(file, FontKey(slot).c_str(), font) && good;
    return good;
}

}  // namespace

void KeepGanttPreferencesInRange(GanttPreferences& preferences)
{
    // A freshly constructed record supplies the defaults, so they are not repeated here.
    const GanttPreferences defaults;
    if (preferences.overviewLines < 0 || preferences.overviewLines > GanttPreferences::kMostOverviewLines)
        preferences.overviewLines = defaults.overviewLines;
    // A label below -1 becomes -1, so -5 ends as -1, while -1 itself and everything above it pass
    // unchanged.
    for (int16_t GanttPreferences::*label :
         {&GanttPreferences::overviewLabelTop, &GanttPreferences::overviewLabelBottom,
          &GanttPreferences::overviewLabelLeft, &GanttPreferences::overviewLabelRight})
        if (preferences.*label < -1)
            preferences.*label = -1;
    if (preferences.graphScale < 0 || preferences.graphScale > kMostGraphScale)
        preferences.graphScale = defaults.graphScale;
    // The finite test is needed for NaN, which compares false with both 0.0 and 1.0 and would
    // otherwise slip through as in range.
    if (!std::isfinite(preferences.GanttWidth) || preferences.GanttWidth < 0.0 || preferences.GanttWidth > 1.0)
        preferences.GanttWidth = defaults.GanttWidth;
}

// The record is not const because looking up an empty slot fills it; this is also why the write
// functions take a record they can change. Without a font pool the result is null.
FontEntry* RowFont(GanttPreferences& preferences, int16_t slot)
{
    FontPool* pool = TheFontPool();
    return pool ? GanttFont(*pool, preferences, slot) : nullptr;
}

void ReleaseGanttStyles(GanttPreferences& preferences)
{
    for (BarStyle& style : preferences.barStyles)
        ReleaseBarStyle(style);
}

bool ReadGanttPreferences(GanttPreferences& preferences, SettingsFile& file, bool binary)
{
    return binary ? ReadBinary(preferences, file) : ReadText(preferences, file);
}

bool WriteGanttPreferences(GanttPreferences& preferences, SettingsFile& file, bool binary)
{
    return binary ? WriteBinary(preferences, file) : WriteText(preferences, file);
}
