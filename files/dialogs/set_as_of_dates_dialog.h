// The Set As Of Dates dialog: one date becomes the As Of Date of every open project. The date
// last applied is offered the next time (for the run only).
#pragma once

#include "calendar/date_time.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"

#include <cstdint>

namespace set_as_of_dates_ids {
inline constexpr uint16_t Dialog = 6442;
inline constexpr uint16_t DateField = 6443;
}  // namespace set_as_of_dates_ids

// The date last applied; no date (-1) when the run starts.
DateTime& LastAsOfDate();

class SetAsOfDatesDialog final : public StandardDialog {
public:
    SetAsOfDatesDialog(::Window* owner, ChangeNode* parentNode);

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    DateTime Date() const { return date_; }

private:
    void ShowDate();
    void Apply();

    DateTime date_;
    SingleLineEdit field_;
};

// The Set As Of Dates command: runs the dialog inside one undo group ("Set As Of Dates", undone
// and redone with change code 4), so that one Undo restores every project's As Of Date; a
// cancelled dialog leaves the history as it was. Answers the dialog's result (1 OK, 0 Cancel).
int16_t RunSetAsOfDates(::Window* owner, ChangeNode* parentNode);
