#include "platform/kernel/dos_drives.h"

#include "platform/kernel/dos_error.h"
#include "platform/kernel/host_names.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace win {
namespace {

constexpr int kDriveCount = 26;

// Folds only a to z, so accented Windows-1252 letters compare by exact byte and the locale plays
// no part.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Keeps the last character, so "/" stays "/" while "/mnt/data//" becomes "/mnt/data". JoinHost
// relies on this form when it adds its one slash.
std::string StripTrailingSlashes(std::string root)
{
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

// Network file systems answer the remote-drive query.
bool IsNetworkFileSystem(const std::string& root)
{
    struct statfs info {};
    // A root that cannot be queried counts as local, so mapping it still succeeds.
    if (::statfs(root.c_str(), &info) != 0)
        return false;
    // f_type is a signed type on common Linux targets; as unsigned long it compares correctly with
    // the constants whose top bit is set.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x564C:        // NCP
        return true;
    default:
        return false;
    }
}

// Slot i of both arrays belongs to drive i + 1, so A is slot 0. A current directory is kept as a
// list of DOS components without separators, and an empty list is the drive's root.
class DriveTable {
public:
    DriveTable() { Reset(); }

    void Reset()
    {
        for (auto& d : drives_)
            d.reset();
        for (auto& c : current_)
            c.clear();
        Map('C', "/", false, false, false, "");
        if (const char* setting = std::getenv("KW6_DRIVES"))
            MapFromSetting(setting);
        // Drive 3 (C:) remains the choice when the working directory cannot be written as a DOS
        // path.
        currentDrive_ = 3;
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd)) {
            std::string dos;
            // With only C: mapped, the working directory /home/work becomes C:\home\work: the
            // current drive is 'C' - 'A' + 1 = 3 and its directory the parts home and work.
            if (ToDos(cwd, dos) == kDosOk && dos.size() >= 2) {
                currentDrive_ = uint8_t(dos[0] - 'A' + 1);
                ResolvedPath resolved;
                // Going through Resolve checks the name against the disk. If that fails, the drive
                // stays selected and its directory stays at the root.
                if (Resolve(dos.c_str(), resolved) == kDosOk && resolved.exists && resolved.isDirectory)
                    current_[currentDrive_ - 1] = resolved.parts;
            }
        }
    }

    // Refuses a letter outside A to Z or a relative root without touching the table. A new mapping
    // replaces all attributes and puts the drive's current directory back at the root, since the
    // old components need not exist under the new root. Whether the root exists is not checked.
    bool Map(char letter, const std::string& root, bool removable, bool remote, bool cdrom, const std::string& label)
    {
        letter = FoldAscii(letter);
        if (letter < 'A' || letter > 'Z' || root.empty() || root[0] != '/')
            return false;
        DriveInfo info;
        info.hostRoot = StripTrailingSlashes(root);
        info.removable = removable || cdrom;
        // The caller's flag can add to the host's answer but not overrule it: an NFS root is
        // remote even when remote is false.
        info.remote = remote || IsNetworkFileSystem(info.hostRoot);
        info.cdrom = cdrom;
        info.label = label;
        drives_[letter - 'A'] = info;
        current_[letter - 'A'].clear();
        return true;
    }

    // The current drive number stays as it is. If that drive is the one unmapped, paths without a
    // letter give kDosInvalidDrive until another drive is selected or this one is mapped again.
    void Unmap(char letter)
    {
        letter = FoldAscii(letter);
        if (letter < 'A' || letter > 'Z')
            return;
        drives_[letter - 'A'].reset();
        current_[letter - 'A'].clear();
    }

    // Null for 0, for numbers above 26 and for unmapped letters, so callers may pass unchecked
    // numbers. The pointer leads into the table itself: a later Map, Unmap or Reset changes or
    // ends what it points to.
    const DriveInfo* Find(uint8_t drive) const
    {
        if (drive < 1 || drive > kDriveCount || !drives_[drive - 1])
            return nullptr;
        return &*drives_[drive - 1];
    }

    uint16_t ToDos(const std::string& hostPath, std::string& dosPath) const;

    uint8_t CurrentDrive() const { return currentDrive_; }
    void SelectDrive(uint8_t drive)
    {
        if (Find(drive))
            currentDrive_ = drive;
    }
    // Indexes without a check, so drive must be 1 to 26; the callers here pass a number that Find
    // or Resolve has accepted. The reference lets DosChangeDirectory store a new directory through
    // it.
    std::vector<std::string>& CurrentDir(uint8_t drive) { return current_[drive - 1]; }

    // ".." is taken out before the disk is asked, so C:\A\..\B does not need A to exist. out is
    // cleared first but may be partly filled when an error is returned, so it counts only with
    // kDosOk.
    uint16_t Resolve(const char* dosPath, ResolvedPath& out)
    {
        out = ResolvedPath();
        if (!dosPath || !*dosPath)
            return kDosPathNotFound;
        const char* rest = dosPath;
        uint8_t drive = currentDrive_;
        // C:\NAME starts at the root of C:, while C:NAME starts at that drive's own current
        // directory, whichever drive is current. A bare "C:" names that directory itself.
        if (rest[0] && rest[1] == ':') {
            char letter = FoldAscii(rest[0]);
            if (letter < 'A' || letter > 'Z')
                return kDosInvalidDrive;
            drive = uint8_t(letter - 'A' + 1);
            rest += 2;
        }
        const DriveInfo* info = Find(drive);
        if (!info)
            return kDosInvalidDrive;
        out.drive = drive;

        std::vector<std::string> wanted;
        if (!IsSeparator(*rest))
            wanted = current_[drive - 1];
        std::string part;
        // Ends one component. Empty ones, from doubled or trailing separators, vanish like ".",
        // and ".." at the root stays at the root: from A\B, the path ..\..\..\C leaves just C.
        auto flush = [&]() {
            if (part.empty() || part == ".") {
            } else if (part == "..") {
                if (!wanted.empty())
                    wanted.pop_back();
            } else {
                wanted.push_back(part);
            }
            part.clear();
        };
        for (const char* p = rest; *p; ++p) {
            if (IsSeparator(*p))
                flush();
            else
                part += *p;
        }
        // The last component has no separator behind it, so the loop has not stored it yet.
        flush();

        // A path whose every component stands on the host as named is found by one look at
        // the whole of it (each component then is what the walk below would take first).
        if (ResolveWhole(info->hostRoot, wanted, out))
            return out.host.size() >= PATH_MAX ? kDosNameTooLong : kDosOk;
        // Walk the components, taking each exactly or else without regard to case.
        std::string host = info->hostRoot;
        // A drive's root gets here only when stat on it failed. The loop then has nothing to do,
        // and the root still counts as an existing directory, with hostMode 0.
        out.exists = true;
        out.isDirectory = true;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const bool last = i + 1 == wanted.size();
            std::string dir = host;
            // The host name in its own character set, else the raw bytes of a name that
            // came from the host unconverted.
            std::string name = HostNameFromDos(wanted[i]);
            std::string candidate = JoinHost(dir, name);
            struct stat st {};
            // stat follows links, so a link to a directory can stand on the way.
            bool found = ::stat(candidate.c_str(), &st) == 0;
            // Must come before another host call changes errno. Without it an overlong name would
            // go through the directory search and be reported as missing.
            if (!found && errno == ENAMETOOLONG)
                return kDosNameTooLong;
            // Tried only when the conversion changed the name; otherwise it would repeat the stat
            // above.
            if (!found && name != wanted[i]) {
                std::string raw = JoinHost(dir, wanted[i]);
                if (::stat(raw.c_str(), &st) == 0) {
                    found = true;
                    name = wanted[i];
                    candidate = raw;
                }
            }
            // Reading the directory comes last, so an exact name wins over one that differs in
            // case.
            if (!found) {
                if (auto match = FindNoCase(dir, wanted[i])) {
                    name = *match;
                    candidate = JoinHost(dir, name);
                    // The entry may be a link to nothing, so finding its name does not settle that
                    // it exists.
                    found = ::stat(candidate.c_str(), &st) == 0;
                }
            }
            // A file in the middle of the path counts as a missing directory. Only the last
            // component may be absent, and out.host then still gets the full name, which lets
            // callers create it.
            if (!found || (!last && !S_ISDIR(st.st_mode))) {
                if (!last)
                    return kDosPathNotFound;
                out.exists = false;
                out.isDirectory = false;
            } else {
                out.isDirectory = S_ISDIR(st.st_mode);
                // Kept so that DosExtendedOpen can judge file type and write permission without
                // another stat.
                out.hostMode = uint32_t(st.st_mode);
            }
            // With /Data on disk, C:\DATA\new.txt gives the parts Data and new.txt, host
            // /Data/new.txt and exists false.
            out.parts.push_back(found ? DosNameFromHost(name) : wanted[i]);
            host = candidate;
        }
        // PATH_MAX includes the ending NUL, so the longest host path accepted has PATH_MAX - 1
        // characters.
        if (host.size() >= PATH_MAX)
            return kDosNameTooLong;
        out.host = host;
        return kDosOk;
    }

