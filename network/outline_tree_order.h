// The outline an outline tree shows and each task's place in it: the active project's WBS
// outline in WBS order, its OBS outline in OBS order (any other order shows the WBS), the
// task's node in that outline and the task's tree position (column and row on the node grid,
// -1 and -1 while the task has no place in that tree). The project's flag byte says per
// outline whether its tree is drawn top-down (bit set) or left-to-right.
#pragma once

#include <cstdint>

#include "model/outline_list.h"
#include "model/outline_node.h"
#include "network/node_grid.h"

class Project;
class Task;

// Which of a project's two task outlines a tree shows.
enum class TreeOutline : uint8_t { Wbs, Obs };

TreeOutline TreeOutlineOf(const Project* project);
OutlineList& OutlineListOf(Project& project, TreeOutline outline);
OutlineNode& TreeNodeOf(Task& task, TreeOutline outline);
const OutlineNode& TreeNodeOf(const Task& task, TreeOutline outline);
// The task's parent in the outline; null for a top-level task.
Task* TreeParentOf(const Task& task, TreeOutline outline);
// (-1, -1) when either coordinate is negative.
GridCell TreePositionOf(const Task& task, TreeOutline outline);
// Both coordinates, each word recorded for undo while the undo manager records.
void SetTreePosition(Task& task, TreeOutline outline, GridCell cell);
// The project's flag bit that draws the outline's tree top-down.
uint8_t TopDownFlag(TreeOutline outline);
// Whether the project draws its tree of the outline top-down; with no project, yes.
bool DrawsTopDown(const Project* project, TreeOutline outline);

// Visits the tasks of the outline in outline order.
template <class Visit>
void ForEachInTree(Project& project, TreeOutline outline, Visit&& visit)
{
    for (OutlineNode* node = OutlineListOf(project, outline).head; node; node = node->next)
        if (Task* task = RecordOf<Task>(node))
            visit(*task);
}
