/*
 * Wraps the file layer's status codes and raw buffers into String helpers that mostly answer true
 * or false. Questions about a drive start from its letter or number, and the directory helpers
 * build on one another: ResolveDirectory changes into a directory, reads back what the system
 * calls it and returns to the saved one. Results are checked for length after they are stored,
 * because an out String may hold less than it is given. Nothing is cached here, so answers reflect
 * the system at the time of the call.
 */
#include "core/drive_helpers.h"

#include "core/dos_path.h"
#include "core/file_system.h"
#include "core/string.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/dos_find.h"
#include "platform/kernel/module_path.h"

#include <cctype>
#include <string>

namespace {

char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool IsDriveLetter(char c)
{
    c = UpperLetter(c);
    return c >= 'A' && c <= 'Z';
}

}  // namespace

bool FileExists(const String& path)
{
    uint16_t attributes = 0;
    return FsQueryFileMode(path.Text(), &attributes, 0) == 0;
}

bool FolderExists(const String& path)
{
    uint16_t attributes = 0;
    // A successful query is not enough, as a plain file has attributes too; the directory bit
    // decides.
    return win::DosGetFileAttributes(path.Text(), attributes) == 0 && (attributes & win::kDosAttrDirectory) != 0;
}

Result RenameFile(const String& oldPath, const String& newPath) { return FsMove(oldPath.Text(), newPath.Text(), 0); }

Result DeleteFile(const String& path) { return FsDelete(path.Text(), 0); }

uint32_t GetDriveMap()
{
    uint16_t drive = 0;
    uint32_t map = 0;
    // A failed query answers 0, the same as a map without drives.
    if (FsQueryCurDisk(&drive, &map) != 0)
        return 0;
    return map;
}

bool GetCurrentDriveName(String& out)
{
    uint16_t drive = 0;
    uint32_t map = 0;
    if (FsQueryCurDisk(&drive, &map) != 0)
        return false;
    return MakeDriveName(out, int(drive));
}

// DriveLetter answers a char, so this picks the letter overload below and does not call itself.
bool MakeDriveName(String& out, int drive) { return MakeDriveName(out, DriveLetter(int16_t(drive))); }

bool MakeDriveName(String& out, char letter)
{
    char text[3] = {letter, ':', '\0'};
    out = text;
    // The length tells whether out took the whole "X:"; a NUL letter also fails here, as the text
    // is then empty.
    return out.Length() == 2;
}

bool WorkingDirectoryPath(const String& name, String& out)
{
    // Cleared before name is read, so name and out must be different Strings.
    out.Clear();
    String drive;
    String directory;
    return GetCurrentDriveName(drive) && GetCurrentDirectory(drive, directory) &&
           MakeDrivePath(out, drive, directory, name);
}

bool ProgramFolderPath(const String& name, String& out)
{
    out.Clear();
    const std::string folder = win::ProgramDirectoryDos();
    return !folder.empty() && JoinPath(out, String(folder.c_str()), name);
}

bool SelectDrive(const String& path)
{
    return FsSelectDisk(uint16_t(DriveNumber(path))) == 0;
}

// Reads into a buffer of 260 bytes and tries once more with the size the system asks for. The
// leading backslash is added here, so "DIR\SUB" becomes "\DIR\SUB" and an empty answer becomes
// "\".
bool GetCurrentDirectory(int drive, String& out)
{
    out.Clear();
    std::string text(260, '\0');
    uint16_t length = uint16_t(text.size());
    uint16_t error = FsQueryCurDir(uint16_t(drive), text.data(), &length);
    if (error == win::kDosBufferTooSmall && length > text.size()) {
        text.assign(length, '\0');
        error = FsQueryCurDir(uint16_t(drive), text.data(), &length);
    }
    if (error)
        return false;
    std::string whole(1, '\\');
    // c_str() stops at the first NUL, which leaves out the unused rest of the buffer.
    whole += text.c_str();
    out = whole.c_str();
    if (std::size_t(out.Length()) != whole.size()) {
        out.Clear();
        return false;
    }
    return true;
}

bool GetCurrentDirectory(const String& drive, String& out)
{
    // The number form takes 0 as the current drive, so a text without a drive letter is refused
    // here and not turned into a number.
    if (!IsDriveLetter(drive[0])) {
        out.Clear();
        return false;
    }
    return GetCurrentDirectory(int(DriveNumber(drive)), out);
}

