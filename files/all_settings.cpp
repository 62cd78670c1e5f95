#include "files/all_settings.h"

#include "core/byte_stream.h"
#include "files/file_password.h"
#include "files/settings_file.h"

#include <algorithm>
#include <strings.h>
#include <vector>

namespace {

constexpr uint16_t kBinaryBufferBytes = 8192;
constexpr uint16_t kBinaryTagMaximum = 15;
constexpr char kBinaryTag[] = "BINARY";

// The section ids a call walks: all 28 for the binary form or a count of -1, else those of
// the list that are sections.
std::vector<uint16_t> SectionsToWalk(const uint16_t* list, int16_t count, bool binary)
{
    if (binary || count == -1 || (!list && count > 0))
        return {kDefaultSectionList.begin(), kDefaultSectionList.end()};
    std::vector<uint16_t> ids;
    for (int16_t i = 0; i < count; ++i) {
        if (IsSettingsSection(list[i]))
            ids.push_back(list[i]);
    }
    return ids;
}

bool ReadWord(ByteStream& file, uint16_t& word)
{
    uint8_t bytes[2] = {};
    uint16_t done = 0;
    if (file.ReadBytes(bytes, 2, done) != 0 || done != 2)
        return false;
    word = uint16_t(bytes[0] | (bytes[1] << 8));
    return true;
}

bool WriteAll(ByteStream& file, const void* bytes, uint16_t count)
{
    uint16_t done = 0;
    return file.WriteBytes(bytes, count, done) == 0 && done == count;
}

// The header of the binary form: the String "BINARY", letters in either case.
bool ReadBinaryTag(ByteStream& file)
{
    uint16_t length = 0;
    if (!ReadWord(file, length) || length > kBinaryTagMaximum)
        return false;
    char text[kBinaryTagMaximum + 1] = {};
    uint16_t done = 0;
    if (file.ReadBytes(text, uint16_t(length + 1), done) != 0 || done != length + 1)
        return false;
    return length == sizeof kBinaryTag - 1 && strncasecmp(text, kBinaryTag, length) == 0;
}

bool WriteBinaryTag(ByteStream& file)
{
    const uint16_t length = sizeof kBinaryTag - 1;
    const uint8_t word[2] = {uint8_t(length & 0xFF), uint8_t(length >> 8)};
    return WriteAll(file, word, 2) && WriteAll(file, kBinaryTag, length + 1);
}

}  // namespace

bool IsSettingsSection(uint16_t sectionId)
{
    return std::find(kDefaultSectionList.begin(), kDefaultSectionList.end(), sectionId) != kDefaultSectionList.end();
}

bool SettingsOwners::Register(uint16_t sectionId, SettingsOwner owner)
{
    if (!IsSettingsSection(sectionId) || !owner.read || !owner.write)
        return false;
    owners_[sectionId] = std::move(owner);
    return true;
}

void SettingsOwners::Unregister(uint16_t sectionId) { owners_.erase(sectionId); }

const SettingsOwner* SettingsOwners::Find(uint16_t sectionId) const
{
    const auto found = owners_.find(sectionId);
    return found == owners_.end() ? nullptr : &found->second;
}

SettingsOwners& GetSettingsOwners()
{
    static SettingsOwners owners;
    return owners;
}

bool ReadSectionId(ByteStream& file, uint16_t sectionId)
{
    uint16_t word = 0;
    return ReadWord(file, word) && word == sectionId;
}

bool WriteSectionId(ByteStream& file, uint16_t sectionId)
{
    const uint8_t word[2] = {uint8_t(sectionId & 0xFF), uint8_t(sectionId >> 8)};
    return WriteAll(file, word, 2);
}

bool BeginsAsBinarySettings(const char* name)
{
    DiskFile file(name);
    if (file.Open(kFileReadDenyNone) != 0)
        return false;
    const bool binary = ReadBinaryTag(file);
    (void)file.Close();  // only read
    return binary;
}

bool ReadAllSettings(const char* name, const uint16_t* list, int16_t count, bool binary, String* password,
                     uint16_t* error)
{
    uint16_t ignored = 0;
    uint16_t& problem = error ? *error : ignored;
    problem = SettingsReadError::None;
    const std::vector<uint16_t> ids = SectionsToWalk(list, count, binary);
    SettingsFile file(name);
    const SettingsOwners& owners = GetSettingsOwners();

    if (!binary) {
        // A file that could be opened is read as far as it is sound: a read failing part way
        // keeps the whole lines before it, and the owners take what they find.
        problem = file.ParseText();
        if (problem != SettingsReadError::None && problem != SettingsReadError::Damaged)
            return false;
        if (password) {
            password->Clear();
            // A text that cannot be kept as its hash stays as read: writing refuses it.
            if (file.SelectSection(kPasswordSectionId) && file.GetString(kPasswordKeyId, *password))
                (void)UpgradePassword(*password);
        }
        bool any = false;
        for (const uint16_t id : ids) {
            if (const SettingsOwner* owner = owners.Find(id))
                any = owner->read(file, false) || any;
        }
        return any;
    }

    DiskFile& disk = file.File();
    disk.SetBufferSize(kBinaryBufferBytes);
    problem = disk.Open(kFileReadDenyNone);
    if (problem != 0)
        return false;
    bool answer = ReadBinaryTag(disk);
    if (!answer)
        problem = SettingsReadError::NotSettings;
    for (std::size_t i = 0; answer && i < ids.size(); ++i) {
        if (const SettingsOwner* owner = owners.Find(ids[i]))
            answer = owner->read(file, true);
        if (!answer)
            problem = SettingsReadError::Damaged;
    }
    (void)disk.Close();  // only read
    return answer;
}

bool WriteAllSettings(const char* name, const uint16_t* list, int16_t count, bool binary, const String* password)
{
    const std::vector<uint16_t> ids = SectionsToWalk(list, count, binary);
    SettingsFile file(name);
    const SettingsOwners& owners = GetSettingsOwners();

    if (!binary) {
        if (password) {
            // Nothing is kept in the clear: a text that is not yet a hash is kept as its hash.
            String stored = *password;
            if (!stored.IsEmpty() && !IsPasswordHash(stored.Text()) && !HashPassword(password->Text(), stored))
                return false;
            if (!file.SelectOrAddSection(kPasswordSectionId) || !file.PutString(kPasswordKeyId, stored))
                return false;
        }
        bool anyOwned = false;
        for (const uint16_t id : ids) {
            if (const SettingsOwner* owner = owners.Find(id)) {
                owner->write(file, false);
                anyOwned = true;
            }
        }
        // Categories were chosen but none has an owner that keeps it (a section whose owner is
        // not built yet): the file would hold none of them, so it is not reported saved.
        if (list && count > 0 && !ids.empty() && !anyOwned && !password)
            return false;
        // A failed flush is tried once more (as destroying a changed file would); the answer
        // says whether the file was written in the end.
        return file.Flush() == 0 || file.Flush() == 0;
    }

    DiskFile& disk = file.File();
    if (file.BeginBinaryWrite() != 0)
        return false;
    disk.SetBufferSize(kBinaryBufferBytes);
    bool good = WriteBinaryTag(disk);
    for (std::size_t i = 0; good && i < ids.size(); ++i) {
        if (const SettingsOwner* owner = owners.Find(ids[i]))
            good = owner->write(file, true);
    }
    // A file that was not written whole never replaces the old one.
    return file.FinishBinaryWrite(good) == 0 && good;
}
