// Seeds: the import/export sections written by their own writer in the text and the binary
// form, once with the defaults of a new run and once with values and lists changed.
#include <string>

#include "database/imex_settings.h"
#include "files/all_settings.h"
#include "imex_settings_world.h"

namespace {

void Change()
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
    if (argc < 2)
        return 2;
    auto& world = imexfuzz::ImexSettingsWorld::Get();
    auto& folder = fuzzsupport::FuzzFolder::Get();
    int n = 0;
    for (const bool changed : {false, true}) {
        world.Reset();
        if (changed)
            Change();
        for (const bool binary : {false, true}) {
            const std::string path = folder.Host("SEED.INI");
            if (!WriteAllSettings(path.c_str(), imexfuzz::kSections, imexfuzz::kSectionCount, binary, nullptr))
                return 1;
            const std::string form(1, char(binary ? 1 : 0));
            if (!fuzzsupport::WriteSeed(argv[1], "imex" + std::to_string(n++), form + fuzzsupport::ReadHostFile(path)))
                return 1;
        }
    }
    return 0;
}
