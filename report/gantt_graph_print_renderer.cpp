#include "report/gantt_graph_print_renderer.h"

#include <algorithm>

#include "draw/canvas.h"
#include "gantt/gantt_chart.h"
#include "gantt/gantt_graph_view.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_legend.h"
#include "gantt/graph_value_axis.h"
#include "gantt/graph_view.h"
#include "report/printed_panes.h"

namespace {

// The graph shares the page with the last task rows only when they leave more than this
// share of the body free.
constexpr double kLeastGraphShare = 0.2;

}  // namespace

GanttGraphPrintRenderer::GanttGraphPrintRenderer(Window* deviceWindow, bool copyPicture)
    : GanttPrintRenderer(deviceWindow, copyPicture)
{
    view_ = std::make_unique<GanttGraphView>(paneParent_, nullptr, PrintedGraphFont(), &GetCanvas());
    graph_ = 0;
    gantt_ = 1;
}

GanttGraphPrintRenderer::~GanttGraphPrintRenderer()
{
    if (view_)
        view_->Graph().Chart().RestoreRange();
    view_.reset();
}

bool GanttGraphPrintRenderer::RowsEndOnPage() { return !Chart().RowAt(Chart().LastVisibleRow()).task; }

void GanttGraphPrintRenderer::LayoutPage()
{
    graph_ = 0;
    gantt_ = 1;
    lastAcross_ = 0;
    const int16_t placement = ApplyHeadings();
    const Dimension body = GetBodySize();
    const int16_t bottom = BodyBottom();
    const int16_t height = GetBodyHeight();

    // The whole body first, to learn which rows fit.
    descriptions_ = 0;
    PlaceTimeScaledPane(*chart_, 0, bottom, body.Width(), height, placement);
    // Checked on the whole body: the graph's room under the last rows never makes a page too
    // big.
    CheckBarFits();
    int16_t graphHeight = 0;
    if (RowsEndOnPage()) {
        const int32_t free = int32_t(chart_->PrintBottom()) - chart_->Content().Bottom();
        if (!chart_->RowAt(chart_->TopRow()).task) {
            // No row left for this page: the graph fills the body alone.
            gantt_ = 0;
            headings_ = headingsDue_ = 0;
            graphHeight = height;
            graph_ = 1;
        } else if (free > height * kLeastGraphShare) {
            graphHeight = int16_t(free);
            graph_ = 1;
        }
    }

    descriptions_ = DescriptionsDue() ? 1 : 0;
    const int16_t sheetWidth = descriptions_ ? SheetWidth() : 0;
    PlaceSheetAndChart(sheetWidth, int16_t(bottom + graphHeight), int16_t(height - graphHeight), placement, false);
    PlaceGraph(sheetWidth, bottom, graphHeight);
}

void GanttGraphPrintRenderer::PlaceGraph(int16_t sheetWidth, int16_t bottom, int16_t height)
{
    const Dimension body = GetBodySize();
    const int16_t graphHeight = graph_ ? int16_t(std::max(0, height - kGraphGap)) : int16_t(0);
    view_->MoveChild(0, bottom, body.Width(), graphHeight, false);
    GraphView& graph = view_->Graph();
    graph.MoveChild(0, 0, body.Width(), graphHeight, false);
    int16_t axisWidth = 0;
    int16_t legendWidth = 0;
    if (descriptions_) {
        axisWidth = std::min(sheetWidth, graph.ValueAxis().PreferredWidth());
        legendWidth = int16_t(std::max(0, sheetWidth - axisWidth));
    }
    graph.Legend().MoveChild(0, 0, legendWidth, graphHeight, false);
    graph.ValueAxis().MoveChild(legendWidth, 0, axisWidth, graphHeight, false);
    // Under the Gantt chart and as wide, so that both end at a manual finish together.
    PlaceTimeScaledPane(graph.Chart(), sheetWidth, 0, chart_->CanvasRect().Width(), graphHeight, TimeScaledPane::NoBar);
    graph.AttachDefinition();
}

bool GanttGraphPrintRenderer::NextDown()
{
    const bool graphPrinted = graph_ != 0;
    const int32_t top = StepDown();
    if (!chart_->RowAt(chart_->TopRow()).task && graphPrinted)
        return false;
    if ((gantt_ && chart_->TopRow() == top) || row_ > kMostPages) {
        TooBig = 1;
        return false;
    }
    return true;
}

void GanttGraphPrintRenderer::PrintBody()
{
    if (gantt_)
        PaintGanttPart();
    if (graph_) {
        const bool picture = GetCanvas().IsMetafile();
        GraphView& graph = view_->Graph();
        graph.AttachDefinition();
        PaintPrintedPane(graph.Chart(), false, [&graph] { graph.Chart().Paint(); });
        if (descriptions_) {
            PaintPrintedPane(graph.Legend(), picture, [&graph] { graph.Legend().Paint(); });
            PaintPrintedPane(graph.ValueAxis(), picture, [&graph] { graph.ValueAxis().Paint(); });
        }
    }
    GetCanvas().ReleaseClip();
}
