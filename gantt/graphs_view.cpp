/*
 * Fits one graph view into the view frame: the frame's calls are passed on to the owned view or to
 * its chart. Registration stores the factory under the Graphs view type, and each build makes an
 * adapter with its own graph view.
 */
#include "gantt/graphs_view.h"

#include "draw/settings_fonts.h"
#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_list.h"
#include "gantt/graph_view.h"
#include "gantt/services/graph_view_preferences.h"
#include "grid/services/sheet_grid_services.h"
#include "model/project_list.h"

namespace {

// Null while the grid services have no settings fonts, so the view may be built with a null font.
FontEntry* GraphFont()
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    return fonts ? fonts->GraphFont() : nullptr;
}

}  // namespace

GraphsFrameView::GraphsFrameView(const ViewBuildContext& context)
    : view_(std::make_unique<GraphView>(&context.frame, &context.frame, GetGraphViewPreferences(), false, GraphFont()))
{}

// Defined here because the header only declares GraphView, and unique_ptr needs the complete type
// to delete it.
GraphsFrameView::~GraphsFrameView() = default;

std::vector<Window*> GraphsFrameView::Panes() const { return {view_.get()}; }

void GraphsFrameView::Shown()
{
    view_->Show();
    view_->Layout();
    view_->Chart().SetFocus();
}

bool GraphsFrameView::NothingToPrint() const
{
    const ProjectList* list = OpenProjects();
    return !list || !list->active || SelectedGraph() == EmptyGraph();
}

bool GraphsFrameView::Zoom(uint16_t buttonId) { return view_->Chart().TakeCommand(buttonId); }

bool GraphsFrameView::Offers(uint16_t id) const
{
    // Command answers false for the two zoom ids; Zoom is what hands ids to the chart.
    return id == graph_commands::ZoomOut || id == graph_commands::ZoomIn || id == graph_commands::OverallocationSearch;
}

bool GraphsFrameView::Command(uint16_t id)
{
    if (id != graph_commands::OverallocationSearch)
        return false;
    view_->FindOverallocation();
    return true;
}

std::unique_ptr<FrameView> BuildGraphsView(const ViewBuildContext& context)
{
    return std::make_unique<GraphsFrameView>(context);
}

void RegisterGraphsView() { RegisterViewFactory(view_types::Graphs, &BuildGraphsView); }
