// The run's current printer and printer device, as the main window makes them at start-up
// and rebuilds them after a printer or WIN.INI change: the device named by a WIN.INI device
// text ("name,driver,port"), the text of a printer by name, the print output object made on a
// device with the page loop over a print job of the report layer, and the page setup brought
// up to date from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frame/services/frame_services.h"
#include "platform/classlib/printer.h"
#include "report/services/page_setup_services.h"
#include "report/services/printer_services.h"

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

    // Runs the setup of the device's driver ("<driver>.DRV", its "DEVICEMODE" entry) for the
    // owner window: the driver shows the printer's properties and keeps what the user chose
    // in WIN.INI. When the entry ran, every top-level window is told that the device's mode
    // changed (WM_DEVMODECHANGE), on which the main window rebuilds the printer. False, and
    // nothing visible, when the driver cannot be loaded or has no such entry.
    bool DriverSetup(win::HWND owner) const;

private:
    explicit PrinterDevice(const std::string& deviceText);
    std::string text_;
};

// The printer object of the run: a print job on a device whose pages come from the attached
// print job (the page loop) or from a function the caller gives it.
class PrintOutput : public Printer {
public:
    // Draws page n (from 1) on the printer's device context; answers whether another follows.
    using PageFunction = std::function<bool(PrintOutput& printer, int16_t page)>;
    // Shows a progress line ("Printing Page 3 of 6").
    using ProgressFunction = std::function<void(const std::string& line)>;

    PrintOutput(const PrintingDevice& device, const char* title, const char* outputFile = nullptr);
    ~PrintOutput() override;

    // Runs a job with the given pages; while it runs, the job counts as started (Started()).
    bool StartJob(PageFunction pages);
    // 1 while a job runs on this printer.
    uint8_t Started() const { return isStarted() ? 1 : 0; }

    // ---- The page loop ----
    // With a job: its canvas moves onto this printer's pages, and a full-page legend is to
    // come first when the job's settings put the legend on a page of its own. With null: the
    // attached job's canvas goes back to the window it had. The job is not owned: it is
    // detached (with null) before either it or this printer goes.
    void AttachJob(PagedPrintJob* job);
    PagedPrintJob* Job() const { return job_; }
    // Pages first to last of the job's row-by-row numbering (last cut to the job's pages);
    // stores the job's grid in PrintPageGrid and positions the job on the first page. A
    // full-page legend is printed only with the whole document.
    void SetPageRange(int16_t first, int16_t last);
    // Prints the attached job's pages (Printer::Start with the page loop); true when the
    // document was completed. A job too big to print gives false and no document.
    bool PrintJob();
    // One step of the loop: the legend page first when due, else the current page; true asks
    // for another page. Between pages the queued input is let through, so that a Cancel
    // button can abort the document.
    bool PrintNextPage();
    void SetProgress(ProgressFunction progress) { progress_ = std::move(progress); }

    int16_t CurrentPage() const { return currentPage_; }
    int16_t LastPage() const { return lastPage_; }
    int16_t TotalPages() const { return totalPages_; }
    bool LegendFirst() const { return legendFirst_ != 0; }

protected:
    bool PrintPage(int16_t pageNumber) override;

private:
    void ShowProgress(const std::string& line) const;
    // Dispatches the queued messages; false when one of them aborted the document.
    bool LetInputThrough();

    PageFunction pages_;
    PagedPrintJob* job_ = nullptr;
    ProgressFunction progress_;
    int16_t currentPage_ = 0;
    int16_t lastPage_ = 0;
    int16_t totalPages_ = 0;
    uint8_t legendFirst_ = 0;
};

// "name,driver,port" for the printer of that name: WIN.INI [windows] "device" (default ",,,")
// when its printer name is the one given, otherwise the name, a comma and its [devices] entry.
// The text lives in one shared buffer that the next call overwrites.
const char* PrinterDeviceText(const char* printerName);

class BaseListBox;
// Empties the list box and fills it with the printer names of WIN.INI [devices] (each key cut
// at its first comma): in their order, or sorted when the list box sorts.
void ListPrinters(BaseListBox& list);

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

// Whether a valid device and a valid printer object on it are current.
bool CurrentPrinterUsable();

// Makes the device of the text (WIN.INI's default for null) and a printer object on it with
// the title as its job name, and only when both can be used do they replace the current ones
// (which go) and bring the page setup up to date: Ready. Otherwise the new ones go, and a
// usable current printer stays as it was with its page setup (KeptPrevious); without one,
// no device and no printer are left (Failed). The caller brings the fonts up to date.
PrinterResetResult SwitchCurrentPrinter(const char* deviceText, const char* title);

// The printer set up again for the printer it was (WIN.INI's default when there was no device
// so far), as SwitchCurrentPrinter does. Nothing is touched while a job runs on the current
// printer. What the main window registers as FrameServices::rebuildCurrentPrinter.
PrinterResetResult RebuildCurrentPrinter(const char* title);
