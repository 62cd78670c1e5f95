// The SQLite3 and PostgreSQL drivers stay loaded for the whole test run, so that what it allocates and never
// frees is told apart from a leak of the program: the leak checker sees the driver's name and
// skips what it holds (the suppressions of the platform's leak checker list the drivers).
#include <dlfcn.h>

namespace {

struct DriverKeptLoaded {
    DriverKeptLoaded()
    {
        dlopen(KW6_SQLITE3_ODBC_DRIVER, RTLD_NOW | RTLD_NODELETE);
        if (*KW6_PSQL_ODBC_DRIVER)
            dlopen(KW6_PSQL_ODBC_DRIVER, RTLD_NOW | RTLD_NODELETE);
    }
} keptLoaded;

}  // namespace


// The driver is built without frame pointers: only the slow unwinder walks through its frames
// to the name the suppressions match.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
