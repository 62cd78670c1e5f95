/*
 * Edits a calendar on a private copy: the grid, the hour fields and the name field all work on
 * working_, and Accept alone writes it back to the caller's calendar. ShowDay fills the hour
 * fields for the grid's selection; typed hours travel back through ApplyHours into the selected
 * days or weekdays. A field's modified flag marks input not yet applied, so buttons, Return, mouse
 * clicks and scrolling try ApplyHours first. shownTimes_ holds what each field shows, both to skip
 * needless rewriting and to supply the hours the user left alone.
 */
#include "calendar/dialogs/edit_calendar_dialog.h"

#include <algorithm>
#include <cstring>

#include "calendar/dialogs/calendar_dialog_ids.h"
#include "calendar/calendar_library.h"
#include "calendar/calendar_string_ids.h"
#include "calendar/calendar_users.h"
#include "calendar/date_text.h"
#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/string.h"
#include "draw/brush_table.h"
#include "frame/services/frame_services.h"
#include "model/services/model_services.h"
#include "platform/classlib/event.h"
#include "platform/gdi/gdi.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = calendar_dialog_ids;

namespace {

constexpr int16_t kScrollBarHeight = 20;
// The bar counts months from month 1 of year index 0, so its last position, 1000, is year index
// 83, month 5.
constexpr int16_t kMonthRange = 1000;
constexpr int16_t kMonthPage = 12;

// A legend swatch: the resource's black frame, its inside painted in a cell colour after the
// control painted itself (none for the normal workday, which keeps the resource's look).
class LegendSwatch : public FixedText {
public:
    LegendSwatch(DialogWindow* dialog, uint16_t id, int16_t brush) : FixedText(dialog, id), brush_(brush) {}

    void PaintInside()
    {
        if (brush_ < 0 || !isValid())
            return;
        const Rectangle area = CanvasRect();
        if (area.Width() <= 2 || area.Height() <= 2)
            return;
        if (const Brush* shared = ::GetBrush(brush_, false))
            ChangeBrush(*shared);
        else
            ChangeBrush(
                Brush(brush_ == CalendarMonthGrid::kSpecialHoursBrush ? Color(192, 192, 192) : Color(127, 127, 127)));
        // Starts one pixel in and is two pixels smaller, which spares the black frame: a swatch of
        // 20 by 12 gets a fill of 18 by 10.
        PaintRectangle(Rectangle(1, 1, int16_t(area.Width() - 2), int16_t(area.Height() - 2)), ::Fill);
        ChangeBrush(nullptr);
    }

protected:
    long PaintEvent(const Event& event) override
    {
        const long result = FixedText::PaintEvent(event);
        PaintInside();
        return result;
    }

private:
    int16_t brush_;
};

}  // namespace

