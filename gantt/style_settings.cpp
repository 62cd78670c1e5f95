/*
 * Stores and loads bar and symbol styles as three 16-bit numbers, either as a binary record or as
 * a text list. Both kinds of style share the triple helpers and differ in their fields and upper
 * limits. A read fetches the whole triple, checks each number against its range and only then
 * touches the style, so a failed fetch leaves it as it was. Writes pass the numbers on without a
 * range check.
 */
#include "gantt/style_settings.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "core/disk_file.h"
#include "draw/color_choice.h"
#include "files/settings_file.h"
#include "gantt/bar_style.h"
#include "gantt/stored_block.h"
#include "gantt/symbol_style.h"

namespace {

using Triple = std::array<int16_t, 3>;

bool InRange(int16_t value, int16_t low, int16_t high) { return value >= low && value <= high; }
// The range is 0 to high inclusive: with high 5 and fallback 2, 5 stays 5 while 6 and -1 give 2.
// The fallback is returned unchecked, so callers must pass one that is already in range.
int16_t Checked(int16_t value, int16_t high, int16_t fallback) { return InRange(value, 0, high) ? value : fallback; }

bool ReadTriple(DiskFile& file, Triple& triple)
{
    uint8_t bytes[kStyleRecordBytes];
    if (!file.ReadExact(bytes, sizeof bytes))
        return false;
    // StoredBlockReader does not check bounds; three two-byte reads use exactly the 6 bytes of the
    // record.
    StoredBlockReader block(bytes);
    for (int16_t& value : triple)
        value = block.Short();
    return true;
}

bool WriteTriple(DiskFile& file, const Triple& triple)
{
    StoredBlockWriter block;
    for (const int16_t value : triple)
        block.Short(value);
    return file.WriteExact(block.Bytes().data(), uint32_t(block.Bytes().size()));
}

bool GetTriple(const SettingsFile& file, const char* key, Triple& triple)
{
    std::vector<std::string> items;
    int16_t count = 3;
    if (!file.GetListNamed(key, items, count) || count < 3)
        return false;
    // Parsing goes into a local array, so a bad second or third item does not leave the caller's
    // triple partly overwritten.
    Triple read{};
    for (size_t i = 0; i < read.size(); ++i)
        if (!ParseSettingsShort(items[i], read[i]))
            return false;
    triple = read;
    return true;
}

bool PutTriple(SettingsFile& file, const char* key, const Triple& triple)
{
    const std::vector<std::string> items = {std::to_string(triple[0]), std::to_string(triple[1]),
                                            std::to_string(triple[2])};
    return file.PutListNamed(key, items, 3);
}

}  // namespace

bool ParseSettingsShort(const std::string& text, int16_t& value)
{
    const char* end = text.data() + text.size();
    int16_t parsed = 0;
    const auto [at, error] = std::from_chars(text.data(), end, parsed);
    // Both tests are needed: the error code catches empty text and overflow such as "32768", while
    // the end check refuses "12a", where parsing stops after 12. Leading spaces and a plus sign
    // are refused too.
    if (error != std::errc() || at != end)
        return false;
    value = parsed;
    return true;
}

BarStyle BarStyleInRange(int16_t type, int16_t outline, int16_t colour, const BarStyle& fallback)
{
    // Each number falls back on its own, so a bad colour does not discard a good type or outline.
    return BarStyle(Checked(type, kLastBarType, fallback.type), Checked(outline, kStyleOutlineBlack, fallback.outline),
                    Checked(colour, kColorWhite, fallback.colour));
}

SymbolStyle SymbolStyleInRange(int16_t shape, int16_t outline, int16_t colour, const SymbolStyle& fallback)
{
    return SymbolStyle(Checked(shape, kLastSymbolShape, fallback.shape),
                       Checked(outline, kStyleOutlineBlack, fallback.outline),
                       Checked(colour, kColorWhite, fallback.colour));
}

bool ReadBarStyle(DiskFile& file, BarStyle& style, const BarStyle& fallback)
{
    Triple triple{};
    if (!ReadTriple(file, triple))
        return false;
    const BarStyle checked = BarStyleInRange(triple[0], triple[1], triple[2], fallback);
    // Runs only after the read has succeeded, so a short record keeps the old style whole, and
    // before the new values replace those it was derived from.
    ReleaseBarStyle(style);
    style.type = checked.type;
    style.outline = checked.outline;
    style.colour = checked.colour;
    return true;
}

bool ReadSymbolStyle(DiskFile& file, SymbolStyle& style, const SymbolStyle& fallback)
{
    Triple triple{};
    if (!ReadTriple(file, triple))
        return false;
    style = SymbolStyleInRange(triple[0], triple[1], triple[2], fallback);
    return true;
}

bool WriteBarStyle(DiskFile& file, const BarStyle& style)
{
    // This order gives triple[0], triple[1] and triple[2] their meaning in ReadBarStyle; changing
    // one side alone would mix up the fields of stored styles.
    return WriteTriple(file, {style.type, style.outline, style.colour});
}

bool WriteSymbolStyle(DiskFile& file, const SymbolStyle& style)
{
    return WriteTriple(file, {style.shape, style.outline, style.colour});
}

bool GetBarStyle(const SettingsFile& file, const char* key, BarStyle& style, const BarStyle& fallback)
{
    Triple triple{};
    if (!GetTriple(file, key, triple))
        return false;
    const BarStyle checked = BarStyleInRange(triple[0], triple[1], triple[2], fallback);
    style.type = checked.type;
    style.outline = checked.outline;
    // The colour goes in last, through its setter, when type and outline already hold their new
    // values.
    SetBarStyleColour(style, checked.colour);
    return true;
}

bool GetSymbolStyle(const SettingsFile& file, const char* key, SymbolStyle& style, const SymbolStyle& fallback)
{
    Triple triple{};
    if (!GetTriple(file, key, triple))
        return false;
    const SymbolStyle checked = SymbolStyleInRange(triple[0], triple[1], triple[2], fallback);
    SetSymbolStyleShape(style, checked.shape);
    SetSymbolStyleOutline(style, checked.outline);
    SetSymbolStyleColour(style, checked.colour);
    return true;
}

bool PutBarStyle(SettingsFile& file, const char* key, const BarStyle& style)
{
    return PutTriple(file, key, {style.type, style.outline, style.colour});
}

bool PutSymbolStyle(SettingsFile& file, const char* key, const SymbolStyle& style)
{
    // Shape, outline, colour is also the order of the binary record, and GetSymbolStyle relies on
    // it when it unpacks the list.
    return PutTriple(file, key, {style.shape, style.outline, style.colour});
}
