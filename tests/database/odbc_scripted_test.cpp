// The session's answers to what no real driver here says: error records of every shape, a
// driver without SQLDriverConnect, a browse that asks for more, a source with integrity
// enhancement that refuses the key clause, a source without a timestamp type. The scripted
// driver stands in for those answers only; everything else runs on SQLite's driver.
#include "odbc_fixture.h"
#include "scripted_odbc.h"

#include <string>
#include <vector>

namespace {

using odbctest::Column;
using odbctest::ConnectValues;
using odbctest::ScriptedBrowse;
using odbctest::ScriptedError;
using odbctest::ScriptedOdbc;
using odbctest::ScriptedType;

// Runs the ODBC session on a scripted driver that gives prepared answers to some calls and passes
// the others to SQLite's driver. A test sets the answers first and then opens a session, since
// connecting and loading the type table already use them. Afterwards it compares the return
// values, the recorded message boxes and the calls or statements the driver noted. Tests that loop
// over cases close the session at the end of each round, so the next case starts with a new one.
class OdbcScriptedTest : public odbctest::OdbcTest {
protected:
    // The reference stands for the one global session and is no longer valid after
    // CloseOdbcSession.
    OdbcSession& Session()
    {
        OpenOdbcSession(driver.Calls());
        return *GetOdbcSession();
    }
    // The type table is loaded here, so a test must fill driver.typeTable before this call.
    OdbcSession& ConnectedSession()
    {
        OdbcSession& session = Session();
        std::string out;
        EXPECT_EQ(session.Connect(0, DriverText(), out, false, true), 0);
        EXPECT_TRUE(session.LoadTypeInfo());
        return session;
    }
    // Composes the whole text of a box. The native error is 7 in all expected boxes, as the
    // scripted errors here set only return code, state and message.
    static std::string Shown(const std::string& state, const std::string& message)
    {
        return "ODBC Error State " + state + "\nNative Error 7\n" + message;
    }

    // The base fixture's TearDown closes the session before this member is destroyed, so the
    // session does not outlive the driver it calls.
    ScriptedOdbc driver;
};

TEST_F(OdbcScriptedTest, ErrorRecordsAreShownAsTheUserReadsThem)
{
    struct Case {
        const char* what;
        ScriptedError error;
        std::string shown;
    };
    // The limit is 511 characters: 600 are cut to 508 and three dots, while exactly 511 stay
    // whole.
    const Case cases[] = {
        {"a message longer than the buffer is cut and ends in ...",
         {SQL_SUCCESS, "S1000", std::string(600, 'm')},
         Shown("S1000", std::string(508, 'm') + "...")},
        {"a message that fits is kept whole",
         {SQL_SUCCESS, "S1000", std::string(511, 'k')},
         Shown("S1000", std::string(511, 'k'))},
        {"an invalid handle", {SQL_INVALID_HANDLE, "", ""}, Shown("", "Handle Error")},
        {"an empty message", {SQL_SUCCESS, "HY000", ""}, Shown("HY000", "Unspecified Error")},
    };
    for (const Case& c : cases) {
        driver.allocStmtError = c.error;
        ClearBoxes();
        OdbcSession& session = Session();
        // The refused statement handle makes the push fail with one box, and the count stays 0, so
        // there is nothing to pop.
        EXPECT_FALSE(session.PushStatement()) << c.what;
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.shown}) << c.what;
        EXPECT_EQ(session.StatementCount(), 0) << c.what;
        CloseOdbcSession();
    }
}

