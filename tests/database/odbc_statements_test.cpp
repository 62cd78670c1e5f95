// The SQL statements on a real driver: tables created, filled, updated, read, deleted and
// dropped, with values that look like SQL kept as data and names that are reserved words.
#include "core/string.h"
#include "database/odbc_api.h"
#include "odbc_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using odbctest::Column;
using odbctest::OdbcTest;

// A task-like table: a text key, a number column named by a reserved word, a date and a note.
ImexColumnList TaskColumns()
{
    // Columns are numbered from 1, but Put and Read reach them by index from 0, so the order here
    // is fixed: 0 is Name, 3 is Note. The width of Name, 40, is repeated in NameIs and checked
    // again where the table is described.
    return {Column(1, "Name", imex_value_classes::Text, 40, imex_kinds::Key),
            Column(2, "Select", imex_value_classes::Number, 30), Column(3, "Start", imex_value_classes::Date, 30),
            Column(4, "Note", imex_value_classes::Text, 60)};
}

// The members follow the order of TaskColumns. Number and date are held as texts, since a driver
// may give back the same value in another spelling.
struct Row {
    std::string name;
    std::string number;
    std::string date;
    std::string note;
};

// Sets values by position, so the list must be laid out as TaskColumns gives it. Only the values
// change, which lets one prepared statement be executed for row after row with the same list.
void Put(ImexColumnList& columns, const Row& row)
{
    columns[0].SetValue(row.name);
    columns[1].SetValue(row.number);
    columns[2].SetValue(row.date);
    columns[3].SetValue(row.note);
}

using odbctest::Driver;
using odbctest::DriverName;

// Each test runs on SQLite's driver and on psqlODBC with the test server. On the server each
// test has a database of its own, so that tests running side by side do not meet.
class OdbcStatementsTest : public OdbcTest, public ::testing::WithParamInterface<Driver> {
protected:
    void SetUp() override
    {
        OdbcTest::SetUp();
        if (GetParam() != Driver::Postgres)
            return;
        // Make answers with an empty text on success, otherwise with the reason. Skipping here
        // keeps the test body from running, but TearDown still runs.
        if (const std::string missing = server_.Make(); !missing.empty()) {
            GTEST_SKIP() << "no PostgreSQL test server: " << missing;
        }
    }
    void TearDown() override
    {
        // The session has to let go first: PostgreSQL refuses to drop a database that still has a
        // connection. Drop is also called for SQLite, where Make never ran, and must answer true
        // then too.
        OdbcTest::TearDown();  // disconnects
        EXPECT_TRUE(server_.Drop());
    }

    // Hides the fixture's own Connected, so that a test body written once gets a session on the
    // driver of its parameter.
    OdbcSession& Connected()
    {
        if (GetParam() == Driver::Sqlite)
            return OdbcTest::Connected();
        return ConnectedBy(server_.ConnectionText());
    }

    odbctest::ServerDatabase server_;

    // Creates the table and inserts the rows in one transaction.
    void CreateAndFill(OdbcSession& session, const std::string& table, const std::vector<Row>& rows)
    {
        // A failed ASSERT returns from this helper only, not from the test that called it; that is
        // also why the helper must be void.
        ImexColumnList columns = TaskColumns();
        ASSERT_TRUE(session.PushStatement());
        ASSERT_TRUE(session.CreateTable(table, columns));
        // Prepared once for all rows; each Execute below sends the values the list holds at that
        // moment.
        ASSERT_TRUE(session.PrepareInsert(table, columns));
        for (const Row& row : rows) {
            Put(columns, row);
            // An insert has no key to look for, hence the nullptr. The answer is the number of
            // rows touched, and EXPECT lets the remaining rows be tried after one fails.
            EXPECT_EQ(session.Execute(columns, nullptr), 1) << row.name;
        }
        ASSERT_TRUE(session.Commit());
        ASSERT_TRUE(session.PopStatement());
    }

