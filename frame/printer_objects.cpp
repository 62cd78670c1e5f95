/*
 * Keeps one printer device and one printer object current for the program, prints through them and
 * replaces them when the printer changes. A device text read from WIN.INI makes a PrinterDevice, a
 * PrintOutput is made on that device, and SwitchCurrentPrinter installs the pair before the page
 * setup is read from the printer's device context. For a print job, AttachJob comes before
 * SetPageRange, which needs the job, and then PrintJob starts the loop that calls back through
 * PrintPage. Messages are dispatched between pages, so other code of the program can run in the
 * middle of a job.
 */
#include "frame/printer_objects.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/classlib/list_box.h"
#include "platform/classlib/res_string.h"
#include "platform/gdi/printer_driver.h"
#include "platform/kernel/module_library.h"
#include "platform/user/user.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/temp_file.h"

namespace {

// Owned here: SetCurrentPrinterDevice destroys the old device when another takes its place.
PrinterDevice* currentDevice = nullptr;
// The adopted printer, which can differ from CurrentPrinter() when another was registered since.
Printer* ownedPrinter = nullptr;

// The longest device text WIN.INI gives: a printer name, a comma and the [devices] entry.
constexpr int16_t kDeviceTextSize = 256;
char deviceTextBuffer[kDeviceTextSize];

std::string WinIniDevice()
{
    char text[kDeviceTextSize] = {};
    win::GetProfileString("windows", "device", ",,,", text, kDeviceTextSize);
    return text;
}

// Without a comma, find gives npos and the whole text is the name; "Laser,PS,LPT1:" gives "Laser",
// and ",,," gives an empty name.
std::string NameOf(const std::string& deviceText) { return deviceText.substr(0, deviceText.find(',')); }

// The current drive switched for as long as this lives.
class DriveSwitch {
public:
    // The previous drive is read before any switch. Drives count from 0, so 'c' becomes 'C' and
    // selects drive 2; a character that is no letter leaves the drive alone.
    explicit DriveSwitch(char letter) : previous_(win::DosGetCurrentDrive())
    {
        if (letter >= 'a' && letter <= 'z')
            letter = char(letter - 'a' + 'A');
        if (letter >= 'A' && letter <= 'Z')
            win::DosSelectDrive(uint8_t(letter - 'A'));
    }
    ~DriveSwitch() { win::DosSelectDrive(previous_); }
    // A copy would restore the drive a second time, at a moment of its own.
    DriveSwitch(const DriveSwitch&) = delete;
    DriveSwitch& operator=(const DriveSwitch&) = delete;

private:
    uint8_t previous_;
};

}  // namespace

// ---- PrinterDevice ----

PrinterDevice::PrinterDevice(const char* deviceText)
    : PrinterDevice(deviceText ? std::string(deviceText) : WinIniDevice())
{}

PrinterDevice::PrinterDevice(const std::string& deviceText) : PrintingDevice(deviceText.c_str()), text_(deviceText) {}

PrinterDevice* PrinterDevice::New(const char* deviceText) { return new (std::nothrow) PrinterDevice(deviceText); }

void PrinterDevice::Delete(PrinterDevice* device) { delete device; }

std::string PrinterDevice::PrinterName() const { return NameOf(text_); }

bool PrinterDevice::DriverSetup(win::HWND owner) const
{
    const std::string library = Driver() + ".DRV";
    win::HINSTANCE driver = 0;
    {
        // The inner block ends the switch right after loading, so the driver's dialog already runs
        // with the user's drive restored.
        DriveSwitch onTempDrive(char(win::GetTempDrive(0)));
        driver = win::LoadLibrary(library.c_str());
    }
    // Windows returns an error code below 32 instead of a module handle, so there is nothing to
    // free here.
    if (driver <= 31)
        return false;
    const auto entry = reinterpret_cast<win::DEVICEMODEPROC>(win::GetProcAddress(driver, "DEVICEMODE"));
    const std::string name = Name();
    if (entry)
        entry(owner, driver, name.c_str(), Port().c_str());
    win::FreeLibrary(driver);
    if (!entry)
        return false;
    // A 32-bit message parameter cannot carry the name: the windows read the device again.
    win::SendMessage(win::HWND_BROADCAST, win::WM_DEVMODECHANGE, 0, 0);
    // The broadcast returns after the windows have handled it, and one of them may have replaced
    // the current device, perhaps this very object. No member may be used from here on.
    return true;
}

