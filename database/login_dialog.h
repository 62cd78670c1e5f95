// Prompt for Login ID and Password: asks for both at connection time when the connection's
// prompt flag is set. What is typed goes only into the caller's two texts.
#pragma once

#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"

#include <cstdint>
#include <string>

namespace login_dialog_ids {
inline constexpr uint16_t Dialog = 6312;
inline constexpr uint16_t LoginIdField = 6313;
inline constexpr uint16_t PasswordField = 6314;
}  // namespace login_dialog_ids

class LoginDialog final : public StandardDialog {
public:
    // Runs the dialog modally; OK fills both texts and ends it, Cancel and Escape end it with
    // both texts left as they were.
    LoginDialog(::Window* owner, std::string& loginId, std::string& password);
    long ButtonClick(const ControlEvt& event) override;

private:
    std::string& loginId_;
    std::string& password_;
    SingleLineEdit loginField_;
    SingleLineEdit passwordField_;
};
