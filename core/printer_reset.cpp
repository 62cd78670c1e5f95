/*
 * Rebuilds the current printer through the frame services and passes the outcome to the fonts by
 * an installed callback: the new printer when ready, null when setup failed, no call when the
 * previous printer was kept. Both unsuccessful outcomes are reported to the user.
 */
#include "core/printer_reset.h"

#include <string>

#include "core/res_message.h"
#include "core/window_wrappers.h"
#include "report/services/page_setup_services.h"

namespace {

// While null, a reset skips the font step.
PrinterFontReset fontReset = nullptr;

}  // namespace

void SetPrinterFontReset(PrinterFontReset reset) { fontReset = reset; }

PrinterFontReset GetPrinterFontReset() { return fontReset; }

void ReportPrinterDriverProblem(win::HWND owner)
{
    ShowError(kPrinterDriverProblemString, owner);
    Beep(500, 75);
}

PrinterResetResult ResetPrinterAfterChange(win::HWND owner)
{
    const std::string title = LoadResText(kProductNameString);
    const PrinterResetResult result = GetFrameServices().rebuildCurrentPrinter(title.c_str());
    if (result == PrinterResetResult::Ready) {
        if (fontReset)
            fontReset(CurrentPrinter());
    } else if (result == PrinterResetResult::Failed) {
        ReportPrinterDriverProblem(owner);
        if (fontReset)
            fontReset(nullptr);
    } else if (result == PrinterResetResult::KeptPrevious) {
        // The fonts still measure on the printer kept.
        ReportPrinterDriverProblem(owner);
    }
    return result;
}