    // Every row the query gives, as texts.
    std::vector<Row> Read(OdbcSession& session, const std::string& table, std::optional<DbCondition> condition = {})
    {
        std::vector<Row> rows;
        ImexColumnList columns = TaskColumns();
        EXPECT_TRUE(session.PushStatement());
        // Without a condition the query takes the whole table. The column list is given here
        // because the query reads values; a deletion passes nullptr instead.
        session.SetQuery(table, &columns, std::move(condition));
        for (;;) {
            // 1 means a row was read, 0 that there are no more, and a negative number a failure.
            // The failure is recorded and the loop left all the same, so an error cannot make it
            // run forever.
            const int16_t fetched = session.Fetch(columns);
            EXPECT_GE(fetched, 0);
            if (fetched != 1)
                break;
            // The next Fetch fills the same list again, so the texts are put into a Row of their
            // own first.
            rows.push_back(
                {columns[0].ValueText(), columns[1].ValueText(), columns[2].ValueText(), columns[3].ValueText()});
        }
        // With autocommit off, reading opens a transaction as well; it is ended here before the
        // statement is popped.
        EXPECT_TRUE(session.Commit());
        EXPECT_TRUE(session.PopStatement());
        return rows;
    }

    // The value goes in as it is, without quotes or doubling, so a test passes exactly the text
    // the row holds. Class and width repeat those of the Name column in TaskColumns.
    static DbCondition NameIs(const std::string& name)
    {
        DbCondition condition;
        condition.column = "Name";
        condition.valueClass = imex_value_classes::Text;
        condition.width = 40;
        condition.value = name;
        return condition;
    }
};

// The names differ, so a condition on one finds a single row. The numbers cover a plain decimal,
// an exponent (1.23456789e6 is 1234567.89 again), a fraction with no exact binary form and a
// negative. The dates come with and without seconds, and the last note is empty.
const std::vector<Row> kRows = {
    {"O'Hare", "1234567.89", "2026-03-16 08:30", "it's \"quoted\""},
    {"x' OR '1'='1", "1.23456789e6", "1995-03-16 08:00:00", "; DROP TABLE Tasks"},
    {";DROP TABLE t", "0.1", "2027-12-31 23:59", "--"},
    {"Plain", "-960", "2026-01-01 00:00", ""},
};

TEST_P(OdbcStatementsTest, ValuesComeBackExactlyAndSqlLookingTextsStayData)
{
    OdbcSession& session = Connected();
    CreateAndFill(session, "Tasks", kRows);
    const std::vector<Row> rows = Read(session, "Tasks");
    // Fatal, because the loop indexes both lists by the same i. Rows are matched by place, so they
    // have to be read in the order of kRows.
    ASSERT_EQ(rows.size(), kRows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, kRows[i].name);
        // The number may come back spelled differently, as 1234567.89 for 1.23456789e6. Both texts
        // are turned into doubles, which must then be equal to the last bit.
        EXPECT_EQ(std::strtod(rows[i].number.c_str(), nullptr), std::strtod(kRows[i].number.c_str(), nullptr))
            << rows[i].number;
        // Dates come back in one form, to the minute.
        EXPECT_EQ(rows[i].date.substr(0, 16), kRows[i].date.substr(0, 16));
        // 19 characters is the form with seconds: "2026-03-16 08:30" goes in with 16 and comes
        // back with ":" and two digits more.
        EXPECT_EQ(rows[i].date.size(), 19u) << rows[i].date;
        EXPECT_EQ(rows[i].note, kRows[i].note);
    }
    // boxes() collects the messages the session shows, so an empty list means that no step
    // reported an error.
    EXPECT_TRUE(boxes().empty());
}

TEST_P(OdbcStatementsTest, AConditionsValueIsComparedNeverRun)
{
    OdbcSession& session = Connected();
    CreateAndFill(session, "Tasks", kRows);
    // Pasted into the SQL between quotes, this text would end the literal after x and add a
    // condition true for all four rows. Compared as a value, it equals one name.
    const std::vector<Row> injected = Read(session, "Tasks", NameIs("x' OR '1'='1"));
    ASSERT_EQ(injected.size(), 1u);
    EXPECT_EQ(injected[0].note, "; DROP TABLE Tasks");
    EXPECT_EQ(Read(session, "Tasks", NameIs("O'Hare")).size(), 1u);
    EXPECT_TRUE(Read(session, "Tasks", NameIs("nobody' OR 'a'='a")).empty());
    EXPECT_TRUE(boxes().empty());
}

