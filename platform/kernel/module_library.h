// Libraries a program loads by name (LoadLibrary, GetProcAddress, FreeLibrary). There are no
// driver files to load here: the layers that stand in for drivers register their libraries
// and entries by name, and loading one of those names gives a handle to its entries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/win_types.h"

namespace win {

using FARPROC = void (*)();

// A library's handle, above 31; on failure the DOS-style error (2: no such library).
HINSTANCE LoadLibrary(const char* fileName);
// The entry of that name, or null.
FARPROC GetProcAddress(HINSTANCE library, const char* name);
void FreeLibrary(HINSTANCE library);

// Makes a library loadable under fileName (compared without regard to case, with or without a
// folder); a second registration of the name replaces the first.
void RegisterLibrary(const char* fileName, std::vector<std::pair<std::string, FARPROC>> entries);

}  // namespace win