// The time fields, overtime boxes and shownTimes_ are set up before the grid, because the grid
// receives this dialog as its host and ShowDay writes to all of them.
EditCalendarDialog::EditCalendarDialog(::Window* parent, ChangeNode* parentNode, Calendar& calendar,
                                       CalendarLibrary* library, bool isNew)
    : StandardDialog(parent, ids::EditCalendarDialog, parentNode), calendar_(&calendar), working_(calendar),
      library_(library), isNew_(isNew), name_(this, ids::CalendarNameField, this)
{
    for (int16_t i = 0; i < kTimeFieldCount; ++i) {
        times_[std::size_t(i)] = std::make_unique<SingleLineField>(this, uint16_t(ids::FirstTimeField + i), this);
        times_[std::size_t(i)]->SetTextLimit(kTimeTextLimit);
        times_[std::size_t(i)]->ChangeTextColor(Color::Black());
        times_[std::size_t(i)]->ChangeFont(Font::Borrowed(win::HFONT(win::GetStockObject(win::ANSI_VAR_FONT))), false);
    }
    for (int16_t i = 0; i < kPeriodCount; ++i)
        overtime_[std::size_t(i)] = std::make_unique<CheckBox>(this, uint16_t(ids::FirstOvertimeBox + i));
    swatches_[0] = std::make_unique<LegendSwatch>(this, ids::NormalSwatch, -1);
    swatches_[1] = std::make_unique<LegendSwatch>(this, ids::SpecialHoursSwatch, CalendarMonthGrid::kSpecialHoursBrush);
    swatches_[2] = std::make_unique<LegendSwatch>(this, ids::NonWorkingSwatch, CalendarMonthGrid::kNonWorkingBrush);
    shownTimes_.fill(-1);  // nothing shown yet: the first display writes every field

    // The grid stands on the placeholder, raised to leave room for the month scroll bar.
    Point place;
    Dimension size(281, 306);
    {
        FixedText placeholder(this, ids::GridPlaceholder);
        if (placeholder.isValid()) {
            place = placeholder.GetPosition();
            size = placeholder.GetSize();
        }
    }
    grid_ = std::make_unique<CalendarMonthGrid>(this, this, size.Width(), size.Height(), place.X(),
                                                int16_t(place.Y() + kScrollBarHeight));
    grid_->SetCalendar(&working_);

    monthBar_ = std::make_unique<ScrollBar>(
        this, ids::MonthScrollBar, Rectangle(place.X(), place.Y(), grid_->GetSize().Width(), kScrollBarHeight), false);
    monthBar_->SetRange(0, kMonthRange);
    monthBar_->SetBlock(kMonthPage);
    // Year index 15, month 3 gives 15 * 12 + 3 - 1 = 182; HorizScroll turns it back with 182 / 12
    // = 15 and 182 % 12 + 1 = 3.
    monthBar_->SetPosition(int16_t(grid_->ShownYear() * 12 + grid_->ShownMonth() - 1));

    name_.SetTextLimit(kNameFieldLimit);
    name_.SetText(working_.Name());
    // Filling the field by program must not count as typing, or CheckName would run on an
    // untouched name.
    name_.SetModified(false);
    grid_->Show();
    // CalendarsDialog also recognises the default calendar by this name alone, so it must not be
    // renamed here: the field is disabled and the focus goes to the grid.
    if (std::strcmp(working_.Name(), LoadResText(calendar_strings::DefaultCalendarName).c_str()) == 0) {
        name_.GetControl()->Disable();
        grid_->SetFocus();
    } else if (isNew_) {
        name_.GetControl()->SetFocus();
        name_.ChangeSelection(0, -1);
    } else {
        grid_->SetFocus();
    }
    EnableHelp(true);
}

EditCalendarDialog::~EditCalendarDialog() = default;

// ---- The hours shown -------------------------------------------------------------------------

void EditCalendarDialog::ShowTime(int16_t index, int16_t minuteOfDay)
{
    String text;
    if (minuteOfDay >= 0 && minuteOfDay != kNoTimeOfDay)
        FormatTime(minuteOfDay, text, false);
    SingleLineField& field = TimeField(index);
    field.SetText(text.Text());
    // A time shown by the program is not pending input; HasPendingTimes reads this flag.
    field.SetModified(false);
}

void EditCalendarDialog::ShowDay(int32_t dayOrWeekday, bool weekdayMode, bool clear)
{
    int16_t times[kTimeFieldCount];
    uint8_t flags[kPeriodCount] = {};
    // With no day to show, every time field empties and the overtime flags keep their initial
    // zeros.
    if (clear || dayOrWeekday < 0) {
        std::fill(std::begin(times), std::end(times), kNoTimeOfDay);
    } else if (weekdayMode) {
        working_.WeekdayPeriods(int16_t(dayOrWeekday), times, flags);
    } else {
        working_.DayPeriods(dayOrWeekday, times, flags);
    }
    for (int16_t i = 0; i < kTimeFieldCount; ++i) {
        if (times[i] != shownTimes_[std::size_t(i)])
            ShowTime(i, times[i]);
        shownTimes_[std::size_t(i)] = times[i];
    }
    for (int16_t i = 0; i < kPeriodCount; ++i) {
        shownFlags_[std::size_t(i)] = flags[i];
        OvertimeBox(i).SetCheck(flags[i] ? 1 : 0);
    }
}

