// The list of what one compiled script defines (its ".ids" file), and the step that joins the
// scripts of one program: it refuses a resource defined by two scripts, and writes the C++
// file that registers every module with the kernel's resource lookups.
//
// An ".ids" file is text: a first line "module <symbol> <script name>", then one line per
// resource "<TYPE>\t<name>\t<file>:<line>", where the name is a number or a quoted upper-case
// text.
#pragma once

#include "tools/rc/resource_script.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace rc {

struct ModuleList {
    std::string symbol;
    std::string scriptName;
    struct Entry {
        std::string type;
        std::string name;
        std::string where;
    };
    std::vector<Entry> entries;

    static ModuleList Of(const ResourceScript& script, const std::string& symbol, const std::string& scriptName);
    void Write(std::ostream& out) const;
    // Throws RcError naming file when the text is not an ".ids" file.
    static ModuleList Read(std::istream& in, const std::string& file);
};

struct LinkOptions {
    std::string registerFunction;  // void <name>() registers every module; none when empty
    std::string anchorSymbol;      // extern "C" int that the linker is told to keep; with registerFunction
};

// Throws RcError at the second definition of a resource defined twice.
void CheckModules(const std::vector<ModuleList>& modules);
void WriteModuleRegistration(const std::vector<ModuleList>& modules, const LinkOptions& options, std::ostream& out);

}  // namespace rc
