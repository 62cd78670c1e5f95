// The program's own resource scripts (res/*.rc of the source tree), the seeds of the resource
// compiler's harnesses, sorted by name.
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fuzzsupport {

inline std::vector<std::filesystem::path> ProgramResourceScripts(const std::filesystem::path& sourceDir)
{
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir / "res"))
        if (entry.path().extension() == ".rc")
            scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

}  // namespace fuzzsupport
