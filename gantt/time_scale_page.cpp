/*
 * Edits the time axis's bands, grid width, calendar, reference date and date line on a private
 * copy of the run's settings. A TimeAxis built on that copy is the preview and also holds the
 * bands and spacing being edited, so the Show methods read them back from it. List and button
 * handlers first have a pending text field checked, then change the copy or the preview and
 * refresh it. The date line choice waits in the page's members until Store, which assigns the copy
 * over the run's settings and broadcasts the change.
 */
#include "gantt/time_scale_page.h"

#include <algorithm>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "calendar/date_text.h"
#include "core/app_dialog.h"
#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/field_controls.h"
#include "core/res_message.h"
#include "core/string.h"
#include "frame/services/frame_services.h"
#include "frame/view_types.h"
#include "gantt/time_axis.h"
#include "gantt/time_scale_labels.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = time_scale_page_ids;
namespace strings = time_scale_page_strings;

namespace {

// The order follows TimeUnit: the item position plus 1 is the unit, so item 2, Week, is unit 3.
// Moving a name would make ChooseUnit store the wrong unit.
constexpr const char* kUnitNames[] = {"Hour", "Day", "Week", "Month", "Quarter", "Year", "None"};
constexpr int16_t kUnitCount = 7;
constexpr int16_t kDateTextLimit = 29;
constexpr double kLeastSpacing = 1;
constexpr double kMostSpacing = 25;
// The host's buttons that store the page: OK, Apply and those of the other pages.
constexpr uint16_t kStoringButtons[] = {win::IDOK, preferences_ids::Apply, 2428, 2429, 2431, 2432, 2433, 2437};

// Intervals run to 99 for Hour to Month and to 4 for the longer units (and None).
int16_t MostUnits(int16_t unit) { return unit >= TimeUnitHour && unit <= TimeUnitMonth ? 99 : 4; }

bool IsUnit(int16_t unit) { return unit >= TimeUnitHour && unit <= TimeUnitNone; }

String Trimmed(const std::string& text)
{
    String out(text.c_str());
    out.Trim();
    return out;
}

}  // namespace

// The order of steps matters: the controls exist before anything is shown in them, the copy's
// calendar is settled before the preview is built on the copy, and ShowBands and ShowSpacing read
// from the preview. The settings are held by reference and must outlive the page.
TimeScalePage::TimeScalePage(PreferencesDialog& host, TimeAxisSettings& settings, bool graph)
    : PreferencePage(host, ids::Dialog), settings_(settings), copy_(std::make_unique<TimeAxisSettings>(settings)),
      graph_(graph ? 1 : 0)
{
    rangeStart_ = copy_->rangeStart;
    rangeEnd_ = copy_->rangeEnd;
    firstVisibleDate_ = copy_->firstVisibleDate;
    dateLineMode_ = copy_->dateLineMode;
    dateLineDate_ = copy_->dateLineDate;
    MakeControls();

    // A calendar the library no longer holds is dropped from the copy only: the run's settings
    // change on a commit, never by opening the page.
    const CalendarLibrary* library = RegisteredCalendarLibrary();
    if (library)
        for (int32_t i = 0; i < library->Count(); ++i)
            calendars_->AddString(library->At(i)->Name());
    // Position -1 covers no library, a copy without a calendar, and a calendar the library does
    // not hold. Each ends with a null calendar, which ShowCalendarChoice shows as the project
    // calendar.
    const int32_t at = library && copy_->calendar ? library->IndexOf(copy_->calendar) : -1;
    if (at < 0)
        copy_->calendar = nullptr;
    calendars_->ChangeSelection(int16_t(at));

    preview_ = std::make_unique<TimeAxis>(this, this, *copy_, graph, graph, nullptr, false);
    preview_->Show();
    RefreshPreview();

    ShowDate(*referenceDate_, copy_->ReferenceDate);
    ShowBands();
    ShowSpacing();
    ChooseDateLine(dateLineMode_);
    ShowDate(*dateLineField_, dateLineDate_);
    ShowCalendarChoice();
    overtime_->SetCheck(copy_->useOvertime ? 1 : 0);
}

