// Seeds: the program's own resource scripts.
#include "fuzz/fuzz_support.h"
#include "fuzz/rc_script/program_scripts.h"

// Copies each resource script, under its own file name, into the seed folder; a failed write or an
// empty list of scripts answers 1.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const auto scripts = fuzzsupport::ProgramResourceScripts(KW6_SOURCE_DIR);
    for (const auto& script : scripts)
        if (!fuzzsupport::WriteSeed(argv[1], script.filename().string(), fuzzsupport::ReadHostFile(script.string())))
            return 1;
    return scripts.empty() ? 1 : 0;
}
