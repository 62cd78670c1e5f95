/*
 * Prints a graph view as a single row of pages cut along time. The constructor creates the view
 * and fixes the date range, FirstPage puts the chart at its start, and NextAcross moves on until
 * StepAcross finds no further page; both lay the new page out. LayoutPage divides the body between
 * legend, value axis and chart and leaves legendAndAxis_ and lastAcross_ for PrintBody and
 * NextAcross, so it has to run before either.
 */
#include "report/graph_print_renderer.h"

#include <algorithm>

#include "draw/canvas.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_legend.h"
#include "gantt/graph_value_axis.h"
#include "gantt/graph_view.h"
#include "gantt/services/graph_view_preferences.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/classlib/app_window.h"
#include "report/print_settings.h"
#include "report/printed_panes.h"

GraphPrintRenderer::GraphPrintRenderer(Window* deviceWindow, bool copyPicture) : PrintJob(deviceWindow, copyPicture)
{
    Window* parent = PrintedPaneParent(deviceWindow, host_);
    view_ = std::make_unique<GraphView>(parent, nullptr, GetGraphViewPreferences(), false, PrintedGraphFont(),
                                        &GetCanvas());
    const Dimension body = GetBodySize();
    view_->MoveChild(0, GetFooterHeight(), body.Width(), GetBodyHeight(), false);

    GraphChart& chart = view_->Chart();
    // Bound by reference, so a manual range written here goes straight into the axis of the chart.
    TimeAxisSettings& axis = chart.Bar().Settings();
    const GraphPrintSettings* settings = Settings();
    if (settings && settings->ManualDateRange) {
        axis.rangeStart = settings->GetRangeStart();
        axis.rangeEnd = settings->GetRangeFinish();
    } else {
        // The projects the chart sums are the ones whose dates are printed.
        chart.Bar().GraphPrintRange(chart.AllProjects());
    }
    // Taken after either branch has set the range: start_ is where the first page begins, finish_
    // where paging across ends.
    start_ = axis.rangeStart;
    finish_ = axis.rangeEnd;

    view_->AttachDefinition();
    column_ = 1;
    lastAcross_ = 0;
}

GraphPrintRenderer::~GraphPrintRenderer()
{
    // The range is restored while the chart still exists. The view is then destroyed before host_,
    // whose window may be its parent.
    if (view_)
        view_->Chart().RestoreRange();
    view_.reset();
    host_.reset();
}

GraphPrintSettings* GraphPrintRenderer::Settings() const { return GetGraphPrintSettings(); }

PrintSettings* GraphPrintRenderer::GetPrintSettings() { return Settings(); }

void GraphPrintRenderer::DeviceChanged()
{
    view_->Chart().Bar().ApplySettings();
    view_->Chart().Bar().MeasureOnDevice();
    // The layout follows the measuring because its last check depends on the bar's new height.
    LayoutPage();
}

void GraphPrintRenderer::LayoutPage()
{
    lastAcross_ = 0;
    const GraphPrintSettings* settings = Settings();
    const Dimension body = GetBodySize();
    const int16_t height = GetBodyHeight();
    view_->MoveChild(0, GetFooterHeight(), body.Width(), height, false);

    // With the axis on left pages only, column 1 shows it and column 2 does not; without settings
    // no page does.
    legendAndAxis_ =
        settings && ((column_ == 1 && settings->YAxisOnLeftPages()) || settings->YAxisOnAllPages()) ? 1 : 0;
    int16_t left = 0;
    if (legendAndAxis_) {
        left = view_->LeftPartWidth(body.Width());
        // The axis is served first and the legend gets the rest: of 120 units with a preferred
        // axis width of 40, the legend has 80; of only 30 units the axis takes all and the legend
        // 0.
        const int16_t axisWidth = std::min(left, view_->ValueAxis().PreferredWidth());
        const int16_t legendWidth = int16_t(std::max(0, left - axisWidth));
        view_->Legend().MoveChild(0, 0, legendWidth, height, false);
        view_->ValueAxis().MoveChild(legendWidth, 0, axisWidth, height, false);
    } else {
        // Both shrink to width 0, otherwise they would keep their places from an earlier page
        // while the chart takes the full width.
        view_->Legend().MoveChild(0, 0, 0, height, false);
        view_->ValueAxis().MoveChild(0, 0, 0, height, false);
    }

    GraphChart& chart = view_->Chart();
    PlaceTimeScaledPane(chart, left, 0, int16_t(std::max(0, body.Width() - left)), height, TimeScaledPane::BarAtBottom);
    // Only a manual finish can shorten the chart; when it does, the flag tells StepAcross that
    // this page is the last.
    if (settings && settings->ManualDateRange &&
        CutAtFinish(chart, left, 0, height, finish_, TimeScaledPane::BarAtBottom))
        lastAcross_ = 1;
    view_->AttachDefinition();
    // The bar must leave the chart an area at least as high as itself.
    if (chart.AxisHeight() > chart.Content().Height())
        TooBig = 1;
}

bool GraphPrintRenderer::FirstPage()
{
    view_->Chart().SetFirstVisible(start_);
    // Reset before the layout, which decides by column_ whether the legend and axis appear.
    column_ = 1;
    LayoutPage();
    return true;
}

bool GraphPrintRenderer::NextAcross()
{
    if (!StepAcross(view_->Chart(), finish_, lastAcross_ != 0, column_, TooBig))
        return false;
    LayoutPage();
    return true;
}

void GraphPrintRenderer::PrintBody()
{
    Canvas& canvas = GetCanvas();
    view_->AttachDefinition();
    GraphChart& chart = view_->Chart();
    // The chart is painted directly, so its clip and coverage are prepared by hand here; the other
    // panes go through PaintPrintedPane.
    chart.ApplyClip();
    chart.ResetCoverage();
    chart.Paint();
    if (legendAndAxis_) {
        PaintPrintedPane(view_->Legend(), canvas.IsMetafile(), [this] { view_->Legend().Paint(); });
        PaintPrintedPane(view_->ValueAxis(), canvas.IsMetafile(), [this] { view_->ValueAxis().Paint(); });
    }
    // Painted on every page, since the layout always places the bar at the bottom and has no
    // setting that leaves it out.
    PaintPrintedPane(chart.Bar(), false, [&chart] { chart.Bar().PaintBands(); });
    canvas.ReleaseClip();
}