// The preview was built on the page and its copy, so it is destroyed first, while both are still
// whole.
TimeScalePage::~TimeScalePage() { preview_.reset(); }

std::unique_ptr<PreferencePage> TimeScalePage::Make(const PreferencePageContext& context)
{
    return std::make_unique<TimeScalePage>(context.host, GetTimeAxisSettings(), context.viewType == view_types::Graphs);
}

// The Gantt chart turns the order round: row 0 edits band 2 and row 2 edits band 0. Row numbers
// must pass through here before they reach the preview.
int16_t TimeScalePage::BandOfRow(int16_t row) const { return graph_ ? row : int16_t(2 - row); }

void TimeScalePage::MakeControls()
{
    for (std::size_t row = 0; row < 3; ++row) {
        intervals_[row] = std::make_unique<SingleLineField>(this, ids::Interval[row], this);
        intervals_[row]->SetTextLimit(5);
        units_[row] = std::make_unique<ComboBox>(this, ids::Unit[row]);
        for (const char* name : kUnitNames)
            units_[row]->AddString(name);
        formats_[row] = std::make_unique<ComboBox>(this, ids::Format[row]);
    }
    gridWidth_ = std::make_unique<SingleLineField>(this, ids::GridWidth, this);
    gridWidth_->SetTextLimit(8);
    calendars_ = std::make_unique<ComboBox>(this, ids::CalendarList);
    projectCalendar_ = std::make_unique<RadioButton>(this, ids::ProjectCalendar);
    specifiedCalendar_ = std::make_unique<RadioButton>(this, ids::SpecifiedCalendar);
    overtime_ = std::make_unique<CheckBox>(this, ids::Overtime);
    referenceDate_ = std::make_unique<SingleLineField>(this, ids::ReferenceDate, this);
    referenceDate_->SetTextLimit(kDateTextLimit);
    // The order must follow the DateLine mode values, since ChooseDateLine checks the button whose
    // position equals the mode.
    const uint16_t modes[] = {ids::DateLineNone, ids::DateLineToday, ids::DateLineAsOf, ids::DateLineSpecified};
    for (std::size_t i = 0; i < dateLineModes_.size(); ++i)
        dateLineModes_[i] = std::make_unique<RadioButton>(this, modes[i]);
    dateLineField_ = std::make_unique<SingleLineField>(this, ids::DateLineDate, this);
    dateLineField_->SetTextLimit(kDateTextLimit);
}

// A unit outside the known ones is shown as None without changing the band. The format list is
// filled before the selection, because a code's position depends on the unit's list.
void TimeScalePage::ShowBands()
{
    for (int16_t row = 0; row < 3; ++row) {
        const BandSpec& band = preview_->Band(BandOfRow(row));
        const int16_t unit = IsUnit(band.unit) ? band.unit : int16_t(TimeUnitNone);
        units_[std::size_t(row)]->ChangeSelection(int16_t(unit - 1));
        FillTimeScaleFormatList(*formats_[std::size_t(row)], int16_t(unit - 1));
        SelectTimeScaleFormat(*formats_[std::size_t(row)], int16_t(unit - 1), band.format);
        ShowInterval(row);
    }
}

void TimeScalePage::ShowInterval(int16_t row)
{
    String text;
    text.FormatInt(preview_->Band(BandOfRow(row)).interval);
    intervals_[std::size_t(row)]->SetText(text.Text());
    intervals_[std::size_t(row)]->SetModified(false);
}

void TimeScalePage::ShowSpacing()
{
    String text;
    text.FormatReal(preview_->GridSpacing(), 3, 2);
    gridWidth_->SetText(text.Text());
    gridWidth_->SetModified(false);
}

