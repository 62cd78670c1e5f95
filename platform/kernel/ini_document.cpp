/*
 * Works on an .ini file as a list of raw lines: Parse splits the text, each lookup scans the lines
 * again, and edits replace, insert or erase lines, which Text joins for Save. No index is kept
 * beside the lines, so nothing else needs updating after an edit. Find answers a single lookup
 * straight from the file, using the same line helpers as Get so that both read a line alike.
 */
#include "platform/kernel/ini_document.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

// The text without the blanks and tabs around it; a view into the text, which every line of a
// lookup is passed through.
std::string_view TrimmedView(std::string_view s)
{
    const std::size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return std::string_view();
    const std::size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

std::string Trim(const std::string& s) { return std::string(TrimmedView(s)); }

// Folds only the letters a to z, whatever the locale; bytes above 0x7F must match exactly.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// The name of a "[name]" line, or nullopt for any other line; a view into the line.
std::optional<std::string_view> SectionName(std::string_view line)
{
    const std::string_view t = TrimmedView(line);
    if (t.size() < 2 || t[0] != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    // What follows the first bracket is ignored: "[fonts] x" gives "fonts", and "[]" gives an
    // empty name.
    return TrimmedView(t.substr(1, close - 1));
}

// The key of a "key=value" line (comments and other lines have none); a view into the line.
std::optional<std::string_view> KeyName(std::string_view line)
{
    const std::string_view t = TrimmedView(line);
    // A line that begins with a bracket is no entry even when it holds an equals sign.
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return TrimmedView(t.substr(0, eq));
}

// The value part of a "key=value" line: blanks around it removed, and one pair of matching
// quotes around the whole value.
std::string ValueOf(const std::string& line)
{
    // Expects a line that KeyName accepted. The first equals sign splits it, so "a=b=c" has the
    // value "b=c".
    std::string value(TrimmedView(std::string_view(line).substr(line.find('=') + 1)));
    // The size check keeps a lone quote from matching itself. Blanks inside the quotes stay, since
    // trimming came first.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value;
}

// Hands the file's lines to each in turn, split as Parse splits them, until each answers
// false or the file ends.
template <typename Each>
void ForEachLine(int fd, Each each)
{
    // Carries a line's beginning over from one read to the next, and is reused for each line, so
    // the callback must copy what it wants to keep.
    std::string line;
    char buffer[4096];
    bool ended = false;
    while (!ended) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Up to each line end or end-of-file mark, the characters go into the line at once.
        const std::string_view chunk(buffer, std::size_t(n));
        std::size_t at = 0;
        while (at < chunk.size() && !ended) {
            const std::size_t stop = chunk.find_first_of("\n\x1A", at);
            // With no stop character the rest of the chunk is appended and the next read continues
            // the same line.
            line.append(chunk.substr(at, stop == std::string_view::npos ? std::string_view::npos : stop - at));
            if (stop == std::string_view::npos)
                break;
            at = stop + 1;
            if (chunk[stop] == '\x1A') {
                ended = true;  // end-of-file mark of DOS editors
            } else {
                // Checked on the joined line, so a CR and LF that fall into two reads are still
                // taken together.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (!each(line))
                    return;
                line.clear();
            }
        }
    }
    // The text after the last line end, or before the end-of-file mark, counts as a line unless it
    // is empty, as in Parse.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (!line.empty())
        each(line);
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the loop goes on from what was taken.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

IniDocument::LoadResult IniDocument::Load(const std::string& hostPath)
{
    // Cleared first, so that a failed load leaves an empty document and not the previous one.
    lines_.clear();
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? LoadResult::Missing : LoadResult::Unreadable;
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return LoadResult::Unreadable;
        }
        if (n == 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    // Parsed only once the whole file is read; an error midway leaves no partial lines.
    Parse(text);
    return LoadResult::Loaded;
}

void IniDocument::Parse(const std::string& text)
{
    lines_.clear();
    // Only what comes before an end-of-file mark of DOS editors counts.
    const std::string_view whole(text);
    // Without a mark, find gives npos and substr keeps the whole text.
    const std::string_view body = whole.substr(0, whole.find('\x1A'));
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t end = body.find('\n', at);
        if (end == std::string_view::npos)
            break;
        std::string_view line = body.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines_.emplace_back(line);
        at = end + 1;
    }
    // Empty when the text ends with a line end, so "a\r\nb\r\n" gives two lines, not three.
    std::string_view last = body.substr(at);
    if (!last.empty() && last.back() == '\r')
        last.remove_suffix(1);
    if (!last.empty())
        lines_.emplace_back(last);
}

std::string IniDocument::Text() const
{
    std::string text;
    // Lines that ended in a bare LF come out with CR LF too, and the last line gets an ending even
    // if it had none.
    for (const auto& line : lines_)
        text.append(line).append("\r\n");
    return text;
}

bool IniDocument::Save(const std::string& hostPath) const
{
    std::size_t slash = hostPath.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
    std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    // In the same directory, because rename cannot cross file systems: "/cfg/win.ini" gets a
    // temporary "/cfg/.win.ini.XXXXXX".
    std::string temp = dir + "/." + name + ".XXXXXX";
    // Replaces the X's in place, so temp afterwards holds the real name that rename and unlink
    // need.
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // Keep the permissions of the file being replaced.
    struct stat st {};
    ::fchmod(fd, ::stat(hostPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    // The data is synced before the rename, so that the old name is not given to contents still
    // unwritten.
    bool ok = WriteAll(fd, Text()) && ::fsync(fd) == 0;
    // close stands first in the condition so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.c_str(), hostPath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the directory commits the rename itself. The file is already replaced by now, so a
    // failure here does not change the result.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// When a section name occurs twice, the first one is used for every lookup and edit.
long IniDocument::FindSection(const std::string& section) const
{
    const std::string_view wanted = TrimmedView(section);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (auto name = SectionName(lines_[i]); name && SameName(*name, wanted))
            return long(i);
    return -1;
}

// The section runs to the next header of any name, or to the end of the document.
std::size_t IniDocument::SectionEnd(std::size_t header) const
{
    std::size_t i = header + 1;
    while (i < lines_.size() && !SectionName(lines_[i]))
        ++i;
    return i;
}

// The first of several equal keys wins.
long IniDocument::FindKey(std::size_t header, const std::string& key) const
{
    const std::string_view wanted = TrimmedView(key);
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (auto name = KeyName(lines_[i]); name && SameName(*name, wanted))
            return long(i);
    return -1;
}

std::optional<std::string> IniDocument::Get(const std::string& section, const std::string& key) const
{
    long header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    long line = FindKey(std::size_t(header), key);
    if (line < 0)
        return std::nullopt;
    return ValueOf(lines_[std::size_t(line)]);
}

std::optional<std::string> IniDocument::Find(const std::string& hostPath, const std::string& section,
                                             const std::string& key)
{
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const std::string_view wantedSection = TrimmedView(section);
    const std::string_view wantedKey = TrimmedView(key);
    enum class Place { Before, Inside } place = Place::Before;
    std::optional<std::string> value;
    ForEachLine(fd, [&](const std::string& line) {
        const std::optional<std::string_view> name = SectionName(line);
        // Lines before the wanted header are skipped; the header itself only switches the state.
        if (place == Place::Before) {
            if (name && SameName(*name, wantedSection))
                place = Place::Inside;
            return true;
        }
        if (name)
            return false;  // only the first section of the name counts
        if (auto found = KeyName(line); found && SameName(*found, wantedKey)) {
            // ValueOf returns its own string, so the value outlives the line buffer.
            value = ValueOf(line);
            return false;
        }
        return true;
    });
    ::close(fd);
    return value;
}

bool IniDocument::HasSection(const std::string& section) const { return FindSection(section) >= 0; }

// Keys come in file order, and a repeated key is listed each time.
std::vector<std::string> IniDocument::Keys(const std::string& section) const
{
    std::vector<std::string> keys;
    long header = FindSection(section);
    if (header < 0)
        return keys;
    std::size_t end = SectionEnd(std::size_t(header));
    for (std::size_t i = std::size_t(header) + 1; i < end; ++i)
        if (auto name = KeyName(lines_[i]))
            keys.emplace_back(*name);
    return keys;
}

void IniDocument::Set(const std::string& section, const std::string& key, const std::string& value)
{
    // The value is stored as given; its outer blanks and a pair of quotes around it are taken off
    // only on reading.
    std::string entry = Trim(key) + "=" + value;
    long header = FindSection(section);
    if (header < 0) {
        // Puts a blank line before the new section unless the document is empty or already ends
        // with one.
        if (!lines_.empty() && !Trim(lines_.back()).empty())
            lines_.push_back(std::string());
        std::string header(1, '[');
        header += Trim(section);
        header += ']';
        lines_.push_back(header);
        lines_.push_back(entry);
        return;
    }
    long line = FindKey(std::size_t(header), key);
    if (line >= 0) {
        // The whole line is replaced, including any indentation or blanks around the equals sign.
        lines_[std::size_t(line)] = entry;
        return;
    }
    // After the section's last non-blank line, so that a blank line before the next section stays.
    std::size_t at = SectionEnd(std::size_t(header));
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, at goes from 3 to 2
    // and the entry lands before the blank. The bound keeps it below the header.
    while (at > std::size_t(header) + 1 && Trim(lines_[at - 1]).empty())
        --at;
    lines_.insert(lines_.begin() + long(at), entry);
}

// Removes only the first line with that key; a later duplicate then becomes the one Get finds.
void IniDocument::RemoveKey(const std::string& section, const std::string& key)
{
    long header = FindSection(section);
    if (header < 0)
        return;
    long line = FindKey(std::size_t(header), key);
    if (line >= 0)
        lines_.erase(lines_.begin() + line);
}

void IniDocument::RemoveSection(const std::string& section)
{
    long header = FindSection(section);
    if (header < 0)
        return;
    // Comments and blank lines up to the next header go with the section.
    std::size_t end = SectionEnd(std::size_t(header));
    lines_.erase(lines_.begin() + header, lines_.begin() + long(end));
}

}  // namespace win
