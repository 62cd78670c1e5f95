// Merging open projects: the tasks, outlines and calendars of every marked project move into
// one target, each project's network and tree blocks placed beside those already placed. Merge
// Projects makes one ordinary project of them; the group mode builds a group project whose
// members keep their identity (files/group_project.h).
#pragma once

#include <cstdint>

class Project;

// The most tasks one project holds.
inline constexpr int32_t kMaxProjectTasks = 20000;

namespace merge_mode {
inline constexpr int16_t Merge = 0;
inline constexpr int16_t Group = 1;
}  // namespace merge_mode

// Moves the source's tasks into the target, widens the target's span to the source's, takes
// over its calendar copies and removes the source from the open-project list. A source task
// without a calendar of its own keeps scheduling on the source's calendar. keepSourceFile:
// the source's file was handed on (to a group's member record) and is left alone.
void MergeProjectInto(Project& target, Project& source, bool keepSourceFile);

// Merges every marked open project (in open-list order) into the target, which is marked
// first; a null target becomes the first marked project. A project whose tasks would bring the
// total past kMaxProjectTasks, or whose block fits on none of the grids, stays open as it was
// and sets partial. In merge mode the result is an ordinary project: its tasks renumbered
// 1, 2, ... in its order when two merged projects shared a Task#, and its group records gone.
// True when some project was marked.
[[nodiscard]] bool MergeProjects(int16_t mode, Project*& target, bool& partial);
