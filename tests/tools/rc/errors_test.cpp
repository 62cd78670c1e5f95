/*
 * Gives the resource script compiler faulty scripts and checks the rc::RcError it throws: the
 * file, the line and part of the message. Scripts go through ErrorOf, which writes them as test.rc
 * into the test's TempDir, compiles them and returns the caught error; a script that compiles
 * fails the test there. Beside these stand scripts that must compile, which mark where a refusal
 * starts. Expected line numbers are counted in the script text, macro lines made by DoublingMacros
 * included, so a line added to a script moves them.
 */
#include "tools/rc/compile_helpers.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using rctest::ErrorOf;

TEST(Errors, BadScriptsNameTheLineAndTheFault)
{
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 2 \"b\"\n 1 \"again\"\nEND\n", 5, "string id 1 is already defined at "},
        {"STRINGTABLE\nBEGIN\n IDS_NOWHERE \"a\"\nEND\n", 3, "undefined symbol IDS_NOWHERE"},
        {"STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", 3, "string not ended by a quote"},
        {"\n\nSTRINGTABLE\nBEGIN\n 1 \"a\"\n", 3, "STRINGTABLE has no END"},
        {"STRINGTABLE\nBEGIN\n 70000 \"a\"\nEND\n", 3, "string id 70000 is out of range"},
        {"STRINGTABLE\nBEGIN\n -1 \"a\"\nEND\n", 3, "string id -1 is out of range"},
        {"STRINGTABLE\nBEGIN\n 5\nEND\n", 4, "expected the text of string 5"},
        {"STRINGTABLE\n 1 \"a\"\n", 2, "expected BEGIN to open the STRINGTABLE"},
        {"STRINGTABLE\nBEGIN\n 1 / 0 \"a\"\nEND\n", 3, "division by zero"},
        {"STRINGTABLE\nBEGIN\n 12abc \"a\"\nEND\n", 3, "bad number 12a"},
        {"STRINGTABLE\nBEGIN\n 1 \"a\" @\nEND\n", 3, "unexpected character '@'"},
        {"1 RCDATA BEGIN END\n", 1, "RCDATA resources are not supported"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n", 1, "DIALOGEX resources are not supported"},
        {"1 WIDGET \"x\"\n", 1, "unknown resource type WIDGET"},
        {"\n#if 1\nSTRINGTABLE BEGIN END\n", 2, "#if without #endif"},
        {"#else\n", 1, "#else without #if"},
        {"#if 1\n#else\n#else\n#endif\n", 3, "#else after #else"},
        {"#endif\n", 1, "#endif without #if"},
        {"#frobnicate\n", 1, "unknown directive #frobnicate"},
        {"#error stop here\n", 1, "#error stop here"},
        {"\n#include \"absent.h\"\n", 2, "cannot open include file absent.h"},
        {"\n\n/* never ended\n\n", 3, "comment not ended by */"},
        {"#define TWICE(x) x x\n", 1, "takes arguments"},
        {"#define A 1\n#define A 1\n#define A 2\n", 3, "A is redefined differently (first defined at "},
        {"1 MENU\nBEGIN\n MENUITEM \"&Open\", 100, BOLD\nEND\n", 3, "expected a menu option"},
        {"1 MENU\nBEGIN\n ITEM \"&Open\", 100\nEND\n", 3, "expected MENUITEM or POPUP"},
        {"1 MENU\nBEGIN\n POPUP \"&File\"\n BEGIN\n MENUITEM \"x\", 1\nEND\n", 2, "menu has no END"},
        {"1 MENU\nBEGIN\n MENUITEM \"&Open\" 100\nEND\n", 3, "expected ',' after the menu item's text"},
        {"1 MENU BEGIN END\n1 MENU BEGIN END\n", 2, "menu 1 is already defined at "},
        {"1 ACCELERATORS\nBEGIN\n \"a\", 1, ASCII, SHIFT\nEND\n", 3, "SHIFT and CONTROL apply only to VIRTKEY"},
        {"1 ACCELERATORS\nBEGIN\n \"ab\", 1\nEND\n", 3, "one character or ^ and a letter"},
        {"1 ACCELERATORS\nBEGIN\n \"^1\", 1\nEND\n", 3, "^ in an accelerator key needs a letter"},
        {"1 ACCELERATORS\nBEGIN\n 300, 1, VIRTKEY\nEND\n", 3, "accelerator key 300 is out of range"},
        {"1 ACCELERATORS\nBEGIN\n \"a\", 1, VIRTKEY, ASCII\nEND\n", 3, "either ASCII or VIRTKEY"},
        {"1 DIALOG 0, 0, 10\nBEGIN\nEND\n", 2, "expected ',' after the dialog's width"},
        {"1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP\nTITLE \"x\"\nBEGIN\nEND\n", 3, "unknown dialog statement TITLE"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n LTEXT \"a\", 1, 0, 0, 5\nEND\n", 4, "expected ',' after the control's width"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n SLIDER \"a\", 1, 0, 0, 5, 5\nEND\n", 3, "expected a control statement"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n CONTROL \"a\", 1, TRACKBAR, 0, 0, 0, 5, 5\nEND\n", 3,
         "unknown control class TRACKBAR"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n LTEXT \"a\", 1, 0, 40000, 5, 5\nEND\n", 3, "control y 40000 is out of range"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n PUSHBUTTON \"a\", 1, 0, 0, 5, 5, 0, 0\nEND\n", 3, "DIALOGEX"},
        {"1 DIALOG 0, 0, 10, 10\nEXSTYLE 8\nBEGIN\nEND\n", 2, "EXSTYLE belongs to DIALOGEX"},
        {"1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | NOT\nBEGIN\nEND\n", 3, "undefined symbol BEGIN"},
        {"1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP |\n", 2, "expected a style, found the end of the file"},
        {"1 BITMAP \"absent.bmp\"\n", 1, "cannot find BITMAP file absent.bmp"},
        {"1 BITMAP logo\n", 1, "expected the file name in quotes"},
    };
    for (const Case& c : cases) {
        // A folder for each case, so every script can be called test.rc without meeting files of
        // another case.
        testsupport::TempDir dir;
        const rc::RcError error = ErrorOf(dir, c.script);
        EXPECT_EQ(dir / "test.rc", error.Where().file) << c.script;
        EXPECT_EQ(c.line, error.Where().line) << c.script;
        // A search and not a comparison, because some messages go on with a path in the temporary
        // folder, which differs from run to run.
        EXPECT_NE(std::string::npos, error.Message().find(c.message))
            << "expected \"" << c.message << "\", got \"" << error.Message() << "\" for\n"
            << c.script;
        // The text the build shows.
        EXPECT_EQ(0u, std::string(error.what()).find(dir / "test.rc" + ":" + std::to_string(c.line) + ": error: "))
            << error.what();
    }
}

