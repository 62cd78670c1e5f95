// Seeds: the ".ids" lists of the program's own resource scripts.
#include "fuzz/fuzz_support.h"
#include "tools/rc/module_list.h"
#include "tools/rc/rc_compiler.h"
#include "tools/rc/rc_error.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KW6_SOURCE_DIR "/res")) {
        if (entry.path().extension() != ".rc")
            continue;
        rc::CompileOptions options;
        options.script = entry.path().string();
        options.includeDirs = {KW6_SOURCE_DIR, KW6_SOURCE_DIR "/res"};
        try {
            const rc::CompiledScript compiled = rc::CompileScript(options);
            std::ostringstream ids;
            rc::ModuleList::Of(compiled.script, compiled.moduleSymbol, compiled.scriptName).Write(ids);
            if (!fuzzsupport::WriteSeed(argv[1], entry.path().stem().string() + ".ids", ids.str()))
                return 1;
            ++seeds;
        } catch (const rc::RcError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    return seeds > 0 ? 0 : 1;
}
