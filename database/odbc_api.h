// The driver manager's declarations. Its headers, written for programs without windows.h,
// define BOOL as a macro for int; this program's BOOL is the platform layer's 16-bit type, so
// a platform header read after them would declare the platform's calls and structures with
// another type than the files that define them (a return value or a field of the wrong size).
// The macro is taken back as soon as the driver manager's declarations are read; every file
// includes the driver manager's headers through this one.
#pragma once

#include <sql.h>
#include <sqlext.h>

#undef BOOL
