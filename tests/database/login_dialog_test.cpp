// The Prompt for Login ID and Password dialog on the headless screen, operated as a user
// would, and connecting with saved settings whose prompt flag asks for the login.
#include "database/connection_string.h"
#include "database/login_dialog.h"
#include "draw/brush_table.h"
#include "frame/services/frame_services.h"
#include "headless_dialog_fixture.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/input_injection.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/dialog_test_helpers.h"
#include "support/user_script.h"

#include <memory>
#include <string>

namespace {

namespace inject = win::user::inject;
namespace ids = login_dialog_ids;
using testsupport::UserScript;

class LoginDialogTest : public odbctest::HeadlessDialogTest {
protected:
    // Saved settings whose prompt flag asks for the login, with a session to connect in.
    ImexConnection PromptingConnection()
    {
        // The session has to be open before connecting; the tests ask it afterwards whether it is
        // connected.
        OpenOdbcSession();
        ImexConnection saved;
        saved.prompt = 1;
        saved.dataSourceName = "Plans";
        // The third text of a row is its value, the one checked later as rows[0][2].
        saved.rows = {{"UID", "Login ID", "stored"}, {"PWD", "Password", "?"}};
        return saved;
    }
};

TEST_F(LoginDialogTest, AsksOnceForBothAndConnectsWithWhatWasTyped)
{
    ImexConnection saved = PromptingConnection();

    int dialogs = 0;
    UserScript script;
    // The steps are only queued here. They run while the connecting call below is held up by the
    // modal dialog, so the script must be started before that call.
    script.Then([&] {
        ++dialogs;
        char caption[80] = {};
        win::GetWindowText(Dialog(), caption, int16_t(sizeof caption));
        EXPECT_STREQ(caption, "Prompt for Login ID and Password");
        EXPECT_EQ(win::GetFocus(), Control(ids::LoginIdField)) << "the focus starts in the login id";
        // This types into whatever has the focus, so it reaches the login id only because the
        // focus starts there. The password goes to its field by id.
        inject::TypeText("ann");
        TypeInto(ids::PasswordField, "hidden-pw");
    });
    script.Then([&] {
        testsupport::SaveScreenPicture(temp_.Path(), "login_dialog.png");
        // The lengths show that each text landed in its own field: "ann" has 3 characters and
        // "hidden-pw" 9.
        EXPECT_EQ(win::GetWindowTextLength(Control(ids::LoginIdField)), 3);
        EXPECT_EQ(win::GetWindowTextLength(Control(ids::PasswordField)), 9);
        ClickControl(win::IDOK);
    });
    script.Start();
    std::string login;
    EXPECT_TRUE(ConnectWithSettings(saved, frame->Handle(), login, DialogLoginPrompt()));
    // A dialog that never appeared would leave steps over.
    EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(login, "ann");
    EXPECT_EQ(saved.rows[0][2], "stored") << "the typed login is sent, not stored";
    EXPECT_TRUE(GetOdbcSession()->IsConnected());
    // No message box shown on the way may repeat the password.
    for (const odbctest::ShownBox& box : boxes())
        EXPECT_EQ(box.text.find("hidden-pw"), std::string::npos);
}

TEST_F(LoginDialogTest, IsModalAndCancelOrEscapeEndItWithoutConnecting)
{
    ImexConnection saved = PromptingConnection();
    // Both ways out run on the same saved settings and session, so the first must not leave a
    // connection behind for the second.
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        // It starts as true, so the check for false below also proves that the step ran while the
        // dialog was open.
        bool ownerEnabled = true;
        UserScript script;
        script.Then([&] {
            ownerEnabled = win::IsWindowEnabled(frame->Handle()) != 0;
            ASSERT_NE(Control(win::IDCANCEL), 0) << "the dialog has a Cancel button";
            inject::TypeText("ann");
            if (byEscape)
                inject::PressKey(win::VK_ESCAPE);
            else
                ClickControl(win::IDCANCEL);
        });
        script.Start();
        // The login is filled beforehand, yet the prompt flag still makes the dialog appear.
        std::string login = "before";
        EXPECT_FALSE(ConnectWithSettings(saved, frame->Handle(), login, DialogLoginPrompt()));
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        EXPECT_FALSE(ownerEnabled) << "the window it was asked from waits for the answer";
        // The owner must be enabled again after a cancel too, or the main window would stay dead
        // to input.
        EXPECT_TRUE(win::IsWindowEnabled(frame->Handle()));
        EXPECT_FALSE(GetOdbcSession()->IsConnected());
        EXPECT_TRUE(boxes().empty()) << "a login the user cancelled is no failed connection";
    }
}

TEST_F(LoginDialogTest, AskedFromAWindowNotShownYetItWaitsOnTheShownOneThatOwnsIt)
{
    // A dialog that connects while it is being built asks before it is shown.
    const win::HWND building = win::CreateWindow("STATIC", "Access Fields", win::WS_POPUP | win::WS_CAPTION, 10, 10,
                                                 200, 100, frame->Handle(), 0, 0, nullptr);
    // The window was made without the visible style and with the frame as its owner. The prompt
    // therefore has to disable the frame, the window the user can see.
    ASSERT_NE(building, 0);
    bool frameEnabled = true;
    UserScript script;
    script.Then([&] {
        // The state is read inside the step, since the frame is enabled again once the prompt
        // returns.
        frameEnabled = win::IsWindowEnabled(frame->Handle()) != 0;
        ClickControl(win::IDOK);
    });
    script.Start();
    std::string login;
    std::string password;
    // The prompt is called directly, so no connection is attempted and its result tells only that
    // OK was chosen.
    EXPECT_TRUE(DialogLoginPrompt()(building, login, password));
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(frameEnabled) << "the prompt is modal on the main window";
    EXPECT_TRUE(win::IsWindowEnabled(frame->Handle()));
    // The hidden owner is the test's own window and is destroyed only after the prompt has
    // finished with it.
    win::DestroyWindow(building);
}

TEST_F(LoginDialogTest, TakesLongTextsWhole)
{
    std::string login;
    std::string password;
    UserScript script;
    script.Then([&] {
        // Two different letters are used, so swapped fields would show up as well as texts cut
        // short of 200 characters.
        TypeInto(ids::LoginIdField, std::string(200, 'l'));
        TypeInto(ids::PasswordField, std::string(200, 'p'));
        ClickControl(win::IDOK);
    });
    script.Start();
    EXPECT_TRUE(DialogLoginPrompt()(frame->Handle(), login, password));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(login, std::string(200, 'l'));
    EXPECT_EQ(password, std::string(200, 'p'));
}

}  // namespace
