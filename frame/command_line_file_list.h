// The files named on the command line and in response files that are opened once the main
// frame exists and the start-up settings are read: projects, resource tables and preference
// files, in the order they were named.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

class String;

// Kind words of the queued files.
namespace queued_kinds {
inline constexpr uint16_t Project = 128;
inline constexpr uint16_t ResourceTable = 256;
inline constexpr uint16_t PreferenceFile = 512;
}  // namespace queued_kinds

// The name of the start-up settings file: a preference file of this name is read and written
// as the start-up settings instead of being opened.
inline constexpr const char* kStartupSettingsFileName = "KW6.INI";

struct CommandLineFile {
    uint16_t kind = 0;
    // Absolute when it could be made so; never cut.
    std::string name;
    // Set when this preference file is the start-up settings file.
    bool startupSettings = false;
};

class CommandLineFileList {
public:
    void Append(CommandLineFile entry) { entries_.push_back(std::move(entry)); }
    const CommandLineFile* Last() const { return entries_.empty() ? nullptr : &entries_.back(); }
    const std::vector<CommandLineFile>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

    // Flags every queued preference file named KW6.INI (in any folder, letters in either
    // case); the last of them becomes the start-up settings path.
    void MarkStartupSettingsFile(std::string& startupSettingsPath);
    // Opens every entry in order through its file kind, with owner as the owner window; a
    // failure is told by the kind and the next entry is still opened.
    void OpenAll(win::HWND owner) const;
    static void OpenEntry(const CommandLineFile& entry, win::HWND owner);

private:
    std::vector<CommandLineFile> entries_;
};
