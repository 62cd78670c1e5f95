// Database Connection Parameters, reached by its menu command and operated as a user would,
// on the tests' SQLite data source.
#include "imex_fields_fixture.h"
#include "no_odbc_setup.h"
#include "scripted_odbc.h"

#include "database/connection_dialog.h"
#include "database/imex_dialog_commands.h"
#include "database/login_dialog.h"
#include "platform/classlib/list_box.h"

#include <algorithm>

namespace {

using namespace imexfieldstest;
namespace ids = connection_dialog_ids;

// Each test here sets up connection 1 in the settings, queues user actions as steps of a
// UserScript and starts it, then runs the menu command. The command returns after the dialog has
// closed, so the steps work on the live dialog from inside that call. What a step reads goes into
// locals captured by reference, and most checks on those wait until the command is back. The
// helpers look controls up in the active window, so a step acts on whichever dialog is in front.
// Settings are held by reference, so the final checks see what closing the dialog wrote or left
// alone.
class ConnectionDialogTest : public ImexFieldsDialogTest {
protected:
    // The lookup is made anew at each call, so the same helper serves the login dialog when that
    // one is in front. It finds nothing useful once the dialog has closed, so call it from script
    // steps.
    static win::HWND Control(uint16_t id) { return win::GetDlgItem(win::GetActiveWindow(), int16_t(id)); }
    static void ClickControl(uint16_t id)
    {
        win::RECT rect{};
        win::GetWindowRect(Control(id), &rect);
        // The click goes to a screen point, the middle of the control, not to the control itself:
        // edges at 100 and 180 give x = 140.
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    static std::string TextOf(uint16_t id)
    {
        // Text beyond 255 characters is cut, as the last byte is kept for the terminator.
        char text[256] = {};
        win::GetWindowText(Control(id), text, int16_t(sizeof text));
        return text;
    }
    static std::vector<std::string> ParameterLines()
    {
        std::vector<std::string> lines;
        // The cast gives null when the handle is not a list box; the empty result then fails the
        // caller's comparison instead of crashing the run.
        auto* list = dynamic_cast<BaseListBox*>(::Window::FromHandle(Control(ids::Parameters)));
        if (!list)
            return lines;
        for (int16_t i = 0; i < list->GetCount(); ++i)
            lines.push_back(list->GetString(i));
        return lines;
    }
    // Types a value into the value box and accepts it.
    static void Enter(const std::string& value)
    {
        if (auto* box = dynamic_cast<ComboBox*>(::Window::FromHandle(Control(ids::Value))))
            box->SetText(value.c_str());
        // Accepting also moves on to the next row that asks for a value, which is why tests can
        // call Enter in successive steps without selecting a row.
        ClickControl(ids::Accept);
    }
    static std::vector<std::string> ValueChoices()
    {
        std::vector<std::string> choices;
        if (auto* box = dynamic_cast<ComboBox*>(::Window::FromHandle(Control(ids::Value))))
            for (int16_t i = 0; i < box->GetCount(); ++i)
                choices.push_back(box->GetString(i));
        return choices;
    }
    // Rows are compared item by item for the whole text, while message boxes are searched for it
    // anywhere inside. A secret embedded in a longer row value would therefore not be found.
    bool Mentions(const std::string& secret)
    {
        for (const ParameterRow& row : Settings().Connection(1).rows)
            if (std::find(row.begin(), row.end(), secret) != row.end())
                return true;
        for (const Box& box : boxes)
            if (box.text.find(secret) != std::string::npos)
                return true;
        return false;
    }

    // Outlives the session, which the fixture closes after the test.
    odbctest::ScriptedOdbc driver;
};

TEST_F(ConnectionDialogTest, FillsInTheLoginTestsAndSavesWithoutThePassword)
{
    ImexConnection& saved = Settings().Connection(1);
    saved.dataSourceName = "";
    // A row holds keyword, display name and value, in that order; "?" as the value means it is
    // still to be asked for.
    saved.rows = {{"UID", "Login ID", "?"}, {"PWD", "Password", "?"}};
    saved.prompt = 0;
    std::vector<std::string> before;
    std::vector<std::string> masked;
    std::string label;
    UserScript script;
    script.Then([&] {
        // The first data source is taken when none is named.
        EXPECT_EQ(TextOf(ids::DataSource).rfind("Plans=", 0), 0u) << TextOf(ids::DataSource);
        before = ParameterLines();
        label = TextOf(ids::ValueLabel);
        Enter("ann");
    });
    // No row is selected here: accepting the login has already brought up the password row.
    script.Then([&] { Enter("s3cret-pw"); });
    script.Then([&] {
        masked = ParameterLines();
        // One asterisk stands for each character, so the nine of "s3cret-pw" give nine, in the
        // value box as well as in the list.
        EXPECT_EQ(TextOf(ids::Value), "*********");
        ClickControl(ids::Test);
    });
    script.Then([&] {
        testsupport::SaveScreenPicture(temp_.Path(), "connection_dialog.png");
        // Looked at again after the Test, since connecting could have rewritten the rows.
        for (const std::string& line : ParameterLines())
            EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        ClickControl(win::IDOK);
    });
    script.Start();
    // The queued steps run during this call. It gives 1 when the dialog is closed with OK and 2
    // with Cancel.
    EXPECT_EQ(RunDatabaseCommand(database_commands::DefineConnection, frame.get()), 1);
    // Steps left over would mean the dialog closed early, and the strings collected above could
    // then be empty for that reason alone.
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";

    // The list ends with an empty line after the last row, so two rows give three lines.
    EXPECT_EQ(before, (std::vector<std::string>{"Login ID=?", "Password=?", ""}));
    EXPECT_EQ(label, "Login ID:") << "the first row asking for a value is shown";
    EXPECT_EQ(masked, (std::vector<std::string>{"Login ID=ann", "Password=*********", ""}));
    EXPECT_NE(std::find(BoxTexts().begin(), BoxTexts().end(), "Test Connect Successful."), BoxTexts().end());
    // The dialog shows "Plans=" followed by more text, but the part before the equals sign is what
    // gets saved.
    EXPECT_EQ(saved.dataSourceName, "Plans");
    EXPECT_FALSE(Mentions("s3cret-pw")) << "no password in the saved rows or in any message";
    EXPECT_FALSE(GetOdbcSession()->IsConnected()) << "closing the dialog disconnects";
}

TEST_F(ConnectionDialogTest, CancelKeepsTheSavedConnectionAndResetGivesTheDefaults)
{
    ImexConnection& saved = Settings().Connection(1);
    saved.dataSourceName = "Plans";
    // The leading asterisk marks an optional parameter. The row is there to show that Reset drops
    // rows which are not among the defaults.
    saved.rows = {{"UID", "Login ID", "bob"}, {"*ROLE", "Role", "admin"}};
    saved.prompt = 0;
    std::vector<std::string> afterReset;
    UserScript script;
    script.Then([&] { ClickControl(ids::Reset); });
    script.Then([&] {
        afterReset = ParameterLines();
        ClickControl(win::IDCANCEL);
    });
    script.Start();
    EXPECT_EQ(RunDatabaseCommand(database_commands::DefineConnection, frame.get()), 2);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(afterReset, (std::vector<std::string>{"Login ID=?", "Password=?", ""}));
    // Reset had already replaced both rows in the dialog, so finding them here shows that the
    // dialog edits a copy and that Cancel discards it.
    EXPECT_EQ(saved.rows, (ParameterRows{{"UID", "Login ID", "bob"}, {"*ROLE", "Role", "admin"}}));
}

TEST_F(ConnectionDialogTest, WithThePromptOnTheLoginRowsAskAtConnectionTime)
{
    ImexConnection& saved = Settings().Connection(1);
    saved.dataSourceName = "Plans";
    // The login rows start with real values and the third asks for one, so the test can tell rows
    // cleared by the prompt from a row that was open before.
    saved.rows = {{"UID", "Login ID", "bob"}, {"PWD", "Password", "pw"}, {"DATABASE", "Database", "?"}};
    saved.prompt = 0;
    std::vector<std::string> lines;
    std::string label;
    UserScript script;
    script.Then([&] { ClickControl(ids::Prompt); });
    script.Then([&] {
        lines = ParameterLines();
        label = TextOf(ids::ValueLabel);
        ClickControl(win::IDOK);
    });
    script.Start();
    EXPECT_EQ(RunDatabaseCommand(database_commands::DefineConnection, frame.get()), 1);
    EXPECT_TRUE(script.Finished());
    // Turning the prompt on put "?" in place of "bob" and "pw". All three rows now look alike, yet
    // the label checked next belongs to the third.
    EXPECT_EQ(lines, (std::vector<std::string>{"Login ID=?", "Password=?", "Database=?", ""}));
    EXPECT_EQ(label, "Database:") << "the login rows are not offered for a value";
    EXPECT_EQ(saved.prompt, 1);
}

TEST_F(ConnectionDialogTest, ATestThatNeedsMoreAsksForItAndTheNextTestBrowsesOnWithoutTheDsn)
{
    ImexConnection& saved = Settings().Connection(1);
    saved.dataSourceName = "Plans";
    saved.rows = {{"UID", "Login ID", "?"}, {"PWD", "Password", "?"}};
    saved.prompt = 0;
    // The direct connection is refused with state 28000, which makes the Test go on to browsing
    // for what the driver needs.
    driver.driverConnectError = odbctest::ScriptedError{SQL_SUCCESS, "28000", "login needed"};
    // One answer is used per browse. SQL_NEED_DATA makes the dialog show the attributes named in
    // the text and wait for another Test; SQL_SUCCESS ends the exchange with the completed string.
    driver.browseAnswers = {
        {SQL_NEED_DATA, "UID:Login ID=?;PWD:Password=?;*LANG:Language={English,Deutsch}", {}},
        {SQL_SUCCESS, "DSN=Plans;UID=ann;PWD=pw9;LANG=Deutsch", {}},
    };
    // The session has to exist on the scripted calls before the command runs, or the dialog's Test
    // would not reach this driver.
    OpenOdbcSession(driver.Calls());
    std::vector<std::string> asked;
    std::string label;
    std::vector<std::string> choices;
    std::vector<std::string> filled;
    UserScript script;
    script.Then([&] { ClickControl(ids::Test); });
    script.Then([&] {
        testsupport::SaveScreenPicture(temp_.Path(), "connection_dialog_browse.png");
        asked = ParameterLines();
        label = TextOf(ids::ValueLabel);
        Enter("ann");
    });
    script.Then([&] { Enter("pw9"); });
    script.Then([&] {
        // Accepting the password has brought up the language row, so the box now offers the
        // choices from the braces in the first answer.
        choices = ValueChoices();
        Enter("Deutsch");
    });
    script.Then([&] {
        filled = ParameterLines();
        ClickControl(ids::Test);
    });
    script.Then([&] { ClickControl(win::IDOK); });
    script.Start();
    EXPECT_EQ(RunDatabaseCommand(database_commands::DefineConnection, frame.get()), 1);
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";

    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Fill in requested connection parameter values.", "Test Connect Successful."}));
    // The asterisk of the keyword "*LANG" is carried over to the display name, and the choices are
    // not shown in the list.
    EXPECT_EQ(asked, (std::vector<std::string>{"Login ID=?", "Password=?", "*Language=?", ""}));
    EXPECT_EQ(label, "Login ID:") << "the first row asking for a value is shown";
    EXPECT_EQ(choices, (std::vector<std::string>{"English", "Deutsch"}));
    EXPECT_EQ(filled, (std::vector<std::string>{"Login ID=ann", "Password=***", "*Language=Deutsch", ""}));
    // The first browse starts from the data source; the next goes on with what was filled in.
    EXPECT_EQ(driver.browsed, (std::vector<std::string>{"DSN=Plans;UID=?;PWD=?", "UID=ann;PWD=pw9;LANG=Deutsch"}));
    EXPECT_EQ(saved.dataSourceName, "Plans");
    EXPECT_FALSE(Mentions("pw9")) << "no password in the saved rows or in any message";
}

TEST_F(ConnectionDialogTest, WithNoSetupTheDefaultSourceIsOfferedAndConnects)
{
    // Must come before the command, because the dialog reads the data sources when it opens, and
    // must last to the end, where its folder is searched.
    odbctest::NoOdbcSetup noSetup;
    ImexConnection& saved = Settings().Connection(1);
    saved.dataSourceName = "";
    saved.rows = {{"UID", "Login ID", "?"}, {"PWD", "Password", "?"}};
    saved.prompt = 0;
    std::string source;
    UserScript script;
    script.Then([&] {
        source = TextOf(ids::DataSource);
        ClickControl(ids::Test);
    });
    script.Then([&] {
        testsupport::SaveScreenPicture(temp_.Path(), "connection_dialog_default_source.png");
        ClickControl(win::IDOK);
    });
    script.Start();
    EXPECT_EQ(RunDatabaseCommand(database_commands::DefineConnection, frame.get()), 1);
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
    EXPECT_EQ(source, "KW6 Database=SQLite3");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Test Connect Successful."});
    EXPECT_EQ(saved.dataSourceName, "KW6 Database");
    // The connection made by the Test created this database file in the temporary home folder.
    EXPECT_TRUE(std::filesystem::exists(noSetup.Home().Path() / "KW6.DB"));
}

TEST_F(ConnectionDialogTest, APromptedTestAsksForTheLoginOnceAndKeepsNoneOfIt)
{
    ImexConnection& saved = Settings().Connection(1);
    saved.dataSourceName = "Plans";
    saved.rows = {{"UID", "Login ID", "?"}, {"PWD", "Password", "?"}};
    // With the prompt on, the Test gets the login from a dialog of its own instead of from the
    // rows.
    saved.prompt = 1;
    int logins = 0;
    std::vector<std::string> lines;
    UserScript script;
    script.Then([&] { ClickControl(ids::Test); });
    script.Then([&] {
        // The login dialog, asked from the Test.
        ++logins;
        // The password field exists in the active window only if the login dialog has come up in
        // front of the connection dialog.
        EXPECT_TRUE(win::GetDlgItem(win::GetActiveWindow(), int16_t(login_dialog_ids::PasswordField)));
        // Typed text goes to the field that has the focus, so each field is clicked before typing.
        ClickControl(login_dialog_ids::LoginIdField);
        inject::TypeText("ann");
        ClickControl(login_dialog_ids::PasswordField);
        inject::TypeText("typed-pw5");
        ClickControl(win::IDOK);
    });
    script.Then([&] {
        lines = ParameterLines();
        ClickControl(win::IDOK);
    });
    script.Start();
    EXPECT_EQ(RunDatabaseCommand(database_commands::DefineConnection, frame.get()), 1);
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
    // The step counts itself; a second login dialog would have taken the next step, whose OK is
    // meant for the connection dialog.
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Test Connect Successful."});
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("typed-pw5"), std::string::npos) << line;
    EXPECT_FALSE(Mentions("typed-pw5")) << "no password in the saved rows or in any message";
    // The login was sent to the driver but not written back: the saved rows must not hold it
    // either.
    EXPECT_FALSE(Mentions("ann")) << "with the prompt on the login is asked for at every connection";
    EXPECT_EQ(saved.prompt, 1);
}

}  // namespace
