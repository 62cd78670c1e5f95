/*
 * Offers the preference categories as a multiple-choice list and, when the caller passes a String,
 * a password field. The constructor selects entries from the caller's section array, and OK writes
 * the new selection and its count back into the same array. A changed password goes through
 * ConfirmPassword before it is stored. List positions match positions in kDefaultSectionList,
 * which is how selections turn back into section ids.
 */
#include "files/dialogs/preference_options_dialog.h"

#include "core/res_message.h"
#include "files/dialogs/password_dialogs.h"
#include "files/services/settings_section_ids.h"
#include "frame/services/frame_services.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

#include <algorithm>

namespace ids = preference_options_ids;
using settings_sections::kDefaultSectionList;

PreferenceOptionsDialog::PreferenceOptionsDialog(::Window* owner, ChangeNode* parentNode, uint16_t* sections,
                                                 int16_t& count, String* password)
    : StandardDialog(owner, ids::Dialog, parentNode), sections_(sections), count_(count), password_(password),
      categories_(this, ids::Categories), passwordField_(this, ids::PasswordField)
{
    const uint16_t* chosen = sections;
    // A count of -1 means all, so it is raised to 0 here to give an empty range instead of an end
    // before the array's start.
    const uint16_t* chosenEnd = sections + std::max<int16_t>(count, 0);
    for (std::size_t i = 0; i < kDefaultSectionList.size(); ++i) {
        const uint16_t id = kDefaultSectionList[i];
        categories_.AddString(LoadResText(id).c_str());
        // Entry i must sit at list index i, because this message and LB_GETSEL in ButtonClick both
        // address it by that index.
        if (count < 0 || std::find(chosen, chosenEnd, id) != chosenEnd)
            win::SendMessage(categories_.Handle(), win::LB_SETSEL, 1, int32_t(i));
    }
    if (password) {
        win::ShowWindow(ControlHandle(ids::PasswordLabel), win::SW_SHOW);
        win::ShowWindow(passwordField_.Handle(), win::SW_SHOW);
        passwordField_.SetText(password->Text());
        passwordField_.SetModified(false);
    }
    EnableHelp(true);
}

bool PreferenceOptionsDialog::IsValidatedField(int16_t controlId)
{
    // Without a password String the field is never validated, which keeps ValidateField from
    // writing through a null password_.
    return password_ && controlId == ids::PasswordField;
}

bool PreferenceOptionsDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    if (!IsValidatedField(fieldId) || (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL))
        return true;
    const String typed = TypedPassword(passwordField_);
    passwordField_.SetModified(false);
    if (!ConfirmPassword(this, this, typed.Text())) {
        passwordField_.SetText("");
        passwordField_.SetModified(false);
        return false;
    }
    *password_ = typed;
    return true;
}

long PreferenceOptionsDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    const bool passed = CheckPendingField(kTriggerButton, id);
    if (id == win::IDCANCEL) {
        EndDlg(0);
    } else if (id == win::IDOK && passed) {
        int16_t chosen = 0;
        for (std::size_t i = 0; i < kDefaultSectionList.size(); ++i) {
            // LB_GETSEL answers a positive value for a selected entry, 0 for an unselected one and
            // a negative value on error. Chosen ids are packed from the front: with entries 0 and
            // 3 selected, they go to sections_[0] and sections_[1], and the count becomes 2.
            if (win::SendMessage(categories_.Handle(), win::LB_GETSEL, win::WPARAM(i), 0) > 0)
                sections_[chosen++] = kDefaultSectionList[i];
        }
        count_ = chosen;
        EndDlg(1);
    }
    return 0;
}

long PreferenceOptionsDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(ids::HelpTopic);
    return 0;
}
