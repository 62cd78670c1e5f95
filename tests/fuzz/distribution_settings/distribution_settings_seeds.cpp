// Seeds: the section written by its own writer in the text and the binary form, once with the
// defaults of a new run and once with every value changed.
#include "distribution_settings_world.h"
#include "fuzz/settings_seeds.h"

namespace {

void Change(distfuzz::DistributionSettingsWorld& world)
{
    DistributionSettings& s = world.settings;
    s.SetShowsRow(2, true, true);
    s.SetShowsRow(3, false, true);
    s.RecountShownRows();
    s.taskWidth = 0.2;
    s.resourceWidth = 0.5;
    s.showSummaryLines = 1;
    s.calendarScale = 4;
    s.RefreshCalendarFormat();
    s.totalsUnit = 1;
    s.headerWidth = 70;
    s.calendarWidth = 55;
    s.bcwpAsPercent = 1;
    s.greyRightOfPlan = 1;
    s.distEntryPreserveTotals = 1;
    s.defaultDistribution = 2;
}

}  // namespace

int main(int argc, char** argv)
{
    return fuzzsupport::WriteSettingsSeeds(argc, argv, distfuzz::DistributionSettingsWorld::Get(), &Change,
                                           distfuzz::kSections, distfuzz::kSectionCount, "distribution");
}
