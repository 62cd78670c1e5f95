#include "database/login_dialog.h"

#include "database/connection_string.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = login_dialog_ids;

LoginDialog::LoginDialog(::Window* owner, std::string& loginId, std::string& password)
    : StandardDialog(owner, ids::Dialog), loginId_(loginId), password_(password), loginField_(this, ids::LoginIdField),
      passwordField_(this, ids::PasswordField)
{
    EnableHelp(true);
    loginField_.SetFocus();
}

long LoginDialog::ButtonClick(const ControlEvt& event)
{
    if (event.GetControlID() == win::IDOK) {
        // Taken whole: a login cut short would fail with no word of why.
        loginId_ = loginField_.GetText();
        password_ = passwordField_.GetText();
        EndDlg(win::IDOK);
    } else if (event.GetControlID() == win::IDCANCEL) {
        EndDlg(win::IDCANCEL);
    }
    return 0;
}

namespace {

// The window the prompt waits on: the one it was asked from, or, while that one is still being
// built (not shown yet, as a dialog that connects while it starts), the nearest shown window
// that owns it, else the main window.
::Window* ShownOwner(win::HWND owner)
{
    for (win::HWND window = owner; window; window = win::GetWindow(window, win::GW_OWNER))
        if (win::IsWindowVisible(window))
            if (::Window* shown = ::Window::FromHandle(window))
                return shown;
    return ::Window::FromHandle(GetFrameServices().mainWindow);
}

}  // namespace

LoginPrompt DialogLoginPrompt()
{
    return [](win::HWND owner, std::string& loginId, std::string& password) {
        LoginDialog dialog(ShownOwner(owner), loginId, password);
        return dialog.Show() == win::IDOK;
    };
}
