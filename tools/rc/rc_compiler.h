// The resource compiler as a whole: preprocess, parse, and describe one script.
#pragma once

#include "tools/rc/module_list.h"
#include "tools/rc/resource_script.h"

#include <string>
#include <utility>
#include <vector>

namespace rc {

struct CompileOptions {
    std::string script;                                        // path of the .rc file
    std::vector<std::string> includeDirs;                      // -I
    std::vector<std::pair<std::string, std::string>> defines;  // -D NAME=VALUE
    std::string moduleSymbol;                                  // empty: kw6_rc_<file stem>
};

struct CompiledScript {
    ResourceScript script;
    std::string moduleSymbol;
    std::string scriptName;              // file name without its folder
    std::vector<std::string> filesRead;  // the script, its includes and its pictures
    std::vector<std::string> warnings;   // "file:line: warning: ..."
};

// Throws RcError ("file:line: error: ...") at the first fault.
CompiledScript CompileScript(const CompileOptions& options);

// kw6_rc_<stem>, with every character that cannot be in a C++ name made '_'.
std::string DefaultModuleSymbol(const std::string& scriptPath);

}  // namespace rc
