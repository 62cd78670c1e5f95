/*
 * Checks what is made from a script that compiles: the C++ tables, the list of a module's
 * resources and the code that registers modules. The first tests call the writers in-process on
 * small scripts compiled in a TempDir. The module lists carry each resource's type, name and
 * place, so that a later link step can find duplicates between scripts compiled apart. The last
 * tests run the compiler program itself through the shell and check its exit status, its error
 * text and the files it leaves.
 */
#include "tools/rc/compile_helpers.h"
#include "tools/rc/cpp_table_writer.h"
#include "tools/rc/module_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

TEST(CppTableWriter, LiteralsKeepEveryByteAndNothingElse)
{
    struct Case {
        std::string text;
        const char* literal;
    };
    // Quotes, backslashes, question marks and bytes outside printable ASCII become octal escapes
    // of exactly three digits: 0xE9 is 233, or 351 in octal. An octal escape ends after three
    // digits at the latest, so in "\0001" the 1 remains a character of its own. The zero byte case
    // gives its length, 2, because the text would otherwise end at that byte.
    const Case cases[] = {
        {"plain text", "\"plain text\""},
        {"a\"b\\c", "\"a\\042b\\134c\""},
        {"tab\there\n", "\"tab\\011here\\012\""},
        {"caf\xE9", "\"caf\\351\""},
        {std::string("\0"
                     "1",
                     2),
         "\"\\0001\""},               // a digit after an escape stays a digit
        {"?\?=", "\"\\077\\077=\""},  // never a trigraph
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.literal, rc::CppTableWriter::Literal(c.text));
}

TEST(CppTableWriter, ModuleNamesItsTablesAndLeavesEmptyOnesNull)
{
    testsupport::TempDir dir;
    // The ids stand in falling order here, and the table below is expected with 1 before 2, so the
    // order is that of the ids and not of the script.
    const auto script = rctest::CompileText(dir, "STRINGTABLE BEGIN 2 \"two\" 1 \"one\" END\n");
    std::ostringstream out;
    rc::CppTableWriter("kw6_rc_sample", "sample.rc").Write(script, out);
    const std::string cpp = out.str();
    EXPECT_NE(std::string::npos, cpp.find("#include \"platform/kernel/resource_tables.h\""));
    EXPECT_NE(std::string::npos, cpp.find("const win::ResourceModule kw6_rc_sample = {"));
    EXPECT_NE(std::string::npos, cpp.find("{1, 3, \"one\"},\n    {2, 3, \"two\"},"));
    EXPECT_NE(std::string::npos,
              cpp.find("kStrings, 2,\n    nullptr, 0,\n    nullptr, 0,\n    nullptr, 0,\n    nullptr, 0,"));
}

// Compiles the text under the given file name, which matters because the module's symbol is made
// from it: core.rc gives kw6_rc_core.
rc::ModuleList ListOf(const testsupport::TempDir& dir, const std::string& name, const std::string& text)
{
    rc::CompileOptions options;
    options.script = dir.Write(name, text);
    const rc::CompiledScript compiled = rc::CompileScript(options);
    return rc::ModuleList::Of(compiled.script, compiled.moduleSymbol, compiled.scriptName);
}

TEST(ModuleList, WrittenAndReadBack)
{
    testsupport::TempDir dir;
    const rc::ModuleList list = ListOf(dir, "core.rc", "STRINGTABLE BEGIN 5 \"x\" END\nBox DIALOG 0,0,1,1 BEGIN END\n");
    EXPECT_EQ("kw6_rc_core", list.symbol);
    std::stringstream text;
    list.Write(text);
    const rc::ModuleList read = rc::ModuleList::Read(text, "core.ids");
    EXPECT_EQ("kw6_rc_core", read.symbol);
    EXPECT_EQ("core.rc", read.scriptName);
    ASSERT_EQ(2u, read.entries.size());
    EXPECT_EQ("STRING", read.entries[0].type);
    EXPECT_EQ("5", read.entries[0].name);
    EXPECT_EQ(dir / "core.rc" + ":1", read.entries[0].where);
    EXPECT_EQ("DIALOG", read.entries[1].type);
    // A named resource is listed in upper case and in quotes, while the string id above is bare,
    // so a name cannot be mistaken for a number.
    EXPECT_EQ("\"BOX\"", read.entries[1].name);
}

TEST(ModuleList, DamagedListIsRefused)
{
    // In turn: nothing at all, a wrong first line, a first line without symbol and script, and an
    // entry that lacks its place.
    for (const char* text : {"", "not a list\n", "module \n", "module kw6_rc_x x.rc\nSTRING 5\n"}) {
        std::istringstream in(text);
        EXPECT_THROW(rc::ModuleList::Read(in, "x.ids"), rc::RcError) << text;
    }
}

TEST(ModuleList, ResourceDefinedByTwoScriptsIsRefused)
{
    testsupport::TempDir dir;
    const rc::ModuleList core = ListOf(dir, "core.rc", "STRINGTABLE BEGIN 5984 \"Corvelle 6\" 1 \"a\" END\n");
    const rc::ModuleList calendar =
        ListOf(dir, "calendar.rc", "\nSTRINGTABLE\nBEGIN\n 2 \"b\"\n 5984 \"again\"\nEND\n");
    const rc::ModuleList dialogs = ListOf(dir, "dialogs.rc", "5984 DIALOG 0,0,1,1 BEGIN END\n");
    EXPECT_NO_THROW(rc::CheckModules({core, dialogs}));  // a dialog may share a string's id
    try {
        // The error is placed at the module that comes later in the list, and its message names
        // the earlier definition.
        rc::CheckModules({core, calendar});
        ADD_FAILURE() << "duplicate accepted";
    } catch (const rc::RcError& error) {
        EXPECT_EQ(dir / "calendar.rc", error.Where().file);
        EXPECT_EQ(5, error.Where().line);
        EXPECT_NE(std::string::npos,
                  error.Message().find("STRING 5984 is already defined at " + dir / "core.rc" + ":1"))
            << error.Message();
    }
    EXPECT_THROW(rc::CheckModules({core, core}), rc::RcError);  // the same module twice
}