void TimeScalePage::ShowDate(SingleLineField& field, int32_t date)
{
    String text;
    FormatDateTime(date, text, false);
    field.SetText(text.Text());
    field.SetModified(false);
}

// The copy's calendar pointer decides, and null means the project calendar. If the specified
// button is clicked but ChooseCalendar leaves the pointer null, this moves the check back to the
// project button.
void TimeScalePage::ShowCalendarChoice()
{
    const bool specified = copy_->calendar != nullptr;
    projectCalendar_->SetCheck(!specified);
    specifiedCalendar_->SetCheck(specified);
    if (specified)
        calendars_->Enable();
    else
        calendars_->Disable();
}

// A mode outside None to Specified becomes None, so one of the four buttons is checked whatever
// value was stored.
void TimeScalePage::ChooseDateLine(int16_t mode)
{
    dateLineMode_ = mode >= DateLineNone && mode <= DateLineSpecified ? mode : int16_t(DateLineNone);
    for (std::size_t i = 0; i < dateLineModes_.size(); ++i)
        dateLineModes_[i]->SetCheck(int16_t(i) == dateLineMode_);
    if (dateLineMode_ == DateLineSpecified)
        dateLineField_->GetControl()->Enable();
    else
        dateLineField_->GetControl()->Disable();
}

void TimeScalePage::RefreshPreview()
{
    // Sets the spacing to the value it already has, so that the time per pixel is worked out again
    // after a changed unit, interval or calendar.
    preview_->SetGridSpacing(preview_->GridSpacing());
    win::RECT area{};
    win::GetWindowRect(ControlHandle(ids::PreviewArea), &area);
    win::POINT at{area.left, area.top};
    win::ScreenToClient(Handle(), &at);
    const int16_t height = int16_t(preview_->BandCount() * preview_->BandHeight());
    win::MoveWindow(preview_->Handle(), int16_t(at.x), int16_t(at.y), int16_t(area.right - area.left), height,
                    win::TRUE);
    preview_->RePaint();
    if (preview_->UsesReferenceLabels())
        referenceDate_->GetControl()->Enable();
    else
        referenceDate_->GetControl()->Disable();
}

void TimeScalePage::SuggestSpacing()
{
    preview_->SetGridSpacing(preview_->SuggestSpacing());
    ShowSpacing();
}

// The list already shows the new choice here, while the band still holds the old unit to go back
// to. At least one row must keep a unit: if Day is the last and None is picked, the message
// appears and the list returns to item 1, Day. An accepted unit starts at interval 1, since the
// old one may not fit: 12 months is allowed, 12 quarters exceeds the limit of 4.
void TimeScalePage::ChooseUnit(int16_t row)
{
    ComboBox& combo = *units_[std::size_t(row)];
    const int16_t band = BandOfRow(row);
    BandSpec entry = preview_->Band(band);
    const int16_t chosen = combo.GetSelection();
    bool allNone = true;
    for (const auto& unit : units_)
        allNone = allNone && unit->GetSelection() == TimeUnitNone - 1;
    if (allNone || chosen < 0 || chosen >= kUnitCount) {
        if (allNone)
            ShowError(strings::AllNone, Handle());
        combo.ChangeSelection(int16_t((IsUnit(entry.unit) ? entry.unit : int16_t(TimeUnitNone)) - 1));
        return;
    }
    FillTimeScaleFormatList(*formats_[std::size_t(row)], chosen);
    entry.unit = int16_t(chosen + 1);
    entry.format = TimeScaleFormatCode(chosen, 1);
    entry.interval = 1;
    preview_->SetBand(band, entry);
    ShowInterval(row);
}

