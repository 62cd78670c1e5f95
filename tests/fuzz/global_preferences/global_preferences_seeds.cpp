// Seeds for the section's harness: the start-up settings file and a preference file written
// with every field away from its default, and a hand-made preference file.
#include "files/all_settings.h"
#include "fuzz/fuzz_support.h"
#include "global_preferences_world.h"

#include <string>

// Writes three seeds into the folder given as the argument: one set of changed values saved in the
// binary and in the text form, and one text typed by hand. The World must be made first, since it
// registers the section's owner and creates the code structures changed here.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    globalpreferencesfuzz::World world;
    world.settings.undoLevels = 30;
    world.settings.openFiles = 60;
    world.settings.lastProject = "C:\\PLANS\\BRIDGE.KWP";
    world.preferences.dateFormat = kDateYearMonthDay;
    world.preferences.timeFormat = kTime24Hour;
    world.preferences.workPerDay = 450;
    world.preferences.defaultTimeScale = 3;
    GetCodeStructure(CodeKind::Obs)->SetStartString("ORG");
    world.fonts.Take(SettingsFont::Graph, StoredFont{"Liberation Sans", 10, true, false});
    const std::string folder = argv[1];
    const uint16_t* all = kDefaultSectionList.data();
    if (!WriteAllSettings((folder + "/kw6.ini").c_str(), all, 28, true, nullptr) ||
        !WriteAllSettings((folder + "/mine.ini").c_str(), all, 28, false, nullptr))
        return 1;
    // Mixes bare and quoted keys, a path with a space and a negative font size. The harness
    // insists on a workPerDay above 0, so the 0 here tests how the reader copes.
    return fuzzsupport::WriteSeed(argv[1], "hand.ini",
                                  "[Global Preferences]\r\nOpenFiles = 40\r\nDateFormat = 9\r\n\"Work Per Day\" = 0\r\n"
                                  "LastProject = \"C:\\A B\\C.KWP\"\r\n\"Full-Page Legend\" = Arial,-5,TRUE,FALSE\r\n")
               ? 0
               : 1;
}
