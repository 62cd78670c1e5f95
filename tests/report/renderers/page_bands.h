// The page header and page footer a print job test prints under: each a band of one row, a
// text and then a report field (the header the view's title, the footer the page number),
// made the current definitions with the report settings and page layout they need for as
// long as this lives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "report/record_kinds.h"
#include "report/report_band_run.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_line.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_tree.h"
#include "report/services/print_job_services.h"

namespace renderertest {

// A band definition of one row: a text and a report field.
inline std::unique_ptr<ReportBlock> BandOf(const char* text, int16_t reportField)
{
    auto root = std::make_unique<ReportBlock>(RecordKind::Report);
    auto line = std::make_unique<ReportLine>();
    auto label = std::make_unique<ReportCell>(RecordKind::Text, 0);
    label->SetText(text);
    label->SetWidth(40);
    line->AddCell(std::move(label), 0);
    auto field = std::make_unique<ReportCell>(RecordKind::Report, reportField);
    field->SetWidth(40);
    line->AddCell(std::move(field), 0);
    root->AddChild(std::move(line), 0);
    return root;
}

class PageBands {
public:
    PageBands(const char* headerText, const char* footerText) : headerText_(headerText), footerText_(footerText)
    {
        header_.SetRoot(BandOf(headerText, 0));
        footer_.SetRoot(BandOf(footerText, 1));
        SetCurrentReportSettings(&settings_);
        SetCurrentPageLayout(&layout_);
        SetCurrentPageHeaderTree(&header_);
        SetCurrentPageFooterTree(&footer_);
        GetPrintJobServices().makeBandRun = &MakeReportBandRun;
    }
    ~PageBands() { ResetReportContext(); }
    PageBands(const PageBands&) = delete;
    PageBands& operator=(const PageBands&) = delete;

    // Each page's text (pdftotext's, page by page) shows the header's text with the view's
    // title and the footer's text with the page's number; the number stands in a cell of its
    // own, so pdftotext spaces it apart from the footer's text.
    void ExpectOnEveryPage(const std::vector<std::string>& pages, const std::string& title) const
    {
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_NE(pages[i].find(headerText_), std::string::npos) << "page " << i + 1;
            EXPECT_NE(pages[i].find(title), std::string::npos) << "the view's title, page " << i + 1;
            const size_t footer = pages[i].find(footerText_);
            ASSERT_NE(footer, std::string::npos) << pages[i];
            const size_t number = pages[i].find_first_not_of(' ', footer + footerText_.size());
            EXPECT_EQ(pages[i].substr(number, pages[i].find_first_of(" \n", number) - number), std::to_string(i + 1))
                << "page " << i + 1;
        }
    }

private:
    std::string headerText_;
    std::string footerText_;
    ReportSettings settings_;
    ReportPageLayout layout_;
    ReportTree header_{false, kPageHeaderKind};
    ReportTree footer_{false, kPageFooterKind};
};

}  // namespace renderertest
