/*
 * Tests reading and writing INI entries, in WIN.INI through the Profile calls and in named files
 * through the PrivateProfile calls. Entries are written through these calls or laid down as raw
 * text with temp_, then checked as values or as the file's exact bytes. Some lookups are also
 * compared with IniDocument, which parses the whole text. The last groups cover names and values
 * that would break the file's structure, and two processes writing one file at once. The fixture
 * gives a fresh program directory, so WIN.INI does not exist until a call makes it.
 */
#include "platform/kernel/profile.h"

#include "platform/kernel/ini_document.h"

#include "kernel_fixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <vector>

using namespace win;

namespace {

class ProfileTest : public KernelTest {
protected:
    // A result of "?" tells a missing key from one whose value is empty.
    std::string Get(const char* section, const char* key, const char* def = "?")
    {
        char buffer[256];
        GetProfileString(section, key, def, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(ProfileTest, MissingWinIniIsMadeWithWindowsDefaults)
{
    ASSERT_FALSE(std::filesystem::exists(Home() + "/win.ini"));
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"sDecimal", "."},  {"sThousand", ","},       {"sList", ","},
                 {"sCurrency", "$"}, {"sDate", "/"},           {"sTime", ":"},
                 {"iMeasure", "1"},  {"iTime", "0"},           {"iDate", "0"},
                 {"iCurrency", "0"}, {"iNegCurr", "0"},        {"s1159", "AM"},
                 {"s2359", "PM"},    {"iTLZero", "0"},         {"iDigits", "2"},
                 {"iLZero", "0"},    {"sShortDate", "M/d/yy"}, {"sLongDate", "dddd, MMMM dd, yyyy"}};
    // The first lookup makes the file, with no write call before it.
    for (const auto& c : cases)
        EXPECT_EQ(Get("intl", c.key), c.value) << c.key;
    EXPECT_TRUE(std::filesystem::exists(Home() + "/win.ini"));
    EXPECT_EQ(Get("windows", "device"), "PDF Printer,pdf,FILE:");
    EXPECT_EQ(Get("devices", "PDF Printer"), "pdf,FILE:");
    EXPECT_EQ(GetProfileInt("intl", "iMeasure", 7), 1);
}

TEST_F(ProfileTest, MissingKeyGivesTheDefault)
{
    EXPECT_EQ(Get("intl", "sNoSuchKey", "dflt"), "dflt");
    EXPECT_EQ(Get("No Such Section", "sDecimal", "x"), "x");
    EXPECT_EQ(GetProfileInt("intl", "iNoSuchKey", 42), 42);
    EXPECT_EQ(Get("intl", "sNoSuchKey", nullptr), "");
}

TEST_F(ProfileTest, WriteAndReadBackWithoutRegardToCase)
{
    EXPECT_TRUE(WriteProfileString("intl", "sDecimal", ","));
    EXPECT_EQ(Get("INTL", "SDECIMAL"), ",");
    // Blanks around the value do not come back: "  17 " reads as "17".
    EXPECT_TRUE(WriteProfileString("KW6 Test", "Count", "  17 "));
    EXPECT_EQ(Get("kw6 test", "count"), "17");
    EXPECT_EQ(GetProfileInt("KW6 Test", "Count", 0), 17);
    // Other keys and sections survive the rewrite.
    EXPECT_EQ(Get("intl", "sThousand"), ",");
    EXPECT_EQ(Get("windows", "device"), "PDF Printer,pdf,FILE:");
}

TEST_F(ProfileTest, NullValueRemovesKeyAndNullKeyRemovesSection)
{
    ASSERT_TRUE(WriteProfileString("S", "a", "1"));
    ASSERT_TRUE(WriteProfileString("S", "b", "2"));
    EXPECT_TRUE(WriteProfileString("S", "a", nullptr));
    EXPECT_EQ(Get("S", "a", "gone"), "gone");
    EXPECT_EQ(Get("S", "b"), "2");
    // With no key the whole section goes, so the remaining b is lost as well.
    EXPECT_TRUE(WriteProfileString("S", nullptr, nullptr));
    EXPECT_EQ(Get("S", "b", "gone"), "gone");
}

TEST_F(ProfileTest, NullKeyListsTheKeys)
{
    WritePrivateProfileString("Sec", "one", "1", "list.ini");
    WritePrivateProfileString("Sec", "two", "2", "list.ini");
    char buffer[64];
    // Filled with x so that the NULs compared below must come from the call.
    std::memset(buffer, 'x', sizeof buffer);
    int16_t n = GetPrivateProfileString("Sec", nullptr, "", buffer, sizeof buffer, "list.ini");
    // Counts "one" and "two" with a NUL each, 4 + 4; the extra NUL that ends the list is not
    // counted.
    EXPECT_EQ(n, 8);
    EXPECT_EQ(std::string(buffer, 9), std::string("one\0two\0\0", 9));
    // Too small: the last name is cut and the list still ends in two NULs.
    char small[7];
    n = GetPrivateProfileString("Sec", nullptr, "", small, sizeof small, "list.ini");
    // Of the 7 bytes two are kept for the closing NULs, which leaves 5: "one", its NUL and "t".
    EXPECT_EQ(n, 5);
    EXPECT_EQ(std::string(small, 7), std::string("one\0t\0\0", 7));
}

TEST_F(ProfileTest, ValueIsCutToTheBuffer)
{
    WriteProfileString("S", "k", "abcdefgh");
    char buffer[5];
    EXPECT_EQ(GetProfileString("S", "k", "", buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(GetProfileString("S", "k", "", buffer, 0), 0);
}

TEST_F(ProfileTest, IntegersAreReadFromLeadingDigits)
{
    struct Case {
        const char* text;
        UINT expected;
    } cases[] = {{"12", 12}, {"12abc", 12}, {"abc", 0}, {"-1", UINT(0xFFFF)}, {"\"7\"", 7}};
    // The default of 99 is for a missing key only: "abc" is present and gives 0. "-1" wraps to
    // 0xFFFF, and the quotes around 7 are dropped before its digits are read.
    for (const auto& c : cases) {
        WriteProfileString("N", "v", c.text);
        EXPECT_EQ(GetProfileInt("N", "v", 99), c.expected) << c.text;
    }
}

TEST_F(ProfileTest, PrivateFileByBareNameLivesInTheProgramDirectory)
{
    EXPECT_TRUE(WritePrivateProfileString("Sec", "Key", "Value", "kw6test.ini"));
    EXPECT_TRUE(std::filesystem::exists(Home() + "/kw6test.ini"));
    EXPECT_EQ(temp_.Read("home/kw6test.ini"), "[Sec]\r\nKey=Value\r\n");
    char buffer[32];
    // Section, key and file name all differ in case from what was written and still match.
    GetPrivateProfileString("sec", "key", "", buffer, sizeof buffer, "KW6TEST.INI");
    EXPECT_STREQ(buffer, "Value");
    EXPECT_FALSE(std::filesystem::exists(Home() + "/win.ini")) << "private files never touch WIN.INI";
}

TEST_F(ProfileTest, PrivateFileByDosPath)
{
    temp_.Write("conf/app.ini", "; comment\n[Main]\nname = \"Plan A\"\n\n[Other]\nx=1\n");
    char buffer[32];
    GetPrivateProfileString("Main", "Name", "", buffer, sizeof buffer, "T:\\CONF\\APP.INI");
    EXPECT_STREQ(buffer, "Plan A");
    // The new key goes after the last entry of [Main], before the blank line, while the comment
    // and the quotes around Plan A stay as they were. The bare LF ends of the original become CR
    // LF throughout.
    EXPECT_TRUE(WritePrivateProfileString("Main", "size", "3", "T:\\conf\\app.ini"));
    EXPECT_EQ(temp_.Read("conf/app.ini"),
              "; comment\r\n[Main]\r\nname = \"Plan A\"\r\nsize=3\r\n\r\n[Other]\r\nx=1\r\n");
}

TEST_F(ProfileTest, WriteFailsWhereTheFileCannotBeMade)
{
    // A write makes the file itself but not missing directories, and it fails on drive Q:, which
    // the fixture does not map.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "T:\\missing\\dir\\x.ini"));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "Q:\\x.ini"));
}

TEST_F(ProfileTest, UnreadableFileIsNotOverwritten)
{
    // A name that exists but reads as no file: a directory holding data.
    temp_.Write("odd.ini/data.txt", "keep");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "lost", "T:\\odd.ini"));
    EXPECT_EQ(temp_.Read("odd.ini/data.txt"), "keep");
    EXPECT_TRUE(std::filesystem::is_directory(temp_.Path() / "odd.ini"));
}

TEST_F(ProfileTest, RewriteLeavesNoTemporaryFiles)
{
    WritePrivateProfileString("S", "k", "1", "T:\\a.ini");
    // This write replaces an existing file; a leftover from either write would show as another
    // name in the list.
    WritePrivateProfileString("S", "k", "2", "T:\\a.ini");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(temp_.Path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"a.ini"});
}

// A lookup reads the file as the whole document would: the first section of the name, its
// first entry of the key, lines split at LF with a CR dropped, and nothing after a DOS
// end-of-file mark.
TEST_F(ProfileTest, ALookupReadsWhatTheWholeFileSays)
{
    // Quotes keep the blanks inside them, and blanks inside the brackets of [ S ] are ignored. A
    // second [S] is not searched even when the first lacks the key, and a k with no = on its own
    // line is no entry.
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"[S]\r\nk=1\r\n", "1"},
        {"[S]\nk = ' two '\n", " two "},
        {"[s]\nK=3", "3"},
        {"[S]\n; k=no\nk=4\nk=5\n", "4"},
        {"[S]\nother=1\n[T]\nk=no\n[S]\nk=no\n", "?"},
        {"[T]\nk=no\n[ S ]\nk=6\n", "6"},
        {"[S]\nk=7\x1A\nk=no", "7"},
        {"[S]\n\x1Ak=no\n", "?"},
        {"[S]\nk\n=no\n", "?"},
        {"", "?"},
    };
    for (const auto& c : cases) {
        temp_.Write("case.ini", c.text);
        char buffer[32];
        GetPrivateProfileString("S", "k", "?", buffer, sizeof buffer, "T:\\CASE.INI");
        EXPECT_STREQ(buffer, c.value) << c.text;
        // The same text goes through the whole-file parser, so the two readers cannot drift apart
        // unnoticed.
        IniDocument document;
        document.Parse(c.text);
        EXPECT_EQ(document.Get("S", "k").value_or("?"), c.value) << c.text;
    }
}

