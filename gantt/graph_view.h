// GraphView: the frame of the selected graph, with the legend at the left, the value axis next
// to it and the chart filling the rest. It stands as the Graphs view, under the Gantt chart in
// the Gantt-and-graph view, or on a printed page. It keeps its panes bound to the selected
// graph, lays them out, and recomputes or repaints them as the model and the settings change.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/child_pane.h"

class FontEntry;
class GraphChart;
class GraphDefinition;
class GraphLegend;
class GraphValueAxis;
struct GraphViewPreferences;

// The whole pixels of a share (0 to 1; anything else is taken as a half) of a length. A share
// set from a dropped pixel (x / w) gives that pixel back: the product may fall a rounding error
// short of it, which truncating would lose. The Gantt-and-graph view places its divider by it
// and the graph view under the Gantt chart its chart, so that the two charts line up.
int16_t PixelsOfShare(int32_t length, double share);

class GraphView : public ChildPane {
public:
    // The room between the left part and the chart, and the height of the chart's own scroll
    // bar (the value axis spans it, the chart's content does not).
    static constexpr int16_t kLeftPartGap = 2;
    static constexpr int16_t kChartScrollBarHeight = 17;

    // inGanttView: the view stands under the Gantt chart and takes most of its options from the
    // Gantt preferences. graphFont: the general settings' "Graph" font (null: the surfaces'
    // own). ownerSurface: the page the view is drawn on when printing, null on the screen.
    GraphView(::Window* parent, ChangeNode* parentNode, GraphViewPreferences& preferences, bool inGanttView,
              FontEntry* graphFont, DrawSurface* ownerSurface = nullptr);
    ~GraphView() override;

    GraphChart& Chart() const { return *chart_; }
    GraphLegend& Legend() const { return *legend_; }
    GraphValueAxis& ValueAxis() const { return *axis_; }
    // The graph the panes are bound to; null before the first binding.
    GraphDefinition* Definition() const { return definition_; }
    bool InGanttView() const { return inGanttView_ != 0; }
    GraphViewPreferences& Preferences() const { return preferences_; }

    // Binds the selected graph (giving back the drawing objects of the one bound before),
    // acquires its drawing objects and measures the chart's plot area. Every pane calls it
    // before it paints.
    void AttachDefinition();
    void RepaintAll();
    void MarkRecompute();
    // The chart computed a new scale: an axis paint held back for it is made now.
    void ScaleComputed();
    void FindOverallocation();
    // The width of the legend and the value axis out of the available width.
    int16_t LeftPartWidth(int16_t available);
    // Places the legend, the value axis and the chart over the view's height.
    void Layout();

    long ReSize(const ReSizeEvt& event) override;
    long Expose(const ExposeEvt& event) override;
    void Notify(const ChangeRecord& record) override;

private:
    void Remake(bool recompute);

    GraphViewPreferences& preferences_;
    uint8_t inGanttView_ = 0;
    uint8_t axisHeld_ = 0;
    GraphDefinition* definition_ = nullptr;
    std::unique_ptr<GraphChart> chart_;
    std::unique_ptr<GraphLegend> legend_;
    std::unique_ptr<GraphValueAxis> axis_;
};
