#include "report/node_chart_print_job.h"

#include <algorithm>

#include "draw/canvas.h"
#include "network/node_chart_legend.h"
#include "platform/classlib/app_window.h"
#include "report/printed_panes.h"

NodeChartPrintJob::NodeChartPrintJob(Window* deviceWindow, bool copyPicture)
    : PrintJob(deviceWindow, copyPicture), paneParent_(PrintedPaneParent(deviceWindow, host_))
{}

NodeChartPrintJob::~NodeChartPrintJob() = default;

void NodeChartPrintJob::TakeUsedArea()
{
    NodeChart& chart = ChartView();
    used_ = chart.UsedArea();
    anyNode_ = chart.HasPrintableNodes();
    chart.Grid().SetOrigin(used_.left, used_.top);
}

void NodeChartPrintJob::FitView()
{
    NodeChart& chart = ChartView();
    const int16_t width = GetBodySize().Width();
    const int16_t height = GetBodyHeight();
    chart.ChangePosition(Point(0, GetFooterHeight()));
    chart.ChangeSize(Dimension(width, height));
    chart.Grid().SetWindowSize(width, height);
    chart.SetZoom(chart.CurrentZoomLevel());
}

int16_t NodeChartPrintJob::WholeNodeSteps(int16_t window, int16_t cell, int16_t node)
{
    // The node of the k-th cell from the page's edge ends (k + 1/2) cells plus half a node in.
    const int32_t firstEnd = (int32_t(cell) + node) / 2;
    if (cell <= 0 || window < firstEnd)
        return 1;
    return int16_t(std::clamp<int32_t>((window - firstEnd) / cell + 1, 1, INT16_MAX));
}

bool NodeChartPrintJob::NodeOutgrowsPage()
{
    NodeChart& chart = ChartView();
    const Dimension node = chart.NodeSize();
    const Rectangle page = chart.CanvasRect();
    return node.Width() > page.Width() || node.Height() > page.Height();
}

bool NodeChartPrintJob::FirstPage()
{
    ChartView().Grid().SetOrigin(used_.left, used_.top);
    pageColumn_ = pageRow_ = 1;
    FitView();
    if (NodeOutgrowsPage())
        TooBig = 1;
    return true;
}

bool NodeChartPrintJob::NextAcross()
{
    NodeChart& chart = ChartView();
    NodeGrid& grid = chart.Grid();
    const int16_t nodeWidth = chart.NodeSize().Width();
    const int16_t pageWidth = chart.CanvasRect().Width();
    // The next page starts with the first column whose nodes this page cut; moving the origin
    // rather than scrolling keeps the step whole at the grid's right end.
    const int16_t step = WholeNodeSteps(grid.WindowWidth(), grid.CellWidth(), nodeWidth);
    ++pageColumn_;
    grid.SetOrigin(int16_t(std::min<int32_t>(grid.Left() + step, INT16_MAX)), grid.Top());
    FitView();
    if (pageColumn_ > kMostPages || nodeWidth > pageWidth) {
        TooBig = 1;
        return false;
    }
    return anyNode_ && grid.Left() <= used_.right;
}

bool NodeChartPrintJob::NextDown()
{
    NodeChart& chart = ChartView();
    NodeGrid& grid = chart.Grid();
    const int16_t nodeHeight = chart.NodeSize().Height();
    const int16_t pageHeight = chart.CanvasRect().Height();
    const int16_t step = WholeNodeSteps(grid.WindowHeight(), grid.CellHeight(), nodeHeight);
    pageColumn_ = 1;
    ++pageRow_;
    grid.SetOrigin(used_.left, int16_t(std::max<int32_t>(grid.Top() - step, INT16_MIN)));
    FitView();
    if (nodeHeight > pageHeight || pageRow_ > kMostPages) {
        TooBig = 1;
        return false;
    }
    return anyNode_ && grid.Top() >= used_.bottom;
}

void NodeChartPrintJob::PrintBody()
{
    NodeChart& chart = ChartView();
    const bool printer = chart.IsPrinter();
    chart.ApplyClip();
    // On the screen (the preview) the nodes are painted over the links; a printer cannot paint
    // over, so the links are drawn after the nodes and skip what the nodes cover.
    if (!printer)
        chart.DrawLinks();
    chart.ResetCoverage();
    chart.DrawNodes();
    if (printer) {
        chart.SetAvoidCovered(true);
        chart.DrawLinks();
        chart.SetAvoidCovered(false);
    }
    GetCanvas().ReleaseClip();
}

void NodeChartPrintJob::PrintLegendPage()
{
    std::unique_ptr<NodeChartLegend> legend = MakeLegend();
    PrintLegendOnlyPage([&legend](const Rectangle& area) {
        if (!legend)
            return;
        legend->MoveChildToRect(area, false);
        legend->ApplyClip();
        legend->PaintLegend();
    });
}
