// Every change code of the program in one place. A change code travels with a broadcast through
// the change tree (core/change_node.h) and is kept in an undo group's separator, so that Undo
// and Redo of a command broadcast the code the command itself sent. Listeners compare against
// these names, never against numbers.
#pragma once

#include <cstdint>

namespace change_codes {

// Model data.
inline constexpr int16_t kAllDataChanged = 1;  // a file was opened: views rebuild from scratch
inline constexpr int16_t kActiveProjectChanged = 2;
inline constexpr int16_t kProjectAdded = 3;
inline constexpr int16_t kProjectListChanged = 4;  // the list of projects or project-level data
inline constexpr int16_t kProjectClosed = 5;
inline constexpr int16_t kCurrentTaskChanged = 7;
inline constexpr int16_t kTaskRowsPasted = 8;
inline constexpr int16_t kTaskDataChanged = 9;  // also the default code of a cell edit's group
inline constexpr int16_t kTasksInserted = 10;
inline constexpr int16_t kTasksDeleted = 10;  // the task sheet's Delete sends the insert code
inline constexpr int16_t kTaskNumbersChanged = 11;
inline constexpr int16_t kTaskOrderChanged = 13;
inline constexpr int16_t kCurrentResourceChanged = 14;
inline constexpr int16_t kResourcesInserted = 15;
inline constexpr int16_t kResourceDataChanged = 16;
inline constexpr int16_t kResourcesDeleted = 17;
inline constexpr int16_t kResourceNumbersChanged = 18;
inline constexpr int16_t kResourceOrderChanged = 20;
inline constexpr int16_t kCalendarsChanged = 21;  // a calendar's working time changed
inline constexpr int16_t kLinksChanged = 22;
inline constexpr int16_t kAssignmentsChanged = 24;
inline constexpr int16_t kNotesTemplateChanged = 26;

// Formats and settings.
inline constexpr int16_t kGanttFormatsChanged = 27;
inline constexpr int16_t kChartTimeAxisMoved = 28;
inline constexpr int16_t kNodeCharacteristicsChanged = 29;
inline constexpr int16_t kBatchPlaybackChanged = 30;
inline constexpr int16_t kNodeContentsChanged = 31;
inline constexpr int16_t kGraphsChanged = 33;
inline constexpr int16_t kDistributionSettingsChanged = 39;
inline constexpr int16_t kReportsChanged = 42;
inline constexpr int16_t kGlobalPreferencesChanged = 43;
inline constexpr int16_t kPrinterSetup = 45;  // the default printer changed
inline constexpr int16_t kPageSetupChanged = 46;
inline constexpr int16_t kResourceFilterChanged = 47;
inline constexpr int16_t kTaskFilterChanged = 48;

// A view's column set was applied on its Columns page (some share a value with a code above).
inline constexpr int16_t kGanttSheetColumnsApplied = 28;
inline constexpr int16_t kNetworkSheetColumnsApplied = 30;
inline constexpr int16_t kTreeListColumnsApplied = 32;
inline constexpr int16_t kTaskListColumnsApplied = 34;
inline constexpr int16_t kPredecessorColumnsApplied = 35;
inline constexpr int16_t kAssignmentColumnsApplied = 36;
inline constexpr int16_t kResourceListColumnsApplied = 37;
inline constexpr int16_t kProjectListColumnsApplied = 38;
inline constexpr int16_t kDistributionColumnsApplied = 40;

// Heard by the task views as a full refresh; nothing in the program sends it.
inline constexpr int16_t kViewsRefresh = 44;

// A pane got the focus and is about to become the frame's command target.
inline constexpr int16_t kGanttChartActive = 49;
inline constexpr int16_t kGanttTaskSheetActive = 50;
inline constexpr int16_t kNetworkDiagramActive = 51;
inline constexpr int16_t kNetworkTaskSheetActive = 52;
inline constexpr int16_t kOutlineTreeChartActive = 53;
inline constexpr int16_t kOutlineTreeListActive = 54;
inline constexpr int16_t kGraphChartActive = 55;
inline constexpr int16_t kTaskListSheetActive = 56;
inline constexpr int16_t kTemplatePaneActive = 57;
inline constexpr int16_t kResourceListActive = 58;
inline constexpr int16_t kAssignmentsPaneActive = 59;
inline constexpr int16_t kPredecessorSheetActive = 60;
inline constexpr int16_t kSecondTemplatePaneActive = 61;
inline constexpr int16_t kThirdTemplatePaneActive = 62;
inline constexpr int16_t kProjectListActive = 63;
// The first and last of the codes above and of the two after them that name no pane yet.
inline constexpr int16_t kFirstPaneActive = kGanttChartActive;
inline constexpr int16_t kLastPaneActive = 67;

inline constexpr int16_t kNetworkLayoutChanged = 68;

// Outline and codes derived from each other, WBS, OBS and RBS in turn.
inline constexpr int16_t kDeriveOutlineCodes[3] = {69, 70, 71};
inline constexpr int16_t kDeriveCodeCodes[3] = {72, 73, 74};

// Fonts: the uses of one view kind, or several kinds at once.
inline constexpr int16_t kPrinterPageLayoutChanged = 75;
inline constexpr int16_t kSeveralFontsChanged = 75;
inline constexpr int16_t kGanttFontsChanged = 76;
inline constexpr int16_t kNetworkFontsChanged = 77;
inline constexpr int16_t kOutlineTreeFontsChanged = 78;
inline constexpr int16_t kLegendFontsChanged = 79;
inline constexpr int16_t kSheetFontsChanged = 80;
inline constexpr int16_t kGraphFontsChanged = 81;
inline constexpr int16_t kTimeAxisFontsChanged = 82;
inline constexpr int16_t kPreferencesLoaded = 82;
inline constexpr int16_t kCalendarBarScaleChanged = 83;
// Display metrics changed (fonts, printer, time scale, day length): panes lay out again.
inline constexpr int16_t kDisplayMetricsChanged = 84;
// The Copy Picture window is to close.
inline constexpr int16_t kCloseCopyPicture = 85;
inline constexpr int16_t kBatchCommandsChanged = 86;
// The Batch Processing dialog is to close.
inline constexpr int16_t kCloseBatchDialog = 89;

// The field controls' edit mode and focus (the status line shows the mode).
inline constexpr int16_t kInsertMode = 90;
inline constexpr int16_t kOverstrikeMode = 91;
inline constexpr int16_t kFieldFocusLeft = 92;

inline constexpr int16_t kBaselineChanged = 93;
// Project data the schedule depends on changed: the main frame reschedules what needs it.
inline constexpr int16_t kProjectScheduleChanged = 94;
inline constexpr int16_t kPertSettingsChanged = 95;
// Resource data changed outside the resource commands: the table is no longer saved.
inline constexpr int16_t kResourceTableEdited = 96;
inline constexpr int16_t kReportLibraryChanged = 98;
inline constexpr int16_t kPreferenceFileLoaded = 99;
// A long operation (printing, batch output, leveling) ended and painting is back on.
inline constexpr int16_t kPaintEnabled = 100;
inline constexpr int16_t kCalendarListChanged = 101;  // calendars added to or removed from the library
inline constexpr int16_t kFormulasChanged = 102;
inline constexpr int16_t kGridLayoutChanged = 103;

}  // namespace change_codes

// The string ids that name undo groups in the Edit menu ("Undo <name>").
namespace undo_group_names {
inline constexpr uint16_t kDeriveOutlineNames[3] = {4000, 4001, 4002};
inline constexpr uint16_t kDeriveCodeNames[3] = {4003, 4004, 4005};
inline constexpr uint16_t kIndentResource = 4018;
inline constexpr uint16_t kUndentResource = 4019;
inline constexpr uint16_t kSummarizeResource = 4020;
inline constexpr uint16_t kUnsummarizeResource = 4021;
inline constexpr uint16_t kSummarizeToLevel = 4066;
inline constexpr uint16_t kDeleteCalendar = 4082;
inline constexpr uint16_t kEditField = 6726;  // "Edit", followed by the field's name
}  // namespace undo_group_names
