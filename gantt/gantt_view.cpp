#include "gantt/gantt_view.h"

#include <algorithm>

#include "draw/settings_fonts.h"
#include "frame/command_ids.h"
#include "frame/edit_bar.h"
#include "frame/split_view_frame.h"
#include "frame/view_types.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_graph_view.h"
#include "gantt/gantt_sheet.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_view.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/time_axis_settings.h"
#include "grid/services/sheet_grid_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "platform/user/user.h"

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

// The chart's share of the split that leaves the sheet wide enough to show its columns up to
// and including Task Name, the chart keeping at least a fifth; the share as it is when the
// sheet has no Task Name column or already shows it.
double ShareShowingTaskName(GanttSheet& sheet, int16_t splitWidth, double share)
{
    constexpr double kLeastChartShare = 0.2;
    if (splitWidth <= 0)
        return share;
    int32_t needed = sheet.RowTitlesWidth() + win::GetSystemMetrics(win::SM_CXVSCROLL) + 2;
    bool found = false;
    for (int32_t column = 0; column < sheet.ColumnCount() && !found; ++column) {
        needed += sheet.ColumnWidth(column);
        found = sheet.ColumnFieldId(column) == TaskField::TaskName;
    }
    if (!found || SplitViewFrame::LeftPaneWidth(splitWidth, share) >= needed)
        return share;
    return std::max(kLeastChartShare, double(splitWidth - needed) / splitWidth);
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
    // At the default split the sheet opens showing the task names; a split the planner chose
    // (or one read from the settings) is kept.
    if (preferences.GanttWidth == GanttPreferences{}.GanttWidth)
        preferences.GanttWidth =
            ShareShowingTaskName(*sheet_, context.frame.CanvasRect().Width(), preferences.GanttWidth);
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

namespace {

// Zoom 1 (hours) to Zoom 6 (years) of the Commands menu: the time scale an item stands for,
// 0 for another id.
int16_t ZoomItemScale(uint16_t id)
{
    return id >= menu_items::FirstZoom && id <= menu_items::LastZoom ? int16_t(id - menu_items::FirstZoom + 1) : 0;
}

}  // namespace

bool GanttFrameView::Offers(uint16_t id) const
{
    if (id == GanttChart::kFinerTimeScale || id == GanttChart::kCoarserTimeScale || ZoomItemScale(id) != 0)
        return true;
    return graphView_ && id == graph_commands::OverallocationSearch;
}

bool GanttFrameView::Command(uint16_t id)
{
    if (const int16_t scale = ZoomItemScale(id))
        return chart_->SetTimeScale(scale);
    if (!graphView_ || id != graph_commands::OverallocationSearch)
        return false;
    graphView_->Graph().FindOverallocation();
    return true;
}

bool GanttFrameView::Shows(uint16_t id) const
{
    const int16_t scale = ZoomItemScale(id);
    return scale != 0 && GetTimeAxisSettings().CalScale == scale;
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
