/*
 * Tests where the program's own directory lies and how its path reads in DOS form, then the DOS
 * clock with fixed dates. The directory follows environment variables that the fixture and the
 * tests set; ResetProgramDirectory is called after such a change so that the next lookup works it
 * out again.
 */
#include "platform/kernel/module_path.h"

#include "kernel_fixture.h"
#include "platform/kernel/dos_clock.h"

#include <cstring>
#include <filesystem>

using namespace win;

namespace {

class ModulePathTest : public KernelTest {};

TEST_F(ModulePathTest, ProgramDirectoryComesFromKw6HomeAndIsCreated)
{
    EXPECT_FALSE(std::filesystem::exists(Home()));
    EXPECT_EQ(ProgramDirectory(), Home());
    EXPECT_TRUE(std::filesystem::is_directory(Home()));
    char name[256];
    int16_t n = GetModuleFileName(kProgramInstance, name, sizeof name);
    EXPECT_EQ(std::string(name), "T:\\home\\KW6.EXE");
    EXPECT_EQ(n, int16_t(std::strlen(name)));
    // The path has 15 characters and needs 16 bytes with its NUL, so 8 bytes give 0 and an empty
    // string.
    char small[8] = "junk";
    EXPECT_EQ(GetModuleFileName(kProgramInstance, small, sizeof small), 0) << "never a cut path";
    EXPECT_STREQ(small, "");
}

TEST_F(ModulePathTest, FallsBackToTheConfigurationDirectory)
{
    ::unsetenv("KW6_HOME");
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied, because setenv may make the pointer from getenv invalid.
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", (temp_ / "config").c_str(), 1);
    ResetProgramDirectory();
    EXPECT_EQ(ProgramDirectory(), temp_ / "config/kw6");
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(DosClockTest, FixedTimeAndWeekday)
{
    dosclock::UseFixedTime(2026, 12, 21, 9, 30, 15);
    uint16_t year;
    uint8_t month, day, weekday, hour, minute, second, hundredths;
    DosGetDate(year, month, day, weekday);
    DosGetTime(hour, minute, second, hundredths);
    EXPECT_EQ(year, 2026);
    EXPECT_EQ(month, 12);
    EXPECT_EQ(day, 21);
    // Weekdays count from Sunday as 0.
    EXPECT_EQ(weekday, 1) << "a Monday";
    EXPECT_EQ(hour, 9);
    EXPECT_EQ(minute, 30);
    EXPECT_EQ(second, 15);
    dosclock::UseFixedTime(2000, 2, 29, 0, 0);
    EXPECT_EQ(DosGetDateTime().weekday, 2) << "a Tuesday";
    // The fixed time is shared state and would reach later tests.
    dosclock::UseRealTime();
    EXPECT_GE(DosGetDateTime().year, 2024);
}

}  // namespace
