/*
 * Splits a device text into printer name, driver and port, opens a device context for them and
 * runs print jobs on it. The context lives as long as the Printer, so page measurements are
 * available before Start. Start drives the job: it brackets each PrintPage call with StartPage and
 * EndPage, then closes or aborts the document.
 */
#include "platform/classlib/printer.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/profile.h"

namespace {

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

PrintingDevice::PrintingDevice()
{
    char text[256] = {};
    win::GetProfileString("windows", "device", "", text, int16_t(sizeof(text)));
    Parse(text);
}

PrintingDevice::PrintingDevice(const char* deviceText) { Parse(deviceText); }

// "name,driver,port"; a port list ("LPT1:,LPT2:") keeps its first port.
void PrintingDevice::Parse(const char* deviceText)
{
    const std::string text = deviceText ? deviceText : "";
    const size_t first = text.find(',');
    if (first == std::string::npos)
        return;
    const size_t second = text.find(',', first + 1);
    if (second == std::string::npos)
        return;
    // Without a third comma the port runs to the end of the text: "A,B,LPT1:,LPT2:" and
    // "A,B,LPT1:" both give "LPT1:".
    const size_t third = text.find(',', second + 1);
    name_ = Trimmed(text.substr(0, first));
    driver_ = Trimmed(text.substr(first + 1, second - first - 1));
    port_ = Trimmed(text.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1));
    // A blank part, as in "A, ,LPT1:", clears all three, so a device is either complete or empty.
    if (!isValid())
        name_.clear(), driver_.clear(), port_.clear();
}

std::string PrintingDevice::DeviceText() const
{
    return isValid() ? name_ + "," + driver_ + "," + port_ : std::string();
}

Printer::Printer(const PrintingDevice& device, const char* documentTitle, const char* outputFile)
    : device_(device), title_(documentTitle ? documentTitle : ""), output_(outputFile ? outputFile : "")
{
    if (device_.isValid())
        dc_ = win::CreateDC(device_.Driver().c_str(), device_.Name().c_str(), device_.Port().c_str(), nullptr);
}

Printer::~Printer()
{
    if (dc_)
        win::DeleteDC(dc_);
}

bool Printer::Start()
{
    if (!dc_ || started_)
        return false;
    // Set before StartDoc so that a nested Start from PrintPage is refused; each way out below
    // clears it again.
    started_ = true;
    // An Abort made before Start is forgotten here; only one made during the job counts.
    aborted_ = false;
    pagesPrinted_ = 0;
    win::DOCINFO info;
    info.lpszDocName = title_.c_str();
    info.lpszOutput = output_.empty() ? nullptr : output_.c_str();
    if (win::StartDoc(dc_, &info) <= 0) {
        started_ = false;
        return false;
    }
    bool more = true;
    bool failed = false;
    for (int16_t page = 1; more && !aborted_; ++page) {
        if (win::StartPage(dc_) <= 0) {
            failed = true;
            break;
        }
        more = PrintPage(page);
        // The aborted page gets no EndPage and is not counted in pagesPrinted_.
        if (aborted_)
            break;
        if (win::EndPage(dc_) <= 0) {
            failed = true;
            break;
        }
        ++pagesPrinted_;
        if (page == 0x7FFF)
            break;  // a page counter at its limit ends the job rather than wrapping
    }
    bool done;
    if (aborted_ || failed) {
        // AbortDoc ends the document here, so EndDoc is called only for a job that ran through.
        win::AbortDoc(dc_);
        done = false;
    } else {
        done = win::EndDoc(dc_) > 0;
    }
    started_ = false;
    return done;
}

Dimension Printer::PageSize() const
{
    if (!dc_)
        return Dimension();
    return Dimension(win::GetDeviceCaps(dc_, win::HORZRES), win::GetDeviceCaps(dc_, win::VERTRES));
}

Point Printer::PixelsPerInch() const
{
    if (!dc_)
        return Point();
    return Point(win::GetDeviceCaps(dc_, win::LOGPIXELSX), win::GetDeviceCaps(dc_, win::LOGPIXELSY));
}
