// The string ids of the list views and the Assignments pane: questions, messages and the
// names of their undo groups.
#pragma once

#include <cstdint>

namespace resource_list_strings {
inline constexpr uint16_t kResIdQuestion = 1284;
inline constexpr uint16_t kDeleteWithAssignments = 6114;
inline constexpr uint16_t kSubprojectResourcesKept = 6540;
inline constexpr uint16_t kCopyData = 4023;
inline constexpr uint16_t kCutData = 4024;
inline constexpr uint16_t kPasteData = 4025;
inline constexpr uint16_t kDelete = 4026;
inline constexpr uint16_t kClearData = 4027;
inline constexpr uint16_t kInsertBefore = 4028;
inline constexpr uint16_t kInsertAfter = 4029;
// Not 4022: that id names the Gantt Summarization Format group.
inline constexpr uint16_t kEditNew = 4121;
}  // namespace resource_list_strings

namespace project_list_strings {
inline constexpr uint16_t kDeleteQuestion = 6520;
inline constexpr uint16_t kNoMemory = 6521;
inline constexpr uint16_t kHonorReqDatesStart = 6522;
inline constexpr uint16_t kInsertAfter = 4039;
inline constexpr uint16_t kInsertBefore = 4040;
inline constexpr uint16_t kDelete = 4041;
inline constexpr uint16_t kCopyData = 4042;
inline constexpr uint16_t kCutData = 4043;
inline constexpr uint16_t kPasteData = 4044;
inline constexpr uint16_t kClear = 4045;
inline constexpr uint16_t kEditNew = 4046;
}  // namespace project_list_strings

namespace assignment_pane_strings {
inline constexpr uint16_t kAlreadyAssigned = 1354;
inline constexpr uint16_t kTimeAndUnitBased = 1355;
inline constexpr uint16_t kSubprojectAssignments = 1356;
inline constexpr uint16_t kNoCurrentTask = 1742;
inline constexpr uint16_t kCopyData = 4030;
inline constexpr uint16_t kCutData = 4031;
inline constexpr uint16_t kPasteData = 4032;
inline constexpr uint16_t kDelete = 4033;
inline constexpr uint16_t kClearData = 4034;
inline constexpr uint16_t kEditNew = 4120;
inline constexpr uint16_t kDeleteActualUsage = 6113;
inline constexpr uint16_t kSubprojectAssignmentsKept = 6541;
inline constexpr uint16_t kForceUniformActuals = 6542;
inline constexpr uint16_t kHelpTopic = 7013;
}  // namespace assignment_pane_strings

namespace template_strings {
// The Task template.
inline constexpr uint16_t kSetTaskMode = 4035;
inline constexpr uint16_t kSetTimeScale = 4036;
inline constexpr uint16_t kInsertTaskBefore = 4053;
inline constexpr uint16_t kInsertTaskAfter = 4054;
inline constexpr uint16_t kTaskLimit = 6399;  // "Cannot create more than %s tasks per project."
inline constexpr uint16_t kNoMemoryForTask = 6685;
// "Minute", "Hour", "Day", "Week", "Month": the duration units 0 to 4.
inline constexpr uint16_t kTimeScaleNames[5] = {901, 42, 41, 40, 39};
// "ASAP", "ALAP", "HAMM".
inline constexpr uint16_t kSchedTypeNames[3] = {98, 97, 99};
// The Notes template.
inline constexpr uint16_t kEditNotes = 4037;
inline constexpr uint16_t kClearNotes = 4038;
// The Format template: "None" and "1" to "5", and the group of each of its changes.
inline constexpr uint16_t kNoneText = 193;
inline constexpr uint16_t kEditFormat = 4057;
}  // namespace template_strings

namespace dist_strings {
// The undo groups of the view's functions.
inline constexpr uint16_t kModifyDelay = 4100;
inline constexpr uint16_t kBaseline = 4101;
inline constexpr uint16_t kBcwpGroup = 4102;
inline constexpr uint16_t kModifyComplete = 4103;
inline constexpr uint16_t kExtendTask = 4104;
inline constexpr uint16_t kInsertAssignmentBefore = 4131;
inline constexpr uint16_t kInsertAssignmentAfter = 4132;
// Captions of the value kinds: cost forms 6093 to 6098, units forms 6099 to 6105.
inline constexpr uint16_t kBaselineCost = 6093;
inline constexpr uint16_t kEffortCost = 6094;
inline constexpr uint16_t kBcwp = 6095;
inline constexpr uint16_t kRemainingCost = 6096;
inline constexpr uint16_t kActualCost = 6097;
inline constexpr uint16_t kAvailabilityCost = 6098;
inline constexpr uint16_t kBaselineUnits = 6099;
inline constexpr uint16_t kEffortUnits = 6100;
inline constexpr uint16_t kWorkPerformed = 6101;
inline constexpr uint16_t kWorkPerformedPercent = 6102;
inline constexpr uint16_t kRemainingUnits = 6103;
inline constexpr uint16_t kActualUnits = 6104;
inline constexpr uint16_t kAvailabilityUnits = 6105;
inline constexpr uint16_t kDash = 6106;
inline constexpr uint16_t kKindTitle = 6107;
inline constexpr uint16_t kNoRemainingPasteAlap = 6108;
inline constexpr uint16_t kNoRemainingPasteHonor = 6109;
inline constexpr uint16_t kBaselineLosesBcwp = 6110;
inline constexpr uint16_t kPercentFormat = 132;
inline constexpr uint16_t kNotANumber = 124;
inline constexpr uint16_t kBadEffort = 6149;
// Undo groups of an entry.
inline constexpr uint16_t kRemainingData = 4110;
inline constexpr uint16_t kActualData = 4111;
inline constexpr uint16_t kBaseData = 4112;
inline constexpr uint16_t kBcwpData = 4113;
}  // namespace dist_strings
