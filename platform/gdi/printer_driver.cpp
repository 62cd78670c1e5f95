/*
 * Connects the printer driver's entry points to user interface callbacks kept in two process-wide
 * slots. DeviceMode reads the stored settings, lets the setup handler edit them and writes them
 * back only on acceptance. ChoosePrintFile settles the output name through the file questions, or
 * by itself when none are installed.
 */
#include "platform/gdi/printer_driver.h"

#include <utility>

#include "platform/kernel/dos_drives.h"
#include "platform/kernel/module_library.h"

namespace win {
namespace {

// A function-local static is built on first use, so a handler can be installed even during static
// initialisation.
PrinterSetupHandler& SetupHandler()
{
    static PrinterSetupHandler handler;
    return handler;
}

PrintFileQuestions& FileQuestions()
{
    static PrintFileQuestions questions;
    return questions;
}

// A path that doesn't resolve counts as not existing.
bool Exists(const std::string& dosPath)
{
    ResolvedPath resolved;
    return ResolveDosPath(dosPath.c_str(), resolved) == 0 && resolved.exists;
}

}  // namespace

void DeviceMode(HWND owner, HINSTANCE, const char* device, const char* port)
{
    if (!SetupHandler())
        return;
    PrinterSettings settings = ReadPrinterSettings(device, port);
    if (SetupHandler()(owner, device, port, settings))
        WritePrinterSettings(device, port, settings);
}

void SetPrinterSetupHandler(PrinterSetupHandler handler) { SetupHandler() = std::move(handler); }

void SetPrintFileQuestions(PrintFileQuestions questions) { FileQuestions() = std::move(questions); }

}  // namespace win

namespace win::gdi {

void RegisterPdfDriver()
{
    // The static's initialiser runs once, so repeated calls register the library a single time.
    static const bool registered = [] {
        RegisterLibrary("PDF.DRV", {{"DEVICEMODE", reinterpret_cast<FARPROC>(&DeviceMode)}});
        return true;
    }();
    (void)registered;
}

bool ChoosePrintFile(const std::string& suggested, std::string& chosen)
{
    const PrintFileQuestions& q = FileQuestions();
    if (!q.askFileName) {
        chosen = suggested;
        return !Exists(chosen);
    }
    // A user who declines to overwrite is asked again; a hundred refusals end the asking.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = suggested;
        if (!q.askFileName(name) || name.empty())
            return false;
        // Without a confirmOverwrite callback, an existing file counts as refused.
        if (Exists(name) && !(q.confirmOverwrite && q.confirmOverwrite(name)))
            continue;
        chosen = name;
        return true;
    }
    return false;
}

}  // namespace win::gdi
