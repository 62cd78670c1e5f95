// GraphLegend: the pane at the far left of a GraphView that names the series of the selected
// graph: a row per item with a sample of its fill or line (the bars first, then the lines),
// then the unit of the values ("Units in Hours", "Costs") and, when the value axis divides its
// labels, the divisor's name ("(Thousands)"). A double click edits the selected graph.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gantt/held_paint_pane.h"

class FontEntry;
class GraphDefinition;
class GraphItem;
class GraphView;

// Where the legend's rows lie in a pane, in whole pixels, y counted down from the pane's top.
struct GraphLegendRows {
    int32_t indent = 0;    // left edge of the frame; samples start one "G" further
    int32_t firstRow = 0;  // top of the first row
    int32_t pitch = 0;     // from one row's top to the next
    int32_t gap = 0;       // pitch less the text height
};
// h, w: the size of "G"; widest: the widest entry text; rows: the items (L + B); topMargin:
// the chart's room above its plot area.
GraphLegendRows LayOutGraphLegend(int32_t paneWidth, int32_t paneHeight, int32_t w, int32_t h, int32_t widest,
                                  int32_t rows, int32_t topMargin);

// The unit line: "Units in Minutes" ... "Units in Months" for display units 0 to 4, "Units" for
// counted units (5), "Units in Days" for anything else; "Costs" for costs.
std::string GraphUnitLine(bool units, int16_t displayUnit);
// "(Thousands)" to "(Trillions)" for 1000 to the power 1 to 4; empty otherwise.
std::string GraphDivisorLine(double divisor);
// The caption of a value kind (1 to 6) in its units or costs form; empty for another kind.
std::string GraphValueKindCaption(int16_t valueKind, bool units);
// An item's row text: its own name, or the caption of its value kind.
std::string GraphEntryText(const GraphItem& item, bool units);

class GraphLegend : public HeldPaintPane {
public:
    GraphLegend(::Window* parent, ChangeNode* parentNode, bool inGanttView, GraphView& view, FontEntry* graphFont,
                DrawSurface* ownerSurface = nullptr);
    ~GraphLegend() override;

    void Paint() override;
    // The widest entry text plus six widths of "G".
    int16_t PreferredWidth();
    // Repaints unless the units flag, the display unit and the divisor are those shown.
    void RefreshHeader();

    // What the last paint drew, for the checks of the drawing.
    int16_t LineItems() const { return lineItems_; }
    int16_t BarItems() const { return barItems_; }
    const GraphLegendRows& Rows() const { return rows_; }
    // The divisor the header last named.
    double ShownDivisor() const { return shownDivisor_; }
    // The item of each row of the last paint, top row first.
    const std::vector<const GraphItem*>& RowItems() const { return rowItems_; }

    long MouseButtonDblClk(const MouseEvt& event) override;

private:
    Dimension SizeOf(const std::string& text);
    int32_t WidestEntry(const GraphDefinition& graph, bool units);

    GraphView& view_;
    FontEntry* graphFont_ = nullptr;
    GraphLegendRows rows_;
    std::vector<const GraphItem*> rowItems_;
    int16_t lineItems_ = 0;
    int16_t barItems_ = 0;
    int16_t topMargin_ = 0;
    uint8_t inGanttView_ = 0;
    uint8_t shownUnits_ = 1;
    int16_t shownDisplayUnit_ = 2;
    double shownDivisor_ = 1.0;
};
