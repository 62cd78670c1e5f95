/*
 * Lays out and paints the legend of the graph its view shows, and supplies the caption texts that
 * the item table's cells use too. Paint takes the graph from the view, acquires its pens and
 * brushes, draws the rows, the header and the frame, and records the header's values.
 * RefreshHeader compares those records with the current values to decide on a repaint. Measuring
 * and drawing both take their row texts from GraphEntryText, so the frame fits what is printed. A
 * double click passes the selected graph to the registered editor.
 */
#include "gantt/graph_legend.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/change_codes.h"
#include "draw/brush_table.h"
#include "draw/pen_table.h"
#include "gantt/graph_chart.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_list.h"
#include "gantt/graph_value_axis.h"
#include "gantt/graph_view.h"
#include "lists/services/list_services.h"

namespace {

constexpr int16_t kFrameBrush = kBlackBrush;
constexpr int16_t kNoBrush = 0;
// Must match the number of names in GraphDivisorLine, since the power less one is the index there.
constexpr int32_t kMostPowersNamed = 4;

// The value kinds' captions used while the list layer has not registered its own.
const char* FallbackKindName(int16_t kind, bool units)
{
    static constexpr std::array<const char*, 6> unitNames = {"Effort",    "Baseline", "Work Performed",
                                                             "Remaining", "Actual",   "Availability"};
    static constexpr std::array<const char*, 6> costNames = {"Effort (Costs)",         "Baseline (Costs)",
                                                             "Work Performed (Costs)", "Remaining (Costs)",
                                                             "Actual (Costs)",         "Availability (Costs)"};
    // Kinds count from 1, so kind 3 reads index 2, "Work Performed". Other kinds give an empty
    // string, not null, because the caller builds a std::string from the result.
    if (kind < 1 || kind > 6)
        return "";
    return units ? unitNames[size_t(kind - 1)] : costNames[size_t(kind - 1)];
}

}  // namespace

GraphLegendRows LayOutGraphLegend(int32_t paneWidth, int32_t paneHeight, int32_t w, int32_t h, int32_t widest,
                                  int32_t rows, int32_t topMargin)
{
    GraphLegendRows layout;
    // The frame needs 4w + widest: a margin, the sample, a space and a right margin of one w each,
    // plus the text. In a pane 200 wide with w 10 and widest 80 that is 120, leaving an indent of
    // 40; a pane too narrow gets 0.
    layout.indent = std::max(0, (paneWidth - (4 * w + widest)) / 2);
    layout.firstRow = topMargin + h * 3 / 2;
    const int32_t available = paneHeight - (topMargin + h / 2);
    // Three rows more than the items are counted, for the lines below them. With h 12, topMargin
    // 20, 5 rows and height 200, available is 174, 174 / 8 - 12 = 9, and the cap h / 3 makes the
    // gap 4. At height 130 the gap shrinks to 1; it never goes negative, so rows do not overlap.
    layout.gap = std::max(0, std::min(h / 3, available / (rows + 3) - h));
    layout.pitch = h + layout.gap;
    return layout;
}

std::string GraphUnitLine(bool units, int16_t displayUnit)
{
    if (!units)
        return "Costs";
    static constexpr std::array<const char*, 5> names = {"Units in Minutes", "Units in Hours", "Units in Days",
                                                         "Units in Weeks", "Units in Months"};
    if (displayUnit >= 0 && displayUnit <= 4)
        return names[size_t(displayUnit)];
    return displayUnit == kGraphPlainUnits ? "Units" : "Units in Days";
}

std::string GraphDivisorLine(double divisor)
{
    static constexpr std::array<const char*, 4> names = {"(Thousands)", "(Millions)", "(Billions)", "(Trillions)"};
    int32_t powers = 0;
    // For 1000000 the loop counts 2, "(Millions)". It may count one past the last named power, so
    // that 1e15 ends at 5 and gets no name instead of "(Trillions)".
    for (double d = divisor; d >= 1000 && powers <= kMostPowersNamed; d /= 1000)
        ++powers;
    return powers >= 1 && powers <= kMostPowersNamed ? names[size_t(powers - 1)] : "";
}

