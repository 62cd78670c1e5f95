// The command line and its response files. Each argument, and each line of a response file
// named as "@" and its path, is an entry. An entry is matched by its final extension, letters
// in either case, against the pattern table: projects, resource tables and preference files
// are queued to be opened after start-up; the names of the setup libraries, the company
// preference file and the batch file become their kinds' current file names, to be read
// later in start-up. Names are never cut: a name that a kind cannot hold is refused with a
// message.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frame/command_line_file_kinds.h"

class CommandLineFileList;

inline constexpr uint16_t kFileNameTooLongId = 2897;

struct CommandLinePattern {
    const char* extension;  // with its period, upper case
    int16_t kind;
    uint16_t queuedKind;  // the queue's kind word, or 0: the name becomes the kind's file name
};

// In table order; no extension stands twice, so at most one pattern matches an entry.
inline constexpr std::array<CommandLinePattern, 11> kCommandLinePatterns = {{
    {".KWP", FileKindId::Project, 128},
    {".KWT", FileKindId::Table, 256},
    {".CAL", FileKindId::Calendars, 0},
    {".RPT", FileKindId::Reports, 0},
    {".GRF", FileKindId::Graphs, 0},
    {".FLT", FileKindId::Filters, 0},
    {".HF", FileKindId::HeadersFooters, 0},
    {".FRM", FileKindId::Formulas, 0},
    {".INI", FileKindId::UserPreferences, 512},
    {".PRF", FileKindId::CompanyPreferences, 0},
    {".BCH", FileKindId::Batch, 0},
}};

// The pattern an entry's final extension matches, or null.
const CommandLinePattern* MatchCommandLinePattern(const std::string& entry);

// Rewrites name as drive, absolute folder and file name; false, with the name as it was,
// when no drive can be found or the folder cannot be resolved.
[[nodiscard]] bool MakeAbsoluteFileName(std::string& name);

// Processes arguments 1 to count - 1 and every response file they name, queueing into queue.
// A response file that cannot be opened is passed over silently; a line of a response file is
// never itself a response file.
void ProcessCommandLine(int count, const char* const* arguments, CommandLineFileList& queue);
// An entry's name as the command line takes it: upper case, without the blanks around it, and
// absolute where its folder can be resolved ("" for a blank entry).
std::string CommandLineEntryName(std::string entry);
// One entry, as ProcessCommandLine takes it.
void ProcessCommandLineEntry(std::string entry, CommandLineFileList& queue);
