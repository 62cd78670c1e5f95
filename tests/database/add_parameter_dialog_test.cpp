// Add Connection Parameter, operated as a user would.
#include "database/add_parameter_dialog.h"
#include "headless_dialog_fixture.h"
#include "support/user_script.h"

#include <string>

namespace {

namespace ids = add_parameter_ids;
using AddParameterDialogTest = odbctest::HeadlessDialogTest;
using testsupport::UserScript;

// Each case types both fields and presses one button, then compares the slot. Pressing OK without
// an identifier still ends with IDOK but leaves the slot empty, just as Cancel does.
TEST_F(AddParameterDialogTest, OkWithAnIdentifierFillsTheSlotAndNothingElseDoes)
{
    struct Case {
        const char* what;
        const char* identifier;
        const char* displayName;
        uint16_t button;
        int16_t ended;
        ParameterRow slot;
    };
    // A filled slot carries "?" as its third text, which the user does not type; {} stands for a
    // slot left untouched.
    const Case cases[] = {
        {"OK with both", "SERVER", "Server name", win::IDOK, win::IDOK, {"SERVER", "Server name", "?"}},
        {"OK without a display name", "*ROLE", "", win::IDOK, win::IDOK, {"*ROLE", "", "?"}},
        {"OK without an identifier", "", "Nameless", win::IDOK, win::IDOK, {}},
        {"Cancel", "PORT", "Port", win::IDCANCEL, win::IDCANCEL, {}},
    };
    for (const Case& c : cases) {
        // The empty slot lies between two filled ones, so a write to the wrong index would show in
        // a neighbour.
        ParameterRows rows = {{"UID", "Login ID", "?"}, {}, {"PWD", "Password", "?"}};
        UserScript script;
        script.Then([&] {
            // The identifier is typed without a click, so this focus decides where the text lands.
            EXPECT_EQ(win::GetFocus(), Control(ids::IdentifierField)) << "the focus starts in the identifier";
            win::user::inject::TypeText(c.identifier);
            TypeInto(ids::DisplayNameField, c.displayName);
        });
        script.Then([&] {
            // c refers into the array, so comparing addresses picks out the first case and the
            // picture is saved once.
            if (&c == &cases[0])
                testsupport::SaveScreenPicture(temp_.Path(), "add_connection_parameter_dialog.png");
            ClickControl(c.button);
        });
        script.Start();
        AddConnectionParameterDialog dialog(frame.get(), rows, 1);
        EXPECT_EQ(dialog.Show(), c.ended) << c.what;
        EXPECT_TRUE(script.Finished()) << c.what;
        EXPECT_EQ(rows[1], c.slot) << c.what;
        EXPECT_EQ(rows[0][0], "UID") << c.what;
        EXPECT_EQ(rows[2][0], "PWD") << c.what;
    }
}

}  // namespace
