// The Update Progress dialog: a progress date and the method. Complete counts the work
// planned before the date as done; Split moves the work not done before the date to start at
// it. OK runs the update on the active project in the group "Update Progress" and remembers
// the method for the next opening.
#pragma once

#include "calendar/date_time.h"
#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"

#include <cstdint>

class ChangeNode;

namespace ProgressDialogIds {
inline constexpr uint16_t kDialog = 2727;
inline constexpr uint16_t kDate = 2728;
inline constexpr uint16_t kComplete = 2729;
inline constexpr uint16_t kSplit = 2730;
inline constexpr uint16_t kHelpButton = 8;
inline constexpr uint16_t kUndoGroup = 4117;  // "Update Progress"
}  // namespace ProgressDialogIds

class UpdateProgressDialog : public StandardDialog {
public:
    UpdateProgressDialog(::Window* owner, ChangeNode* parentNode = nullptr);

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    DateTime ProgressDate() const { return progressDate_; }
    uint8_t CompleteMethod() const { return completeMethod_; }
    SingleLineField& DateField() { return date_; }
    RadioButton& Complete() { return complete_; }
    RadioButton& Split() { return split_; }

private:
    void ShowDate();
    void ShowMethod();

    DateTime progressDate_ = 0;
    uint8_t completeMethod_ = 1;
    SingleLineField date_;
    RadioButton complete_;
    RadioButton split_;
};

// The Update Progress command (293): the dialog, modally, over the owner.
int16_t RunUpdateProgress(::Window* owner);
