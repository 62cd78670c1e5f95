/*
 * Runs DOS path strings through functions that split them, join them, change their extension and
 * shorten them, mostly from tables of literal paths. Text results come back through String
 * arguments while the return value carries flags or success, so many checks look at both. The
 * functions are tried on Strings that own their storage and can grow, and on Strings laid over a
 * fixed char array, where a result that does not fit has to be refused. The paths are plain text;
 * no files are set up for them.
 */
#include "core/dos_path.h"

#include "core/string.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Gives EXPECT_EQ a std::string, so that characters are compared; two char pointers would be
// compared by address.
std::string S(const String& s) { return s.Text(); }

TEST(DosPathTest, SplitsAPathIntoItsParts)
{
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* base;
        // The period belongs to the extension, and the four characters after it in A.HTML are one
        // too many, so the whole text goes to base. A period inside a directory, as in
        // \DIR.X\FILE, does not count.
        const char* ext;
        uint16_t flags;
    } cases[] = {
        {"C:\\A\\B.TXT", "C:", "\\A\\", "B", ".TXT", 0x0F},
        {"B.TXT", "", "", "B", ".TXT", 0x0C},
        {"C:PLAN", "C:", "", "PLAN", "", 0x05},
        {"c:/plans/Build.kwp", "c:", "/plans/", "Build", ".kwp", 0x0F},  // slashes too
        {"D:\\WORK\\*.KWP", "D:", "\\WORK\\", "*", ".KWP", 0x1F},
        {"\\DIR.X\\FILE", "", "\\DIR.X\\", "FILE", "", 0x06},
        {"A.HTML", "", "", "A.HTML", "", 0x04},  // 4 characters follow
        {".\\FILE", "", ".\\", "FILE", "", 0x06},
        {"C:\\", "C:", "\\", "", "", 0x03},
        {"", "", "", "", "", 0x00},
    };
    for (const auto& c : cases) {
        // The junk proves that a part missing from the path is cleared, not left alone: for B.TXT
        // both drive and dir must come back empty.
        String drive("junk"), dir("junk"), base("junk"), ext("junk");
        EXPECT_EQ(SplitPath4(String(c.path), drive, dir, base, ext), c.flags) << c.path;
        EXPECT_EQ(S(drive), c.drive) << c.path;
        EXPECT_EQ(S(dir), c.dir) << c.path;
        EXPECT_EQ(S(base), c.base) << c.path;
        EXPECT_EQ(S(ext), c.ext) << c.path;

        String both;
        SplitPath(String(c.path), both, base, ext);
        EXPECT_EQ(S(both), std::string(c.drive) + c.dir) << c.path;
    }
}

TEST(DosPathTest, SingleSplitters)
{
    String out;
    EXPECT_EQ(SplitDirectory(String("C:\\A\\B.TXT"), out), kPathDirectory);
    EXPECT_EQ(S(out), "\\A\\");
    EXPECT_EQ(SplitDirectory(String("B.TXT"), out), 0);
    EXPECT_EQ(S(out), "");
    EXPECT_EQ(SplitDrive(String("x:\\y"), out), kPathDrive);
    EXPECT_EQ(S(out), "x:");
    EXPECT_EQ(SplitFileName(String("C:\\A\\B.TXT"), out), kPathFileName);
    EXPECT_EQ(S(out), "B.TXT");
    EXPECT_EQ(SplitFileName(String("C:\\A?\\"), out), kPathWildcard) << "a wildcard anywhere, no name";
    EXPECT_EQ(SplitExtension(String("PLAN.KWP"), out), kPathExtension);
    EXPECT_EQ(S(out), ".KWP");
    EXPECT_EQ(SplitExtension(String(".KWP"), out), 0) << "a period first is no extension";

    String dir, name;
    // The flags still tell four parts apart although only two strings are filled: the drive goes
    // into dir and the extension into name.
    EXPECT_EQ(SplitDirAndName(String("C:\\A\\B.TXT"), dir, name), 0x0F);
    EXPECT_EQ(S(dir), "C:\\A\\");
    EXPECT_EQ(S(name), "B.TXT");
    String drive;
    EXPECT_EQ(SplitDriveDirName(String("C:\\A\\B"), drive, dir, name), 0x07);
    EXPECT_EQ(S(drive), "C:");
    EXPECT_EQ(S(dir), "\\A\\");
    EXPECT_EQ(S(name), "B");
}

TEST(DosPathTest, BuildsPaths)
{
    struct Case {
        const char* path;
        const char* name;
        const char* expected;
    } cases[] = {
        {"C:", "X", "C:X"}, {"C:\\A", "X", "C:\\A\\X"}, {"C:\\A\\", "X", "C:\\A\\X"}, {"C:/A/", "X", "C:/A/X"},
        {"", "X", "X"},
    };
    // A backslash is added only when path is not empty and does not already end in a colon or a
    // slash of either kind. C:\A gets one; C: does not, so C:X stays relative to that drive's
    // current directory.
    for (const auto& c : cases) {
        String path(c.path);
        EXPECT_TRUE(AppendPathPart(path, String(c.name)));
        EXPECT_EQ(S(path), c.expected) << c.path;
    }
    String out;
    EXPECT_TRUE(MakePath(out, String("C:\\A"), String("PLAN"), String("KWP")));
    EXPECT_EQ(S(out), "C:\\A\\PLAN.KWP");
    // The period is supplied only when the extension lacks it, and an empty extension adds none.
    EXPECT_TRUE(MakePath(out, String("C:\\A"), String("PLAN"), String(".KWP")));
    EXPECT_EQ(S(out), "C:\\A\\PLAN.KWP");
    EXPECT_TRUE(MakePath(out, String("C:\\A"), String("PLAN"), String("")));
    EXPECT_EQ(S(out), "C:\\A\\PLAN");
    EXPECT_TRUE(MakeDrivePath(out, String("D:"), String("\\WORK"), String("X.TXT")));
    EXPECT_EQ(S(out), "D:\\WORK\\X.TXT");
    EXPECT_TRUE(MakeFullPath(out, String("D:"), String("\\WORK\\"), String("X"), String("TXT")));
    EXPECT_EQ(S(out), "D:\\WORK\\X.TXT");
    EXPECT_TRUE(JoinPath(out, String("D:\\"), String("Y")));
    EXPECT_EQ(S(out), "D:\\Y");
}

