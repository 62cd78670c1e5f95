// Database Connection Parameters, reached by its menu command and operated as a user would,
// on the tests' SQLite data source.
#include "imex_fields_fixture.h"

#include "database/connection_dialog.h"
#include "database/imex_dialog_commands.h"
#include "platform/classlib/list_box.h"

#include <algorithm>

namespace {

using namespace imexfieldstest;
namespace ids = connection_dialog_ids;

class ConnectionDialogTest : public ImexFieldsDialogTest {
protected:
    static win::HWND Control(uint16_t id) { return win::GetDlgItem(win::GetActiveWindow(), int16_t(id)); }
    static void ClickControl(uint16_t id)
    {
        win::RECT rect{};
        win::GetWindowRect(Control(id), &rect);
        inject::Click(int16_t((rect.left + rect.right) / 2), int16_t((rect.top + rect.bottom) / 2));
    }
    static std::string TextOf(uint16_t id)
    {
        char text[256] = {};
        win::GetWindowText(Control(id), text, int16_t(sizeof text));
        return text;
    }
    static std::vector<std::string> ParameterLines()
    {
        std::vector<std::string> lines;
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
        ClickControl(ids::Accept);
    }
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
};

TEST_F(ConnectionDialogTest, FillsInTheLoginTestsAndSavesWithoutThePassword)
{
    ImexConnection& saved = Settings().Connection(1);
    saved.dataSourceName = "";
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
    script.Then([&] { Enter("s3cret-pw"); });
    script.Then([&] {
        masked = ParameterLines();
        EXPECT_EQ(TextOf(ids::Value), "*********");
        ClickControl(ids::Test);
    });
    script.Then([&] {
        testsupport::SaveScreenPicture(temp_.Path(), "connection_dialog.png");
        for (const std::string& line : ParameterLines())
            EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        ClickControl(win::IDOK);
    });
    script.Start();
    EXPECT_EQ(RunDatabaseCommand(database_commands::DefineConnection, frame.get()), 1);
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";

    EXPECT_EQ(before, (std::vector<std::string>{"Login ID=?", "Password=?", ""}));
    EXPECT_EQ(label, "Login ID:") << "the first row asking for a value is shown";
    EXPECT_EQ(masked, (std::vector<std::string>{"Login ID=ann", "Password=*********", ""}));
    EXPECT_NE(std::find(BoxTexts().begin(), BoxTexts().end(), "Test Connect Successful."), BoxTexts().end());
    EXPECT_EQ(saved.dataSourceName, "Plans");
    EXPECT_FALSE(Mentions("s3cret-pw")) << "no password in the saved rows or in any message";
    EXPECT_FALSE(GetOdbcSession()->IsConnected()) << "closing the dialog disconnects";
}

TEST_F(ConnectionDialogTest, CancelKeepsTheSavedConnectionAndResetGivesTheDefaults)
{
    ImexConnection& saved = Settings().Connection(1);
    saved.dataSourceName = "Plans";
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
    EXPECT_EQ(saved.rows, (ParameterRows{{"UID", "Login ID", "bob"}, {"*ROLE", "Role", "admin"}}));
}

TEST_F(ConnectionDialogTest, WithThePromptOnTheLoginRowsAskAtConnectionTime)
{
    ImexConnection& saved = Settings().Connection(1);
    saved.dataSourceName = "Plans";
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
    EXPECT_EQ(lines, (std::vector<std::string>{"Login ID=?", "Password=?", "Database=?", ""}));
    EXPECT_EQ(label, "Database:") << "the login rows are not offered for a value";
    EXPECT_EQ(saved.prompt, 1);
}

}  // namespace
