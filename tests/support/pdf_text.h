// The text of a printed PDF page as pdftotext lays it out, for tests that read back what a
// view printed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace testsupport {

inline std::string PdfText(const std::filesystem::path& pdf)
{
    std::string out;
    const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

}  // namespace testsupport
