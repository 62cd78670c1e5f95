/*
 * Lets the tree code name an outline by TreeOutline and get the matching list, node, position
 * words and flag bit. Each choice falls between the WBS and OBS members of a project or task, so
 * both trees run through the same code while their positions stay separate.
 */
#include "network/outline_tree_order.h"

#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/project.h"
#include "model/task.h"

// No project counts as WBS.
TreeOutline TreeOutlineOf(const Project* project)
{
    return project && project->orderMode == ObsOrder ? TreeOutline::Obs : TreeOutline::Wbs;
}

OutlineList& OutlineListOf(Project& project, TreeOutline outline)
{
    if (outline == TreeOutline::Obs)
        return project.obsOutline;
    return project.wbsOutline;
}

OutlineNode& TreeNodeOf(Task& task, TreeOutline outline)
{
    return outline == TreeOutline::Obs ? task.obsNode : task.wbsNode;
}

const OutlineNode& TreeNodeOf(const Task& task, TreeOutline outline)
{
    return outline == TreeOutline::Obs ? task.obsNode : task.wbsNode;
}

Task* TreeParentOf(const Task& task, TreeOutline outline) { return RecordOf<Task>(TreeNodeOf(task, outline).parent); }

// One negative coordinate voids the pair: column 3 with row -1 reads as (-1, -1), so callers meet
// a single form of missing place.
GridCell TreePositionOf(const Task& task, TreeOutline outline)
{
    const int16_t column = outline == TreeOutline::Obs ? task.obsTreeColumn : task.wbsTreeColumn;
    const int16_t row = outline == TreeOutline::Obs ? task.obsTreeRow : task.wbsTreeRow;
    if (column < 0 || row < 0)
        return GridCell{};
    return GridCell{column, row};
}

void SetTreePosition(Task& task, TreeOutline outline, GridCell cell)
{
    // The references below settle the outline once, so the undo records and the assignments work
    // on the same two words.
    const bool obs = outline == TreeOutline::Obs;
    int16_t& column = obs ? task.obsTreeColumn : task.wbsTreeColumn;
    int16_t& row = obs ? task.obsTreeRow : task.wbsTreeRow;
    // The words themselves, not the fields' texts: a rearrangement moves many tasks at once,
    // and putting a position back as text is refused while another task still stands there.
    RecordUndo<DataUndo>(&column, uint16_t(sizeof column));
    RecordUndo<DataUndo>(&row, uint16_t(sizeof row));
    column = cell.column;
    row = cell.row;
}

uint8_t TopDownFlag(TreeOutline outline)
{
    return outline == TreeOutline::Obs ? Project::kObsTreeDrawing : Project::kWbsTreeDrawing;
}

bool DrawsTopDown(const Project* project, TreeOutline outline)
{
    return !project || (project->projectFlags & TopDownFlag(outline)) != 0;
}
