// Fixtures of the text tests: a fresh program directory per test (KW6_HOME) holding the
// test's own win.ini, with the cached international settings and the decimal separator read
// again from it.
#pragma once

#include "core/international_settings.h"
#include "core/string.h"
#include "platform/kernel/module_path.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

class ProgramDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("KW6_HOME", temp_.Path().c_str(), 1);
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
    }
    void TearDown() override
    {
        // Back to the default separator, read while the test's directory is still the home.
        ReadDecimalSeparatorFrom("");
        ::unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
    }
    // Writes win.ini with the given [intl] lines and nothing else.
    void WriteIntl(const std::string& lines) { temp_.Write("win.ini", "[intl]\r\n" + lines); }
    // Makes the decimal separator c (an empty text: WIN.INI without the key).
    void ReadDecimalSeparatorFrom(const std::string& c)
    {
        WriteIntl(c.empty() ? "" : "sDecimal=" + c + "\r\n");
        ReadDecimalSeparator();
    }

    testsupport::TempDir temp_;
};
