// The run's current printer and printer device, as the print layer keeps them and the main
// window rebuilds them after a printer or WIN.INI change: the device named by a WIN.INI device
// text ("name,driver,port"), the text of a printer by name, the print output object made on a
// device, and the page setup brought up to date from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/classlib/printer.h"
#include "report/services/page_setup_services.h"

// A printer device for a device text; it keeps the text it was made on, so that its printer
// name is known even when the text names no usable device.
class PrinterDevice : public PrintingDevice {
public:
    // On the given device text or, for null, on WIN.INI [windows] "device".
    explicit PrinterDevice(const char* deviceText);

    // A new device, or null when memory runs out.
    static PrinterDevice* New(const char* deviceText);
    static bool IsValid(const PrinterDevice* device) { return device != nullptr && device->isValid(); }
    // Destroys and frees the device; nothing for null.
    static void Delete(PrinterDevice* device);

    // The text before the first comma of the device text.
    std::string PrinterName() const;
    const std::string& Text() const { return text_; }

private:
    explicit PrinterDevice(const std::string& deviceText);
    std::string text_;
};

// The printer object of the run: a print job on a device whose pages come from the function
// the print layer gives it for the job.
class PrintOutput : public Printer {
public:
    // Draws page n (from 1) on the printer's device context; answers whether another follows.
    using PageFunction = std::function<bool(PrintOutput& printer, int16_t page)>;

    PrintOutput(const PrintingDevice& device, const char* title, const char* outputFile = nullptr);

    // Runs a job with the given pages; while it runs, the job counts as started (Started()).
    bool StartJob(PageFunction pages);
    // 1 while a job runs on this printer.
    uint8_t Started() const { return isStarted() ? 1 : 0; }

protected:
    bool PrintPage(int16_t pageNumber) override;

private:
    PageFunction pages_;
};

// "name,driver,port" for the printer of that name: WIN.INI [windows] "device" (default ",,,")
// when its printer name is the one given, otherwise the name, a comma and its [devices] entry.
// The text lives in one shared buffer that the next call overwrites.
const char* PrinterDeviceText(const char* printerName);

// A new print output object on the device with the title as its job name, made while the
// current drive is the Windows temporary drive (the current drive is restored afterwards);
// null when memory runs out. Its validity is Printer::isValid.
PrintOutput* CreatePrinter(const char* title, const PrinterDevice& device);

// ---- The current device and printer ----
// The application-wide printer device, or null.
PrinterDevice* CurrentPrinterDevice();
// Takes the device as the current one; the one before is destroyed.
void SetCurrentPrinterDevice(PrinterDevice* device);
// Takes the printer as the current printer object (CurrentPrinter()), owned from now on; the
// printer adopted before is destroyed (one only registered is let go of).
void AdoptCurrentPrinter(Printer* printer);
// The current printer object goes: destroyed when owned; CurrentPrinter() is null afterwards.
void DestroyCurrentPrinter();
// True while a print job runs on the current printer object.
bool CurrentPrinterJobStarted();

// When a valid printer is current, takes its colour capability (more than 2 colours), its
// dots per inch and its page (physical size, printable area and unprintable strips) into the
// page setup. The driver reports no scaling factor of its own: the factors are 1 × 1.
void UpdatePageSetupFromPrinter(PageSetupFields& setup);
