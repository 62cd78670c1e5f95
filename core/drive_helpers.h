// The file-system layer's helpers on Strings: file existence, rename and delete, drives and
// their current directories, drive kinds, volume labels and the number of file handles.
// Drive numbers count from 1 = A; a drive letter is the upper-case letter of a path's first
// character.
#pragma once

#include "core/result.h"

#include <cstdint>

class String;

// TRUE when a normal, read-only or archive file of that name exists (directories, hidden and
// system files do not count).
bool FileExists(const String& path);
// TRUE when a directory of that name exists.
bool FolderExists(const String& path);
Result RenameFile(const String& oldPath, const String& newPath);
Result DeleteFile(const String& path);

// Bit i set when drive i + 1 exists.
uint32_t GetDriveMap();
// out = "X:" for the current drive.
bool GetCurrentDriveName(String& out);
// out = "X:" for a drive number, or for a drive letter.
bool MakeDriveName(String& out, int drive);
bool MakeDriveName(String& out, char letter);
// Makes the drive of the path's first letter the current drive.
bool SelectDrive(const String& path);
// out = "\" and the current directory of the drive (of drive's first letter; 0 = the
// current drive for the number form). FALSE when the drive cannot be read.
bool GetCurrentDirectory(const String& drive, String& out);
bool GetCurrentDirectory(int drive, String& out);
// out = name in the current directory of the current drive ("X:\DIR\NAME"). FALSE when the
// drive cannot be read or the path would not fit.
bool WorkingDirectoryPath(const String& name, String& out);
// out = name in the program's own folder, where it keeps its settings and setup libraries
// wherever it is started (the per-user configuration folder of the platform layer, made when
// missing). FALSE when the folder cannot be had or the path would not fit.
bool ProgramFolderPath(const String& name, String& out);
// Changes the current directory of drive (its first letter) to dir; a drive in front of dir
// is replaced by drive's. The current drive is not changed.
bool ChangeDirectory(const String& drive, const String& dir);
// Makes dir absolute on drive ("\A\B" form, without the drive); an empty dir becomes the
// drive's current directory. The drive's current directory is left as it was. FALSE when
// dir cannot be changed into.
bool ResolveDirectory(const String& drive, String& dir);
bool IsRemoteDrive(const String& path);
// Floppy and CD-ROM drives are removable; hard disks and network drives are not.
bool IsRemovableDrive(const String& path);
// out = the volume label of the path's drive, in upper case; FALSE when it has none.
bool GetVolumeLabel(const String& path, String& out);
// TRUE when the system grants exactly count file handles.
bool SetFileHandleCount(uint16_t count);
// The longest path IsValidPath accepts: what the file layer's path strings hold.
constexpr int16_t kMaxValidPathChars = 255;
// Whether a typed name can name a file: FALSE for an empty or blank text, a path longer than
// kMaxValidPathChars, a NUL or control character, one of " * ? < > |, a colon anywhere but
// after a leading drive letter, or a path that ends at a drive or a directory.
bool IsValidPath(const String& path);