// Overtime boxes are not counted, because a click on one applies the hours at once.
bool EditCalendarDialog::HasPendingTimes() const
{
    return std::any_of(times_.begin(), times_.end(), [](const auto& field) { return field->IsModified(); });
}

void EditCalendarDialog::SelectField(int16_t index)
{
    SingleLineField& field = TimeField(index);
    field.GetControl()->SetFocus();
    field.ChangeSelection(0, -1);
}

bool EditCalendarDialog::ReadTime(int16_t index, int16_t& minuteOfDay)
{
    char buffer[kTimeTextLimit + 1] = {};
    TimeField(index).GetText(buffer, int16_t(sizeof buffer));
    String text(buffer);
    text.Trim();
    if (text.IsEmpty()) {
        minuteOfDay = kNoTimeOfDay;
        return true;
    }
    int16_t minute = kNoTimeOfDay;
    const int16_t used = ParseTime(text, minute);
    // The whole text must be a time, so anything left over after the parsed part is refused. 1440,
    // the midnight that ends the day, is accepted; 1441 is not.
    if (used <= 0 || used < text.Length() || minute < 0 || minute > 1440) {
        ShowError(calendar_dialog_strings::NotAValidTime, Handle());
        SelectField(index);
        return false;
    }
    minuteOfDay = minute;
    return true;
}

// Reads every edited field before working_ is touched, so a field that can't be read leaves the
// calendar as it was. On false, ButtonClick and KeyDown drop the action that led here.
bool EditCalendarDialog::ApplyHours()
{
    uint8_t flags[kPeriodCount];
    for (int16_t i = 0; i < kPeriodCount; ++i)
        flags[i] = OvertimeBox(i).isChecked() ? 1 : 0;

    int16_t times[kTimeFieldCount];
    bool edited[kTimeFieldCount];
    for (int16_t i = 0; i < kTimeFieldCount; ++i) {
        // An untouched field supplies the time last shown rather than its text; -1, nothing shown
        // yet, counts as no time.
        times[i] = shownTimes_[std::size_t(i)] < 0 ? kNoTimeOfDay : shownTimes_[std::size_t(i)];
        edited[i] = TimeField(i).IsModified();
        if (edited[i] && !ReadTime(i, times[i]))
            return false;
    }
    // A period with only one end is no period.
    for (int16_t p = 0; p < kPeriodCount; ++p) {
        // Start and end of period p sit at 2p and 2p + 1. If period 1 has 780 in times[2] and no
        // time in times[3], both become empty and count as edited, so the loop below clears them
        // on the screen too.
        int16_t& start = times[2 * p];
        int16_t& end = times[2 * p + 1];
        if ((start == kNoTimeOfDay) != (end == kNoTimeOfDay)) {
            start = end = kNoTimeOfDay;
            edited[2 * p] = edited[2 * p + 1] = true;
        }
    }
    // Rewrites the edited fields in the dialog's own time format, which also clears their modified
    // flags; a refusal that names a field sets its flag again further down.
    for (int16_t i = 0; i < kTimeFieldCount; ++i) {
        if (edited[i]) {
            ShowTime(i, times[i]);
            shownTimes_[std::size_t(i)] = times[i];
        }
    }

    CalendarMonthGrid& grid = *grid_;
    const int16_t first = std::min(grid.Anchor(), grid.End());
    const int16_t last = std::max(grid.Anchor(), grid.End());
    int16_t fieldIndex = 0;
    int16_t result = 0;
    if (grid.Mode() == CalendarMonthGrid::kWeekdays) {
        // The array is indexed by weekday, so the selection must lie within 0 to 6 in this mode.
        // States before and after are compared so that the columns are repainted only when one of
        // them changed.
        int16_t before[7] = {};
        for (int16_t d = first; d <= last; ++d)
            before[d] = working_.WeekdayState(d, false);
        result = working_.SetWeekdayHours(first, last, times, flags, fieldIndex);
        if (result == 0) {
            bool changed = false;
            for (int16_t d = first; d <= last; ++d)
                changed = changed || working_.WeekdayState(d, false) != before[d];
            if (changed)
                grid.RepaintWeekdayColumns();
        }
    } else {
        const int32_t firstDate = grid.CellDate(first);
        const int32_t lastDate = grid.CellDate(last);
        if (firstDate < 0 || lastDate < 0)
            return true;  // no date is selected: nothing to apply the hours to
        // Only the first day's state is compared. That is enough for a single day; a longer range
        // is repainted in either case, since a later day may have changed while the first did not.
        int16_t before = 0;
        working_.DayStates(firstDate, firstDate, &before, false);
        result = working_.SetDaysHours(firstDate, lastDate, times, flags, fieldIndex);
        if (result == 0) {
            int16_t after = 0;
            working_.DayStates(firstDate, firstDate, &after, false);
            if (after != before || lastDate > firstDate)
                grid.RepaintSelectedDays();
        }
    }
    if (result == 0) {
        for (int16_t i = 0; i < kPeriodCount; ++i)
            shownFlags_[std::size_t(i)] = flags[i];
        return true;
    }
    // These two results come with a field index, so the focus goes to that field. Setting its
    // modified flag again keeps the hours pending, and the next click or Return tries them once
    // more.
    if (result == WorkDay::Overlap || result == WorkDay::EndsBeforeStart) {
        ShowError(result == WorkDay::Overlap ? calendar_strings::TimeRangesOverlap
                                             : calendar_strings::TimeRangeEndsBeforeStart,
                  Handle());
        const int16_t index = std::clamp<int16_t>(fieldIndex, 0, kTimeFieldCount - 1);
        SelectField(index);
        TimeField(index).SetModified(true);
    } else {
        ShowError(calendar_strings::NoRegularWorkInWeek, Handle());
        SetFocus();
    }
    return false;
}

