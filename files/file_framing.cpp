/*
 * Frames tagged files and finds files by name. ReadTaggedRecords drives a load: it takes a tag,
 * reads the signature itself or hands the record to the handler, and stops at the end tag or the
 * first nonzero result. The handler must consume exactly its record's body, because the byte after
 * it is taken as the next tag.
 */
#include "files/file_framing.h"

#include "model/record_stream.h"
#include "platform/kernel/dos_files.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr char kOldMakerWord[] = "MIRTEX";
constexpr std::size_t kOldSignatureChars = 10;
constexpr std::size_t kCurrentSignatureChars = 8;
constexpr int16_t kLastVersionWithPadByte = 40;

// The file name of a path: what follows its last directory separator or drive colon.
const char* FileNamePart(const char* path)
{
    // C:\DATA\PLAN.PRJ gives PLAN.PRJ; a path ending in a separator gives an empty name. The
    // result points into path, which must outlive it.
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':')
            name = c + 1;
    return name;
}

bool FileExists(const char* path)
{
    uint16_t attributes = 0;
    return win::DosGetFileAttributes(path, attributes) == 0 && !(attributes & win::kDosAttrDirectory);
}

// A 16-bit integer with blanks around it, as the signature's version text holds it.
bool ParseVersion(const std::string& text, int16_t& version)
{
    std::size_t from = text.find_first_not_of(' ');
    std::size_t to = text.find_last_not_of(' ');
    if (from == std::string::npos)
        return false;
    const std::string digits = text.substr(from, to - from + 1);
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so a blank or letter among the digits is
    // refused, as is a number that does not fit in 16 bits.
    if (digits.empty() || *end != '\0' || value < INT16_MIN || value > INT16_MAX)
        return false;
    version = int16_t(value);
    return true;
}

}  // namespace

Result WriteRecordTag(RecordWriter& writer, uint8_t tag)
{
    return writer.WriteExact(&tag, 1) ? FileResult::Ok : FileResult::ReadError;
}

Result ReadRecordTag(RecordReader& reader, uint8_t& tag)
{
    return reader.ReadExact(&tag, 1) ? FileResult::Ok : FileResult::FormatError;
}

Result WriteFileSignature(RecordWriter& writer, const char* signature)
{
    return writer.WriteString(String(signature));
}

Result ReadFileSignature(RecordReader& reader, int16_t& version)
{
    uint8_t first = 0;
    if (!reader.ReadExact(&first, 1))
        return FileResult::FormatError;
    char text[kOldSignatureChars + 1] = {};
    // The first byte tells three layouts apart: 'M' (77) starts ten bare characters, 10 is a
    // length byte before ten characters, and 8 is the low byte of the current form's length.
    if (first == uint8_t(kOldMakerWord[0])) {
        text[0] = char(first);
        if (!reader.ReadExact(text + 1, kOldSignatureChars - 1))
            return FileResult::FormatError;
    } else if (first == kOldSignatureChars) {
        if (!reader.ReadExact(text, kOldSignatureChars))
            return FileResult::FormatError;
    } else if (first == kCurrentSignatureChars) {
        // After the 8 come a zero byte, the eight characters and a closing zero, ten bytes in all.
        uint8_t rest[1 + kCurrentSignatureChars + 1];
        if (!reader.ReadExact(rest, sizeof rest) || rest[0] != 0 || rest[sizeof rest - 1] != 0)
            return FileResult::FormatError;
        std::memcpy(text, rest + 1, kCurrentSignatureChars);
    } else {
        return FileResult::FormatError;
    }

    std::string versionText;
    if (std::strncmp(text, kOldMakerWord, sizeof kOldMakerWord - 1) == 0) {
        // "MIRTEX" and one more character, then the version's digits around a separator.
        const std::string rest(text + 7, text + kOldSignatureChars);
        // For "MIRTEX 4.0" rest is "4.0"; leaving out its middle character gives "40", so the
        // version is 40.
        versionText = std::string(1, rest[0]) + rest.substr(2);
    } else if (std::strncmp(text, kProjectSignature, kCurrentSignatureChars) == 0 ||
               std::strncmp(text, kTableSignature, kCurrentSignatureChars) == 0) {
        versionText = std::string(text + 2, text + 4);
    } else {
        return FileResult::FormatError;
    }
    if (!ParseVersion(versionText, version))
        return FileResult::FormatError;
    // Up to version 40 one more byte follows the signature. It has to be consumed here, or the tag
    // loop would take it for the next tag.
    if (version <= kLastVersionWithPadByte) {
        uint8_t pad = 0;
        if (!reader.ReadExact(&pad, 1))
            return FileResult::FormatError;
    }
    return FileResult::Ok;
}

Result ReadTaggedRecords(RecordReader& reader, TaggedRecordHandler& handler)
{
    constexpr uint8_t kEnd = 0;
    constexpr uint8_t kSignature = 1;
    bool sawSignature = false;
    for (;;) {
        uint8_t tag = 0;
        if (const uint16_t result = ReadRecordTag(reader, tag))
            return result;
        if (tag == kEnd)
            return handler.End();
        uint16_t result = 0;
        if (tag == kSignature) {
            int16_t version = 0;
            // A repeated signature fails before the handler hears of it, and version is passed on
            // only after a successful read.
            result = sawSignature ? Result(FileResult::FormatError) : ReadFileSignature(reader, version);
            sawSignature = true;
            if (!result)
                result = handler.StartVersion(version);
        } else {
            result = handler.Record(tag);
        }
        if (result)
            return result;
    }
}

bool SameFileName(const char* a, const char* b)
{
    return strcasecmp(FileNamePart(a ? a : ""), FileNamePart(b ? b : "")) == 0;
}

bool LocateFile(const char* name, const char* otherPath, std::string& found)
{
    found = name ? name : "";
    if (found.empty())
        return false;
    if (FileExists(found.c_str()))
        return true;
    const std::string other = otherPath ? otherPath : "";
    // The directory keeps its closing separator, so the name can be appended directly: T.TAB
    // beside C:\P\A.PRJ becomes C:\P\T.TAB. With no directory in otherPath this second place is
    // not tried.
    const std::string directory = other.substr(0, std::size_t(FileNamePart(other.c_str()) - other.c_str()));
    const std::string beside = directory + FileNamePart(found.c_str());
    if (!directory.empty() && FileExists(beside.c_str())) {
        found = beside;
        return true;
    }
    return false;
}
