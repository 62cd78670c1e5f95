/*
 * Copies parts of one calendar into the selected calendars of the same library. The constructor
 * fills the list box with the library's calendars except the source, so a row number is not a
 * library index. OK runs Merge, which reads the selected rows, turns each back into its calendar
 * through TargetAt and applies the ticked copies to it. Projects and views are told only when a
 * target differs from what it was before.
 */
#include "calendar/dialogs/merge_calendars_dialog.h"

#include "calendar/calendar.h"
#include "calendar/dialogs/calendar_dialog_ids.h"
#include "calendar/calendar_library.h"
#include "calendar/calendar_users.h"
#include "core/change_codes.h"
#include "core/change_node.h"
#include "files/services/files_services.h"
#include "frame/services/frame_services.h"
#include "model/services/model_services.h"
#include "platform/user/controls.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = calendar_dialog_ids;

MergeCalendarsDialog::MergeCalendarsDialog(::Window* parent, ChangeNode* parentNode, const Calendar& source,
                                           CalendarLibrary& library)
    : StandardDialog(parent, ids::MergeCalendarsDialog, parentNode), source_(source), library_(library),
      sourceName_(this, ids::SourceNameText), targets_(this, ids::TargetList), addHolidays_(this, ids::AddHolidaysBox),
      addSpecialWorkDays_(this, ids::AddSpecialWorkDaysBox), copyWeekdays_(this, ids::CopyWeekdaysBox)
{
    sourceName_.SetText(source_.Name());
    addHolidays_.SetCheck(1);
    addSpecialWorkDays_.SetCheck(1);
    copyWeekdays_.SetCheck(0);
    // The names go in by library order with the same skips that TargetAt makes. If the two loops
    // or the order of the rows differed, a selected row would lead to another calendar.
    for (int16_t i = 0; i < library_.Count(); ++i)
        if (const Calendar* calendar = library_.At(i); calendar && calendar != &source_)
            targets_.AddString(calendar->Name());
    targets_.SetFocus();
    EnableHelp(true);
}

// Counts only the calendars the list shows until the count reaches the index. With the source as
// the second library entry, index 1 gives the third entry. A negative index or one past the last
// row gives null.
Calendar* MergeCalendarsDialog::TargetAt(int16_t index) const
{
    if (index < 0)
        return nullptr;
    int16_t shown = 0;
    for (int16_t i = 0; i < library_.Count(); ++i) {
        Calendar* calendar = library_.At(i);
        if (!calendar || calendar == &source_)
            continue;
        if (shown == index)
            return calendar;
        ++shown;
    }
    return nullptr;
}

std::vector<int16_t> MergeCalendarsDialog::SelectedIndexes() const
{
    std::vector<int16_t> selected;
    const win::HWND list = targets_.Handle();
    const int16_t count = targets_.GetCount();
    // LB_GETSEL answers above zero for a selected row, zero for an unselected one and LB_ERR,
    // which is negative, on failure, so the test drops failures too.
    for (int16_t i = 0; i < count; ++i)
        if (win::SendMessage(list, win::LB_GETSEL, win::WPARAM(i), 0) > 0)
            selected.push_back(i);
    return selected;
}

void MergeCalendarsDialog::SelectAll()
{
    // An item index of -1 makes LB_SETSEL act on all rows at once; the message works only on a
    // multiple-selection list box.
    if (targets_.GetCount() > 0)
        win::SendMessage(targets_.Handle(), win::LB_SETSEL, win::TRUE, win::LPARAM(-1));
}

bool MergeCalendarsDialog::Merge()
{
    const bool copyWeek = copyWeekdays_.isChecked();
    const bool holidays = addHolidays_.isChecked();
    const bool workDays = addSpecialWorkDays_.isChecked();
    bool timeAxisChanged = false;
    for (int16_t index : SelectedIndexes()) {
        Calendar* target = TargetAt(index);
        if (!target)
            continue;
        // The comparison below needs the state before any copying, so that merging days the target
        // already has does not count as a change.
        const Calendar before = *target;
        if (copyWeek)
            source_.CopyWeekTo(*target);
        if (holidays)
            source_.MergeNonWorkingDaysInto(*target);
        if (workDays)
            source_.MergeWorkingDaysInto(*target);
        if (!(*target == before)) {
            changedAny_ = true;
            // The calendar behind the time axis also affects how the views draw, so a change to it
            // needs the display broadcast as well as the rescheduling.
            timeAxisChanged = timeAxisChanged || TimeAxisCalendar() == target;
        }
    }
    // With nothing selected, or nothing altered, the setup file stays unmarked and no project is
    // rescheduled.
    if (!changedAny_)
        return false;
    // Changed calendars move the schedules that use them, as an edited calendar does.
    GetFilesServices().markSetupFileChanged(SetupFileBit::Calendars);
    GetModelServices().finishCalendarEdit(this, change_codes::kCalendarsChanged, true);
    if (timeAxisChanged)
        BroadcastChange(this, change_codes::kDisplayMetricsChanged);
    return true;
}

long MergeCalendarsDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    switch (event.GetControlID()) {
    case win::IDOK:
        Merge();
        EndDlg(win::IDOK);
        break;
    case win::IDCANCEL:
        EndDlg(win::IDCANCEL);
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    case ids::SelectAllButton:
        SelectAll();
        break;
    default:
        break;
    }
    return 0;
}

long MergeCalendarsDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(ids::MergeCalendarsDialog);
    return 0;
}