TEST_F(OdbcScriptedTest, WithoutDriverConnectTheLoginValuesGoThroughSqlConnect)
{
    struct Case {
        std::string text;
        ConnectValues sent;
        int16_t result;
        std::string out;
    };
    // A value in braces may hold a semicolon, and a doubled closing brace stands for one: {p;w}}x}
    // reaches the driver as p;w}x. An entry missing from the text is sent as an empty value.
    const Case cases[] = {
        // The password and what follows it are dropped from what comes back.
        {"DSN=Plans;UID=ann;PWD=pw", {"Plans", "ann", "pw"}, 0, "DSN=Plans;UID=ann;"},
        {"DSN=Plans;PWD=pw", {"Plans", "", "pw"}, 0, "DSN=Plans;"},
        {"DSN=Plans", {"Plans", "", ""}, 0, ""},
        {"UID=ann;DSN=Plans", {"Plans", "ann", ""}, 0, "UID=ann;"},
        {"DSN=Plans;UID=ann;PWD={p;w}}x}", {"Plans", "ann", "p;w}x"}, 0, "DSN=Plans;UID=ann;"},
        {"DSN=NoSuchSource;UID=ann;PWD=pw", {"NoSuchSource", "ann", "pw"}, -1, "DSN=NoSuchSource;UID=ann;"},
    };
    // State IM001 says that the driver lacks the function, which sends the session on to
    // SQLConnect. This answer serves all cases of the loop.
    driver.driverConnectError = ScriptedError{SQL_SUCCESS, "IM001", "Driver does not support this function"};
    for (const Case& c : cases) {
        driver.connects.clear();
        ClearBoxes();
        OdbcSession& session = Session();
        std::string out;
        EXPECT_EQ(session.Connect(0, c.text, out, false, true), c.result) << c.text;
        EXPECT_EQ(driver.connects, std::vector<ConnectValues>{c.sent}) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
        EXPECT_EQ(session.IsConnected(), c.result == 0) << c.text;
        if (c.result == 0) {
            EXPECT_TRUE(boxes().empty()) << c.text;
            // Loading the types needs a live connection, so this shows that SQLConnect was passed
            // on to the real driver.
            EXPECT_TRUE(session.LoadTypeInfo()) << "really connected: " << c.text;
        } else {
            ASSERT_EQ(boxes().size(), 1u) << c.text;
            // IM002 is the driver manager's own state for a data source name it does not find; no
            // scripted error is involved.
            EXPECT_NE(boxes()[0].text.find("IM002"), std::string::npos) << boxes()[0].text;
        }
        for (const odbctest::ShownBox& box : boxes())
            EXPECT_EQ(box.text.find("pw"), std::string::npos) << box.text;
        CloseOdbcSession();
    }
}

TEST_F(OdbcScriptedTest, AFailedSqlConnectIsShownOnlyWhenAskedTo)
{
    driver.driverConnectError = ScriptedError{SQL_SUCCESS, "IM001", "no SQLDriverConnect"};
    driver.connectError = ScriptedError{SQL_SUCCESS, "28000", "login refused"};
    OdbcSession& session = Session();
    std::string out;
    // The last argument decides whether a failure is shown. Without a box the error is still kept
    // in LastError for the caller.
    EXPECT_EQ(session.Connect(0, "DSN=Plans;UID=ann", out, false, false), -1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(session.LastError().StateIs("28000"));
    // The login error is set anew for the second connect, while the IM001 answer above serves
    // both. The same session is used again after the failure.
    driver.connectError = ScriptedError{SQL_SUCCESS, "28000", "login refused"};
    EXPECT_EQ(session.Connect(0, "DSN=Plans;UID=ann", out, false, true), -1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Shown("28000", "login refused")});
    EXPECT_FALSE(session.IsConnected());
}

