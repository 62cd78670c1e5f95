// The framing shared by project and table files: each record is a one-byte tag followed by
// its body, the first record carries the signature that gives the file's version, and tag 0
// ends the file.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <string>

class RecordReader;
class RecordWriter;

// Results of loading and saving files, beside the locked-file results.
namespace FileResult {
inline constexpr uint16_t Ok = 0;
inline constexpr uint16_t ReadError = 1;
inline constexpr uint16_t OutOfMemory = 2;
inline constexpr uint16_t CannotOpen = 500;
inline constexpr uint16_t FormatError = 501;
inline constexpr uint16_t ReadOnly = 502;
inline constexpr uint16_t ResourceDeclined = 503;
inline constexpr uint16_t Cancelled = 504;
inline constexpr uint16_t InvalidPassword = 505;
inline constexpr uint16_t InUse = 506;
inline constexpr uint16_t CalendarDeclined = 508;
}  // namespace FileResult

// The version of the files this release writes, and the format number its writers take.
inline constexpr int16_t kCurrentFileVersion = 60;
inline constexpr int16_t kFileFormatNumber = 50;

inline constexpr char kProjectSignature[] = "KW60-PRJ";
inline constexpr char kTableSignature[] = "KW60-TAB";

// 0, or 1 when the byte was not written.
Result WriteRecordTag(RecordWriter& writer, uint8_t tag);
// 0; 501 when the file ends where a tag is expected (a read error looks the same to a record
// stream, and both leave the file unread).
Result ReadRecordTag(RecordReader& reader, uint8_t& tag);

// The signature record's body: the String form of the 8-character signature.
Result WriteFileSignature(RecordWriter& writer, const char* signature);
// Reads the signature record's body and gives the file's version: 60 for either current
// signature, or the version an earlier release's signature names. 0 or 501.
Result ReadFileSignature(RecordReader& reader, int16_t& version);

// What the reader of a tagged file does with its records, which ReadTaggedRecords hands it
// one by one. A tag is read only after the signature when the file has one.
class TaggedRecordHandler {
public:
    virtual ~TaggedRecordHandler() = default;
    // The signature record gave the version: 0, or 501 for one the file kind does not read.
    virtual Result StartVersion(int16_t version) = 0;
    // The body of a record of that tag (not the signature or the end): 0 or the failure.
    virtual Result Record(uint8_t tag) = 0;
    // The end tag: 0, or 501 when a record the file must hold is missing.
    virtual Result End() = 0;
};

// Reads records up to the end tag: 0, or the first failure. A second signature, or a file
// that ends where a tag is expected, is a damaged file (501).
Result ReadTaggedRecords(RecordReader& reader, TaggedRecordHandler& handler);

// Whether two paths name files of the same name and extension (directories ignored), letters
// compared in either case.
bool SameFileName(const char* a, const char* b);
// The file as named when it exists, else the file of that name in the directory of
// otherPath; found is the path that exists (the name when neither does, with false).
bool LocateFile(const char* name, const char* otherPath, std::string& found);
