/*
 * Binds the chart, the legend and the value axis to the selected graph, shares the width among
 * them and turns change records into recomputing or repainting. RepaintAll and the axis's paint
 * gate both go through AttachDefinition, which picks up a new selection and measures the chart as
 * it is placed, so Layout has to run before the repaint. An axis paint refused while the chart has
 * a recompute pending is remembered in axisHeld_ and made up by ScaleComputed.
 */
#include "gantt/graph_view.h"

#include <algorithm>
#include <cmath>

#include "core/change_codes.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_legend.h"
#include "gantt/graph_list.h"
#include "gantt/graph_value_axis.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/services/graph_view_preferences.h"

// A finite share outside 0 to 1 is clamped to the nearer end; NaN and infinity count as a half.
// For a share of 29 / 100 and a length of 100 the product is 28.999999999999996, which the
// allowance lifts so that 29 comes back and not 28.
int16_t PixelsOfShare(int32_t length, double share)
{
    constexpr double kRoundingAllowance = 1e-9;
    const double within = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.5;
    return int16_t(std::clamp(std::trunc(length * within + kRoundingAllowance), -32768.0, 32767.0));
}

GraphView::GraphView(::Window* parent, ChangeNode* parentNode, GraphViewPreferences& preferences, bool inGanttView,
                     FontEntry* graphFont, DrawSurface* ownerSurface)
    : ChildPane(parent, parentNode, 1, ownerSurface), preferences_(preferences)
{
    inGanttView_ = inGanttView ? 1 : 0;
    EnableBorder(false);
    DrawSurface* paneOwner = ownerSurface ? Surface() : nullptr;
    chart_ = std::make_unique<GraphChart>(this, this, inGanttView, preferences, *this, graphFont, paneOwner);
    legend_ = std::make_unique<GraphLegend>(this, this, inGanttView, *this, graphFont, paneOwner);
    axis_ = std::make_unique<GraphValueAxis>(this, this, inGanttView, graphFont, paneOwner);
    // The callbacks and AttachDefinition reach across the panes, so all three are created before
    // any of this is set up.
    axis_->SetTopChangedListener([this] { legend_->RefreshHeader(); });
    axis_->SetPaintGate([this] {
        AttachDefinition();
        axisHeld_ = chart_->RecomputePending() ? 1 : 0;
        return axisHeld_ == 0;
    });
    AttachDefinition();
    axis_->Show();
    chart_->Show();
}

GraphView::~GraphView()
{
    // A view the main frame still shows at shut-down goes after the graph list, and with it
    // every definition: there is nothing left to give back.
    if (definition_ && TheGraphList())
        definition_->ReleaseDrawingObjects();
    chart_.reset();
    legend_.reset();
    axis_.reset();
}

void GraphView::AttachDefinition()
{
    GraphDefinition* selected = SelectedGraph();
    if (definition_ != selected) {
        if (definition_ && TheGraphList())
            definition_->ReleaseDrawingObjects();
        definition_ = selected;
    }
    if (!definition_)
        return;
    // This runs on each call, also for an unchanged graph, so that the measured plot area follows
    // a moved or resized chart.
    definition_->AcquireDrawingObjects(IsPrinter());
    definition_->MeasurePlotArea(chart_->Content().Right(), chart_->PlotTop(), chart_->PlotBottom());
    // The axis stands beside the chart from the view's bottom; the chart's own scroll bar lifts
    // its content by the bar's height.
    const int16_t lift = !IsPrinter() && chart_->HasOwnScrollBar() ? kChartScrollBarHeight : 0;
    axis_->SetPlotEdges(int16_t(chart_->PlotTop() + lift), int16_t(chart_->PlotBottom() + lift));
}

void GraphView::RepaintAll()
{
    AttachDefinition();
    chart_->RePaint();
    axis_->RePaint();
    legend_->RePaint();
}

void GraphView::MarkRecompute() { chart_->MarkRecompute(); }

// SetRange repaints the axis only when the top moved, so without this a paint the gate refused
// would be lost whenever the new scale has the same top.
void GraphView::ScaleComputed()
{
    if (axisHeld_)
        axis_->RePaint();
    axisHeld_ = 0;
}

void GraphView::FindOverallocation() { chart_->FindOverallocation(); }

