// Reads bytes as a settings file holding the "Printer" section and the nine print settings
// sections, in the form the first byte names; checks that every value the records hold is one
// its field allows and that the page body worked out from them is usable; then writes the
// sections and reads them back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/all_settings.h"
#include "fuzz/settings_harness.h"
#include "print_settings_world.h"
#include "report/page_setup_section.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool OneOf(int16_t value, std::initializer_list<int16_t> codes)
{
    for (const int16_t code : codes)
        if (value == code)
            return true;
    return false;
}

void CheckPageSetup(const PageSetupFields& setup)
{
    Check(setup.pageScale >= 0.5 && setup.pageScale <= 5.0);
    for (const double margin : {setup.topMargin, setup.bottomMargin, setup.leftMargin, setup.rightMargin})
        Check(margin >= 0.0 && margin <= page_setup_defaults::kMostMarginInches);
    Check(setup.fitToPage <= 1 && setup.mapColorsToBlack <= 1 && setup.printBlackGridlines <= 1);
    const double scale = setup.GetScale();
    Check(std::isfinite(scale) && scale > 0);
    (void)setup.GetBodySize();
    (void)setup.GetBodyOrigin(false);
}

void CheckPrintSettings()
{
    for (const PrintSettings* record : AllPrintSettings()) {
        Check(record->Boxes >= 0 && record->Boxes <= 7);
        Check(OneOf(record->Header, {0, 4, 7}) && OneOf(record->Footer, {0, 7}));
        Check(record->Title.Length() <= PrintSettings::kTitleRoom);
    }
    const GanttPrintSettings& gantt = *GetGanttPrintSettings();
    Check(OneOf(gantt.Descriptions, {0, 32, 56}) && OneOf(gantt.ColumnHeadings, {0, 4, 7}));
    Check(OneOf(gantt.Legend, {0, 7, 64}) && gantt.ManualDateRange <= 1);
    Check(OneOf(GetNetworkPrintSettings()->Legend, {0, 64}) && OneOf(GetOutlineTreePrintSettings()->Legend, {0, 64}));
    Check(OneOf(GetGraphPrintSettings()->YAxisAndLegend, {0, 32, 56}));
    Check(OneOf(GetDistributionPrintSettings()->Descriptions, {0, 32, 56}));
    for (const ListPrintSettings* list :
         {GetProjectListPrintSettings(), GetTaskListPrintSettings(), GetResourceListPrintSettings()})
        Check(OneOf(list->ColumnHeadings, {0, 4, 7}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& world = printfuzz::PrintSettingsWorld::Get();
    return fuzzsupport::RunSettingsInput(data, size, printfuzz::kSections, printfuzz::kSectionCount,
                                         {[&] { world.Reset(); },
                                          [] {
                                              CheckPageSetup(GetPageSetup());
                                              CheckPrintSettings();
                                          },
                                          {}});
}
