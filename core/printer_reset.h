// Setting the printer up again after the default printer, its driver or its port changed
// (a WIN.INI or device-mode change): the current printer device and printer object are made
// anew for the same printer, the page setup and the fonts follow the new printer, and a
// printer that cannot be set up is reported. The font pool's part is installed by the drawing
// layer's glue (core/printer_font_reset.h), so that the foundation need not link it.
#pragma once

#include <cstdint>

#include "frame/services/frame_services.h"
#include "platform/kernel/win_types.h"

class Printer;

// String ids of the reset.
inline constexpr uint16_t kProductNameString = 5984;  // the title of the printer object
inline constexpr uint16_t kPrinterDriverProblemString = 6640;

// The fonts' part of a reset, called with the new valid printer after the page setup is up to
// date: the printer's face list rebuilt, stored font settings resolved again, created fonts
// released. Called with null when the printer could not be set up: the fonts then forget the
// device context of the printer that went.
using PrinterFontReset = void (*)(Printer* printer);
void SetPrinterFontReset(PrinterFontReset reset);
PrinterFontReset GetPrinterFontReset();

// The reset itself, through the main window's printer (FrameServices::rebuildCurrentPrinter);
// owner is the window the error box belongs to. A failed reset is reported; a printer that
// could be used before it stays current with its fonts.
PrinterResetResult ResetPrinterAfterChange(win::HWND owner);

// The report of a printer that cannot be set up: error 6640 and the default beep.
void ReportPrinterDriverProblem(win::HWND owner);
