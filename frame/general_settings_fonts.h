// The nine fonts of the general settings as the settings section keeps them. The pooled
// entries exist only while there is a font pool; fonts read from a settings file before the
// pool exists are kept as they were stored and looked up in the pool once it is there. The
// pool must outlive the entries made from it, or ForgetPool must be called first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "draw/settings_fonts.h"

class FontPool;

// A font as a settings file stores it.
struct StoredFont {
    std::string face;
    int16_t points = 8;
    bool bold = false;
    bool italic = false;

    bool operator==(const StoredFont&) const = default;
};

class GeneralSettingsFonts {
public:
    GeneralSettingsFonts() = default;
    GeneralSettingsFonts(const GeneralSettingsFonts&) = delete;
    GeneralSettingsFonts& operator=(const GeneralSettingsFonts&) = delete;

    // The pooled fonts, made on first request; null while there is no font pool.
    SettingsFonts* Fonts();
    // What a use stores: its entry's face, size and style, or what was read for it and is not
    // looked up yet, or the default size and style with no face.
    StoredFont Stored(SettingsFont use);
    // A font read for a use: looked up in the pool when there is one (the nearest font when
    // the face or size is not there), else kept until there is.
    void Take(SettingsFont use, const StoredFont& font);
    // Before the font pool goes: the entries are kept in their stored form and let go.
    void ForgetPool();

private:
    void Resolve(SettingsFont use, const StoredFont& font);

    std::unique_ptr<SettingsFonts> fonts_;
    FontPool* pool_ = nullptr;
    std::array<std::optional<StoredFont>, kSettingsFontCount> pending_;
};
