// The PDF printer's driver as the program meets it: its setup entry ("DEVICEMODE" of the library
// "PDF.DRV"), and the question its "FILE:" port asks before a document starts. Both reach the
// user through seams: the dialog that shows them installs itself here, and tests install a
// script that answers.
#pragma once

#include <functional>
#include <string>

#include "platform/gdi/printer_settings.h"
#include "platform/kernel/win_types.h"

namespace win {

// The driver's setup entry: shows the printer's settings to the installed setup handler and,
// when it accepts, writes what it chose into WIN.INI. Printer DCs made afterwards use them.
using DEVICEMODEPROC = void (*)(HWND owner, HINSTANCE driver, const char* device, const char* port);
void DeviceMode(HWND owner, HINSTANCE driver, const char* device, const char* port);

// Changes settings in place; true when the user accepted them (OK), false to keep the old ones.
using PrinterSetupHandler =
    std::function<bool(HWND owner, const char* device, const char* port, PrinterSettings& settings)>;
void SetPrinterSetupHandler(PrinterSetupHandler handler);  // an empty one removes it

// Print to file: askFileName gets the suggested DOS path (the document's name with ".pdf" in the
// current directory) and answers false for Cancel; confirmOverwrite is asked when the chosen
// file exists, and false asks for a name again. The window system installs its "Print To File"
// dialog while it runs (user/print_file_dialog.h). Without questions installed the port writes
// the suggested file, and only when no file of that name exists.
struct PrintFileQuestions {
    std::function<bool(std::string& dosPath)> askFileName;
    std::function<bool(const std::string& dosPath)> confirmOverwrite;
};
void SetPrintFileQuestions(PrintFileQuestions questions);

}  // namespace win

namespace win::gdi {

// Makes "PDF.DRV" loadable (LoadLibrary); called before the first printer DC is made.
void RegisterPdfDriver();
// The file a "FILE:" port document goes to, through the installed questions; false when the
// user cancelled or no file could be chosen.
bool ChoosePrintFile(const std::string& suggested, std::string& chosen);

}  // namespace win::gdi
