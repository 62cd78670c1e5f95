// An .ini file held as its lines, so that a change keeps every other line, comment and
// blank as it was. Sections are "[name]" lines, entries "key=value" lines; section and key
// names compare without regard to case and without surrounding blanks.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace win {

class IniDocument {
public:
    enum class [[nodiscard]] LoadResult { Loaded, Missing, Unreadable };

    // Reads the host file; Missing leaves an empty document.
    LoadResult Load(const std::string& hostPath);
    // Writes the whole document to a new file beside hostPath, commits it and renames it over
    // the old one; on failure the old file is untouched and false is returned.
    bool Save(const std::string& hostPath) const;

    void Parse(const std::string& text);
    std::string Text() const;  // lines ended by CR LF

    // The value of key in section: blanks around it removed, and one pair of matching
    // quotes around the whole value. nullopt when there is no such key.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    // The same value read from the host file without loading it: the file is read line by
    // line only as far as the key, or the end of the first section of that name, so that a
    // lookup in a large file holds one line at a time. A missing file has no keys.
    static std::optional<std::string> Find(const std::string& hostPath, const std::string& section,
                                           const std::string& key);
    bool HasSection(const std::string& section) const;
    std::vector<std::string> Keys(const std::string& section) const;

    // Sets the key (adding the section at the end and the key after the section's last entry
    // when they are missing).
    void Set(const std::string& section, const std::string& key, const std::string& value);
    void RemoveKey(const std::string& section, const std::string& key);
    void RemoveSection(const std::string& section);

private:
    // Index of the section's header line, or -1.
    long FindSection(const std::string& section) const;
    // One past the last line of the section starting at header.
    std::size_t SectionEnd(std::size_t header) const;
    // Index of the key's line inside the section, or -1.
    long FindKey(std::size_t header, const std::string& key) const;

    std::vector<std::string> lines_;
};

}  // namespace win