// ---- PrintOutput ----

PrintOutput::PrintOutput(const PrintingDevice& device, const char* title, const char* outputFile)
    : Printer(device, title, outputFile)
{}

bool PrintOutput::StartJob(PageFunction pages)
{
    pages_ = std::move(pages);
    const bool done = Start();
    // Lets go of whatever the function captured and gives later pages back to the attached job.
    pages_ = nullptr;
    return done;
}

PrintOutput::~PrintOutput() = default;

// The page number serves only the caller's function; the loop over a job keeps its own count in
// currentPage_, which need not start at 1.
bool PrintOutput::PrintPage(int16_t pageNumber)
{
    if (pages_)
        return pages_(*this, pageNumber);
    return PrintNextPage();
}

void PrintOutput::AttachJob(PagedPrintJob* job)
{
    if (!job) {
        if (job_)
            job_->DetachFromPrinter();
        job_ = nullptr;
        return;
    }
    // Attaching the same job again skips the detach but still attaches it and sets the legend flag
    // anew.
    if (job_ && job_ != job)
        job_->DetachFromPrinter();
    job_ = job;
    job->AttachToPrinter(*this);
    legendFirst_ = job->LegendOnSeparatePage() ? 1 : 0;
}

void PrintOutput::SetPageRange(int16_t first, int16_t last)
{
    currentPage_ = first;
    if (!job_) {
        lastPage_ = totalPages_ = 0;
        return;
    }
    PrintPageGrid& grid = GetPrintPageGrid();
    grid.pagesAcross = job_->PagesAcross();
    grid.pagesDown = job_->PagesDown();
    // Multiplied in 32 bits and then capped: 200 by 200 pages make 40000, which is stored as
    // 32767.
    const int32_t total = int32_t(grid.pagesAcross) * grid.pagesDown;
    totalPages_ = int16_t(std::min<int32_t>(total, INT16_MAX));
    lastPage_ = std::min(last, totalPages_);
    // With 2 by 3 pages, a range of 1 to 99 is cut to 6 and keeps the legend, while 2 to 6 or 1 to
    // 4 drops it. The flag is only cleared here; AttachJob alone sets it.
    if (first > 1 || lastPage_ < totalPages_)
        legendFirst_ = 0;
    if (!job_->GoToPage(first))
        currentPage_ = int16_t(lastPage_ + 1);  // beyond the job's pages: nothing prints
}

bool PrintOutput::PrintJob()
{
    // With no function set, PrintPage goes to PrintNextPage.
    pages_ = nullptr;
    if (job_ && job_->TooBigToPrint())
        return false;
    return Start();
}

bool PrintOutput::PrintNextPage()
{
    if (!job_)
        return false;
    if (legendFirst_) {
        ShowProgress(ResString(6002).Text());
        job_->PrintLegendPage();
        // Cleared so that the next call prints the first page; currentPage_ has not moved.
        legendFirst_ = 0;
        return LetInputThrough();
    }
    // Catches an empty range, or a first page the job could not go to.
    if (currentPage_ > lastPage_)
        return false;
    ShowProgress(std::string(ResString(6000).Text()) + std::to_string(currentPage_) + ResString(6001).Text() +
                 std::to_string(totalPages_));
    job_->PrintPage();
    ++currentPage_;
    // The job moves on only when the range has another page, which keeps its position in step with
    // currentPage_.
    if (currentPage_ > lastPage_ || !job_->NextPage())
        return false;
    return LetInputThrough();
}

void PrintOutput::ShowProgress(const std::string& line) const
{
    if (progress_)
        progress_(line);
}