TEST_F(OdbcScriptedTest, BrowseAnswersMoreNeededConnectedOrFailed)
{
    const std::string needed = "UID:Login ID=?;PWD:Password=?;*LANG:Language={English,Deutsch}";
    struct Case {
        const char* what;
        ScriptedBrowse answer;
        int16_t result;
        std::string out;  // empty: the driver's completed string, checked below
        std::size_t shown;
    };
    // The result is 1 when the driver wants more attributes, 0 when connected and -1 on failure.
    // Only IM001 leads to a driver connect; 08001 ends the attempt with a box and hands back the
    // text that was given.
    const Case cases[] = {
        {"more attributes needed", {SQL_NEED_DATA, needed, {}}, 1, needed, 0},
        {"connected", {SQL_SUCCESS, "DSN=Plans;UID=ann", {}}, 0, "DSN=Plans;UID=ann", 0},
        {"connected with information", {SQL_SUCCESS_WITH_INFO, "DSN=Plans", {}}, 0, "DSN=Plans", 0},
        // Without SQLBrowseConnect the driver connects, completing the text itself.
        {"no browsing: a driver connect", {SQL_ERROR, "", ScriptedError{SQL_SUCCESS, "IM001", "none"}}, 0, "", 0},
        {"failed", {SQL_ERROR, "", ScriptedError{SQL_SUCCESS, "08001", "no server"}}, -1, "DSN=Plans", 1},
    };
    for (const Case& c : cases) {
        driver.browseAnswers = {c.answer};
        ClearBoxes();
        OdbcSession& session = Session();
        std::string out;
        EXPECT_EQ(session.BrowseConnect(0, "DSN=Plans", out), c.result) << c.what;
        // The completed text is the driver's own wording, so only the database path in it is
        // checked; that path comes from the data source and not from the text passed in.
        if (c.out.empty())
            EXPECT_NE(out.find("Database=" + DatabasePath()), std::string::npos) << out;
        else
            EXPECT_EQ(out, c.out) << c.what;
        EXPECT_EQ(session.IsConnected(), c.result == 0) << c.what;
        EXPECT_EQ(boxes().size(), c.shown) << c.what;
        CloseOdbcSession();
    }
}

// Columns A, B and C of the text type, widths 10, 20 and 30, A the key.
ImexColumnList KeyedColumns()
{
    // The Key kind on A is what puts the column into the PRIMARY KEY clause; B and C take the
    // default kind, Field.
    return {Column(1, "A", imex_value_classes::Text, 10, imex_kinds::Key), Column(2, "B", imex_value_classes::Text, 20),
            Column(3, "C", imex_value_classes::Text, 30)};
}

// The numbers 12, 8 and 11 are the ODBC codes of the three types. The length limit of 255 is above
// all widths used with this table, so a text column keeps its own width in VARCHAR(n).
const std::vector<ScriptedType> kVarcharSource = {
    {"VARCHAR", 12, 255, "'", "'", "max length", 1, ""},
    {"DOUBLE", 8, 15, "", "", "", 1, ""},
    {"TIMESTAMP", 11, 19, "'", "'", "", 1, ""},
};

TEST_F(OdbcScriptedTest, IntegrityEnhancementAsksForTheKeyAndASyntaxErrorDropsIt)
{
    const std::string withKey = R"(CREATE TABLE "T"("A" VARCHAR(10),"B" VARCHAR(20),"C" VARCHAR(30),PRIMARY KEY("A")))";
    const std::string withoutKey = R"(CREATE TABLE "T"("A" VARCHAR(10),"B" VARCHAR(20),"C" VARCHAR(30)))";
    const ScriptedError syntax{SQL_SUCCESS, "37000", "syntax error"};
    struct Case {
        const char* what;
        std::string integrity;
        std::vector<std::string> refusals;  // the states of the refused texts, in order
        std::vector<std::string> sent;
        bool created;
        std::vector<std::string> shown;
    };
    // Only a syntax error, 37000 or its later form 42000, leads to a second try without the key.
    // The first refusal stays silent: with both refused the user sees one box, not two. HY000 ends
    // the work after the first text.
    const Case cases[] = {
        {"Y, the key accepted", "Y", {}, {withKey}, true, {}},
        {"y counts as Y", "y", {}, {withKey}, true, {}},
        {"Y, the key refused", "Y", {"37000"}, {withKey, withoutKey}, true, {}},
        {"Y, the key refused under its ODBC 3 state", "Y", {"42000"}, {withKey, withoutKey}, true, {}},
        {"Y, both refused", "Y", {"37000", "37000"}, {withKey, withoutKey}, false, {Shown("37000", "syntax error")}},
        {"Y, another failure is not retried", "Y", {"HY000"}, {withKey}, false, {Shown("HY000", "syntax error")}},
        {"N: no key clause", "N", {}, {withoutKey}, true, {}},
        {"no answer: no key clause", "", {}, {withoutKey}, true, {}},
    };
    driver.typeTable = kVarcharSource;
    for (const Case& c : cases) {
        // The table T of the case before would still be in the file, so the file is removed while
        // no session has it open.
        std::filesystem::remove(DatabasePath());
        driver.integrityEnhancement = c.integrity;
        for (const std::string& state : c.refusals)
            driver.failingStatements.push_back({"CREATE TABLE", {SQL_SUCCESS, state, syntax.message}});
        OdbcSession& session = ConnectedSession();
        // Boxes and statements are emptied after connecting, so that only what CreateTable causes
        // is compared.
        ClearBoxes();
        driver.executed.clear();
        ImexColumnList columns = KeyedColumns();
        ASSERT_TRUE(session.PushStatement());
        EXPECT_EQ(session.CreateTable("T", columns), c.created) << c.what;
        EXPECT_EQ(driver.executed, c.sent) << c.what;
        EXPECT_EQ(BoxTexts(), c.shown) << c.what;
        // Asks the database itself, so a false result must also mean that no table was left
        // behind.
        EXPECT_EQ(session.TableExists("T"), c.created ? TableState::Exists : TableState::Absent) << c.what;
        // Each refusal must have been used up; one left over would mean that the second text was
        // never sent.
        EXPECT_TRUE(driver.failingStatements.empty()) << c.what;
        driver.failingStatements.clear();
        CloseOdbcSession();
    }
}

