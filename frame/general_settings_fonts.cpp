/*
 * Holds the settings' fonts in two forms: descriptions in pending_ while there is no font pool,
 * and pool entries in fonts_ once there is one. Fonts() changes the first into the second when
 * first asked with a pool present, and ForgetPool changes them back, so it must run while the
 * entries can still be read.
 */
#include "frame/general_settings_fonts.h"

#include "draw/font_entry.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"

SettingsFonts* GeneralSettingsFonts::Fonts()
{
    if (!fonts_) {
        pool_ = TheFontPool();
        if (!pool_)
            return nullptr;
        // Must exist before the loop, since Resolve stores into it.
        fonts_ = std::make_unique<SettingsFonts>(*pool_);
        for (int16_t i = 0; i < kSettingsFontCount; ++i) {
            if (std::optional<StoredFont> font = pending_[std::size_t(i)]) {
                pending_[std::size_t(i)].reset();
                Resolve(SettingsFont(i), *font);
            }
        }
    }
    return fonts_.get();
}

void GeneralSettingsFonts::ForgetPool()
{
    if (!fonts_)
        return;
    // Stored reads the entries through fonts_, so the descriptions are taken before it is reset.
    for (int16_t i = 0; i < kSettingsFontCount; ++i)
        pending_[std::size_t(i)] = Stored(SettingsFont(i));
    fonts_.reset();
    pool_ = nullptr;
}

StoredFont GeneralSettingsFonts::Stored(SettingsFont use)
{
    const std::size_t slot = std::size_t(use);
    if (pending_[slot])
        return *pending_[slot];
    // The defaults, with an empty face name, stand for a use that has neither a pending font nor
    // an entry.
    StoredFont font;
    font.points = SettingsFonts::DefaultPoints(use);
    font.bold = SettingsFonts::DefaultBold(use);
    font.italic = SettingsFonts::DefaultItalic(use);
    if (fonts_) {
        if (const FontEntry* entry = fonts_->Get(use)) {
            font.face = entry->face ? entry->face->Name() : std::string();
            font.points = entry->points;
            font.bold = entry->bold != 0;
            font.italic = entry->italic != 0;
        }
    }
    return font;
}

void GeneralSettingsFonts::Take(SettingsFont use, const StoredFont& font)
{
    // Kept here first, so the font is not lost when there is no pool yet; a later Fonts() resolves
    // it.
    pending_[std::size_t(use)] = font;
    if (Fonts()) {
        pending_[std::size_t(use)].reset();
        Resolve(use, font);
    }
}

void GeneralSettingsFonts::Resolve(SettingsFont use, const StoredFont& font)
{
    bool exact = false;
    FontEntry* entry = pool_->LookupFont(font.face.c_str(), font.points, font.bold, font.italic, true, exact);
    if (!entry)
        entry = pool_->LookupFont(font.face.c_str(), font.points, font.bold, font.italic, false, exact);
    // If both lookups fail, the use keeps whatever entry it had.
    if (entry)
        fonts_->Set(use, entry);
}
