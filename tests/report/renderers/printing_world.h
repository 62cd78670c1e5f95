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
#include "support/command_output.h"
#include "support/temp_dir.h"

namespace renderertest {

inline int16_t printedViewType = 8;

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
        PrintOutput output(PrintingDevice("PDF Printer,pdf,FILE:"), "Corvelle 6", ("T:\\" + name).c_str());
        EXPECT_TRUE(output.isValid());
        RegisterCurrentPrinter(&output);
        output.AttachJob(&job);
        output.SetPageRange(first, last);
        const bool printed = output.PrintJob();
        output.AttachJob(nullptr);
        RegisterCurrentPrinter(nullptr);
        return printed;
    }

    std::filesystem::path Pdf(const std::string& name) const { return temp_.Path() / name; }

    // The text of each page of the PDF (pdftotext ends every page with a form feed).
    static std::vector<std::string> PageTexts(const std::filesystem::path& pdf)
    {
        const std::string text = testsupport::CommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
        std::vector<std::string> pages(1);
        for (const char c : text) {
            if (c == '\f')
                pages.emplace_back();
            else
                pages.back() += c;
        }
        pages.pop_back();
        return pages;
    }

    PageSetupFields setup;
    testsupport::TempDir temp_;
};

}  // namespace renderertest