TEST(Errors, DuplicateNamesTheFirstDefinition)
{
    testsupport::TempDir dir;
    const rc::RcError error = ErrorOf(dir, "STRINGTABLE\nBEGIN\n 7 \"a\"\nEND\nSTRINGTABLE\nBEGIN\n 7 \"b\"\nEND\n");
    EXPECT_EQ(7, error.Where().line);
    EXPECT_NE(std::string::npos, error.Message().find(dir / "test.rc" + ":3")) << error.Message();
}

TEST(Errors, FaultInAnIncludedFileIsReportedThere)
{
    testsupport::TempDir dir;
    dir.Write("ids.h", "#define GOOD 1\n\n#if\n#endif\n");
    const rc::RcError error = ErrorOf(dir, "#include \"ids.h\"\n");
    EXPECT_EQ(dir / "ids.h", error.Where().file);
    EXPECT_EQ(3, error.Where().line);
    EXPECT_NE(std::string::npos, error.Message().find("#if needs an expression"));
}

// Headers may hold macros the compiler cannot use, such as a character constant or a macro with
// parameters. Defining them in an included file is accepted, and the error comes at the use, in
// the script. In the script itself a macro with parameters is refused at its definition, as the
// TWICE case above shows.
TEST(Errors, UnreadableHeaderMacroMattersOnlyWhenUsed)
{
    testsupport::TempDir dir;
    dir.Write("ids.h", "#define LETTER 'a'\n#define PICK(x) x\n#define GOOD 2\n");
    EXPECT_NO_THROW(rctest::CompileText(dir, "#include \"ids.h\"\nSTRINGTABLE BEGIN GOOD \"g\" END\n"));
    const rc::RcError used = ErrorOf(dir, "#include \"ids.h\"\nSTRINGTABLE\nBEGIN\n LETTER \"g\"\nEND\n");
    EXPECT_EQ(dir / "test.rc", used.Where().file);
    EXPECT_EQ(4, used.Where().line);
    EXPECT_NE(std::string::npos, used.Message().find("LETTER")) << used.Message();
    const rc::RcError pick = ErrorOf(dir, "#include \"ids.h\"\nSTRINGTABLE BEGIN PICK \"g\" END\n");
    EXPECT_NE(std::string::npos, pick.Message().find("takes arguments")) << pick.Message();
}