// Builds one text with drive's letter in front: drive "c" with dir "D:\WORK\" gives "C:\WORK", and
// with dir "WORK" gives "C:WORK", which is relative to that drive's current directory.
bool ChangeDirectory(const String& drive, const String& dir)
{
    if (!IsDriveLetter(drive[0]))
        return false;
    std::string text(dir.Text(), std::size_t(dir.Length()));
    const char letter = UpperLetter(drive[0]);
    if (text.size() >= 2 && text[1] == ':')
        text[0] = letter;
    else
        text.insert(0, std::string{letter, ':'});
    // One closing slash goes, but the three characters of "C:\" stay, since "C:" alone would mean
    // the drive's current directory and not its root.
    if (text.size() > 3 && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    return FsChDir(text.c_str(), 0) == 0;
}

bool ResolveDirectory(const String& drive, String& dir)
{
    if (dir.Length() == 0)
        return GetCurrentDirectory(drive, dir);
    String saved;
    if (!GetCurrentDirectory(drive, saved))
        return false;
    if (!ChangeDirectory(drive, dir))
        return false;
    String resolved;
    bool ok = GetCurrentDirectory(drive, resolved);
    // Goes back before ok is tested, so that a failed read also returns to the saved directory.
    ChangeDirectory(drive, saved);
    if (!ok)
        return false;
    String before(dir);
    dir = resolved;
    if (dir.Length() != resolved.Length()) {
        dir = before;  // never a cut directory
        return false;
    }
    return true;
}

bool IsRemoteDrive(const String& path)
{
    uint16_t attributes = 0;
    return win::DosIoctlIsRemote(uint8_t(DriveNumber(path)), attributes) == 0 && (attributes & win::kDosDeviceRemote);
}

// Answers true for a device that reports itself removable. When the device query fails, the CD-ROM
// and network checks decide.
bool IsRemovableDrive(const String& path)
{
    const int16_t drive = DriveNumber(path);
    if (drive < 1 || drive > 26)
        return false;
    uint16_t answer = 0;
    // An answer of 1 means a fixed disk.
    if (win::DosIoctlIsRemovable(uint8_t(drive), answer) == 0)
        return answer != 1;
    // Network and CD-ROM drives do not answer the device query.
    if (win::CdromDriveCount() == 0)
        return !IsRemoteDrive(path);
    // CD-ROM drives are counted from 0 here, while DriveNumber counts from 1: D is 4 there and 3
    // here.
    return win::IsCdromDrive(uint8_t(drive - 1));
}

bool GetVolumeLabel(const String& path, String& out)
{
    out.Clear();
    if (!IsDriveLetter(path[0]))
        return false;
    std::string pattern = std::string(1, UpperLetter(path[0])) + ":\\*.*";
    win::DosTransferArea own;
    uint16_t error = win::DosFindFirst(pattern.c_str(), win::kDosAttrVolume, own);
    // Closed before the error test, so that both ways out release the search; the label is read
    // from own afterwards.
    win::DosFindClose(own);
    if (error)
        return false;
    out = own.longName;
    out.ToUpper();
    return true;
}

bool SetFileHandleCount(uint16_t count) { return FsSetMaxHandles(count) == 0; }

bool IsValidPath(const String& path)
{
    // The names a typed path may give: not empty, no longer than a path the file layer keeps
    // whole, a drive only in front, and no character the DOS name rules refuse (controls,
    // NUL bytes, wildcards and the redirection marks).
    const int16_t length = path.Length();
    if (length == 0 || path.IsBlank() || length > kMaxValidPathChars)
        return false;
    int16_t nameStart = 0;
    for (int16_t i = 0; i < length; ++i) {
        // Unsigned, so that characters above 0x7F do not turn negative and fall under the control
        // character test.
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (c < 0x20 || c == '"' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|')
            return false;
        if (c == ':') {
            if (i != 1 || !std::isalpha(static_cast<unsigned char>(path[0])))
                return false;
            nameStart = int16_t(i + 1);
        } else if (c == '\\' || c == '/') {
            nameStart = int16_t(i + 1);
        }
    }
    // A drive or a directory alone names no file.
    return nameStart < length;
}
