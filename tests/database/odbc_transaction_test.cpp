// Transactions with autocommit off, and the login values of a connection text that the
// session sends through SQLConnect to drivers without SQLDriverConnect.
#include "database/connect_text.h"
#include "odbc_fixture.h"

#include "database/odbc_api.h"

#include <string>

namespace {

using odbctest::OdbcTest;

SQLCHAR* Sql(const char* text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)); }

// Runs one statement on a statement of the session's stack.
void Execute(OdbcSession& session, const char* sql)
{
    ASSERT_TRUE(session.PushStatement());
    EXPECT_TRUE(SQL_SUCCEEDED(SQLExecDirect(session.CurrentStatement().statement, Sql(sql), SQL_NTS))) << sql;
    EXPECT_TRUE(session.PopStatement());
}

// The rows of the table as a second, independent connection sees them.
long RowsSeenFromOutside(const std::string& connectText, const char* table)
{
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLHSTMT stmt = nullptr;
    long count = -1;
    SQLAllocEnv(&env);
    SQLAllocConnect(env, &dbc);
    SQLCHAR out[512];
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, Sql(connectText.c_str()), SQL_NTS, out, 511, &length,
                                       SQL_DRIVER_NOPROMPT))) {
        SQLAllocStmt(dbc, &stmt);
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
        if (SQL_SUCCEEDED(SQLExecDirect(stmt, Sql(sql.c_str()), SQL_NTS)) && SQL_SUCCEEDED(SQLFetch(stmt))) {
            SQLINTEGER value = 0;
            SQLLEN indicator = 0;
            SQLGetData(stmt, 1, SQL_C_LONG, &value, 0, &indicator);
            count = value;
        }
        SQLFreeStmt(stmt, SQL_DROP);
        SQLDisconnect(dbc);
    }
    SQLFreeConnect(dbc);
    SQLFreeEnv(env);
    return count;
}

TEST_F(OdbcTest, RowsStayUncommittedUntilCommit)
{
    OdbcSession& session = Connected();  // loading the type table switched autocommit off
    Execute(session, "CREATE TABLE PLANSPRJ (NAME varchar(20))");
    ASSERT_TRUE(session.Commit());
    Execute(session, "INSERT INTO PLANSPRJ VALUES ('Bridge')");
    ASSERT_TRUE(session.Rollback());
    EXPECT_EQ(RowsSeenFromOutside(DriverText(), "PLANSPRJ"), 0) << "the rolled-back row is gone";

    Execute(session, "INSERT INTO PLANSPRJ VALUES ('Tunnel')");
    ASSERT_TRUE(session.Commit());
    EXPECT_EQ(RowsSeenFromOutside(DriverText(), "PLANSPRJ"), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OdbcTest, WithAutocommitOnEveryStatementStays)
{
    OdbcSession& session = Connected();
    session.SetAutoCommit(true);
    Execute(session, "CREATE TABLE PLANSTSK (NAME varchar(20))");
    Execute(session, "INSERT INTO PLANSTSK VALUES ('Dig')");
    EXPECT_TRUE(session.Rollback());
    EXPECT_EQ(RowsSeenFromOutside(DriverText(), "PLANSTSK"), 1);
    session.SetAutoCommit(false);
    Execute(session, "INSERT INTO PLANSTSK VALUES ('Pour')");
    EXPECT_TRUE(session.Rollback());
    EXPECT_EQ(RowsSeenFromOutside(DriverText(), "PLANSTSK"), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OdbcTest, DisconnectedSessionReportsAFailedCommit)
{
    OpenOdbcSession();
    OdbcSession& session = *GetOdbcSession();
    EXPECT_FALSE(session.Commit());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text.rfind("ODBC Error State ", 0), 0u);
    ClearBoxes();
    // A rollback that fails for any reason other than an incapable driver is shown too.
    EXPECT_FALSE(session.Rollback());
    EXPECT_EQ(boxes().size(), 1u);
}

TEST(LoginValues, TakenFromTheConnectionText)
{
    struct Case {
        const char* text;
        const char* dsn;
        const char* uid;
        const char* pwd;
        const char* cut;
    };
    const Case cases[] = {
        // The usual order: the text sent back ends with the ";" after the user id.
        {"DSN=Sales;UID=ann;PWD=secret", "Sales", "ann", "secret", "DSN=Sales;UID=ann;"},
        {"DSN=Sales;UID=ann;PWD=secret;APP=KW6", "Sales", "ann", "secret", "DSN=Sales;UID=ann;"},
        // No user id: connects with an empty one.
        {"DSN=Sales;PWD=pw", "Sales", "", "pw", "DSN=Sales;"},
        {"DSN=Sales", "Sales", "", "", ""},
        {"APP=KW6", "", "", "", "APP=KW6"},
        {"", "", "", "", ""},
        // A value in braces keeps its ";" and its doubled "}".
        {"DSN=Sales;UID=ann;PWD={se;cr}}et}", "Sales", "ann", "se;cr}et", "DSN=Sales;UID=ann;"},
        {"DSN=Sales;UID=ann;PWD={open", "Sales", "ann", "open", "DSN=Sales;UID=ann;"},
    };
    const LoginKeywords keywords;
    for (const Case& c : cases) {
        const LoginValues values = SplitLoginValues(c.text, keywords);
        EXPECT_EQ(values.dsn, c.dsn) << c.text;
        EXPECT_EQ(values.uid, c.uid) << c.text;
        EXPECT_EQ(values.pwd, c.pwd) << c.text;
        EXPECT_EQ(CutBeforeLastLoginKeyword(c.text, keywords), c.cut) << c.text;
    }
}

}  // namespace
