#include "core/printer_reset.h"

#include <string>

#include "core/res_message.h"
#include "core/window_wrappers.h"
#include "report/services/printer_services.h"

namespace {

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
    if (CurrentPrinterJobStarted())
        return PrinterResetResult::Ignored;

    // The same printer again, so that a changed driver or port is picked up; without a device
    // so far, WIN.INI's default printer.
    const PrinterDevice* old = CurrentPrinterDevice();
    const bool hadDevice = old != nullptr;
    const std::string name = hadDevice ? old->PrinterName() : std::string();
    SetCurrentPrinterDevice(nullptr);
    DestroyCurrentPrinter();

    PrinterDevice* device = PrinterDevice::New(hadDevice ? PrinterDeviceText(name.c_str()) : nullptr);
    SetCurrentPrinterDevice(device);
    if (PrinterDevice::IsValid(device)) {
        const std::string title = LoadResText(kProductNameString);
        PrintOutput* printer = CreatePrinter(title.c_str(), *device);
        if (printer != nullptr && printer->isValid()) {
            AdoptCurrentPrinter(printer);
            UpdatePageSetupFromPrinter(GetPageSetup());
            if (fontReset)
                fontReset(printer);
            return PrinterResetResult::Ready;
        }
        delete printer;
    }
    ReportPrinterDriverProblem(owner);
    SetCurrentPrinterDevice(nullptr);
    if (fontReset)
        fontReset(nullptr);
    return PrinterResetResult::Failed;
}
