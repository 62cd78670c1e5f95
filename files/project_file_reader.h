// The reading of a project file's records into a new project, apart from opening the file,
// so that any record stream can be read (the loader's file, a fuzz harness's bytes).
#pragma once

#include "platform/kernel/win_types.h"

#include <cstdint>

class Project;
class RecordReader;
class ResourceTable;

struct [[nodiscard]] ProjectFileReadResult {
    uint16_t result = 0;
    int16_t version = 0;
    // The Read-Only Password opened the file.
    bool readOnlyByPassword = false;
    // The resource table the project names was found as stored (nothing was marked unsaved).
    bool tableAsStored = true;
};

// Reads every record up to the end tag into project (new and empty) and resolves the record
// numbers. path is the file's path, for the prompts and for finding the resource table beside
// it. On failure every task read is freed and the project is left empty.
ProjectFileReadResult ReadProjectFileRecords(win::HWND owner, RecordReader& reader, const char* path, Project& project,
                                             ResourceTable& table);

// Frees every task of the project's sheet order with its links and assignments and empties
// its orders and group lists (a failed load, or a project that is discarded).
void DiscardProjectContents(Project& project);
