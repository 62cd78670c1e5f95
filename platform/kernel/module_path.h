// The program's directory: where the program keeps the files it reads or writes "in its own
// directory" (win.ini, kw6.ini, kw6.cfg, the default libraries). It is $KW6_HOME when set,
// else $XDG_CONFIG_HOME/kw6, else ~/.config/kw6, and is created on first use.
#pragma once

#include "platform/kernel/win_types.h"

#include <string>

namespace win {

// The host path of the program's directory (made when missing); empty when it cannot be made.
std::string ProgramDirectory();
// The same as a DOS path, e.g. "C:\home\ann\.config\kw6".
std::string ProgramDirectoryDos();
// Forgets the directory, so that the next use reads the environment again (tests point
// KW6_HOME at their own directory and call this).
void ResetProgramDirectory();

// The DOS path of the program's executable, "<program directory>\KW6.EXE", NUL-ended into
// buffer; returns its length, or 0 (and an empty buffer) when it does not fit: a cut path
// would name another file.
int16_t GetModuleFileName(HINSTANCE instance, char* buffer, int16_t size);

}  // namespace win