private:
    // Fills out and answers true when the host holds the path with every component under its
    // host name; else leaves out for the walk.
    static bool ResolveWhole(const std::string& root, const std::vector<std::string>& wanted, ResolvedPath& out)
    {
        std::string host = root;
        std::vector<std::string> names;
        names.reserve(wanted.size());
        for (const std::string& part : wanted) {
            names.push_back(HostNameFromDos(part));
            host = JoinHost(host, names.back());
        }
        struct stat st {};
        // Any failure, a missing last component included, is left for the walk to judge. out must
        // stay untouched up to here, because the walk appends to out.parts.
        if (::stat(host.c_str(), &st) != 0)
            return false;
        out.exists = true;
        out.isDirectory = S_ISDIR(st.st_mode);
        out.hostMode = uint32_t(st.st_mode);
        for (const std::string& name : names)
            out.parts.push_back(DosNameFromHost(name));
        out.host = std::move(host);
        return true;
    }

    // The root already ends in its slash: "/" and "etc" give "/etc", "/mnt" and "a" give "/mnt/a".
    static std::string JoinHost(const std::string& dir, const std::string& name)
    {
        std::string joined = dir;
        if (joined != "/")
            joined += '/';
        joined += name;
        return joined;
    }

    // The entry of dir whose name equals name without regard to case; of several, the first
    // in byte order, so that the choice does not depend on the directory's order.
    static std::optional<std::string> FindNoCase(const std::string& dir, const std::string& name)
    {
        DIR* d = ::opendir(dir.c_str());
        if (!d)
            return std::nullopt;
        std::optional<std::string> best;
        while (dirent* e = ::readdir(d)) {
            std::string entry = e->d_name;
            if (entry == "." || entry == "..")
                continue;
            // The raw entry is compared as well as its converted form. The whole directory has to
            // be read, since a later entry may sort lower: of README and ReadMe, a search for
            // readme takes README, because 'E' sorts before 'e'.
            if ((SameFileName(DosNameFromHost(entry), name) || SameFileName(entry, name)) && (!best || entry < *best))
                best = entry;
        }
        ::closedir(d);
        return best;
    }

    void MapFromSetting(const std::string& setting)
    {
        // After the last item start is one past the size, which ends the loop. Empty pieces, such
        // as one after a trailing semicolon, are too short for a letter, '=' and a root, and are
        // skipped.
        std::size_t start = 0;
        while (start <= setting.size()) {
            std::size_t end = setting.find(';', start);
            if (end == std::string::npos)
                end = setting.size();
            std::string item = setting.substr(start, end - start);
            start = end + 1;
            if (item.size() < 3 || item[1] != '=')
                continue;
            std::string root;
            bool removable = false, remote = false, cdrom = false;
            std::string label;
            std::size_t pos = 2;
            std::size_t comma = item.find(',', pos);
            // In "E=/media/usb,removable" the comma is at 12, so the root is the 10 characters
            // from 2 on.
            root = item.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            while (comma != std::string::npos) {
                std::size_t next = item.find(',', comma + 1);
                std::string flag =
                    item.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
                // Unknown flags are ignored. A label cannot hold a comma or a semicolon, since
                // both end it.
                if (flag == "removable")
                    removable = true;
                else if (flag == "remote")
                    remote = true;
                else if (flag == "cdrom")
                    cdrom = true;
                else if (flag.rfind("label=", 0) == 0)
                    label = flag.substr(6);
                comma = next;
            }
            // Map has the last word on letter and root. A refused item is dropped and the later
            // ones still apply; a repeated letter takes its last valid item.
            Map(item[0], root, removable, remote, cdrom, label);
        }
    }

    std::array<std::optional<DriveInfo>, kDriveCount> drives_;
    std::array<std::vector<std::string>, kDriveCount> current_;
    uint8_t currentDrive_ = 3;
};

