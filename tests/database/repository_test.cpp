// Catalogs and repositories on SQLite's driver and on PostgreSQL: names checked and quoted, the
// tables of a repository matched to the fields, a table of another's left alone, and a test
// that cannot be made changing nothing.
#include "repository_fixture.h"

namespace {

using odbctest::Driver;
using odbctest::DriverName;
using repotest::RepositoryTest;

TEST(RepositoryNames, AreAsciiIdentifiersWithinTheLimit)
{
    struct Case {
        const char* name;
        bool accepted;
    };
    for (const Case c :
         {Case{"R", true}, Case{"Plans_2024", true}, Case{"select", true}, Case{"A2345678901234567", true},
          Case{"A23456789012345678", false}, Case{"2024", false}, Case{"_plans", false}, Case{"", false},
          Case{"Gr\xc3\xb6\xc3\x9f"
               "e",
               false},
          Case{"a b", false}, Case{"a\"b", false}, Case{"x';DROP", false}})
        EXPECT_EQ(IsRepositoryIdentifier(c.name, kRepositoryNameChars), c.accepted) << c.name;
}

// A test that could not be made says nothing: only a repository the catalog names and whose
// tables are known to be gone loses its catalog row.
TEST(RepositoryOpening, ATestThatErrsChangesNothing)
{
    using S = TableState;
    struct Case {
        S listed;
        S tables;
        RepositoryOpening opening;
    };
    for (const Case c :
         {Case{S::Exists, S::Exists, RepositoryOpening::Open}, Case{S::Exists, S::Absent, RepositoryOpening::Removed},
          Case{S::Exists, S::Error, RepositoryOpening::Error}, Case{S::Error, S::Absent, RepositoryOpening::Error},
          Case{S::Absent, S::Absent, RepositoryOpening::NotInCatalog}})
        EXPECT_EQ(OpeningOf(c.listed, c.tables), c.opening) << int(c.listed) << " " << int(c.tables);
}

using Repositories = RepositoryTest;

TEST_P(Repositories, TheCatalogListsWhatWasCreated)
{
    EXPECT_EQ(*Catalog().Names(), std::vector<std::string>{"R"});
    EXPECT_EQ(Catalog().Holds("R"), TableState::Exists);
    EXPECT_EQ(Catalog().Holds("R' OR '1'='1"), TableState::Absent);
    ASSERT_EQ(CreateRepository(Session(), Lists(), Catalog(), "select"), RepositoryCreation::Created) << Messages();
    EXPECT_EQ(OpenRepository(Session(), Lists(), Catalog(), "select"), RepositoryOpening::Open) << Messages();
    EXPECT_EQ(*Catalog().Names(), (std::vector<std::string>{"R", "select"}));
}

TEST_P(Repositories, ANameThatCannotBeATableNameIsRefused)
{
    for (const char* name : {"2024",
                             "Gr\xc3\xb6\xc3\x9f"
                             "e",
                             "a';DROP TABLE RPRJ;--"}) {
        messages_.clear();
        EXPECT_EQ(CreateRepository(Session(), Lists(), Catalog(), name), RepositoryCreation::Refused) << name;
        EXPECT_TRUE(SawMessageStarting(std::string("\"") + name + "\" cannot name a DB Repository")) << Messages();
    }
    EXPECT_EQ(*Catalog().Names(), std::vector<std::string>{"R"});
    EXPECT_EQ(*ExistingRepositoryTables(Session(), "R"),
              (std::vector<std::string>{"RPRJ", "RTSK", "RRES", "RASG", "RLNK", "RDST", "RCAL"}));
}

// A table that has a repository table's name is someone's data: creating that repository stops
// with the table named, and neither drops nor changes anything.
TEST_P(Repositories, ATableOfAnothersIsLeftAlone)
{
    ImexColumnList foreign(1);
    foreign[0].number = 1;
    foreign[0].name = "Note";
    foreign[0].valueClass = imex_value_classes::Text;
    foreign[0].width = 20;
    foreign[0].value = std::string();
    ASSERT_TRUE(Session().PushStatement());
    ASSERT_TRUE(Session().CreateTable("QTSK", foreign));
    ASSERT_TRUE(Session().PrepareInsert("QTSK", foreign));
    foreign[0].SetValue("keep me");
    ASSERT_EQ(Session().Execute(foreign, nullptr), 1);
    ASSERT_TRUE(Session().Commit());
    ASSERT_TRUE(Session().PopStatement());

    BuildNewRepositoryLists(Lists());
    EXPECT_EQ(CreateRepository(Session(), Lists(), Catalog(), "Q"), RepositoryCreation::Refused);
    EXPECT_TRUE(SawMessageStarting("Tables of DB Repository \"Q\" already exist:\nQTSK")) << Messages();
    EXPECT_EQ(*ExistingRepositoryTables(Session(), "Q"), std::vector<std::string>{"QTSK"});
    EXPECT_EQ(Catalog().Holds("Q"), TableState::Absent);
    ASSERT_TRUE(Session().PushStatement());
    Session().SetQuery("QTSK", &foreign, std::nullopt);
    ASSERT_EQ(Session().Fetch(foreign), 1);
    EXPECT_EQ(foreign[0].ValueText(), "keep me");
    ASSERT_TRUE(Session().Commit());
    ASSERT_TRUE(Session().PopStatement());
}

// Two columns of one table named alike (formula and filter names can give that) stop the
// creation before any table is made.
TEST_P(Repositories, TwoColumnsOfOneNameStopTheCreation)
{
    BuildNewRepositoryLists(Lists());
    ImexColumnList& tasks = *Lists().ColumnsOf(imex_tables::Task);
    ASSERT_GT(tasks.size(), 5u);
    std::string twin = *tasks[4].name;
    for (char& c : twin)
        c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    tasks[5].name = twin;
    EXPECT_EQ(CreateRepository(Session(), Lists(), Catalog(), "Q"), RepositoryCreation::Refused);
    EXPECT_TRUE(SawMessageStarting("Duplicate column name\n\"" + *tasks[4].name + "\" in TASK table.")) << Messages();
    EXPECT_TRUE(ExistingRepositoryTables(Session(), "Q")->empty());
    EXPECT_EQ(Catalog().Holds("Q"), TableState::Absent);
}

TEST_P(Repositories, ARepositoryWhoseTablesAreGoneLeavesTheCatalog)
{
    DropRepositoryTables(Session(), "R");
    EXPECT_EQ(OpenRepository(Session(), Lists(), Catalog(), "R"), RepositoryOpening::Removed);
    EXPECT_TRUE(Catalog().Names()->empty());
}

// The connection lost under the dialog: the tests cannot be made, and the catalog row and the
// tables stay.
TEST_P(Repositories, ALostConnectionKeepsTheCatalogRow)
{
    if (GetParam() == Driver::Postgres) {
        ASSERT_TRUE(odbctest::RunOnServer("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                                          server_.Name() + "'"));
        EXPECT_EQ(OpenRepository(Session(), Lists(), Catalog(), "R"), RepositoryOpening::Error);
        EXPECT_TRUE(SawMessageStarting("Cannot find out whether DB Repository \"R\" exists.")) << Messages();
        CloseOdbcSession();
        OpenOdbcSession();
        std::string out;
        ASSERT_EQ(Session().Connect(0, ConnectionText(), out, false, true), 0);
        ASSERT_TRUE(Session().LoadTypeInfo());
    } else {
        // Another connection holds the database: nothing can be read until it lets go.
        SQLHENV env = nullptr;
        SQLHDBC dbc = nullptr;
        SQLHSTMT stmt = nullptr;
        SQLAllocEnv(&env);
        SQLAllocConnect(env, &dbc);
        std::string text = ConnectionText();
        SQLCHAR out[512];
        SQLSMALLINT length = 0;
        ASSERT_TRUE(SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, out,
                                                   511, &length, SQL_DRIVER_NOPROMPT)));
        SQLAllocStmt(dbc, &stmt);
        SQLCHAR lock[] = "BEGIN EXCLUSIVE";
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, lock, SQL_NTS)));
        EXPECT_EQ(OpenRepository(Session(), Lists(), Catalog(), "R"), RepositoryOpening::Error);
        EXPECT_TRUE(SawMessageStarting("Cannot find out whether DB Repository \"R\" exists.")) << Messages();
        SQLCHAR release[] = "ROLLBACK";
        SQLExecDirect(stmt, release, SQL_NTS);
        SQLFreeStmt(stmt, SQL_DROP);
        SQLDisconnect(dbc);
        SQLFreeConnect(dbc);
        SQLFreeEnv(env);
    }
    RepositoryCatalog catalog(Session(), "KW6CAT");
    EXPECT_EQ(catalog.Holds("R"), TableState::Exists);
    EXPECT_EQ(OpenRepository(Session(), Lists(), catalog, "R"), RepositoryOpening::Open);
}

