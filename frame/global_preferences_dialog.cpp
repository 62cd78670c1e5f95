/*
 * Shows the global preferences for editing and writes them back when the user accepts. The
 * constructor copies the two numbers into steps_ and fileCount_ and fills the controls from the
 * global settings. Typed numbers reach those members only through ValidateField, and the settings
 * themselves change only in Accept, so Cancel discards the edits without undoing anything.
 * ButtonClick checks the pending field before it acts, which makes sure Accept works with numbers
 * that passed.
 */
#include "frame/global_preferences_dialog.h"

#include <string>

#include "calendar/date_text.h"
#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/drive_helpers.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "frame/services/frame_services.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = global_preferences_ids;
namespace strings = global_preferences_strings;

namespace {

// Eleven characters are enough for any 32-bit number in decimal, the longest being -2147483648.
constexpr int16_t kFieldTextLimit = 11;
// The order of the entries is the stored value: Accept saves the selected index for the date and
// time formats, and the index plus one for the time scale. Reordering the names would change the
// meaning of saved settings.
constexpr const char* kTimeScaleNames[] = {"Hour", "Day", "Week", "Month"};
constexpr const char* kDateFormatNames[] = {"mm/dd/yy", "dd/mm/yy", "yy/mm/dd"};
constexpr const char* kTimeFormatNames[] = {"12 H (am/pm)", "24 Hours"};

// N comes from the array, so the range check follows the table. A value outside it selects nothing
// (-1), which Accept later takes as "leave the setting alone".
template <std::size_t N>
void FillTexts(ComboBox& box, const char* const (&names)[N], int16_t selected)
{
    for (const char* name : names)
        box.AddString(name);
    box.ChangeSelection(selected >= 0 && selected < int16_t(N) ? selected : int16_t(-1));
}

// The callback gets indexes from 0 to count - 1, while the time axis stores months and days from
// 1; callers subtract one from the selected value first.
void FillNames(ComboBox& box, int16_t count, void (*name)(int16_t, String&), int16_t selected)
{
    for (int16_t i = 0; i < count; ++i) {
        String text;
        name(i, text);
        box.AddString(text.Text());
    }
    box.ChangeSelection(selected >= 0 && selected < count ? selected : int16_t(-1));
}

// The buffer has room for the text limit plus two more characters, 13 in all, including the
// terminator. Trimming lets an entry such as " 7 " be read as 7.
std::string FieldText(SingleLineField& field)
{
    char buffer[kFieldTextLimit + 2] = {};
    field.GetText(buffer, int16_t(sizeof buffer));
    String text(buffer);
    text.Trim();
    return text.Text();
}

}  // namespace

GlobalPreferencesDialog::GlobalPreferencesDialog(::Window* parent, ChangeNode* parentNode)
    : StandardDialog(parent, ids::Dialog, parentNode)
{
    const GlobalPreferences& preferences = GetGlobalPreferences();
    const TimeAxisSettings& axis = GetTimeAxisSettings();
    // The pending numbers must be set before the first ShowPending below, which displays them.
    steps_ = GetUndoLevelsSetting();
    fileCount_ = GetGeneralSettings().openFiles;

    stepsField_ = std::make_unique<SingleLineField>(this, ids::Steps, this);
    lockedFiles_ = std::make_unique<SingleLineField>(this, ids::LockedFiles, this);
    stepsField_->SetTextLimit(kFieldTextLimit);
    lockedFiles_->SetTextLimit(kFieldTextLimit);
    ShowPending(ids::Steps);
    ShowPending(ids::LockedFiles);
    unlimited_ = std::make_unique<RadioButton>(this, ids::Unlimited);
    limited_ = std::make_unique<RadioButton>(this, ids::Limited);
    // Has to come after the steps field and both radio buttons are made, because ChooseUnlimited
    // uses all three.
    ChooseUnlimited(GetUndoUnlimitedSetting() != 0);

    timeScale_ = std::make_unique<ComboBox>(this, ids::DefaultTimeScale);
    dateFormat_ = std::make_unique<ComboBox>(this, ids::DateFormat);
    timeFormat_ = std::make_unique<ComboBox>(this, ids::TimeFormat);
    fiscalYearStart_ = std::make_unique<ComboBox>(this, ids::FiscalYearStart);
    weekStart_ = std::make_unique<ComboBox>(this, ids::WeekStart);
    // The time scale is stored from 1, so 1 selects index 0, Hour, and 4 selects index 3, Month.
    // The date and time formats are stored from 0 and need no shift.
    FillTexts(*timeScale_, kTimeScaleNames, int16_t(preferences.defaultTimeScale - 1));
    FillTexts(*dateFormat_, kDateFormatNames, preferences.dateFormat);
    FillTexts(*timeFormat_, kTimeFormatNames, preferences.timeFormat);
    FillNames(*fiscalYearStart_, 12, &FormatMonthName, int16_t(axis.StartYearOn - 1));
    FillNames(*weekStart_, 7, &FormatDayName, int16_t(axis.StartWeekOn - 1));

    timeWithDate_ = std::make_unique<CheckBox>(this, ids::TimeWithDate);
    cumulateParents_ = std::make_unique<CheckBox>(this, ids::CumulateParents);
    lockProjects_ = std::make_unique<CheckBox>(this, ids::LockProjects);
    timeWithDate_->SetCheck(preferences.timeWithDate ? 1 : 0);
    cumulateParents_->SetCheck(preferences.cumulateParents ? 1 : 0);
    lockProjects_->SetCheck(preferences.lockProjects ? 1 : 0);
    EnableHelp(true);
}

