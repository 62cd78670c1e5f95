/*
 * Holds one font pointer for each settings use and fills it from the pool when first asked for.
 * The pool must outlive this object, whose destructor still calls it.
 */
#include "draw/settings_fonts.h"

#include "draw/font_pool.h"

namespace {

struct Default {
    int16_t points;
    bool bold;
    bool italic;
};
// Rows follow the order of SettingsFont, whose value is the index.
constexpr Default kDefaults[kSettingsFontCount] = {
    {6, false, false}, {14, false, false}, {8, false, false}, {8, true, false}, {8, false, false},
    {8, false, true},  {8, true, false},   {8, false, false}, {8, true, false},
};

size_t Slot(SettingsFont use) { return size_t(use); }

}  // namespace

SettingsFonts::SettingsFonts(FontPool& pool) : pool_(pool)
{
    // The address of the slot is registered, not a font, so slots that are still null are covered
    // too.
    for (FontEntry*& entry : entries_)
        pool_.RegisterReference(&entry);
}

SettingsFonts::~SettingsFonts()
{
    for (FontEntry*& entry : entries_)
        pool_.UnregisterReference(&entry);
}

FontEntry* SettingsFonts::Get(SettingsFont use)
{
    FontEntry*& entry = entries_[Slot(use)];
    if (!entry)
        entry = pool_.FindDefaultFaceFont(DefaultPoints(use), DefaultBold(use), DefaultItalic(use));
    return entry;
}

// Setting null makes the next Get look up the default font again.
void SettingsFonts::Set(SettingsFont use, FontEntry* entry) { entries_[Slot(use)] = entry; }

int16_t SettingsFonts::DefaultPoints(SettingsFont use) { return kDefaults[Slot(use)].points; }
bool SettingsFonts::DefaultBold(SettingsFont use) { return kDefaults[Slot(use)].bold; }
bool SettingsFonts::DefaultItalic(SettingsFont use) { return kDefaults[Slot(use)].italic; }
bool SettingsFonts::KeptInSettingsFile(SettingsFont use)
{
    return use != SettingsFont::GridCell && use != SettingsFont::GridHeader;
}