// Columns are matched to fields by name ignoring case; a column no field has is kept out of
// every statement; the key-field table follows the key columns found.
TEST_P(Repositories, ColumnsNoFieldHasAreSkipped)
{
    if (GetParam() == Driver::Sqlite)
        ASSERT_TRUE(RunOnSession("ALTER TABLE \"RTSK\" ADD COLUMN \"Mystery\" INTEGER"));
    else
        ASSERT_TRUE(RunOnSession("ALTER TABLE \"RTSK\" ADD COLUMN \"Mystery\" integer"));
    const std::optional<ImexColumnList> tasks = ReadRepositoryTable(Session(), "R", imex_tables::Task);
    ASSERT_TRUE(tasks);
    const ImexColumn& mystery = tasks->back();
    EXPECT_EQ(*mystery.name, "Mystery");
    EXPECT_EQ(mystery.fieldKind, imex_kinds::Skipped);
    EXPECT_TRUE(mystery.skipped);
    EXPECT_FALSE(mystery.value.has_value());
    EXPECT_GE(FindColumn(&*tasks, 0, imex_kinds::ExtKey), 0) << "the project's key";
    EXPECT_FALSE(ReadRepositoryTable(Session(), "Nowhere", imex_tables::Task));
}

INSTANTIATE_TEST_SUITE_P(Drivers, Repositories, ::testing::Values(Driver::Sqlite, Driver::Postgres), DriverName);

}  // namespace