// Works on the text alone, apart from asking for the working directory: links are not followed and
// the path need not exist. dosPath may hold a partial name after an error.
uint16_t DriveTable::ToDos(const std::string& hostPath, std::string& dosPath) const
{
    std::string absolute = hostPath;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return kDosPathNotFound;
        absolute = std::string(cwd) + "/" + absolute;
    }
    // Lexical clean-up: empty and "." components go, ".." takes one back.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= absolute.size()) {
        std::size_t end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        std::string part = absolute.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // The drive whose root holds the most components of the path.
    int bestDrive = 0;
    std::size_t bestDepth = 0;
    for (uint8_t d = 1; d <= kDriveCount; ++d) {
        const DriveInfo* info = Find(d);
        if (!info)
            continue;
        std::vector<std::string> rootParts;
        // Skips the leading slash that Map insists on. The root "/" gives no components and so
        // holds every path, at depth 0.
        std::size_t s = 1;
        const std::string& root = info->hostRoot;
        while (s < root.size()) {
            std::size_t e = root.find('/', s);
            if (e == std::string::npos)
                e = root.size();
            if (e > s)
                rootParts.push_back(root.substr(s, e - s));
            s = e + 1;
        }
        if (rootParts.size() > parts.size())
            continue;
        bool holds = true;
        // Whole components are compared, and with case: /mnt/data holds /mnt/data/x but not
        // /mnt/database.
        for (std::size_t i = 0; i < rootParts.size() && holds; ++i)
            holds = rootParts[i] == parts[i];
        // Only a deeper root displaces an earlier one, so of two drives on the same root the lower
        // letter wins. With C: on / and D: on /mnt/data, /mnt/data/plans becomes D:\plans.
        if (holds && (bestDrive == 0 || rootParts.size() > bestDepth)) {
            bestDrive = d;
            bestDepth = rootParts.size();
        }
    }
    if (bestDrive == 0)
        return kDosInvalidDrive;
    dosPath.clear();
    dosPath += char('A' + bestDrive - 1);
    dosPath += ":\\";
    for (std::size_t i = bestDepth; i < parts.size(); ++i) {
        std::string name = DosNameFromHost(parts[i]);
        if (name.find('\\') != std::string::npos)
            return kDosInvalidParameter;  // no DOS path can name it
        if (i > bestDepth)
            dosPath += '\\';
        dosPath += name;
    }
    return kDosOk;
}

