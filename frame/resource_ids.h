// The ids of the resources the application frame loads (res/frame.rc), one namespace per kind.
#pragma once

#include <cstdint>

namespace icon_ids {
// The program's icon; start-up also loads it to tell that the resources are intact.
inline constexpr uint16_t Program = 100;
}  // namespace icon_ids

namespace accelerator_ids {
inline constexpr uint16_t MainFrame = 200;
}  // namespace accelerator_ids

namespace menu_ids {
// The six popups every menu bar shares.
inline constexpr uint16_t File = 201;
inline constexpr uint16_t Edit = 202;
inline constexpr uint16_t Tools = 206;
inline constexpr uint16_t Setup = 207;
inline constexpr uint16_t Window = 208;
inline constexpr uint16_t Help = 209;
// Format and Commands popups of the views.
inline constexpr uint16_t ListFormat = 713;
inline constexpr uint16_t GanttFormat = 714;
inline constexpr uint16_t NetworkFormat = 715;
inline constexpr uint16_t OutlineTreeFormat = 716;
inline constexpr uint16_t GraphsFormat = 717;
inline constexpr uint16_t DistributionFormat = 718;
inline constexpr uint16_t ReportFormat = 719;
inline constexpr uint16_t GanttGraphFormat = 720;
inline constexpr uint16_t ResourceListCommands = 322;
inline constexpr uint16_t ProjectListCommands = 323;
inline constexpr uint16_t TaskListCommands = 324;
inline constexpr uint16_t NetworkCommands = 325;
inline constexpr uint16_t OutlineTreeCommands = 326;
inline constexpr uint16_t GanttCommands = 327;
inline constexpr uint16_t GraphsCommands = 328;
inline constexpr uint16_t DistributionCommands = 329;
inline constexpr uint16_t ReportCommands = 330;
inline constexpr uint16_t GanttGraphCommands = 339;
}  // namespace menu_ids

namespace dialog_ids {
// The largest template pane: its height is the template host's.
inline constexpr uint16_t LargestTemplatePane = 2227;
}  // namespace dialog_ids

namespace string_ids {
inline constexpr uint16_t FileMenu = 260;
inline constexpr uint16_t EditMenu = 261;
inline constexpr uint16_t FormatMenu = 262;
inline constexpr uint16_t CommandsMenu = 264;
inline constexpr uint16_t ToolsMenu = 265;
inline constexpr uint16_t WindowMenu = 266;
inline constexpr uint16_t HelpMenu = 268;
inline constexpr uint16_t SetupMenu = 900;
inline constexpr uint16_t StartupSettingsFile = 890;
inline constexpr uint16_t ResponseFile = 907;
inline constexpr uint16_t NextTask = 1261;
inline constexpr uint16_t PreviousTask = 1262;
inline constexpr uint16_t AssignResources = 1265;
inline constexpr uint16_t Caption = 2200;
inline constexpr uint16_t ProductName = 5984;
inline constexpr uint16_t HelpFile = 6712;
inline constexpr uint16_t NoPrinter = 6713;
// After a setup library could not be saved while closing.
inline constexpr uint16_t SetupSaveFailed = 6714;
}  // namespace string_ids
