// GraphValueAxis: the narrow pane at the left of a graph's chart that shows the vertical
// scale: a line along its right edge and a tick and a label for every step. It chooses the
// scale (GraphValueScale) from the range the graph must show; the view tells it where the
// chart's plot area lies and whom to tell when the top of the scale moved.
#pragma once

#include <cstdint>
#include <functional>

#include "gantt/held_paint_pane.h"
#include "gantt/graph_value_scale.h"

class FontEntry;

class GraphValueAxis : public HeldPaintPane {
public:
    // graphFont: the general settings' "Graph" font (null: the surface's own font).
    GraphValueAxis(::Window* parent, ChangeNode* parentNode, bool inGanttView, FontEntry* graphFont,
                   DrawSurface* ownerSurface = nullptr);
    ~GraphValueAxis() override;

    // Chooses the scale for the range; when its top moved, tells the listener (the legend's
    // header) and repaints. Answers the new top.
    double SetRange(double minimum, double maximum);
    const GraphValueScale& Scale() const { return scale_; }
    void SetTopChangedListener(std::function<void()> listener) { topChanged_ = std::move(listener); }
    // Asked before every paint: the view binds the selected graph and measures the plot area,
    // and answers false while the chart is about to compute a new scale (the axis is painted
    // again then).
    void SetPaintGate(std::function<bool()> gate) { paintGate_ = std::move(gate); }

    // The chart's plot edges in this pane's coordinates (y up); 100 for both while no chart is
    // attached.
    void SetPlotEdges(int16_t top, int16_t bottom);
    int16_t PlotTop() const { return plotTop_; }
    int16_t PlotBottom() const { return plotBottom_; }
    int16_t ValueToY(double value) const;

    // Five times the width of "0" in the graph font.
    int16_t PreferredWidth();
    bool InGanttView() const { return inGanttView_ != 0; }

    void Paint() override;

    long MouseButtonDblClk(const MouseEvt& event) override;

private:
    Dimension ZeroSize();

    GraphValueScale scale_;
    FontEntry* graphFont_ = nullptr;
    std::function<void()> topChanged_;
    std::function<bool()> paintGate_;
    int16_t plotTop_ = 100;
    int16_t plotBottom_ = 100;
    uint8_t inGanttView_ = 0;
};
