// GraphChart: the time-scaled pane that draws the selected graph. For every period of the
// finest band of its time axis it draws each bar item as a rectangle and each line item as a
// polyline, over vertical grid lines at the period boundaries and horizontal ones at the value
// axis's steps, and then the date line. It sits right of the value axis in a GraphView, in the
// Graphs view of its own (with its own calendar bar below and a scroll bar) or under the Gantt
// chart (whose bar and scroll bar serve both). It steps the time scale on Zoom In and Zoom Out
// and searches the schedule for the next overallocated period.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/services/menu_routing.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_dialog_openers.h"
#include "gantt/time_scaled_pane.h"

class FontEntry;
class GraphView;
struct GraphViewPreferences;

// One bar of an item in one period: its columns (inclusive) and the values it spans.
struct GraphBarSpan {
    int32_t left = 0;
    int32_t right = 0;
    double base = 0;
    double top = 0;
};

// Where the bar of value v lies in the period from xl to xr: side by side, bar barIndex of
// barCount gets its share of whole pixels; stacked, it sits on stackedSum; overlapped, only
// what rises above stackedSum shows. stackedSum becomes the bar's top for the next item.
GraphBarSpan GraphBarInPeriod(GraphBarStyle style, int32_t xl, int32_t xr, int16_t barIndex, int16_t barCount,
                              double value, double& stackedSum);

namespace graph_commands {
inline constexpr uint16_t ZoomOut = 506;  // one step finer
inline constexpr uint16_t ZoomIn = 510;   // one step coarser
inline constexpr uint16_t OverallocationSearch = 560;
}  // namespace graph_commands

class GraphChart : public TimeScaledPane, public CommandListener {
public:
    // The screen draws at most this many boundaries, so at most one fewer periods.
    static constexpr int32_t kScreenBoundaries = 100;

    // ownerSurface: the page the chart is drawn on when printing, null on the screen.
    GraphChart(::Window* parent, ChangeNode* parentNode, bool inGanttView, GraphViewPreferences& preferences,
               GraphView& view, FontEntry* graphFont, DrawSurface* ownerSurface = nullptr);
    ~GraphChart() override;

    bool InGanttView() const { return inGanttView_ != 0; }
    // The display options: the graph view preferences, or the Gantt preferences under the
    // Gantt chart.
    bool ShowsVerticalGrid() const;
    bool ShowsHorizontalGrid() const;
    bool AllProjects() const;
    int16_t DisplayUnitPreference() const;
    // Whether the vertical scale covers the whole graph: always off the screen, else unless it
    // fits the window.
    bool ScaleToWholeGraph() const;
    GraphChartOptions Options() const;

    // Room above the plot area, for the top label of the value axis.
    int16_t TopMargin();
    void MarkRecompute() { recompute_ = 1; }
    bool RecomputePending() const { return recompute_ != 0; }
    // The plot area's upper and lower edge (the content rectangle's), as the value axis and the
    // definition scale values to them; the grid may reach higher (ContentTop).
    int16_t PlotTop() const { return Content().Top(); }
    int16_t PlotBottom() const { return Content().Bottom(); }
    bool HasOwnScrollBar() const { return inGanttView_ == 0; }

    // Zoom Out (506) and Zoom In (510): one step finer or coarser, both handled even at the end.
    bool TakeCommand(uint16_t id) override;
    // Moves the first visible date (and perhaps the current resource) to the next period in
    // which a resource's remaining work is more than its calendar and availability allow.
    void FindOverallocation();

    // Draws the whole content now, as a print renderer draws the chart on its page.
    void Paint() { PaintContents(CanvasRect()); }
    // The periods the last paint drew.
    int32_t PeriodsDrawn() const { return periodsDrawn_; }

    long MouseButtonDblClk(const MouseEvt& event) override;
    long FocusChange(const FocusChangeEvt& event) override;
    void Notify(const ChangeRecord& record) override;

protected:
    void PaintContents(const Rectangle& exposed) override;
    int16_t ContentTop() const override;
    int16_t ContentBottom() const override;
    void AdjustForAxis() override;

private:
    struct Periods {
        std::vector<int32_t> xs;
        std::vector<DateTime> bounds;
        std::vector<double> values;
        int32_t last = 0;  // the last boundary entry drawn
    };

    int16_t HalfZeroHeight();
    bool OnScreen() const;
    bool MakePeriods(Periods& periods);
    void PaintGraph(GraphDefinition& graph);
    void PaintBars(const GraphItem& item, GraphDefinition& graph, Periods& periods, int16_t barIndex,
                   std::vector<double>& stacked);
    void PaintLine(const GraphItem& item, Periods& periods, bool cumulative);
    void ReleaseAsTarget();

    GraphViewPreferences& preferences_;
    GraphView& view_;
    FontEntry* graphFont_ = nullptr;
    uint8_t inGanttView_ = 0;
    uint8_t recompute_ = 1;
    int32_t periodsDrawn_ = 0;
};