// Lines cut by the file's read pieces (a line, or its CR LF, across a boundary) read whole.
TEST_F(ProfileTest, ALookupReadsLinesAcrossTheReadPieces)
{
    // The cuts are placed around this size; a reader with pieces of another size could pass
    // without a line meeting a boundary.
    constexpr std::size_t kPiece = 4096;
    for (const std::size_t cut : {kPiece - 3, kPiece - 1, kPiece, kPiece + 1}) {
        // The entry's LF is byte cut: the file's first read piece ends in the line after the
        // entry, right after it, between its CR and LF, and before its CR.
        const std::string entry = "k=far value\r\n";
        // The entry is 13 bytes long. For a cut of 4096 it starts at 4084, which puts its CR at
        // 4095, the last byte of the first piece, and its LF at 4096, the first byte of the next.
        const std::size_t place = cut - entry.size() + 1;
        std::string text = "[S]\r\n";
        // Padding lines are 10 bytes long, and stopping 12 short leaves room for a last line of at
        // least one semicolon and CR LF. For place 4084 the loop stops at 4075, and 7 semicolons
        // with CR LF fill the other 9 bytes.
        while (text.size() + 12 < place)
            text += "pad=xxxx\r\n";
        text += std::string(place - text.size() - 2, ';') + "\r\n";
        text += entry + "after=1\r\n";
        temp_.Write("piece.ini", text);
        char buffer[32];
        GetPrivateProfileString("S", "k", "?", buffer, sizeof buffer, "T:\\PIECE.INI");
        EXPECT_STREQ(buffer, "far value") << cut;
        GetPrivateProfileString("S", "after", "?", buffer, sizeof buffer, "T:\\PIECE.INI");
        EXPECT_STREQ(buffer, "1") << cut;
        IniDocument document;
        document.Parse(text);
        // The lines all end in CR LF, so the parsed document must give back the same bytes.
        EXPECT_EQ(document.Text(), text) << cut;
        EXPECT_EQ(document.Get("S", "k").value_or("?"), "far value") << cut;
    }
}

