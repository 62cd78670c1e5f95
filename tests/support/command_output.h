// What a shell command writes to its standard output, for tests that read files back with
// outside tools (pdftotext, pdfinfo); empty when the command cannot be run.
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

}  // namespace testsupport
