// Freeing a test project's tasks, for fixtures that tear a project down or empty it between
// cases without the project's own removal.
#pragma once

#include "model/project.h"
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

}  // namespace testsupport
