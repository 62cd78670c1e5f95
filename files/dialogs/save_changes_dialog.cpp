/*
 * Shows a question with three buttons and stores the choice in the caller's answer. The save mode
 * picks both the third button's label and the answer it gives, so the two must be changed
 * together.
 */
#include "files/dialogs/save_changes_dialog.h"

#include "core/res_message.h"
#include "files/exit_walk.h"
#include "files/save_prompts.h"
#include "platform/user/user.h"

namespace {

constexpr uint16_t kDiscardTextId = 1900;
constexpr uint16_t kCloseTextId = 6985;
constexpr int16_t kMessageChars = 300;

}  // namespace

SaveChangesDialog::SaveChangesDialog(::Window* owner, int16_t saveMode, uint16_t messageId, int16_t& answer)
    : StandardDialog(owner, save_changes_ids::Dialog), answer_(answer), saveMode_(saveMode)
{
    // One byte more than kMessageChars leaves room for the terminating zero.
    char message[kMessageChars + 1];
    LoadResString(messageId, message, int16_t(sizeof message));
    win::SetWindowText(ControlHandle(save_changes_ids::Message), message);
    const std::string third = LoadResText(saveMode == SavePromptMode::Close ? kCloseTextId : kDiscardTextId);
    win::SetWindowText(ControlHandle(save_changes_ids::ThirdButton), third.c_str());
}

long SaveChangesDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case save_changes_ids::SaveButton:
        answer_ = SavePromptAnswer::Save;
        break;
    case save_changes_ids::ThirdButton:
        answer_ = saveMode_ == SavePromptMode::Close ? SavePromptAnswer::Close : SavePromptAnswer::Discard;
        break;
    case save_changes_ids::CancelButton:
        answer_ = SavePromptAnswer::Cancel;
        break;
    // Other controls neither change the answer nor close the dialog.
    default:
        return 0;
    }
    // The dialog's own result is the control id, not a SavePromptAnswer; the decision is in
    // answer_.
    EndDlg(event.GetControlID());
    return 0;
}