bool PrintOutput::LetInputThrough()
{
    win::MSG message{};
    // The abort state is tested before each message, since the one just dispatched may have
    // aborted the job.
    while (!isAborted() && win::PeekMessage(&message, 0, 0, 0, win::PM_REMOVE)) {
        if (message.message == win::WM_QUIT) {
            // Left for the message loop, which ends after the print.
            win::PostQuitMessage(int16_t(message.wParam));
            // Without leaving the loop, the quit message just posted would be fetched and posted
            // again without end.
            break;
        }
        win::TranslateMessage(&message);
        win::DispatchMessage(&message);
    }
    return !isAborted();
}

// ---- Device texts and printers ----

const char* PrinterDeviceText(const char* printerName)
{
    // Copied first, so the name may even point into the shared buffer that is overwritten below.
    const std::string name = printerName ? printerName : "";
    std::string text = WinIniDevice();
    if (NameOf(text) != name) {
        char entry[kDeviceTextSize] = {};
        if (!name.empty())
            win::GetProfileString("devices", name.c_str(), "", entry, kDeviceTextSize);
        // "Laser" with the entry "PS,LPT1:" gives "Laser,PS,LPT1:"; a name without an entry gives
        // "Laser,".
        text = name + "," + entry;
    }
    std::strncpy(deviceTextBuffer, text.c_str(), kDeviceTextSize - 1);
    deviceTextBuffer[kDeviceTextSize - 1] = '\0';
    return deviceTextBuffer;
}

void ListPrinters(BaseListBox& list)
{
    // The key names of the section, each ended by a NUL, the last by two.
    constexpr int16_t kListSize = 1024;
    char keys[kListSize] = {};
    win::GetProfileString("devices", nullptr, "", keys, kListSize);
    list.Clear();
    // The empty string after the last key ends the walk; an empty section begins with it, and the
    // list stays empty.
    for (const char* key = keys; *key && key < keys + kListSize; key += std::strlen(key) + 1) {
        const std::string name = NameOf(key);
        list.AddString(name.c_str());
    }
}

PrintOutput* CreatePrinter(const char* title, const PrinterDevice& device)
{
    // Lives until the function returns, so the printer's constructor runs on the temporary drive.
    DriveSwitch onTempDrive(char(win::GetTempDrive(0)));
    return new (std::nothrow) PrintOutput(device, title);
}

// ---- The current device and printer ----

PrinterDevice* CurrentPrinterDevice() { return currentDevice; }

void SetCurrentPrinterDevice(PrinterDevice* device)
{
    // Without this test, setting the current device again would destroy it and leave it current.
    if (device == currentDevice)
        return;
    PrinterDevice::Delete(currentDevice);
    currentDevice = device;
}

void AdoptCurrentPrinter(Printer* printer)
{
    // A printer registered through RegisterCurrentPrinter is not ours to destroy; the one we
    // adopted is, whatever was registered since.
    if (ownedPrinter != printer)
        delete ownedPrinter;
    ownedPrinter = printer;
    RegisterCurrentPrinter(printer);
}

void DestroyCurrentPrinter() { AdoptCurrentPrinter(nullptr); }

bool CurrentPrinterJobStarted()
{
    const Printer* printer = CurrentPrinter();
    return printer != nullptr && printer->isStarted();
}

