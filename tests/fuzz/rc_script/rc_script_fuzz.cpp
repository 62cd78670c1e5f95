// Compiles bytes as a resource script, including the tree's headers of ids (only read). A
// script that compiles writes its tables and its ".ids" list, and the list reads back.
#include "fuzz/fuzz_support.h"
#include "tools/rc/cpp_table_writer.h"
#include "tools/rc/module_list.h"
#include "tools/rc/rc_compiler.h"
#include "tools/rc/rc_error.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& folder = fuzzsupport::FuzzFolder::Get();
    rc::CompileOptions options;
    options.script = folder.Write("fuzz.rc", data, size);
    options.includeDirs = {KW6_SOURCE_DIR, KW6_SOURCE_DIR "/res"};
    rc::CompiledScript compiled;
    try {
        compiled = rc::CompileScript(options);
    } catch (const rc::RcError&) {
        return 0;  // the script's fault, named
    }
    std::ostringstream tables;
    rc::CppTableWriter(compiled.moduleSymbol, compiled.scriptName).Write(compiled.script, tables);
    const rc::ModuleList list = rc::ModuleList::Of(compiled.script, compiled.moduleSymbol, compiled.scriptName);
    std::ostringstream ids;
    list.Write(ids);
    std::istringstream back(ids.str());
    const rc::ModuleList reread = rc::ModuleList::Read(back, "fuzz.ids");  // throws (a finding) when unreadable
    if (reread.entries.size() != list.entries.size())
        std::abort();
    rc::CheckModules({reread});
    return 0;
}
