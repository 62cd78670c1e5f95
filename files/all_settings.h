// Reading and writing all settings: the 28 owners of preferences each read and write their own
// section of one settings file, in a fixed order, in the text form (the preference files the
// user opens and saves) or in the binary form (the start-up file "kw6.ini" in the program's
// directory).
//
// The owners register themselves here when they are built (SettingsOwners); a section whose
// owner has not registered is passed over: in the text form nothing is read or written for it,
// in the binary form it has no record at all.
//
// The binary form: the String "BINARY" in its stored form (16-bit length 6, the characters, a
// NUL), then one record per section in the order of kDefaultSectionList, each beginning with
// its section id as a 16-bit word; there is no count and no end mark.
#pragma once

#include "files/services/settings_section_ids.h"
#include "core/string.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class ByteStream;
class SettingsFile;

// Section ids (string ids of the section names) in the order of reading and writing.
using settings_sections::kDefaultSectionList;
inline constexpr uint16_t kPasswordSectionId = 2213;     // "Company Preference Password"
inline constexpr uint16_t kPasswordKeyId = 2214;         // "Password"

// The reader and writer of one section. Each answers true when its section was read or
// written. In the text form it selects its section by id and uses the typed accessors; in the
// binary form it reads or writes its record through SettingsFile::File(), and a reader whose
// first word is not its id changes nothing and answers false.
struct SettingsOwner {
    std::function<bool(SettingsFile&, bool binary)> read;
    std::function<bool(SettingsFile&, bool binary)> write;
};

class SettingsOwners {
public:
    // Registering an id again replaces its owner; ids that are not sections are refused.
    bool Register(uint16_t sectionId, SettingsOwner owner);
    void Unregister(uint16_t sectionId);
    const SettingsOwner* Find(uint16_t sectionId) const;

private:
    std::map<uint16_t, SettingsOwner> owners_;
};

// The owners of the sections, registered at start-up by the objects that own them.
SettingsOwners& GetSettingsOwners();

bool IsSettingsSection(uint16_t sectionId);

// The first word of a binary section record: the reader checks it is its own id (and changes
// nothing when it is not), the writer writes it.
[[nodiscard]] bool ReadSectionId(ByteStream& file, uint16_t sectionId);
[[nodiscard]] bool WriteSectionId(ByteStream& file, uint16_t sectionId);

// Whether the file at name begins with the binary form's "BINARY"; false when it cannot be
// opened or begins otherwise.
bool BeginsAsBinarySettings(const char* name);

// What a read found, for the message the caller shows.
namespace SettingsReadError {
inline constexpr uint16_t None = 0;
inline constexpr uint16_t Damaged = 1;        // a read failed part way; what was read before counts
inline constexpr uint16_t NotSettings = 501;  // the binary file does not begin with "BINARY"
}  // namespace SettingsReadError

// Reads the sections of the list (count -1, or the binary form, takes all 28 in their order;
// ids that are not sections are passed over) from the file name. Text form: true when at
// least one owner read its section; every owner is called. Binary form: true when the header
// matched and every owner called read its record; the walk stops at the first that did not.
// password, when given, receives the stored form of the company password (text form only; a
// password an earlier file kept in the clear is given as its hash). error, when given, receives
// the open error, SettingsReadError::Damaged or NotSettings, or 0.
[[nodiscard]] bool ReadAllSettings(const char* name, const uint16_t* list, int16_t count, bool binary, String* password,
                     uint16_t* error = nullptr);

// Writes the sections of the list to the file name, replacing the whole file; the new file
// takes the old one's place only when it was written whole. password, when given (text form
// only), is kept in section "Company Preference Password": a hash is kept as it is, a clear
// text is kept as its hash, and an empty one gives the section without a key.
[[nodiscard]] bool WriteAllSettings(const char* name, const uint16_t* list, int16_t count, bool binary, const String* password);
