// A PDF read back with the poppler tools: the text of each page (pdftotext) and the page
// count (pdfinfo).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/command_output.h"

namespace testsupport {

// pdftotext ends every page with a form feed.
inline std::vector<std::string> PdfPageTexts(const std::filesystem::path& pdf)
{
    const std::string text = CommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    std::vector<std::string> pages(1);
    for (const char c : text) {
        if (c == '\f')
            pages.emplace_back();
        else
            pages.back() += c;
    }
    pages.pop_back();
    return pages;
}

// The "Pages:" line of pdfinfo; 0 when the file cannot be read.
inline int PdfPageCount(const std::filesystem::path& pdf)
{
    const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

}  // namespace testsupport
