/*
 * Finds the earliest start or latest finish over the open projects, or for the active project
 * alone, counting baseline dates as well as the projects' own. Span walks the projects and passes
 * the date found so far through EarliestOf or LatestOf.
 */
#include "report/project_spans.h"

#include "model/project.h"
#include "model/project_list.h"

namespace {

// A baseline start of -1 means there is no baseline. Without this test EarliestOf would take -1 as
// the earliest date.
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

// Over the open projects from the first one's date of the field (or over the active one alone
// from its own), taking each project's own and baseline dates into account.
DateTime Span(DateTime (*take)(Project&, DateTime), DateTime Project::*field, bool activeOnly)
{
    const ProjectList* projects = OpenProjects();
    Project* first = !projects ? nullptr : activeOnly ? projects->active : projects->first;
    // With no project list, no open project or no active one the answer is -1, which callers must
    // tell from a date.
    if (!first)
        return -1;
    DateTime span = first->*field;
    // With starts of 100 and 90 and a baseline start of 80 on the second project, the span goes
    // 100, then 80.
    for (Project* project = first; project; project = activeOnly ? nullptr : project->next)
        span = take(*project, span);
    return span;
}

}  // namespace

DateTime EarliestProjectStart() { return Span(EarliestOf, &Project::startDate, false); }
DateTime LatestProjectFinish() { return Span(LatestOf, &Project::finishDate, false); }
DateTime ActiveProjectEarliestStart() { return Span(EarliestOf, &Project::startDate, true); }
DateTime ActiveProjectLatestFinish() { return Span(LatestOf, &Project::finishDate, true); }
