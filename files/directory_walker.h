// Walking one directory (and, when asked, its subdirectories) with a search path: a
// directory part and a name pattern such as C:\PLANS\*.KWP. What is found is reported through
// overridable events. Hidden and system files are never asked for, so never reported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace walker_flags {
inline constexpr uint16_t ReadOnly = 0x01;  // attributes of the file search
inline constexpr uint16_t Archive = 0x20;
inline constexpr uint16_t Subdirectories = 0x10;  // also walk the subdirectories
inline constexpr uint16_t DirectoriesOnly = 0x1000;
inline constexpr uint16_t FileLists = 0x21;        // the file lists' walks
inline constexpr uint16_t DirectoryList = 0x1031;  // the directory list's walk
}  // namespace walker_flags

class DirectoryWalker {
public:
    DirectoryWalker(std::string searchPath, uint16_t flags) : searchPath_(std::move(searchPath)), flags_(flags) {}
    virtual ~DirectoryWalker() = default;
    DirectoryWalker(const DirectoryWalker&) = delete;
    DirectoryWalker& operator=(const DirectoryWalker&) = delete;

    // A directory entered or left; entering answers 1 to walk into it.
    virtual int16_t DirectoryEvent(const std::string& path, bool entering);
    // A file found (its path); 0 stops the walk.
    virtual int16_t FileFound(const std::string& path);
    // A walker of the same kind for a subdirectory.
    virtual std::unique_ptr<DirectoryWalker> MakeChild(const std::string& searchPath, uint16_t flags);

    // Walks the search path; notify with directoryEvents raises the events of the walked
    // directory itself. Answers the last event's answer (0: the walk was stopped).
    int16_t Walk(bool notify, bool directoryEvents);

    const std::string& SearchPath() const { return searchPath_; }

private:
    std::string searchPath_;
    uint16_t flags_;
};

// The names of the DOS search of a search path: files (attributes as given) or, with
// directories set, the subdirectories without "." and "..".
std::vector<std::string> SearchNames(const std::string& searchPath, uint16_t attributes, bool directories);

// Names in ascending order by the case-free comparison (letters a to z as upper case); an
// equal name goes in front of those already there. One entry may be marked.
class SortedNameList {
public:
    // Answers the position the name went to.
    std::size_t Insert(const std::string& name);
    void Clear();
    std::size_t Count() const { return names_.size(); }
    // The n-th name, null past the end.
    const std::string* At(std::size_t n) const { return n < names_.size() ? &names_[n] : nullptr; }
    void Mark(std::size_t n) { marked_ = int32_t(n); }
    int32_t Marked() const { return marked_; }

    static int CompareNames(const std::string& a, const std::string& b);

private:
    std::vector<std::string> names_;
    int32_t marked_ = -1;
};

// The entries of the directory list for the current directory (drive and path, C:\PLANS\2024):
// the drive, each directory on the way and the current one (marked), then its subdirectories
// as the directory search path finds them, all in case-free order.
SortedNameList DirectoryListEntries(const std::string& currentDirectory, const std::string& directorySearchPath);
// The text the directory list shows for an entry: the drive (the first entry) as it stands,
// any other entry as two blanks per '\' before its last path component.
std::string DirectoryEntryText(const std::string& path, bool first);
// The directory label: a path of at most 20 characters whole, a longer one as its first 3
// characters, "..." and its last 8.
std::string DirectoryLabelText(const std::string& path);