void TimeScalePage::ChooseFormat(int16_t row)
{
    const int16_t band = BandOfRow(row);
    BandSpec entry = preview_->Band(band);
    const int16_t item = formats_[std::size_t(row)]->GetSelection();
    const int16_t unit = IsUnit(entry.unit) ? entry.unit : int16_t(TimeUnitNone);
    // List items count from 0 and TimeScaleFormatCode from 1, so item 2 asks for the third format.
    // Code 0 leaves the band as it is.
    if (const int16_t code = item >= 0 ? TimeScaleFormatCode(int16_t(unit - 1), int16_t(item + 1)) : int16_t(0);
        code != 0) {
        entry.format = code;
        preview_->SetBand(band, entry);
    }
}

// Without a usable selection the library's first calendar is taken and selected; an empty library
// leaves null, the project calendar. With no library at all the copy keeps what it had.
void TimeScalePage::ChooseCalendar()
{
    const CalendarLibrary* library = RegisteredCalendarLibrary();
    if (!library)
        return;
    const int16_t item = calendars_->GetSelection();
    const Calendar* calendar = item >= 0 ? library->Find(calendars_->GetString(item).c_str()) : nullptr;
    if (!calendar && library->Count() > 0) {
        calendars_->ChangeSelection(0);
        calendar = library->At(0);
    }
    copy_->calendar = calendar;
}

// If a pending field is refused, neither the copy nor the preview takes the choice. The id's
// position in its array is the row: 1294 is the second unit list, row 1.
long TimeScalePage::ListBoxSel(const ControlEvt& event)
{
    if (!CheckPendingField(kTriggerListSelect, event.GetControlID()))
        return 0;
    const uint16_t id = uint16_t(event.GetControlID());
    bool suggest = true;
    if (id == ids::CalendarList) {
        ChooseCalendar();
        suggest = false;
    } else if (const auto unit = std::find(ids::Unit.begin(), ids::Unit.end(), id); unit != ids::Unit.end()) {
        ChooseUnit(int16_t(unit - ids::Unit.begin()));
    } else if (const auto format = std::find(ids::Format.begin(), ids::Format.end(), id); format != ids::Format.end()) {
        ChooseFormat(int16_t(format - ids::Format.begin()));
    } else {
        return 0;
    }
    if (suggest)
        SuggestSpacing();
    RefreshPreview();
    return 0;
}

long TimeScalePage::ButtonClick(const ControlEvt& event)
{
    if (!CheckPendingField(kTriggerButton, event.GetControlID()))
        return 0;
    switch (event.GetControlID()) {
    case ids::ProjectCalendar:
        copy_->calendar = nullptr;
        break;
    case ids::SpecifiedCalendar:
        ChooseCalendar();
        break;
    case ids::Overtime:
        copy_->useOvertime = overtime_->GetCheck() == 1 ? 1 : 0;
        break;
    case ids::DateLineNone:
        ChooseDateLine(DateLineNone);
        break;
    case ids::DateLineToday:
        ChooseDateLine(DateLineToday);
        break;
    case ids::DateLineAsOf:
        ChooseDateLine(DateLineAsOfDate);
        break;
    case ids::DateLineSpecified:
        ChooseDateLine(DateLineSpecified);
        break;
    default:
        return 0;
    }
    ShowCalendarChoice();
    RefreshPreview();
    return 0;
}

// The first test relies on the interval fields and the grid width having consecutive ids, 1278 to
// 1281; renumbering one of them would break it.
bool TimeScalePage::IsValidatedField(int16_t controlId)
{
    return (controlId >= ids::Interval[0] && controlId <= ids::GridWidth) || controlId == ids::ReferenceDate ||
           controlId == ids::DateLineDate;
}

// Cancel passes with any text, because the edits are dropped then. The preview is refreshed after
// accepted input; a refused field has already been set back by its own check.
bool TimeScalePage::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    bool valid = true;
    if (const auto interval = std::find(ids::Interval.begin(), ids::Interval.end(), uint16_t(fieldId));
        interval != ids::Interval.end())
        valid = ValidateInterval(int16_t(interval - ids::Interval.begin()));
    else if (fieldId == ids::GridWidth)
        valid = ValidateSpacing();
    else if (fieldId == ids::ReferenceDate)
        valid = ValidateDate(*referenceDate_, copy_->ReferenceDate);
    else if (fieldId == ids::DateLineDate)
        valid = ValidateDate(*dateLineField_, dateLineDate_);
    else
        return true;
    if (valid)
        RefreshPreview();
    return valid;
}

