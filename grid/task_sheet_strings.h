// The resources of the task sheets: the outline mark bitmaps, the names of their undo groups
// and their messages.
#pragma once

#include <cstdint>

namespace task_sheet_strings {
inline constexpr uint16_t kExpandedMarkBitmap = 670;
inline constexpr uint16_t kCollapsedMarkBitmap = 671;
inline constexpr uint16_t kClear = 4045;
inline constexpr uint16_t kEditNewTask = 4047;
inline constexpr uint16_t kEditOverviewTaskName = 4048;
inline constexpr uint16_t kCopyTaskData = 4049;
inline constexpr uint16_t kCutTaskData = 4050;
inline constexpr uint16_t kPasteTaskData = 4051;
inline constexpr uint16_t kDeleteTask = 4052;
inline constexpr uint16_t kInsertTaskBefore = 4053;
inline constexpr uint16_t kInsertTaskAfter = 4054;
inline constexpr uint16_t kSummarize = 4080;
inline constexpr uint16_t kUnsummarize = 4081;
// "Some Task(s) selected have actual resource usage. ..." (Yes/No)
inline constexpr uint16_t kDeleteActualUsage = 6112;
// "Cannot create more than %s tasks per project."
inline constexpr uint16_t kTaskLimit = 6399;
}  // namespace task_sheet_strings
