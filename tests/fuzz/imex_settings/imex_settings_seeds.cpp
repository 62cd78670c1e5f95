// Seeds: the import/export sections written by their own writer in the text and the binary
// form, once with the defaults of a new run and once with values and lists changed. The text
// form gives a seed per section: the whole file holds every table's two field lists, and
// inputs grown from it ran at half the speed for no more of the reader reached.
#include "database/imex_settings.h"
#include "fuzz/settings_seeds.h"
#include "imex_settings_world.h"

namespace {

void Change(imexfuzz::ImexSettingsWorld&)
{
    ImexSettings& settings = *GetImexSettings();
    settings.SetSeparatorIndex(0);
    settings.SetHeaderFlag(0);
    settings.SetEnglishNamesFlag(1);
    settings.Catalog(1) = "PLANS";
    settings.Repository(1) = "Q3 plans";
    settings.Connection(1).dataSourceName = "DSN=plans";
    settings.ModeTableSettings(imex_tables::Link, false)->selected = 0;
    DeleteFieldItems(settings.ModeTableSettings(imex_tables::Task, false)->fields, 2, 5);
}

}  // namespace

int main(int argc, char** argv)
{
    return fuzzsupport::WriteSettingsSeeds(argc, argv, imexfuzz::ImexSettingsWorld::Get(), Change, imexfuzz::kSections,
                                           imexfuzz::kSectionCount, "imex", fuzzsupport::TextSeeds::BySection);
}