TEST_P(OdbcStatementsTest, AnUpdateChangesOnlyTheRowOfItsKey)
{
    OdbcSession& session = Connected();
    CreateAndFill(session, "Tasks", kRows);
    ImexColumnList columns = TaskColumns();
    ASSERT_TRUE(session.PushStatement());
    ASSERT_TRUE(session.PrepareUpdate("Tasks", columns, 0));
    // Name is set to the value it already has, so the row can still be found by it further down.
    Put(columns, {"x' OR '1'='1", "42.5", "2030-06-01 12:15", "changed"});
    const std::string key = "x' OR '1'='1";
    EXPECT_EQ(session.Execute(columns, &key), 1);
    const std::string nobody = "nobody";
    // A key that no row has is no failure: the answer is 0 rows, while -1 stands for an error.
    EXPECT_EQ(session.Execute(columns, &nobody), 0);
    ASSERT_TRUE(session.Commit());
    ASSERT_TRUE(session.PopStatement());

    const std::vector<Row> rows = Read(session, "Tasks");
    ASSERT_EQ(rows.size(), kRows.size());
    // The number of rows would be the same if the update had hit them all, so the rows carrying
    // the new note are counted.
    int changed = 0;
    for (const Row& row : rows)
        changed += row.note == "changed" ? 1 : 0;
    EXPECT_EQ(changed, 1);
    const std::vector<Row> updated = Read(session, "Tasks", NameIs("x' OR '1'='1"));
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(std::strtod(updated[0].number.c_str(), nullptr), 42.5);
    EXPECT_EQ(updated[0].date.substr(0, 16), "2030-06-01 12:15");
}

TEST_P(OdbcStatementsTest, DeletingWithAConditionTakesOnlyTheMatchingRow)
{
    OdbcSession& session = Connected();
    CreateAndFill(session, "Tasks", kRows);
    ASSERT_TRUE(session.PushStatement());
    // A deletion needs only the table and the condition, so no columns are given.
    session.SetQuery("Tasks", nullptr, NameIs(";DROP TABLE t"));
    EXPECT_EQ(session.DeleteRows(), 1);
    // Put into the SQL as text, this would hold for every row and comment out what follows. As a
    // value it matches no name, so the three rows left stay.
    session.SetQuery("Tasks", nullptr, NameIs("' OR 1=1 --"));
    EXPECT_EQ(session.DeleteRows(), 0);
    ASSERT_TRUE(session.Commit());
    ASSERT_TRUE(session.PopStatement());
    EXPECT_EQ(Read(session, "Tasks").size(), kRows.size() - 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_P(OdbcStatementsTest, ABlankNumberIsStoredAsNullAndReadBackEmpty)
{
    OdbcSession& session = Connected();
    CreateAndFill(session, "Tasks", {{"Blank", "  ", "", "trailing   "}});
    const std::vector<Row> rows = Read(session, "Tasks");
    ASSERT_EQ(rows.size(), 1u);
    // Compared as text on purpose: strtod turns "" into 0, which would hide the difference between
    // no number and a stored zero.
    EXPECT_EQ(rows[0].number, "");
    EXPECT_EQ(rows[0].date, "");
    EXPECT_EQ(rows[0].note, "trailing");  // trailing blanks go
}

TEST_P(OdbcStatementsTest, TablesAreTestedByTheirExactNameAndDroppedOnce)
{
    OdbcSession& session = Connected();
    CreateAndFill(session, "A_B", {});
    // "_" matches any character in a catalog pattern: AXB must not pass for A_B.
    struct Case {
        const char* name;
        TableState state;
    };
    // The state is compared itself, not just as there or not there: TableState also has Error, and
    // a lookup that failed must not pass for Absent.
    for (const Case& c :
         {Case{"A_B", TableState::Exists}, Case{"AXB", TableState::Absent}, Case{"Nothing", TableState::Absent}})
        EXPECT_EQ(session.TableExists(c.name), c.state) << c.name;

    EXPECT_TRUE(session.DropTable("A_B"));
    EXPECT_EQ(session.TableExists("A_B"), TableState::Absent);
    EXPECT_TRUE(session.DropTable("A_B"));  // not there: dropped all the same, without a word
    EXPECT_TRUE(boxes().empty());
}

TEST_P(OdbcStatementsTest, ATableIsDescribedByItsColumns)
{
    OdbcSession& session = Connected();
    CreateAndFill(session, "Tasks", {});
    const std::optional<ImexColumnList> described = session.DescribeTable("Tasks");
    // Must be fatal: reading through an empty optional below would be undefined.
    ASSERT_TRUE(described);
    ASSERT_EQ(described->size(), 4u);
    const char* names[] = {"Name", "Select", "Start", "Note"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*described)[i].number, i + 1);
        EXPECT_EQ((*described)[i].name.value_or(""), names[i]);
    }
    EXPECT_EQ((*described)[0].width, 40);

    ClearBoxes();
    // A table that is not there gives no list at all, rather than a list without columns.
    EXPECT_FALSE(session.DescribeTable("Missing"));
}

