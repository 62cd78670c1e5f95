// The print job of the report writer: the current report body laid out once, when the job is
// made, by a body run on a pane of the job's canvas, and one body page drawn for each printed
// page, between the page header and page footer of the base. Pages go across the report's
// page-wide columns and down its bands; a step beyond page 500 in either direction is refused
// and marks the print too big. While the job lives the current page layout measures
// characters in the printer's units.
#pragma once

#include <cstdint>
#include <memory>

#include "report/print_job.h"
#include "report/report_page_layout.h"

class ChildPane;
class ReportRun;
class TopAppWindow;

class ReportPrintJob final : public PrintJob {
public:
    ReportPrintJob(Window* deviceWindow, bool copyPicture);
    ~ReportPrintJob() override;

    // Whether the body pane and the body run were both made.
    bool IsComplete() const { return bodyPane_ && bodyRun_; }

    void PrintBody() override;
    int16_t PageRow() override;
    int16_t PageColumn() override;
    // The counts come from the finished layout and do not move the job.
    int16_t PageCount() override;
    int16_t PagesAcross() override;
    int16_t PagesDown() override;
    bool FirstPage() override;
    bool NextAcross() override;
    bool NextDown() override;
    PrintSettings* GetPrintSettings() override;

    const ReportPageLayout& Layout() const { return layout_; }
    ChildPane* BodyPane() const { return bodyPane_.get(); }
    ReportRun* BodyRun() const { return bodyRun_.get(); }
    // The body rows of the first band start this far below the top of the body pane.
    int32_t FirstPageOffset() const { return firstPageOffset_; }

private:
    void MakeBody(Window* deviceWindow);

    std::unique_ptr<TopAppWindow> host_;
    std::unique_ptr<ChildPane> bodyPane_;
    std::unique_ptr<ReportRun> bodyRun_;
    ReportPageLayout layout_;
    int32_t firstPageOffset_ = 0;
};

// The job of the report writer view; null when its body pane or body run cannot be made.
std::unique_ptr<PrintJob> MakeReportPrintJob(Window* deviceWindow, bool copyPicture);
