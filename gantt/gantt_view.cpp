#include "gantt/gantt_view.h"

#include "draw/settings_fonts.h"
#include "frame/edit_bar.h"
#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_graph_view.h"
#include "gantt/gantt_sheet.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_view.h"
#include "gantt/services/gantt_preferences.h"
#include "grid/services/sheet_grid_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"

namespace {

FontEntry* GraphFont()
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    return fonts ? fonts->GraphFont() : nullptr;
}

EditBarParts EditBarOf(const ViewBuildContext& context)
{
    return context.editBar ? context.editBar->Parts() : EditBarParts{};
}

}  // namespace

GanttFrameView::GanttFrameView(const ViewBuildContext& context)
{
    GanttPreferences& preferences = GetGanttPreferences();
    if (preferences.showGraph) {
        graphView_ = std::make_unique<GanttGraphView>(&context.frame, &context.frame, GraphFont());
        auto chart = std::make_unique<GanttChart>(graphView_.get(), graphView_.get(), preferences);
        auto sheet = std::make_unique<GanttSheet>(graphView_.get(), graphView_.get(), EditBarOf(context), chart.get());
        chart->LinkSheet(sheet.get());
        chart_ = chart.get();
        sheet_ = sheet.get();
        graphView_->SetUpperPanes(std::move(sheet), std::move(chart));
        return;
    }
    ownChart_ = std::make_unique<GanttChart>(&context.frame, &context.frame, preferences);
    ownSheet_ = std::make_unique<GanttSheet>(&context.frame, &context.frame, EditBarOf(context), ownChart_.get());
    ownChart_->LinkSheet(ownSheet_.get());
    chart_ = ownChart_.get();
    sheet_ = ownSheet_.get();
}

GanttFrameView::~GanttFrameView()
{
    // The sheet goes before the chart it is linked to.
    sheet_ = nullptr;
    chart_ = nullptr;
    graphView_.reset();
    ownSheet_.reset();
    ownChart_.reset();
}

std::vector<Window*> GanttFrameView::Panes() const
{
    if (graphView_)
        return {graphView_.get()};
    return {sheet_, chart_};
}

void GanttFrameView::Shown()
{
    if (graphView_) {
        graphView_->Show();
        graphView_->Layout();
    }
    // The chart's first show places the sheet at its remembered top row and the chart with it.
    chart_->Show();
    sheet_->Show();
    sheet_->SetFocus();
}

bool GanttFrameView::NothingToPrint() const
{
    const ProjectList* list = OpenProjects();
    return !list || !list->active || list->active->taskCount == 0;
}

bool GanttFrameView::Zoom(uint16_t buttonId) { return chart_->TakeCommand(buttonId); }

bool GanttFrameView::Offers(uint16_t id) const
{
    if (id == GanttChart::kFinerTimeScale || id == GanttChart::kCoarserTimeScale)
        return true;
    return graphView_ && id == graph_commands::OverallocationSearch;
}

bool GanttFrameView::Command(uint16_t id)
{
    if (!graphView_ || id != graph_commands::OverallocationSearch)
        return false;
    graphView_->Graph().FindOverallocation();
    return true;
}

void GanttFrameView::BringTaskIntoView(Task& task)
{
    sheet_->GoToTask(task.project, &task);
    chart_->ScrollToTask(task);
}

std::unique_ptr<FrameView> BuildGanttView(const ViewBuildContext& context)
{
    return std::make_unique<GanttFrameView>(context);
}

void RegisterGanttView() { RegisterViewFactory(view_types::GanttChart, &BuildGanttView); }
