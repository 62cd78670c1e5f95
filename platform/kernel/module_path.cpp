/*
 * Chooses the program's directory from the environment, creates it and caches its host path; the
 * DOS forms are derived from that path on each call. An empty string passes failure up through the
 * functions, and GetModuleFileName turns it into 0.
 */
#include "platform/kernel/module_path.h"

#include "platform/kernel/dos_drives.h"
#include "platform/kernel/dos_error.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace win {
namespace {

std::optional<std::string>& Cached()
{
    static std::optional<std::string> directory;
    return directory;
}

std::string FindDirectory()
{
    // Taken as it is, without the "kw6" part added below. A variable set to nothing counts as
    // unset.
    if (const char* home = std::getenv("KW6_HOME"); home && *home)
        return home;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/kw6";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* user = ::getpwuid(::getuid()))
            home = user->pw_dir;
    }
    return std::string(home && *home ? home : "/tmp") + "/.config/kw6";
}

}  // namespace

std::string ProgramDirectory()
{
    if (!Cached()) {
        std::error_code error;
        // Made absolute, so that a later change of the working directory does not move it.
        std::filesystem::path dir = std::filesystem::absolute(FindDirectory(), error).lexically_normal();
        if (error)
            return std::string();
        std::string text = dir.string();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        std::filesystem::create_directories(text, error);
        // This check decides, not the error from creating the directory.
        if (!std::filesystem::is_directory(text, error))
            return std::string();
        // Cached only on success, so a failed call is tried afresh next time.
        Cached() = text;
    }
    return *Cached();
}

std::string ProgramDirectoryDos()
{
    std::string dos;
    std::string host = ProgramDirectory();
    if (host.empty() || HostPathToDosPath(host, dos) != kDosOk)
        return std::string();
    return dos;
}

void ResetProgramDirectory() { Cached().reset(); }

int16_t GetModuleFileName(HINSTANCE, char* buffer, int16_t size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    std::string dir = ProgramDirectoryDos();
    if (dir.empty())
        return 0;
    // A drive's root already ends with the separator.
    if (dir.back() != '\\')
        dir += '\\';
    std::string path = dir + "KW6.EXE";
    // The NUL needs room too: "C:\KW6\KW6.EXE" has 14 characters and needs a size of 15.
    if (path.size() + 1 > std::size_t(size))
        return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return int16_t(path.size());
}

}  // namespace win
