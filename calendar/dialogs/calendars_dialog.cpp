/*
 * Keeps a list box and the calendar library in step while the user adds, copies, deletes, edits or
 * merges calendars. List events and Select both end in FollowList, which turns the list's current
 * row into index_ and selected_. The commands work on selected_ and set the row again when they
 * alter the list. Finish closes the dialog and announces a changed list when changed_ is set.
 */
#include "calendar/dialogs/calendars_dialog.h"

#include <cstring>
#include <memory>

#include "calendar/calendar.h"
#include "calendar/dialogs/calendar_dialog_ids.h"
#include "calendar/calendar_library.h"
#include "calendar/calendar_string_ids.h"
#include "calendar/calendar_users.h"
#include "calendar/dialogs/edit_calendar_dialog.h"
#include "calendar/dialogs/merge_calendars_dialog.h"
#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "files/services/files_services.h"
#include "frame/services/frame_services.h"
#include "model/services/model_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = calendar_dialog_ids;

CalendarsDialog::CalendarsDialog(::Window* parent, ChangeNode* parentNode, CalendarLibrary& library)
    : StandardDialog(parent, ids::CalendarsDialog, parentNode), list_(this, ids::CalendarList), library_(library)
{
    // A null slot adds no row, so a row number need not equal the library index; FollowList
    // therefore looks calendars up by name.
    for (int16_t i = 0; i < library_.Count(); ++i)
        if (const Calendar* calendar = library_.At(i))
            list_.AddString(calendar->Name());
    Select(0);
    EnableHelp(true);
}

void CalendarsDialog::Select(int16_t index)
{
    // Windows sends no selection notification for a change made by the program, so selected_ would
    // keep its old value without the FollowList call.
    list_.ChangeSelection(index);
    FollowList();
}

// Goes from the row's text to the calendar, so it relies on names being unique in the library.
// Without a current row selected_ becomes null, which the commands test before they act.
void CalendarsDialog::FollowList()
{
    index_ = list_.GetSelection();
    selected_ = index_ >= 0 ? library_.Find(list_.GetString(index_, Calendar::NameCapacity + 1).c_str()) : nullptr;
}

void CalendarsDialog::MarkLibraryChanged() { GetFilesServices().markSetupFileChanged(SetupFileBit::Calendars); }

void CalendarsDialog::Finish(int16_t result)
{
    EndDlg(result);
    // Only changed_ counts here: an accepted edit has already been announced by
    // EditCalendarDialog::Accept.
    if (changed_)
        GetModelServices().finishCalendarEdit(this, change_codes::kCalendarListChanged, false);
}

long CalendarsDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    switch (event.GetControlID()) {
    // The dialog has no Cancel: its changes are made as they are asked for, so Escape closes it
    // as OK does.
    case win::IDOK:
        Finish(win::IDOK);
        break;
    case win::IDCANCEL:
        Finish(win::IDOK);
        break;
    case ids::HelpButton:
        HelpRequest(event);
        break;
    case ids::DeleteButton:
        DeleteCalendar();
        break;
    case ids::NewButton:
        MarkLibraryChanged();
        changed_ = 1;
        NewCalendar();
        break;
    case ids::CopyButton:
        MarkLibraryChanged();
        changed_ = 1;
        CopyCalendar();
        break;
    case ids::EditButton:
        EditCalendar();
        break;
    case ids::MergeButton:
        MarkLibraryChanged();
        MergeCalendars();
        break;
    default:
        break;
    }
    return 0;
}

long CalendarsDialog::ListBoxSel(const ControlEvt& event)
{
    StandardDialog::ListBoxSel(event);
    if (event.GetControlID() == int16_t(ids::CalendarList))
        FollowList();
    return 0;
}

long CalendarsDialog::ListBoxClk(const ControlEvt& event)
{
    StandardDialog::ListBoxClk(event);
    if (event.GetControlID() == int16_t(ids::CalendarList)) {
        FollowList();
        EditCalendar();
    }
    return 0;
}

long CalendarsDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(ids::CalendarsDialog);
    return 0;
}

