// Dialog, control, text and change-code ids of the calendar setup dialogs (res/calgui.rc).
#pragma once

#include <cstdint>

namespace calendar_dialog_ids {

// Calendars.
constexpr uint16_t CalendarsDialog = 4050;
constexpr uint16_t DeleteButton = 4051;
constexpr uint16_t NewButton = 4052;
constexpr uint16_t CopyButton = 4053;
constexpr uint16_t EditButton = 4054;
constexpr uint16_t CalendarList = 4055;
constexpr uint16_t MergeButton = 4056;

// Edit Calendar.
constexpr uint16_t EditCalendarDialog = 4100;
constexpr uint16_t WorkButton = 4101;
constexpr uint16_t NonWorkButton = 4102;
constexpr uint16_t DefaultButton = 4103;
constexpr uint16_t FirstTimeField = 4104;    // start and end of periods 1 to 4 in turn: 4104-4111
constexpr uint16_t FirstOvertimeBox = 4112;  // one per period: 4112-4115
constexpr uint16_t MonthScrollBar = 4116;
constexpr uint16_t GridPlaceholder = 4117;
constexpr uint16_t CalendarNameField = 4118;
constexpr uint16_t NormalSwatch = 4119;
constexpr uint16_t SpecialHoursSwatch = 4120;
constexpr uint16_t NonWorkingSwatch = 4121;
// Help topic of the month grid.
constexpr uint16_t MonthGridHelp = 4050;

// Scaling.
constexpr uint16_t ScalingDialog = 1527;
constexpr uint16_t DayLengthField = 1528;
constexpr uint16_t DayLengthSpin = 1529;
constexpr uint16_t WeekLengthField = 1530;
constexpr uint16_t WeekLengthSpin = 1531;
constexpr uint16_t MonthLengthField = 1532;
constexpr uint16_t MonthLengthSpin = 1533;

// Merge Calendars.
constexpr uint16_t MergeCalendarsDialog = 6362;
constexpr uint16_t TargetList = 6363;
constexpr uint16_t AddHolidaysBox = 6364;
constexpr uint16_t AddSpecialWorkDaysBox = 6365;
constexpr uint16_t CopyWeekdaysBox = 6366;
constexpr uint16_t SelectAllButton = 6367;
constexpr uint16_t SourceNameText = 6368;

// Buttons every dialog shares.
constexpr uint16_t HelpButton = 8;

}  // namespace calendar_dialog_ids

namespace calendar_dialog_strings {
constexpr uint16_t NameInUse = 490;
constexpr uint16_t UntitledName = 1257;
constexpr uint16_t WeekdayLetters = 1702;
constexpr uint16_t CalendarUsedBy = 1705;
constexpr uint16_t NotAValidTime = 1709;
constexpr uint16_t NameRequired = 1717;
constexpr uint16_t CopyInfix = 6040;
constexpr uint16_t DayLengthRefused = 6056;
constexpr uint16_t WeekLengthRefused = 6057;
constexpr uint16_t MonthLengthRefused = 6058;
}  // namespace calendar_dialog_strings
