// The owner of the settings section "Global Preferences": the general settings, the global
// preferences record and the WBS, OBS and RBS code structures, in the binary and the text
// form of the settings file.
//
// Binary, after the section id 2201: undo levels (32-bit), unlimited undo (byte), OpenFiles
// (16-bit), buttons on right (16-bit), the 21-byte global preferences, the three code
// structures, LastProject as a stored String, and the seven kept fonts (face as a stored
// String, points 16-bit, bold and italic a byte each). Reading stops at the first item that
// fails; what was read before it stays. Text: "OpenFiles", the global preferences' keys, the
// code structures' keys, "LastProject" and the seven font keys (face, points, bold, italic);
// a key that is absent leaves its field alone. After either read succeeded the system is
// asked for OpenFiles file handles.
#pragma once

#include <array>
#include <cstdint>

#include "draw/settings_fonts.h"
#include "frame/general_settings_fonts.h"

class SettingsFile;

inline constexpr uint16_t kLastProjectTooLongId = 2896;

// The seven fonts the section keeps, in their stored order, and their keys.
struct KeptFont {
    SettingsFont use;
    const char* key;
};
inline constexpr std::array<KeptFont, 7> kKeptFonts = {{
    {SettingsFont::SpreadsheetHeader, "Spreadsheet Header"},
    {SettingsFont::SpreadsheetData, "Spreadsheet Data"},
    {SettingsFont::Graph, "Graph"},
    {SettingsFont::Legend, "Legend"},
    {SettingsFont::FullPageLegend, "Full-Page Legend"},
    {SettingsFont::MixedDistribution, "Mixed Distribution"},
    {SettingsFont::CompleteDistribution, "Complete Distribution"},
}};

class GeneralSettingsSection {
public:
    explicit GeneralSettingsSection(GeneralSettingsFonts& fonts) : fonts_(fonts) {}

    [[nodiscard]] bool Read(SettingsFile& file, bool binary);
    [[nodiscard]] bool Write(SettingsFile& file, bool binary);

private:
    [[nodiscard]] bool ReadBinary(SettingsFile& file);
    [[nodiscard]] bool WriteBinary(SettingsFile& file);
    [[nodiscard]] bool ReadText(SettingsFile& file);
    [[nodiscard]] bool WriteText(SettingsFile& file);

    GeneralSettingsFonts& fonts_;
};

// Registers the section's reader and writer with the settings files' owners (null withdraws
// them), and publishes the fonts (GetGeneralSettingsFonts).
void RegisterGeneralSettingsSection(GeneralSettingsFonts* fonts);
// The general settings' fonts; null while none are registered.
GeneralSettingsFonts* GetGeneralSettingsFonts();
