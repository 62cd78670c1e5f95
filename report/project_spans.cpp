#include "report/project_spans.h"

#include "model/project.h"
#include "model/project_list.h"

namespace {

bool HasBaseline(const Project& project) { return project.baselineStart != -1; }

DateTime EarliestOf(Project& project, DateTime earliest)
{
    project.UpdateBaselineRange();
    if (HasBaseline(project) && project.baselineStart < earliest)
        earliest = project.baselineStart;
    if (project.startDate < earliest)
        earliest = project.startDate;
    return earliest;
}

DateTime LatestOf(Project& project, DateTime latest)
{
    project.UpdateBaselineRange();
    if (HasBaseline(project) && project.baselineFinish > latest)
        latest = project.baselineFinish;
    if (project.finishDate > latest)
        latest = project.finishDate;
    return latest;
}

}  // namespace

DateTime EarliestProjectStart()
{
    const ProjectList* projects = OpenProjects();
    if (!projects || !projects->first)
        return -1;
    DateTime earliest = projects->first->startDate;
    for (Project* project = projects->first; project; project = project->next)
        earliest = EarliestOf(*project, earliest);
    return earliest;
}

DateTime LatestProjectFinish()
{
    const ProjectList* projects = OpenProjects();
    if (!projects || !projects->first)
        return -1;
    DateTime latest = projects->first->finishDate;
    for (Project* project = projects->first; project; project = project->next)
        latest = LatestOf(*project, latest);
    return latest;
}

DateTime ActiveProjectEarliestStart()
{
    const ProjectList* projects = OpenProjects();
    if (!projects || !projects->active)
        return -1;
    return EarliestOf(*projects->active, projects->active->startDate);
}

DateTime ActiveProjectLatestFinish()
{
    const ProjectList* projects = OpenProjects();
    if (!projects || !projects->active)
        return -1;
    return LatestOf(*projects->active, projects->active->finishDate);
}
