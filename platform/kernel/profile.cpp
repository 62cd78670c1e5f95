#include "platform/kernel/profile.h"

#include "platform/kernel/dos_drives.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/ini_document.h"
#include "platform/kernel/module_path.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace win {
namespace {

// Windows 3.1's settings for the United States, and the PDF printer as the default device.
const char kDefaultWinIni[] = "[windows]\r\n"
                              "Beep=yes\r\n"
                              "DoubleClickSpeed=452\r\n"
                              "CursorBlinkRate=530\r\n"
                              "device=PDF Printer,pdf,FILE:\r\n"
                              "\r\n"
                              "[intl]\r\n"
                              "iCountry=1\r\n"
                              "sCountry=United States\r\n"
                              "sLanguage=enu\r\n"
                              "sDecimal=.\r\n"
                              "sThousand=,\r\n"
                              "sList=,\r\n"
                              "sCurrency=$\r\n"
                              "iCurrency=0\r\n"
                              "iCurrDigits=2\r\n"
                              "iNegCurr=0\r\n"
                              "sDate=/\r\n"
                              "sTime=:\r\n"
                              "iMeasure=1\r\n"
                              "iTime=0\r\n"
                              "iDate=0\r\n"
                              "iTLZero=0\r\n"
                              "iDigits=2\r\n"
                              "iLZero=0\r\n"
                              "s1159=AM\r\n"
                              "s2359=PM\r\n"
                              "sShortDate=M/d/yy\r\n"
                              "sLongDate=dddd, MMMM dd, yyyy\r\n"
                              "\r\n"
                              "[devices]\r\n"
                              "PDF Printer=pdf,FILE:\r\n"
                              "\r\n"
                              "[PrinterPorts]\r\n"
                              "PDF Printer=pdf,FILE:,15,45\r\n";

// An exclusive lock on the directory of a file, held for the object's life (none when the
// directory cannot be opened: the write then goes ahead unlocked).
class DirectoryLock {
public:
    explicit DirectoryLock(const std::string& file)
    {
        std::size_t slash = file.find_last_of('/');
        std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~DirectoryLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int fd_ = -1;
};

bool IsBareName(const char* name) { return !std::strpbrk(name, ":\\/"); }

// The host file for a profile name: a bare name lives in the program's directory, anything
// else is a DOS path. WIN.INI by a bare name is WIN.INI itself. Empty when it cannot be had.
std::string ProfileHostPath(const char* fileName, bool& isWinIni)
{
    isWinIni = false;
    if (!fileName || !*fileName)
        return std::string();
    if (IsBareName(fileName)) {
        if (SameFileName(fileName, "win.ini")) {
            isWinIni = true;
            return WinIniPath();
        }
        std::string dir = ProgramDirectoryDos();
        if (dir.empty())
            return dir;
        std::string host;
        if (dir.back() != '\\')
            dir += '\\';
        return DosPathToHostPath((dir + fileName).c_str(), host) == kDosOk ? host : std::string();
    }
    std::string host;
    if (DosPathToHostPath(fileName, host) != kDosOk)
        return std::string();
    return host;
}

int16_t CopyOut(const std::string& text, char* buffer, int16_t size)
{
    if (!buffer || size <= 0)
        return 0;
    std::size_t n = text.size() < std::size_t(size - 1) ? text.size() : std::size_t(size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int16_t(n);
}

// Key names, each NUL-ended, and a second NUL at the end. When the list does not fit, the
// last name that starts is cut and followed by the two NULs, and the result is size - 2, as
// Windows does it.
int16_t CopyKeyList(const std::vector<std::string>& keys, char* buffer, int16_t size)
{
    if (!buffer || size <= 0)
        return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t at = 0;
    const std::size_t limit = std::size_t(size) - 1;  // room before the final NUL
    for (const auto& key : keys) {
        if (at + key.size() + 1 > limit) {
            std::size_t n = limit - at;
            if (n > 0) {
                std::memcpy(buffer + at, key.data(), n - 1);
                buffer[at + n - 1] = '\0';
            }
            buffer[limit] = '\0';
            return int16_t(size - 2);
        }
        std::memcpy(buffer + at, key.c_str(), key.size() + 1);
        at += key.size() + 1;
    }
    buffer[at] = '\0';
    return int16_t(at);
}

// One entry's value, read only as far as the file needs to be for it.
std::optional<std::string> Lookup(const std::string& host, const char* section, const char* key)
{
    return host.empty() ? std::nullopt : IniDocument::Find(host, section, key);
}

int16_t ReadString(const std::string& host, const char* section, const char* key, const char* def, char* buffer,
                   int16_t size)
{
    if (!section)
        return CopyOut(def ? def : "", buffer, size);
    if (!key) {
        IniDocument doc;
        if (!host.empty())
            (void)doc.Load(host);  // a file missing or unreadable lists no keys
        return CopyKeyList(doc.Keys(section), buffer, size);
    }
    auto value = Lookup(host, section, key);
    return CopyOut(value ? *value : (def ? def : ""), buffer, size);
}

UINT ReadInt(const std::string& host, const char* section, const char* key, int16_t def)
{
    if (!section || !key)
        return UINT(def);
    auto value = Lookup(host, section, key);
    if (!value)
        return UINT(def);
    // Leading digits as a number, as Windows reads them; a value without digits gives 0.
    const std::string& v = *value;
    std::size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) {
        negative = v[i] == '-';
        ++i;
    }
    uint32_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = n * 10 + uint32_t(v[i] - '0');
    return UINT(negative ? uint32_t(0) - n : n);
}

// A text that would break the file's lines apart (or end a section name or key early) could
// make other sections and keys than the one named: such writes are refused.
bool SafeText(const char* text, const char* alsoForbidden) { return !text || !std::strpbrk(text, alsoForbidden); }

BOOL WriteString(const std::string& host, const char* section, const char* key, const char* value)
{
    if (!section)
        return TRUE;  // nothing to write: all writes are on disk already
    if (host.empty())
        return FALSE;
    if (!SafeText(section, "\r\n]") || !SafeText(key, "\r\n=") || !SafeText(value, "\r\n") || !*section ||
        (key && !*key))
        return FALSE;
    // Read, change and write under a lock on the file's directory, so that two programs
    // writing at once do not lose each other's change.
    DirectoryLock lock(host);
    IniDocument doc;
    // A file that exists but cannot be read is never overwritten.
    if (doc.Load(host) == IniDocument::LoadResult::Unreadable)
        return FALSE;
    if (!key)
        doc.RemoveSection(section);
    else if (!value)
        doc.RemoveKey(section, key);
    else
        doc.Set(section, key, value);
    return doc.Save(host) ? TRUE : FALSE;
}

}  // namespace

const char* DefaultWinIniText() { return kDefaultWinIni; }

std::string WinIniPath()
{
    std::string dir = ProgramDirectory();
    if (dir.empty())
        return dir;
    std::string path = dir + "/win.ini";
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
        IniDocument doc;
        doc.Parse(kDefaultWinIni);
        doc.Save(path);
    }
    return path;
}

int16_t GetProfileString(const char* section, const char* key, const char* def, char* buffer, int16_t size)
{
    return ReadString(WinIniPath(), section, key, def, buffer, size);
}

UINT GetProfileInt(const char* section, const char* key, int16_t def)
{
    return ReadInt(WinIniPath(), section, key, def);
}

BOOL WriteProfileString(const char* section, const char* key, const char* value)
{
    return WriteString(WinIniPath(), section, key, value);
}

int16_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer, int16_t size,
                                const char* fileName)
{
    bool isWinIni = false;
    return ReadString(ProfileHostPath(fileName, isWinIni), section, key, def, buffer, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int16_t def, const char* fileName)
{
    bool isWinIni = false;
    return ReadInt(ProfileHostPath(fileName, isWinIni), section, key, def);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName)
{
    bool isWinIni = false;
    return WriteString(ProfileHostPath(fileName, isWinIni), section, key, value);
}

}  // namespace win
