// Reads bytes as the start-up settings file and as a preference file through the owner of the
// section "Global Preferences", then checks that every value the program uses as an index or
// a divisor is one it can use, and that what was read writes and reads back the same.
#include "files/all_settings.h"
#include "fuzz/fuzz_support.h"
#include "global_preferences_world.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckUsable(const GlobalPreferences& preferences)
{
    Check(preferences.dateFormat >= kDateMonthDayYear && preferences.dateFormat <= kDateYearMonthDay);
    Check(preferences.timeFormat >= kTime12Hour && preferences.timeFormat <= kTime24HourWithH);
    Check(preferences.defaultTimeScale >= 1 && preferences.defaultTimeScale <= 4);
    Check(preferences.workPerDay > 0 && preferences.workPerWeek > 0 && preferences.workPerMonth > 0);
}

bool Same(const GlobalPreferences& a, const GlobalPreferences& b)
{
    return a.dateFormat == b.dateFormat && a.timeFormat == b.timeFormat && a.timeWithDate == b.timeWithDate &&
           a.cumulateParents == b.cumulateParents && a.workPerDay == b.workPerDay && a.workPerWeek == b.workPerWeek &&
           a.workPerMonth == b.workPerMonth && a.defaultTimeScale == b.defaultTimeScale &&
           a.lockProjects == b.lockProjects;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& folder = fuzzsupport::FuzzFolder::Get();
    static globalpreferencesfuzz::World world;
    const std::string host = folder.Write("KW6.INI", data, size);
    const uint16_t* all = kDefaultSectionList.data();

    // A form whose reader took nothing from the input (a binary file refused at its header, a
    // text without the section) leaves the records as they were made: their round trip is the
    // same for every such input, and is checked for the first.
    static bool untouchedWentRound[2] = {false, false};
    for (const bool binary : {true, false}) {
        world.Reset();
        uint16_t error = 0;
        const bool took = ReadAllSettings(host.c_str(), all, 28, binary, nullptr, &error);
        CheckUsable(world.preferences);
        const bool untouched = !took && (!binary || error != SettingsReadError::Damaged);
        if (untouched && untouchedWentRound[binary])
            continue;
        untouchedWentRound[binary] = untouchedWentRound[binary] || untouched;
        const GlobalPreferences read = world.preferences;
        const GeneralSettings settings = world.settings;
        const std::string again = folder.Host(binary ? "AGAIN.INI" : "AGAIN.PRF");
        if (!WriteAllSettings(again.c_str(), all, 28, binary, nullptr))
            continue;
        world.Reset();
        Check(ReadAllSettings(again.c_str(), all, 28, binary, nullptr));
        Check(Same(world.preferences, read));
        Check(world.settings.openFiles == settings.openFiles);
        if (binary)
            Check(world.settings.lastProject == settings.lastProject &&
                  world.settings.undoLevels == settings.undoLevels);
    }
    return 0;
}
