// The data source a user has without any setup: SQLite's driver on a file in the program's
// folder, listed and connected to by its name.
#include "database/default_data_source.h"
#include "no_odbc_setup.h"

#include <filesystem>
#include <string>

namespace {

using odbctest::OdbcTest;

TEST(DefaultDataSource, ItsNameIsTheDsnOfTheText)
{
    struct Case {
        std::string text;
        bool named;
    };
    // The DSN value has to match as a whole, without regard to case and with or without braces,
    // wherever it stands among the attributes. "KW6 Database2" fails although it begins with the
    // name, and in PWD={DSN=KW6 Database} the name is only part of a braced password.
    const Case cases[] = {
        {"DSN=KW6 Database", true},
        {"DSN=kw6 database;UID=ann", true},
        {"UID=ann;DSN=KW6 Database;PWD=x", true},
        {"DSN={KW6 Database};UID=ann", true},
        {"DSN=KW6 Database2", false},
        {"DSN=Plans;DATABASE=KW6 Database", false},
        {"UID=ann;PWD={DSN=KW6 Database}", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultDataSource::NamedIn(c.text), c.named) << c.text;
}

TEST(DefaultDataSource, TheNameStandsForItsDriverAndFileBothWays)
{
    // The database file and the driver copy below are both looked for under this home's path, so
    // it has to live as long as the checks do.
    testsupport::ProgramHome home;
    const std::string database = (home.Path() / "KW6.DB").string();
    EXPECT_EQ(DefaultDataSource::DatabasePath(), database);
    struct Case {
        std::string text;
        std::string sent;
    };
    // Only the DSN attribute is replaced, by a driver and a file. What follows it is carried over
    // unchanged, so the semicolon inside {a;b} does not split the password.
    const Case cases[] = {
        {"DSN=KW6 Database", "DRIVER={libsqlite3odbc.so};DATABASE=" + database},
        {"DSN=KW6 Database;UID=ann;PWD={a;b}",
         "DRIVER={libsqlite3odbc.so};DATABASE=" + database + ";UID=ann;PWD={a;b}"},
    };
    // An empty result becomes "none", which shows up as a plain mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(DefaultDataSource::DriverText(c.text).value_or("none"), c.sent) << c.text;

    // A copy of the driver in the program's folder is the one taken.
    const std::string ownDriver = (home.Path() / "libsqlite3odbc.so").string();
    // The copy is made only now because the cases above expect the bare driver name. Once the file
    // exists, its full path stands in the braces instead.
    std::filesystem::copy_file(KW6_SQLITE3_ODBC_DRIVER, ownDriver);
    EXPECT_EQ(DefaultDataSource::DriverText("DSN=KW6 Database").value_or("none"),
              "DRIVER={" + ownDriver + "};DATABASE=" + database);

    // What the driver completes comes back under the name.
    EXPECT_EQ(DefaultDataSource::CompletedText("DSN=;Database=" + database + ";StepAPI=;Timeout=;PWD="),
              "DSN=KW6 Database;StepAPI=;Timeout=;PWD=");
    // DRIVER and Database are both dropped, since the name stands for them. The braces keep {x;y}
    // one value, so no stray "y}" is left over.
    EXPECT_EQ(DefaultDataSource::CompletedText("DRIVER={x;y};Database=" + database + ";UID=ann"),
              "DSN=KW6 Database;UID=ann");
    // The name comes first whatever the driver put before its DSN.
    EXPECT_EQ(DefaultDataSource::CompletedText(";=;UID=ann;DSN=Other;X={a;b}"), "DSN=KW6 Database;=;UID=ann;X={a;b}");
}

class DefaultDataSourceTest : public OdbcTest {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so it covers the whole
    // life of the session.
    odbctest::NoOdbcSetup noSetup_;
};

TEST_F(DefaultDataSourceTest, WithNoSetupItIsTheOneSourceListedAndItConnects)
{
    OpenOdbcSession();
    const auto sources = DbDataSources();
    ASSERT_TRUE(sources);
    ASSERT_EQ(sources->size(), 1u);
    EXPECT_EQ((*sources)[0].name, "KW6 Database");
    EXPECT_EQ((*sources)[0].description, "SQLite3");

    std::string out;
    ASSERT_EQ(DbConnect(0, "DSN=KW6 Database;UID=?;PWD=?", out, false, true), 0)
        << ::testing::PrintToString(BoxTexts());
    // Finding the text at position 0 makes this a test of how the string begins; the semicolon
    // also rules out a longer name.
    EXPECT_EQ(out.rfind("DSN=KW6 Database;", 0), 0u) << out;
    // The file's absolute path must not appear in the returned text, because the name already
    // implies it.
    EXPECT_EQ(out.find("Database=/"), std::string::npos) << out;
    // No table has been made yet, so connecting alone must have created the file.
    const std::filesystem::path file = noSetup_.Home().Path() / "KW6.DB";
    EXPECT_TRUE(std::filesystem::exists(file));
    OdbcSession& session = *GetOdbcSession();
    ASSERT_TRUE(session.LoadTypeInfo());
    ImexColumnList columns = {odbctest::Column(1, "Name", imex_value_classes::Text, 20)};
    ASSERT_TRUE(session.PushStatement());
    ASSERT_TRUE(session.CreateTable("Kept", columns));
    ASSERT_TRUE(session.Commit());
    EXPECT_TRUE(session.PopStatement());
    EXPECT_EQ(session.TableExists("Kept"), TableState::Exists);
    EXPECT_TRUE(session.Commit());
    // Disconnecting first means that the table found after browsing was read from the file and not
    // from a connection still open.
    EXPECT_TRUE(DbDisconnect(true));

    // Browsing reaches it the same way.
    ASSERT_EQ(DbBrowseConnect(0, "DSN=KW6 Database", out), 0) << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(out.rfind("DSN=KW6 Database", 0), 0u) << out;
    EXPECT_EQ(session.TableExists("Kept"), TableState::Exists);
    EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(OdbcTest, ASourceTheDriverManagerKnowsIsListedWithTheDefaultOne)
{
    OpenOdbcSession();
    const auto sources = DbDataSources();
    ASSERT_TRUE(sources);
    // The machine may list further sources, so only the two ends are fixed: the known source
    // first, the default one last.
    ASSERT_GE(sources->size(), 2u);
    EXPECT_EQ(sources->front().name, "Plans");
    EXPECT_EQ(sources->back().name, "KW6 Database");
}

}  // namespace