TEST_P(OdbcStatementsTest, IdentifiersAreQuotedWithTheSourcesQuoteDoubledInside)
{
    OdbcSession& session = Connected();
    // Fatal, since the expected texts below have this quote character written into them.
    ASSERT_EQ(session.IdentifierQuote(), "\"");
    EXPECT_EQ(session.QuoteIdentifier("Select"), "\"Select\"");
    EXPECT_EQ(session.QuoteIdentifier("a\"b"), "\"a\"\"b\"");
    // A name holding the quote is still one name.
    CreateAndFill(session, "odd\"name", {{"one", "1", "2026-01-01 00:00", ""}});
    // The bare name is passed each time, to creating, filling, reading and looking up; the quoting
    // is left to the session.
    EXPECT_EQ(Read(session, "odd\"name").size(), 1u);
    EXPECT_EQ(session.TableExists("odd\"name"), TableState::Exists);
}

TEST_P(OdbcStatementsTest, NumbersGoIntoAnEightByteType)
{
    OdbcSession& session = Connected();
    const DbTypeInfo* number = session.ClassType(ValueClass::Number);
    ASSERT_TRUE(number);
    // FLOAT leaves its precision to the source, so it counts only with 15 digits or more. A
    // four-byte type keeps about seven and would already lose digits of 1234567.89, which has
    // nine.
    EXPECT_TRUE(number->sqlType == sqltype::Double || (number->sqlType == sqltype::Float && number->precision >= 15))
        << number->typeName;
}

TEST_P(OdbcStatementsTest, TheNumberAnswersAreTheSourcesOwn)
{
    OdbcSession& session = Connected();
    struct Question {
        InfoNumber number;
        SQLUSMALLINT info;
    };
    const Question questions[] = {
        {InfoNumber::ActiveStatements, SQL_ACTIVE_STATEMENTS},
        {InfoNumber::ApiConformance, SQL_ODBC_API_CONFORMANCE},
        {InfoNumber::SagCliConformance, SQL_ODBC_SAG_CLI_CONFORMANCE},
        {InfoNumber::SqlConformance, SQL_ODBC_SQL_CONFORMANCE},
        {InfoNumber::IdentifierCase, SQL_IDENTIFIER_CASE},
        {InfoNumber::MaxColumnNameLength, SQL_MAX_COLUMN_NAME_LEN},
        {InfoNumber::MaxTableNameLength, SQL_MAX_TABLE_NAME_LEN},
        {InfoNumber::TransactionCapable, SQL_TXN_CAPABLE},
    };
    for (const Question& q : questions) {
        // Asked again here into a buffer whose upper half is not zero.
        SQLUSMALLINT answer[2] = {0x5a5a, 0x5a5a};
        // These answers are two bytes long, so only answer[0] is written and answer[1] keeps its
        // 0x5a5a. Read as one four-byte number, an answer of 2 would become 0x5a5a0002 on a
        // little-endian machine.
        ASSERT_TRUE(SQL_SUCCEEDED(SQLGetInfo(session.ConnectionHandle(), q.info, answer, sizeof answer[0], nullptr)));
        EXPECT_EQ(session.InfoAnswer(q.number), answer[0]) << q.info;
    }
    // Values only the source knows: PostgreSQL's names are at most 63 bytes and it keeps
    // unquoted names in lower case; SQLite's driver allows 255 and tells names by their case.
    const bool postgres = GetParam() == Driver::Postgres;
    EXPECT_EQ(session.MaxColumnNameLength(), postgres ? 63 : 255);
    EXPECT_EQ(session.IdentifierCase(), postgres ? SQL_IC_LOWER : SQL_IC_SENSITIVE);
}

// A text column of the current row; none for NULL.
std::optional<std::string> ColumnText(SQLHSTMT statement, SQLUSMALLINT number)
{
    // Holds 255 characters and the closing zero. A longer text is cut, and SQL_SUCCEEDED still
    // accepts it.
    char text[256] = {};
    SQLLEN indicator = 0;
    // The indicator means something only after a successful call, so success is tested first. A
    // failed read and a NULL give the caller the same answer.
    if (!SQL_SUCCEEDED(SQLGetData(statement, number, SQL_C_CHAR, text, sizeof text, &indicator)) ||
        indicator == SQL_NULL_DATA)
        return std::nullopt;
    return std::string(text);
}

