// GanttGraphView: the Gantt view with a graph below it: the task sheet at the upper left, the
// Gantt chart at the upper right and the graph view across the whole width below them, between
// two draggable dividers of 3 pixels. The chart's share of the width is the Gantt preference
// GanttWidth; the graph's share of the height is kept for the run (GetGanttGraphRatios). The
// Gantt view gives the two upper panes, made with this view as their parent and change node.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/child_pane.h"
#include "draw/splitter.h"

class FontEntry;
class GraphView;

// Where the three panes of a view of the size go (window coordinates, y upward).
struct GanttGraphPlacement {
    Rectangle sheet;
    Rectangle chart;
    Rectangle graph;
};
GanttGraphPlacement PlaceGanttGraphPanes(int16_t width, int16_t height, double ganttWidth, double graphShare);

class GanttGraphView : public ChildPane {
public:
    static constexpr int16_t kDividerWidth = 3;
    // A dragged divider stays this far inside the view's edges.
    static constexpr int16_t kDividerClearance = 30;

    GanttGraphView(::Window* parent, ChangeNode* parentNode, FontEntry* graphFont, DrawSurface* ownerSurface = nullptr);
    ~GanttGraphView() override;

    // The sheet and the chart above the graph, owned from now on; the view lays them out.
    void SetUpperPanes(std::unique_ptr<::Window> sheet, std::unique_ptr<::Window> chart);
    ::Window* Sheet() const { return sheet_.get(); }
    ::Window* GanttChart() const { return chart_.get(); }
    GraphView& Graph() const { return *graph_; }
    Splitter& DividerSplitter() { return splitter_; }
    int16_t DragKind() const { return dragKind_; }

    void Layout();
    // The y (from the bottom) of the line between the dividers: above it the gap between the
    // sheet and the chart, below it the gap above the graph.
    int16_t DividerLineY() const;
    // Keeps a dragged point inside the view, 30 pixels from its edges, for the kind of divider.
    void ClampDrag(Point& point, int16_t kind) const;
    // The divider dropped: kind 1 gives the graph its new share of the height, kind 2 the chart
    // its new share of the width; then the panes are laid out again.
    void DropDivider(Point point, int16_t kind);

    long MouseButtonDn(const MouseEvt& event) override;
    long MouseMove(const MouseEvt& event) override;
    long ReSize(const ReSizeEvt& event) override;
    long Expose(const ExposeEvt& event) override;

private:
    class DividerSplitterOf : public Splitter {
    public:
        explicit DividerSplitterOf(GanttGraphView& view) : Splitter(&view), view_(view) {}
        void AdjustVerticalDrag(Point& point) override { view_.ClampDrag(point, kDragVerticalDivider); }
        void AdjustHorizontalDrag(Point& point) override { view_.ClampDrag(point, kDragHorizontalDivider); }
        void Drop(Point point) override { view_.DropDivider(point, view_.DragKind()); }

    private:
        GanttGraphView& view_;
    };

    DividerSplitterOf splitter_;
    int16_t dragKind_ = kDragNone;
    std::unique_ptr<::Window> sheet_;
    std::unique_ptr<::Window> chart_;
    std::unique_ptr<GraphView> graph_;
};