// Under the Gantt chart the width is what the chart's share leaves: GanttWidth 0.75 of 800 gives
// 200. Standing alone, the panes get the width they prefer up to half the room: 235 wanted out of
// 400 gives 200.
int16_t GraphView::LeftPartWidth(int16_t available)
{
    if (inGanttView_) {
        const double ganttWidth = GetGanttPreferences().GanttWidth;
        return PixelsOfShare(available, 1.0 - (std::isfinite(ganttWidth) ? std::clamp(ganttWidth, 0.0, 1.0) : 0.5));
    }
    int32_t wanted = axis_->PreferredWidth();
    if (preferences_.showLegend)
        wanted += legend_->PreferredWidth();
    return int16_t(std::clamp<int32_t>(wanted, 0, std::max(0, available / 2)));
}

// In a Gantt view 803 wide with GanttWidth 0.75, left is 200 + 2 = 202 and the chart gets 601. An
// axis preferring 35 then leaves the legend 167. When left is too narrow for both, the legend
// shrinks to nothing before the axis loses width.
void GraphView::Layout()
{
    const bool legendShown = inGanttView_ || preferences_.showLegend;
    const Rectangle canvas = CanvasRect();
    const int16_t width = canvas.Width();
    const int16_t height = canvas.Height();
    const int16_t left = int16_t(LeftPartWidth(int16_t(std::max(0, width - 3))) + kLeftPartGap);
    // A hidden legend takes no room: the value axis then starts at the left edge.
    const int16_t legendWidth = legendShown ? int16_t(std::max(0, left - axis_->PreferredWidth())) : 0;
    legend_->MoveChild(0, 0, legendWidth, height, false);
    if (legendShown)
        legend_->Show();
    else
        legend_->Hide();
    axis_->MoveChild(legendWidth, 0, int16_t(std::max(0, left - legendWidth)), height, false);
    chart_->MoveChild(left, 0, int16_t(std::max(0, width - left)), height, false);
}

long GraphView::ReSize(const ReSizeEvt&)
{
    Layout();
    RepaintAll();
    legend_->RePaint();
    return 0;
}

long GraphView::Expose(const ExposeEvt&) { return 0; }

void GraphView::Remake(bool recompute)
{
    chart_->SetBlitScrolling(chart_->ScaleToWholeGraph());
    AttachDefinition();
    Layout();
    if (recompute)
        MarkRecompute();
    RepaintAll();
}

void GraphView::Notify(const ChangeRecord& record)
{
    const int16_t code = record.code;
    const bool dependsOnTask = definition_ && definition_->DependsOnCurrentTask();
    switch (code) {
    case 1:
    case 3:
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
    case 16:
    case 18:
    case 21:
    case 22:
    case 24:
    case 43:
    case 44:
    case 47:
    case 48:
    case 84:
    case 93:
    case 94:
    case 95:
    case 96:
        MarkRecompute();
        RepaintAll();
        break;
    case change_codes::kActiveProjectChanged:
        // With all projects counted and no dependence on the current task, a change of the active
        // project leaves the graph as it is.
        if (dependsOnTask || !chart_->AllProjects()) {
            BroadcastChange(this, change_codes::kDisplayMetricsChanged);
            MarkRecompute();
            RepaintAll();
        }
        break;
    case change_codes::kCurrentTaskChanged:
        if (dependsOnTask) {
            MarkRecompute();
            RepaintAll();
        }
        break;
    case change_codes::kCurrentResourceChanged:
    case change_codes::kResourcesDeleted:
        if (definition_ && definition_->DependsOnCurrentResource()) {
            MarkRecompute();
            RepaintAll();
        }
        break;
    case change_codes::kGanttFormatsChanged:
    case change_codes::kGraphsChanged:
    case change_codes::kPreferenceFileLoaded:
        // Colours and patterns may have changed: the drawing objects are made again.
        if (definition_)
            definition_->ReleaseDrawingObjects();
        // AttachDefinition gives drawing objects back only when the selection changes, so for a
        // graph that stays bound the release has to be made before this call.
        Remake(true);
        break;
    case change_codes::kPrinterSetup:
    case change_codes::kSeveralFontsChanged:
    case change_codes::kGraphFontsChanged:
        // Fonts and the printer affect sizes and not the values shown, so the panes are laid out
        // again without marking a recompute.
        Remake(false);
        break;
    default:
        break;
    }
}
