/*
 * Checks how DOS paths become host paths and back, and the drives, current directories and drive
 * map this rests on. Each test starts with T: mapped to its temporary directory, so expected host
 * paths are built from temp_. The current drive and directories belong to the layer, apart from
 * the process's working directory, which matters only for relative host paths. Drives come from
 * MapDrive or from an environment variable that ResetDrives reads.
 */
#include "platform/kernel/dos_drives.h"

#include "kernel_fixture.h"
#include "platform/kernel/dos_error.h"

#include <cstring>
#include <filesystem>

using namespace win;

namespace {

class DosPathsTest : public KernelTest {};

TEST_F(DosPathsTest, DosPathsMapToHostFiles)
{
    temp_.Write("Plans/Build.kwp", "x");
    const std::string root = temp_.Path().string();
    // The host path with its slashes turned around and "C:" in front names the same file through
    // C:, so one file is reached by two drives.
    std::string onC = "C:" + root;
    for (char& c : onC)
        if (c == '/')
            c = '\\';
    // Dot parts are worked out on the text: x does not exist, but the ".." after it takes it away
    // before the disk is asked. "T:" alone means the current directory of T:, which is still its
    // root here.
    struct Case {
        std::string dos;
        std::string host;
    } cases[] = {
        {"T:\\Plans\\Build.kwp", root + "/Plans/Build.kwp"},
        {"t:/plans/BUILD.KWP", root + "/Plans/Build.kwp"},  // any case, slashes
        {"T:\\Plans\\.\\x\\..\\Build.kwp", root + "/Plans/Build.kwp"},
        {"T:\\..\\..\\Plans\\Build.kwp", root + "/Plans/Build.kwp"},  // never above the root
        {"T:\\PLANS\\new.kwp", root + "/Plans/new.kwp"},              // missing last name as given
        {onC + "\\PLANS\\build.KWP", root + "/Plans/Build.kwp"},      // drive C: is the host's root
        {"C:\\", "/"},
        {"T:", root},
    };
    for (const auto& c : cases) {
        std::string host;
        EXPECT_EQ(DosPathToHostPath(c.dos.c_str(), host), kDosOk) << c.dos;
        EXPECT_EQ(host, c.host) << c.dos;
    }
}

TEST_F(DosPathsTest, ResolutionErrors)
{
    temp_.Write("file.txt", "x");
    // An unmapped drive has an error of its own here, while DosOpen gives kDosPathNotFound for it.
    // A missing last name would be no error, so the first row fails because of its folder.
    struct Case {
        const char* dos;
        uint16_t error;
    } cases[] = {
        {"T:\\missing\\name.txt", kDosPathNotFound},
        {"T:\\file.txt\\name.txt", kDosPathNotFound},  // a file is no directory
        {"Q:\\name.txt", kDosInvalidDrive},
        {"1:\\name.txt", kDosInvalidDrive},
        {"", kDosPathNotFound},
    };
    for (const auto& c : cases) {
        std::string host;
        EXPECT_EQ(DosPathToHostPath(c.dos, host), c.error) << c.dos;
    }
}

TEST_F(DosPathsTest, HostPathsBecomeDosPaths)
{
    // U: lies inside T:, and its folder is never created: a drive can be mapped to a root that
    // does not exist.
    ASSERT_TRUE(MapDrive('U', (temp_.Path() / "deep").string()));
    // The root must match whole names: "/deep/x" is below U:, but "/deeper" only begins with the
    // same letters and stays on T:. The files named need not exist.
    struct Case {
        std::string host;
        std::string dos;
    } cases[] = {
        {"/home/ann/plans/build.kwp", "C:\\home\\ann\\plans\\build.kwp"},
        {"/", "C:\\"},
        {temp_.Path().string() + "/a/b.txt", "T:\\a\\b.txt"},
        {temp_.Path().string() + "//a/./c/../b.txt", "T:\\a\\b.txt"},
        {temp_.Path().string() + "/deep/x", "U:\\x"},  // the drive with the longest root
        {temp_.Path().string() + "/deeper", "T:\\deeper"},
    };
    for (const auto& c : cases) {
        std::string dos;
        EXPECT_EQ(HostPathToDosPath(c.host, dos), kDosOk) << c.host;
        EXPECT_EQ(dos, c.dos) << c.host;
    }
    std::string dos;
    // A host name may contain a backslash, but in a DOS path it would read as a separator and name
    // another file, so the conversion fails.
    EXPECT_EQ(HostPathToDosPath("/odd\\name", dos), kDosInvalidParameter);
}

TEST_F(DosPathsTest, RelativeHostPathsFollowTheWorkingDirectory)
{
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    std::string expected, dos;
    // The expected path is made by the same call from the absolute name, because the drive depends
    // on where the tests are run.
    ASSERT_EQ(HostPathToDosPath(std::string(cwd) + "/x.kwp", expected), kDosOk);
    EXPECT_EQ(HostPathToDosPath("x.kwp", dos), kDosOk);
    EXPECT_EQ(dos, expected);
}

TEST_F(DosPathsTest, CurrentDriveAndDirectoriesAreTheLayersOwn)
{
    std::filesystem::create_directories(temp_.Path() / "Work/Sub");
    char before[4096];
    ASSERT_TRUE(::getcwd(before, sizeof before));

    EXPECT_EQ(DosChangeDirectory("T:\\work"), kDosOk);
    char buffer[256];
    EXPECT_EQ(DosGetCurrentDirectory(20, buffer, sizeof buffer), kDosOk);  // 20 = T
    EXPECT_STREQ(buffer, "Work") << "the case found on disk, no drive, no leading backslash";
    EXPECT_EQ(DosChangeDirectory("T:sub"), kDosOk) << "relative to the drive's current directory";
    EXPECT_EQ(DosGetCurrentDirectory(20, buffer, sizeof buffer), kDosOk);
    EXPECT_STREQ(buffer, "Work\\Sub");
    // A failed change leaves the current directory alone; the plan.kwp lookup below still ends up
    // in Work/Sub.
    EXPECT_EQ(DosChangeDirectory("T:\\nowhere"), kDosPathNotFound);
    // "Work\Sub" takes 9 bytes with its terminator, and 5 are offered.
    EXPECT_EQ(DosGetCurrentDirectory(20, buffer, 5), kDosBufferTooSmall) << "never cut";
    EXPECT_EQ(DosGetCurrentDirectory(17, buffer, sizeof buffer), kDosInvalidDrive);

    // Paths without a drive use the current drive; relative ones its current directory.
    uint8_t old = DosGetCurrentDrive();
    DosSelectDrive(19);  // 0 = A, so 19 = T
    EXPECT_EQ(DosGetCurrentDrive(), 19);
    std::string host;
    EXPECT_EQ(DosPathToHostPath("plan.kwp", host), kDosOk);
    EXPECT_EQ(host, (temp_.Path() / "Work/Sub/plan.kwp").string());
    EXPECT_EQ(DosPathToHostPath("\\plan.kwp", host), kDosOk);
    EXPECT_EQ(host, (temp_.Path() / "plan.kwp").string());
    DosSelectDrive(16);  // Q: is not mapped: nothing changes
    EXPECT_EQ(DosGetCurrentDrive(), 19);
    DosSelectDrive(old);

    char after[4096];
    ASSERT_TRUE(::getcwd(after, sizeof after));
    EXPECT_STREQ(before, after) << "the process's working directory is never changed";
}

TEST_F(DosPathsTest, DriveMapAndSetting)
{
    // Bit 0 is A:, so T: is bit 19. DosSelectDrive counts the same way, while
    // DosGetCurrentDirectory counts A: as 1.
    uint32_t map = DosGetDriveMap();
    EXPECT_TRUE(map & (1u << 2)) << "C:";
    EXPECT_TRUE(map & (1u << 19)) << "T:";
    EXPECT_FALSE(map & (1u << 16)) << "Q:";
    UnmapDrive('T');
    EXPECT_FALSE(DosGetDriveMap() & (1u << 19));

    ::setenv("KW6_DRIVES",
             ("D=" + temp_.Path().string() + ",removable,label=Plans;E=/nonsense-but-mapped,remote;bad").c_str(), 1);
    // The variable is read during this reset and can be removed right after it. Left set, it would
    // shape the drives of the reset in TearDown and of later tests.
    ResetDrives();
    ::unsetenv("KW6_DRIVES");
    // FindDrive counts from 1, so 4 is D: and 5 is E:. The entry "bad", which has no "=", does not
    // keep the two before it from being mapped.
    const DriveInfo* d = FindDrive(4);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->hostRoot, temp_.Path().string());
    EXPECT_TRUE(d->removable);
    EXPECT_FALSE(d->remote);
    EXPECT_EQ(d->label, "Plans");
    const DriveInfo* e = FindDrive(5);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->remote);
    // A root has to be an absolute path and the drive a letter.
    EXPECT_FALSE(MapDrive('T', "relative/root"));
    EXPECT_FALSE(MapDrive('!', "/"));
}

