// The executable's resources as compiled from its resource scripts by the resource compiler.
// The compiled tables of a module are registered once (the program's own at start-up, a
// test's by the test); lookups search the registered tables.
#pragma once

#include "platform/kernel/win_types.h"

namespace win {

// Copies STRING resource id into buffer (at most size - 1 characters, NUL-ended) and returns
// the number of characters copied; 0 and an empty buffer for a missing id.
int16_t LoadString(HINSTANCE instance, UINT id, char* buffer, int16_t size);

}  // namespace win