std::string GraphValueKindCaption(int16_t valueKind, bool units)
{
    // A null from the list services means no caption there, and the built-in names step in.
    if (const char* text = GetListServices().distValueKindName(valueKind, units))
        return text;
    return FallbackKindName(valueKind, units);
}

std::string GraphEntryText(const GraphItem& item, bool units)
{
    if (!item.customName.empty())
        return item.customName;
    return GraphValueKindCaption(item.valueKind, units);
}

GraphLegend::GraphLegend(::Window* parent, ChangeNode* parentNode, bool inGanttView, GraphView& view,
                         FontEntry* graphFont, DrawSurface* ownerSurface)
    : HeldPaintPane(parent, parentNode, 1, ownerSurface), view_(view), graphFont_(graphFont)
{
    inGanttView_ = inGanttView ? 1 : 0;
    EnableBorder(false);
    if (graphFont_)
        SelectFont(graphFont_);
}

GraphLegend::~GraphLegend() = default;

Dimension GraphLegend::SizeOf(const std::string& text)
{
    // Measures in the graph font when there is one, whatever font is selected at the moment; Paint
    // measures "G" before it selects that font.
    return graphFont_ ? TextSizeInFont(graphFont_, text.c_str()) : TextSize(text.c_str());
}

int32_t GraphLegend::WidestEntry(const GraphDefinition& graph, bool units)
{
    int32_t widest = 0;
    for (const GraphItem& item : graph.items)
        widest = std::max<int32_t>(widest, SizeOf(GraphEntryText(item, units)).Width());
    return widest;
}

int16_t GraphLegend::PreferredWidth()
{
    const GraphDefinition* graph = view_.Definition();
    const int32_t widest = graph ? WidestEntry(*graph, graph->units != 0) : 0;
    // Four of the six widths are used inside the frame; the other two leave an indent of one "G"
    // on each side. The cap keeps the result within 16 bits.
    return int16_t(std::min<int32_t>(32767, widest + 6 * SizeOf("G").Width()));
}

void GraphLegend::RefreshHeader()
{
    const GraphDefinition* graph = view_.Definition();
    if (!graph)
        return;
    const uint8_t units = graph->units != 0 ? 1 : 0;
    const int16_t unit = graph->DisplayUnit(view_.Chart().Options());
    const double divisor = view_.ValueAxis().Scale().Divisor();
    // The shown values are set only by Paint, so this compares with what was last drawn, not with
    // what was last asked for.
    if (units == shownUnits_ && unit == shownDisplayUnit_ && divisor == shownDivisor_)
        return;
    RePaint();
}

