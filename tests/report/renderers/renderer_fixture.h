// The print jobs of the time-scaled views under test: the graph world of the Gantt tests (a
// project with Ann and Bob on the Office calendar, the test's graph selected) with the run's
// page setup (a Letter sheet at 300 dots per inch with one-inch margins: a 1950 x 2700 body),
// the nine print settings, and the PDF printer writing to drive T:, the test's own folder.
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
#include "tests/gantt/graph_fixture.h"

namespace renderertest {

inline int16_t printedViewType = 8;

class RendererTest : public axistest::GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', temp_.Path().string()));
        RegisterPageSetup(&setup);
        RegisterCurrentPrinter(nullptr);
        MakePrintSettings();
        printedViewType = 8;
        GetPrintJobServices().currentViewType = [] { return printedViewType; };
    }
    void TearDown() override
    {
        GetPrintJobServices() = PrintJobServices{};
        DestroyPrintSettings();
        RegisterCurrentPrinter(nullptr);
        RegisterPageSetup(nullptr);
        win::ResetDrives();
        GraphTest::TearDown();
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
    // A finish halfway through the second page across of a job made now, whose chart's right
    // edge on its first page is the one given.
    template <typename Job, typename ChartOf>
    DateTime HalfwayThroughTheSecondPage(DateTime start, ChartOf chartOf)
    {
        Job measure(frame.get(), false);
        measure.FirstPage();
        const DateTime firstEdge = chartOf(measure).RightEdgeDate();
        return firstEdge + (firstEdge - start) / 2;
    }

    // The time axis settings' range and first visible date are as they were once a job that
    // moved them is gone.
    template <typename Job>
    void ExpectTheRangeBackAfterTheJob()
    {
        TimeAxisSettings& axis = *settings;
        axis.rangeStart = axistest::Day(1);
        axis.rangeEnd = axistest::Day(30);
        axis.firstVisibleDate = axistest::Day(6);
        {
            Job job(frame.get(), false);
            job.GoToPage(2);
            EXPECT_NE(axis.firstVisibleDate, axistest::Day(6));
        }
        EXPECT_EQ(axis.rangeStart, axistest::Day(1));
        EXPECT_EQ(axis.rangeEnd, axistest::Day(30));
        EXPECT_EQ(axis.firstVisibleDate, axistest::Day(6));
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
