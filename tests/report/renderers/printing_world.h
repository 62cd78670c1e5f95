// What a print job test prints on: the run's page setup (a Letter sheet at 300 dots per inch
// with one-inch margins: a 1950 x 2700 body), the nine print settings, the view type the jobs
// are made for, and the PDF printer writing to drive T:, the test's own folder. A fixture
// calls StartPrinting in its set-up and StopPrinting in its tear-down.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/printer_objects.h"
#include "platform/classlib/printer.h"
#include "platform/kernel/dos_drives.h"
#include "report/print_job.h"
#include "report/print_settings.h"
#include "report/services/page_setup_services.h"
#include "report/services/print_job_services.h"
#include "support/pdf_pages.h"
#include "support/temp_dir.h"

namespace renderertest {

inline int16_t printedViewType = 8;

// Prints pages first to last of the job on the PDF printer to the file (a DOS name), with the
// printer as the current one meanwhile and restored afterwards; true when the document was made.
inline bool PrintToPdf(PrintJob& job, const std::string& file, Printer* restored, int16_t first = 1,
                       int16_t last = 32767)
{
    PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", file.c_str());
    EXPECT_TRUE(output.isValid());
    RegisterCurrentPrinter(&output);
    output.AttachJob(&job);
    output.SetPageRange(first, last);
    const bool printed = output.PrintJob();
    output.AttachJob(nullptr);
    RegisterCurrentPrinter(restored);
    return printed;
}

// The job on the PDF printer's pages, the current printer, as the printing dialog and the
// preview have it while they count pages: text is measured with the printer's fonts.
class OnThePrinter {
public:
    explicit OnThePrinter(PrintJob& job)
        : output_(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", "T:\\counted.pdf")
    {
        RegisterCurrentPrinter(&output_);
        output_.AttachJob(&job);
    }
    ~OnThePrinter()
    {
        output_.AttachJob(nullptr);
        RegisterCurrentPrinter(nullptr);
    }
    OnThePrinter(const OnThePrinter&) = delete;
    OnThePrinter& operator=(const OnThePrinter&) = delete;

private:
    PrintOutput output_;
};

class PrintingWorld {
protected:
    void StartPrinting(int16_t viewType)
    {
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', temp_.Path().string()));
        RegisterPageSetup(&setup);
        RegisterCurrentPrinter(nullptr);
        MakePrintSettings();
        printedViewType = viewType;
        GetPrintJobServices().currentViewType = [] { return printedViewType; };
    }
    void StopPrinting()
    {
        GetPrintJobServices() = PrintJobServices{};
        DestroyPrintSettings();
        RegisterCurrentPrinter(nullptr);
        RegisterPageSetup(nullptr);
        win::ResetDrives();
    }

    // Prints pages first to last of the job to T:\name; true when the document was made.
    bool Print(PrintJob& job, const std::string& name, int16_t first = 1, int16_t last = 32767)
    {
        return PrintToPdf(job, "T:\\" + name, nullptr, first, last);
    }

    std::filesystem::path Pdf(const std::string& name) const { return temp_.Path() / name; }

    // The text of each page of the PDF.
    static std::vector<std::string> PageTexts(const std::filesystem::path& pdf)
    {
        return testsupport::PdfPageTexts(pdf);
    }

    PageSetupFields setup;
    testsupport::TempDir temp_;
};

}  // namespace renderertest
