// The print job of the Graphs view: a graph view of its own on the job's page, over the page
// body, cut into pages across time only (a graph is always one row of pages). The value axis
// and the graph legend stand on the first page or on every page as the graph print settings
// say; a manual date range ends the last page at its finish.
#pragma once

#include <cstdint>
#include <memory>

#include "calendar/date_time.h"
#include "report/print_job.h"

class GraphPrintSettings;
class GraphView;
class TopAppWindow;

class GraphPrintRenderer : public PrintJob {
public:
    // The panes stand on the device window; without one, on a hidden window of the job's own.
    GraphPrintRenderer(Window* deviceWindow, bool copyPicture);
    ~GraphPrintRenderer() override;

    void PrintBody() override;
    // The canvas's scale changed: the calendar bar measures its bands and pixels again.
    void DeviceChanged() override;
    int16_t PageRow() override { return 1; }
    int16_t PageColumn() override { return column_; }
    bool FirstPage() override;
    bool NextAcross() override;
    bool NextDown() override { return false; }
    PrintSettings* GetPrintSettings() override;

    GraphView& View() const { return *view_; }
    DateTime PrintStart() const { return start_; }
    DateTime PrintFinish() const { return finish_; }
    // What the current page shows: the value axis and legend, and whether it is the last
    // page across because the manual range ends on it.
    bool LegendAndAxisShown() const { return legendAndAxis_ != 0; }
    bool LastAcross() const { return lastAcross_ != 0; }

private:
    void LayoutPage();
    GraphPrintSettings* Settings() const;

    std::unique_ptr<TopAppWindow> host_;
    std::unique_ptr<GraphView> view_;
    DateTime start_ = 0;
    DateTime finish_ = 0;
    int16_t column_ = 1;
    uint8_t legendAndAxis_ = 0;
    uint8_t lastAcross_ = 0;
};
