// SettingsFile: a settings file held in memory as named sections of named values, with its
// text form and the typed accessors through which every owner of preferences reads and writes
// its own section. Section and key names are matched without regard to case (ASCII letters)
// and kept in ascending order of that comparison.
//
// The text form: for each section "[name]", then "key = value" lines, then an empty line;
// lines end with CR LF. Reading removes blanks outside double quotes from key lines, so a
// value that must keep a blank (or that could otherwise not read back as written) is written
// inside double quotes by PutString.
//
// Writing is safe: Flush writes the whole text to a new file beside the old one and renames it
// over the old one, so a failing write leaves the old file whole.
#pragma once

#include "core/disk_file.h"
#include "core/result.h"
#include "core/string.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LockedFile;

namespace SettingsLimits {
// What the reader keeps of a line (after blanks are removed), of a section or key name and of
// a value; the rest is dropped. They hold everything the putters write.
inline constexpr std::size_t kLine = 1024;
inline constexpr std::size_t kName = 80;
inline constexpr std::size_t kValue = 600;
// What the putters write at most: a string value (quotes included) and a list.
inline constexpr std::size_t kStringValue = 128;
inline constexpr std::size_t kListValue = 512;
// Section and key names given as string ids are loaded with at most this many characters.
inline constexpr int16_t kIdName = 46;
}  // namespace SettingsLimits

// Ordering of section and key names: ASCII letters folded to upper case.
// Transparent, so that a name is looked up as it stands, without a copy.
struct SettingsNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
bool SettingsNamesEqual(const std::string& a, const std::string& b);

struct SettingsSection {
    std::string name;
    // Key name to value (the text after "=", quotes included). A comment line is a key whose
    // name is the whole line and whose value is empty; it is never written.
    std::map<std::string, std::string, SettingsNameLess> keys;
};

class SettingsFile {
public:
    explicit SettingsFile(const char* path);
    // Writes the file first when a value was put since it was last written.
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const char* Path() const { return path_.c_str(); }
    bool IsDirty() const { return dirty_; }
    // The file through which the binary form is read or written.
    DiskFile& File() { return file_; }

    // Reads the whole text form into the sections: 0, 1 for a read or memory failure (what was
    // read before it stays), or the open error code. The file is closed afterwards.
    Result ParseText();
    // Interprets text as the contents of a file (the reader of ParseText, for bytes in memory).
    void ParseBytes(const char* bytes, std::size_t count);

    // Writes all sections in the text form through a new file renamed over the old one: 0, or
    // non-zero when that failed (the old file is then whole and dirty stays set).
    Result Flush();
    // The text form of all sections, as Flush writes it.
    std::string Text() const;

    // The binary form is written, like the text form, to a new file that replaces the old one
    // only when it was written whole. BeginBinaryWrite opens that new file as File() at
    // position 0 (0 or an error code); FinishBinaryWrite commits and renames it when good is
    // set, else removes it, and answers 0 when the file was replaced.
    Result BeginBinaryWrite();
    Result FinishBinaryWrite(bool good);

    // Section selection by string id (the name loaded from the string table) or by text.
    bool SelectSection(uint16_t sectionId);
    [[nodiscard]] bool SelectOrAddSection(uint16_t sectionId);
    bool FindSection(const char* name);
    [[nodiscard]] bool FindOrAddSection(const char* name);
    bool HasCurrentSection() const { return current_ != nullptr; }
    const SettingsSection* CurrentSection() const { return current_; }
    const std::map<std::string, SettingsSection, SettingsNameLess>& Sections() const { return sections_; }

    // Typed accessors on the current section. A getter answers false and leaves its output
    // alone when there is no current section, the key is absent or the text does not read as
    // the type; a putter needs a current section (false without one), adds or replaces the
    // key and sets dirty.
    bool GetShort(uint16_t keyId, int16_t& value) const;
    bool GetLong(uint16_t keyId, int32_t& value) const;
    bool GetDouble(uint16_t keyId, double& value) const;
    bool GetString(uint16_t keyId, String& value) const;
    bool GetFlag(uint16_t keyId, bool& value) const;
    bool GetList(uint16_t keyId, std::vector<std::string>& items, int16_t& count) const;
    [[nodiscard]] bool PutShort(uint16_t keyId, int16_t value);
    [[nodiscard]] bool PutLong(uint16_t keyId, int32_t value);
    [[nodiscard]] bool PutDouble(uint16_t keyId, double value, int decimals);
    [[nodiscard]] bool PutString(uint16_t keyId, const String& value);
    [[nodiscard]] bool PutFlag(uint16_t keyId, bool value);
    [[nodiscard]] bool PutList(uint16_t keyId, const std::vector<std::string>& items, int16_t count);

    bool GetShortNamed(const char* key, int16_t& value) const;
    bool GetLongNamed(const char* key, int32_t& value) const;
    bool GetDoubleNamed(const char* key, double& value) const;
    bool GetStringNamed(const char* key, String& value) const;
    bool GetFlagNamed(const char* key, bool& value) const;
    // count in: the most items wanted; out: the items found.
    bool GetListNamed(const char* key, std::vector<std::string>& items, int16_t& count) const;
    [[nodiscard]] bool PutShortNamed(const char* key, int16_t value);
    [[nodiscard]] bool PutLongNamed(const char* key, int32_t value);
    [[nodiscard]] bool PutDoubleNamed(const char* key, double value, int decimals);
    [[nodiscard]] bool PutStringNamed(const char* key, const String& value);
    [[nodiscard]] bool PutFlagNamed(const char* key, bool value);
    [[nodiscard]] bool PutListNamed(const char* key, const std::vector<std::string>& items, int16_t count);

    // The stored text of a key of the current section, or null.
    const std::string* FindKey(const char* key) const;

    // The stored form of a string value: quoted when reading would otherwise change it (a
    // blank, a leading "#", a double quote at either end, or nothing but the quotes), cut to
    // the write limit; a line break becomes a blank so that it cannot start a line of its own.
    static std::string StoredString(const std::string& value);

private:
    class LineReader;
    void ParseLine(const std::string& line);
    [[nodiscard]] bool PutValue(const char* key, std::string stored);

    std::string path_;
    DiskFile file_;
    std::map<std::string, SettingsSection, SettingsNameLess> sections_;
    SettingsSection* current_ = nullptr;
    bool dirty_ = false;
    std::unique_ptr<LockedFile> binarySave_;
};
