// Sharing locks where the file system cannot keep them: the open goes ahead, and the program
// is told once that files are not protected.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/kernel/share_lock.h"
#include "support/temp_dir.h"

namespace {

TEST(ShareLocks, WithoutLocksTheOpenGoesAheadAndSaysSoOnce)
{
    testsupport::TempDir dir;
    const std::string file = dir.Write("plan.kwp", "data");
    const int real = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(real, 0);
    EXPECT_EQ(win::AcquireShareLocks(real, true, true, true, true), win::ShareResult::Granted);
    EXPECT_TRUE(win::ShareLocksHeld());

    // A descriptor that can carry no lock stands for a file system that keeps none.
    const int bare = ::open(file.c_str(), O_PATH);
    ASSERT_GE(bare, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(win::AcquireShareLocks(bare, true, false, false, false), win::ShareResult::Unsupported);
    EXPECT_EQ(win::AcquireShareLocks(bare, true, true, false, true), win::ShareResult::Unsupported);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(win::ShareLocksHeld());
    // Said once, however many opens meet it.
    EXPECT_NE(said.find("no file locks"), std::string::npos) << said;
    EXPECT_EQ(said.find("no file locks"), said.rfind("no file locks"));
    ::close(bare);
    ::close(real);
}

}  // namespace