// A lookup reads only as far as the entry: a file that never ends (a pipe whose writer holds
// it open) still gives the entry at its start.
TEST_F(ProfileTest, ALookupStopsAtTheEntry)
{
    const std::string pipe = (temp_.Path() / "endless.ini").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Shared between the two threads: answered lets the writer stop waiting, closed tells that the
    // pipe is about to end.
    std::atomic<bool> answered{false};
    std::atomic<bool> closed{false};
    std::thread writer([&] {
        // Opening a pipe for writing waits until the lookup opens it for reading.
        const int fd = ::open(pipe.c_str(), O_WRONLY);
        const std::string head = "[windows]\r\ndevice=Plotter,plot,COM1:\r\n[more]\r\n";
        EXPECT_EQ(::write(fd, head.data(), head.size()), ssize_t(head.size()));
        // Holds the pipe open for at most 500 waits of 10 ms, about 5 seconds, so a lookup that
        // reads on to the end fails the test instead of hanging it.
        for (int i = 0; i < 500 && !answered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Set before the close, so a lookup that returns only at end of file is sure to find it
        // true.
        closed = true;
        ::close(fd);
    });
    char buffer[64];
    GetPrivateProfileString("windows", "device", "", buffer, sizeof buffer, "T:\\ENDLESS.INI");
    // Must be read before answered is set, since the writer may close the pipe at once after that.
    const bool beforeTheEnd = !closed;
    answered = true;
    writer.join();
    EXPECT_STREQ(buffer, "Plotter,plot,COM1:");
    EXPECT_TRUE(beforeTheEnd);
}

}  // namespace

