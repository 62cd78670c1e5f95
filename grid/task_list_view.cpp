/*
 * Wraps a single TaskListSheet as a view of the main frame. RegisterTaskListView must run first,
 * so that the factory can reach BuildTaskListView; the view then owns its sheet, and Shown places
 * and focuses it.
 */
#include "grid/task_list_view.h"

#include "frame/edit_bar.h"
#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "grid/task_list_sheet.h"
#include "model/project.h"
#include "model/project_list.h"
#include "report/services/print_job_services.h"

TaskListFrameView::TaskListFrameView(const ViewBuildContext& context)
    : sheet_(std::make_unique<TaskListSheet>(&context.frame, &context.frame,
                                             context.editBar ? context.editBar->Parts() : EditBarParts{}))
{}

TaskListFrameView::~TaskListFrameView() = default;

std::vector<Window*> TaskListFrameView::Panes() const { return {sheet_.get()}; }

void TaskListFrameView::Shown()
{
    // Placed and shown before it takes the focus, because gaining the focus broadcasts the sheet's
    // focus code.
    sheet_->ShowSheet();
    sheet_->SetFocus();
}

bool TaskListFrameView::NothingToPrint() const
{
    // Without a print job of its own the view has nothing to print.
    if (!GetPrintJobServices().viewHasPrintJob(view_types::TaskList))
        return true;
    // No open list, no active project and a project without tasks all count as nothing to print.
    const ProjectList* list = OpenProjects();
    return !list || !list->active || list->active->taskCount == 0;
}

std::unique_ptr<FrameView> BuildTaskListView(const ViewBuildContext& context)
{
    return std::make_unique<TaskListFrameView>(context);
}

void RegisterTaskListView() { RegisterViewFactory(view_types::TaskList, &BuildTaskListView); }
