// Writes a parsed script as a C++ file of the constant tables of
// platform/kernel/resource_tables.h, defining `const win::ResourceModule <moduleSymbol>`.
#pragma once

#include "tools/rc/resource_script.h"

#include <ostream>
#include <string>

namespace rc {

class CppTableWriter {
public:
    CppTableWriter(std::string moduleSymbol, std::string scriptName)
        : moduleSymbol_(std::move(moduleSymbol)), scriptName_(std::move(scriptName))
    {}

    void Write(const ResourceScript& script, std::ostream& out) const;

    // A C++ string literal holding exactly the bytes of text: printable ASCII as it is, every
    // other byte (Windows-1252 letters, control characters) as a three-digit octal escape.
    static std::string Literal(const std::string& text);

private:
    std::string moduleSymbol_;
    std::string scriptName_;
};

}  // namespace rc