TEST_F(OdbcScriptedTest, WithoutATimestampTypeDatesAreStoredInTheCharType)
{
    // With no timestamp row, dates fall to CHAR, although VARCHAR is there too and is the one
    // chosen for text.
    driver.typeTable = std::vector<ScriptedType>{
        {"CHAR", 1, 255, "'", "'", "length", 1, "character"},
        {"VARCHAR", 12, 255, "'", "'", "max length", 1, ""},
        {"DOUBLE", 8, 15, "", "", "", 1, ""},
    };
    OdbcSession& session = ConnectedSession();
    const DbTypeInfo* date = session.ClassType(ValueClass::DateTime);
    // The test must stop on a null type, as the next lines read through the pointer.
    ASSERT_TRUE(date);
    EXPECT_EQ(date->typeName, "CHAR");
    EXPECT_EQ(date->name, "character") << "the local name is what the lists show";
    EXPECT_EQ(session.ClassType(ValueClass::Text)->typeName, "VARCHAR");

    ImexColumnList columns = {Column(1, "Name", imex_value_classes::Text, 20, imex_kinds::Key),
                              Column(2, "Start", imex_value_classes::Date, 30)};
    // One date lacks its seconds and one text is no date at all; a conversion on the way in or out
    // would change or refuse them.
    const std::vector<std::string> dates = {"1995-03-16 08:00:00", "2026-03-16 08:30", "not a date"};
    driver.executed.clear();
    ASSERT_TRUE(session.PushStatement());
    ASSERT_TRUE(session.CreateTable("Dates", columns));
    EXPECT_EQ(driver.executed,
              std::vector<std::string>{R"(CREATE TABLE "Dates"("Name" VARCHAR(20),"Start" CHAR(30)))"});
    // The insert is prepared once; the loop then puts new values into the same columns and runs it
    // again, and a result of 1 means the row was stored.
    ASSERT_TRUE(session.PrepareInsert("Dates", columns));
    for (std::size_t i = 0; i < dates.size(); ++i) {
        columns[0].SetValue("row" + std::to_string(i));
        columns[1].SetValue(dates[i]);
        EXPECT_EQ(session.Execute(columns, nullptr), 1) << dates[i];
    }
    // The rows are committed before the statement is given up, and the reading below uses a new
    // one.
    ASSERT_TRUE(session.Commit());
    ASSERT_TRUE(session.PopStatement());

    ASSERT_TRUE(session.PushStatement());
    session.SetQuery("Dates", &columns, std::nullopt);
    std::vector<std::string> read;
    // Fetch overwrites the values of the same columns and returns 1 as long as there is a row, so
    // each text is copied out before the next call.
    while (session.Fetch(columns) == 1)
        read.push_back(columns[1].ValueText());
    EXPECT_EQ(read, dates) << "dates kept as the text they were given in";
    EXPECT_TRUE(session.PopStatement());
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
