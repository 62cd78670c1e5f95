/*
 * Keeps two dates and the working minutes between them in step. The members hold the accepted
 * values and the edits merely show them: ValidateField parses a typed text, stores it if it reads,
 * and has the dependent value recomputed. A new interval moves the result date, while a new date
 * on either side, or another calendar, recomputes the interval. The reference date is never
 * derived from the other two.
 */
#include "frame/date_calculator_dialog.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/calendar_unit.h"
#include "calendar/date_text.h"
#include "calendar/dialogs/calendar_list_box.h"
#include "core/change_node.h"
#include "core/string.h"
#include "frame/services/frame_services.h"
#include "model/data_record.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = date_calculator_ids;

namespace {

// Affects only the display; interval_ itself stays in whole minutes.
constexpr int16_t kIntervalDecimals = 2;

const Calendar* DefaultCalendar() { return DefaultCalendarCell(); }

std::string Trimmed(const std::string& text)
{
    String copy(text.c_str());
    copy.Trim();
    return copy.Text();
}

// Tells "3" from a number that carries its own unit; one letter that UnitFromLetter knows,
// anywhere in the text, is enough.
bool HasUnitLetter(const std::string& text)
{
    for (char c : text)
        if (UnitFromLetter(c) != kNoUnit)
            return true;
    return false;
}

}  // namespace

std::string DateCalculatorText(DateTime value)
{
    String date;
    FormatDateTime(value, date, false);
    String day;
    // A DateTime counts minutes, so the division yields the day number that WeekdayOf takes.
    FormatDayName(WeekdayOf(value / MinutesPerDay), day);
    return std::string(date.Text()) + " " + day.Text();
}

DateCalculatorDialog::DateCalculatorDialog(::Window* parent, ChangeNode* parentNode)
    : StandardDialog(parent, ids::Dialog, parentNode)
{
    referenceEdit_ = std::make_unique<Edit>(this, ids::ReferenceDate);
    intervalEdit_ = std::make_unique<Edit>(this, ids::Interval);
    resultEdit_ = std::make_unique<Edit>(this, ids::ResultDate);
    calendars_ = std::make_unique<ComboBox>(this, ids::CalendarList);
    reference_ = TodayAsDateMinutes();
    // Both dates start as today, which fits the initial interval of 0.
    result_ = reference_;
    calendar_ = DefaultCalendar();
    if (const CalendarLibrary* library = RegisteredCalendarLibrary()) {
        // The library's lists start with the blank entry of no calendar, which has no use here.
        FillCalendarListBox(*calendars_, *library);
        // With the blank entry gone, index 0 is the first calendar, which the next line selects.
        calendars_->DeleteString(0);
        calendars_->ChangeSelection(0);
    }
    ShowValue(ids::ReferenceDate);
    ShowValue(ids::Interval);
    ShowValue(ids::ResultDate);
    EnableHelp(true);
}

// Any id other than the reference date and the interval gives the result edit, so callers pass
// only the three validated ids.
Edit& DateCalculatorDialog::EditOf(uint16_t id)
{
    if (id == ids::ReferenceDate)
        return *referenceEdit_;
    return id == ids::Interval ? *intervalEdit_ : *resultEdit_;
}

void DateCalculatorDialog::ShowValue(uint16_t id)
{
    std::string text;
    if (id == ids::Interval) {
        String duration;
        // If the duration cannot be formatted, the edit is left blank.
        if (FormatDuration(interval_, duration, unit_, kIntervalDecimals))
            text = duration.Text();
    } else {
        text = DateCalculatorText(id == ids::ReferenceDate ? reference_ : result_);
    }
    Edit& edit = EditOf(id);
    edit.SetText(text.c_str());
    // Text set by the program must not count as a change by the user.
    edit.SetModified(false);
}

// Without a calendar the old interval stays and is merely shown again.
void DateCalculatorDialog::ComputeInterval()
{
    if (calendar_)
        interval_ = int32_t(calendar_->TimeUnitsBetween(reference_, result_, UnitMinute, 1, false));
    ShowValue(ids::Interval);
}

// The counterpart of ComputeInterval: counts interval_ working minutes on from the reference date
// and leaves that date alone.
void DateCalculatorDialog::ComputeResult()
{
    if (calendar_)
        result_ = calendar_->AddTimeUnits(reference_, double(interval_), UnitMinute, 1, false);
    ShowValue(ids::ResultDate);
}

