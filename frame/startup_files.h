// The files the main routine reads and writes around the run: the response file and the
// command line at start-up, the start-up settings file (kw6.ini, or a KW6.INI named on the
// command line in its place), the queued files once the frame is up, and at exit the library
// list and the start-up settings again.
#pragma once

#include <string>
#include <vector>

#include "frame/command_line_file_list.h"
#include "platform/kernel/win_types.h"

struct MainRoutineSteps;

inline constexpr uint16_t kStartupSettingsNotBinaryId = 2898;
inline constexpr uint16_t kArgumentIsAFolderId = 2899;
inline constexpr uint16_t kArgumentOfNoKindId = 2900;

class StartupFiles {
public:
    // Start-up step 6: the response file at responseFile as if named with "@", then the real
    // arguments.
    void ProcessCommandLine(int count, const char* const* arguments, const std::string& responseFile);
    // Step 12: a KW6.INI named on the command line takes the place of path; every settings
    // section is read from the file in the binary form (a file that does not begin with
    // "BINARY" is not read). Answers whether it was read.
    bool ReadStartupSettings(const std::string& path);
    // Step 13: tells of each argument the program cannot open (a folder, or a name of no kind
    // it knows), as it tells of a named file it cannot read; opens the queued files, then lets
    // the queue go.
    void OpenQueuedFiles(win::HWND owner);
    // Shut-down step 2: writes every section to the file that was read (path when none was).
    // An existing file that does not begin with "BINARY" is not the program's and is never
    // overwritten: a warning says so, and nothing is written. A file that cannot be written is
    // told (6731). Answers whether it was written.
    bool WriteStartupSettings(const std::string& path);

    const CommandLineFileList& Queue() const { return queue_; }
    const std::string& StartupSettingsPath() const { return startupSettings_; }

private:
    struct Unusable {
        uint16_t messageId;
        std::string name;
    };
    CommandLineFileList queue_;
    std::vector<Unusable> unusable_;
    std::string startupSettings_;
};

// Fills the steps of the main routine with those of one StartupFiles for the run.
void InstallStartupFileSteps(MainRoutineSteps& steps);
