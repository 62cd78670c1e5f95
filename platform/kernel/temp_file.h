// Temporary file names as Windows makes them: "<drive>:\<temp directory>\~<prefix><hex>.TMP",
// the temporary directory being $TEMP, else $TMP, else $TMPDIR, else /tmp.
#pragma once

#include "platform/kernel/win_types.h"

namespace win {

constexpr BYTE TF_FORCEDRIVE = 0x80;

// The drive letter of the temporary directory (the argument is not used).
BYTE GetTempDrive(BYTE drive);

// Makes a temporary file name in tempFileName (at least 144 bytes, the longest DOS path
// Windows allows). The name is "~", the first three characters of prefix, the number in
// hexadecimal (up to 4 digits) and ".TMP". With unique 0 the number is chosen so that no
// file of that name exists, and the file is created empty; otherwise unique is used and no
// file is made. Returns the number used, or 0 (and an empty name) when the directory is
// missing, no free name is found or the name does not fit.
UINT GetTempFileName(BYTE drive, const char* prefix, UINT unique, char* tempFileName);
// The same with the size of the buffer given.
UINT GetTempFileName(BYTE drive, const char* prefix, UINT unique, char* tempFileName, int16_t size);

}  // namespace win
