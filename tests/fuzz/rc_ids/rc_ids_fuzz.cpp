// Reads bytes as an ".ids" list; a list read writes and reads back as itself, and is joined
// with itself (every resource then defined twice) and alone.
#include "tools/rc/module_list.h"
#include "tools/rc/rc_error.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    rc::ModuleList list;
    try {
        list = rc::ModuleList::Read(in, "fuzz.ids");
    } catch (const rc::RcError&) {
        return 0;
    }
    std::ostringstream written;
    list.Write(written);
    std::istringstream back(written.str());
    const rc::ModuleList reread = rc::ModuleList::Read(back, "fuzz.ids");
    std::ostringstream again;
    reread.Write(again);
    if (again.str() != written.str())
        std::abort();
    rc::LinkOptions options;
    options.registerFunction = "RegisterFuzzResources";
    std::ostringstream registration;
    try {
        rc::CheckModules({list});
        rc::WriteModuleRegistration({list}, options, registration);
        rc::CheckModules({list, reread});
        if (!list.entries.empty())
            std::abort();  // every resource is defined twice: the join must refuse it
    } catch (const rc::RcError&) {}
    return 0;
}
