/*
 * Makes the current view's print job and runs it on a PrintOutput, giving the result as a
 * PrintOutcome. PrintCurrentView gets a job and hands it to PrintJobPages, which attaches it, sets
 * the page range and then either refuses it or prints it. PrintCurrentViewOnCurrentPrinter goes
 * through the Printing dialog instead, which makes its own job and calls the same PrintJobPages.
 */
#include "report/print_view.h"

#include <memory>

#include "core/res_message.h"
#include "frame/printer_objects.h"
#include "platform/classlib/window.h"
#include "report/print_job.h"
#include "report/print_job_factory.h"
#include "report/printing_dialog.h"
#include "report/services/page_setup_services.h"

namespace {

// The job stays on the output's pages for as long as this lives.
class AttachedJob {
public:
    AttachedJob(PrintOutput& output, PrintJob& job) : output_(output) { output_.AttachJob(&job); }
    ~AttachedJob() { output_.AttachJob(nullptr); }
    AttachedJob(const AttachedJob&) = delete;
    AttachedJob& operator=(const AttachedJob&) = delete;

private:
    PrintOutput& output_;
};

}  // namespace

PrintOutcome PrintJobPages(PrintOutput& output, PrintJob& job, int16_t first, int16_t last, win::HWND owner)
{
    // Detaches on both returns below, so the output keeps no pointer to the job; PrintCurrentView
    // destroys its job right afterwards.
    AttachedJob attached(output, job);
    // Setting the range counts the pages: paging that cannot go on shows up here at the latest.
    output.SetPageRange(first, last);
    if (job.IsTooBig()) {
        ShowError(kPrintImageTooBigId, owner);
        return PrintOutcome::TooBig;
    }
    return output.PrintJob() ? PrintOutcome::Printed : PrintOutcome::NotPrinted;
}

std::unique_ptr<PrintJob> MakeCurrentViewPrintJob(Window* deviceWindow)
{
    if (!GetPageSetup().fitToPage)
        return CreatePrintJob(deviceWindow, false);
    int16_t across = 0;
    int16_t down = 0;
    return CreateFittedPrintJob(deviceWindow, across, down, false);
}

PrintOutcome PrintCurrentView(PrintOutput& output, int16_t first, int16_t last, Window* deviceWindow,
                              win::HWND owner)
{
    std::unique_ptr<PrintJob> job = MakeCurrentViewPrintJob(deviceWindow);
    if (!job)
        return PrintOutcome::NoJob;
    return PrintJobPages(output, *job, first, last, owner);
}

bool PrintCurrentViewOnCurrentPrinter(Window* owner, ChangeNode* parentNode, int16_t first, int16_t last)
{
    auto* output = dynamic_cast<PrintOutput*>(CurrentPrinter());
    if (!output || !output->isValid())
        return false;
    // The dialog's destructor replaces the application's printer object, so output must not be
    // used once printing is gone. The outcome is read before that happens.
    PrintingDialog printing(owner, parentNode, *output, first, last);
    printing.Show();
    return printing.Outcome() == PrintOutcome::Printed;
}
