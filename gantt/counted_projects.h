// The open projects a time-scaled view counts: the active one, or every open project.
#pragma once

#include "model/project.h"
#include "model/project_list.h"

template <typename Visit>
void ForEachCountedProject(bool allProjects, Visit visit)
{
    const ProjectList* projects = OpenProjects();
    if (!projects)
        return;
    if (!allProjects) {
        if (projects->active)
            visit(*projects->active);
        return;
    }
    for (Project* project = projects->first; project; project = project->next)
        visit(*project);
}