namespace {

class ProfileSafetyTest : public ProfileTest {};

TEST_F(ProfileSafetyTest, TextsThatWouldMakeOtherEntriesAreRefused)
{
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "keep", "safe.ini"));
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "k", "x\r\n[windows]\r\ndevice=evil"},
        {"S", "k", "x\ny=1"},
        {"S]\r\n[T", "k", "v"},
        {"S", "a=b", "v"},
        {"S", "a\nb", "v"},
        {"", "k", "v"},
        {"S", "", "v"},
    };
    // Each of these would add a line, a section or a nameless entry, or shift where the key ends.
    // A refusal must leave the file's bytes as they were.
    for (const auto& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "safe.ini")) << c.value;
    EXPECT_EQ(temp_.Read("home/safe.ini"), "[S]\r\nk=keep\r\n");
    // After the first = the rest of the line is value, so a further =, a ; or brackets do no harm
    // there.
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "a = b ; c [d]", "safe.ini")) << "ordinary punctuation is fine";
    char buffer[64];
    GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, "safe.ini");
    EXPECT_STREQ(buffer, "a = b ; c [d]");
}

}  // namespace

namespace {

class ProfileConcurrencyTest : public ProfileTest {};

std::string Key(int i)
{
    std::string key(1, 'k');
    key += std::to_string(i);
    return key;
}

TEST_F(ProfileConcurrencyTest, WritersInTwoProcessesKeepEachOthersKeys)
{
    // Both processes rewrite the same file. If reading it and replacing it were not one locked
    // step, a write could drop a key that the other had just added.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child leaves through _exit, which runs no destructors or further test code, so only
        // the parent tears the fixture down.
        bool ok = true;
        // The call stands before && ok so that it still runs after an earlier failure.
        for (int i = 0; i < 40; ++i)
            ok = WritePrivateProfileString("Child", Key(i).c_str(), "c", "both.ini") && ok;
        ::_exit(ok ? 0 : 1);
    }
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(WritePrivateProfileString("Parent", Key(i).c_str(), "p", "both.ini"));
    // The child must finish before the keys are checked. Its exit status carries the result, as a
    // failed EXPECT there would not reach the parent.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int i = 0; i < 40; ++i) {
        std::string key = Key(i);
        char buffer[8];
        GetPrivateProfileString("Child", key.c_str(), "", buffer, sizeof buffer, "both.ini");
        EXPECT_STREQ(buffer, "c") << key;
        GetPrivateProfileString("Parent", key.c_str(), "", buffer, sizeof buffer, "both.ini");
        EXPECT_STREQ(buffer, "p") << key;
    }
}

}  // namespace
