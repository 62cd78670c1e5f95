/*
 * Searches directories in the DOS manner and builds the entries of a directory list. Walk splits
 * its search path into directory and pattern, collects names through SearchNames and reports them
 * through virtual events whose answers steer it: 0 for a found file ends the walk, and anything
 * but 1 on entering a subdirectory passes it over. Child walkers take the same pattern and flags
 * one level down. DirectoryListEntries uses a walker that enters no subdirectory and fills a
 * SortedNameList, which keeps its order and its mark as names arrive.
 */
#include "files/directory_walker.h"

#include "core/file_system.h"

#include <cstring>

namespace {

constexpr uint16_t kDirectoryAttribute = 0x10;

// The directory part of a search path (with its last '\' or ':') and its name pattern.
void SplitSearchPath(const std::string& searchPath, std::string& directory, std::string& pattern)
{
    const std::size_t at = searchPath.find_last_of("\\/:");
    directory = at == std::string::npos ? std::string() : searchPath.substr(0, at + 1);
    pattern = at == std::string::npos ? searchPath : searchPath.substr(at + 1);
}

char Folded(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

std::vector<std::string> SearchNames(const std::string& searchPath, uint16_t attributes, bool directories)
{
    std::vector<std::string> names;
    uint8_t buffer[FindBufferLayout::kSize];
    uint16_t handle = kFsNoSearchHandle;
    uint16_t count = 1;
    // The directory attribute adds directories to the search but does not shut out plain files, so
    // each entry found is tested again below.
    const uint16_t asked = directories ? uint16_t(attributes | kDirectoryAttribute) : attributes;
    uint16_t error = FsFindFirst(searchPath.c_str(), &handle, asked, buffer, sizeof buffer, &count, 0);
    while (error == 0 && count > 0) {
        const char* name = reinterpret_cast<const char*>(buffer + FindBufferLayout::kName);
        const uint16_t found = uint16_t(buffer[FindBufferLayout::kAttributes]);
        const bool isDirectory = (found & kDirectoryAttribute) != 0;
        if (isDirectory == directories && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            names.emplace_back(name);
        // The count is passed in and out, so it is set back to 1 before each step; the buffer is
        // read as one entry.
        count = 1;
        error = FsFindNext(handle, buffer, sizeof buffer, &count);
    }
    if (handle != kFsNoSearchHandle)
        (void)FsFindClose(handle);  // the search is over either way
    return names;
}

int16_t DirectoryWalker::DirectoryEvent(const std::string&, bool) { return 1; }
int16_t DirectoryWalker::FileFound(const std::string&) { return 1; }

std::unique_ptr<DirectoryWalker> DirectoryWalker::MakeChild(const std::string& searchPath, uint16_t flags)
{
    return std::make_unique<DirectoryWalker>(searchPath, flags);
}

int16_t DirectoryWalker::Walk(bool notify, bool directoryEvents)
{
    std::string directory;
    std::string pattern;
    SplitSearchPath(searchPath_, directory, pattern);
    int16_t answer = 1;
    if (notify && directoryEvents)
        answer = DirectoryEvent(directory, true);
    if ((flags_ & walker_flags::DirectoriesOnly) == 0) {
        // Subdirectories shares bit 0x10 with the DOS directory attribute and must be taken out:
        // flags 0x31 search with 0x21.
        const uint16_t attributes = uint16_t(flags_ & 0xFF & ~walker_flags::Subdirectories);
        // The names are collected and the search ended before the first event, so this search is
        // not open while a handler runs.
        for (const std::string& name : SearchNames(searchPath_, attributes, false)) {
            answer = FileFound(directory + name);
            if (answer == 0)
                return 0;
        }
    }
    if ((flags_ & walker_flags::Subdirectories) != 0) {
        for (const std::string& name : SearchNames(directory + "*.*", 0, true)) {
            const std::string path = directory + name;
            // A subdirectory the event passes over is skipped, and the walk goes on.
            if (DirectoryEvent(path, true) != 1)
                continue;
            std::unique_ptr<DirectoryWalker> child = MakeChild(path + "\\" + pattern, flags_);
            // The child raises no events for its own directory, because this level raises both the
            // entering and the leaving one.
            answer = child ? child->Walk(false, false) : 1;
            child.reset();
            // Leaving is reported even after a stop, and its answer is not used; the 0 is then
            // handed up level by level.
            DirectoryEvent(path, false);
            if (answer == 0)
                return 0;
        }
    }
    if (notify && directoryEvents)
        answer = DirectoryEvent(directory, false);
    return answer;
}

int SortedNameList::CompareNames(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so characters above 127 come after the ASCII ones even where char
        // is signed.
        const unsigned char x = static_cast<unsigned char>(Folded(a[i]));
        const unsigned char y = static_cast<unsigned char>(Folded(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::size_t SortedNameList::Insert(const std::string& name)
{
    std::size_t at = 0;
    while (at < names_.size() && CompareNames(names_[at], name) < 0)
        ++at;
    names_.insert(names_.begin() + std::ptrdiff_t(at), name);
    // A name put in at or before the marked entry pushes the mark along: mark 2 with an insert at
    // 2 becomes 3. No mark (-1) stays -1.
    if (marked_ >= int32_t(at))
        ++marked_;
    return at;
}

void SortedNameList::Clear()
{
    names_.clear();
    marked_ = -1;
}

namespace {

// The directory list's walker: every subdirectory is inserted and none is walked into.
class DirectoryLister final : public DirectoryWalker {
public:
    DirectoryLister(const std::string& searchPath, const std::string& current, SortedNameList& list)
        : DirectoryWalker(searchPath, walker_flags::DirectoryList), current_(current), list_(list)
    {}
    int16_t DirectoryEvent(const std::string& path, bool entering) override
    {
        if (entering) {
            const std::size_t at = path.find_last_of("\\/:");
            list_.Insert(current_ + "\\" + path.substr(at == std::string::npos ? 0 : at + 1));
        }
        return 0;
    }

private:
    std::string current_;
    SortedNameList& list_;
};

}  // namespace

SortedNameList DirectoryListEntries(const std::string& currentDirectory, const std::string& directorySearchPath)
{
    SortedNameList list;
    std::string current = currentDirectory;
    // A trailing '\' is dropped, except from a root such as C:\, which the root test below must
    // still recognise.
    while (current.size() > 3 && current.back() == '\\')
        current.pop_back();
    std::size_t last = 0;
    // For C:\PLANS\2024 this inserts C: and C:\PLANS. A longer prefix sorts after a shorter one,
    // so last ends on the deepest entry.
    for (std::size_t at = current.find('\\'); at != std::string::npos; at = current.find('\\', at + 1))
        last = list.Insert(current.substr(0, at));
    const bool root = current.size() == 3 && current[1] == ':' && current[2] == '\\';
    if (!root)
        last = list.Insert(current);
    list.Mark(last);
    // Below the root, the entries of subdirectories hang under the path without its '\'.
    DirectoryLister lister(directorySearchPath, root ? current.substr(0, 2) : current, list);
    lister.Walk(false, false);
    return list;
}

std::string DirectoryEntryText(const std::string& path, bool first)
{
    if (first)
        return path;
    std::string text;
    for (const char c : path) {
        // C:\PLANS\2024 has two separators, so the text is four blanks and 2024.
        if (c == '\\')
            text += "  ";
    }
    const std::size_t at = path.find_last_of('\\');
    return text + (at == std::string::npos ? path : path.substr(at + 1));
}

std::string DirectoryLabelText(const std::string& path)
{
    if (path.size() <= 20)
        return path;
    // C:\PLANS\2024\PROJECTS has 22 characters and becomes C:\...PROJECTS.
    return path.substr(0, 3) + "..." + path.substr(path.size() - 8);
}
