// The page header and page footer of every printed view: a run of the current header or
// footer definition over a page layout of the page body's size, laid out once when the job is
// made and drawn on each page that shows the band.
#pragma once

#include "report/report_cell_output.h"
#include "report/report_page_layout.h"
#include "report/report_run.h"
#include "report/services/print_job_services.h"

#include <memory>

class ReportBandRun final : public PageBandRun {
public:
    ReportBandRun(int16_t kind, Dimension body, double scale);

    int16_t NeededHeight() override;
    void SetPage(int16_t pageRow, int16_t pageColumn, int16_t pagesAcross, int16_t pagesDown) override;
    void Draw(DrawSurface& surface, const Rectangle& area) override;

    ReportRun& Run() { return *run_; }

private:
    ReportPageLayout layout_;
    std::unique_ptr<ReportRun> run_;
    BandPagePosition page_;
};

// The run of the kind's current definition; null when it has none.
std::unique_ptr<PageBandRun> MakeReportBandRun(int16_t kind, Dimension body, double scale);
