/*
 * Builds DOS names for temporary files and, when the caller gives no number, claims a free one by
 * creating the file. The host's temporary directory is first turned into a DOS path, and both the
 * drive letter and the names are taken from that path. The GetTempFileName with a size does the
 * work; the other one forwards to it with the longest DOS path as the size.
 */
#include "platform/kernel/temp_file.h"

#include "platform/kernel/dos_drives.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace win {
namespace {

constexpr int16_t kWindowsMaxPath = 144;

std::string TempDirectoryDos()
{
    const char* host = nullptr;
    // A variable set to nothing counts as unset, so the search goes on to the next name.
    for (const char* name : {"TEMP", "TMP", "TMPDIR"})
        if ((host = std::getenv(name)) && *host)
            break;
    if (!host || !*host)
        host = "/tmp";
    std::string dos;
    if (HostPathToDosPath(host, dos) != kDosOk)
        return std::string();
    return dos;
}

}  // namespace

BYTE GetTempDrive(BYTE)
{
    std::string dir = TempDirectoryDos();
    return dir.empty() ? BYTE('C') : BYTE(dir[0]);
}

UINT GetTempFileName(BYTE drive, const char* prefix, UINT unique, char* tempFileName)
{
    return GetTempFileName(drive, prefix, unique, tempFileName, kWindowsMaxPath);
}

UINT GetTempFileName(BYTE, const char* prefix, UINT unique, char* tempFileName, int16_t size)
{
    if (!tempFileName || size <= 0)
        return 0;
    // Emptied before the first step that can fail, so a later return of 0 leaves an empty name.
    tempFileName[0] = '\0';
    std::string dir = TempDirectoryDos();
    ResolvedPath resolved;
    if (dir.empty() || ResolveDosPath(dir.c_str(), resolved) != kDosOk || !resolved.exists || !resolved.isDirectory)
        return 0;
    if (dir.back() != '\\')
        dir += '\\';
    std::string start = dir + "~" + std::string(prefix ? prefix : "").substr(0, 3);
    auto nameFor = [&](UINT number) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", unsigned(number));
        return start + hex + ".TMP";
    };
    if (unique != 0) {
        std::string name = nameFor(unique);
        if (name.size() + 1 > std::size_t(size))
            return 0;
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return unique;
    }
    // Start from the clock, as Windows does, and take the first number whose file is new.
    UINT number = UINT((std::time(nullptr) ^ ::getpid()) & 0xFFFF);
    // The 16-bit number wraps from 0xFFFF to 0, which is skipped because 0 reports failure;
    // 0x10000 rounds therefore try each other value once.
    for (int tries = 0; tries < 0x10000; ++tries, ++number) {
        if (number == 0)
            continue;
        std::string name = nameFor(number);
        if (name.size() + 1 > std::size_t(size))
            return 0;
        HFILE handle = HFILE_ERROR;
        // Test and creation are one call, so the number is taken only when this call made the
        // file.
        uint16_t error = DosExtendedOpen(name.c_str(), kDosAccessReadWrite | kDosShareDenyNone, 0,
                                         kDosFailIfExists | kDosCreateIfMissing, handle);
        if (error == kDosFileExists)
            continue;
        if (error != kDosOk)
            return 0;
        DosClose(handle);
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return number;
    }
    return 0;
}

}  // namespace win
