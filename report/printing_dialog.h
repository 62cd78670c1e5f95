// The Printing dialog: it shows which printer prints and which page is being printed, offers
// Cancel, and performs the whole print from its first paint: the current view's job is made
// unless one was given (the preview's), attached to the printer object and printed page by
// page, or refused with "The Print Image is too big for the page size." The dialog closes
// itself when the print ends. When it goes it gives the job's canvas back, destroys a job it
// made and replaces the application's printer object, which prints one document only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draw/standard_dialog.h"
#include "report/print_view.h"

class ChangeNode;
class PrintJob;
class PrintOutput;

namespace printing_dialog_ids {
inline constexpr uint16_t kDialog = 6527;
inline constexpr uint16_t kProgressLine = 6528;
inline constexpr uint16_t kPrinterLine = 6529;
inline constexpr uint16_t kHelpButton = 8;
inline constexpr uint16_t kOnString = 6003;  // " on "
}  // namespace printing_dialog_ids

// "<printer name> on <port>" of the current printer device; empty without one.
std::string CurrentPrinterText();

class PrintingDialog : public StandardDialog {
public:
    // Prints pages first to last on the output with the job, or with the current view's job
    // made here when none is given. The caller shows the dialog (the print runs in its first
    // paint) and destroys it.
    PrintingDialog(::Window* parent, ChangeNode* parentNode, PrintOutput& output, int16_t firstPage,
                   int16_t lastPage, PrintJob* job = nullptr);
    ~PrintingDialog() override;

    long Expose(const ExposeEvt& event) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    long KeyDown(const KeyEvt& event) override;
    long Character(const KeyEvt& event) override;

    // The progress line, as the page loop words it ("Printing Page 3 of 6", "Now Printing
    // Legend "); drawn at once, since the print keeps the message loop busy.
    void ShowProgressLine(const std::string& line);

    // What the print came to; NotPrinted until the first paint ran.
    PrintOutcome Outcome() const { return outcome_; }
    bool FirstPaintPending() const { return firstPaintPending_ != 0; }
    bool OwnsJob() const { return jobOwned_ != 0; }
    std::string ProgressText() const;
    std::string PrinterText() const;

private:
    // The print itself, once.
    void PrintOnFirstPaint();

    PrintOutput& output_;
    int16_t firstPage_;
    int16_t lastPage_;
    PrintJob* job_;
    std::unique_ptr<PrintJob> ownedJob_;
    uint8_t firstPaintPending_ = 1;
    uint8_t jobOwned_ = 0;
    PrintOutcome outcome_ = PrintOutcome::NotPrinted;
    ::Window* parent_;
};

// After a print: the application's printer object is destroyed with the printer fonts, pens
// and brushes made for it, and a new one is made on the current printer device (none without
// a valid device), which the font pool is told of.
void ReplaceCurrentPrinter();
