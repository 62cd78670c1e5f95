// Profile strings: WIN.INI and private .ini files in the text form Windows uses
// ("[section]" lines, then "key=value" lines). WIN.INI is win.ini in the program's directory;
// it is made with Windows 3.1's defaults for [intl], [windows] and [devices] when missing.
// Section and key names compare without regard to case; a missing key gives the default.
#pragma once

#include "platform/kernel/win_types.h"

#include <string>

namespace win {

// Copies the value (or def) into buffer, cut to size - 1 characters and NUL-ended; returns
// the number of characters copied. A null key lists the section's keys, each NUL-ended, with
// a second NUL at the end.
int16_t GetProfileString(const char* section, const char* key, const char* def, char* buffer, int16_t size);
UINT GetProfileInt(const char* section, const char* key, int16_t def);
// A null key removes the section; a null value removes the key. FALSE when the file cannot
// be written, and for texts that would not stay one entry: line breaks anywhere, "]" in a
// section name, "=" in a key, an empty section name or key.
BOOL WriteProfileString(const char* section, const char* key, const char* value);

// The same on the named file (a DOS path; a bare name is taken in the program's directory).
int16_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer, int16_t size,
                                const char* fileName);
UINT GetPrivateProfileInt(const char* section, const char* key, int16_t def, const char* fileName);
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

// The host path of WIN.INI (win.ini in the program's directory), made with the defaults
// when it is missing; empty when the program's directory cannot be had.
std::string WinIniPath();
// The text a new WIN.INI is made with.
const char* DefaultWinIniText();

}  // namespace win
