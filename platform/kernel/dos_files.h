// DOS file services on POSIX files: open with access and sharing modes, create, read,
// write, seek, commit, size, attributes, rename, delete and directories, with DOS error
// codes as results (see dos_error.h). Paths are DOS paths (see dos_drives.h).
//
// Sharing modes hold between processes as well as within one: each open takes
// open-file-description locks on marker bytes far beyond any file's data, so an open that
// the modes of an earlier open forbid is refused with 32 (sharing violation).
#pragma once

#include "platform/kernel/win_types.h"

#include <cstdint>
#include <string>

namespace win {

// Open modes: access in bits 0-2, sharing in bits 4-6.
constexpr uint8_t kDosAccessRead = 0x00;
constexpr uint8_t kDosAccessWrite = 0x01;
constexpr uint8_t kDosAccessReadWrite = 0x02;
constexpr uint8_t kDosShareCompat = 0x00;
constexpr uint8_t kDosShareDenyAll = 0x10;
constexpr uint8_t kDosShareDenyWrite = 0x20;
constexpr uint8_t kDosShareDenyRead = 0x30;
constexpr uint8_t kDosShareDenyNone = 0x40;

// Actions of the extended open: low nibble when the file exists, high nibble when not.
constexpr uint16_t kDosFailIfExists = 0x00;
constexpr uint16_t kDosOpenIfExists = 0x01;
constexpr uint16_t kDosReplaceIfExists = 0x02;
constexpr uint16_t kDosFailIfMissing = 0x00;
constexpr uint16_t kDosCreateIfMissing = 0x10;

// What the extended open did.
constexpr uint16_t kDosActionOpened = 1;
constexpr uint16_t kDosActionCreated = 2;
constexpr uint16_t kDosActionReplaced = 3;

// File attributes.
constexpr uint16_t kDosAttrReadOnly = 0x01;
constexpr uint16_t kDosAttrHidden = 0x02;
constexpr uint16_t kDosAttrSystem = 0x04;
constexpr uint16_t kDosAttrVolume = 0x08;
constexpr uint16_t kDosAttrDirectory = 0x10;
constexpr uint16_t kDosAttrArchive = 0x20;

// Seek methods.
constexpr uint8_t kDosSeekStart = 0;
constexpr uint8_t kDosSeekCurrent = 1;
constexpr uint8_t kDosSeekEnd = 2;

// Extended open or create (the one service behind open and create). attributes apply to a
// file that is created (only read-only has an effect). The handle is set only on success;
// actionTaken (when given) says whether the file was opened, created or replaced.
uint16_t DosExtendedOpen(const char* path, uint8_t mode, uint16_t attributes, uint16_t action, HFILE& handle,
                         uint16_t* actionTaken = nullptr);
// Open an existing file.
uint16_t DosOpen(const char* path, uint8_t mode, HFILE& handle);
// Create a file or empty an existing one, read and write access.
uint16_t DosCreate(const char* path, uint16_t attributes, HFILE& handle);
uint16_t DosClose(HFILE handle);

// Reads up to count bytes; fewer at the end of the file. done is 0 on error.
uint16_t DosRead(HFILE handle, void* buffer, uint16_t count, uint16_t& done);
// Writes count bytes; a full disk gives success with fewer bytes done. A count of 0 sets the
// file's size to the current position, as DOS does.
uint16_t DosWrite(HFILE handle, const void* buffer, uint16_t count, uint16_t& done);
uint16_t DosSeek(HFILE handle, int32_t distance, uint8_t method, uint32_t& newPosition);
uint16_t DosCommit(HFILE handle);
// Sets the size of the file; the file position is not moved.
uint16_t DosSetFileSize(HFILE handle, uint32_t size);
// The size of the file, without moving the file position.
uint16_t DosGetFileSize(HFILE handle, uint32_t& size);

uint16_t DosGetFileAttributes(const char* path, uint16_t& attributes);
// Read-only changes the host's write permission; archive, hidden and system are accepted and
// have no lasting effect; volume and directory bits give 5.
uint16_t DosSetFileAttributes(const char* path, uint16_t attributes);

// Rename or move on one drive; 5 when the new name exists, 17 across drives, 32 when another
// open holds the file.
uint16_t DosRename(const char* oldPath, const char* newPath);
// Renames source over target in one step, replacing target when it exists: the last step of
// a safe rewrite (write a new file beside the old one, commit it, replace). The folder is
// then synced, so that the new name survives a power loss once this returns; the rename
// stands even when that sync fails. Source may still be open.
uint16_t DosReplaceFile(const char* sourcePath, const char* targetPath);
// Gives the file at existingPath the name targetPath too, in one step replacing the file that
// held it, and syncs the folder: the file is then under both names, and no byte is copied.
// It goes through scratchPath, a second name that must not exist (80) and is gone again when
// this returns. 17 across drives or devices, 50 where the disk keeps no second name; after a
// failed rename (a Replace fault too) the target is as it was.
uint16_t DosReplaceWithLink(const char* existingPath, const char* scratchPath, const char* targetPath);
// Folder syncs done by DosReplaceFile so far (tests use it).
uint32_t DosFolderSyncCount();
// The file that path finally names: a symbolic link (or a chain of them) is followed to its
// target, as a DOS path; any other path is given back as it is. A link to a missing file
// gives the missing file's path.
uint16_t DosFinalPath(const char* path, std::string& finalPath);
// Whether the two paths name one existing file (through links, other cases or other folders
// of the same disk).
bool DosSameFile(const char* a, const char* b);
// Gives the open file behind handle the permission bits of the file at fromPath, and its
// owner and group where the process may (an owner it may not give is left as it is).
uint16_t DosCopyPermissions(const char* fromPath, HFILE handle);
// Deletes a file; 5 for a read-only file or a directory, 32 when another open holds it.
uint16_t DosDelete(const char* path);
// Removes path where it is only a second name of the file otherName names (as a save cut off
// between making a name and renaming it leaves one): the file stays whole under otherName,
// even while it is open. 2 when path is missing, 5 when the two are not one file.
uint16_t DosDeleteSecondName(const char* path, const char* otherName);
uint16_t DosMakeDirectory(const char* path);
uint16_t DosRemoveDirectory(const char* path);

// The number of file handles of the program (the first five are the standard devices, as in
// DOS). The default is 20; at most 255 are granted. Returns the number granted. The process's
// own limit on open descriptors is raised (never lowered) so that the handles granted can all
// be open at once beside the descriptors the host libraries keep.
UINT SetHandleCount(UINT count);
// The number of file handles granted now.
UINT HandleCount();
// Files open now (tests use it to find handles left open).
int DosOpenFileCount();

// Error mode: with SEM_FAILCRITICALERRORS a failing drive returns an error; the host never
// shows a critical-error box, so the mode is only kept. Returns the previous mode.
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;
UINT SetErrorMode(UINT mode);

// Faults for tests of the failure paths: the next call (after skip calls) of that kind fails
// with error. A write fault with 112 is a full disk, which DOS reports as a short write:
// success with no bytes written.
enum class DosFault { Open, Read, Write, Seek, Commit, Close, Rename, Replace, Delete, Link };
void InjectDosFault(DosFault kind, uint16_t error, int skip = 0);
// A full disk after bytes more bytes are written (by any handle): the write that reaches the
// limit is short, and every write after it writes nothing. Off until set; ClearDosFaults ends it.
void InjectDosWriteLimit(uint32_t bytes);
void ClearDosFaults();

// The host file descriptor behind a handle, -1 for none (for the layer's own use).
int DosHostDescriptor(HFILE handle);

}  // namespace win
