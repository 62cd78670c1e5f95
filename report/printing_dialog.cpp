/*
 * Runs one print from inside a dialog. The constructor hooks the progress line to the output, the
 * first Expose makes a job if none was given and prints it through PrintJobPages, and the
 * destructor unhooks the output and replaces the application's printer object. The dialog
 * therefore serves a single print, and its output may be gone once it is destroyed.
 */
#include "report/printing_dialog.h"

#include "core/printer_reset.h"
#include "core/res_message.h"
#include "draw/brush_table.h"
#include "draw/font_pool.h"
#include "draw/pen_table.h"
#include "frame/printer_objects.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/event.h"
#include "platform/classlib/res_string.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/print_job.h"

namespace ids = printing_dialog_ids;

namespace {

// The title of every document the program prints.
constexpr uint16_t kDocumentTitleId = 5984;  // "Corvelle 6"

// Gives an empty string when the dialog has no such control, and at most 255 characters otherwise,
// since the buffer's last place holds the closing zero.
std::string ControlText(const DialogWindow& dialog, uint16_t id)
{
    char text[256] = {};
    if (const win::HWND control = dialog.ControlHandle(id))
        win::GetWindowText(control, text, int16_t(sizeof text));
    return text;
}

}  // namespace

std::string CurrentPrinterText()
{
    const PrinterDevice* device = CurrentPrinterDevice();
    if (!device)
        return std::string();
    return device->Name() + ResString(ids::kOnString).Text() + device->Port();
}

void ReplaceCurrentPrinter()
{
    // Fonts, pens and brushes made for the printer's device context go while it is still there.
    if (FontPool* pool = TheFontPool())
        pool->ReleaseAllFonts();
    ReleasePrinterPens();
    ReleasePrinterBrushes();
    DestroyCurrentPrinter();

    PrintOutput* printer = nullptr;
    if (const PrinterDevice* device = CurrentPrinterDevice(); PrinterDevice::IsValid(device))
        printer = CreatePrinter(ResString(kDocumentTitleId).Text(), *device);
    // A printer object that did not come up valid is deleted here, so what is adopted is either
    // usable or null. The font reset is told of null too.
    if (printer && !printer->isValid()) {
        delete printer;
        printer = nullptr;
    }
    AdoptCurrentPrinter(printer);
    if (const PrinterFontReset reset = GetPrinterFontReset())
        reset(printer);
}

PrintingDialog::PrintingDialog(::Window* parent, ChangeNode* parentNode, PrintOutput& output, int16_t firstPage,
                               int16_t lastPage, PrintJob* job)
    : StandardDialog(parent, ids::kDialog, parentNode), output_(output), firstPage_(firstPage), lastPage_(lastPage),
      job_(job), parent_(parent)
{
    // The callback holds this dialog's address, so the destructor must clear it before the dialog
    // goes.
    output_.SetProgress([this](const std::string& line) { ShowProgressLine(line); });
    if (const win::HWND control = ControlHandle(ids::kPrinterLine))
        win::SetWindowText(control, CurrentPrinterText().c_str());
    EnableHelp(true);
    SetFocus();
}

PrintingDialog::~PrintingDialog()
{
    // The output is let go first, while it still exists: ReplaceCurrentPrinter destroys the
    // application's printer object, which is this output when the caller passed the current
    // printer. The job is detached before ownedJob_ deletes it; a job given by the caller is left
    // alone.
    output_.SetProgress(nullptr);
    output_.AttachJob(nullptr);
    job_ = nullptr;
    ownedJob_.reset();
    // The printer object printed its one document (or was refused one): the next print gets a
    // new one.
    ReplaceCurrentPrinter();
}

long PrintingDialog::Expose(const ExposeEvt& event)
{
    const long result = StandardDialog::Expose(event);
    if (firstPaintPending_)
        PrintOnFirstPaint();
    return result;
}

void PrintingDialog::PrintOnFirstPaint()
{
    // Cleared before anything else because UpdateWindow below can bring Expose in again, and a
    // flag still set would start a second print.
    firstPaintPending_ = 0;
    if (!job_) {
        jobOwned_ = 1;
        ownedJob_ = MakeCurrentViewPrintJob(parent_);
        job_ = ownedJob_.get();
    }
    // The dialog's own lines are drawn before the first page takes the time.
    win::UpdateWindow(Handle());
    outcome_ = job_ ? PrintJobPages(output_, *job_, firstPage_, lastPage_, Handle()) : PrintOutcome::NoJob;
    // Cancel may have ended the dialog with 1 while the pages were printing; it is not ended a
    // second time.
    if (!isEnded())
        EndDlg(0);
}

long PrintingDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case win::IDCANCEL:
        output_.Abort();
        EndDlg(1);
        break;
    case ids::kHelpButton:
        ShowDialogHelp(ids::kDialog);
        break;
    default:
        break;
    }
    return 0;
}

long PrintingDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

// Neither key handler passes the key on to StandardDialog, so its own key handling does not run
// here.
long PrintingDialog::KeyDown(const KeyEvt&) { return 0; }

long PrintingDialog::Character(const KeyEvt&) { return 0; }

void PrintingDialog::ShowProgressLine(const std::string& line)
{
    const win::HWND control = ControlHandle(ids::kProgressLine);
    if (!control)
        return;
    win::SetWindowText(control, line.c_str());
    win::UpdateWindow(control);
}

std::string PrintingDialog::ProgressText() const { return ControlText(*this, ids::kProgressLine); }

std::string PrintingDialog::PrinterText() const { return ControlText(*this, ids::kPrinterLine); }
