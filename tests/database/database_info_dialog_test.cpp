// Database Information: the answers in words, and the dialog shown over a real connection.
#include "database/database_info_dialog.h"
#include "headless_dialog_fixture.h"
#include "support/user_script.h"

#include <string>

namespace {

namespace ids = database_info_ids;
using testsupport::UserScript;

// Checks Database Information in two stages. The table test feeds DatabaseInfoLines hand-made
// answers and looks at one resulting line per case. The dialog test gathers the answers from a
// connected session and reads the controls from a script step while Show is running. Both use the
// same zero-based numbering: line n appears in the control FirstText + n.
TEST(DatabaseInfoLines, NumbersAndAnswersInWords)
{
    struct Case {
        const char* what;
        DatabaseInfoAnswers answers;
        std::size_t line;
        const char* shown;
    };
    // Starts from default answers and changes one field, so a case depends on nothing but the
    // field it names.
    auto with = [](auto change) {
        DatabaseInfoAnswers answers;
        change(answers);
        return answers;
    };
    // The number after the answers is the index of the line to check. Codes without a word of
    // their own are shown with their number, such as "Unknown 5". For IEF just "Y" and "yes" mean
    // yes; "Yesterday" is other text and comes back in capitals.
    const Case cases[] = {
        {"no statement limit", with([](auto& a) { a.activeStatements = 0; }), 4, "No Limit"},
        {"a statement limit", with([](auto& a) { a.activeStatements = 3; }), 4, "3"},
        {"core conformance", with([](auto& a) { a.apiConformance = 0; }), 5, "Core"},
        {"level 2", with([](auto& a) { a.apiConformance = 2; }), 5, "Level 2"},
        {"an unknown level", with([](auto& a) { a.apiConformance = 5; }), 5, "Unknown 5"},
        {"SAG yes", with([](auto& a) { a.sagCliConformance = 1; }), 6, "Yes"},
        {"SAG past yes", with([](auto& a) { a.sagCliConformance = 2; }), 6, "Yes 2"},
        {"extended grammar", with([](auto& a) { a.sqlConformance = 2; }), 7, "Extended"},
        {"partial transactions", with([](auto& a) { a.transactionCapable = 1; }), 8, "Partial support"},
        {"transactions past full", with([](auto& a) { a.transactionCapable = 4; }), 8, "Unknown 4"},
        {"IEF Y", with([](auto& a) { a.integrityEnhancement = "Y"; }), 9, "Yes"},
        {"IEF yes", with([](auto& a) { a.integrityEnhancement = "yes"; }), 9, "Yes"},
        {"IEF empty", with([](auto& a) { a.integrityEnhancement = ""; }), 9, "No"},
        {"IEF N", with([](auto& a) { a.integrityEnhancement = "N"; }), 9, "No"},
        {"IEF other", with([](auto& a) { a.integrityEnhancement = "Partial"; }), 9, "PARTIAL"},
        {"IEF longer than yes", with([](auto& a) { a.integrityEnhancement = "Yesterday"; }), 9, "YESTERDAY"},
        {"a name as answered", with([](auto& a) { a.dbmsName = "SQLite"; }), 2, "SQLite"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseInfoLines(c.answers)[c.line], c.shown) << c.what;
}

using DatabaseInfoDialogTest = odbctest::HeadlessDialogTest;

TEST_F(DatabaseInfoDialogTest, ShowsTheConnectedSourcesAnswers)
{
    OdbcSession& session = Connected();
    UserScript script;
    script.Then([&] {
        char caption[80] = {};
        win::GetWindowText(Dialog(), caption, int16_t(sizeof caption));
        EXPECT_STREQ(caption, "Database Information");
        EXPECT_EQ(TextOf(ids::FirstText + 2), "SQLite");
        std::string version;
        session.OdbcVersion(version);
        // The version depends on the installed ODBC, so it is compared with the session's own
        // answer, not a fixed text.
        EXPECT_EQ(TextOf(ids::FirstText), version);
        EXPECT_EQ(TextOf(ids::FirstText + 9), "No");  // SQLite's driver has no integrity enhancement
        testsupport::SaveScreenPicture(temp_.Path(), "database_info_dialog.png");
        ClickControl(win::IDOK);
    });
    // Started before Show, which does not return until the step has clicked OK.
    script.Start();
    DatabaseInfoDialog dialog(frame.get(), DatabaseInfoAnswersOf(session));
    EXPECT_EQ(dialog.Show(), win::IDOK);
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
}

}  // namespace
