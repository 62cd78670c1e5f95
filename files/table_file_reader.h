// The reading of a table file's records into the shared table, apart from opening the file.
#pragma once

#include <cstdint>

class RecordReader;
class ResourceTable;

struct [[nodiscard]] TableFileReadResult {
    uint16_t result = 0;
    int16_t version = 0;
    bool readOnlyByPassword = false;
};

// Reads every record up to the end tag, replacing the table's resources or merging into them.
// path names the file in the password prompt. A failed replace leaves the table empty.
TableFileReadResult ReadTableFileRecords(RecordReader& reader, const char* path, ResourceTable& table, bool merge);
