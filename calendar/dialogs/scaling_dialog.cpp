/*
 * Edits three working lengths, in minutes, on a copy of the global preferences held in lengths_.
 * Typed text comes in through ValidateField and clicks on the small scroll bars through
 * HorizScroll; both store a length only when it is in range, and ShowValue then writes it back as
 * hours. A pending field is checked before a button or a step is handled, so that OK and the steps
 * work on what was typed. OK writes the preferences, and broadcasts only when a length differs.
 */
#include "calendar/dialogs/scaling_dialog.h"

#include "calendar/dialogs/calendar_dialog_ids.h"
#include "calendar/duration_text.h"
#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "core/string.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = calendar_dialog_ids;

namespace {

struct LengthRule {
    uint16_t field;
    uint16_t spin;
    int32_t limit;                 // minutes
    DurationUnit smallestRefused;  // this unit and every longer one are refused
    uint16_t message;
};

// The rows are in the order of lengths_, fields_ and spins_, so one index serves them all. The
// limits are inclusive: 24 hours, 7 times 24 hours and 31 times 24 hours. A length cannot be given
// in its own unit, because that unit is converted with the very preference being edited. Shorter
// units are accepted: with a saved day of 480 minutes, a week typed as 5d is 2400.
constexpr LengthRule kRules[ScalingDialog::kLengthCount] = {
    {ids::DayLengthField, ids::DayLengthSpin, 1440, kUnitDay, calendar_dialog_strings::DayLengthRefused},
    {ids::WeekLengthField, ids::WeekLengthSpin, 10080, kUnitWeek, calendar_dialog_strings::WeekLengthRefused},
    {ids::MonthLengthField, ids::MonthLengthSpin, 44640, kUnitMonth, calendar_dialog_strings::MonthLengthRefused},
};

bool HasUnitLetter(const String& text)
{
    for (int16_t i = 0; i < text.Length(); ++i)
        if (UnitFromLetter(text[i]) != kNoUnit)
            return true;
    return false;
}

}  // namespace

ScalingDialog::ScalingDialog(::Window* parent, ChangeNode* parentNode)
    : StandardDialog(parent, ids::ScalingDialog, parentNode)
{
    const GlobalPreferences& preferences = GetGlobalPreferences();
    lengths_ = {preferences.workPerDay, preferences.workPerWeek, preferences.workPerMonth};
    for (int16_t n = 0; n < kLengthCount; ++n) {
        fields_[std::size_t(n)] = std::make_unique<SingleLineField>(this, kRules[n].field, this);
        fields_[std::size_t(n)]->SetTextLimit(kTextLimit);
        spins_[std::size_t(n)] = std::make_unique<ScrollBar>(this, kRules[n].spin);
        // With the thumb resting in the middle of a range of three, there is room to step either
        // way; HorizScroll puts it back there after each step.
        spins_[std::size_t(n)]->SetRange(0, 2);
        spins_[std::size_t(n)]->SetPosition(1);
        ShowValue(n);
    }
    EnableHelp(true);
}

int16_t ScalingDialog::LengthOfField(int16_t controlId)
{
    for (int16_t n = 0; n < kLengthCount; ++n)
        if (kRules[n].field == uint16_t(controlId))
            return n;
    return -1;
}

void ScalingDialog::ShowValue(int16_t n)
{
    String text;
    if (!FormatDuration(lengths_[std::size_t(n)], text, kUnitHour, 2))
        return;
    Field(n).SetText(text.Text());
    // The field now shows the dialog's own text, which must not pass for something the user typed.
    Field(n).SetModified(false);
}

bool ScalingDialog::IsValidatedField(int16_t controlId) { return LengthOfField(controlId) >= 0; }

bool ScalingDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    // Cancel is let through whatever the field holds, so a bad entry cannot keep the user in the
    // dialog.
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    const int16_t n = LengthOfField(fieldId);
    if (n < 0)
        return true;
    const LengthRule& rule = kRules[n];
    char buffer[kTextLimit + 1] = {};
    Field(n).GetText(buffer, int16_t(sizeof buffer));
    String text(buffer);
    text.Trim();
    // A plain number is a number of hours, the unit the lengths are shown in.
    if (!HasUnitLetter(text))
        text += 'h';
    int32_t minutes = 0;
    DurationUnit unit = kNoUnit;
    // ParseDuration has to run first, since it fills in the unit and minutes tested after it. For
    // the day, 8 becomes 8h and gives 480; 25h gives 1500, above 1440, and is refused; 1d is
    // refused for its unit.
    const bool valid =
        ParseDuration(text, minutes, unit) >= 0 && unit < rule.smallestRefused && minutes > 0 && minutes <= rule.limit;
    if (!valid)
        ShowError(rule.message, Handle());
    else
        lengths_[std::size_t(n)] = minutes;
    // A refused entry gives way to the last good length, and an accepted one is rewritten in
    // hours, so 90m becomes 1.5h.
    Field(n).SetModified(false);
    ShowValue(n);
    return valid;
}

long ScalingDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // The check runs for whichever button was clicked, but only OK depends on its result.
    const bool passed = CheckPendingField(kTriggerButton, id);
    switch (id) {
    case win::IDOK:
        if (passed)
            Accept();
        break;
    case win::IDCANCEL:
        EndDlg(win::IDCANCEL);
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    default:
        break;
    }
    return 0;
}

void ScalingDialog::Accept()
{
    GlobalPreferences& preferences = GetGlobalPreferences();
    // Unchanged lengths close the dialog without the broadcasts.
    if (lengths_[0] == preferences.workPerDay && lengths_[1] == preferences.workPerWeek &&
        lengths_[2] == preferences.workPerMonth) {
        EndDlg(win::IDOK);
        return;
    }
    // The preferences must be stored before the broadcasts, because duration conversions read them
    // afresh on each call. The broadcasts come after EndDlg and still use this object, so it has
    // to outlive the closing of its window.
    preferences.workPerDay = lengths_[0];
    preferences.workPerWeek = lengths_[1];
    preferences.workPerMonth = lengths_[2];
    EndDlg(win::IDOK);
    BroadcastChange(this, change_codes::kDisplayMetricsChanged);
    BroadcastChange(this, change_codes::kCalendarsChanged);
}

long ScalingDialog::HorizScroll(const ScrollEvt& event)
{
    int16_t n = -1;
    for (int16_t i = 0; i < kLengthCount; ++i)
        if (spins_[std::size_t(i)]->Handle() == event.GetScrollBar())
            n = i;
    if (n < 0)
        return StandardDialog::HorizScroll(event);
    // Text typed but not yet checked is taken in first, so that the step starts from it: 6h typed
    // and then stepped up gives 7h.
    CheckPendingField(kTriggerControlNotify, int16_t(kRules[n].spin));
    int32_t length = lengths_[std::size_t(n)];
    if (event.isLineDown())
        length += kSpinStep;
    else if (event.isLineUp())
        length -= kSpinStep;
    // A step that would leave the range is dropped, not cut to the limit: a day of 1410 minutes
    // stays there, since 1470 is above 1440.
    if (length != lengths_[std::size_t(n)] && length > 0 && length <= kRules[n].limit) {
        lengths_[std::size_t(n)] = length;
        ShowValue(n);
    }
    Spin(n).SetPosition(1);
    return 0;
}

long ScalingDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(ids::ScalingDialog);
    return 0;
}