// The limit depends on the band's unit: 5 is accepted for Week but refused for Quarter, whose
// limit is 4. Refused input is replaced by the stored interval.
bool TimeScalePage::ValidateInterval(int16_t row)
{
    const int16_t band = BandOfRow(row);
    BandSpec entry = preview_->Band(band);
    const int16_t most = MostUnits(entry.unit);
    int32_t value = 0;
    const String text = Trimmed(intervals_[std::size_t(row)]->GetText());
    if (!text.ToLong(value) || value < 1 || value > most) {
        String limit;
        limit.FormatInt(most);
        ShowErrorArg(strings::IntervalRange, limit.Text(), Handle());
        ShowInterval(row);
        return false;
    }
    entry.interval = int16_t(value);
    preview_->SetBand(band, entry);
    ShowInterval(row);
    SuggestSpacing();
    return true;
}

bool TimeScalePage::ValidateSpacing()
{
    const String text = Trimmed(gridWidth_->GetText());
    double value = 0;
    // ToReal returns how many characters it used, and comparing that with the whole length refuses
    // trailing text: "12x" uses 2 of 3. The limits 1 and 25 are themselves allowed.
    const int16_t used = text.ToReal(value);
    const bool valid = used > 0 && used == text.Length() && value >= kLeastSpacing && value <= kMostSpacing;
    if (valid)
        preview_->SetGridSpacing(value);
    else
        ShowError(strings::SpacingRange, Handle());
    ShowSpacing();
    return valid;
}

// Changes the caller's date in place. Parsing goes into a separate value, so refused text leaves
// the old date, which ShowDate puts back in the field.
bool TimeScalePage::ValidateDate(SingleLineField& field, int32_t& date)
{
    DateTime value = date;
    const bool valid = ParseDateTime(Trimmed(field.GetText()), value) > 0;
    if (valid)
        date = value;
    else
        ShowError(strings::NotADate, Handle());
    ShowDate(field, date);
    return valid;
}

// Returns false when a pending field is refused and true otherwise, also for a button that stores
// nothing. OK ends the dialog with 1, Cancel with 0; the other storing buttons do not end it here.
bool TimeScalePage::Commit(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    if (id == win::IDCANCEL) {
        // The run's settings stay as they were: every edit lives in the copy and the preview.
        EndDlg(0);
        return true;
    }
    if (!CheckPendingField(kTriggerButton, id))
        return false;
    if (std::find(std::begin(kStoringButtons), std::end(kStoringButtons), uint16_t(id)) == std::end(kStoringButtons))
        return true;
    Store();
    if (id == win::IDOK)
        EndDlg(1);
    return true;
}

// The scale is set through the preview before the copy is assigned, and the broadcast comes last,
// because receivers such as TimeScaledPane::Notify apply the settings again at once.
void TimeScalePage::Store()
{
    const int16_t scale = preview_->SmallestUnitBand();
    preview_->SetScale(scale);
    preview_->StoreScale(scale);
    copy_->dateLineMode = dateLineMode_;
    copy_->dateLineDate = dateLineDate_;
    // The range returns to the dates found when the page was opened, so changes the preview made
    // to them in the copy do not reach the run.
    copy_->rangeStart = rangeStart_;
    copy_->rangeEnd = rangeEnd_;
    copy_->firstVisibleDate = firstVisibleDate_;
    settings_ = *copy_;
    GetGeneralSettings().preferencesSaved = 0;
    BroadcastChange(this, change_codes::kDisplayMetricsChanged, -1);
}
