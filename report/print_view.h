// Printing a view on the printer object: the view's job is made (at the fitted scale when the
// page setup's Fit To Page is set), moved onto the printer's pages and printed from the first
// page to the last through the page loop. A job whose page image cannot be paged prints
// nothing: the user is told "The Print Image is too big for the page size." instead. The
// Printing dialog prints through these, and so does the playback of a recorded Print command.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/kernel/win_types.h"

class ChangeNode;
class PrintJob;
class PrintOutput;
class Window;

inline constexpr uint16_t kPrintImageTooBigId = 6825;

enum class [[nodiscard]] PrintOutcome : uint8_t {
    Printed,    // the document was completed
    TooBig,     // refused: the message was shown, no document was started
    NoJob,      // no view serves the print
    NotPrinted  // the document could not be made or was cancelled
};

// Pages first to last of the job (last cut to the job's pages) on the output. The job is
// detached from the output again before this returns, whatever the outcome.
PrintOutcome PrintJobPages(PrintOutput& output, PrintJob& job, int16_t first, int16_t last, win::HWND owner);

// The current view's job for a print on the device window: the fitted one when the page setup
// asks to fit the print to a page; null when no view serves the print.
std::unique_ptr<PrintJob> MakeCurrentViewPrintJob(Window* deviceWindow);

// The current view's job, made for this print on the device window (the window its panes
// measure their fonts on before they move onto the printer's pages; null for a hidden window
// of the job's own) and gone after it.
PrintOutcome PrintCurrentView(PrintOutput& output, int16_t first, int16_t last, Window* deviceWindow,
                              win::HWND owner);

// The batch player's print: the Printing dialog on the application's printer object with the
// range and no job (the current view's is made on the owner window), after which the printer
// object is a new one; false when nothing was printed (a message has said why where there was
// a reason to give).
bool PrintCurrentViewOnCurrentPrinter(Window* owner, ChangeNode* parentNode, int16_t first, int16_t last);
