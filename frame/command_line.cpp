/*
 * Turns the program's arguments into files to queue or file names to set. An argument is one
 * entry, or with a leading @ names a response file whose lines are entries. Each entry is put in
 * upper case, trimmed and made absolute, then its extension picks a pattern, which either queues
 * the file or hands the name to a file kind. Entries that are blank or match no pattern are
 * dropped silently.
 */
#include "frame/command_line.h"

#include <cctype>

#include "core/disk_file.h"
#include "core/dos_path.h"
#include "core/drive_helpers.h"
#include "core/res_message.h"
#include "core/string.h"
#include "frame/command_line_file_list.h"

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr uint16_t kResponseFileBuffer = 4096;

// Reads the lines of a response file: a line ends at LF, at CR (with an LF right after it),
// at Ctrl-Z or at the end of the file, and is kept whole however long it is.
class ResponseFileReader {
public:
    explicit ResponseFileReader(const std::string& path) : file_(path.c_str())
    {
        file_.SetBufferSize(kResponseFileBuffer);
        open_ = file_.Open(kFileReadDenyNone) == 0;
    }
    bool IsOpen() const { return open_; }

    // The next line; false once the file is done (the file is then closed).
    bool NextLine(std::string& line)
    {
        line.clear();
        if (!open_)
            return false;
        while (true) {
            char c = 0;
            // The last line is returned even when empty, and only the next call answers false.
            // "A\nB" gives "A" and "B"; "A\n" gives "A" and an empty line, which is dropped later.
            // A read error ends the file in the same way.
            if (!ReadByte(c) || c == kCtrlZ) {
                Close();
                return true;
            }
            if (c == '\n')
                return true;
            if (c == '\r') {
                char next = 0;
                // The byte after a CR is part of the line end only if it is an LF; otherwise it
                // starts the next line and must be put back.
                if (ReadByte(next) && next != '\n')
                    file_.StepBackOneByte();
                return true;
            }
            line.push_back(c);
        }
    }

private:
    bool ReadByte(char& c)
    {
        uint16_t done = 0;
        return file_.ReadBytes(&c, 1, done) == 0 && done == 1;
    }
    void Close()
    {
        (void)file_.Close();  // only read
        open_ = false;
    }

    DiskFile file_;
    bool open_ = false;
};

void Trim(std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const std::size_t last = text.find_last_not_of(" \t");
    text = text.substr(first, last - first + 1);
}

void ToUpper(std::string& text)
{
    // The cast is needed because toupper is undefined for negative values other than EOF, which a
    // signed char above 127 would give.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

const CommandLinePattern* MatchCommandLinePattern(const std::string& entry)
{
    const std::size_t nameStart = entry.find_last_of(":\\/");
    const std::size_t period = entry.rfind('.');
    // A period before the last separator belongs to a folder: "C:\V1.2\PLAN" has no extension.
    if (period == std::string::npos || (nameStart != std::string::npos && period < nameStart))
        return nullptr;
    std::string extension = entry.substr(period);
    ToUpper(extension);
    // The extension includes its period and is in upper case, so the table's entries must be
    // written that way to match.
    for (const CommandLinePattern& pattern : kCommandLinePatterns)
        if (extension == pattern.extension)
            return &pattern;
    return nullptr;
}

// The name is replaced only at the very end, so every failure leaves it as it was given, which
// CommandLineEntryName relies on.
bool MakeAbsoluteFileName(std::string& name)
{
    const String path(name.c_str());
    // Refuses a name that the String did not take over at its full length.
    if (path.Length() != int16_t(name.size()))
        return false;
    String drive;
    if (!SplitDrive(path, drive) && !GetCurrentDriveName(drive))
        return false;
    String folder;
    String fileName;
    // The single | makes both calls run, since both folder and fileName are needed below.
    const uint16_t parts = SplitDirectory(path, folder) | SplitFileName(path, fileName);
    if ((parts & kPathPartTooLong) || fileName.IsEmpty())
        return false;
    // A folder of its own ends in a backslash, which resolving does not want (the root
    // stays "\").
    if (folder.Length() > 1)
        folder.SetLength(folder.Length() - 1);
    if (!ResolveDirectory(drive, folder))
        return false;
    String absolute;
    if (!MakeDrivePath(absolute, drive, folder, fileName))
        return false;
    name = absolute.Text();
    return true;
}

std::string CommandLineEntryName(std::string entry)
{
    ToUpper(entry);
    Trim(entry);
    // A name whose folder cannot be resolved is used as it was given.
    if (!entry.empty())
        (void)MakeAbsoluteFileName(entry);
    return entry;
}

void ProcessCommandLineEntry(std::string entry, CommandLineFileList& queue)
{
    entry = CommandLineEntryName(std::move(entry));
    if (entry.empty())
        return;
    const CommandLinePattern* pattern = MatchCommandLinePattern(entry);
    if (!pattern)
        return;
    // A nonzero queuedKind queues the file; zero means the name goes to the kind found by
    // pattern->kind.
    if (pattern->queuedKind != 0) {
        queue.Append(CommandLineFile{pattern->queuedKind, entry, false});
        return;
    }
    if (CommandLineFileKind* kind = GetCommandLineFileKinds().Find(pattern->kind))
        if (!kind->SetFileName(entry))
            ShowErrorArg(kFileNameTooLongId, entry.c_str());
}

void ProcessCommandLine(int count, const char* const* arguments, CommandLineFileList& queue)
{
    // Starts at 1 because argument 0 is the program itself.
    for (int index = 1; index < count; ++index) {
        const char* argument = arguments[index];
        if (!argument)
            continue;
        if (argument[0] != '@') {
            ProcessCommandLineEntry(argument, queue);
            continue;
        }
        // A response file that cannot be opened yields no lines and no message. Its lines go
        // straight to ProcessCommandLineEntry, so an @ inside it does not open a further file.
        ResponseFileReader reader(argument + 1);
        std::string line;
        while (reader.NextLine(line))
            ProcessCommandLineEntry(line, queue);
    }
}
