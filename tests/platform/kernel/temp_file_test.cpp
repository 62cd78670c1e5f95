/*
 * Tests the making of temporary file names in the directory that TEMP gives. The fixture points
 * TEMP at its own directory, which is mapped as drive T:, and puts the old value back before the
 * base class cleans up.
 */
#include "platform/kernel/temp_file.h"

#include "kernel_fixture.h"

#include <filesystem>

using namespace win;

namespace {

class TempFileTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        const char* old = std::getenv("TEMP");
        // Kept apart from oldTemp_, since TEMP may be set but empty.
        hadTemp_ = old != nullptr;
        if (old)
            oldTemp_ = old;
        ::setenv("TEMP", temp_.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (hadTemp_)
            ::setenv("TEMP", oldTemp_.c_str(), 1);
        else
            ::unsetenv("TEMP");
        KernelTest::TearDown();
    }
    bool hadTemp_ = false;
    std::string oldTemp_;
};

TEST_F(TempFileTest, GivenNumberMakesNoFile)
{
    char name[144];
    // 273 is 0x111, and of the prefix only KW6 is used: ~KW6, 111, .TMP.
    EXPECT_EQ(GetTempFileName(GetTempDrive(0), "KW6TMP", 273, name), 273);
    EXPECT_EQ(std::string(name), "T:\\~KW6111.TMP");
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "~KW6111.TMP"));
    EXPECT_EQ(GetTempDrive(0), 'T');
}

TEST_F(TempFileTest, ChosenNumberCreatesAFreshFile)
{
    char first[144], second[144];
    // Number 0 asks for a free number. The file is made at once, so the second call cannot be
    // given the same name.
    UINT a = GetTempFileName(0, "KW6TMP", 0, first);
    UINT b = GetTempFileName(0, "KW6TMP", 0, second);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(std::string(first), std::string(second));
    std::string host;
    ASSERT_EQ(DosPathToHostPath(first, host), 0);
    EXPECT_TRUE(std::filesystem::exists(host));
    EXPECT_EQ(std::filesystem::file_size(host), 0u);
}

TEST_F(TempFileTest, NameThatDoesNotFitIsRefused)
{
    char name[10] = "junk";
    // Drive, ~KW6 and .TMP alone take 11 characters, more than the 10 bytes given.
    EXPECT_EQ(GetTempFileName(0, "KW6TMP", 1, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
}

TEST_F(TempFileTest, MissingDirectoryFails)
{
    ::setenv("TEMP", (temp_.Path() / "gone").c_str(), 1);
    char name[144];
    EXPECT_EQ(GetTempFileName(0, "X", 0, name), 0);
}

}  // namespace