// Any id other than Steps is treated as the locked-files field. The modified mark is cleared so
// that text set by the program does not count as the user's edit.
void GlobalPreferencesDialog::ShowPending(uint16_t fieldId)
{
    SingleLineField& field = fieldId == ids::Steps ? *stepsField_ : *lockedFiles_;
    String text;
    if (fieldId == ids::Steps)
        text.FormatLong(steps_);
    else
        text.FormatInt(fileCount_);
    field.SetText(text.Text());
    field.SetModified(false);
}

// Going back to a limited history shows the last accepted step count again. The steps field can be
// edited only while the limited choice is on.
void GlobalPreferencesDialog::ChooseUnlimited(bool unlimited)
{
    unlimited_->SetCheck(unlimited);
    limited_->SetCheck(!unlimited);
    if (!unlimited)
        ShowPending(ids::Steps);
    if (unlimited)
        stepsField_->GetControl()->Disable();
    else
        stepsField_->GetControl()->Enable();
}

bool GlobalPreferencesDialog::IsValidatedField(int16_t controlId)
{
    return controlId == ids::Steps || controlId == ids::LockedFiles;
}

// Cancel skips the check, so an unfinished number cannot hold the user in the dialog. Otherwise
// the text is parsed, range-checked and stored as the pending value only if it passes. With 20
// pending, "-3" brings a message, puts 20 back and returns false; "12" makes 12 the pending value
// and returns true. The field is rewritten in both cases, so an accepted entry also loses its
// surrounding spaces.
bool GlobalPreferencesDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    if (!IsValidatedField(fieldId))
        return true;
    const bool steps = fieldId == ids::Steps;
    const std::string text = FieldText(steps ? *stepsField_ : *lockedFiles_);
    bool valid = false;
    if (steps) {
        int32_t value = 0;
        if (!String(text.c_str()).ToLong(value))
            ShowErrorArg(strings::NotAnInteger, text.c_str(), Handle());
        else if (value < 0)
            ShowError(strings::Negative, Handle());
        else {
            steps_ = value;
            valid = true;
        }
    } else {
        int16_t value = 0;
        // This value is parsed as 16 bits, matching fileCount_, whereas the step count above is
        // parsed as 32 bits.
        if (!String(text.c_str()).ToInt(value))
            ShowErrorArg(strings::NotAnInteger, text.c_str(), Handle());
        else if (value > kMostLockedFiles)
            ShowError(strings::TooLarge, Handle());
        else if (value < 0)
            ShowError(strings::Negative, Handle());
        else {
            fileCount_ = value;
            valid = true;
        }
    }
    // A refused entry goes back to the value last taken.
    ShowPending(uint16_t(fieldId));
    return valid;
}

long GlobalPreferencesDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // The check runs for every button, but only OK depends on its result. After a refused entry OK
    // does nothing more, and the dialog stays open with the old value shown.
    const bool passed = CheckPendingField(kTriggerButton, id);
    switch (id) {
    case ids::Unlimited:
        ChooseUnlimited(true);
        break;
    case ids::Limited:
        ChooseUnlimited(false);
        break;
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

// All settings are stored before the dialog ends and the change is broadcast, so listeners that
// read them see the new values.
void GlobalPreferencesDialog::Accept()
{
    GlobalPreferences& preferences = GetGlobalPreferences();
    TimeAxisSettings& axis = GetTimeAxisSettings();
    preferences.timeWithDate = timeWithDate_->isChecked() ? 1 : 0;
    preferences.cumulateParents = cumulateParents_->isChecked() ? 1 : 0;
    preferences.lockProjects = lockProjects_->isChecked() ? 1 : 0;
    // With nothing selected the index is negative and the old setting is kept. Otherwise index 2,
    // Week, is stored as 3, the reverse of the shift in the constructor.
    if (const int16_t scale = timeScale_->GetSelection(); scale >= 0)
        preferences.defaultTimeScale = int16_t(scale + 1);
    if (const int16_t format = dateFormat_->GetSelection(); format >= 0)
        preferences.dateFormat = format;
    if (const int16_t format = timeFormat_->GetSelection(); format >= 0)
        preferences.timeFormat = format;
    if (const int16_t month = fiscalYearStart_->GetSelection(); month >= 0)
        axis.StartYearOn = int16_t(month + 1);
    if (const int16_t day = weekStart_->GetSelection(); day >= 0)
        axis.StartWeekOn = int16_t(day + 1);
    // Choosing unlimited leaves the stored step count as it was, so it is there again when the
    // user returns to a limited history.
    if (unlimited_->isChecked()) {
        GetUndoUnlimitedSetting() = 1;
    } else {
        GetUndoUnlimitedSetting() = 0;
        GetUndoLevelsSetting() = steps_;
        // Keeping no steps also drops the history already collected; there may be no undo manager
        // yet, hence the null check.
        if (steps_ == 0)
            if (UndoManager* manager = UndoManager::Instance())
                manager->Clear();
    }
    GetGeneralSettings().openFiles = fileCount_;
    SetFileHandleCount(uint16_t(fileCount_));
    EndDlg(win::IDOK);
    GetGeneralSettings().preferencesSaved = 0;
    // The dialog is still a valid sender after EndDlg, because the object is a local of
    // RunGlobalPreferencesDialog and lives until that function returns.
    BroadcastChange(this, change_codes::kGlobalPreferencesChanged, -1);
}

long GlobalPreferencesDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(ids::Dialog);
    return 0;
}

// Show returns the code given to EndDlg, so only the path through Accept gives true.
bool RunGlobalPreferencesDialog(::Window* owner, ChangeNode* parentNode)
{
    GlobalPreferencesDialog dialog(owner, parentNode);
    return dialog.Show() == win::IDOK;
}
