// Connection strings built from the connection settings, driver texts read back into
// parameters, and connecting with the saved settings through the SQLite3 driver.
#include "database/connection_string.h"
#include "odbc_fixture.h"

#include <filesystem>
#include <string>

namespace {

using odbctest::OdbcTest;

// Checks the two directions of a connection text. BuildConnectString turns rows into KEY=value
// pairs joined by semicolons, and ParseConnectResult turns a driver's answer into rows again,
// replacing the working rows while a separate dialog copy keeps what earlier answers taught it. A
// row is a list of strings: keyword, display name, value, then choices. A value of "?" is still
// unknown, and an asterisk before the keyword marks an optional parameter. These tests need no
// connection; those built on OdbcTest pass the same settings to ConnectWithSettings, with the
// session opened first except where its absence is the point.
ImexConnection Connection(const char* dataSource, ParameterRows rows, bool prompt = false)
{
    ImexConnection connection;
    connection.prompt = prompt ? 1 : 0;
    connection.dataSourceName = dataSource;
    connection.rows = std::move(rows);
    return connection;
}

ParameterRows DefaultRows() { return {{"UID", "Login ID", "?"}, {"PWD", "Password", "?"}}; }

// A login prompt that counts how often it was asked.
struct CountingPrompt {
    int asked = 0;
    std::string login = "ann";
    std::string password = "s3cret";
    LoginPrompt Prompt()
    {
        // The callback keeps a pointer to this object, so the object must outlive it. Callbacks
        // from several Prompt() calls add to the same count.
        return [this](win::HWND, std::string& typedLogin, std::string& typedPassword) {
            ++asked;
            typedLogin = login;
            typedPassword = password;
            // True means the user accepted the login; false would cancel the connection.
            return true;
        };
    }
};

TEST(BuildConnectString, MandatoryRowsAreAlwaysSent)
{
    std::string login;
    CountingPrompt prompt;
    // The third argument decides whether a named data source leads the text. Unknown mandatory
    // values go out as a literal "?", not left out.
    EXPECT_EQ(BuildConnectString(Connection("Sales", DefaultRows()), 0, true, login, prompt.Prompt()),
              "DSN=Sales;UID=?;PWD=?");
    // The login handed back is the value of the UID row just as it stands, even when that is "?".
    EXPECT_EQ(login, "?");
    EXPECT_EQ(prompt.asked, 0);
    // The same settings without the data source part, the form used to continue a browse.
    EXPECT_EQ(BuildConnectString(Connection("Sales", DefaultRows()), 0, false, login, prompt.Prompt()), "UID=?;PWD=?");
    EXPECT_EQ(BuildConnectString(Connection("", DefaultRows()), 0, true, login, prompt.Prompt()), "UID=?;PWD=?");
    EXPECT_EQ(BuildConnectString(Connection("", {}), 0, true, login, prompt.Prompt()), "");
}

TEST(BuildConnectString, OptionalRowsOnlyWithAValue)
{
    struct Case {
        const char* value;
        const char* sent;
    };
    // A value that merely starts with "?" counts as none, so "?x" drops the row just like "?" and
    // the empty text. With "X" the row is sent, without its asterisk.
    const Case cases[] = {{"?", "DSN=Sales;UID=bob"}, {"", "DSN=Sales;UID=bob"}, {"?x", "DSN=Sales;UID=bob"},
                          {"X", "DSN=Sales;UID=bob;APP=X"}};
    for (const Case& c : cases) {
        std::string login;
        const ImexConnection connection = Connection("Sales", {{"UID", "Login ID", "bob"}, {"*APP", "Application", c.value}});
        EXPECT_EQ(BuildConnectString(connection, 0, true, login, nullptr), c.sent) << c.value;
        EXPECT_EQ(login, "bob");
    }
}

TEST(BuildConnectString, PromptAsksOnceAndSendsWhatWasTyped)
{
    CountingPrompt prompt;
    std::string login;
    const ImexConnection connection =
        Connection("Sales", {{"UID", "Login ID", "stored"}, {"DB", "", "plans"}, {"PWD", "Password", "old"}}, true);
    // One question fills both login rows, and each answer is sent in its own row's place, so DB
    // stays between them.
    EXPECT_EQ(BuildConnectString(connection, 0, true, login, prompt.Prompt()), "DSN=Sales;UID=ann;DB=plans;PWD=s3cret");
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_EQ(login, "ann");
    // Only the text sent holds them: the stored values stay.
    EXPECT_EQ(connection.rows[0][2], "stored");
    EXPECT_EQ(connection.rows[2][2], "old");
}

TEST(BuildConnectString, APromptTheUserCancelledSendsNothing)
{
    std::string login = "before";
    bool cancelled = false;
    const ImexConnection connection = Connection("Sales", {{"UID", "Login ID", "stored"}, {"PWD", "Password", "old"}}, true);
    // The callback writes a login before refusing, to show that half-typed text is not passed on.
    const LoginPrompt cancelling = [](win::HWND, std::string& typedLogin, std::string&) {
        typedLogin = "half-typed";
        return false;
    };
    EXPECT_EQ(BuildConnectString(connection, 0, true, login, cancelling, &cancelled), "");
    EXPECT_TRUE(cancelled);
    // Neither "half-typed" nor the earlier "before" survives: cancelling empties the login.
    EXPECT_EQ(login, "");
    CountingPrompt answering;
    EXPECT_NE(BuildConnectString(connection, 0, true, login, answering.Prompt(), &cancelled), "");
    // The flag was still true from the cancelled call, so a successful one has to clear it.
    EXPECT_FALSE(cancelled);
}

TEST(BuildConnectString, NoValueAddsAttributesOfItsOwn)
{
    struct Case {
        const char* password;
        const char* sent;
    };
    // A value with a semicolon, a brace or outer blanks is put in braces, and a closing brace
    // inside is doubled: x}y becomes {x}}y}. Unbraced, the first password would add a DRIVER
    // attribute.
    const Case cases[] = {
        {"a;DRIVER=Other", "UID=ann;PWD={a;DRIVER=Other}"},
        {"x}y", "UID=ann;PWD={x}}y}"},
        {"{z}", "UID=ann;PWD={{z}}}"},
        {" padded ", "UID=ann;PWD={ padded }"},
        {"plain", "UID=ann;PWD=plain"},
    };
    for (const Case& c : cases) {
        std::string login;
        const ImexConnection connection = Connection("", {{"UID", "", "ann"}, {"PWD", "", c.password}});
        EXPECT_EQ(BuildConnectString(connection, 0, true, login, nullptr), c.sent) << c.password;
    }
    // A keyword that would split the text is left out.
    std::string login;
    // Keywords cannot be put in braces as values can, so the rows "A;B" and "C=D" are dropped and
    // the third is still sent.
    const ImexConnection odd = Connection("", {{"A;B", "", "1"}, {"C=D", "", "2"}, {"E", "", "3"}});
    EXPECT_EQ(BuildConnectString(odd, 0, true, login, nullptr), "E=3");
}

TEST(FindUserAndPasswordRows, FirstOfEachAndUidIsNeverThePassword)
{
    int16_t user = 0;
    int16_t password = 0;
    // Keywords match by what they contain. "PWDUID" holds both names but counts as the user row,
    // which makes it the first, at 1; the password is then "PWD" at 3, ahead of "PWD2".
    EXPECT_TRUE(FindUserAndPasswordRows(Connection("", {{"X"}, {"PWDUID", "", ""}, {"UID"}, {"PWD"}, {"PWD2"}}), user,
                                        password));
    EXPECT_EQ(user, 1);
    EXPECT_EQ(password, 3);
    EXPECT_FALSE(FindUserAndPasswordRows(Connection("", {{"DB", "", "x"}}), user, password));
    // A row that is not found gives -1, replacing the index left by the call before.
    EXPECT_EQ(user, -1);
    EXPECT_EQ(password, -1);
}

TEST(ParseConnectResult, BrowseResultWithChoicesPromptsAndDisplayNames)
{
    ImexConnection working = Connection("Old", {}, false);
    ParameterRows copy = DefaultRows();
    // Each attribute reads keyword, optional colon and display name, then the value. The copy
    // starts with the two login rows, so two keywords are new to it.
    ParseConnectResult("UID:Login ID=?;PWD:Password=?;*ROLE:Role={a,b};SERVER=", ConnectTextKind::BrowseResult, copy,
                       working);
    ASSERT_EQ(working.rows.size(), 4u);
    EXPECT_EQ(working.rows[0], (ParameterRow{"UID", "Login ID", "?"}));
    EXPECT_EQ(working.rows[1], (ParameterRow{"PWD", "Password", "?"}));
    // In a browse result, braces list choices: the value becomes "?" and the choices follow from
    // index 3 on.
    EXPECT_EQ(working.rows[2], (ParameterRow{"*ROLE", "Role", "?", "a", "b"}));
    EXPECT_EQ(working.rows[3], (ParameterRow{"SERVER", "", ""}));
    EXPECT_EQ(working.dataSourceName, "Old") << "no DSN in the text: the name stays";
    // The dialog copy learnt the new keywords and the choices.
    ASSERT_EQ(copy.size(), 4u);
    // The copy stores an unknown value as empty text where the working row has "?".
    EXPECT_EQ(copy[2], (ParameterRow{"*ROLE", "Role", "", "a", "b"}));
    EXPECT_EQ(copy[3][0], "SERVER");

    // A later step that names the optional keyword finds the row the first step added, and
    // takes its display name and choices.
    ParseConnectResult("DSN=Sales;ROLE=a", ConnectTextKind::BrowseResult, copy, working);
    EXPECT_EQ(working.dataSourceName, "Sales");
    // The working rows are rebuilt from each text, so four shrink to one, while the copy keeps all
    // four; ROLE is recognised as its "*ROLE".
    ASSERT_EQ(working.rows.size(), 1u);
    EXPECT_EQ(working.rows[0], (ParameterRow{"ROLE", "Role", "a", "a", "b"}));
    EXPECT_EQ(copy.size(), 4u);
}

TEST(ParseConnectResult, PromptKeepsNoLoginValues)
{
    ImexConnection working = Connection("", {}, true);
    ParameterRows copy;
    ParseConnectResult("DSN=Sales;UID=ann;PWD=secret;USERX=kept;DATABASE=plans", ConnectTextKind::Completed, copy,
                       working);
    EXPECT_EQ(working.dataSourceName, "Sales");
    // Five attributes make four rows, since DSN goes to the data source name.
    ASSERT_EQ(working.rows.size(), 4u);
    EXPECT_EQ(working.rows[0][2], "?");
    EXPECT_EQ(working.rows[1][2], "?");
    // "USERX" is not taken for a login keyword, so its value is kept even with the prompt on.
    EXPECT_EQ(working.rows[2][2], "kept");
    EXPECT_EQ(working.rows[3][2], "plans");
    EXPECT_EQ(working.prompt, 1);
}

TEST(ParseConnectResult, ACompletedStringsBracedValuesAreValuesAndItsPasswordsStayOut)
{
    struct Case {
        const char* text;
        const char* dataSource;
        std::vector<ParameterRow> rows;
    };
    // In a completed string, braces quote a value: a semicolon inside does not end it, and {a}}b}
    // reads as a}b. With the prompt off the login is kept, but a password becomes "?", also under
    // a keyword that merely contains PWD. An empty password stays empty.
    const Case cases[] = {
        {"DRIVER={SQLite3 ODBC};DATABASE={/a;b/c.db}",
         "Old",
         {{"DRIVER", "", "SQLite3 ODBC"}, {"DATABASE", "", "/a;b/c.db"}}},
        {"DSN={My;Source};X={a}}b};Y=1", "My;Source", {{"X", "", "a}b"}, {"Y", "", "1"}}},
        {"DSN=Sales;UID=ann;PWD=secret;ENCRYPTPWD={s;e}}c};Z=2",
         "Sales",
         {{"UID", "", "ann"}, {"PWD", "", "?"}, {"ENCRYPTPWD", "", "?"}, {"Z", "", "2"}}},
        {"DSN=Sales;UID=ann;pwd=;Z=3", "Sales", {{"UID", "", "ann"}, {"pwd", "", ""}, {"Z", "", "3"}}},
    };
    for (const Case& c : cases) {
        ImexConnection working = Connection("Old", {}, false);
        ParameterRows copy;
        ParseConnectResult(c.text, ConnectTextKind::Completed, copy, working);
        EXPECT_EQ(working.dataSourceName, c.dataSource) << c.text;
        EXPECT_EQ(working.rows, c.rows) << c.text;
        // The dialog copy is a second place where a password could be kept, so each of its items
        // is searched as well.
        for (const ParameterRow& row : copy)
            for (const std::string& item : row)
                EXPECT_EQ(item.find("sec"), std::string::npos) << c.text;
    }
}

TEST(ParseConnectResult, NeverFailsOnOddTexts)
{
    const char* texts[] = {"", ";;;", "NOEQUALS", "A:", "A:name", "DSN", "DSN={x;y}", "DSN:Data source={a,b};UID=u",
                           "K={unclosed", "=v;", ":=;"};
    for (ConnectTextKind kind : {ConnectTextKind::Completed, ConnectTextKind::BrowseResult}) {
        for (const char* text : texts) {
            ImexConnection working = Connection("Keep", {{"UID", "", "u"}});
            ParameterRows copy;
            ParseConnectResult(text, kind, copy, working);
            for (const ParameterRow& row : working.rows)
                EXPECT_GE(row.size(), 3u) << text;
        }
    }
    ImexConnection working = Connection("Keep", {});
    ParameterRows copy;
    // A word without an equals sign becomes a row with that keyword, and the data source name is
    // left as it was.
    ParseConnectResult("NOEQUALS", ConnectTextKind::Completed, copy, working);
    ASSERT_EQ(working.rows.size(), 1u);
    EXPECT_EQ(working.rows[0][0], "NOEQUALS");
    EXPECT_EQ(working.dataSourceName, "Keep");
}

TEST(ParameterRows, LabelsAndListOperations)
{
    // The label is the display name with the asterisk kept, or the keyword when there is no
    // display name.
    EXPECT_EQ(ParameterLabel({"*APP", "Application", ""}), "*Application");
    EXPECT_EQ(ParameterLabel({"UID", "Login ID", "?"}), "Login ID");
    EXPECT_EQ(ParameterLabel({"*APP", "", ""}), "*APP");
    EXPECT_EQ(ParameterLabel({"DB"}), "DB");

    ParameterRows rows = {{"A"}, {"B"}, {"C"}};
    // The result is the index of the first new slot. Two slots at 1 move "B" from 1 to 3.
    EXPECT_EQ(InsertParameterSlots(rows, 1, 2), 1);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[1][0].empty());
    EXPECT_EQ(rows[3][0], "B");
    // A negative position, or one past the end as in the next call, appends: five rows give 5,
    // then six give 6.
    EXPECT_EQ(InsertParameterSlots(rows, -1, 1), 5);
    EXPECT_EQ(InsertParameterSlots(rows, 99, 1), 6);
    ASSERT_EQ(rows.size(), 7u);
    // A negative start counts back from the end, so -2 in seven rows means index 5.
    RemoveParameters(rows, -2, 2);  // the two at the end
    RemoveParameters(rows, 1, 2);   // the two inserted first
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], "B");
    // A start past the end removes nothing.
    RemoveParameters(rows, 5, 1);
    EXPECT_EQ(rows.size(), 3u);

    ParameterRows copy = CopyParameters(rows);
    // Changing the copy must not reach the original, so the strings themselves are copied.
    copy[0][0] = "Z";
    EXPECT_EQ(rows[0][0], "A");
    // The row is lengthened until index 4 exists, from one item to five. The later call with 1
    // finds that index present and does not shorten the row.
    AppendChoiceSlot(rows[0], 4);
    EXPECT_EQ(rows[0].size(), 5u);
    AppendChoiceSlot(rows[0], 1);
    EXPECT_EQ(rows[0].size(), 5u);
    FreeParameters(rows);
    EXPECT_TRUE(rows.empty());
    ParameterRows none;
    EXPECT_EQ(InsertParameterSlots(none, 3, 1), 0);
    EXPECT_EQ(none.size(), 1u);
}

