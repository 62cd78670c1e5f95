/*
 * Tells the job factory how to make the print job of each view type, through functions that take a
 * device window and a copy-picture flag and hand back a job owned by the caller. The time-scaled
 * views use lambdas, while the sheets share one template.
 */
#include "report/print_renderers.h"

#include <memory>

#include "frame/view_types.h"
#include "gantt/services/gantt_preferences.h"
#include "report/gantt_graph_print_renderer.h"
#include "report/gantt_print_renderer.h"
#include "report/graph_print_renderer.h"
#include "report/print_job_factory.h"
#include "report/distribution_print_job.h"
#include "report/report_print_job.h"
#include "report/sheet_print_job.h"

void RegisterTimeScaledPrintJobs()
{
    // The preference is read when a job is made, not at registration, so switching it affects the
    // next job. The stated return type lets both branches return different classes.
    RegisterPrintJob(view_types::GanttChart, [](Window* deviceWindow, bool copyPicture) -> std::unique_ptr<PrintJob> {
        // With "ShowGraph" the graph prints under the task rows.
        if (GetGanttPreferences().showGraph)
            return std::make_unique<GanttGraphPrintRenderer>(deviceWindow, copyPicture);
        return std::make_unique<GanttPrintRenderer>(deviceWindow, copyPicture);
    });
    RegisterPrintJob(view_types::Graphs, [](Window* deviceWindow, bool copyPicture) -> std::unique_ptr<PrintJob> {
        return std::make_unique<GraphPrintRenderer>(deviceWindow, copyPicture);
    });
}

namespace {

// One instance per job class gives the factory a plain function of the common signature.
template <class Job>
std::unique_ptr<PrintJob> MakeJob(Window* deviceWindow, bool copyPicture)
{
    return std::make_unique<Job>(deviceWindow, copyPicture);
}

}  // namespace

void RegisterSheetPrintJobs()
{
    RegisterPrintJob(view_types::ResourceList, &MakeJob<ResourceListPrintJob>);
    RegisterPrintJob(view_types::TaskList, &MakeJob<TaskListPrintJob>);
    RegisterPrintJob(view_types::ProjectList, &MakeJob<ProjectListPrintJob>);
    RegisterPrintJob(view_types::DistributionSpreadsheet, &MakeJob<DistributionPrintJob>);
    RegisterPrintJob(view_types::ReportWriter, &MakeReportPrintJob);
}
