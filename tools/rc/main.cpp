// kw6rc: the resource compiler of the build.
//
//   kw6rc [-I dir]... [-D NAME[=VALUE]]... [--module SYMBOL] -o out.cpp [--ids out.ids]
//         [-d out.d] script.rc
//       compiles one resource script into C++ tables (platform/kernel/resource_tables.h),
//       the list of the ids it defines, and a make-style list of the files it read.
//   kw6rc --link -o out.cpp [--register FUNCTION [--anchor SYMBOL]] a.ids b.ids ...
//       checks that no resource is defined by two scripts and writes the registration of
//       every module.
//
// Errors go to stderr as "file:line: error: message"; the exit status is then 1 and no output
// file is left behind.
#include "tools/rc/cpp_table_writer.h"
#include "tools/rc/module_list.h"
#include "tools/rc/rc_compiler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

struct Arguments {
    bool link = false;
    rc::CompileOptions compile;
    std::string output;
    std::string ids;
    std::string depfile;
    rc::LinkOptions linkOptions;
    std::vector<std::string> inputs;
};

int Usage(const std::string& problem)
{
    std::cerr << "kw6rc: " << problem << "\n"
              << "usage: kw6rc [-I dir] [-D NAME[=VALUE]] [--module SYMBOL] -o out.cpp [--ids out.ids] "
                 "[-d out.d] script.rc\n"
              << "       kw6rc --link -o out.cpp [--register FUNCTION [--anchor SYMBOL]] file.ids...\n";
    return 2;
}

// Writes text to path through a new file renamed over it, so that a failed run leaves no
// half-written output for the build to trust.
void WriteFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out)
            throw rc::RcError("cannot write " + path);
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw rc::RcError("cannot write " + path);
    }
}

std::string EscapeForMake(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

int Compile(const Arguments& args)
{
    const rc::CompiledScript compiled = rc::CompileScript(args.compile);
    for (const std::string& warning : compiled.warnings)
        std::cerr << warning << "\n";
    std::ostringstream cpp;
    rc::CppTableWriter(compiled.moduleSymbol, compiled.scriptName).Write(compiled.script, cpp);
    if (!args.ids.empty()) {
        std::ostringstream ids;
        rc::ModuleList::Of(compiled.script, compiled.moduleSymbol, compiled.scriptName).Write(ids);
        WriteFile(args.ids, ids.str());
    }
    if (!args.depfile.empty()) {
        std::ostringstream dep;
        dep << EscapeForMake(args.output) << ":";
        for (const std::string& file : compiled.filesRead)
            dep << " \\\n  " << EscapeForMake(std::filesystem::absolute(file).lexically_normal().string());
        dep << "\n";
        WriteFile(args.depfile, dep.str());
    }
    WriteFile(args.output, cpp.str());
    return 0;
}

int Link(const Arguments& args)
{
    std::vector<rc::ModuleList> modules;
    for (const std::string& input : args.inputs) {
        std::ifstream in(input, std::ios::binary);
        if (!in)
            throw rc::RcError("cannot open " + input);
        modules.push_back(rc::ModuleList::Read(in, input));
    }
    rc::CheckModules(modules);
    std::ostringstream cpp;
    rc::WriteModuleRegistration(modules, args.linkOptions, cpp);
    WriteFile(args.output, cpp.str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(std::string(what) + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--link")
                args.link = true;
            else if (arg == "-o")
                args.output = value("-o");
            else if (arg == "--ids")
                args.ids = value("--ids");
            else if (arg == "-d")
                args.depfile = value("-d");
            else if (arg == "--module")
                args.compile.moduleSymbol = value("--module");
            else if (arg == "--register")
                args.linkOptions.registerFunction = value("--register");
            else if (arg == "--anchor")
                args.linkOptions.anchorSymbol = value("--anchor");
            else if (arg == "-I")
                args.compile.includeDirs.push_back(value("-I"));
            else if (arg.rfind("-I", 0) == 0)
                args.compile.includeDirs.push_back(arg.substr(2));
            else if (arg == "-D" || arg.rfind("-D", 0) == 0) {
                const std::string define = arg == "-D" ? value("-D") : arg.substr(2);
                const size_t equals = define.find('=');
                args.compile.defines.emplace_back(define.substr(0, equals),
                                                  equals == std::string::npos ? "1" : define.substr(equals + 1));
            } else if (!arg.empty() && arg[0] == '-')
                return Usage("unknown option " + arg);
            else
                args.inputs.push_back(arg);
        } catch (const std::invalid_argument& problem) {
            return Usage(problem.what());
        }
    }
    if (args.output.empty())
        return Usage("no output file (-o)");
    if (!args.link && args.inputs.size() != 1)
        return Usage("give one resource script");
    try {
        if (args.link)
            return Link(args);
        args.compile.script = args.inputs[0];
        return Compile(args);
    } catch (const rc::RcError& error) {
        std::cerr << error.what() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "kw6rc: " << error.what() << "\n";
    }
    std::error_code ignored;
    for (const std::string& out : {args.output, args.ids, args.depfile}) {
        if (!out.empty())
            std::filesystem::remove(out, ignored);
    }
    return 1;
}
