/*
 * Checks how string tables are read: literals and their escapes, ids, the preprocessor that runs
 * through the script, and the code page of each file. The tests write scripts and headers into a
 * temporary folder, compile them, and compare the strings, which come back sorted by id and so can
 * be indexed in that order. Most go through CompileText or ErrorOf, but the code page tests that
 * look at warnings call rc::CompileScript themselves. Expected texts are Windows-1252 bytes, the
 * form in which the compiler keeps them.
 */
#include "tools/rc/compile_helpers.h"

#include <gtest/gtest.h>

namespace {

using rctest::CompileText;

// Uses EXPECT because a gtest ASSERT needs a function that returns void. The test goes on after a
// wrong count, so an empty list must be caught before the first element is read.
std::string OnlyString(const rc::ResourceScript& script)
{
    EXPECT_EQ(1u, script.strings.size());
    return script.strings.empty() ? std::string() : script.strings[0].text;
}

TEST(StringTable, LiteralsDecodeToTheirBytes)
{
    struct Case {
        const char* literal;
        // A std::string and not a char pointer, because one expected text contains a zero byte and
        // would end there.
        std::string bytes;
    };
    // Raw literals pass their backslashes on to the resource compiler. Octal 101 is 65, an A, and
    // octal 60 is 48, a 0, which gives A0x. A hexadecimal escape takes at most two digits, so
    // \x41B is an A followed by a B. An unknown escape such as \q keeps its backslash, and comment
    // marks within quotes are plain text.
    const Case cases[] = {
        {R"("plain")", "plain"},
        {R"("say ""hi""")", "say \"hi\""},
        {R"("\"q\"")", "\"q\""},
        {R"("back\\slash")", "back\\slash"},
        {R"("\n\t\r\a\b\f\v")", "\n\t\r\a\b\f\v"},
        {R"("\101\60x")", "A0x"},
        {R"("a\0b")", std::string("a\0b", 3)},
        {R"("\x41B\x7e")", "AB~"},
        {R"("\q stays")", "\\q stays"},
        {R"("caf\351")", "caf\xE9"},
        {"\"caf\xE9 raw\"", "caf\xE9 raw"},
        {R"("con" "cat" "enated")", "concatenated"},
        {R"(L"wide")", "wide"},
        {R"("")", ""},
        {R"("// not a comment /* nor this */")", "// not a comment /* nor this */"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const std::string script = std::string("STRINGTABLE\nBEGIN\n 1 ") + c.literal + "\nEND\n";
        EXPECT_EQ(c.bytes, OnlyString(CompileText(dir, script))) << c.literal;
    }
}

TEST(StringTable, BackslashAtTheEndOfALineContinuesIt)
{
    testsupport::TempDir dir;
    const auto script = CompileText(dir, "STRINGTABLE\nBEGIN\n 1 \"first \\\nsecond\"\n 2 \"next\"\nEND\n");
    ASSERT_EQ(2u, script.strings.size());
    EXPECT_EQ("first second", script.strings[0].text);
    EXPECT_EQ(5, script.strings[1].where.line);  // lines are still counted
}

TEST(StringTable, FormsOfTheStatement)
{
    testsupport::TempDir dir;
    // Covers the freedom of the syntax: keywords in either case, braces or BEGIN and END, an
    // optional comma after the id, memory options, a LANGUAGE clause and CRLF line ends. Numbers
    // follow C, so 0x10 is 16, 010 is octal 8, and 2L is 2 with a suffix.
    const auto script = CompileText(dir, "// a comment\r\n"
                                         "stringtable discardable preload\r\n"
                                         "{\r\n"
                                         "  3, \"three\" /* trailing */\r\n"
                                         "  0x10 \"sixteen\"\r\n"
                                         "  010 \"eight\"\r\n"
                                         "}\r\n"
                                         "STRINGTABLE LANGUAGE 9, 1\r\n"
                                         "BEGIN 1 \"one\" 2L, \"two\" END\r\n");
    // The two tables give one list: three strings from the first and two from the second.
    ASSERT_EQ(5u, script.strings.size());
    // Sorted by id whatever the order of the script.
    EXPECT_EQ(1, script.strings[0].id);
    EXPECT_EQ(2, script.strings[1].id);
    EXPECT_EQ(3, script.strings[2].id);
    EXPECT_EQ(8, script.strings[3].id);
    EXPECT_EQ("eight", script.strings[3].text);
    EXPECT_EQ(16, script.strings[4].id);
    // The string with id 3 stands on the fourth line, so a CRLF pair counts as one line end and a
    // comment line still counts.
    EXPECT_EQ(4, script.strings[2].where.line);
}

TEST(StringTable, IdsFromIncludedHeadersAndExpressions)
{
    testsupport::TempDir dir;
    dir.Write("include/base_ids.h", "#define IDS_BASE 1000\n");
    // A header shared with C++ code holds much that a resource script cannot use. Its macro with
    // parameters, its declarations and even an unclosed quote must be passed over without an
    // error, while its plain defines are kept.
    dir.Write("ids.h", "#ifndef IDS_H\n"
                       "#define IDS_H\n"
                       "#include \"include/base_ids.h\"\n"
                       "#define IDS_FIRST (IDS_BASE + 1)\n"
                       "#define IDS_SECOND IDS_FIRST+1  // a comment\n"
                       "#define SQUARE(x) ((x) * (x))\n"
                       "#define OTHER 'c'\n"
                       "struct NotForTheCompiler { int x; };\n"
                       "int Function(const char* s = \"unended);\n"
                       "#endif\n");
    // The header is included twice and its guard empties the second pass. No windows.h is written
    // to the folder, yet including it is accepted.
    const auto script = CompileText(dir, "#include \"ids.h\"\n"
                                         "#include \"ids.h\"\n"
                                         "#include <windows.h>\n"
                                         "#define PRODUCT \"Corvelle 6\"\n"
                                         "STRINGTABLE\n"
                                         "BEGIN\n"
                                         "  IDS_FIRST \"first\"\n"
                                         "  IDS_SECOND \"second\"\n"
                                         "  IDS_BASE * 2 - IDOK, \"expression\"\n"
                                         "  5984 PRODUCT\n"
                                         "END\n");
    ASSERT_EQ(4u, script.strings.size());
    EXPECT_EQ(1001, script.strings[0].id);
    // Macros expand as text: IDS_SECOND becomes IDS_FIRST+1, then (1000 + 1)+1, which is 1002.
    EXPECT_EQ(1002, script.strings[1].id);
    // The product binds before the difference, and IDOK is 1, so the id is 1000 * 2 - 1 = 1999.
    EXPECT_EQ(1999, script.strings[2].id);
    EXPECT_EQ("expression", script.strings[2].text);
    EXPECT_EQ(5984, script.strings[3].id);
    EXPECT_EQ("Corvelle 6", script.strings[3].text);
}

TEST(StringTable, HeadersSharedWithTheCodeMayIncludeSystemHeaders)
{
    testsupport::TempDir dir;
    // The #error would stop the compilation unless RC_INVOKED is defined, so a successful compile
    // proves that it is. The cstdint header is not in the folder, but a missing system header is
    // tolerated when a header asks for it.
    dir.Write("ids.h", "#pragma once\n"
                       "#include <cstdint>\n"
                       "#ifndef RC_INVOKED\n"
                       "#error only for the resource compiler here\n"
                       "#endif\n"
                       "#define IDS_FROM_HEADER 77\n"
                       "constexpr uint16_t kAlsoFromHeader = 78;\n");
    const auto script = CompileText(dir, "#include \"ids.h\"\nSTRINGTABLE BEGIN IDS_FROM_HEADER \"h\" END\n");
    ASSERT_EQ(1u, script.strings.size());
    EXPECT_EQ(77, script.strings[0].id);
    // A script's own includes must be there.
    EXPECT_NE(std::string::npos,
              rctest::ErrorOf(dir, "#include <cstdint>\n").Message().find("cannot open include file cstdint"));
}

TEST(StringTable, IncludeDirectoriesAreSearchedAfterTheScriptsFolder)
{
    testsupport::TempDir dir;
    // The two headers give the same name different values, so the id in the result tells which
    // file was read: 41 from beside the script, 42 from the shared folder.
    dir.Write("shared/ids.h", "#define IDS_SHARED 42\n");
    dir.Write("ids.h", "#define IDS_SHARED 41\n");
    dir.Write("headers/local.h", "#define IDS_LOCAL 43\n");
    rc::CompileOptions options;
    options.includeDirs = {dir / "shared", dir / "headers"};
    // "ids.h" is found beside the script first; <local.h> only in the include folders.
    const auto script = CompileText(dir,
                                    "#include \"ids.h\"\n#include <local.h>\n"
                                    "STRINGTABLE BEGIN IDS_SHARED \"s\" IDS_LOCAL \"l\" END\n",
                                    options);
    ASSERT_EQ(2u, script.strings.size());
    EXPECT_EQ(41, script.strings[0].id);
    EXPECT_EQ(43, script.strings[1].id);
    dir.Write("beside.h", "#define X 1\n");
    // These angle brackets do not look in the script's own folder, so a file that does lie there
    // is still reported as missing.
    EXPECT_NE(std::string::npos,
              rctest::ErrorOf(dir, "#include <beside.h>\n").Message().find("cannot open include file beside.h"));
}

TEST(StringTable, ConditionalsChooseWhatIsCompiled)
{
    testsupport::TempDir dir;
    rc::CompileOptions options;
    // Defined through the options as on a command line, so the #elif branch can be chosen without
    // a #define in the script.
    options.defines.emplace_back("FLAVOUR", "2");
    // The directives stand inside the string table, so they must work in the middle of a
    // statement. In the #if 0 block the nested #if is counted, so that its #endif does not close
    // the outer one, but its condition is not evaluated. The unclosed quote and the #error there
    // are skipped as well.
    const auto script = CompileText(dir,
                                    "#define HAVE_A\n"
                                    "STRINGTABLE\nBEGIN\n"
                                    "#ifdef HAVE_A\n 1 \"a\"\n#else\n 1 \"not a\"\n#endif\n"
                                    "#ifndef HAVE_B\n 2 \"no b\"\n#endif\n"
                                    "#if FLAVOUR == 1\n 3 \"one\"\n#elif FLAVOUR == 2 && defined(HAVE_A)\n 3 \"two\"\n"
                                    "#else\n 3 \"other\"\n#endif\n"
                                    "#if 0\n#if garbage ((\n 4 \"skipped\n#endif\n#error not reached\n#endif\n"
                                    "#undef HAVE_A\n"
                                    "#if !defined HAVE_A\n 5 \"undefined again\"\n#endif\n"
                                    "END\n",
                                    options);
    ASSERT_EQ(4u, script.strings.size());
    EXPECT_EQ("a", script.strings[0].text);
    EXPECT_EQ("no b", script.strings[1].text);
    EXPECT_EQ("two", script.strings[2].text);
    // Four strings with 5 as the last id show that the skipped string 4 left no trace and that
    // #undef took effect.
    EXPECT_EQ(5, script.strings[3].id);
}

}  // namespace

namespace {

TEST(CodePages, Utf8FileIsTurnedIntoWindows1252)
{
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    // Characters outside Latin-1 map into the range 0x80 to 0x9F: the euro sign U+20AC becomes
    // 0x80, and the curly quotes become 0x93 and 0x94. An octal escape names a byte of the result,
    // so \351 gives 0xE9 and is not checked as UTF-8.
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xE2\x82\xAC 5", "\x80 5"},  // euro sign
        {"\xE2\x80\x9Cquoted\xE2\x80\x9D", "\x93quoted\x94"},
        {"\xE2\x80\x94 \xC5\x93 \xC5\xB8", "\x97 \x9C \x9F"},
        {"escape \\351 stays a byte", "escape \xE9 stays a byte"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        rc::CompileOptions options;
        options.script =
            dir.Write("test.rc", std::string("#pragma code_page(65001)\nSTRINGTABLE BEGIN 1 \"") + c.utf8 + "\" END\n");
        const rc::CompiledScript compiled = rc::CompileScript(options);
        ASSERT_EQ(1u, compiled.script.strings.size());
        EXPECT_EQ(c.bytes, compiled.script.strings[0].text) << c.utf8;
        EXPECT_TRUE(compiled.warnings.empty());
    }
}

TEST(CodePages, Utf8TextThatCannotBeWindows1252IsAnError)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // The bytes E4 B8 AD are valid UTF-8 for U+4E2D, which Windows-1252 lacks. In the second text
    // E9 announces two more bytes, but the closing quote follows. C0 AF would decode to a slash,
    // which UTF-8 must write in one byte.
    const Case cases[] = {
        {"\xE4\xB8\xAD", "character U+4E2D has no Windows-1252 form"},
        {"caf\xE9", "the text is not UTF-8"},
        {"\xC0\xAF", "the text is not UTF-8"},  // an overlong form
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const rc::RcError error = rctest::ErrorOf(
            dir, std::string("#pragma code_page(65001)\nSTRINGTABLE\nBEGIN\n 1 \"") + c.text + "\"\nEND\n");
        EXPECT_EQ(4, error.Where().line);
        EXPECT_NE(std::string::npos, error.Message().find(c.message)) << error.Message();
    }
    testsupport::TempDir dir;
    EXPECT_NE(std::string::npos,
              rctest::ErrorOf(dir, "#pragma code_page(437)\n").Message().find("code page 437 is not supported"));
}

TEST(CodePages, Windows1252FileKeepsItsBytesAndWarnsOfUtf8LookingText)
{
    testsupport::TempDir dir;
    rc::CompileOptions options;
    options.script =
        dir.Write("test.rc", "STRINGTABLE\nBEGIN\n 1 \"caf\xE9\"\n 2 \"caf\xC3\xA9\"\n 3 \"na\xC3\xAFve\"\nEND\n");
    const rc::CompiledScript compiled = rc::CompileScript(options);
    ASSERT_EQ(3u, compiled.script.strings.size());
    EXPECT_EQ("caf\xE9", compiled.script.strings[0].text);
    EXPECT_EQ("caf\xC3\xA9", compiled.script.strings[1].text);
    ASSERT_EQ(1u, compiled.warnings.size());  // once per file
    EXPECT_EQ(0u, compiled.warnings[0].find(dir / "test.rc" + ":4: warning: "));

    // Each accented byte here stands next to plain ASCII, so none of them forms a UTF-8 sequence
    // and no warning is due.
    options.script = dir.Write("plain.rc", "STRINGTABLE BEGIN 1 \"caf\xE9 cr\xE8me \xA9 1993\" END\n");
    EXPECT_TRUE(rc::CompileScript(options).warnings.empty());
}

TEST(CodePages, EachIncludedFileStartsInWindows1252)
{
    testsupport::TempDir dir;
    dir.Write("texts.rc", "STRINGTABLE BEGIN 2 \"caf\xE9\" END\n");
    // The included file holds a bare 0xE9, which would be an error if it inherited UTF-8 from the
    // script. String 1 comes after the include and is still converted, so the script gets its own
    // code page back, until DEFAULT returns it to Windows-1252.
    const auto script = rctest::CompileText(dir, "#pragma code_page(65001)\n"
                                                 "#include \"texts.rc\"\n"
                                                 "STRINGTABLE BEGIN 1 \"caf\xC3\xA9\" END\n"
                                                 "#pragma code_page(DEFAULT)\n"
                                                 "STRINGTABLE BEGIN 3 \"caf\xC3\xA9\" END\n");
    ASSERT_EQ(3u, script.strings.size());
    EXPECT_EQ("caf\xE9", script.strings[0].text);
    EXPECT_EQ("caf\xE9", script.strings[1].text);
    EXPECT_EQ("caf\xC3\xA9", script.strings[2].text);
}

}  // namespace