TEST(DosPathTest, ReplaceExtension)
{
    struct Case {
        const char* path;
        const char* ext;
        bool force;
        const char* expected;
        bool had;
    } cases[] = {
        {"PLAN", "KWP", false, "PLAN.KWP", false},
        {"PLAN.TXT", ".KWP", false, "PLAN.TXT", true},
        {"PLAN.TXT", ".KWP", true, "PLAN.KWP", true},
        {"PLAN.TXT", "", true, "PLAN", true},
        {"C:\\DIR.X\\PLAN", "KP$", false, "C:\\DIR.X\\PLAN.KP$", false},
    };
    // The result tells whether the path had an extension before the call, not whether it was
    // changed: PLAN.TXT without force returns true and stays as it is. With force, an empty ext
    // just removes the old one.
    for (const auto& c : cases) {
        String path(c.path);
        EXPECT_EQ(ReplaceExtension(path, String(c.ext), c.force), c.had) << c.path;
        EXPECT_EQ(S(path), c.expected) << c.path;
    }
}

TEST(DosPathTest, AbbreviateAndComponents)
{
    String path("C:\\WORK\\PROJECTS\\996\\BUILD.KWP");  // 30 characters
    ASSERT_EQ(path.Length(), 30);
    String out;
    // What remains is the root, three dots and the end of the path. In both shortened results the
    // end is 12 characters less than the limit: 8 for a limit of 20, none for 12.
    EXPECT_TRUE(AbbreviatePath(path, out, 20));
    EXPECT_EQ(S(out), "C:\\...UILD.KWP");
    EXPECT_EQ(out.Length(), 3 + 3 + 8);
    EXPECT_TRUE(AbbreviatePath(path, out, 12));
    EXPECT_EQ(S(out), "C:\\...");
    // A path exactly as long as the limit stays whole.
    EXPECT_TRUE(AbbreviatePath(path, out, 30));
    EXPECT_EQ(S(out), S(path));
    EXPECT_TRUE(LastPathComponent(String("C:\\A/B"), out));
    EXPECT_EQ(S(out), "B");
    EXPECT_TRUE(LastPathComponent(String("C:X"), out));
    EXPECT_EQ(S(out), "X");
    EXPECT_TRUE(LastPathComponent(String("PLAIN"), out));
    EXPECT_EQ(S(out), "PLAIN");
    // Drives are numbered from 1 for A, in either case, so c gives 3; DriveLetter goes the other
    // way.
    EXPECT_EQ(DriveNumber(String("c:\\")), 3);
    EXPECT_EQ(DriveNumber(String("A:")), 1);
    EXPECT_EQ(DriveLetter(4), 'D');
}

TEST(DosPathTest, APathThatDoesNotFitIsRefusedNotCut)
{
    // One byte more than the 10 characters allowed, for the closing null. C:\PLANS\BUILD.KWP would
    // need 18.
    char small[11];
    String out(10, small);  // room for 10 characters, cannot grow
    EXPECT_FALSE(JoinPath(out, String("C:\\PLANS"), String("BUILD.KWP")));
    EXPECT_EQ(out.Length(), 0) << "left empty, never a shorter path";
    EXPECT_TRUE(JoinPath(out, String("C:\\"), String("A.KWP")));
    EXPECT_EQ(S(out), "C:\\A.KWP");

    // dir is laid over the same array as out, so out must not be read from here on.
    String dir(10, small);
    String base, ext;
    // The directory part is 20 characters long and dir holds 10. That part alone is emptied and
    // flagged; the split goes on and base still gets its text.
    uint16_t flags = SplitPath(String("C:\\A-LONG-DIRECTORY\\X.TXT"), dir, base, ext);
    EXPECT_TRUE(flags & kPathPartTooLong);
    EXPECT_EQ(dir.Length(), 0);
    EXPECT_EQ(S(base), "X");

    // An owned String grows to any length.
    String grown;
    std::string longDir = "C:\\" + std::string(400, 'd');
    EXPECT_TRUE(JoinPath(grown, String(longDir.c_str()), String("F.TXT")));
    EXPECT_EQ(S(grown), longDir + "\\F.TXT");

    char tiny[9];
    String fixed(8, tiny);
    fixed = "A.TXT";
    // A.LONGEXT would take 9 characters where 8 fit, so the old extension must not be cut off
    // before the new length is known.
    EXPECT_TRUE(ReplaceExtension(fixed, String("LONGEXT"), true));
    EXPECT_EQ(S(fixed), "A.TXT") << "a path that would not fit stays as it was";
}

}  // namespace
