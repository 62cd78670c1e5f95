// The user's part of the page setup (the print scale, the four margins and the three printing
// flags) and its settings section "Printer", in the binary form of the start-up file and the
// text form of the preference files.
//
// Every value read is checked before it is taken: a scale outside 0.5 to 5 (a print of 200 %
// down to 20 %), a margin outside 0 to 8 cm, or a number that is not one, leaves that field at
// its default; a flag is 0 or 1.
#pragma once

#include <cstdint>

#include "report/services/page_setup_services.h"

class SettingsFile;

namespace page_setup_defaults {
inline constexpr double kPageScale = 1.0;
inline constexpr double kTopMargin = 0.75;
inline constexpr double kBottomMargin = 0.75;
inline constexpr double kLeftMargin = 0.5;
inline constexpr double kRightMargin = 0.5;
inline constexpr uint8_t kFitToPage = 0;
inline constexpr uint8_t kMapColorsToBlack = 0;
inline constexpr uint8_t kPrintBlackGridlines = 1;
// The range a stored value must lie in to be taken.
inline constexpr double kLeastScale = 0.5;
inline constexpr double kMostScale = 5.0;
inline constexpr double kMostMarginInches = 8.0 / 2.54;
}  // namespace page_setup_defaults

// The record's user part set to its defaults (a scale of 1, margins of 0.75 inch at the top
// and bottom and 0.5 at the sides, fit to page and colour mapping off, black grid lines on);
// the printer part is left alone.
void SetUserPageSetupDefaults(PageSetupFields& setup);

// Each field of the user part that lies outside its range takes its default.
void KeepPageSetupInRange(PageSetupFields& setup);

// The "Printer" section. Binary: false, and nothing changed, when the section id read is not
// 2700 or the record is short. Text: false when the file has no such section; a missing key
// leaves its field as it was. Writing adds the section when it is missing.
bool ReadPageSetup(PageSetupFields& setup, SettingsFile& file, bool binary);
bool WritePageSetup(const PageSetupFields& setup, SettingsFile& file, bool binary);
