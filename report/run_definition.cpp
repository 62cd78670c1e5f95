#include "report/run_definition.h"

#include <algorithm>
#include <cmath>

#include "report/report_block.h"
#include "report/report_context.h"
#include "report/report_dates.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "report/report_tree.h"
#include "report/report_units.h"
#include "report/services/page_setup_services.h"
#include "report/time_scale_fitting.h"

namespace {

// The limit of a row's width or height without a page to hold it.
constexpr int16_t kUnboundedWidthChars = 24000;

void TakeBodyWidth(ReportPageLayout& layout, int16_t runKind)
{
    layout.width = CharsToDevice(RunDefinitionWidthChars(runKind));
    layout.topMargin = 0;
    layout.bottomMargin = 0;
    layout.leftMargin = 0;
    layout.rightMargin = 0;
}

}  // namespace

int16_t RunDefinitionWidthChars(int16_t runKind)
{
    if (runKind != 1)
        return kUnboundedWidthChars;
    const PageSetupFields& setup = GetPageSetup();
    if (setup.printerDpiX <= 0)
        return kUnboundedWidthChars;
    // Twenty characters go to an inch, rounded to nearest: a body 1950 dots wide at 300 dots per
    // inch gives 130.
    const double characters = std::floor(setup.GetBodySize().Width() * 20.0 / setup.printerDpiX + 0.5);
    return int16_t(std::clamp(characters, 0.0, double(kUnboundedWidthChars)));
}

void PrepareRunDefinition(int16_t runKind)
{
    ReportPageLayout* layout = CurrentPageLayout();
    ReportBlock* root = RunDefinitionRoot(runKind);
    if (!layout || !root)
        return;
    TakeBodyWidth(*layout, runKind);
    ReportSettings* settings = CurrentReportSettings();
    if (runKind == 1 && settings && settings->TimeScale().IsOn()) {
        // Whether the widths changed matters to no one here: everything is measured anyway.
        if (FitTimeScaleGroups(*root).overflowAccepted) {
            TakeBodyWidth(*layout, runKind);
            (void)CollectTimeScaleWidths(*root);
        }
    }
    root->ArrangeCells(layout, runKind);
    layout->pagesAcross = root->GetColumnCount();
    root->PadToColumns(layout);
}

int16_t RunDefinitionHeightChars(int16_t runKind)
{
    const PageSetupFields& setup = GetPageSetup();
    if (setup.printerDpiY <= 0)
        return kUnboundedWidthChars;
    double body = setup.GetBodySize().Height();
    // Headers and footers undo the scale: a body of 1350 at scale 0.5 counts as 2700, or 180
    // characters at 300 dots per inch.
    if (runKind != 1 && setup.GetScale() > 0)
        body /= setup.GetScale();
    const double characters = std::floor(body * 20.0 / setup.printerDpiY + 0.5);
    return int16_t(std::clamp(characters, 0.0, double(kUnboundedWidthChars)));
}

int32_t LargestCellDeviceWidth(int16_t runKind) { return CharsToDevice(RunDefinitionWidthChars(runKind)) - 1; }

int32_t LargestRowDeviceHeight(int16_t runKind) { return CharsToDevice(RunDefinitionHeightChars(runKind)) - 1; }
