// Reads bytes as a response file named with "@" on the command line and checks every queued
// entry: a known kind, a name that is not empty and holds no line end, and an extension of
// its kind; then marks the start-up settings file among them.
#include "frame/command_line.h"
#include "frame/command_line_file_list.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& folder = fuzzsupport::FuzzFolder::Get();
    folder.Write("LIST.TXT", data, size);
    const std::string argument = "@" + fuzzsupport::FuzzFolder::Dos("LIST.TXT");
    const char* const arguments[] = {"kw6", argument.c_str()};
    CommandLineFileList queue;
    ProcessCommandLine(2, arguments, queue);
    for (const CommandLineFile& entry : queue.Entries()) {
        Check(entry.kind == queued_kinds::Project || entry.kind == queued_kinds::ResourceTable ||
              entry.kind == queued_kinds::PreferenceFile);
        Check(!entry.name.empty() && entry.name.find_first_of("\r\n\x1a") == std::string::npos);
        const CommandLinePattern* pattern = MatchCommandLinePattern(entry.name);
        Check(pattern && pattern->queuedKind == entry.kind);
    }
    std::string startup = "T:\\KW6.INI";
    queue.MarkStartupSettingsFile(startup);
    Check(!startup.empty());
    return 0;
}