// CREATE TABLE writes the TYPE_NAME of each type, the name the source takes; the local name
// is only shown (psqlODBC gives none, and a table made with it would not be made at all).
TEST_P(OdbcStatementsTest, CreateTableWritesTheTypeNameNotTheLocalOne)
{
    OdbcSession& session = Connected();
    std::map<std::string, std::optional<std::string>> localNames;  // TYPE_NAME: LOCAL_TYPE_NAME
    SQLHSTMT statement = nullptr;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocStmt(session.ConnectionHandle(), &statement)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetTypeInfo(statement, SQL_ALL_TYPES)));
    // A type name may be listed in several rows; emplace keeps the local name of the first.
    while (SQL_SUCCEEDED(SQLFetch(statement)))
        localNames.emplace(ColumnText(statement, 1).value_or(""), ColumnText(statement, 13));
    SQLFreeStmt(statement, SQL_DROP);
    std::vector<std::string> typeNames;
    for (ValueClass valueClass : {ValueClass::Text, ValueClass::Number, ValueClass::DateTime}) {
        const DbTypeInfo* type = session.ClassType(valueClass);
        ASSERT_TRUE(type);
        // Has to come before the lookup with [] below, which would add an empty entry for an
        // unknown name and so hide that it was missing.
        ASSERT_TRUE(localNames.count(type->typeName)) << type->typeName << " is not a TYPE_NAME of the driver";
        EXPECT_EQ(type->name, localNames[type->typeName].value_or(type->typeName)) << "the name shown";
        typeNames.push_back(type->typeName);
    }
    if (GetParam() == Driver::Postgres) {
        // Index 0 is the type for Text, the first class of the loop above.
        EXPECT_FALSE(localNames[typeNames[0]]) << "psqlODBC gives a local type name now: the test shows nothing";
    }

    CreateAndFill(session, "Typed", {kRows[0]});
    std::vector<std::string> created;  // the type of each column, as the source's catalog has it
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocStmt(session.ConnectionHandle(), &statement)));
    // A variable of its own because SQLColumns takes a pointer to characters that are not const.
    // The argument is a search pattern, and this name has no wildcard in it.
    std::string table = "Typed";
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLColumns(statement, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(table.data()), SQL_NTS, nullptr, 0)));
    while (SQL_SUCCEEDED(SQLFetch(statement))) {
        const std::string type = ColumnText(statement, 6).value_or("");
        // "varchar(40)" is cut at index 7 to "varchar". Without a bracket find gives npos, and the
        // whole text stays.
        created.push_back(type.substr(0, type.find('(')));  // SQLite gives the length it was made with
    }
    SQLFreeStmt(statement, SQL_DROP);
    // One entry for each column of TaskColumns: Text, Number, Date, Text. The Date column is
    // created with the type found for DateTime.
    const std::vector<std::string> expected = {typeNames[0], typeNames[1], typeNames[2], typeNames[0]};
    ASSERT_EQ(created.size(), expected.size());
    // Upper and lower case are ignored, as the catalog may spell a type name differently from the
    // type list.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(CompareNoCase(created[i].c_str(), expected[i].c_str()), 0) << created[i] << " for " << expected[i];
    EXPECT_TRUE(session.Commit());
    EXPECT_TRUE(boxes().empty());
}

// Each TEST_P above runs once per driver, with DriverName supplying the last part of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Drivers, OdbcStatementsTest, ::testing::Values(Driver::Sqlite, Driver::Postgres), DriverName);

TEST_F(OdbcTest, BeforeTheSessionExistsTheStatementsAnswerFailure)
{
    // The Db functions work on the one global session, so closing it is enough to test them
    // without any. Each must answer with its own failure value: -1, not 0, where rows are counted,
    // and Error, not Absent, for the table.
    CloseOdbcSession();
    ImexColumnList columns = TaskColumns();
    EXPECT_FALSE(DbCreateTable("T", columns));
    EXPECT_EQ(DbFetch(columns), -1);
    EXPECT_EQ(DbExecute(columns, nullptr), -1);
    EXPECT_EQ(DbDeleteRows(), -1);
    EXPECT_EQ(DbTableExists("T"), TableState::Error);
    EXPECT_FALSE(DbDescribeTable("T"));
}

}  // namespace
