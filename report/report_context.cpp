/*
 * Holds the one shared report context, made on first use, and gives width conversions a divisor
 * that is always positive.
 */
#include "report/report_context.h"

#include "report/report_page_layout.h"

ReportContext& TheReportContext()
{
    static ReportContext context;
    return context;
}

int32_t CurrentUnitsPerCharacter()
{
    const ReportPageLayout* layout = CurrentPageLayout();
    if (!layout || layout->unitsPerCharacter <= 0)
        return ReportPageLayout::kDefaultUnitsPerCharacter;
    return layout->unitsPerCharacter;
}