DriveTable& Drives()
{
    // Built on the first call, which is when KW6_DRIVES and the working directory are read. Later
    // changes to either show only after ResetDrives.
    static DriveTable table;
    return table;
}

}  // namespace

std::string ResolvedPath::DosForm() const
{
    std::string s;
    s += char('A' + drive - 1);
    s += ":\\";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            s += '\\';
        s += parts[i];
    }
    return s;
}

bool SameFileName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

BOOL MapDrive(char letter, const std::string& hostRoot, bool removable, bool remote, bool cdrom,
              const std::string& label)
{
    return Drives().Map(letter, hostRoot, removable, remote, cdrom, label) ? TRUE : FALSE;
}

void UnmapDrive(char letter) { Drives().Unmap(letter); }
void ResetDrives() { Drives().Reset(); }
const DriveInfo* FindDrive(uint8_t drive) { return Drives().Find(drive); }

uint8_t DosGetCurrentDrive() { return uint8_t(Drives().CurrentDrive() - 1); }

uint8_t DosSelectDrive(uint8_t drive)
{
    // 255 wraps to 0, which Find rejects. The return value is the same whether or not the drive
    // was mapped, so a caller who must know asks DosGetCurrentDrive afterwards.
    Drives().SelectDrive(uint8_t(drive + 1));
    return kDriveCount;
}

