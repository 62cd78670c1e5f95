// The Preference Options dialog: which of the 28 preference categories a preference file is
// saved with and, for the company file, its password (typed twice before it is taken).
#pragma once

#include "core/string.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"
#include "platform/classlib/list_box.h"

#include <cstdint>

namespace preference_options_ids {
inline constexpr uint16_t Dialog = 1050;
inline constexpr uint16_t Categories = 1056;
inline constexpr uint16_t PasswordField = 1057;
inline constexpr uint16_t PasswordLabel = 1058;
inline constexpr uint16_t HelpTopic = 1059;
}  // namespace preference_options_ids

class PreferenceOptionsDialog final : public StandardDialog {
public:
    // sections: room for 28 section ids; count: how many are chosen, -1 for all. password: the
    // company password, null for the user's preferences.
    PreferenceOptionsDialog(::Window* owner, ChangeNode* parentNode, uint16_t* sections, int16_t& count,
                            String* password);

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    uint16_t* sections_;
    int16_t& count_;
    String* password_;
    ListBox categories_;
    SingleLineEdit passwordField_;
};
