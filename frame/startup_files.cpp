#include "frame/startup_files.h"

#include "files/setup_file_flags.h"

#include <memory>
#include <vector>

#include "core/drive_helpers.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/all_settings.h"
#include "files/file_kind.h"
#include "frame/command_line.h"
#include "frame/library_list.h"
#include "frame/main_frame.h"
#include "frame/main_routine.h"
#include "report/services/report_services.h"

namespace {

// The message for an argument the program cannot open, or 0 for one it takes.
uint16_t UnusableArgumentMessage(const std::string& name)
{
    if (name.empty())
        return 0;
    if (FolderExists(String(name.c_str())))
        return kArgumentIsAFolderId;
    return MatchCommandLinePattern(name) ? 0 : kArgumentOfNoKindId;
}

}  // namespace

void StartupFiles::ProcessCommandLine(int count, const char* const* arguments, const std::string& responseFile)
{
    const std::string response = "@" + responseFile;
    const char* const responseArguments[] = {count > 0 ? arguments[0] : "", response.c_str()};
    ::ProcessCommandLine(2, responseArguments, queue_);
    ::ProcessCommandLine(count, arguments, queue_);
    for (int index = 1; index < count; ++index) {
        // A response file is the command line's own, passed over when it is not there.
        if (!arguments[index] || arguments[index][0] == '@')
            continue;
        const std::string name = CommandLineEntryName(arguments[index]);
        if (const uint16_t message = UnusableArgumentMessage(name))
            unusable_.push_back({message, name});
    }
}

bool StartupFiles::ReadStartupSettings(const std::string& path)
{
    startupSettings_ = path;
    queue_.MarkStartupSettingsFile(startupSettings_);
    return ReadAllSettings(startupSettings_.c_str(), kDefaultSectionList.data(), int16_t(kDefaultSectionList.size()),
                           true, nullptr);
}

void StartupFiles::OpenQueuedFiles(win::HWND owner)
{
    for (const Unusable& argument : unusable_)
        ShowErrorArg(argument.messageId, argument.name.c_str(), owner);
    unusable_.clear();
    queue_.OpenAll(owner);
    queue_.Clear();
}

bool StartupFiles::WriteStartupSettings(const std::string& path)
{
    if (startupSettings_.empty())
        startupSettings_ = path;
    const String name(startupSettings_.c_str());
    if (FileExists(name) && !BeginsAsBinarySettings(name.Text())) {
        ShowWarningArg(kStartupSettingsNotBinaryId, name.Text());
        return false;
    }
    if (!WriteAllSettings(name.Text(), kDefaultSectionList.data(), int16_t(kDefaultSectionList.size()), true,
                          nullptr)) {
        ShowErrorArg(file_kind_text::CannotWrite, name.Text());
        return false;
    }
    return true;
}

void InstallStartupFileSteps(MainRoutineSteps& steps)
{
    auto files = std::make_shared<StartupFiles>();
    steps.processCommandLine = [files](int count, char** arguments) {
        RunPaths paths;
        // Without the program's folder there is no response file: the paths stay empty.
        (void)BuildRunPaths(paths);
        files->ProcessCommandLine(count, arguments, paths.responseFile.Text());
    };
    // A start-up settings file that is not there (the first run) or not binary is not read: the
    // settings keep their defaults.
    steps.setUpReportLibraries = [] { GetReportServices().startReportLibraries(); };
    steps.readStartupSettings = [files](const String& path) { (void)files->ReadStartupSettings(path.Text()); };
    steps.openQueuedFiles = [files](MainFrame& frame) { files->OpenQueuedFiles(frame.Handle()); };
    steps.endStartup = [](MainFrame& frame) {
        // Start-up ends: the libraries it could not reach are listed, and from now on a
        // problem with a library is told when it happens.
        if (SetupFileFlags* flags = RegisteredSetupFileFlags())
            flags->EndStartup(frame.Handle());
    };
    // At exit a list or settings file that cannot be written is told; the old file stays whole.
    steps.writeLibraryList = [](const String& path) {
        if (!WriteLibraryList(path.Text()))
            ShowErrorArg(file_kind_text::CannotWrite, path.Text());
    };
    steps.writeStartupSettings = [files](const String& path) { (void)files->WriteStartupSettings(path.Text()); };
}
