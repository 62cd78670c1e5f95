// The pens and brushes a graph's items are drawn with, taken from the shared pen and brush
// tables while a view shows the graph.
#include "draw/brush_table.h"
#include "draw/color_choice.h"
#include "draw/pen_table.h"
#include "gantt/graph_definition.h"

void GraphDefinition::AcquireDrawingObjects(bool forPrinter)
{
    if (run.drawingForPrinter != forPrinter)
        ReleaseDrawingObjects();
    run.drawingForPrinter = forPrinter;
    for (GraphItem& item : items) {
        const ColorChoice colour = ColorChoice(item.colour);
        if (item.type == GraphItemType::Bar) {
            if (item.brush == 0)
                item.brush = AcquirePatternBrush(FillPattern(item.pattern), colour, forPrinter);
        } else if (item.pen == 0) {
            // A line item keeps its line style where a bar keeps its pattern.
            const LineStyleChoice style = LineStyleChoice(item.pattern);
            item.pen = AcquirePen(LineStyleToPenStyle(style), LineStyleToPenWidth(style), ColorChoiceToColor(colour),
                                  forPrinter);
        }
    }
}

void GraphDefinition::ReleaseDrawingObjects()
{
    for (GraphItem& item : items) {
        if (item.pen != 0)
            ReleasePen(item.pen, run.drawingForPrinter);
        if (item.brush != 0)
            ReleaseBrush(item.brush, run.drawingForPrinter);
        item.pen = 0;
        item.brush = 0;
    }
}

void GraphDefinition::MeasurePlotArea(int16_t right, int16_t top, int16_t bottom)
{
    run.plotRight = right;
    run.plotTop = top;
    run.plotBottom = bottom;
    run.barItems = CountItems(GraphItemType::Bar);
}

int16_t GraphDefinition::CountItems(GraphItemType type) const
{
    int16_t count = 0;
    for (const GraphItem& item : items)
        count = int16_t(count + (item.type == type ? 1 : 0));
    return count;
}
