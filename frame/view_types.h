// The view types of the view table: the views the main frame shows one at a time, and the
// template panes under them. There is no type 6.
#pragma once

#include <cstdint>

namespace view_types {

inline constexpr int16_t None = 0;
inline constexpr int16_t ResourceList = 1;
inline constexpr int16_t TaskList = 2;
inline constexpr int16_t ProjectList = 3;
inline constexpr int16_t NetworkDiagram = 4;
inline constexpr int16_t GanttChart = 5;
inline constexpr int16_t OutlineTree = 7;
inline constexpr int16_t Graphs = 8;
inline constexpr int16_t DistributionSpreadsheet = 9;
inline constexpr int16_t ReportWriter = 10;
// Template panes.
inline constexpr int16_t TaskTemplate = 11;
inline constexpr int16_t PredecessorsTemplate = 12;
inline constexpr int16_t AssignmentsTemplate = 13;
inline constexpr int16_t NotesTemplate = 14;
inline constexpr int16_t FormatTemplate = 15;

inline constexpr bool IsView(int16_t type) { return type >= ResourceList && type <= ReportWriter && type != 6; }
inline constexpr bool IsTemplate(int16_t type) { return type >= TaskTemplate && type <= FormatTemplate; }

}  // namespace view_types
