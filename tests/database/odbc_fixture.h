// What the ODBC tests share: a driver manager set up from files of the tests' own (an
// odbcinst.ini naming the SQLite3 driver and an odbc.ini with one data source, "Plans", on a
// database file in a folder of the run, never the machine's), the session gone after each
// test, and the message boxes the session shows, recorded.
#pragma once

#include "database/odbc_forwarding.h"
#include "platform/user/message_box.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace odbctest {

// The driver manager reads its settings once for the process: one folder with them serves every
// test of the run and goes when the run ends.
class OdbcIniFolder {
public:
    static OdbcIniFolder& Get()
    {
        static OdbcIniFolder folder;
        return folder;
    }
    std::string DatabasePath() const { return folder_ / "plans.db"; }

private:
    OdbcIniFolder()
    {
        folder_.Write("odbcinst.ini", "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" KW6_SQLITE3_ODBC_DRIVER
                                      "\nDontDLClose=1\n");
        folder_.Write("odbc.ini", "[Plans]\nDescription=Plans of the test\nDriver=SQLite3\nDatabase=" +
                                      DatabasePath() + "\n");
        setenv("ODBCSYSINI", folder_.Path().c_str(), 1);
        setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    }
    testsupport::TempDir folder_;
};

struct ShownBox {
    std::string text;
    win::UINT style;
};

class OdbcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove(DatabasePath());
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT style) {
            boxes_.push_back({text ? text : "", style});
            return int16_t(win::IDOK);
        });
    }
    void TearDown() override
    {
        CloseOdbcSession();
        win::SetMessageBoxHook(previousHook_);
    }

    // The database of the data source "Plans": made afresh by each test.
    static std::string DatabasePath() { return OdbcIniFolder::Get().DatabasePath(); }
    std::string DriverText() const { return "DRIVER=SQLite3;DATABASE=" + DatabasePath(); }

    // A session connected to the test's database, with its type table loaded.
    OdbcSession& Connected()
    {
        OpenOdbcSession();
        OdbcSession& session = *GetOdbcSession();
        std::string out;
        EXPECT_EQ(session.Connect(0, DriverText(), out, false, true), 0);
        EXPECT_TRUE(session.LoadTypeInfo());
        return session;
    }

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    void ClearBoxes() { boxes_.clear(); }

    testsupport::TempDir temp_;

private:
    win::MessageBoxHook previousHook_;
    std::vector<ShownBox> boxes_;
};

}  // namespace odbctest