uint32_t DosGetDriveMap()
{
    uint32_t map = 0;
    // With only C: and E: mapped, bits 2 and 4 are set and the map is 0x14.
    for (uint8_t d = 1; d <= kDriveCount; ++d)
        if (Drives().Find(d))
            map |= uint32_t(1) << (d - 1);
    return map;
}

uint16_t DosGetCurrentDirectory(uint8_t drive, char* buffer, uint16_t size)
{
    if (drive == 0)
        drive = Drives().CurrentDrive();
    if (!Drives().Find(drive))
        return kDosInvalidDrive;
    std::string text;
    for (const auto& part : Drives().CurrentDir(drive)) {
        if (!text.empty())
            text += '\\';
        text += part;
    }
    // The size must cover the NUL: DIR\SUB has 7 characters and needs 8, and a root needs 1.
    // Nothing is written when it does not fit.
    if (!buffer || text.size() + 1 > size)
        return kDosBufferTooSmall;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return kDosOk;
}

uint16_t DosChangeDirectory(const char* path)
{
    ResolvedPath resolved;
    uint16_t error = Drives().Resolve(path, resolved);
    // Changing directory reports an unmapped drive as a missing path, 3 and not 15.
    if (error == kDosInvalidDrive)
        return kDosPathNotFound;
    if (error)
        return error;
    if (!resolved.exists || !resolved.isDirectory)
        return kDosPathNotFound;
    // Entering a directory takes search permission on the host, which existence alone does not
    // show.
    if (::access(resolved.host.c_str(), X_OK) != 0)
        return kDosAccessDenied;
    // Only the layer's own record changes. The parts have the case found on disk, and they are
    // stored for the drive the path named.
    Drives().CurrentDir(resolved.drive) = resolved.parts;
    return kDosOk;
}

uint16_t DosIoctlIsRemovable(uint8_t drive, uint16_t& answer)
{
    const DriveInfo* info = Drives().Find(drive);
    if (!info)
        return kDosInvalidDrive;
    if (info->remote || info->cdrom)
        return kDosInvalidFunction;
    answer = info->removable ? 0 : 1;
    return kDosOk;
}

uint16_t DosIoctlIsRemote(uint8_t drive, uint16_t& attributes)
{
    const DriveInfo* info = Drives().Find(drive);
    if (!info)
        return kDosInvalidDrive;
    attributes = info->remote ? kDosDeviceRemote : 0;
    return kDosOk;
}

uint16_t CdromDriveCount()
{
    uint16_t count = 0;
    for (uint8_t d = 1; d <= kDriveCount; ++d)
        if (const DriveInfo* info = Drives().Find(d); info && info->cdrom)
            ++count;
    return count;
}

bool IsCdromDrive(uint8_t drive)
{
    const DriveInfo* info = Drives().Find(uint8_t(drive + 1));
    return info && info->cdrom;
}

uint16_t ResolveDosPath(const char* dosPath, ResolvedPath& out) { return Drives().Resolve(dosPath, out); }

uint16_t DosPathToHostPath(const char* dosPath, std::string& hostPath)
{
    ResolvedPath resolved;
    uint16_t error = Drives().Resolve(dosPath, resolved);
    if (error)
        return error;
    hostPath = resolved.host;
    return kDosOk;
}

uint16_t HostPathToDosPath(const std::string& hostPath, std::string& dosPath)
{
    return Drives().ToDos(hostPath, dosPath);
}

}  // namespace win
