// The Calendars dialog: the calendar library's calendars in a list, with New, Copy, Delete,
// Edit... and Merge.... New and Edit open the Edit Calendar dialog; Delete refuses the default
// calendar and any calendar something uses, and is undoable.
#pragma once

#include <cstdint>

#include "draw/standard_dialog.h"
#include "platform/classlib/list_box.h"

class Calendar;
class CalendarLibrary;

class CalendarsDialog : public StandardDialog {
public:
    CalendarsDialog(::Window* parent, ChangeNode* parentNode, CalendarLibrary& library);

    void NewCalendar();
    void CopyCalendar();
    void EditCalendar();
    void DeleteCalendar();
    void MergeCalendars();

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    ListBox& CalendarList() { return list_; }
    Calendar* SelectedCalendar() const { return selected_; }
    int16_t SelectedIndex() const { return index_; }
    bool WasEdited() const { return edited_ != 0; }
    bool WasChanged() const { return changed_ != 0; }

private:
    // The selection follows the list's current entry.
    void FollowList();
    void Select(int16_t index);
    void MarkLibraryChanged();
    void Finish(int16_t result);

    ListBox list_;
    CalendarLibrary& library_;
    Calendar* selected_ = nullptr;
    int16_t index_ = 0;
    uint8_t edited_ = 0;
    uint8_t changed_ = 0;
};
