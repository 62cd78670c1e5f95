/*
 * Runs the dialogs that set, confirm and ask for passwords, and the check made before a company
 * file is overwritten. Typed text is read through TypedPassword, so the same length limit applies
 * wherever passwords are entered or compared. FilePasswordsDialog sends a changed field through
 * ConfirmPassword before it writes the caller's String. CheckCompanyPassword reads the stored
 * password from the settings file, gets the user's through AskPassword and compares the two.
 */
#include "files/dialogs/password_dialogs.h"

#include "core/res_message.h"
#include "files/file_password.h"
#include "files/settings_file.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

#include <cstring>

namespace ids = password_dialog_ids;

namespace {

constexpr uint16_t kPasswordsDifferId = 6256;
constexpr int16_t kClosedWithOk = 1;
constexpr int16_t kClosedWithCancel = 0;

// Tells a validation set off by the Cancel button from others, so that leaving a dialog never
// depends on what its fields hold.
bool IsCancel(int16_t triggerKind, int16_t triggerControlId)
{
    return triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL;
}

}  // namespace

// Cuts the text to kTypedPasswordChars, so of eleven characters typed the first nine are kept.
// Shorter text, empty text included, comes back whole.
String TypedPassword(const Edit& field)
{
    std::string text = field.GetText();
    if (text.size() > std::size_t(kTypedPasswordChars))
        text.resize(std::size_t(kTypedPasswordChars));
    return String(text.c_str());
}

// ---- Re-enter Password ----

ReenterPasswordDialog::ReenterPasswordDialog(::Window* owner, ChangeNode* node, const char* password)
    : StandardDialog(owner, ids::ReenterPassword, node), password_(password), field_(this, ids::ReenterField)
{
    EnableHelp(true);
}

long ReenterPasswordDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case win::IDOK:
        // The retyped text is cut to the same length as the first entry, so two long entries that
        // differ only after the ninth character count as equal. A mismatch closes with the Cancel
        // result, which lets ConfirmPassword treat both cases alike.
        EndDlg(std::strcmp(TypedPassword(field_).Text(), password_.Text()) == 0 ? kClosedWithOk : kClosedWithCancel);
        break;
    case win::IDCANCEL:
        EndDlg(kClosedWithCancel);
        break;
    default:
        break;
    }
    return 0;
}

bool ConfirmPassword(::Window* owner, ChangeNode* node, const char* password)
{
    ReenterPasswordDialog dialog(owner, node, password);
    const bool same = dialog.Show() == kClosedWithOk;
    if (!same)
        ShowError(kPasswordsDifferId, owner ? owner->Handle() : 0);
    return same;
}

// ---- Password for: ----

PasswordPromptDialog::PasswordPromptDialog(::Window* owner, const char* path, String& typed)
    : StandardDialog(owner, ids::PasswordPrompt), typed_(typed), field_(this, ids::PromptField)
{
    // The caption names the file: "Password for: " and the path's name and extension.
    const char* name = path ? path : "";
    // Moves name past each separator found, so it ends behind the last one: for C:\dir\a.dat it
    // stops at dir\a.dat's start, then at a.dat. A null path gives an empty name, and a path
    // ending in a separator does too.
    for (const char* c = name; *c; ++c) {
        if (*c == '\\' || *c == '/' || *c == ':')
            name = c + 1;
    }
    SetText((GetText() + name).c_str());
    EnableHelp(true);
}

bool PasswordPromptDialog::IsValidatedField(int16_t controlId) { return controlId == ids::PromptField; }

bool PasswordPromptDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    // Other fields and Cancel leave typed_ alone. Since a validation before Cancel may already
    // have filled it, callers should use the text only when AskPassword answers true.
    if (fieldId != ids::PromptField || IsCancel(triggerKind, triggerControlId))
        return true;
    typed_ = TypedPassword(field_);
    field_.SetModified(false);
    return true;
}

long PasswordPromptDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    if (id == win::IDOK) {
        // The field as it stands now, whether or not its focus moved.
        typed_ = TypedPassword(field_);
        field_.SetModified(false);
        EndDlg(kClosedWithOk);
    } else if (id == win::IDCANCEL) {
        EndDlg(kClosedWithCancel);
    }
    return 0;
}

bool AskPassword(::Window* owner, const char* path, String& typed)
{
    PasswordPromptDialog dialog(owner, path, typed);
    return dialog.Show() == kClosedWithOk;
}

// ---- File Passwords ----

FilePasswordsDialog::FilePasswordsDialog(::Window* owner, ChangeNode* node, String& readWrite, String& readOnly)
    : StandardDialog(owner, ids::FilePasswords, node), readWrite_(readWrite), readOnly_(readOnly),
      readWriteField_(this, ids::ReadWriteField), readOnlyField_(this, ids::ReadOnlyField)
{
    // The present passwords are shown with the modified mark cleared, so that filling the fields
    // does not look like typing that needs confirmation.
    readWriteField_.SetText(readWrite.Text());
    readWriteField_.SetModified(false);
    readOnlyField_.SetText(readOnly.Text());
    readOnlyField_.SetModified(false);
    EnableHelp(true);
}

bool FilePasswordsDialog::IsValidatedField(int16_t controlId)
{
    return controlId == ids::ReadWriteField || controlId == ids::ReadOnlyField;
}

bool FilePasswordsDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    if (!IsValidatedField(fieldId) || IsCancel(triggerKind, triggerControlId))
        return true;
    SingleLineEdit& field = fieldId == ids::ReadWriteField ? readWriteField_ : readOnlyField_;
    String& password = fieldId == ids::ReadWriteField ? readWrite_ : readOnly_;
    const String typed = TypedPassword(field);
    // Cleared before the confirming dialog opens, so the field is not still marked as edited while
    // that dialog has the focus.
    field.SetModified(false);
    if (!ConfirmPassword(this, this, typed.Text())) {
        // After a mismatch or a cancelled confirmation the field is emptied for a new attempt,
        // while the caller's String and the typed flag stay as they were.
        field.SetText("");
        field.SetModified(false);
        return false;
    }
    password = typed;
    (fieldId == ids::ReadWriteField ? readWriteTyped_ : readOnlyTyped_) = true;
    return true;
}

long FilePasswordsDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // Runs the check of an edited field, and with it the confirmation, before OK can close the
    // dialog. When it fails, OK does nothing more and the dialog stays open.
    const bool passed = CheckPendingField(kTriggerButton, id);
    if (id == win::IDOK && passed)
        EndDlg(kClosedWithOk);
    else if (id == win::IDCANCEL)
        EndDlg(kClosedWithCancel);
    return 0;
}

// ---- The company password ----

bool CheckCompanyPassword(::Window* owner, const char* path)
{
    constexpr uint16_t kPasswordSectionId = 2213;
    constexpr uint16_t kPasswordKeyId = 2214;
    constexpr uint16_t kIncorrectPasswordId = 6425;
    SettingsFile file(path);
    String stored;
    // The conditions run in order, each relying on the one before: the text must be parsed before
    // a section is selected, and the section selected before its key is read.
    if (file.ParseText() != 0 || !file.SelectSection(kPasswordSectionId) || !file.GetString(kPasswordKeyId, stored) ||
        stored.IsEmpty())
        return true;
    // A password an earlier file kept in the clear is compared as its hash. One that cannot be
    // hashed (a control character) stays as read and matches no typed text.
    (void)UpgradePassword(stored);
    String typed;
    // Cancel refuses without a message, whereas a wrong password is reported below.
    if (!AskPassword(owner, path, typed))
        return false;
    if (!PasswordMatches(stored, typed.Text())) {
        ShowError(kIncorrectPasswordId, owner ? owner->Handle() : 0);
        return false;
    }
    return true;
}
