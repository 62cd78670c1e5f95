// The password dialogs: File Passwords sets a file's two passwords, Re-enter Password
// confirms a password typed, and Password for: asks for the password of a protected file.
// Only the first 9 characters of what is typed are taken. What is typed never goes anywhere
// but into the caller's String.
#pragma once

#include "core/string.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"

#include <cstdint>

namespace password_dialog_ids {
inline constexpr uint16_t FilePasswords = 1000;
inline constexpr uint16_t ReadWriteField = 1001;
inline constexpr uint16_t ReadOnlyField = 1002;
inline constexpr uint16_t PasswordPrompt = 6347;
inline constexpr uint16_t PromptField = 6348;
inline constexpr uint16_t ReenterPassword = 6349;
inline constexpr uint16_t ReenterField = 6350;
}  // namespace password_dialog_ids

// The characters of a typed password that are taken.
inline constexpr int16_t kTypedPasswordChars = 9;

class ReenterPasswordDialog final : public StandardDialog {
public:
    ReenterPasswordDialog(::Window* owner, ChangeNode* node, const char* password);
    long ButtonClick(const ControlEvt& event) override;

private:
    String password_;
    SingleLineEdit field_;
};

// Runs Re-enter Password; true when the text typed equals the password exactly (letter case
// counts). Otherwise, after Cancel too, says that the two do not match.
bool ConfirmPassword(::Window* owner, ChangeNode* node, const char* password);

class PasswordPromptDialog final : public StandardDialog {
public:
    PasswordPromptDialog(::Window* owner, const char* path, String& typed);
    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;

private:
    String& typed_;
    SingleLineEdit field_;
};

// Asks for the password of the file at path (the caption names the file); true after OK with
// the text typed in typed.
bool AskPassword(::Window* owner, const char* path, String& typed);

class FilePasswordsDialog final : public StandardDialog {
public:
    FilePasswordsDialog(::Window* owner, ChangeNode* node, String& readWrite, String& readOnly);
    bool IsValidatedField(int16_t controlId) override;
    // A changed password is taken only once it was typed again identically.
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    // Whether a password was typed and confirmed into the field (it then holds what was typed,
    // which may be empty); a field left alone keeps the caller's String as it started.
    bool ReadWriteTyped() const { return readWriteTyped_; }
    bool ReadOnlyTyped() const { return readOnlyTyped_; }

private:
    String& readWrite_;
    String& readOnly_;
    SingleLineEdit readWriteField_;
    SingleLineEdit readOnlyField_;
    bool readWriteTyped_ = false;
    bool readOnlyTyped_ = false;
};

// The first characters of an edit's text that a password takes.
String TypedPassword(const Edit& field);

// Whether the company preferences file at path may be overwritten: a file that holds a
// password asks for it (Cancel or a wrong password refuses); one that cannot be read or holds
// none may be.
bool CheckCompanyPassword(::Window* owner, const char* path);
