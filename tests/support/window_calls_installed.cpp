// Linked into the test binaries that watch message boxes or window notices: they go through
// the window system before the first test runs, as they do in the program from start-up on.
#include "core/core_window_calls.h"

namespace {

const bool kWindowCallsInstalled = [] {
    InstallCoreWindowCalls();
    return true;
}();

}  // namespace
