// The ODBC session against the SQLite3 driver through the driver manager: connecting, the
// information answers and the type table, the statement stack, failures and their messages.
#include "odbc_fixture.h"
#include "scripted_odbc.h"

#include "database/odbc_api.h"

#include <filesystem>
#include <string>

namespace {

using odbctest::OdbcTest;

// Runs the session against the SQLite3 driver and checks both what a call returns and which
// message boxes it raised. A test reaches the session through Connected(), which opens it,
// connects and loads the type table, or through the Db functions, which forward to the session
// that OpenOdbcSession makes. The fixture's hook answers each box with OK and records it, so an
// empty boxes() means that nothing was shown. TearDown closes the session after each test, so the
// next one starts with none.
TEST_F(OdbcTest, ConnectsAndAnswersTheInformationQuestions)
{
    OdbcSession& session = Connected();
    EXPECT_TRUE(session.IsConnected());
    std::string text;
    session.DbmsName(text);
    EXPECT_EQ(text, "SQLite");
    session.DbmsVersion(text);
    EXPECT_FALSE(text.empty());
    session.OdbcVersion(text);
    EXPECT_FALSE(text.empty());
    session.IntegrityEnhancement(text);
    EXPECT_FALSE(session.HasIntegrityEnhancement()) << text;
    // 16-bit answers read as such: no bits of the buffer's other half leak into them.
    EXPECT_GT(session.MaxColumnNameLength(), 0);
    // The named getter and the general question by number have to agree.
    EXPECT_EQ(session.InfoAnswer(InfoNumber::MaxColumnNameLength), session.MaxColumnNameLength());
    // The answer depends on the driver, so only the range that ODBC defines is checked: 1 to 4
    // here and 0 to 4 for transactions. Stray upper bits would fall outside it.
    EXPECT_GE(session.IdentifierCase(), 1);
    EXPECT_LE(session.IdentifierCase(), 4);
    EXPECT_GE(session.TransactionCapable(), 0);
    EXPECT_LE(session.TransactionCapable(), 4);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OdbcTest, TypeTableAndTheClassTypes)
{
    OdbcSession& session = Connected();
    const DbTypeTable& types = session.TypeTable();
    ASSERT_GT(types.size(), 5u);
    bool sawVarchar = false;
    for (const DbTypeInfo& type : types) {
        EXPECT_FALSE(type.name.empty());
        if (type.sqlType == sqltype::VarChar) {
            sawVarchar = true;
            EXPECT_TRUE(type.takesLength);
            EXPECT_GT(type.precision, 0);
        }
    }
    EXPECT_TRUE(sawVarchar);

    const DbTypeInfo* text = session.ClassType(ValueClass::Text);
    ASSERT_TRUE(text);
    // Either type will do, as the choice depends on what the driver lists.
    EXPECT_TRUE(text->sqlType == sqltype::VarChar || text->sqlType == sqltype::Char);
    EXPECT_EQ(session.ClassTypeName(ValueClass::Text), text->name);
    std::string prefix, suffix;
    session.ClassLiterals(ValueClass::Text, prefix, suffix);
    EXPECT_EQ(prefix, "'");
    EXPECT_EQ(suffix, "'");
    EXPECT_EQ(session.ClassDisplaySize(ValueClass::Text), 0);

    const DbTypeInfo* number = session.ClassType(ValueClass::Number);
    ASSERT_TRUE(number);
    EXPECT_TRUE(number->sqlType == sqltype::Real || number->sqlType == sqltype::Float ||
                number->sqlType == sqltype::Double);
    // The display size is worked out differently by class: text has 0, a number a code made from
    // its type and precision, a date the precision itself.
    EXPECT_EQ(session.ClassDisplaySize(ValueClass::Number), DisplaySizeCodeOf(number->sqlType, number->precision));

    const DbTypeInfo* date = session.ClassType(ValueClass::DateTime);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->sqlType, sqltype::Timestamp);
    EXPECT_EQ(session.ClassDisplaySize(ValueClass::DateTime), date->precision);
    EXPECT_EQ(session.StatementCount(), 0) << "the type table's statements were left on the stack";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OdbcTest, ConnectsThroughADataSourceOfItsOwnIni)
{
    OpenOdbcSession();
    std::string out;
    ASSERT_EQ(DbConnect(0, "DSN=Plans", out, false, true), 0);
    // On success the text handed back is the connection string, which still names the data source.
    EXPECT_NE(out.find("DSN=Plans"), std::string::npos) << out;
    // SetUp removed the file, so finding it shows that this connection made it.
    EXPECT_TRUE(std::filesystem::exists(DatabasePath()));
    EXPECT_TRUE(DbDisconnect(true));
    // Disconnecting ends the connection but not the session object, which can still be asked.
    EXPECT_FALSE(GetOdbcSession()->IsConnected());
}

