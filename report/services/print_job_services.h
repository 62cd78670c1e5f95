// What the print jobs take from the other layers: the current view type from the main frame
// (the job factory makes that view's job), and for the furniture of the pages the runs of the
// report writer's page header and page footer definitions and the Gantt chart's legend band.
// Their owners fill the entries when they are built; until then the Gantt chart counts as the
// current view, and a job's header, footer and legend are 0 units high with nothing drawn (the
// entries answer no run and no legend).
//
// The surfaces are the job's canvas; the areas are in its body units (origin at the lower-left
// corner of the page body, y up).
#pragma once

#include "core/services/service_entry.h"

#include <cstdint>
#include <memory>

#include "frame/view_types.h"
#include "platform/classlib/geometry.h"

class DrawSurface;

// A run of the header (kind 2) or footer (kind 3) definition over the page.
class PageBandRun {
public:
    static constexpr int16_t kHeader = 2;
    static constexpr int16_t kFooter = 3;

    virtual ~PageBandRun() = default;
    // The height the band needs, in body units.
    virtual int16_t NeededHeight() = 0;
    // The page about to be drawn: its row and column in the job's grid of pages, and the grid.
    virtual void SetPage(int16_t pageRow, int16_t pageColumn, int16_t pagesAcross, int16_t pagesDown)
    {
        (void)pageRow;
        (void)pageColumn;
        (void)pagesAcross;
        (void)pagesDown;
    }
    // Draws the band into the area, at natural font size.
    virtual void Draw(DrawSurface& surface, const Rectangle& area) = 0;
};

// The legend of a view printed in a band above the footer, or on a page of its own.
class PrintLegendBand {
public:
    virtual ~PrintLegendBand() = default;
    // The height the legend needs at natural font size, in body units.
    virtual int16_t NaturalHeight(DrawSurface& surface) = 0;
    // Draws the legend's samples into the area.
    virtual void DrawSamples(DrawSurface& surface, const Rectangle& area) = 0;
};

// The default of currentViewType: with no main frame to ask, the Gantt chart is printed.
inline int16_t GanttChartCountsAsShown() { return view_types::GanttChart; }

struct PrintJobServices {
    // The view type of the view shown now.
    int16_t (*currentViewType)() = &GanttChartCountsAsShown;
    // A run of the kind over a page body of the given size, whose record cursor scales by the
    // page scale; null when there is no definition.
    std::unique_ptr<PageBandRun> (*makeBandRun)(int16_t kind, Dimension body, double scale) = kNullEntry;
    // The Gantt chart's legend over its preferences; null when there is none.
    std::unique_ptr<PrintLegendBand> (*makeGanttLegend)() = kNullEntry;
    // The Gantt chart's full-page legend (a title, two columns) for a legend page of its own.
    std::unique_ptr<PrintLegendBand> (*makeGanttFullPageLegend)() = kNullEntry;
    // Given by the printing layer to the views: whether a view type has a print job of its own
    // (a view without one has nothing to print). No view has one until a job is registered.
    bool (*viewHasPrintJob)(int16_t viewType) = kNullEntry;
};

inline PrintJobServices& GetPrintJobServices()
{
    static PrintJobServices services;
    return services;
}
