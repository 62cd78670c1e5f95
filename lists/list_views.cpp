/*
 * Connects the list sheets to the frame. InstallListServices fills the service table with this
 * code's functions and registers a factory for each list view type. When the frame asks for such a
 * view, the factory builds a frame view that owns a single sheet, offers it as its only pane, and
 * gives it the focus when shown.
 */
#include "lists/list_views.h"

#include <string>

#include "frame/edit_bar.h"
#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "lists/dist_cell_contents.h"
#include "lists/dist_contents_page.h"
#include "lists/dist_sheet_view.h"
#include "lists/distribution_settings_section.h"
#include "lists/project_list_sheet.h"
#include "lists/resource_list_sheet.h"
#include "lists/services/list_services.h"
#include "lists/template_host.h"
#include "model/project_list.h"
#include "resource/resource_table.h"

namespace {

// Without an edit bar the sheet gets empty parts.
EditBarParts PartsOf(const ViewBuildContext& context)
{
    return context.editBar ? context.editBar->Parts() : EditBarParts{};
}

void GoToProject(Window* sheet, Project* project)
{
    // A window of another kind, or null, fails the cast and the request is ignored.
    if (auto* list = dynamic_cast<ProjectListSheet*>(sheet))
        list->GoToProject(project);
}

void GoToResource(Window* sheet, Resource* resource)
{
    if (auto* list = dynamic_cast<ResourceListSheet*>(sheet))
        list->GoToResource(resource);
}

// The captions, loaded once per kind and form, for the callers that keep the text.
const char* DistValueKindName(int16_t valueKind, bool units)
{
    static std::string names[7][2];
    // Kinds run from 1 to 6 and index the array directly, so its row 0 stays unused. Other values
    // give an empty text.
    if (valueKind < 1 || valueKind > 6)
        return "";
    // Each kind and form has its own static string, so asking for one caption leaves the text of
    // the others alone.
    std::string& name = names[valueKind][units ? 1 : 0];
    name = DistCellContents::KindName(valueKind, units, false);
    return name.c_str();
}

}  // namespace

// The frame is passed twice, as the sheet's parent window and as its owner in the change network.
ProjectListFrameView::ProjectListFrameView(const ViewBuildContext& context)
    : sheet_(std::make_unique<ProjectListSheet>(&context.frame, &context.frame, PartsOf(context)))
{}

ProjectListFrameView::~ProjectListFrameView() = default;

// The pointers are borrowed: the view keeps ownership, so they are valid only while it lives.
std::vector<Window*> ProjectListFrameView::Panes() const { return {sheet_.get()}; }

void ProjectListFrameView::Shown()
{
    sheet_->ShowView();
    sheet_->SetFocus();
}

bool ProjectListFrameView::NothingToPrint() const
{
    const ProjectList* list = OpenProjects();
    // A project list that does not exist counts as empty.
    return !list || list->Count() == 0;
}

ResourceListFrameView::ResourceListFrameView(const ViewBuildContext& context)
    : sheet_(std::make_unique<ResourceListSheet>(&context.frame, &context.frame, PartsOf(context)))
{}

ResourceListFrameView::~ResourceListFrameView() = default;

std::vector<Window*> ResourceListFrameView::Panes() const { return {sheet_.get()}; }

void ResourceListFrameView::Shown()
{
    sheet_->ShowView();
    sheet_->SetFocus();
}

bool ResourceListFrameView::NothingToPrint() const
{
    const ResourceTable* table = ResourceTable::Global();
    return !table || table->ResourceCount() == 0;
}

std::unique_ptr<FrameView> BuildProjectListView(const ViewBuildContext& context)
{
    return std::make_unique<ProjectListFrameView>(context);
}

std::unique_ptr<FrameView> BuildResourceListView(const ViewBuildContext& context)
{
    return std::make_unique<ResourceListFrameView>(context);
}

void RegisterListViews()
{
    RegisterViewFactory(view_types::ProjectList, &BuildProjectListView);
    RegisterViewFactory(view_types::ResourceList, &BuildResourceListView);
    RegisterViewFactory(view_types::DistributionSpreadsheet, &BuildDistSheetView);
}

void InstallListServices()
{
    // The table holds plain function pointers, so other code can call these functions without
    // knowing the sheet classes.
    ListServices& services = GetListServices();
    services.goToProject = &GoToProject;
    services.goToResource = &GoToResource;
    services.distValueKindName = &DistValueKindName;
    services.showTemplatePane = &ShowTemplatePane;
    services.hideTemplatePane = &HideTemplatePane;
    RegisterListViews();
    RegisterDistContentsPage();
    OwnDistributionSection();
}
