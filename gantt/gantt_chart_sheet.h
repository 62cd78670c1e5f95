// What the Gantt chart asks of the task sheet beside it. The sheet lists the chart's rows (it
// reads them from the chart: GanttChart::RowAt, RowCount, TaskRowHeight, OverviewRowHeight and
// the row fonts), and the two keep the same top row: the chart scrolls the sheet after every
// vertical scroll of its own, and the sheet scrolls the chart when its first row changes.
#pragma once

#include <cstdint>

class GanttChartSheet {
public:
    virtual ~GanttChartSheet() = default;

    // Makes the row the sheet's first visible row, keeping its left column.
    virtual void ScrollSheetToRow(int32_t row) = 0;
    // A navigation key pressed in the chart (Page Up, Page Down, Up, Down), acted on as if it
    // had been pressed in the sheet.
    virtual void SheetNavigationKey(uint16_t virtualKey) = 0;
    // Gives the sheet the keyboard focus.
    virtual void TakeSheetFocus() = 0;
    // The sheet's first placement, once per sheet: its remembered top row and the active
    // task's row made current; it scrolls the chart to the same top row.
    virtual void FinishFirstPlacement() = 0;

protected:
    GanttChartSheet() = default;
    GanttChartSheet(const GanttChartSheet&) = default;
    GanttChartSheet& operator=(const GanttChartSheet&) = default;
};