TEST(Errors, IncludingItselfStopsWithAnError)
{
    testsupport::TempDir dir;
    dir.Write("loop.h", "#include \"loop.h\"\n");
    const rc::RcError error = ErrorOf(dir, "#include \"loop.h\"\n");
    // Each level includes the header again, so without a limit on depth the compiler would not
    // come to an end.
    EXPECT_NE(std::string::npos, error.Message().find("includes nest too deeply")) << error.Message();
}

TEST(Errors, SelfReferringMacroDoesNotLoop)
{
    testsupport::TempDir dir;
    const rc::RcError error = ErrorOf(dir, "#define A B\n#define B A\nSTRINGTABLE\nBEGIN\n A \"x\"\nEND\n");
    EXPECT_EQ(5, error.Where().line);
    EXPECT_NE(std::string::npos, error.Message().find("undefined symbol")) << error.Message();
}

// Macros that each use the one before twice: the last of n + 1 expands to 2^n copies of the
// first's body.
std::string DoublingMacros(const char* first, int n)
{
    // The text takes n + 1 lines, M0 to Mn, so whatever a caller appends starts on line n + 2.
    // With "x" and n = 3, M1 is two x, M2 four and M3 eight, on four lines.
    std::string text = std::string("#define M0 ") + first + "\n";
    for (int i = 1; i <= n; ++i)
        text += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" + std::to_string(i - 1) + "\n";
    return text;
}

TEST(Errors, MacroExpansionIsBoundedInSize)
{
    testsupport::TempDir dir;
    // 24 lines would expand to 16 million tokens.
    const std::string macros = DoublingMacros("x", 24);
    const rc::RcError used = ErrorOf(dir, macros + "STRINGTABLE\nBEGIN\n M24 \"a\"\nEND\n");
    EXPECT_EQ(28, used.Where().line);
    EXPECT_NE(std::string::npos, used.Message().find("macros expand to more than 65536 tokens")) << used.Message();
    const rc::RcError condition = ErrorOf(dir, macros + "#if M24\n#endif\n");
    EXPECT_EQ(26, condition.Where().line);
    EXPECT_NE(std::string::npos, condition.Message().find("macros expand to more than")) << condition.Message();

    // Within the bound, a long expansion works: 0 +1 +1 ... with 16384 ones.
    EXPECT_NO_THROW(
        rctest::CompileText(dir, DoublingMacros("+1", 14) +
                                     "#if 0 M14 != 16384\n#error wrong sum\n#endif\nSTRINGTABLE BEGIN 1 \"a\" END\n"));

    // Many uses, each within the bound, still cannot make the script unbounded.
    std::string wide;
    // 64 tokens in M0, doubled nine times, give 64 * 512 = 32768 tokens for M9, half of what one
    // expansion may reach.
    for (int i = 0; i < 64; ++i)
        wide += " x";
    std::string manyUses = DoublingMacros(wide.c_str(), 9);  // M9: 32768 tokens
    // 40 uses of 32768 tokens come to 1310720, so the bound on a single expansion does not help
    // here and the limit on the whole script has to stop it.
    for (int i = 0; i < 40; ++i)
        manyUses += "M9\n";
    const rc::RcError many = ErrorOf(dir, manyUses);
    EXPECT_NE(std::string::npos, many.Message().find("the script is too long")) << many.Message();
}

