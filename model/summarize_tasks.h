// Summarize Tasks: collapses the WBS or OBS outline of the open projects to a chosen level,
// so that only the tasks down to that level stay visible.
#pragma once

#include <cstdint>

class Project;
class ProjectList;

inline constexpr int16_t kSummarizeTasksDialogId = 2677;
inline constexpr int16_t kSummarizeLevelComboId = 2678;
inline constexpr int16_t kDefaultSummarizeLevel = 10;

// The level last chosen for Summarize Tasks; 10 at start-up.
int16_t SummarizeLevel();
void SetSummarizeLevel(int16_t level);

// Summarizes one project to level: in WBS order mode every task whose WBS level is below the
// level is expanded and every task at the level collapsed; in OBS order mode the same on the
// OBS outline; sheet order changes nothing. Each changed flag is recorded for undo while the
// undo manager records. A project whose outline changed is marked as not saved. True when
// anything changed; levels outside 1..10 change nothing.
bool SummarizeProjectToLevel(Project& project, int16_t level);
// The same for every open project, or for the active one only. True when anything changed.
bool SummarizeToLevel(ProjectList& projects, int16_t level, bool allProjects);

// The dialog's OK: remembers the level, opens the undo group "Summarize Tasks", summarizes
// and broadcasts the change. False, changing nothing, for a level outside 1..10.
bool RunSummarizeTasks(ProjectList& projects, int16_t level, bool allProjects);
