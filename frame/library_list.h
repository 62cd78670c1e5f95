// The library list: the response file kw6.cfg rewritten at exit with the current file names of
// eight setup files, one per line ended by CR LF, in this order: calendar library, report
// library, graph library, filter library, header/footer library, formula library, company
// preference file, batch file. A kind without a name (or not registered) gives an empty line.
#pragma once

#include <array>
#include <string>

#include "frame/command_line_file_kinds.h"

inline constexpr std::array<int16_t, 8> kLibraryListKinds = {
    FileKindId::Calendars,
    FileKindId::Reports,
    FileKindId::Graphs,
    FileKindId::Filters,
    FileKindId::HeadersFooters,
    FileKindId::Formulas,
    FileKindId::CompanyPreferences,
    FileKindId::Batch,
};

// The text of the list as it is written.
std::string LibraryListText();
// Writes the list to a new file that replaces the one at path only when it was written whole;
// false when it could not be written (nothing is shown here: the old file stays as it was, and
// the caller tells it).
bool WriteLibraryList(const std::string& path);
