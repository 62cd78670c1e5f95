// Path helpers that build and take apart DOS path names: drive ("X:"), directory, file name
// and extension. A slash is taken wherever a backslash is. Out arguments are cleared first.
//
// Paths are never cut: an out String that cannot hold its whole result (a borrowed buffer
// too small, or memory short) is left empty, and the call says so: the builders answer
// false, the splitters add kPathPartTooLong to their flags.
#pragma once

#include <cstdint>

class String;

// Path parts, as the splitters answer them (combined with OR).
constexpr uint16_t kPathDrive = 0x01;
constexpr uint16_t kPathDirectory = 0x02;
constexpr uint16_t kPathFileName = 0x04;
constexpr uint16_t kPathExtension = 0x08;
constexpr uint16_t kPathWildcard = 0x10;
constexpr uint16_t kPathPartTooLong = 0x8000;

// Appends a backslash unless path is empty or ends in a backslash, slash or colon, then name.
bool AppendPathPart(String& path, const String& name);
// out = dir, then AppendPathPart(name).
bool JoinPath(String& out, const String& dir, const String& name);
// JoinPath, then a period unless ext is empty or begins with one, then ext.
bool MakePath(String& out, const String& dir, const String& name, const String& ext);
// out = drive + dir, then AppendPathPart(name).
bool MakeDrivePath(String& out, const String& drive, const String& dir, const String& name);
// MakeDrivePath, then the extension as in MakePath.
bool MakeFullPath(String& out, const String& drive, const String& dir, const String& name, const String& ext);

// The first two characters when the second is a colon: kPathDrive, else 0.
uint16_t SplitDrive(const String& path, String& out);
// The directory (without the drive, with its last backslash): kPathDirectory, else 0.
uint16_t SplitDirectory(const String& path, String& out);
// Everything after the last colon or backslash: kPathFileName when not empty, plus
// kPathWildcard when the path holds a '?' or a '*'.
uint16_t SplitFileName(const String& path, String& out);
// A period and at most 3 characters at the end of the name: kPathExtension, else 0.
uint16_t SplitExtension(const String& name, String& out);
// dir = drive and directory, base = the name without its extension, ext = the extension.
uint16_t SplitPath(const String& path, String& dir, String& base, String& ext);
uint16_t SplitPath4(const String& path, String& drive, String& dir, String& base, String& ext);
// dir with the drive, name with its extension.
uint16_t SplitDirAndName(const String& path, String& dir, String& name);
uint16_t SplitDriveDirName(const String& path, String& drive, String& dir, String& name);

// When path has no extension, or force is set: the old extension goes, a period is added
// unless ext is empty or begins with one, and ext is appended. Answers whether path had an
// extension. A path that would not fit stays as it was.
bool ReplaceExtension(String& path, const String& ext, bool force);
// The path shortened for display to maximum characters: its first 3 characters, "...", and
// the last maximum - 12 (none when maximum is 12 or less); the path itself when it fits.
bool AbbreviatePath(const String& path, String& out, int maximum);
// A = 1; the drive letter of a drive number.
int16_t DriveNumber(const String& path);
char DriveLetter(int16_t number);
// The characters after the last backslash, slash or colon (the whole path when none).
bool LastPathComponent(const String& path, String& out);
