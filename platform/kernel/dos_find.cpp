/*
 * Answers DOS wildcard searches from a list of matches taken from a host directory when the search
 * starts. DosFindFirst splits the pattern, resolves the directory, filters and sorts its entries,
 * stores the list in a process-wide table and writes the first match into the caller's transfer
 * area. The table id travels in reserved bytes of that area, and DosFindNext uses it to step
 * through the list without touching the disk. The list is freed when it runs out, when the area
 * starts another search, or by DosFindClose, so a caller that stops early must close.
 */
#include "platform/kernel/dos_find.h"

#include "platform/kernel/dos_drives.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/host_names.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace win {
namespace {

struct FoundEntry {
    std::string name;
    uint8_t attribute = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t size = 0;
};

// The whole result of one search. As it is complete before the first match is returned, files
// created or deleted meanwhile neither shift nor repeat later matches. next is the index of the
// entry that DosFindNext hands out.
struct Search {
    std::vector<FoundEntry> entries;
    std::size_t next = 0;
};

constexpr uint32_t kSearchMagic = 0x4B574653;  // marks an area that holds a search

class SearchTable {
public:
    uint32_t Add(Search search)
    {
        // Id 0 means "no search" in a transfer area, so it is skipped when the counter wraps.
        uint32_t id = ++lastId_;
        if (id == 0)
            id = ++lastId_;
        searches_[id] = std::move(search);
        return id;
    }
    // The pointer is good until Remove is called with the same id; adding or removing other
    // searches does not move a map's elements.
    Search* Find(uint32_t id)
    {
        auto it = searches_.find(id);
        return it == searches_.end() ? nullptr : &it->second;
    }
    void Remove(uint32_t id) { searches_.erase(id); }
    int Count() const { return int(searches_.size()); }

private:
    uint32_t lastId_ = 0;
    std::map<uint32_t, Search> searches_;
};

SearchTable& Searches()
{
    static SearchTable table;
    return table;
}

void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p)
{
    // Each byte is widened before the shift, since shifting a byte of 0x80 or more by 24 as a
    // signed int would overflow.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Folds ASCII letters only; other bytes must match exactly.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Matches the whole name, ignoring case. '*' takes any run of characters, dots included, by trying
// the rest of the pattern at each position; '?' takes exactly one character, so "A?" does not
// match "A".
bool GlobMatch(const char* pattern, const char* name)
{
    while (*pattern) {
        if (*pattern == '*') {
            while (*pattern == '*')
                ++pattern;
            if (!*pattern)
                return true;
            for (const char* n = name; *n; ++n)
                if (GlobMatch(pattern, n))
                    return true;
            return GlobMatch(pattern, "");
        }
        if (!*name)
            return false;
        if (*pattern != '?' && Upper(*pattern) != Upper(*name))
            return false;
        ++pattern;
        ++name;
    }
    return !*name;
}

bool NameMatches(const std::string& pattern, const std::string& name)
{
    // "*.*" means every file in DOS, but as a plain glob it would miss names without a dot.
    if (pattern == "*.*" || pattern == "*")
        return true;
    if (GlobMatch(pattern.c_str(), name.c_str()))
        return true;
    // "NAME.*" also finds NAME without an extension; "NAME." finds only NAME.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos)
        return GlobMatch(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    // The glob wants a real dot here, so it is dropped for names that have none: "*." finds README
    // but not README.TXT.
    if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string::npos)
        return GlobMatch(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str());
    return false;
}

// The split is at the first dot, so a second one lands in the extension and is refused: "a.b.c"
// gives extension "b.c". A leading dot leaves an empty base, which is refused too. Case is not
// checked.
bool FitsEightThree(const std::string& name)
{
    if (name == "." || name == "..")
        return true;
    std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    return !base.empty() && base.size() <= 8 && ext.size() <= 3 && ext.find('.') == std::string::npos &&
           name.find(' ') == std::string::npos;
}

// A short name for the transfer area: the name itself when it fits 8.3, else the first six
// letters and digits of the base, "~1", and the first three of the extension, in upper case.
std::string ShortAlias(const std::string& name)
{
    if (FitsEightThree(name))
        return name;
    std::size_t dot = name.rfind('.');
    // A leading dot does not start an extension: ".bashrc" becomes "BASHRC~1", while "My Long
    // File.html" becomes "MYLONG~1.HTM". The number is always 1, so two long names can share an
    // alias; longName tells them apart.
    std::string base = name.substr(0, dot == 0 ? std::string::npos : dot);
    std::string ext = (dot == std::string::npos || dot == 0) ? std::string() : name.substr(dot + 1);
    auto clean = [](const std::string& s, std::size_t max) {
        std::string out;
        for (char c : s) {
            if (out.size() == max)
                break;
            if (c != ' ' && c != '.')
                out += Upper(c);
        }
        return out;
    };
    std::string alias = clean(base, 6) + "~1";
    std::string e = clean(ext, 3);
    if (!e.empty()) {
        alias += '.';
        alias += e;
    }
    return alias;
}

void StampTime(FoundEntry& entry, time_t when)
{
    struct tm local {};
    ::localtime_r(&when, &local);
    entry.date = PackDosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    entry.time = PackDosTime(local.tm_hour, local.tm_min, local.tm_sec);
    // PackDosDate raises earlier years to 1 January 1980; clearing the time as well makes the
    // stamp the earliest one DOS can express.
    if (local.tm_year + 1900 < 1980)
        entry.time = 0;
}

void Fill(DosTransferArea& area, const FoundEntry& entry)
{
    // Clearing starts at the attribute because the search id in bytes 13 to 20 must survive each
    // DosFindNext. It also removes the tail of a longer previous name and leaves the short name
    // terminated.
    std::memset(area.bytes + DosTransferArea::kAttributeOffset, 0,
                DosTransferArea::kSize - DosTransferArea::kAttributeOffset);
    area.bytes[DosTransferArea::kAttributeOffset] = entry.attribute;
    Put16(area.bytes + DosTransferArea::kTimeOffset, entry.time);
    Put16(area.bytes + DosTransferArea::kDateOffset, entry.date);
    Put32(area.bytes + DosTransferArea::kSizeOffset, entry.size);
    std::string alias = ShortAlias(entry.name);
    std::memcpy(area.bytes + DosTransferArea::kNameOffset, alias.c_str(),
                std::min<std::size_t>(alias.size(), DosTransferArea::kNameSize - 1));
    std::size_t n = std::min(entry.name.size(), sizeof area.longName - 1);
    std::memcpy(area.longName, entry.name.c_str(), n);
    area.longName[n] = '\0';
}

// The search id an area holds (reserved bytes 13 to 20), 0 for none.
uint32_t HeldSearch(const DosTransferArea& area)
{
    // Requiring the marker keeps leftover bytes in an area not yet used for a search from being
    // read as an id.
    return Get32(area.bytes + 13) == kSearchMagic ? Get32(area.bytes + 17) : 0;
}

void Hold(DosTransferArea& area, uint32_t id)
{
    Put32(area.bytes + 13, id ? kSearchMagic : 0);
    Put32(area.bytes + 17, id);
}

// The mask adds kinds to ordinary files rather than selecting only those kinds. Hidden, system and
// directory bits must all be allowed: a hidden directory (0x12) with mask 0x10 leaves 0x02 and is
// dropped. Read-only and archive never exclude an entry.
bool Wanted(uint8_t attribute, uint16_t mask)
{
    const uint8_t special = attribute & (kDosAttrHidden | kDosAttrSystem | kDosAttrDirectory);
    return (special & ~mask) == 0;
}

std::vector<FoundEntry> ListDirectory(const ResolvedPath& dir, const std::string& pattern, uint16_t mask)
{
    std::vector<FoundEntry> found;
    // With the volume bit set only the drive's label can be found, and only from the root
    // directory; files are not listed, whatever other bits are set.
    if (mask & kDosAttrVolume) {
        const DriveInfo* drive = FindDrive(dir.drive);
        if (dir.parts.empty() && drive && !drive->label.empty() && NameMatches(pattern, drive->label)) {
            FoundEntry label;
            label.name = drive->label;
            label.attribute = kDosAttrVolume;
            struct stat st {};
            if (::stat(dir.host.c_str(), &st) == 0)
                StampTime(label, st.st_mtime);
            found.push_back(label);
        }
        return found;
    }
    DIR* d = ::opendir(dir.host.c_str());
    if (!d)
        return found;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d))
        names.push_back(e->d_name);
    ::closedir(d);
    // readdir promises no order; sorting by host name makes results repeatable.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const bool dots = name == "." || name == "..";
        if (dots && dir.parts.empty())
            continue;
        const std::string dosName = DosNameFromHost(name);
        if (dosName.find('\\') != std::string::npos || dosName.size() > 255)
            continue;  // no DOS path can name it
        if (!NameMatches(pattern, dosName))
            continue;
        // The host name is used for stat, as the DOS form matched above may differ from it.
        std::string host = (dir.host == "/" ? "/" : dir.host + "/") + name;
        struct stat st {};
        if (::stat(host.c_str(), &st) != 0)
            continue;  // a dangling link
        FoundEntry entry;
        entry.name = DosNameFromHost(name);
        if (S_ISDIR(st.st_mode))
            entry.attribute |= kDosAttrDirectory;
        else if (S_ISREG(st.st_mode))
            entry.attribute |= kDosAttrArchive;
        else
            entry.attribute |= kDosAttrSystem;  // devices, pipes and sockets
        if (!dots && name[0] == '.')
            entry.attribute |= kDosAttrHidden;
        // Follows the owner's write permission, for directories as well as files.
        if (!(st.st_mode & S_IWUSR))
            entry.attribute |= kDosAttrReadOnly;
        if (!Wanted(entry.attribute, mask))
            continue;
        // The DOS size field has 32 bits, so larger files show 0xFFFFFFFF instead of a wrapped
        // size.
        entry.size = S_ISREG(st.st_mode) ? (st.st_size > off_t(0xFFFFFFFFLL) ? 0xFFFFFFFFu : uint32_t(st.st_size)) : 0;
        StampTime(entry, st.st_mtime);
        found.push_back(entry);
    }
    return found;
}

}  // namespace