TEST_F(OdbcTest, ListsTheDataSources)
{
    OpenOdbcSession();
    const auto sources = DbDataSources();
    ASSERT_TRUE(sources);
    bool found = false;
    for (const DataSourceEntry& source : *sources) {
        // The entry is searched for and the list not counted, because "PlansPg" is listed too when
        // the PostgreSQL server runs.
        if (source.name == "Plans") {
            found = true;
            // The description is the name after Driver= in odbc.ini, not the text after
            // Description=.
            EXPECT_EQ(source.description, "SQLite3");
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(OdbcTest, DriverThatDoesNotExistIsReportedAndLeavesNoConnection)
{
    OpenOdbcSession();
    std::string out;
    // DRIVER= names the driver directly, so no data source of odbc.ini takes part.
    const std::string text = "DRIVER=NoSuchDriver;DATABASE=" + DatabasePath();
    EXPECT_EQ(DbConnect(0, text, out, false, true), -1);
    // After a failure the output holds the text that was passed in.
    EXPECT_EQ(out, text);
    EXPECT_FALSE(GetOdbcSession()->IsConnected());
    ASSERT_EQ(boxes().size(), 1u);
    // rfind with position 0 can only match at the start, so this asks whether the message begins
    // with these words.
    EXPECT_EQ(boxes()[0].text.rfind("ODBC Error State ", 0), 0u) << boxes()[0].text;
    EXPECT_NE(boxes()[0].text.find("\nNative Error "), std::string::npos);
    // The mask leaves the other style bits, such as the choice of buttons, out of the comparison.
    EXPECT_EQ(boxes()[0].style & 0x70u, 0x10u);
    // Without reporting the failure is only kept.
    ClearBoxes();
    EXPECT_EQ(DbConnect(0, text, out, false, false), -1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(GetOdbcSession()->LastError().message.empty());
}

TEST_F(OdbcTest, DisconnectingWhatIsNotOpenSucceedsQuietly)
{
    EXPECT_TRUE(DbDisconnect(true)) << "no session yet";
    OpenOdbcSession();
    EXPECT_TRUE(DbDisconnect(true));
    // 08003 is the standard state for a connection that is not open. It is kept as the last error
    // even though the call returned true and showed nothing.
    EXPECT_TRUE(GetOdbcSession()->LastError().StateIs("08003"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OdbcTest, BeforeTheSessionExistsEveryForwarderFails)
{
    // Holds because no test leaves its session behind; nothing before this line may open one.
    ASSERT_EQ(GetOdbcSession(), nullptr);
    std::string out;
    EXPECT_EQ(DbConnect(0, DriverText(), out, false, true), -1);
    EXPECT_EQ(DbBrowseConnect(0, DriverText(), out), -1);
    EXPECT_FALSE(DbDataSources());
    // The one forwarder that succeeds without a session: with nothing open there is nothing left
    // to close.
    EXPECT_TRUE(DbDisconnect(true));
    EXPECT_FALSE(DbPushStatement());
    EXPECT_FALSE(DbPopStatement());
    EXPECT_FALSE(DbCommit());
    EXPECT_FALSE(DbRollback());
    EXPECT_FALSE(DbLoadTypeInfo());
    // These three return nothing, so the test is only that they can be called without a session.
    DbPreviousStatement();
    DbNextStatement();
    DbFreeAllStatements();
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OdbcTest, StatementStackGrowsAndMovesItsCurrentEntry)
{
    OdbcSession& session = Connected();
    EXPECT_EQ(session.CurrentIndex(), -1);
    // With no current entry the index is -1, and CurrentStatement still gives an entry, an empty
    // one with a null handle.
    EXPECT_EQ(session.CurrentStatement().statement, nullptr);
    for (int i = 0; i < 12; ++i)  // past the first capacity of 10
        ASSERT_TRUE(session.PushStatement());
    EXPECT_EQ(session.StatementCount(), 12);
    EXPECT_EQ(session.CurrentIndex(), 11);
    ASSERT_NE(session.CurrentStatement().statement, nullptr);
    EXPECT_TRUE(session.CurrentStatement().tableName.empty());
    EXPECT_FALSE(session.CurrentStatement().queryPending);

    // The names mark entries 11 and 10, so that later steps can tell which entry they are on.
    session.CurrentStatement().tableName = "top";
    session.PreviousStatement();
    EXPECT_EQ(session.CurrentIndex(), 10);
    session.CurrentStatement().tableName = "below";
    session.NextStatement();
    EXPECT_EQ(session.CurrentStatement().tableName, "top");
    session.NextStatement();
    EXPECT_EQ(session.CurrentIndex(), -1) << "past the top the empty entry is current";
    EXPECT_EQ(session.CurrentStatement().statement, nullptr);
    session.NextStatement();
    EXPECT_EQ(session.CurrentIndex(), 0);
    session.PreviousStatement();
    // The first step back goes from 0 to -1 and the second stays there. Going back does not wrap
    // round to the top, though going forward from the top leads through -1 to 0.
    session.PreviousStatement();
    EXPECT_EQ(session.CurrentIndex(), -1);

    // Popping an entry in the middle moves the ones above it down.
    session.NextStatement();
    // The step above went from -1 to 0, and ten more reach entry 10, the one named "below".
    for (int i = 0; i < 10; ++i)
        session.NextStatement();
    ASSERT_EQ(session.CurrentStatement().tableName, "below");
    // Pop takes out the current entry and not the top one. With entry 10 gone, "top" moves from 11
    // to 10 and entry 9 becomes current, so one step forward finds "top".
    ASSERT_TRUE(session.PopStatement());
    EXPECT_EQ(session.StatementCount(), 11);
    EXPECT_EQ(session.CurrentIndex(), 9);
    session.NextStatement();
    EXPECT_EQ(session.CurrentStatement().tableName, "top");

    session.FreeAllStatements();
    EXPECT_EQ(session.StatementCount(), 0);
    EXPECT_EQ(session.CurrentIndex(), -1);
    EXPECT_FALSE(session.PopStatement()) << "nothing to pop";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OdbcTest, StatementErrorIsShownWithTheDriversState)
{
    OdbcSession& session = Connected();
    ASSERT_TRUE(session.PushStatement());
    // The statement is run on the bare handle, past the session, so the error waits at the driver
    // manager until ReportError fetches it.
    const SQLRETURN rc = SQLExecDirect(session.CurrentStatement().statement,
                                       reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT * FROM NOSUCHTABLE")), SQL_NTS);
    ASSERT_EQ(rc, SQL_ERROR);
    EXPECT_TRUE(session.ReportError(ErrorMode::FetchAndShow));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("NOSUCHTABLE"), std::string::npos) << boxes()[0].text;
    // Shown again from the record kept.
    EXPECT_TRUE(session.ReportError(ErrorMode::ShowFetched));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, boxes()[0].text);
    // Nothing more to fetch: no message.
    EXPECT_FALSE(session.ReportError(ErrorMode::FetchAndShow));
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(session.PopStatement());
}

TEST_F(OdbcTest, StatementTheDriverManagerWillNotFreeStillLeavesTheStack)
{
    odbctest::ScriptedOdbc driver;
    // The session has to be opened with the scripted calls first. ConnectedBy opens again, and the
    // test relies on the session made here being the one it connects.
    OpenOdbcSession(driver.Calls());
    OdbcSession& session = ConnectedBy(DriverText());
    ASSERT_TRUE(session.PushStatement());
    ASSERT_TRUE(session.PushStatement());
    // The driver manager no longer knows the top handle: freeing it is refused.
    driver.freeStmtRefusals = 1;
    session.FreeAllStatements();
    // The count is 0 although one free was refused: the entry goes in either case, or the loop
    // over the stack could not end empty.
    EXPECT_EQ(session.StatementCount(), 0);
    EXPECT_EQ(session.CurrentIndex(), -1);
    // Two statements were freed but only one refused, so there is one box.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("\nHandle Error"), std::string::npos) << boxes()[0].text;
    // The driver is a local of this body and is destroyed before TearDown runs, while the session
    // still holds its calls.
    CloseOdbcSession();  // before the scripted driver goes
}

TEST_F(OdbcTest, SqlWordsComeFromTheStringTable)
{
    OpenOdbcSession();
    const OdbcSession& session = *GetOdbcSession();
    EXPECT_EQ(session.Word(sqlword::Dsn), "DSN=");
    EXPECT_EQ(session.Word(sqlword::SelectAllFrom), "SELECT * FROM");
    // The two words enclose a time stamp in the ODBC escape form, as in {ts '1995-03-15
    // 10:30:00'}; the quotes belong to the words.
    EXPECT_EQ(session.Word(sqlword::TimestampOpen), "{ts '");
    EXPECT_EQ(session.Word(sqlword::TimestampClose), "'}");
}

}  // namespace
