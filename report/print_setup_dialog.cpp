#include "report/print_setup_dialog.h"

#include <string>

#include "core/change_codes.h"
#include "core/printer_reset.h"
#include "core/res_message.h"
#include "core/window_wrappers.h"
#include "draw/brush_table.h"
#include "draw/pen_table.h"
#include "frame/printer_objects.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/print_setup_ids.h"

namespace ids = print_setup_ids;

namespace {

constexpr const char* kNoSelectedPrinter = "No Selected Printer";
constexpr win::UINT kWarningBeep = 500;
constexpr int16_t kWarningBeepLength = 75;

}  // namespace

PrintSetupDialog::PrintSetupDialog(::Window* parent, ChangeNode* parentNode)
    : StandardDialog(parent, ids::Dialog, parentNode)
{
    currentPrinter_ = std::make_unique<FixedText>(this, ids::CurrentPrinterText);
    printerList_ = std::make_unique<ListBox>(this, ids::PrinterList);
    setupButton_ = std::make_unique<PushButton>(this, ids::SetupButton);
    ListPrinters(*printerList_);
    ShowCurrentPrinter();
    EnableHelp(true);
}

PrintSetupDialog::~PrintSetupDialog()
{
    setupButton_.reset();
    printerList_.reset();
    currentPrinter_.reset();
}

void RunPrintSetupDialog(::Window* owner, ChangeNode* parentNode, PrintSetupDialog** open)
{
    PrintSetupDialog dialog(owner, parentNode);
    if (!dialog.isValid())
        return;
    if (open)
        *open = &dialog;
    (void)dialog.Show();
    if (open)
        *open = nullptr;
}

void PrintSetupDialog::ShowCurrentPrinter()
{
    const PrinterDevice* device = CurrentPrinterDevice();
    const bool valid = PrinterDevice::IsValid(device);
    currentPrinter_->SetText(valid ? device->Name().c_str() : kNoSelectedPrinter);
    win::EnableWindow(setupButton_->Handle(), valid ? win::TRUE : win::FALSE);
}

// ---- The switch ----

PrintSetupDialog::SwitchResult PrintSetupDialog::ApplySelection()
{
    const int16_t highlighted = printerList_->GetSelection();
    const std::string name = highlighted >= 0 ? printerList_->GetString(highlighted) : std::string();
    if (selectedIndex_ == -1)
        return kNothingToDo;
    if (const PrinterDevice* device = CurrentPrinterDevice(); device && device->Name() == name)
        return kNothingToDo;

    const std::string title = LoadResText(kProductNameString);
    const PrinterResetResult result = SwitchCurrentPrinter(PrinterDeviceText(name.c_str()), title.c_str());
    const PrinterFontReset resetFonts = GetPrinterFontReset();
    if (result == PrinterResetResult::Ready) {
        printerChanged_ = 1;
        // The printer's faces, every stored font choice and the fonts, pens and brushes made
        // for the printer follow the new one.
        if (resetFonts)
            resetFonts(CurrentPrinter());
        ReleasePrinterPens();
        ReleasePrinterBrushes();
        setupButton_->Enable();
        selectedIndex_ = highlighted;
        return kSwitched;
    }
    // Without a printer that worked before there is none now, and the fonts stop measuring on
    // one; a printer that worked stays with its fonts and page setup.
    if (result == PrinterResetResult::Failed) {
        printerChanged_ = 1;
        if (resetFonts)
            resetFonts(nullptr);
    }
    ReportDriverProblem();
    ShowCurrentPrinter();
    selectedIndex_ = -1;
    return kFailed;
}

void PrintSetupDialog::ReportDriverProblem()
{
    ShowError(kPrinterDriverProblemString, Handle());
    Beep(kWarningBeep, kWarningBeepLength);
}

// ---- Events ----

long PrintSetupDialog::ListBoxSel(const ControlEvt& event)
{
    StandardDialog::ListBoxSel(event);
    if (event.GetControlID() != ids::PrinterList)
        return 0;
    const int16_t highlighted = printerList_->GetSelection();
    if (highlighted < 0)
        return 0;
    currentPrinter_->SetText(printerList_->GetString(highlighted).c_str());
    setupButton_->Enable();
    selectedIndex_ = highlighted;
    return 0;
}

long PrintSetupDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    switch (event.GetControlID()) {
    case win::IDOK:
        if (ApplySelection() != kFailed)
            Close();
        break;
    case win::IDCANCEL:
        Close();
        break;
    case ids::SetupButton:
        RunDriverSetup();
        break;
    default:
        break;
    }
    if (closeRequested_ && !isEnded())
        EndDlg(0);
    return 0;
}

void PrintSetupDialog::RunDriverSetup()
{
    // A printer that could not be switched to has no setup to show.
    if (ApplySelection() == kFailed)
        return;
    const PrinterDevice* device = CurrentPrinterDevice();
    if (device == nullptr)
        return;
    // The driver's setup tells the main window, which sets the printer up again and tells the
    // views itself. A driver that could not be reached told nobody: the change stays pending.
    if (device->DriverSetup(Handle()))
        printerChanged_ = 0;
}

void PrintSetupDialog::Close()
{
    EndDlg(0);
    if (printerChanged_) {
        BroadcastChange(this, change_codes::kPrinterSetup, -1);
        BroadcastChange(this, change_codes::kDisplayMetricsChanged, -1);
    }
}

long PrintSetupDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}