void GraphLegend::Paint()
{
    view_.AttachDefinition();
    // Emptied before the early return, so no rows of an earlier graph remain. The pointers added
    // later refer into the graph's item list and hold only until items are added or removed.
    rowItems_.clear();
    GraphDefinition* graph = view_.Definition();
    topMargin_ = view_.Chart().TopMargin();
    const Dimension g = SizeOf("G");
    const int32_t w = g.Width();
    const int32_t h = g.Height();
    lineItems_ = graph ? graph->CountItems(GraphItemType::Line) : 0;
    barItems_ = graph ? graph->CountItems(GraphItemType::Bar) : 0;
    if (!graph || lineItems_ + barItems_ == 0)
        return;
    const Pen oldPen = GetCurrentPen();
    const Brush oldBrush = GetCurrentBrush();
    if (graphFont_)
        SelectFont(graphFont_);
    // Must precede the rows, which use each item's pen or brush index; it fills in those still 0
    // and starts afresh on a change between screen and printer.
    graph->AcquireDrawingObjects(IsPrinter());
    const bool units = graph->units != 0;
    const Rectangle canvas = CanvasRect();
    const int32_t width = canvas.Width();
    const int32_t height = canvas.Height();
    const int32_t rows = lineItems_ + barItems_;
    rows_ = LayOutGraphLegend(width, height, w, h, WidestEntry(*graph, units), rows, topMargin_);
    // Window coordinates grow upward: a row's top, counted down from the pane's top, is y.
    auto up = [&](int32_t down) { return int16_t(std::clamp<int32_t>(height - down, -32768, 32767)); };
    const int32_t sampleLeft = rows_.indent + w;
    // Two passes put bars before lines and keep the items' own order within each type.
    for (const GraphItemType type : {GraphItemType::Bar, GraphItemType::Line})
        for (const GraphItem& item : graph->items)
            if (item.type == type)
                rowItems_.push_back(&item);
    for (size_t row = 0; row < rowItems_.size(); ++row) {
        const GraphItem& item = *rowItems_[row];
        const int32_t top = rows_.firstRow + int32_t(row) * rows_.pitch;
        if (item.type == GraphItemType::Bar) {
            ChangeBrushByIndex(item.brush);
            ChangePenByIndex(kNullPen);
            // The rectangle starts at its lower left corner, hence top + h: in a pane 200 high, a
            // row with top 38 and h 12 starts at y 150.
            PaintRectangle(Rectangle(int16_t(sampleLeft), up(top + h), int16_t(w), int16_t(h)), Fill);
        } else {
            ChangePenByIndex(item.pen);
            const int16_t y = up(top + h / 2);
            MoveTo(Point(int16_t(sampleLeft), y));
            LineTo(Point(int16_t(sampleLeft + w), y));
        }
        // Black pen and no brush again, so the sample's drawing objects do not carry over into the
        // text.
        ChangePenByIndex(kBlackPen);
        ChangeBrushByIndex(kNoBrush);
        TextPrint(GraphEntryText(item, units).c_str(), Point(int16_t(sampleLeft + 2 * w), up(top + h)));
    }
    // The header below the rows: the unit line, then the divisor's name.
    const int16_t unit = graph->DisplayUnit(view_.Chart().Options());
    const double divisor = view_.ValueAxis().Scale().Divisor();
    const int32_t following = rows_.firstRow + rows * rows_.pitch;
    const std::string unitLine = GraphUnitLine(units, unit);
    const std::string divisorLine = GraphDivisorLine(divisor);
    ChangePenByIndex(kBlackPen);
    TextPrint(unitLine.c_str(), Point(int16_t((width - SizeOf(unitLine).Width()) / 2), up(following + 2 * h)));
    if (!divisorLine.empty())
        TextPrint(divisorLine.c_str(),
                  Point(int16_t((width - SizeOf(divisorLine).Width()) / 2), up(following + 3 * h)));
    shownUnits_ = units ? 1 : 0;
    shownDisplayUnit_ = unit;
    shownDivisor_ = divisor;
    // The frame around the rows, from the plot area's top to half a row below the last.
    const int32_t frameBottom = rows_.firstRow + (rows - 1) * rows_.pitch + h + h / 2;
    const int32_t frameWidth = std::max(0, width - 2 * rows_.indent);
    ChangeBrushByIndex(kFrameBrush);
    PaintRectangle(Rectangle(int16_t(rows_.indent), up(frameBottom), int16_t(frameWidth),
                             int16_t(std::max(0, frameBottom - topMargin_))),
                   Outline);
    ChangePen(oldPen);
    ChangeBrush(oldBrush);
}

long GraphLegend::MouseButtonDblClk(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    GraphDefinition* selected = SelectedGraph();
    // The shared empty graph stands for no selection and is not offered for editing.
    if (!selected || selected == EmptyGraph())
        return 0;
    // Without a registered editor a double click does nothing.
    if (bool (*edit)(GraphDefinition&) = GetGraphDialogOpeners().editGraph) {
        edit(*selected);
        BroadcastChange(this, change_codes::kGraphsChanged);
    }
    return 0;
}
