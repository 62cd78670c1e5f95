/*
 * Folds the WBS or OBS outline of one or more projects at a chosen level. RunSummarizeTasks stores
 * the level and opens the undo group before SummarizeToLevel picks the projects, so that the flag
 * changes fall into that group. SummarizeProjectToLevel then sets the flags through the outline,
 * and FinishEdit closes the command with the change code.
 */
#include "model/edit_commit.h"
#include "model/summarize_tasks.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/undo_manager.h"
#include "model/outline_list.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"

namespace {

// Changed only through SetSummarizeLevel, which ignores a level out of range, so the remembered
// value stays usable.
int16_t summarizeLevel = kDefaultSummarizeLevel;

bool ValidLevel(int16_t level) { return level >= kMinOutlineLevel && level <= kMaxOutlineLevel; }

// Sets a node's collapsed flag through its outline (which records the old flag), only when
// the flag actually changes, so that an unchanged project gets no undo records.
bool SetFlag(OutlineList& outline, OutlineNode& node, uint8_t collapsed)
{
    if (node.collapsed == collapsed)
        return false;
    return outline.SetCollapsed(&node, collapsed);
}

}  // namespace

int16_t SummarizeLevel() { return summarizeLevel; }

void SetSummarizeLevel(int16_t level)
{
    if (ValidLevel(level))
        summarizeLevel = level;
}

bool SummarizeProjectToLevel(Project& project, int16_t level)
{
    if (!ValidLevel(level))
        return false;
    const bool wbs = project.orderMode == WbsOrder;
    if (!wbs && project.orderMode != ObsOrder)
        return false;
    OutlineList& outline =
        wbs ? static_cast<OutlineList&>(project.wbsOutline) : static_cast<OutlineList&>(project.obsOutline);
    bool changed = false;
    // The walk can follow sheet order because each node carries its own level. With level 2, a
    // node at level 1 is expanded, one at level 2 collapsed, and one at level 3 keeps its flag.
    for (Task* task = project.firstSheet; task; task = task->nextInSheet) {
        OutlineNode& node = wbs ? task->wbsNode : task->obsNode;
        if (node.level < level)
            changed |= SetFlag(outline, node, 0);
        else if (node.level == level)
            changed |= SetFlag(outline, node, 1);
    }
    if (changed)
        project.SetSaved(false);
    return changed;
}

bool SummarizeToLevel(ProjectList& projects, int16_t level, bool allProjects)
{
    if (!allProjects)
        return projects.active ? SummarizeProjectToLevel(*projects.active, level) : false;
    bool changed = false;
    for (Project* project = projects.first; project; project = project->next)
        changed |= SummarizeProjectToLevel(*project, level);
    return changed;
}

bool RunSummarizeTasks(ProjectList& projects, int16_t level, bool allProjects)
{
    if (!ValidLevel(level))
        return false;
    SetSummarizeLevel(level);
    if (UndoManager* manager = UndoManager::Instance())
        manager->OpenGroup(undo_group_names::kSummarizeToLevel, change_codes::kTaskDataChanged);
    SummarizeToLevel(projects, level, allProjects);
    (void)FinishEdit({.code = change_codes::kTaskDataChanged});
    // True means the level was accepted, even when no flag changed.
    return true;
}
