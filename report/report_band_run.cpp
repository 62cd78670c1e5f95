/*
 * Wraps a report run so that the printing code can measure a page band once and then draw it page
 * after page. The constructor prepares and starts the run, NeededHeight reports its height, and
 * SetPage stores the position that the next Draw hands to the cells.
 */
#include "report/report_band_run.h"

#include "report/report_tree.h"
#include "report/services/page_setup_services.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kReportUnitsPerInch = 20;

}  // namespace

ReportBandRun::ReportBandRun(int16_t kind, Dimension body, double scale)
{
    layout_.width = body.Width();
    layout_.height = body.Height();
    layout_.topMargin = layout_.bottomMargin = layout_.leftMargin = layout_.rightMargin = 0;
    run_ = std::make_unique<ReportRun>(nullptr, layout_, kind);
    // A zero, negative or NaN scale fails the comparison and becomes 1.0.
    const double pageScale = scale > 0.0 ? scale : 1.0;
    run_->Cursor().SetHorizontalScale(pageScale);
    run_->Cursor().SetVerticalScale(pageScale);
    // Body units are the printer's dots at the page scale.
    const int32_t dpi = GetPageSetup().printerDpiX;
    // At 600 dpi this gives 600 / 20 = 30; below 20 dpi the division gives 0, which is raised to
    // 1.
    run_->SetUnitsPerCharacter(std::max<int32_t>(1, dpi / kReportUnitsPerInch));
    run_->Start(0);
}

int16_t ReportBandRun::NeededHeight() { return int16_t(std::clamp<int32_t>(run_->FirstPageHeight(), 0, INT16_MAX)); }

void ReportBandRun::SetPage(int16_t pageRow, int16_t pageColumn, int16_t pagesAcross, int16_t pagesDown)
{
    page_ = BandPagePosition{pageRow, pageColumn, pagesAcross, pagesDown};
}

void ReportBandRun::Draw(DrawSurface& surface, const Rectangle& area)
{
    // The surface is attached only for this call, so the run holds no pointer to it between pages.
    run_->SetSurface(&surface);
    CellOutputContext context;
    context.viewType = GetPrintJobServices().currentViewType();
    context.page = page_;
    run_->DrawPage(context, nullptr, &area);
    run_->SetSurface(nullptr);
}

std::unique_ptr<PageBandRun> MakeReportBandRun(int16_t kind, Dimension body, double scale)
{
    if (!RunDefinitionRoot(kind))
        return nullptr;
    return std::make_unique<ReportBandRun>(kind, body, scale);
}
