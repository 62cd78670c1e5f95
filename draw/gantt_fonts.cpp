/*
 * Fills font slots on demand and ties each slot's address, not the entry in it, to the font pool.
 * A record must therefore stay where it is in memory until the matching Forget call has taken its
 * slots out again.
 */
#include "draw/gantt_fonts.h"

#include "draw/font_pool.h"

namespace {

constexpr int16_t kGanttPoints = 8;
constexpr int16_t kTimeAxisPoints = 8;

FontEntry* SlotEntry(FontPool& pool, FontEntry*& slot, int16_t points, bool bold)
{
    // When the search yields null the slot stays empty, and the next call searches again.
    if (!slot)
        slot = pool.FindDefaultFaceFont(points, bold, false);
    // Registering on each call also covers a slot that was filled without going through a setter.
    pool.RegisterReference(&slot);
    return slot;
}

}  // namespace

FontEntry* GanttFont(FontPool& pool, GanttPreferences& preferences, int16_t index)
{
    if (index < 0 || index >= GanttPreferences::kFontCount)
        return nullptr;
    return SlotEntry(pool, preferences.fonts[size_t(index)], kGanttPoints, false);
}

void SetGanttFont(FontPool& pool, GanttPreferences& preferences, int16_t index, FontEntry* entry)
{
    if (index < 0 || index >= GanttPreferences::kFontCount)
        return;
    preferences.fonts[size_t(index)] = entry;
    pool.RegisterReference(&preferences.fonts[size_t(index)]);
}

FontEntry* TimeAxisFont(FontPool& pool, TimeAxisSettings& settings)
{
    return SlotEntry(pool, settings.font, kTimeAxisPoints, true);
}

void SetTimeAxisFont(FontPool& pool, TimeAxisSettings& settings, FontEntry* entry)
{
    settings.font = entry;
    pool.RegisterReference(&settings.font);
}

void ForgetGanttFonts(FontPool& pool, GanttPreferences& preferences)
{
    for (FontEntry*& slot : preferences.fonts)
        pool.UnregisterReference(&slot);
}

void ForgetTimeAxisFont(FontPool& pool, TimeAxisSettings& settings) { pool.UnregisterReference(&settings.font); }