TEST_F(DosPathsTest, CaseInsensitiveLookupPrefersTheExactName)
{
    // The two names differ only in case, so this test needs a host file system that tells them
    // apart.
    temp_.Write("a/Plan.kwp", "mixed");
    temp_.Write("a/plan.kwp", "lower");
    std::string host;
    ASSERT_EQ(DosPathToHostPath("T:\\A\\plan.kwp", host), kDosOk);
    EXPECT_EQ(host, (temp_.Path() / "a/plan.kwp").string());
    // Neither name matches exactly. "P" sorts before "p" in byte order, so Plan.kwp is chosen
    // whatever order the folder lists them in.
    ASSERT_EQ(DosPathToHostPath("T:\\A\\PLAN.KWP", host), kDosOk);
    EXPECT_EQ(host, (temp_.Path() / "a/Plan.kwp").string()) << "of several, the first in byte order";
}

// A path named as the host has it is found in one look; it resolves to what the walk of its
// components finds for the same path in another case: the same host path, names and kind.
TEST_F(DosPathsTest, AnExactPathResolvesAsTheWalkOfItsComponentsDoes)
{
    temp_.Write("Plans/Build.kwp", "x");
    // The second spelling differs in a folder or file that exists, so it cannot be found in one
    // look. new.kwp is missing in both spellings, which is still kDosOk, with exists false.
    struct Case {
        const char* exact;
        const char* otherCase;
        bool exists;
        bool directory;
    } cases[] = {
        {"T:\\Plans\\Build.kwp", "T:\\PLANS\\build.KWP", true, false},
        {"T:\\Plans", "t:\\plans", true, true},
        {"T:\\Plans\\new.kwp", "T:\\pLaNs\\new.kwp", false, false},
    };
    for (const auto& c : cases) {
        ResolvedPath exact, walked;
        ASSERT_EQ(ResolveDosPath(c.exact, exact), kDosOk) << c.exact;
        ASSERT_EQ(ResolveDosPath(c.otherCase, walked), kDosOk) << c.otherCase;
        EXPECT_EQ(exact.host, walked.host) << c.exact;
        // The parts are compared as well, so the walk has to give the names as the disk has them:
        // "Plans" for the "PLANS" that was typed.
        EXPECT_EQ(exact.parts, walked.parts) << c.exact;
        EXPECT_EQ(exact.exists, c.exists) << c.exact;
        EXPECT_EQ(walked.exists, c.exists) << c.otherCase;
        EXPECT_EQ(exact.isDirectory, c.directory) << c.exact;
        EXPECT_EQ(walked.isDirectory, c.directory) << c.otherCase;
    }
}

}  // namespace
