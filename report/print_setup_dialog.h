// The Print Setup dialog: it chooses the application's printer among the printers of WIN.INI
// and opens the chosen printer driver's own setup. A printer is switched to when OK or
// Setup... is pressed with another printer highlighted: the new printer object, the printer's
// fonts and the page setup take over at once, whether the dialog then ends with OK or Cancel,
// and the views are told (change codes 45 and 84) as the dialog ends. A printer that cannot
// be used is reported and leaves the printer there was.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class PrintSetupDialog : public StandardDialog {
public:
    // What ApplySelection did.
    enum SwitchResult : int16_t { kFailed = -1, kNothingToDo = 0, kSwitched = 1 };

    PrintSetupDialog(::Window* parent, ChangeNode* parentNode);
    ~PrintSetupDialog() override;

    // ---- State ----
    // Set by the owner while the dialog is open: the dialog ends after the button event being
    // handled.
    void RequestClose() { closeRequested_ = 1; }
    bool CloseRequested() const { return closeRequested_ != 0; }
    // A printer was switched to (or lost) since the dialog opened or the driver's setup last
    // returned: the views are to be told as the dialog ends.
    bool PrinterChanged() const { return printerChanged_ != 0; }
    // The list index of the printer last highlighted or switched to; -1 for none.
    int16_t SelectedIndex() const { return selectedIndex_; }

    ListBox& PrinterList() { return *printerList_; }
    FixedText& CurrentPrinterLine() { return *currentPrinter_; }
    PushButton& SetupButton() { return *setupButton_; }

    // Switches to the highlighted printer when it is not the current one. A printer that
    // cannot be used is reported, with the warning beep, and a usable printer there was stays
    // current.
    SwitchResult ApplySelection();

    // ---- Event operations ----
    long ListBoxSel(const ControlEvt& event) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    // The current printer's name with its setup enabled, or "No Selected Printer" without.
    void ShowCurrentPrinter();
    void ReportDriverProblem();
    // Ends the dialog; the views hear of a printer change.
    void Close();
    void RunDriverSetup();

    std::unique_ptr<FixedText> currentPrinter_;
    std::unique_ptr<ListBox> printerList_;
    std::unique_ptr<PushButton> setupButton_;
    uint8_t closeRequested_ = 0;
    uint8_t printerChanged_ = 0;
    int16_t selectedIndex_ = -1;
};

// Runs the dialog modally on the owner, under the parent change node. While it runs, *open
// (when given) points at it, so that its owner can ask it to close.
void RunPrintSetupDialog(::Window* owner, ChangeNode* parentNode, PrintSetupDialog** open = nullptr);
