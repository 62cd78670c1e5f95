// What the ODBC tests share: a driver manager set up from files of the tests' own (an
// odbcinst.ini naming the SQLite3 driver and an odbc.ini with one data source, "Plans", on a
// database file in a folder of the run, never the machine's), the session gone after each
// test, and the message boxes the session shows, recorded.
#pragma once

#include "database/odbc_api.h"
#include "database/odbc_forwarding.h"
#include "platform/user/message_box.h"
#include "support/program_home.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace odbctest {

// The throw-away PostgreSQL server that the test run starts (tools/pg-test-server.sh): how to
// reach it, or why there is none.
struct PostgresServer {
    std::string socketFolder;
    std::string port;
    std::string user;
    std::string missing;  // empty when the server is there
};

inline PostgresServer FindPostgresServer()
{
    PostgresServer server;
    if (std::string(KW6_PSQL_ODBC_DRIVER).empty()) {
        server.missing = "the PostgreSQL ODBC driver (odbc-postgresql) is not installed";
        return server;
    }
    std::ifstream file(std::string(KW6_PG_TEST_STATE) + "/server");
    if (!(std::getline(file, server.socketFolder) && std::getline(file, server.port) &&
          std::getline(file, server.user))) {
        std::ifstream reason(std::string(KW6_PG_TEST_STATE) + "/reason");
        std::getline(reason, server.missing);
        if (server.missing.empty())
            server.missing = "no PostgreSQL test server was started (run the tests through ctest)";
    }
    return server;
}

// The driver manager reads its settings once for the process: one folder with them serves every
// test of the run and goes when the run ends. Data source "Plans" is SQLite's, on a database
// file in that folder; "PlansPg" the test server's, when it runs.
class OdbcIniFolder {
public:
    static OdbcIniFolder& Get()
    {
        static OdbcIniFolder folder;
        return folder;
    }
    std::string DatabasePath() const { return folder_ / "plans.db"; }
    // The data sources, as ODBCINI and ODBCSYSINI name them.
    std::string SourcesPath() const { return folder_ / "odbc.ini"; }
    const PostgresServer& Postgres() const { return postgres_; }

private:
    OdbcIniFolder() : postgres_(FindPostgresServer())
    {
        std::string drivers =
            "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" KW6_SQLITE3_ODBC_DRIVER "\nDontDLClose=1\n";
        std::string sources =
            "[Plans]\nDescription=Plans of the test\nDriver=SQLite3\nDatabase=" + DatabasePath() + "\n";
        if (postgres_.missing.empty()) {
            drivers +=
                "[PostgreSQL]\nDescription=PostgreSQL ODBC Driver\nDriver=" KW6_PSQL_ODBC_DRIVER "\nDontDLClose=1\n";
            sources += "[PlansPg]\nDescription=Plans on the test server\nDriver=PostgreSQL\nServername=" +
                       postgres_.socketFolder + "\nPort=" + postgres_.port +
                       "\nDatabase=postgres\nUsername=" + postgres_.user + "\n";
        }
        folder_.Write("odbcinst.ini", drivers);
        folder_.Write("odbc.ini", sources);
        setenv("ODBCSYSINI", folder_.Path().c_str(), 1);
        setenv("ODBCINI", SourcesPath().c_str(), 1);
    }
    testsupport::TempDir folder_;
    PostgresServer postgres_;
};

// A column of a statement's list, its value empty.
inline ImexColumn Column(uint16_t number, const char* name, uint8_t valueClass, uint16_t width,
                         uint16_t kind = imex_kinds::Field)
{
    ImexColumn column;
    column.number = number;
    column.name = name;
    column.valueClass = valueClass;
    column.width = width;
    column.fieldKind = kind;
    column.value = std::string();
    return column;
}

// The two drivers the database tests run on.
enum class Driver { Sqlite, Postgres };

inline std::string DriverName(const ::testing::TestParamInfo<Driver>& info)
{
    return info.param == Driver::Sqlite ? "SQLite" : "PostgreSQL";
}

// Runs one statement on the test server outside the session, with autocommit on.
inline bool RunOnServer(const std::string& sql)
{
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLHSTMT stmt = nullptr;
    bool done = false;
    SQLAllocEnv(&env);
    SQLAllocConnect(env, &dbc);
    SQLCHAR out[512];
    SQLSMALLINT length = 0;
    SQLCHAR text[] = "DSN=PlansPg";
    if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, text, SQL_NTS, out, 511, &length, SQL_DRIVER_NOPROMPT))) {
        SQLAllocStmt(dbc, &stmt);
        done = SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS));
        SQLFreeStmt(stmt, SQL_DROP);
        SQLDisconnect(dbc);
    }
    SQLFreeConnect(dbc);
    SQLFreeEnv(env);
    return done;
}

// On the test server each test has a database of its own, so that tests running side by side
// do not meet; SQLite's database is a file the test makes afresh.
class ServerDatabase {
public:
    // Empty when the database is made, else why it cannot be.
    std::string Make()
    {
        const PostgresServer& server = OdbcIniFolder::Get().Postgres();
        if (!server.missing.empty())
            return server.missing;
        name_ = "kw6_" + std::to_string(getpid());
        (void)RunOnServer("DROP DATABASE IF EXISTS " + name_);  // left by an earlier run
        if (!RunOnServer("CREATE DATABASE " + name_)) {
            name_.clear();
            return "the test's database could not be made";
        }
        return std::string();
    }
    // Drops the database (the session must be gone); true when there was none.
    bool Drop()
    {
        if (name_.empty())
            return true;
        const bool dropped = RunOnServer("DROP DATABASE " + name_);
        name_.clear();
        return dropped;
    }
    const std::string& Name() const { return name_; }
    std::string ConnectionText() const { return "DSN=PlansPg;DATABASE=" + name_; }

private:
    std::string name_;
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
    OdbcSession& Connected() { return ConnectedBy(DriverText()); }
    OdbcSession& ConnectedBy(const std::string& text)
    {
        OpenOdbcSession();
        OdbcSession& session = *GetOdbcSession();
        std::string out;
        EXPECT_EQ(session.Connect(0, text, out, false, true), 0);
        EXPECT_TRUE(session.LoadTypeInfo());
        return session;
    }

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const ShownBox& box : boxes_)
            texts.push_back(box.text);
        return texts;
    }
    void ClearBoxes() { boxes_.clear(); }

    // The program's folder, where the default data source keeps its file: the test's own.
    testsupport::ProgramHome home_;
    testsupport::TempDir temp_;

private:
    win::MessageBoxHook previousHook_;
    std::vector<ShownBox> boxes_;
};

}  // namespace odbctest
