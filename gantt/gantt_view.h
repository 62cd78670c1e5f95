// The Gantt view of the view table (type 5): the Gantt chart made first, then the Gantt task
// sheet linked to it, and the chart given the link back. Without ShowGraph the split view
// frame lays the two out side by side, the chart taking the share GanttWidth; with ShowGraph
// both stand in the Gantt-and-graph view above the graph of the selected graph definition.
// Show Graph (616) makes the frame build the view again, with or without its graph.
#pragma once

#include <memory>

#include "frame/frame_view.h"

class GanttChart;
class GanttGraphView;
class GanttSheet;

class GanttFrameView final : public FrameView {
public:
    explicit GanttFrameView(const ViewBuildContext& context);
    ~GanttFrameView() override;

    GanttChart& Chart() const { return *chart_; }
    GanttSheet& Sheet() const { return *sheet_; }
    // The Gantt-and-graph view, null without ShowGraph.
    GanttGraphView* GraphView() const { return graphView_.get(); }

    std::vector<Window*> Panes() const override;
    void Shown() override;
    bool NothingToPrint() const override;
    bool Zoom(uint16_t buttonId) override;
    bool Offers(uint16_t id) const override;
    bool Command(uint16_t id) override;
    bool Shows(uint16_t id) const override;
    void BringTaskIntoView(Task& task) override;

private:
    // Without the graph the view owns the two panes; with it the Gantt-and-graph view does,
    // and these point into it.
    std::unique_ptr<GanttChart> ownChart_;
    std::unique_ptr<GanttSheet> ownSheet_;
    std::unique_ptr<GanttGraphView> graphView_;
    GanttChart* chart_ = nullptr;
    GanttSheet* sheet_ = nullptr;
};

// The factory of view type 5.
std::unique_ptr<FrameView> BuildGanttView(const ViewBuildContext& context);
// Registers it with the view table (InstallGanttServices does).
void RegisterGanttView();