TEST_F(OdbcTest, ConnectsWithTheSavedSettings)
{
    OpenOdbcSession();
    std::string login;
    // No callback is needed, because the prompt is off in these settings.
    ASSERT_TRUE(ConnectWithSettings(Connection("Plans", {{"UID", "Login ID", "ann"}, {"PWD", "Password", "pw"}}), 0,
                                    login, nullptr));
    EXPECT_EQ(login, "ann");
    EXPECT_TRUE(GetOdbcSession()->IsConnected());
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(DbDisconnect(true));
}

TEST_F(OdbcTest, FailedConnectionWithTheSavedSettingsSaysSoAndLeavesNone)
{
    // An ordinary file stands where the path needs a folder, so the driver cannot create the
    // database below it.
    const std::string blocker = temp_.Write("not-a-folder", "a file where a folder should be");
    struct Case {
        const char* what;
        ParameterRows rows;
    };
    const Case cases[] = {
        {"a driver that does not exist",
         {{"DRIVER", "", "NoSuchDriver"}, {"DATABASE", "", DatabasePath()}, {"PWD", "", "TopSecret9"}}},
        {"a database in a folder that cannot hold it",
         {{"DRIVER", "", "SQLite3"}, {"DATABASE", "", blocker + "/plans.db"}, {"PWD", "", "TopSecret9"}}},
    };
    OpenOdbcSession();
    for (const Case& c : cases) {
        // Each case counts its own boxes, so those of the case before must go first.
        ClearBoxes();
        std::string login;
        EXPECT_FALSE(ConnectWithSettings(Connection("", c.rows), 0, login, nullptr)) << c.what;
        EXPECT_FALSE(GetOdbcSession()->IsConnected()) << c.what;
        // Two boxes are expected: the driver's error, then the general advice. The assertion also
        // stops the test before the indexing below could run past the end.
        ASSERT_EQ(boxes().size(), 2u) << c.what;
        EXPECT_EQ(boxes()[0].text.rfind("ODBC Error State ", 0), 0u) << c.what << ": " << boxes()[0].text;
        EXPECT_EQ(boxes()[1].text, "Connect Failed, use connection dialog.") << c.what;
        for (const odbctest::ShownBox& box : boxes())
            EXPECT_EQ(box.text.find("TopSecret9"), std::string::npos) << "the password was shown: " << box.text;
    }
    EXPECT_FALSE(std::filesystem::exists(blocker + "/plans.db"));
}

