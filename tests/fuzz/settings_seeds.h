// The seed writer of a settings harness: the sections written by their own writers in the text
// and the binary form, each seed the form's byte (0 text, 1 binary) followed by the file; once
// with the world's defaults and once after change.
#pragma once

#include <cstdint>
#include <string>

#include "files/all_settings.h"
#include "fuzz/fuzz_support.h"

namespace fuzzsupport {

template <class World>
int WriteSettingsSeeds(int argc, char** argv, World& world, void (*change)(World&), const uint16_t* sections,
                       int16_t count, const std::string& prefix)
{
    if (argc < 2)
        return 2;
    auto& folder = FuzzFolder::Get();
    int n = 0;
    for (const bool changed : {false, true}) {
        world.Reset();
        if (changed)
            change(world);
        for (const bool binary : {false, true}) {
            const std::string path = folder.Host("SEED.INI");
            if (!WriteAllSettings(path.c_str(), sections, count, binary, nullptr))
                return 1;
            const char form = char(binary ? 1 : 0);
            if (!WriteSeed(argv[1], prefix + std::to_string(n++), std::string(1, form) + ReadHostFile(path)))
                return 1;
        }
    }
    return 0;
}

}  // namespace fuzzsupport
