// The page a report is laid out on: its size and margins in device units, the device units
// per character (a character being one twentieth of an inch) and the report's date range.
// The start values are a letter page in hundredths of an inch with one-inch margins.
#pragma once

#include "calendar/date_time.h"

#include <cstdint>

struct ReportPageLayout {
    // Device units per character when no output device is known.
    static constexpr int32_t kDefaultUnitsPerCharacter = 5;

    int16_t pagesAcross = 0;  // page-wide columns the layout needs
    int32_t width = 850;
    int32_t height = 1100;
    int32_t topMargin = 100;
    int32_t bottomMargin = 100;
    int32_t leftMargin = 100;
    int32_t rightMargin = 100;
    int32_t unitsPerCharacter = kDefaultUnitsPerCharacter;
    DateTime reportStart = -1;
    DateTime reportFinish = -1;
};
