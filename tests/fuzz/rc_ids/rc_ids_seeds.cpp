// Seeds: the ".ids" lists of the program's own resource scripts.
#include "fuzz/fuzz_support.h"
#include "fuzz/rc_script/program_scripts.h"
#include "tools/rc/module_list.h"
#include "tools/rc/rc_compiler.h"
#include "tools/rc/rc_error.h"

#include <cstdio>
#include <sstream>

// Compiles each of the program's resource scripts and writes its module list as a seed named after
// the script's stem, so a script menu.rc gives menu.ids. The first script that fails to compile or
// to be stored ends the run with 1.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const auto scripts = fuzzsupport::ProgramResourceScripts(KW6_SOURCE_DIR);
    for (const auto& script : scripts) {
        rc::CompileOptions options;
        options.script = script.string();
        options.includeDirs = {KW6_SOURCE_DIR, KW6_SOURCE_DIR "/res"};
        try {
            const rc::CompiledScript compiled = rc::CompileScript(options);
            std::ostringstream ids;
            rc::ModuleList::Of(compiled.script, compiled.moduleSymbol, compiled.scriptName).Write(ids);
            if (!fuzzsupport::WriteSeed(argv[1], script.stem().string() + ".ids", ids.str()))
                return 1;
        } catch (const rc::RcError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    // Finding no script is a failure too, as the loop would then have written nothing.
    return scripts.empty() ? 1 : 0;
}
