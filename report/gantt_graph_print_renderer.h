// The print job of the Gantt view with its graph: the sheet and the Gantt chart paged as the
// Gantt print job pages them, and the graph (chart, legend and value axis of the view's graph)
// under the last task rows when more than a fifth of the body is free there, or on one more
// row of pages of its own. The graph chart works on the Gantt chart's time axis, so it always
// shows the dates of the chart above it.
#pragma once

#include <cstdint>
#include <memory>

#include "report/gantt_print_renderer.h"

class GanttGraphView;

class GanttGraphPrintRenderer : public GanttPrintRenderer {
public:
    // The gap between the last task rows and the graph, in body units.
    static constexpr int16_t kGraphGap = 4;

    GanttGraphPrintRenderer(Window* deviceWindow, bool copyPicture);
    ~GanttGraphPrintRenderer() override;

    void PrintBody() override;
    bool NextDown() override;

    GanttGraphView& View() const { return *view_; }
    // No task row follows the last row that fits whole on the page.
    bool RowsEndOnPage();
    // What the current page shows beside the descriptions and headings.
    bool GraphShown() const { return graph_ != 0; }
    bool GanttShown() const { return gantt_ != 0; }

protected:
    void LayoutPage() override;

private:
    void PlaceGraph(int16_t sheetWidth, int16_t bottom, int16_t height);

    std::unique_ptr<GanttGraphView> view_;
    uint8_t graph_ = 0;
    uint8_t gantt_ = 1;
};
