// The file-system layer's base calls: open, close, read, write, move the file pointer,
// commit, new size, directory searches, file modes, current directory and disk, move,
// delete and the number of file handles, on the platform's DOS services. Every call returns
// the DOS error code unchanged (0 = success): 2 file not found, 3 path not found, 4 too many
// open files, 5 access denied, 32 sharing violation, 80 file exists ...
//
// Directory searches go through 40 transfer areas held by the layer: FsFindFirst hands out
// the next free one (the search handle is its index, counted up from 0), FsFindClose gives
// it back, so that searches nest.
#pragma once

#include "core/result.h"
#include "platform/kernel/win_types.h"

#include <cstdint>

// The find buffer filled by FsFindFirst / FsFindNext (offsets in bytes).
struct FindBufferLayout {
    static constexpr int kCreationDate = 0;  // not filled
    static constexpr int kCreationTime = 2;  // not filled
    static constexpr int kAccessDate = 4;
    static constexpr int kAccessTime = 6;
    static constexpr int kWriteDate = 8;
    static constexpr int kWriteTime = 10;
    static constexpr int kFileSize = 12;       // 32-bit
    static constexpr int kAllocatedSize = 16;  // not filled
    static constexpr int kAttributes = 20;     // 16-bit, low byte used
    static constexpr int kNameLength = 22;
    static constexpr int kName = 23;  // NUL-ended, up to 256 bytes
    static constexpr int kSize = 279;
};

// The file-status record that FsQueryFileInfo fills (only the size).
struct FileStatusLayout {
    static constexpr int kFileSize = 12;
    static constexpr int kSize = 22;
};

// The volume-label record of FsQueryFSInfo: the label's length at 4, the label from 5 (at
// most 12 characters, NUL-ended).
struct VolumeLabelLayout {
    static constexpr int kLength = 4;
    static constexpr int kLabel = 5;
    static constexpr int kSize = 18;
};

constexpr uint16_t kFsFindAreaCount = 40;
constexpr uint16_t kFsNoSearchHandle = 0xFFFF;
// Open flags of FsOpen.
constexpr uint16_t kFsOpenExisting = 0x01;
constexpr uint16_t kFsCreateOrReplace = 0x12;
constexpr uint16_t kFsCreateNew = 0x10;

Result FsOpen(const char* path, win::HFILE* handle, uint16_t* action, uint32_t initialSize, uint16_t attributes,
                uint16_t openFlags, uint16_t openMode, uint32_t reserved);
Result FsOpen2(const char* path, win::HFILE* handle, uint16_t* action, uint32_t initialSize, uint16_t attributes,
                 uint16_t openFlags, uint32_t openMode, void* extendedAttributes);
Result FsClose(win::HFILE handle);
Result FsRead(win::HFILE handle, void* buffer, uint16_t count, uint16_t* countRead);
Result FsWrite(win::HFILE handle, const void* buffer, uint16_t count, uint16_t* countWritten);
Result FsSeek(win::HFILE handle, int32_t distance, uint16_t method, uint32_t* newPosition);
Result FsCommit(win::HFILE handle);
// Sets the file's size (longer or shorter); the file position stays where it was.
Result FsNewSize(win::HFILE handle, uint32_t size);
// Fills the size of the file-status record; leaves the file position at the start.
Result FsQueryFileInfo(win::HFILE handle, uint16_t level, void* buffer, uint16_t size);
Result FsSetFileInfo(win::HFILE handle, uint16_t level, void* buffer, uint16_t size);
// 0 when the system grants exactly count handles, 1 otherwise.
Result FsSetMaxHandles(uint16_t count);

Result FsFindFirst(const char* pattern, uint16_t* handle, uint16_t attributes, void* findBuffer, uint16_t bufferSize,
                     uint16_t* count, uint32_t reserved);
Result FsFindNext(uint16_t handle, void* findBuffer, uint16_t bufferSize, uint16_t* count);
Result FsFindClose(uint16_t handle);

Result FsQueryFileMode(const char* path, uint16_t* attributes, uint32_t reserved);
Result FsSetFileMode(const char* path, uint16_t attributes, uint32_t reserved);
// The current directory of drive (0 current, 1 = A) without drive and leading backslash.
// length: in, the buffer's size; out, the bytes the text needs with its NUL (also when the
// buffer is too small, then the result is 111 and nothing is copied).
Result FsQueryCurDir(uint16_t drive, char* buffer, uint16_t* length);
Result FsChDir(const char* path, uint32_t reserved);
Result FsQueryCurDisk(uint16_t* drive, uint32_t* driveMap);
Result FsSelectDisk(uint16_t drive);
Result FsMove(const char* oldPath, const char* newPath, uint32_t reserved);
Result FsDelete(const char* path, uint32_t reserved);
// The volume label of drive (1 = A) into the record above; 1 when the drive has none.
Result FsQueryFSInfo(uint16_t drive, uint16_t level, void* buffer, uint16_t size);
Result FsSetFSInfo(uint16_t drive, uint16_t level, void* buffer, uint16_t size);

// The search handles in use (tests use it).
uint16_t FsOpenSearchCount();
