/*
 * Marks and opens the queued files. MarkStartupSettingsFile has to run before OpenAll, because
 * OpenEntry skips a preference file by the flag set there; unmarked, the start-up settings file
 * would be opened like an ordinary one.
 */
#include "frame/command_line_file_list.h"

#include <strings.h>

#include "frame/command_line_file_kinds.h"

namespace {

// The part after the last colon, backslash or slash.
std::string FileNamePart(const std::string& path)
{
    // The colon counts as a separator too, so "C:KW6.INI" gives "KW6.INI" just as "C:\A\KW6.INI"
    // does.
    const std::size_t cut = path.find_last_of(":\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

void CommandLineFileList::MarkStartupSettingsFile(std::string& startupSettingsPath)
{
    for (CommandLineFile& entry : entries_) {
        if (entry.kind != queued_kinds::PreferenceFile)
            continue;
        // Assigned rather than only set, so a repeated call also clears a flag that no longer
        // holds.
        entry.startupSettings = strcasecmp(FileNamePart(entry.name).c_str(), kStartupSettingsFileName) == 0;
        if (entry.startupSettings)
            startupSettingsPath = entry.name;
    }
}

void CommandLineFileList::OpenAll(win::HWND owner) const
{
    for (const CommandLineFile& entry : entries_)
        OpenEntry(entry, owner);
}

void CommandLineFileList::OpenEntry(const CommandLineFile& entry, win::HWND owner)
{
    const CommandLineFileKinds& kinds = GetCommandLineFileKinds();
    switch (entry.kind) {
    case queued_kinds::Project:
        if (CommandLineFileKind* kind = kinds.Find(FileKindId::Project))
            kind->Open(entry.name, 0, owner);
        break;
    case queued_kinds::ResourceTable:
        // A table that may not be closed yet is merged into the current one.
        if (CommandLineFileKind* kind = kinds.Find(FileKindId::Table))
            kind->Open(entry.name, kind->MayClose() ? 0 : 1, owner);
        break;
    case queued_kinds::PreferenceFile:
        if (entry.startupSettings)
            break;
        if (CommandLineFileKind* kind = kinds.Find(FileKindId::UserPreferences))
            kind->Open(entry.name, 0, owner);
        break;
    // An entry of another kind word is passed over.
    default:
        break;
    }
}