// A use of a macro is refused for the first fault of its replacement, at the use, and a
// replacement of exactly the bound is taken whole.
TEST(Errors, AMacroUseIsRefusedForTheFirstFaultOfItsReplacement)
{
    testsupport::TempDir dir;
    dir.Write("ids.h", "#define LETTER 'a'\n");
    const std::string sums = DoublingMacros("+1", 15);  // M15: 65536 tokens, on lines 1 to 16
    const std::string tail = "#endif\nSTRINGTABLE BEGIN 1 \"a\" END\n";
    EXPECT_NO_THROW(rctest::CompileText(dir, sums + "#if M15\n" + tail)) << "exactly the bound";
    // The first two cases add a token or two to the 65536 of M15 and go over the bound. LATE and
    // EARLY differ in order: LATE reaches the 131072 tokens of M17 before LETTER and fails for
    // size, EARLY meets the unusable LETTER first. DEEP leads back to itself, but the eight x of
    // M3 come before that, so the undefined x is reported.
    const struct {
        std::string script;
        int line;
        const char* message;
    } cases[] = {
        {sums + "#if M15 != 0\n" + tail, 17, "macros expand to more than 65536 tokens"},
        {sums + "#if 0 M15\n" + tail, 17, "macros expand to more than 65536 tokens"},
        {"#include \"ids.h\"\n" + DoublingMacros("x", 17) + "#define LATE M17 LETTER\n" +
             "STRINGTABLE\nBEGIN\n LATE \"a\"\nEND\n",
         23, "macros expand to more than 65536 tokens"},
        {"#include \"ids.h\"\n" + DoublingMacros("x", 17) + "#define EARLY x LETTER M17\n" +
             "STRINGTABLE\nBEGIN\n EARLY \"a\"\nEND\n",
         23, "LETTER"},
        {DoublingMacros("x", 3) + "#define DEEP M3 DEEP2\n#define DEEP2 DEEP3\n#define DEEP3 DEEP\n" +
             "STRINGTABLE\nBEGIN\n DEEP \"a\"\nEND\n",
         10, "undefined symbol x"},
    };
    for (const auto& c : cases) {
        const rc::RcError error = ErrorOf(dir, c.script);
        // Shows just the end of the script, as the macro lines would swamp the output. Each script
        // must have at least 60 characters, or substr throws std::out_of_range.
        EXPECT_EQ(c.line, error.Where().line) << c.script.substr(c.script.size() - 60);
        EXPECT_NE(std::string::npos, error.Message().find(c.message)) << error.Message();
    }
}

TEST(Errors, MissingScript)
{
    rc::CompileOptions options;
    options.script = "/nonexistent/folder/none.rc";
    try {
        // A call that returns is a failure in itself; without the line after it, a missing script
        // that compiled to nothing would pass unnoticed.
        rc::CompileScript(options);
        ADD_FAILURE() << "compiled a missing script";
    } catch (const rc::RcError& error) {
        EXPECT_NE(std::string::npos, error.Message().find("cannot open resource script /nonexistent/folder/none.rc"));
    }
}

TEST(Errors, PictureFilesMustBeWhatTheyClaim)
{
    struct Case {
        const char* type;
        std::string content;
        const char* message;  // null: accepted
    };
    // 42 bytes that begin with the "BM" mark of a bitmap file. The rest is zero, so acceptance
    // shows that the compiler looks no further into the picture than such a stub allows.
    const std::string bmp = std::string("BM") + std::string(40, '\0');
    // The length 6 is given because the bytes start with a zero, at which a plain C string would
    // end. Icon and cursor data differ just in the third byte, 1 for an icon and 2 for a cursor,
    // which is why each is refused below under the other's type.
    const std::string ico = std::string("\0\0\1\0\1\0", 6) + std::string(16, '\0');
    const std::string cur = std::string("\0\0\2\0\1\0", 6) + std::string(16, '\0');
    const Case cases[] = {
        {"BITMAP", bmp, nullptr},
        {"ICON", ico, nullptr},
        {"CURSOR", cur, nullptr},
        {"BITMAP", "GIF89a....", "is not a .BMP file"},
        {"ICON", cur, "is not a .ICO file"},
        {"CURSOR", ico, "is not a .CUR file"},
        {"BITMAP", "", "is not a .BMP file"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        dir.Write("pictures/picture.bin", c.content);
        // The script text holds two backslashes, which stand for one in a quoted string. The
        // compiler must then take that backslash as a folder separator to find
        // pictures/picture.bin.
        const std::string script = std::string("Picture ") + c.type + " \"pictures\\\\picture.bin\"\n";
        if (!c.message) {
            const auto compiled = rctest::CompileText(dir, script);
            ASSERT_EQ(1u, compiled.files.size());
            // The data has the full length of the file, so no header is cut off, not even that of
            // a bitmap.
            EXPECT_EQ(c.content.size(), compiled.files[0].data.size());
            // Names are kept in upper case: "Picture" in the script becomes "PICTURE".
            EXPECT_EQ("PICTURE", compiled.files[0].name.name);
            continue;
        }
        const rc::RcError error = ErrorOf(dir, script);
        EXPECT_NE(std::string::npos, error.Message().find(c.message)) << c.type << ": " << error.Message();
    }
}

}  // namespace
