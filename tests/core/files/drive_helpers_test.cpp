/*
 * Tests helpers for drives, directories, volume labels and files, a check of path syntax, and an
 * object that walks through a directory search. Tests create files in a temporary host directory
 * through temp_ and reach them by DOS paths on T:; other letters are mapped onto the same
 * directory when a test needs a drive with properties of its own. Searches occupy areas from a
 * shared pool, so the fixture checks after its tests that none is still open. The current drive is
 * shared state as well, and the tests that select T: go back to C: before they end.
 */
#include "core/drive_helpers.h"

#include "core/file_object.h"
#include "core/string.h"
#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/kernel_fixture.h"

#include <filesystem>
#include <set>
#include <sys/time.h>

namespace {

std::string S(const String& s) { return s.Text(); }

class DriveHelpersTest : public KernelTest {
protected:
    // Runs after the test body has returned, so FileObjects local to a test are already destroyed
    // and must have given their areas back. The base version has to be called here because this
    // override replaces it.
    void TearDown() override
    {
        EXPECT_EQ(FsOpenSearchCount(), 0) << "a search was left open";
        KernelTest::TearDown();
    }
};

TEST_F(DriveHelpersTest, FileExistsOnlyForPlainFiles)
{
    temp_.Write("plan.kwp", "x");
    temp_.Write(".hidden.kwp", "x");
    std::filesystem::create_directories(temp_.Path() / "dir");
    // The lookup ignores case, as the file was written as plan.kwp. A name that starts with a dot
    // is turned down just like a directory.
    EXPECT_TRUE(FileExists(String("T:\\PLAN.KWP")));
    EXPECT_FALSE(FileExists(String("T:\\dir")));
    EXPECT_FALSE(FileExists(String("T:\\.hidden.kwp")));
    EXPECT_FALSE(FileExists(String("T:\\none.kwp")));
    // RenameFile and DeleteFile return a DOS error code, 0 for success, which is the opposite
    // sense of the bool helpers around them.
    EXPECT_EQ(RenameFile(String("T:\\plan.kwp"), String("T:\\plan.kw$")), 0);
    EXPECT_TRUE(FileExists(String("T:\\plan.kw$")));
    EXPECT_EQ(DeleteFile(String("T:\\plan.kw$")), 0);
    EXPECT_EQ(DeleteFile(String("T:\\plan.kw$")), win::kDosFileNotFound);
}

TEST_F(DriveHelpersTest, DriveNamesAndSelection)
{
    String name;
    // The second argument may be a drive number counted from 1 or a letter: 4 and 'Q' give D: and
    // Q:.
    EXPECT_TRUE(MakeDriveName(name, 4));
    EXPECT_EQ(S(name), "D:");
    EXPECT_TRUE(MakeDriveName(name, 'Q'));
    EXPECT_EQ(S(name), "Q:");
    // Only the drive at the front matters, in either case; the test creates no directory called
    // anything.
    EXPECT_TRUE(SelectDrive(String("t:\\anything")));
    EXPECT_TRUE(GetCurrentDriveName(name));
    EXPECT_EQ(S(name), "T:");
    EXPECT_TRUE(SelectDrive(String("C:")));
    // Bit 0 stands for A:, so T:, the 20th letter, is bit 19.
    EXPECT_TRUE(GetDriveMap() & (1u << 19));
}

TEST_F(DriveHelpersTest, ChangeDirectoryPutsTheGivenDriveInFront)
{
    ASSERT_TRUE(win::MapDrive('D', temp_.Path().string()));
    std::filesystem::create_directories(temp_.Path() / "WORK");
    String current;
    // The C: inside the directory gives way to the D: passed first, so this goes to D:\WORK. The
    // closing backslash is accepted but does not come back in current.
    EXPECT_TRUE(ChangeDirectory(String("D:"), String("C:\\WORK\\")));
    EXPECT_TRUE(GetCurrentDirectory(String("D:"), current));
    EXPECT_EQ(S(current), "\\WORK");
    EXPECT_TRUE(ChangeDirectory(String("D:"), String("\\")));
    EXPECT_TRUE(GetCurrentDirectory(String("D:"), current));
    EXPECT_EQ(S(current), "\\") << "the root keeps its backslash";
    EXPECT_FALSE(ChangeDirectory(String("D:"), String("\\NOWHERE")));
    // Q: is not mapped here. The failed call also clears current, which still held the root's
    // backslash.
    EXPECT_FALSE(GetCurrentDirectory(String("Q:"), current));
    EXPECT_EQ(S(current), "");
    uint16_t drive = 0;
    uint32_t map = 0;
    EXPECT_EQ(FsQueryCurDisk(&drive, &map), 0);
    EXPECT_NE(drive, 4) << "the current drive is not changed";
}

TEST_F(DriveHelpersTest, ResolveDirectoryLeavesTheCurrentDirectory)
{
    std::filesystem::create_directories(temp_.Path() / "A/B");
    ASSERT_TRUE(ChangeDirectory(String("T:"), String("\\A\\B")));
    String dir("..\\");
    EXPECT_TRUE(ResolveDirectory(String("T:"), dir));
    EXPECT_EQ(S(dir), "\\A");
    String current;
    GetCurrentDirectory(String("T:"), current);
    EXPECT_EQ(S(current), "\\A\\B");
    // An empty directory stands for the current one.
    String empty;
    EXPECT_TRUE(ResolveDirectory(String("T:"), empty));
    EXPECT_EQ(S(empty), "\\A\\B");
    // On failure the argument keeps its text, so a caller can still show what was asked for.
    String missing("\\NOPE");
    EXPECT_FALSE(ResolveDirectory(String("T:"), missing));
    EXPECT_EQ(S(missing), "\\NOPE");
}

TEST_F(DriveHelpersTest, DriveKinds)
{
    ASSERT_TRUE(win::MapDrive('A', temp_.Path().string(), true));                // floppy
    ASSERT_TRUE(win::MapDrive('N', temp_.Path().string(), false, true));         // network
    ASSERT_TRUE(win::MapDrive('R', temp_.Path().string(), false, false, true));  // CD-ROM
    // The letters lead to the same host directory, so only the flags given to MapDrive can make
    // the answers differ. A CD-ROM counts as removable.
    struct Case {
        const char* path;
        bool removable;
        bool remote;
    } cases[] = {{"A:\\", true, false}, {"T:\\", false, false}, {"N:\\", false, true}, {"R:\\", true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsRemovableDrive(String(c.path)), c.removable) << c.path;
        EXPECT_EQ(IsRemoteDrive(String(c.path)), c.remote) << c.path;
    }
    win::UnmapDrive('R');
    // Without any CD-ROM drive, a drive that does not answer counts as removable unless remote.
    EXPECT_FALSE(IsRemovableDrive(String("N:\\")));
}

TEST_F(DriveHelpersTest, VolumeLabelAndHandleCount)
{
    ASSERT_TRUE(win::MapDrive('V', temp_.Path().string(), false, false, false, "Plans"));
    String label("junk");
    // The label was mapped as Plans and is read back in capitals. A drive without a label returns
    // false and leaves the string empty.
    EXPECT_TRUE(GetVolumeLabel(String("V:\\x"), label));
    EXPECT_EQ(S(label), "PLANS");
    EXPECT_FALSE(GetVolumeLabel(String("T:\\"), label));
    EXPECT_EQ(S(label), "");
    EXPECT_TRUE(SetFileHandleCount(60));
    EXPECT_FALSE(SetFileHandleCount(400));
    EXPECT_TRUE(SetFileHandleCount(20));
}

TEST(IsValidPathTest, RefusesWhatNamesNoFile)
{
    struct Case {
        const char* path;
        bool valid;
    };
    // A colon is accepted only in second place after a letter, so 1:site.kwp and C:\a:b.kwp fail.
    // The path must end in a name, which rules out C: and C:\PLANS\. Blanks within a name pass,
    // but blanks alone do not. Existence plays no part, as no files are set up for this test.
    const Case cases[] = {
        {"C:\\PLANS\\SITE.KWP", true},
        {"site.kwp", true},
        {"..\\plans\\Site plan 2.kwp", true},
        {"C:site.kwp", true},
        {"plans/site.kwp", true},
        {"", false},
        {"   ", false},
        {"::nonsense", false},
        {"C:\\PLANS\\", false},
        {"C:", false},
        {"1:site.kwp", false},
        {"C:\\a:b.kwp", false},
        {"site?.kwp", false},
        {"*.kwp", false},
        {"a<b.kwp", false},
        {"a>b.kwp", false},
        {"a|b.kwp", false},
        {"\"site\".kwp", false},
        {"tab\there.kwp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidPath(String(c.path)), c.valid) << '"' << c.path << '"';

    // The null is appended on its own because a C string literal would end at it. The check has to
    // go by the String's length: reading only up to the null, it would see C:\site and accept it.
    String withNul("C:\\site");
    withNul += '\0';
    withNul += "x.kwp";
    EXPECT_FALSE(IsValidPath(withNul));

    std::string longest = "C:\\" + std::string(kMaxValidPathChars - 3, 'a');
    EXPECT_TRUE(IsValidPath(String(longest.c_str())));
    longest += 'a';
    EXPECT_FALSE(IsValidPath(String(longest.c_str())));
}

// Adds only a suite name; the check for open searches is inherited.
class FileObjectTest : public DriveHelpersTest {};

TEST_F(FileObjectTest, ListsThePatternWithDatesAndPaths)
{
    temp_.Write("plans/b.kwp", "12345");
    temp_.Write("plans/a.kwp", "");
    temp_.Write("plans/c.txt", "");
    std::filesystem::create_directories(temp_.Path() / "plans/sub.kwp");
    // 0x10 lets directories through the attribute mask, yet sub.kwp must stay out because First is
    // called with false.
    FileObject search(String("T:\\PLANS\\*.KWP"), 0x21 | 0x10);
    DirEntry entry;
    std::vector<std::string> names, paths;
    // First has to come before Next. When Next finds nothing more it ends the search itself, so
    // the loop needs no closing call and a further Next simply returns false.
    for (bool more = search.First(entry, false); more; more = search.Next(entry)) {
        names.push_back(S(entry.Name()));
        paths.push_back(S(entry.FullPath()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.kwp", "b.kwp"})) << "no directories without the whole-directory flag";
    EXPECT_EQ(paths, (std::vector<std::string>{"T:\\PLANS\\a.kwp", "T:\\PLANS\\b.kwp"}));
    EXPECT_FALSE(search.IsSearching());
    EXPECT_FALSE(search.Next(entry));
}

TEST_F(FileObjectTest, WholeDirectoryListsEverythingTheMaskAllows)
{
    temp_.Write("d/file.txt", "x");
    std::filesystem::create_directories(temp_.Path() / "d/sub");
    FileObject search(String("T:\\d\\*.kwp"), 0x10);
    DirEntry entry;
    std::set<std::string> names;
    // With true the *.kwp of the pattern no longer filters, so file.txt is listed, along with the
    // two dot entries. The set leaves the order open.
    for (bool more = search.First(entry, true); more; more = search.Next(entry))
        names.insert(S(entry.Name()));
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "file.txt", "sub"}));
}

TEST_F(FileObjectTest, EntryAttributesSizeAndDateComparisons)
{
    temp_.Write("e/old.txt", "1234");
    temp_.Write("e/new.txt", "");
    // Sets the file's time to 10 January of the year, at the given local hour. With tm_isdst at
    // -1, mktime works out daylight saving itself and the hour is not shifted.
    auto touch = [&](const char* name, int year, int hour) {
        struct tm t {};
        t.tm_year = year - 1900;
        t.tm_mon = 0;
        t.tm_mday = 10;
        t.tm_hour = hour;
        t.tm_isdst = -1;
        struct timeval times[2] = {{::mktime(&t), 0}, {::mktime(&t), 0}};
        ::utimes((temp_.Path() / "e" / name).c_str(), times);
    };
    touch("old.txt", 1995, 9);
    touch("new.txt", 1996, 8);
    FileObject first(String("T:\\e\\old.txt"), 0x21);
    FileObject second(String("T:\\e\\new.txt"), 0x21);
    DirEntry older, newer;
    ASSERT_TRUE(first.First(older, false));
    ASSERT_TRUE(second.First(newer, false));
    EXPECT_EQ(older.Size(), 4u);
    EXPECT_EQ(older.Attributes(), 0x20);
    // Date and time are compared separately, so neither alone orders files by age: new.txt is
    // later by date, old.txt by time.
    EXPECT_TRUE(newer.LaterDate(older));
    EXPECT_FALSE(older.LaterDate(newer));
    EXPECT_FALSE(newer.SameDate(older));
    EXPECT_TRUE(older.LaterTime(newer)) << "9 o'clock is later than 8, whatever the day";
    // The year since 1980 sits above 4 bits of month and 5 of day: 15 * 512 + 1 * 32 + 10 = 7722.
    EXPECT_EQ(older.Date(), ((1995 - 1980) << 9) | (1 << 5) | 10);
    // FullPath joins the directory and name held in the entry, so changing either shows at once
    // and no such file need exist.
    older.SetDirectory(String("C:\\ELSEWHERE\\"));
    EXPECT_EQ(S(older.FullPath()), "C:\\ELSEWHERE\\old.txt");
    older.SetName(String("x"));
    EXPECT_EQ(S(older.FullPath()), "C:\\ELSEWHERE\\x");
}

TEST_F(FileObjectTest, PatternWithoutDirectoryGivesPathsInTheCurrentDirectory)
{
    temp_.Write("cur/x.txt", "");
    // Both calls are needed: this one sets only the directory of T:, and SelectDrive then makes T:
    // the drive that *.txt without a letter refers to.
    ASSERT_TRUE(ChangeDirectory(String("T:"), String("\\cur")));
    ASSERT_TRUE(SelectDrive(String("T:")));
    for (const char* pattern : {"*.txt", "T:*.txt"}) {
        FileObject search{String(pattern), 0x21};
        DirEntry entry;
        // Cutting the 5 characters of *.txt leaves an empty string or T:, so x.txt and T:x.txt are
        // expected.
        ASSERT_TRUE(search.First(entry, false)) << pattern;
        // Relative to the current directory, never the root.
        EXPECT_EQ(S(entry.FullPath()), std::string(pattern).substr(0, std::string(pattern).size() - 5) + "x.txt");
        EXPECT_TRUE(FileExists(entry.FullPath())) << pattern;
        EXPECT_FALSE(search.Next(entry));
    }
    SelectDrive(String("C:"));
}

TEST_F(FileObjectTest, NothingFoundClosesTheSearch)
{
    FileObject search(String("T:\\nothing\\*.*"), 0x21);
    DirEntry entry;
    // FsFindFirst keeps its area even when nothing matches, so First has to release it before
    // returning false.
    EXPECT_FALSE(search.First(entry, false));
    EXPECT_FALSE(search.IsSearching());
    EXPECT_EQ(FsOpenSearchCount(), 0) << "the failed search gave its area back";
}

TEST_F(FileObjectTest, SearchesNestAndDestroyingOneClosesIt)
{
    temp_.Write("n/a.txt", "");
    temp_.Write("n/b.txt", "");
    FileObject outer(String("T:\\n\\*.txt"), 0x21);
    DirEntry entry;
    ASSERT_TRUE(outer.First(entry, false));
    {
        // The inner search is dropped midway, so its destructor must close it without disturbing
        // the outer one, which then goes on to b.txt.
        FileObject inner(String("T:\\n\\*.txt"), 0x21);
        DirEntry other;
        ASSERT_TRUE(inner.First(other, false));
        EXPECT_EQ(FsOpenSearchCount(), 2);
    }
    EXPECT_EQ(FsOpenSearchCount(), 1);
    EXPECT_TRUE(outer.Next(entry));
    EXPECT_EQ(S(entry.Name()), "b.txt");
    // First again on the same object starts afresh without leaving an area behind.
    ASSERT_TRUE(outer.First(entry, false));
    // outer is still searching when the test ends; its destructor frees the area before TearDown
    // counts.
    EXPECT_EQ(FsOpenSearchCount(), 1);
}

}  // namespace
