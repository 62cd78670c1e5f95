// The print job of a chart that shows tasks as nodes on the node grid: a second chart of the
// derived job's kind, drawn on the job's canvas, paged over the part of the grid that holds
// nodes. Page 1 shows the top-left corner of the used area; the pages of a row move right and
// the rows of pages move down, each page starting with the first column (row) whose nodes did
// not fit whole on the page before it. The chart lays itself out for the page body with its
// printing zoom (cells 1.3 times the node, stretched so that whole cells fill the body).
//
// A derived job owns its chart and answers ChartView, makes its legend for the legend page
// and names its print settings; its constructor makes the chart and then calls TakeUsedArea.
#pragma once

#include <cstdint>
#include <memory>

#include "network/node_chart.h"
#include "report/print_job.h"

class NodeChartLegend;
class TopAppWindow;

class NodeChartPrintJob : public PrintJob {
public:
    NodeChartPrintJob(Window* deviceWindow, bool copyPicture);
    ~NodeChartPrintJob() override;

    void PrintBody() override;
    int16_t PageRow() override { return pageRow_; }
    int16_t PageColumn() override { return pageColumn_; }
    bool FirstPage() override;
    bool NextAcross() override;
    bool NextDown() override;
    // A page of the legend alone, over the body between header and footer.
    void PrintLegendPage() override;

    // The chart the job pages.
    virtual NodeChart& ChartView() = 0;

    // The placed nodes' columns and rows, as the chart gave them when the job was made.
    const NodeChart::Area& UsedArea() const { return used_; }
    // Moves the chart to the page body and lays its grid out for it.
    void FitView();

protected:
    // The window the chart and the legend stand on: the device window, or a hidden window of
    // the job's own when there is none.
    Window* PaneParent() const { return paneParent_; }
    // Takes the used area from the chart and moves its grid to the area's top-left corner.
    void TakeUsedArea();
    // The legend of the legend page, with its title shown, on the job's canvas.
    virtual std::unique_ptr<NodeChartLegend> MakeLegend() = 0;

private:
    // How many columns (rows) from the page's first one carry nodes wholly on the page: the
    // step to the page after it. At least 1.
    static int16_t WholeNodeSteps(int16_t window, int16_t cell, int16_t node);
    // Whether a node of the current zoom is larger than the page body either way.
    bool NodeOutgrowsPage();

    std::unique_ptr<TopAppWindow> host_;
    Window* paneParent_ = nullptr;
    NodeChart::Area used_;
    bool anyNode_ = false;  // an empty chart prints on one page
    int16_t pageColumn_ = 1;
    int16_t pageRow_ = 1;
};