TEST(ModuleList, RegistrationCallsEveryModule)
{
    testsupport::TempDir dir;
    const rc::ModuleList a = ListOf(dir, "a.rc", "STRINGTABLE BEGIN 1 \"a\" END\n");
    const rc::ModuleList b = ListOf(dir, "b-2.rc", "STRINGTABLE BEGIN 2 \"b\" END\n");
    // A hyphen cannot stand in a C++ name, so it becomes an underscore in the symbol.
    EXPECT_EQ("kw6_rc_b_2", b.symbol);
    std::ostringstream out;
    rc::WriteModuleRegistration({a, b}, {"RegisterThem", "them_linked"}, out);
    const std::string cpp = out.str();
    EXPECT_NE(std::string::npos, cpp.find("extern const win::ResourceModule kw6_rc_a;"));
    EXPECT_NE(std::string::npos, cpp.find("void RegisterThem()\n{\n    win::RegisterResourceModule(kw6_rc_a);\n"
                                          "    win::RegisterResourceModule(kw6_rc_b_2);\n}"));
    EXPECT_NE(std::string::npos, cpp.find("const int them_linked = 1;"));
    std::ostringstream plain;
    // Without a function name no registration function is written.
    rc::WriteModuleRegistration({a}, {}, plain);
    EXPECT_EQ(std::string::npos, plain.str().find("void "));
}

// Runs the compiler program; returns its exit status and what it wrote to stderr.
int RunCompiler(const std::string& arguments, const testsupport::TempDir& dir, std::string& errors)
{
    const std::string errorFile = dir / "stderr.txt";
    // The shell splits this line and nothing in it is quoted, so arguments and paths must be free
    // of spaces.
    const std::string command = std::string(KW6RC_PROGRAM) + " " + arguments + " 2>" + errorFile;
    const int status = std::system(command.c_str());
    std::ifstream in(errorFile);
    std::ostringstream text;
    text << in.rdbuf();
    errors = text.str();
    // -1 stands for a program that did not exit by itself, for instance one ended by a signal, and
    // so differs from every real exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CompilerProgram, WritesTablesIdsAndDependencies)
{
    testsupport::TempDir dir;
    dir.Write("ids.h", "#define IDS_A 1\n");
    const std::string script = dir.Write("app.rc", "#include \"ids.h\"\nSTRINGTABLE BEGIN IDS_A \"a\" END\n");
    std::string errors;
    ASSERT_EQ(0, RunCompiler("-o " + (dir / "app.cpp") + " --ids " + (dir / "app.ids") + " -d " + (dir / "app.d") +
                                 " " + script,
                             dir, errors))
        << errors;
    EXPECT_TRUE(std::filesystem::exists(dir / "app.cpp"));
    std::ifstream dep(dir / "app.d");
    std::ostringstream depText;
    depText << dep.rdbuf();
    // The dependency file is a make rule: the output file comes first as the target, then what it
    // was made from, the included header among it.
    EXPECT_EQ(0u, depText.str().find(dir / "app.cpp" + ":"));
    EXPECT_NE(std::string::npos, depText.str().find(dir / "ids.h"));
    // The link step reads the app.ids written by the run above, so that run has to succeed first.
    ASSERT_EQ(0, RunCompiler("--link -o " + (dir / "modules.cpp") + " --register RegisterApp " + (dir / "app.ids"), dir,
                             errors))
        << errors;
    EXPECT_TRUE(std::filesystem::exists(dir / "modules.cpp"));
}

TEST(CompilerProgram, FaultExitsWithTheLocationAndLeavesNoOutput)
{
    testsupport::TempDir dir;
    const std::string script = dir.Write("bad.rc", "STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n");
    // Put there beforehand to show that a failed run removes an old output too; a build could
    // otherwise take the stale file for a good one.
    dir.Write("bad.cpp", "stale output of an earlier run");
    std::string errors;
    EXPECT_EQ(1, RunCompiler("-o " + (dir / "bad.cpp") + " --ids " + (dir / "bad.ids") + " " + script, dir, errors));
    EXPECT_EQ(0u, errors.find(script + ":4: error: string id 1 is already defined at " + script + ":3")) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.cpp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.ids"));
}

TEST(CompilerProgram, BadCommandLineIsExplained)
{
    testsupport::TempDir dir;
    std::string errors;
    // Status 2 means a wrong command line, as opposed to 1 for a fault in a script.
    EXPECT_EQ(2, RunCompiler("--frobnicate", dir, errors));
    EXPECT_NE(std::string::npos, errors.find("unknown option --frobnicate"));
    EXPECT_EQ(2, RunCompiler("-o " + (dir / "x.cpp"), dir, errors));
    EXPECT_NE(std::string::npos, errors.find("give one resource script"));
    EXPECT_EQ(2, RunCompiler("x.rc", dir, errors));
    EXPECT_NE(std::string::npos, errors.find("no output file"));
}

}  // namespace
