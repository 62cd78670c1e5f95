#include "database/login_dialog.h"

#include "database/connection_string.h"
#include "platform/user/message_box.h"

namespace ids = login_dialog_ids;

namespace {

std::string FieldText(const Edit& field)
{
    std::string text = field.GetText();
    if (text.size() > kLoginFieldChars)
        text.resize(kLoginFieldChars);
    return text;
}

}  // namespace

LoginDialog::LoginDialog(::Window* owner, std::string& loginId, std::string& password)
    : StandardDialog(owner, ids::Dialog), loginId_(loginId), password_(password), loginField_(this, ids::LoginIdField),
      passwordField_(this, ids::PasswordField)
{
    loginField_.SetTextLimit(int16_t(kLoginFieldChars));
    passwordField_.SetTextLimit(int16_t(kLoginFieldChars));
    EnableHelp(true);
    loginField_.SetFocus();
}

long LoginDialog::ButtonClick(const ControlEvt& event)
{
    // Only OK ends the dialog: the login is needed to connect.
    if (event.GetControlID() == win::IDOK) {
        loginId_ = FieldText(loginField_);
        password_ = FieldText(passwordField_);
        EndDlg(win::IDOK);
    }
    return 0;
}

LoginPrompt DialogLoginPrompt()
{
    return [](win::HWND owner, std::string& loginId, std::string& password) {
        LoginDialog dialog(::Window::FromHandle(owner), loginId, password);
        dialog.Show();
    };
}
