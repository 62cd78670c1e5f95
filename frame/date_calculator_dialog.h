// The Date Calculator (DIALOG 2627): on a working calendar of the library, the date a working
// interval after a reference date, or the working interval between two dates. The three edits
// are read when they lose the focus after a change (and before OK and a calendar choice):
// text that does not read puts the kept value back; the validation never refuses. It changes
// no data; "&Copy" puts the selected text of the edit last focused on the clipboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "calendar/date_time.h"
#include "calendar/duration_text.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"
#include "platform/classlib/list_box.h"

class Calendar;
class ChangeNode;

namespace date_calculator_ids {
inline constexpr uint16_t Dialog = 2627;
inline constexpr uint16_t ReferenceDate = 2628;
inline constexpr uint16_t Interval = 2629;
inline constexpr uint16_t ResultDate = 2630;
inline constexpr uint16_t CalendarList = 2631;
inline constexpr uint16_t Copy = 2632;
inline constexpr uint16_t HelpButton = 8;
}  // namespace date_calculator_ids

// A date as the calculator shows it: the date and time, a blank and the weekday's name.
std::string DateCalculatorText(DateTime value);

class DateCalculatorDialog : public StandardDialog {
public:
    DateCalculatorDialog(::Window* parent, ChangeNode* parentNode);

    DateTime ReferenceDate() const { return reference_; }
    DateTime ResultDate() const { return result_; }
    int32_t IntervalMinutes() const { return interval_; }
    DurationUnit IntervalUnit() const { return unit_; }
    const Calendar* CalendarUsed() const { return calendar_; }
    ComboBox& CalendarChoice() { return *calendars_; }

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long EditFocusChg(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    Edit& EditOf(uint16_t id);
    void ShowValue(uint16_t id);
    void ComputeInterval();
    void ComputeResult();
    void ChooseCalendar();
    void CopySelection();

    std::unique_ptr<Edit> referenceEdit_;
    std::unique_ptr<Edit> intervalEdit_;
    std::unique_ptr<Edit> resultEdit_;
    std::unique_ptr<ComboBox> calendars_;
    DateTime reference_ = 0;
    DateTime result_ = 0;
    int32_t interval_ = 0;
    DurationUnit unit_ = kUnitDay;
    const Calendar* calendar_ = nullptr;
    uint16_t lastFocused_ = date_calculator_ids::ReferenceDate;
};

// The Date Calculator command (288).
void RunDateCalculator(::Window* owner, ChangeNode* parentNode);
