// The Merge Calendars dialog: copies the standard week, the holidays or the special working
// days of one calendar into any number of the library's other calendars. A merge that changed
// a calendar reschedules the open projects and tells the views, as an edited calendar does.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class Calendar;
class CalendarLibrary;

class MergeCalendarsDialog : public StandardDialog {
public:
    MergeCalendarsDialog(::Window* parent, ChangeNode* parentNode, const Calendar& source, CalendarLibrary& library);

    // The library calendar shown at a list index (library order with the source left out).
    Calendar* TargetAt(int16_t index) const;
    // The list indexes selected, ascending.
    std::vector<int16_t> SelectedIndexes() const;
    void SelectAll();
    // Copies into the selected targets; true when any of them changed.
    bool Merge();
    bool ChangedAny() const { return changedAny_; }

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    FixedText& SourceName() { return sourceName_; }
    ListBox& TargetList() { return targets_; }
    CheckBox& AddHolidays() { return addHolidays_; }
    CheckBox& AddSpecialWorkDays() { return addSpecialWorkDays_; }
    CheckBox& CopyWeekdays() { return copyWeekdays_; }

private:
    const Calendar& source_;
    CalendarLibrary& library_;
    FixedText sourceName_;
    ListBox targets_;
    CheckBox addHolidays_;
    CheckBox addSpecialWorkDays_;
    CheckBox copyWeekdays_;
    bool changedAny_ = false;
};