bool DateCalculatorDialog::IsValidatedField(int16_t controlId)
{
    return controlId == ids::ReferenceDate || controlId == ids::Interval || controlId == ids::ResultDate;
}

bool DateCalculatorDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    // Cancel skips the parsing, so a half-typed value is neither read nor replaced on the way out.
    if ((triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL) || !IsValidatedField(fieldId))
        return true;
    const uint16_t id = uint16_t(fieldId);
    const std::string text = Trimmed(EditOf(id).GetText());
    if (id == ids::Interval) {
        // A number without a unit letter counts in the unit shown.
        const std::string typed = HasUnitLetter(text) ? text : text + UnitLetter(unit_);
        // Parsed into locals, so a text that fails cannot disturb the kept interval or unit.
        int32_t minutes = 0;
        DurationUnit unit = unit_;
        // Tested on the typed text, since typed is never empty once the unit letter has been
        // added.
        if (!text.empty() && ParseDuration(String(typed.c_str()), minutes, unit) >= 0) {
            interval_ = minutes;
            // The typed unit becomes the one shown, and the default for later numbers without a
            // letter.
            unit_ = unit;
            ComputeResult();
        }
    } else {
        DateTime value = 0;
        const String date(text.c_str());
        // Only a date that is the whole text is taken; the shown weekday may follow it.
        const int16_t used = ParseDateTime(date, value);
        // The parser reports how many characters it used; zero or less means that no date was
        // read.
        bool taken = used > 0 && value >= 0;
        // If the date uses 8 characters of a 12-character text, the last 4, trimmed, must be blank
        // or name that date's weekday in either case. This lets the dialog's own output, date and
        // weekday, be read back.
        if (taken && used < date.Length()) {
            String rest(text.substr(std::size_t(used)).c_str());
            rest.Trim();
            String weekday;
            FormatDayName(WeekdayOf(value / MinutesPerDay), weekday);
            taken = rest.Length() == 0 || CompareNoCase(rest.Text(), weekday.Text()) == 0;
        }
        if (taken) {
            (id == ids::ReferenceDate ? reference_ : result_) = value;
            ComputeInterval();
        }
    }
    // Shown whether or not the text was taken: an accepted value appears in its standard form, a
    // refused one gives way to the kept value.
    ShowValue(id);
    return true;
}

void DateCalculatorDialog::ChooseCalendar()
{
    const std::string name = calendars_->GetString(calendars_->GetSelection());
    const CalendarLibrary* library = RegisteredCalendarLibrary();
    const Calendar* chosen = library ? library->Find(name.c_str()) : nullptr;
    // A name the library does not find, or no library at all, falls back to the default calendar.
    calendar_ = chosen ? chosen : DefaultCalendar();
    // Both dates stay as they are; only the working time between them depends on the choice.
    ComputeInterval();
}

// WM_COPY makes the edit copy its own selection; with nothing selected there is nothing to copy.
void DateCalculatorDialog::CopySelection() { win::SendMessage(EditOf(lastFocused_).Handle(), win::WM_COPY, 0, 0); }

long DateCalculatorDialog::EditFocusChg(const ControlEvt& event)
{
    StandardDialog::EditFocusChg(event);
    // Clicking Copy moves the focus to the button, so the last edit has to be remembered here.
    // Other controls gaining the focus leave it unchanged.
    if (event.isFocusGained() && IsValidatedField(event.GetControlID()))
        lastFocused_ = uint16_t(event.GetControlID());
    return 0;
}

long DateCalculatorDialog::ListBoxSel(const ControlEvt& event)
{
    StandardDialog::ListBoxSel(event);
    if (event.GetControlID() == ids::CalendarList)
        ChooseCalendar();
    return 0;
}

long DateCalculatorDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    switch (event.GetControlID()) {
    case win::IDOK:
    case win::IDCANCEL:
        // The dialog ends with 1 for OK and 0 for Cancel.
        EndDlg(event.GetControlID() == win::IDOK ? 1 : 0);
        break;
    case ids::Copy:
        CopySelection();
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    default:
        break;
    }
    return 0;
}

long DateCalculatorDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::Dialog);
    return 0;
}

void RunDateCalculator(::Window* owner, ChangeNode* parentNode)
{
    DateCalculatorDialog dialog(owner, parentNode);
    (void)dialog.Show();
}