TEST_F(OdbcTest, BeforeTheSessionExistsConnectingFails)
{
    std::string login;
    EXPECT_FALSE(ConnectWithSettings(Connection("Plans", DefaultRows()), 0, login, nullptr));
    // With no session there is no ODBC error to show, so the advice comes alone.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Connect Failed, use connection dialog.");
}

}  // namespace

namespace {

TEST(DialogRows, TheCopyForgetsUnknownValuesAndMergingReplacesByKeyword)
{
    const ParameterRows working = {
        {"UID", "Login ID", "?"}, {"PWD", "Password", "pw"}, {"ROLE", "Role", "?", "a", "b"}};
    // Only the "?" values are emptied; the known password and the choices after index 2 come
    // through unchanged.
    ParameterRows copy = CopyRowsForDialog(working);
    EXPECT_EQ(copy,
              (ParameterRows{{"UID", "Login ID", ""}, {"PWD", "Password", "pw"}, {"ROLE", "Role", "", "a", "b"}}));

    // A working row replaces the copy's row of its keyword in any case; a new keyword is added.
    MergeRowsIntoCopy({{"uid", "User", "ann"}, {"SERVER", "", "?"}, {"ROLE", "Role", "b"}}, copy);
    EXPECT_EQ(copy, (ParameterRows{
                        {"uid", "User", "ann"}, {"PWD", "Password", "pw"}, {"ROLE", "Role", "b"}, {"SERVER", "", ""}}));
}

}  // namespace
