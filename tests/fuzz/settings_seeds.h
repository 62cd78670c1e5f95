// The seed writer of a settings harness: the sections written by their own writers in the text
// and the binary form, each seed the form's byte (0 text, 1 binary) followed by the file; once
// with the world's defaults and once after change. A text file may instead be cut into a seed
// per section, for harnesses whose whole file is large.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/all_settings.h"
#include "fuzz/fuzz_support.h"

namespace fuzzsupport {

// How a text-form file becomes seeds: whole, or a seed for each of its sections. Inputs grow
// from their seeds: a file of many long sections makes every input slow, while each section on
// its own reaches its reader just the same.
enum class TextSeeds { Whole, BySection };

// The sections of a settings text, each from its "[" line to the next one (text before the first
// goes with the first).
inline std::vector<std::string> SettingsTextSections(const std::string& text)
{
    std::vector<std::string> sections;
    std::size_t start = 0;
    bool seenHeader = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t lineEnd = text.find('\n', at);
        if (text[at] == '[') {
            if (seenHeader) {
                sections.push_back(text.substr(start, at - start));
                start = at;
            }
            seenHeader = true;
        }
        at = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    }
    if (start < text.size())
        sections.push_back(text.substr(start));
    return sections;
}

template <class World>
int WriteSettingsSeeds(int argc, char** argv, World& world, void (*change)(World&), const uint16_t* sections,
                       int16_t count, const std::string& prefix, TextSeeds textSeeds = TextSeeds::Whole)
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
            const std::string file = ReadHostFile(path);
            const std::vector<std::string> pieces = !binary && textSeeds == TextSeeds::BySection
                                                        ? SettingsTextSections(file)
                                                        : std::vector<std::string>{file};
            for (const std::string& piece : pieces) {
                if (!WriteSeed(argv[1], prefix + std::to_string(n++), std::string(1, form) + piece))
                    return 1;
            }
        }
    }
    return 0;
}

}  // namespace fuzzsupport
