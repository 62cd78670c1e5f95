// The driver manager's headers read before the platform's: the platform's calls and structures
// keep the platform's own 16-bit BOOL, which those headers would otherwise turn into int by a
// macro (a caller would then read a 16-bit answer as 32 bits, and a structure holding a BOOL
// would have another layout than in the files that fill it).
#include "database/odbc_api.h"
#include "platform/user/user.h"

#include <cstdint>
#include <type_traits>

static_assert(std::is_same_v<decltype(win::IsWindowVisible(win::HWND{})), int16_t>,
              "a platform call declared after the driver manager's headers answers the platform's BOOL");
static_assert(std::is_same_v<decltype(win::DestroyWindow(win::HWND{})), int16_t>);