void UpdatePageSetupFromPrinter(PageSetupFields& setup)
{
    const Printer* printer = CurrentPrinter();
    if (printer == nullptr || !printer->isValid())
        return;
    const win::HDC dc = printer->Handle();
    setup.colorPrinter = win::GetDeviceCaps(dc, win::NUMCOLORS) > 2 ? 1 : 0;
    const int16_t dpiX = win::GetDeviceCaps(dc, win::LOGPIXELSX);
    const int16_t dpiY = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    // When the driver gives no usable values, the earlier ones stay and also enter the ratios
    // below.
    if (dpiX > 0 && dpiY > 0) {
        setup.printerDpiX = dpiX;
        setup.printerDpiY = dpiY;
    }
    setup.driverScaleX = 1;
    setup.driverScaleY = 1;
    // The screen's pixels per inch, from a device context of the whole screen.
    if (const win::HDC screen = win::GetDC(0)) {
        const int16_t screenX = win::GetDeviceCaps(screen, win::LOGPIXELSX);
        const int16_t screenY = win::GetDeviceCaps(screen, win::LOGPIXELSY);
        win::ReleaseDC(0, screen);
        if (screenX > 0 && screenY > 0) {
            // Printer dots per screen pixel: 300 against 96 gives 3.125.
            setup.resolutionRatioX = double(setup.printerDpiX) / screenX;
            setup.resolutionRatioY = double(setup.printerDpiY) / screenY;
        }
    }

    const int16_t printableWidth = win::GetDeviceCaps(dc, win::HORZRES);
    const int16_t printableHeight = win::GetDeviceCaps(dc, win::VERTRES);
    if (printableWidth <= 0 || printableHeight <= 0)
        return;
    win::POINT physical{printableWidth, printableHeight};
    win::POINT offset{0, 0};
    // A failed escape, or a page smaller than its printable area, makes the printable area count
    // as the whole page.
    if (win::Escape(dc, win::GETPHYSPAGESIZE, 0, nullptr, &physical) <= 0 || physical.x < printableWidth ||
        physical.y < printableHeight)
        physical = win::POINT{printableWidth, printableHeight};
    // An offset is taken only if it leaves the strips below at zero or more.
    if (win::Escape(dc, win::GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0 || offset.x < 0 || offset.y < 0 ||
        offset.x > physical.x - printableWidth || offset.y > physical.y - printableHeight)
        offset = win::POINT{0, 0};
    setup.physicalWidth = physical.x;
    setup.physicalHeight = physical.y;
    setup.printableWidth = printableWidth;
    setup.printableHeight = printableHeight;
    setup.printingOffsetX = offset.x;
    setup.printingOffsetY = offset.y;
    // A page 2550 dots wide with 2400 printable and an offset of 60 leaves 90 on the right.
    setup.rightStrip = int16_t(physical.x - printableWidth - offset.x);
    setup.bottomStrip = int16_t(physical.y - printableHeight - offset.y);
}

bool CurrentPrinterUsable()
{
    const Printer* printer = CurrentPrinter();
    return PrinterDevice::IsValid(CurrentPrinterDevice()) && printer != nullptr && printer->isValid();
}

PrinterResetResult SwitchCurrentPrinter(const char* deviceText, const char* title)
{
    // The new device and printer are made and checked before anything current goes, so that
    // a printer that cannot be used leaves the one that could.
    std::unique_ptr<PrinterDevice> device(PrinterDevice::New(deviceText));
    // Declared after the device so that, on an early return, the printer is destroyed before the
    // device it was made on.
    std::unique_ptr<PrintOutput> printer;
    if (PrinterDevice::IsValid(device.get())) {
        printer.reset(CreatePrinter(title, *device));
        // From here on, a null printer stands for every failure: a bad device, no memory or an
        // unusable printer.
        if (printer && !printer->isValid())
            printer.reset();
    }
    if (!printer) {
        if (CurrentPrinterUsable())
            return PrinterResetResult::KeptPrevious;
        DestroyCurrentPrinter();
        SetCurrentPrinterDevice(nullptr);
        return PrinterResetResult::Failed;
    }
    // The old printer goes before its device, and the new pair is installed in the opposite order.
    DestroyCurrentPrinter();
    SetCurrentPrinterDevice(device.release());
    AdoptCurrentPrinter(printer.release());
    UpdatePageSetupFromPrinter(GetPageSetup());
    return PrinterResetResult::Ready;
}

PrinterResetResult RebuildCurrentPrinter(const char* title)
{
    // A device change can arrive through the messages dispatched between pages; replacing the
    // printer then would destroy it inside its own running job.
    if (CurrentPrinterJobStarted())
        return PrinterResetResult::Ignored;
    // The same printer again, so that a changed driver or port is picked up.
    const PrinterDevice* old = CurrentPrinterDevice();
    if (old == nullptr)
        return SwitchCurrentPrinter(nullptr, title);
    // Looked up by name rather than by the device's stored text, so that the driver and port are
    // read from WIN.INI again.
    const std::string name = old->PrinterName();
    return SwitchCurrentPrinter(PrinterDeviceText(name.c_str()), title);
}