uint16_t DosTransferArea::Time() const { return Get16(bytes + kTimeOffset); }
uint16_t DosTransferArea::Date() const { return Get16(bytes + kDateOffset); }
uint32_t DosTransferArea::Size() const { return Get32(bytes + kSizeOffset); }

// Years since 1980 go in bits 9-15, the month in bits 5-8 and the day in bits 0-4: 15 March 2024
// is 44, 3, 15, or 0x586F. Seven bits reach 2107, so dates outside the range become its first or
// last day.
uint16_t PackDosDate(int year, int month, int day)
{
    if (year < 1980)
        return uint16_t((1 << 5) | 1);
    if (year > 2107)
        return uint16_t((127 << 9) | (12 << 5) | 31);
    return uint16_t(((year - 1980) << 9) | (month << 5) | day);
}

// Seconds are stored halved to fit five bits, so odd ones round down: 13:45:31 gives 0x6DAF, which
// reads back as 13:45:30.
uint16_t PackDosTime(int hours, int minutes, int seconds)
{
    return uint16_t((hours << 11) | (minutes << 5) | (seconds / 2));
}

uint16_t DosFindFirst(const char* pattern, uint16_t attributes, DosTransferArea& area)
{
    // Frees the search this area still holds before its id is overwritten. This happens even if
    // the new search then fails.
    DosFindClose(area);
    if (!pattern || !*pattern)
        return kDosPathNotFound;
    std::string text = pattern;
    // The separator stays with the directory: "C:\DOS\*.EXE" splits into "C:\DOS\" and "*.EXE",
    // and "C:*.TXT" into "C:" and "*.TXT".
    std::size_t cut = text.find_last_of("\\/:");
    std::string dirPart = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
    std::string namePart = cut == std::string::npos ? text : text.substr(cut + 1);
    if (namePart.empty())
        namePart = "*.*";
    // The directory itself: the drive's current one when the pattern names none.
    if (dirPart.empty() || (dirPart.size() == 2 && dirPart[1] == ':'))
        dirPart.push_back('.');
    ResolvedPath dir;
    uint16_t error = ResolveDosPath(dirPart.c_str(), dir);
    if (error == kDosInvalidDrive)
        return kDosPathNotFound;
    if (error)
        return error;
    if (!dir.exists || !dir.isDirectory)
        return kDosPathNotFound;

    Search search;
    search.entries = ListDirectory(dir, namePart, attributes);
    if (search.entries.empty())
        return kDosNoMoreFiles;
    std::memset(area.bytes, 0, sizeof area.bytes);
    area.bytes[0] = dir.drive;
    // Must come before the list is moved into the table below; next then starts at 1 because entry
    // 0 has been delivered.
    Fill(area, search.entries[0]);
    search.next = 1;
    Hold(area, Searches().Add(std::move(search)));
    return kDosOk;
}

uint16_t DosFindNext(DosTransferArea& area)
{
    uint32_t id = HeldSearch(area);
    Search* search = id ? Searches().Find(id) : nullptr;
    if (!search)
        return kDosNoMoreFiles;
    if (search->next >= search->entries.size()) {
        // This destroys the list that search points to, so it must not be used afterwards. The id
        // is cleared too, and further calls keep returning kDosNoMoreFiles.
        DosFindClose(area);
        return kDosNoMoreFiles;
    }
    Fill(area, search->entries[search->next++]);
    return kDosOk;
}

// Does nothing on an area without a search, so closing twice, or after the list ran out, is
// harmless.
void DosFindClose(DosTransferArea& area)
{
    if (uint32_t id = HeldSearch(area)) {
        Searches().Remove(id);
        Hold(area, 0);
    }
}

int DosOpenSearchCount() { return Searches().Count(); }

}  // namespace win