void CalendarsDialog::DeleteCalendar()
{
    MarkLibraryChanged();
    if (!selected_)
        return;
    if (std::strcmp(selected_->Name(), LoadResText(calendar_strings::DefaultCalendarName).c_str()) == 0) {
        ShowError(calendar_strings::CannotDeleteDefault, Handle());
        list_.SetFocus();
        return;
    }
    String user;
    if (CalendarUsedBy(*selected_, user)) {
        ShowErrorArg(calendar_dialog_strings::CalendarUsedBy, user.Text(), Handle());
        list_.SetFocus();
        return;
    }
    changed_ = 1;
    const int16_t index = index_;
    list_.DeleteString(index);
    // The group has to be open before the library deletes, so that the deletion falls inside it;
    // with no recording undo manager the deletion goes ahead without a group.
    if (UndoManager* undo = UndoManager::Instance(); undo && undo->IsRecording())
        undo->OpenGroup(undo_group_names::kDeleteCalendar, change_codes::kCalendarsChanged);
    library_.DeleteCalendar(selected_);
    selected_ = nullptr;
    // The row that moves up into the gap is selected, or else the new last row. Deleting row 2 of
    // rows 0 to 2 leaves count 2 and selects row 1; deleting row 0 selects row 0 again; an emptied
    // list gets -1.
    const int16_t count = list_.GetCount();
    Select(count == 0 ? int16_t(-1) : index < count ? index : int16_t(count - 1));
}

void CalendarsDialog::NewCalendar()
{
    const String base(LoadResText(calendar_dialog_strings::UntitledName).c_str());
    String name;
    for (int32_t n = 1;; ++n) {
        name = base;
        MakeNumberedName(name, nullptr, n, Calendar::NameCapacity, true);
        if (!library_.Find(name.Text()) || n >= 32767)
            break;
    }
    auto calendar = std::make_unique<Calendar>(name.Text());
    EditCalendarDialog dialog(this, this, *calendar, &library_, true);
    if (dialog.Show() != win::IDOK)
        return;  // the new calendar goes
    // The name is read after the dialog, which may have changed it, and before the move empties
    // the pointer. Select comes last because it looks in the library.
    const int16_t index = list_.AddString(calendar->Name());
    library_.Append(std::move(calendar));
    Select(index);
}

void CalendarsDialog::CopyCalendar()
{
    if (!selected_)
        return;
    // A name that begins with the infix stays whole, since cutting it at 0 would leave an empty
    // base.
    const String infix(LoadResText(calendar_dialog_strings::CopyInfix).c_str());
    String base(selected_->Name());
    // A copy of a copy is named after the original.
    if (const int16_t at = base.Find(infix); at > 0)
        base.SetLength(at);
    String name;
    for (int32_t n = 1;; ++n) {
        name = base;
        MakeNumberedName(name, infix.Text(), n, Calendar::NameCapacity, false);
        if (!library_.Find(name.Text()) || n >= 32767)
            break;
    }
    auto copy = std::make_unique<Calendar>(*selected_);
    copy->SetName(name.Text());
    const int16_t index = list_.AddString(copy->Name());
    library_.Append(std::move(copy));
    Select(index);
}

void CalendarsDialog::EditCalendar()
{
    if (!selected_)
        return;
    Calendar* calendar = selected_;
    // Copied before the dialog opens, because accepting it overwrites the calendar in place, name
    // included.
    const String oldName(calendar->Name());
    EditCalendarDialog dialog(this, this, *calendar, &library_, false);
    if (dialog.Show() != win::IDOK)
        return;
    edited_ = 1;
    const int16_t index = index_;
    // Replacing the text at the same index keeps the row's place; Select then restores the
    // selection and looks the calendar up under its new name.
    list_.DeleteString(index);
    list_.InsertString(index, calendar->Name());
    Select(index);
    MarkLibraryChanged();
    // A rename that differs only in case, such as Night to NIGHT, does not mark the calendar's
    // users.
    if (CompareNoCase(oldName.Text(), calendar->Name()) != 0)
        GetFilesServices().markCalendarUsersChanged(static_cast<const Calendar*>(calendar));
}

void CalendarsDialog::MergeCalendars()
{
    if (!selected_)
        return;
    MergeCalendarsDialog dialog(this, this, *selected_, library_);
    dialog.Show();
    if (dialog.ChangedAny())
        edited_ = 1;
}
