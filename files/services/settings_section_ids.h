// The ids of the settings sections, the string ids of their names, in the order in which the
// start-up settings file holds them.
#pragma once

#include <array>
#include <cstdint>

namespace settings_sections {

// The number reaches the settings file only as a name: SettingsFile::SelectSection loads the
// string with this id and looks for a section header of that text, ignoring ASCII case. With
// another number, or another text behind it, keys stored under the old header are no longer found.
inline constexpr uint16_t GanttChart = 2000;
inline constexpr uint16_t NetworkDiagram = 2360;
inline constexpr uint16_t OutlineTree = 2365;
inline constexpr uint16_t ImexMisc = 2400;
// From here the numbers stop rising with the position: 2254 follows 2400, and 2256 comes before
// 2255. The order has to come from kDefaultSectionList, not from sorting or comparing ids.
inline constexpr uint16_t GanttSpreadSheet = 2254;
inline constexpr uint16_t DistributionSpreadsheet = 2300;
inline constexpr uint16_t TaskDistributionSS = 2256;
inline constexpr uint16_t ResourceDistributionSS = 2255;
inline constexpr uint16_t OutlineTreeSpreadSheet = 2257;
inline constexpr uint16_t NetworkSpreadSheet = 2258;
inline constexpr uint16_t ResourceSpreadSheet = 2259;
inline constexpr uint16_t AssignmentSpreadSheet = 2260;
inline constexpr uint16_t TaskListSpreadSheet = 2261;
inline constexpr uint16_t PredecessorSpreadSheet = 2262;
inline constexpr uint16_t ProjectListSpreadSheet = 2263;
inline constexpr uint16_t GlobalPreferences = 2201;
inline constexpr uint16_t CalendarBar = 2500;
inline constexpr uint16_t Graph = 2551;
inline constexpr uint16_t Printer = 2700;
// The print ids have gaps (2711 to 2716 and 2720 are not sections here), so counting from 2710 to
// 2725 would also hit numbers that name no section.
inline constexpr uint16_t GanttPrint = 2710;
inline constexpr uint16_t NetworkPrint = 2717;
inline constexpr uint16_t OutlineTreePrint = 2718;
inline constexpr uint16_t GraphPrint = 2719;
inline constexpr uint16_t DistributionPrint = 2721;
inline constexpr uint16_t ProjectSSPrint = 2722;
inline constexpr uint16_t TaskSSPrint = 2723;
inline constexpr uint16_t ResourceSSPrint = 2724;
inline constexpr uint16_t ReportWriterPrint = 2725;

// Must grow and shrink with the list below. Too many entries fail to compile, but too few compile
// silently: at 29 with 28 entries, the last element would be id 0.
inline constexpr std::size_t kSectionCount = 28;

// Every section, in the order of reading and writing.
inline constexpr std::array<uint16_t, kSectionCount> kDefaultSectionList = {
    GanttChart,
    NetworkDiagram,
    OutlineTree,
    ImexMisc,
    GanttSpreadSheet,
    DistributionSpreadsheet,
    TaskDistributionSS,
    ResourceDistributionSS,
    OutlineTreeSpreadSheet,
    NetworkSpreadSheet,
    ResourceSpreadSheet,
    AssignmentSpreadSheet,
    TaskListSpreadSheet,
    PredecessorSpreadSheet,
    ProjectListSpreadSheet,
    GlobalPreferences,
    CalendarBar,
    Graph,
    Printer,
    GanttPrint,
    NetworkPrint,
    OutlineTreePrint,
    GraphPrint,
    DistributionPrint,
    ProjectSSPrint,
    TaskSSPrint,
    ResourceSSPrint,
    ReportWriterPrint,
};

}  // namespace settings_sections
