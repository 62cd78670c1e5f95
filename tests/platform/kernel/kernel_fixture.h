// A temporary directory for one test that is also the program's directory (KW6_HOME) and
// drive T:, with the layer's drives and current directories back at their start-up state.
#pragma once

#include "platform/kernel/dos_drives.h"
#include "platform/kernel/dos_files.h"
#include "platform/kernel/module_path.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("KW6_HOME", (temp_ / "home").c_str(), 1);
        win::ResetProgramDirectory();
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', temp_.Path().string()));
    }
    void TearDown() override
    {
        win::ClearDosFaults();
        ::unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
        win::ResetDrives();
    }
    std::string Home() const { return temp_ / "home"; }
    // A DOS path on drive T: for a name below the temporary directory.
    static std::string T(const std::string& name) { return "T:\\" + name; }

    testsupport::TempDir temp_;
};
