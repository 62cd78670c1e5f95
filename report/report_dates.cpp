/*
 * Works out the date range of a report from the open projects or from the manual dates in the
 * settings. A negative date stands for no date throughout, and the folds over tasks and projects
 * start from -1. The finish is computed against the start, never the other way round, so the two
 * do not call each other in a circle. PrepareReportDates then stores both in the layout and builds
 * the time scale's periods from them.
 */
#include "report/report_dates.h"

#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "report/period_arithmetic.h"
#include "report/report_context.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"

namespace {

// A missing date loses to a real one: -1 and 500 give 500, 300 and -1 give 300, and two missing
// dates give -1.
DateTime Earlier(DateTime a, DateTime b) { return a < 0 ? b : (b < 0 || a <= b ? a : b); }
DateTime Later(DateTime a, DateTime b) { return a < 0 ? b : (b < 0 || a >= b ? a : b); }

// The latest actual finish of the project's finished tasks; -1 when none has finished.
DateTime LatestActualFinish(const Project& project)
{
    DateTime latest = -1;
    for (const Task* task = project.firstSheet; task; task = task->nextInSheet)
        if (task->marks & TaskMark::Complete)
            latest = Later(latest, SignedDateMagnitude(task->completedThrough));
    return latest;
}

const ReportSettings& SettingsInUse()
{
    // A static object, so that the reference returned here stays valid after the call.
    static const ReportSettings defaults;
    const ReportSettings* current = CurrentReportSettings();
    return current ? *current : defaults;
}

const ReportTimeScale* TimeScaleOn()
{
    const ReportSettings* current = CurrentReportSettings();
    return current && current->TimeScale().IsOn() ? &current->TimeScale() : nullptr;
}

template <typename Span, typename Pick>
DateTime OverOpenProjects(Span span, Pick pick)
{
    const ProjectList* projects = OpenProjects();
    DateTime result = -1;
    // With no list or an empty one the loop does not run and the result stays -1.
    for (const Project* project = projects ? projects->first : nullptr; project; project = project->next)
        result = pick(result, span(*project));
    return result;
}

}  // namespace

DateTime ReportSpanStart(const Project& project) { return Earlier(project.startDate, project.EarliestActualStart()); }

DateTime ReportSpanFinish(const Project& project)
{
    if (!project.HasActuals())
        return project.finishDate;
    return Later(project.finishDate, LatestActualFinish(project));
}

DateTime AllProjectsStart() { return OverOpenProjects(ReportSpanStart, Earlier); }
DateTime AllProjectsFinish() { return OverOpenProjects(ReportSpanFinish, Later); }

DateTime ActiveProjectStart()
{
    const ProjectList* projects = OpenProjects();
    return projects && projects->active ? ReportSpanStart(*projects->active) : -1;
}

DateTime ActiveProjectFinish()
{
    const ProjectList* projects = OpenProjects();
    return projects && projects->active ? ReportSpanFinish(*projects->active) : -1;
}

DateTime ReportStartDate(bool manual, bool allProjects, DateTime manualStart)
{
    if (manual)
        return manualStart;
    const DateTime start = allProjects ? AllProjectsStart() : ActiveProjectStart();
    const ReportTimeScale* scale = TimeScaleOn();
    return scale ? AlignToPeriodStart(start, scale->Unit()) : start;
}

DateTime ReportFinishDate(bool manual, bool allProjects, DateTime manualFinish)
{
    if (manual)
        return manualFinish;
    const DateTime finish = allProjects ? AllProjectsFinish() : ActiveProjectFinish();
    // This start comes from the current settings, whatever arguments this function was given.
    const DateTime reportStart = CurrentReportStart();
    if (finish < reportStart)
        return reportStart;
    const ReportTimeScale* scale = TimeScaleOn();
    if (!scale || finish <= 0)
        return finish;
    // Stepping back by one keeps a finish on a period boundary in the period it closes. With
    // periods 1440 long that start at multiples of 1440, a finish of 2880 aligns 2879 down to 1440
    // and gives 2880 again; aligning 2880 itself would add an empty period up to 4320.
    const DateTime periodStart = AlignToPeriodStart(finish - 1, scale->Unit());
    return periodStart + PeriodLength(periodStart, scale->Unit());
}

DateTime CurrentReportStart()
{
    const ReportSettings& settings = SettingsInUse();
    return ReportStartDate(settings.ManualDateRange() != 0, settings.AllProjects() != 0, settings.ManualStart());
}

DateTime CurrentReportFinish()
{
    const ReportSettings& settings = SettingsInUse();
    return ReportFinishDate(settings.ManualDateRange() != 0, settings.AllProjects() != 0, settings.ManualFinish());
}

void PrepareReportDates(ReportPageLayout& layout)
{
    layout.reportStart = CurrentReportStart();
    const DateTime finish = CurrentReportFinish();
    // A manual finish comes back as stored and may lie before the start, so the limit is applied
    // here as well.
    layout.reportFinish = finish < layout.reportStart ? layout.reportStart : finish;
    ReportSettings* settings = CurrentReportSettings();
    if (!settings || !settings->TimeScale().IsOn())
        return;
    ReportTimeScale& scale = settings->TimeScale();
    // The count is read after the build, as it depends on the range just stored.
    scale.Periods().Build(layout.reportStart, layout.reportFinish);
    scale.SetPeriodCount(scale.Periods().Count());
}

bool TimeScaleNeedsLeftPagesOnly()
{
    const ReportSettings* settings = CurrentReportSettings();
    const ReportPageLayout* layout = CurrentPageLayout();
    if (!settings || !layout)
        return false;
    const ReportTimeScale& scale = settings->TimeScale();
    if (scale.DescriptionsOnLeftPagesOnly())
        return false;
    // The sums are made in 64 bits so that large widths cannot overflow. A layout width of 601
    // leaves room for 600: descriptions of 400 with a period of 150 fit, but with a total of 250
    // they need 650, and the answer is true.
    const int64_t room = int64_t(layout->width) - 1;
    const int64_t descriptions = scale.DescriptionDeviceWidth();
    return room < descriptions + scale.PeriodDeviceWidth() || room < descriptions + scale.TotalDeviceWidth();
}
