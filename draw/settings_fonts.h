// The pooled fonts of the general settings: each getter answers the entry of one use and
// makes it on first use as the default face at the use's size and style. Every slot is known
// to the pool, so a printer change resolves it again.
#pragma once

#include <array>
#include <cstdint>

class FontEntry;
class FontPool;

enum class SettingsFont : int16_t {
    Legend,
    FullPageLegend,
    Graph,
    SpreadsheetHeader,
    SpreadsheetData,
    MixedDistribution,
    CompleteDistribution,
    GridCell,    // not kept in the settings file
    GridHeader,  // not kept in the settings file
};
inline constexpr int16_t kSettingsFontCount = 9;

class SettingsFonts {
public:
    explicit SettingsFonts(FontPool& pool);
    ~SettingsFonts();
    SettingsFonts(const SettingsFonts&) = delete;
    SettingsFonts& operator=(const SettingsFonts&) = delete;

    FontEntry* Get(SettingsFont use);
    void Set(SettingsFont use, FontEntry* entry);
    // The size and style a use starts with.
    static int16_t DefaultPoints(SettingsFont use);
    static bool DefaultBold(SettingsFont use);
    static bool DefaultItalic(SettingsFont use);
    static bool KeptInSettingsFile(SettingsFont use);

    FontEntry* LegendFont() { return Get(SettingsFont::Legend); }
    FontEntry* FullPageLegendFont() { return Get(SettingsFont::FullPageLegend); }
    FontEntry* GraphFont() { return Get(SettingsFont::Graph); }
    FontEntry* SpreadsheetHeaderFont() { return Get(SettingsFont::SpreadsheetHeader); }
    FontEntry* SpreadsheetDataFont() { return Get(SettingsFont::SpreadsheetData); }
    FontEntry* MixedDistributionFont() { return Get(SettingsFont::MixedDistribution); }
    FontEntry* CompleteDistributionFont() { return Get(SettingsFont::CompleteDistribution); }
    FontEntry* GridCellFont() { return Get(SettingsFont::GridCell); }
    FontEntry* GridHeaderFont() { return Get(SettingsFont::GridHeader); }

private:
    FontPool& pool_;
    std::array<FontEntry*, kSettingsFontCount> entries_{};
};