// ---- The name --------------------------------------------------------------------------------

bool EditCalendarDialog::CheckName()
{
    // Cleared before the checks: the error box takes the focus from the field, and EditFocusChg
    // would otherwise check the same name again.
    name_.SetModified(false);
    char typed[Calendar::NameCapacity + 1] = {};
    name_.GetText(typed, int16_t(sizeof typed));
    // A blank name is no name: stored files read a calendar reference without one as no
    // calendar, so the tasks on this calendar would lose it.
    const uint16_t refusal = String(typed).IsBlank() ? calendar_dialog_strings::NameRequired : uint16_t(0);
    const Calendar* holder = library_ ? library_->Find(typed) : nullptr;
    const bool taken = holder && CompareNoCase(typed, working_.Name()) != 0;
    if (refusal || taken) {
        ShowError(refusal ? refusal : calendar_dialog_strings::NameInUse, Handle());
        // The field goes back to the last accepted name, so a later OK can't store the refused
        // one.
        name_.SetText(working_.Name());
        name_.SetModified(false);
        return false;
    }
    working_.SetName(typed);
    return true;
}

long EditCalendarDialog::EditFocusChg(const ControlEvt& event)
{
    StandardDialog::EditFocusChg(event);
    if (event.GetControlID() != int16_t(ids::CalendarNameField) || event.isFocusGained() || !name_.IsModified())
        return 0;
    // The focus going to Cancel abandons the name: nothing to check.
    if (win::GetFocus() && win::GetFocus() == win::GetDlgItem(Handle(), win::IDCANCEL))
        return 0;
    // A refused name keeps the focus, so that the click that took it away (on OK, say) does
    // not act and the name can be corrected at once.
    if (!CheckName()) {
        name_.GetControl()->SetFocus();
        name_.ChangeSelection(0, -1);
    }
    return 0;
}

// ---- Input -----------------------------------------------------------------------------------

long EditCalendarDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    const int16_t id = event.GetControlID();
    // Cancel comes before the checks, so wrong hours or a refused name can't keep the dialog open;
    // working_ is simply dropped.
    if (id == win::IDCANCEL) {
        EndDlg(win::IDCANCEL);
        return 0;
    }
    // Hours go in first, because OK and the day states act on working_ and must find them there. A
    // refusal cancels the button's action.
    if (HasPendingTimes() && !ApplyHours())
        return 0;
    if (name_.IsModified() && !CheckName())
        return 0;
    switch (id) {
    case win::IDOK:
        Accept();
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    case ids::WorkButton:
        grid_->ApplyDayState(CalendarMonthGrid::kWork);
        break;
    case ids::NonWorkButton:
        grid_->ApplyDayState(CalendarMonthGrid::kNonWork);
        break;
    case ids::DefaultButton:
        grid_->ApplyDayState(CalendarMonthGrid::kDefault);
        break;
    default:
        // Ticking a box marks no time field as modified, so the hours are applied directly with
        // the new flag.
        if (id >= int16_t(ids::FirstOvertimeBox) && id < int16_t(ids::FirstOvertimeBox + kPeriodCount))
            ApplyHours();
        break;
    }
    return 0;
}

void EditCalendarDialog::Accept()
{
    *calendar_ = working_;
    EndDlg(win::IDOK);
    // Every open project is scheduled again on the new working time before the views hear of it.
    GetModelServices().finishCalendarEdit(this, change_codes::kCalendarsChanged, true);
    if (TimeAxisCalendar() == calendar_)
        BroadcastChange(this, change_codes::kDisplayMetricsChanged);
}

long EditCalendarDialog::HorizScroll(const ScrollEvt& event)
{
    if (!monthBar_ || event.GetScrollBar() != monthBar_->Handle())
        return StandardDialog::HorizScroll(event);
    const int16_t old = monthBar_->GetPosition();
    int16_t position = old;
    switch (event.Type()) {
    case 0:
        position = int16_t(old - 1);
        break;
    case 1:
        position = int16_t(old + 1);
        break;
    case 2:
        position = int16_t(old - kMonthPage);
        break;
    case 3:
        position = int16_t(old + kMonthPage);
        break;
    case 4:
    case 5:
        position = event.Position();
        break;
    case 6:
        position = 0;
        break;
    case 7:
        position = kMonthRange;
        break;
    default:
        return 0;
    }
    // The steps may run past the ends: a page back from position 5 gives -7, which becomes 0.
    position = std::clamp<int16_t>(position, 0, kMonthRange);
    const bool dragging = event.isThumbTrack();
    // Pending hours belong to the days now selected, so a scroll only applies them and stays in
    // this month; the user scrolls again to move on. While the thumb is dragged even that waits.
    if (HasPendingTimes()) {
        if (position != old && !dragging)
            ApplyHours();
        return 0;
    }
    grid_->SetShownMonth(int16_t(position / 12), int16_t(position % 12 + 1));
    // During a drag only the title follows and the bar's position is not set, so the final
    // position still differs from old and draws the month.
    if (dragging) {
        grid_->DrawTitle();
        return 0;
    }
    if (position != old) {
        monthBar_->SetPosition(position);
        grid_->SelectInitialDay();
        grid_->DrawMonth();
    } else {
        grid_->DrawTitle();  // a drag that came back to where it began
    }
    return 0;
}

long EditCalendarDialog::MouseButtonDn(const MouseEvt& event)
{
    if (HasPendingTimes())
        ApplyHours();
    return StandardDialog::MouseButtonDn(event);
}

long EditCalendarDialog::KeyDown(const KeyEvt& event)
{
    // Refused hours stop Return here, before the standard handling can act on it.
    if (event.VirtualKey() == win::VK_RETURN && HasPendingTimes() && !ApplyHours())
        return 0;
    return StandardDialog::KeyDown(event);
}

void EditCalendarDialog::PaintSwatches()
{
    // Starts at 1 because swatch 0 has no colour of its own. The cast relies on the constructor
    // filling the slots with LegendSwatch objects.
    for (std::size_t i = 1; i < swatches_.size(); ++i)
        static_cast<LegendSwatch&>(*swatches_[i]).PaintInside();
}

long EditCalendarDialog::Expose(const ExposeEvt& event)
{
    PaintSwatches();
    // Marked before the standard handling runs, so that the grid's next expose paints all of it.
    grid_->MarkForFullPaint();
    return StandardDialog::Expose(event);
}

long EditCalendarDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(ids::EditCalendarDialog);
    return 0;
}
