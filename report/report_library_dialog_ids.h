// Control and string ids of the Reports, Header/Footer and Report Settings dialogs.
#pragma once

#include <cstdint>

namespace reports_dialog_ids {
inline constexpr uint16_t kDialog = 6537;
inline constexpr uint16_t kNew = 6538;
inline constexpr uint16_t kEdit = 6539;
inline constexpr uint16_t kDelete = 6540;
inline constexpr uint16_t kCopy = 6541;
inline constexpr uint16_t kList = 6542;
inline constexpr uint16_t kHelpButton = 8;
// "There is no active report to edit. ..."
inline constexpr uint16_t kNoActiveReport = 6829;
}  // namespace reports_dialog_ids

namespace header_footer_dialog_ids {
inline constexpr uint16_t kDialog = 6557;
inline constexpr uint16_t kHeaderNew = 6558;
inline constexpr uint16_t kHeaderEdit = 6559;
inline constexpr uint16_t kHeaderDelete = 6560;
inline constexpr uint16_t kHeaderCopy = 6561;
inline constexpr uint16_t kHeaderList = 6562;
inline constexpr uint16_t kFooterNew = 6563;
inline constexpr uint16_t kFooterEdit = 6564;
inline constexpr uint16_t kFooterDelete = 6565;
inline constexpr uint16_t kFooterCopy = 6566;
inline constexpr uint16_t kFooterList = 6567;
inline constexpr uint16_t kHelpButton = 8;
// "Out of memory.  You should save all work and exit KW6 immediately."
inline constexpr uint16_t kOutOfMemory = 6801;
}  // namespace header_footer_dialog_ids

namespace header_footer_layout_ids {
inline constexpr uint16_t kDialog = 6235;
inline constexpr uint16_t kNameLabel = 6236;
inline constexpr uint16_t kName = 6237;
inline constexpr uint16_t kEditorFrame = 6238;
inline constexpr uint16_t kHelpButton = 8;
inline constexpr int16_t kNameLimit = 79;
// Caption and label of a page header's layout; a footer's follow them.
inline constexpr uint16_t kHeaderCaption = 6576;
inline constexpr uint16_t kHeaderLabel = 6577;
inline constexpr uint16_t kFooterCaption = 6578;
inline constexpr uint16_t kFooterLabel = 6579;
}  // namespace header_footer_layout_ids

namespace report_settings_ids {
inline constexpr uint16_t kDialog = 6577;
inline constexpr uint16_t kCurrentProjectOnly = 6578;
inline constexpr uint16_t kAllProjects = 6579;
inline constexpr uint16_t kManualDateRange = 6580;
inline constexpr uint16_t kStart = 6581;
inline constexpr uint16_t kFinish = 6582;
inline constexpr uint16_t kShowUnitsTimeScale = 6583;
inline constexpr uint16_t kUnitsTimeScale = 6584;
inline constexpr uint16_t kActiveFiltersOnly = 6585;
inline constexpr uint16_t kAllFilters = 6586;
inline constexpr uint16_t kActiveGraphOnly = 6587;
inline constexpr uint16_t kAllGraphs = 6588;
inline constexpr uint16_t kProjectFormulas = 6589;
inline constexpr uint16_t kTaskFormulas = 6590;
inline constexpr uint16_t kResourceFormulas = 6591;
inline constexpr uint16_t kTimeDistributed = 6592;
inline constexpr uint16_t kTimeInterval = 6593;
inline constexpr uint16_t kAllPages = 6595;
inline constexpr uint16_t kLeftPagesOnly = 6596;
inline constexpr uint16_t kProjectStartDate = 6597;
inline constexpr uint16_t kManualStartDate = 6598;
inline constexpr uint16_t kName = 6599;
inline constexpr uint16_t kAssignmentFormulas = 6600;
inline constexpr uint16_t kHelpButton = 8;
// The texts of the two lists: units "Minute" to "Month", intervals "Hour" to "Year".
inline constexpr uint16_t kFirstUnitText = 1804;
inline constexpr int16_t kUnitCount = 5;
inline constexpr uint16_t kFirstIntervalText = 1811;
inline constexpr int16_t kIntervalCount = 6;
// The longest name the field takes, and the longest date text read.
inline constexpr int16_t kNameLimit = 89;
inline constexpr int16_t kDateTextLimit = 30;
}  // namespace report_settings_ids
