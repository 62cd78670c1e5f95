// What the MPX import harness and its seed writer share: the file layer's world with the
// resource and assignment prototypes, the import's file in the fuzz folder, and the clean-up
// that takes a run's project, resources and calendars away again.
#pragma once

#include "calendar/calendar_library.h"
#include "fuzz/fuzz_support.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "support/files_world.h"
#include "support/project_tasks.h"
#include "support/task_assignments.h"

#include <cstdlib>

namespace mpxfuzz {

inline testsupport::FilesWorld& World()
{
    static bool made = false;
    testsupport::FilesWorld& world = testsupport::FilesWorld::Get();
    if (!made) {
        fuzzsupport::FuzzFolder::Get();
        if (!CreateResourcePrototypes() || !CreateAssignmentPrototypes())
            std::abort();
        made = true;
    }
    return world;
}

// Every open project goes with its tasks and assignments, every resource and every calendar
// a run added.
inline void Clear(testsupport::FilesWorld& world)
{
    ProjectList& list = world.Projects();
    while (Project* p = list.first) {
        list.UnlinkWithoutUndo(p);
        testsupport::FreeTaskAssignments(*p);
        testsupport::FreeSheetTasks(*p);
        delete p;
    }
    world.Table().Clear();
    world.PutBackCalendars();
}

}  // namespace mpxfuzz
