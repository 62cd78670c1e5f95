// Freeing the resource assignments of test tasks, for fixtures that tear projects down without
// the commands that would remove the assignments with undo.
#pragma once

#include "model/project.h"
#include "model/task.h"
#include "resource/assignment.h"

namespace testsupport {

// Frees the real assignments of the task; its own assignment stays, alone in the list.
inline void FreeTaskAssignments(Task& task)
{
    TaskAssignment* each = task.ownAssignment.nextAssignment;
    task.ownAssignment.nextAssignment = nullptr;
    while (each) {
        TaskAssignment* next = each->nextAssignment;
        delete static_cast<Assignment*>(each);
        each = next;
    }
}

// The same for every task of the project's sheet order.
inline void FreeTaskAssignments(Project& project)
{
    for (Task* task = project.firstSheet; task; task = task->nextInSheet)
        FreeTaskAssignments(*task);
}

}  // namespace testsupport
