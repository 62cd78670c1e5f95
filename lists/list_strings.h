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
