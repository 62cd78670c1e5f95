// The settings a printer keeps between runs: its paper, orientation and resolution. They live in
// WIN.INI under the section "<device>,<port>", where a Windows printer driver kept its own.
#pragma once

#include <cstdint>
#include <string>

namespace win {

constexpr int16_t DMPAPER_LETTER = 1;
constexpr int16_t DMPAPER_LEGAL = 5;
constexpr int16_t DMPAPER_A3 = 8;
constexpr int16_t DMPAPER_A4 = 9;
constexpr int16_t DMORIENT_PORTRAIT = 1;
constexpr int16_t DMORIENT_LANDSCAPE = 2;

struct PrinterSettings {
    int16_t paperSize = DMPAPER_LETTER;
    int16_t orientation = DMORIENT_PORTRAIT;
    int16_t resolution = 300;  // dots per inch, both axes
};

// The settings of the device on the port; what is missing or not understood keeps its default.
PrinterSettings ReadPrinterSettings(const char* device, const char* port);
// False when WIN.INI cannot be written or a value is not one the printer offers.
bool WritePrinterSettings(const char* device, const char* port, const PrinterSettings& settings);
bool IsKnownPaperSize(int16_t paperSize);
bool IsKnownResolution(int16_t resolution);
// The sheet in dots at the settings' resolution, the orientation applied.
void PaperSizeInDots(const PrinterSettings& settings, int32_t& width, int32_t& height);

}  // namespace win
