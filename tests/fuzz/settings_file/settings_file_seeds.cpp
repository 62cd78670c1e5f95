// Seeds for the settings-file harness: files written by the settings file itself, and one
// with every line end, comments and a repeated section.
#include "files/settings_file.h"
#include "fuzz/fuzz_support.h"
#include "settings_fuzz_owners.h"

#include <filesystem>
#include <string>
#include <vector>

// Fills a folder, named by the first argument, with settings files made in three ways: key by key
// through a SettingsFile, whole through WriteAllSettings, and from raw bytes. WriteAllSettings
// takes its values from the owners, so they are registered and AllValues is filled before it is
// called. The exit status is 2 without a folder and 1 when a write fails.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string written = (std::filesystem::path(argv[1]) / "written.ini").string();
    {
        SettingsFile file(written.c_str());
        (void)file.FindOrAddSection("Gantt Chart");
        (void)file.PutShortNamed("Bar Height", 12);
        (void)file.PutFlagNamed("Show Grid", true);
        (void)file.PutDoubleNamed("Zoom", 1.25, 2);
        (void)file.PutStringNamed("Title", String("  padded title  "));
        (void)file.FindOrAddSection("Task List SpreadSheet");
        (void)file.PutListNamed("Columns", {"Task Name", "Start", "Finish", "Res ID"}, 4);
        (void)file.PutLongNamed("Width", -70000);
        // The results of the puts are dropped, so a failed save has to show here.
        if (file.Flush() != 0)
            return 1;
    }
    settingsfuzz::RegisterOwners();
    for (const uint16_t id : kDefaultSectionList)
        settingsfuzz::AllValues()[id] = {int16_t(id), "text of " + std::to_string(id), {"a b", "c"}};
    const std::string folder = argv[1];
    const String password("chief");
    if (!WriteAllSettings((folder + "/kw6.ini").c_str(), nullptr, -1, true, nullptr) ||
        !WriteAllSettings((folder + "/company.prf").c_str(), nullptr, -1, false, &password))
        return 1;
    // Ends lines with CR LF, CR, LF CR and LF, and leaves the last line open; [A] and [a] differ
    // only in case.
    return fuzzsupport::WriteSeed(argv[1], "line_ends.ini",
                                  "# before\r\n[A]\rx=1\n\r# note\r\r[a]\n\ny = \"q, r\" , s\n[B]\nz=#1")
               ? 0
               : 1;
}
