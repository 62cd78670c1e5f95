#include "network/outline_tree_order.h"

#include "core/undo_manager.h"
#include "model/field_edit_undo.h"
#include "model/project.h"
#include "model/task.h"
#include "model/task_fields.h"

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
    const bool obs = outline == TreeOutline::Obs;
    RecordUndo<PutUndo>(&task, task.FieldId(obs ? TaskField::ObsTreeColumn : TaskField::WbsTreeColumn));
    RecordUndo<PutUndo>(&task, task.FieldId(obs ? TaskField::ObsTreeRow : TaskField::WbsTreeRow));
    (obs ? task.obsTreeColumn : task.wbsTreeColumn) = cell.column;
    (obs ? task.obsTreeRow : task.wbsTreeRow) = cell.row;
}

uint8_t TopDownFlag(TreeOutline outline)
{
    return outline == TreeOutline::Obs ? Project::kObsTreeDrawing : Project::kWbsTreeDrawing;
}

bool DrawsTopDown(const Project* project, TreeOutline outline)
{
    return !project || (project->projectFlags & TopDownFlag(outline)) != 0;
}
