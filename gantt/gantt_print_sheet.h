// The task sheet of a printed Gantt page, as the Gantt print jobs use it: a pane standing left
// of the page's chart and listing the chart's rows from the chart's top row, paged down with
// the chart and cut at a column border. The Gantt task sheet provides it; until its maker is
// set a printed Gantt page has no sheet and the chart takes the whole width.
#pragma once

#include <cstdint>
#include <memory>

class ChildPane;
class DrawSurface;
class GanttChart;
class GanttChartSheet;
class Window;

class GanttPrintSheet {
public:
    virtual ~GanttPrintSheet() = default;

    // The pane the job places and clips to.
    virtual ChildPane& Pane() = 0;
    // The chart's link to the sheet, null when it needs none.
    virtual GanttChartSheet* ChartLink() { return nullptr; }
    // No current-cell frame or selection on paper.
    virtual void HideFocusMarks() = 0;
    // The title row is printed with the column headings only.
    virtual void ShowTitleRow(bool shown) = 0;
    // The width of the whole columns, from the first, that fit into the width.
    virtual int16_t FittingColumnsWidth(int16_t available) = 0;
    // Makes the row and column the first shown.
    virtual void ScrollToTopLeft(int32_t row, int32_t column) = 0;
    // Draws the rows from the first shown that fit whole into the pane.
    virtual void Paint() = 0;

protected:
    GanttPrintSheet() = default;
    GanttPrintSheet(const GanttPrintSheet&) = default;
    GanttPrintSheet& operator=(const GanttPrintSheet&) = default;
};

// Makes the sheet of a printed page beside the chart, as a child of parent drawing on page.
using GanttPrintSheetMaker = std::unique_ptr<GanttPrintSheet> (*)(::Window* parent, GanttChart& chart,
                                                                  DrawSurface* page);

inline GanttPrintSheetMaker& GanttPrintSheetMakerSlot()
{
    static GanttPrintSheetMaker maker = nullptr;
    return maker;
}
