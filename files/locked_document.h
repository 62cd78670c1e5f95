// The steps that every document file of this layer shares around its own records: the safe
// save through the document's LockedFile, and the opening and keeping of a loaded file.
#pragma once

#include "core/disk_file.h"
#include "core/result.h"

#include <cstdint>
#include <functional>
#include <memory>

class LockedFile;
class RecordWriter;

// Saves under name through the locked file's safe save: the backup copy with the extension of
// the string backupExtensionId (fallbackExtension when there is none), the records written by
// write through a buffered stream, and the new file put in place. 0, 1 when a write failed
// (the old file is as it was), or the locked file's result.
Result SaveLockedDocument(LockedFile& locked, const char* name, bool saveAs, uint16_t backupExtensionId,
                            const char* fallbackExtension, const std::function<Result(RecordWriter&)>& write);

// Opens the named file for loading through the locked file (read-only when another program
// holds it, which readOnly then says), with a read buffer. Null with the result on failure.
std::unique_ptr<DiskFile> OpenLockedDocument(LockedFile& locked, const char* name, bool& readOnly, uint16_t& result);

// After a successful load: the file becomes the locked file's own. Opened with the
// Read-Only Password, a file held for writing is held for reading only instead, so that
// another program may write it.
void KeepLoadedDocument(LockedFile& locked, const char* name, std::unique_ptr<DiskFile> file, bool readOnly,
                        bool readOnlyByPassword);
