// Freeing a test project's tasks, for fixtures that tear a project down or empty it between
// cases without the project's own removal.
#pragma once

#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"

namespace testsupport {

// Frees every task of the project's sheet order; the project's lists still point at them.
inline void FreeSheetTasks(Project& project)
{
    Task* task = project.firstSheet;
    while (task) {
        Task* next = task->nextInSheet;
        delete task;
        task = next;
    }
}

// Takes an open project out of the open list without undo and frees it with its tasks.
inline void CloseAndFreeProject(Project* project)
{
    FreeSheetTasks(*project);
    OpenProjects()->UnlinkWithoutUndo(project);
    delete project;
}

// Closes and frees every open project, as a tear-down leaves the world for the next test.
inline void CloseAndFreeOpenProjects()
{
    while (Project* project = OpenProjects() ? OpenProjects()->first : nullptr)
        CloseAndFreeProject(project);
}

// Frees every task and empties the project's four orders and its task count, as a failed
// read or a fixture between cases leaves it.
inline void EmptyProjectOrders(Project& project)
{
    FreeSheetTasks(project);
    project.firstSheet = project.lastSheet = nullptr;
    project.firstNumber = project.lastNumber = nullptr;
    project.wbsOutline.head = project.wbsOutline.tail = nullptr;
    project.obsOutline.head = project.obsOutline.tail = nullptr;
    project.taskCount = 0;
}

// Appends a task of `minutes` of work named `name` at outline level `level` of both outlines,
// its parent the last task before it one level up, numbered by its place; without undo.
inline Task& AppendOutlineTask(Project& project, const char* name, int32_t minutes, uint8_t level)
{
    Task* task = new Task(&project);
    task->taskNumber = int16_t(project.taskCount + 1);
    project.AppendTask(task);
    task->taskName = name;
    task->wbsNode.level = level;
    task->obsNode.level = level;
    task->wbsNode.parent = nullptr;
    for (Task* t = project.firstSheet; t && t != task; t = t->nextInSheet)
        if (t->wbsNode.level == level - 1)
            task->wbsNode.parent = &t->wbsNode;
    task->ownAssignment.SetTotalMinutes(minutes);
    task->ResetCaches();
    return *task;
}

}  // namespace testsupport
