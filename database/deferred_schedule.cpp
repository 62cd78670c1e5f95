#include "database/deferred_schedule.h"

#include "model/project.h"
#include "model/project_list.h"

void DeferredSchedule::CatchUp()
{
    if (!due_)
        return;
    due_ = false;
    if (ProjectList* projects = OpenProjects(); projects && projects->active)
        (void)projects->active->Schedule();
}
