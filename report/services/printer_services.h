// What the print output of the frame (frame/printer_objects.h) needs of the report layer's
// print jobs: a job's grid of pages, the drawing of its pages and its legend, and moving its
// canvas onto the printer; and the grid of the job being printed, which the report writer's
// page-number output reads.
#pragma once

#include <cstdint>

class Printer;

// What the page loop needs of a view's print job: its grid of pages (numbered row by row from
// the top-left page), the drawing of the current page and of a full-page legend, and moving
// its canvas onto the printer's pages and back.
class PagedPrintJob {
public:
    virtual ~PagedPrintJob() = default;
    virtual int16_t PagesAcross() = 0;
    virtual int16_t PagesDown() = 0;
    // Positions the job on page n (from 1); false when it has fewer pages.
    virtual bool GoToPage(int16_t page) = 0;
    // To the next page in row-by-row order; false after the last.
    virtual bool NextPage() = 0;
    virtual void PrintPage() = 0;
    virtual void PrintLegendPage() = 0;
    virtual bool LegendOnSeparatePage() = 0;
    // The page image cannot be paged on this page setup (known once the pages are counted):
    // the loop prints nothing, and its caller says why.
    virtual bool TooBigToPrint() { return false; }
    // The canvas draws on the printer's pages from now on, with its origin at (0, 0)...
    virtual void AttachToPrinter(Printer& printer) = 0;
    // ...and on the window it had before again.
    virtual void DetachFromPrinter() = 0;
};

// The grid of pages of the job being printed or previewed, stored before any page is drawn.
struct PrintPageGrid {
    int16_t pagesAcross = 0;
    int16_t pagesDown = 0;
};

namespace printer_services_detail {
inline PrintPageGrid standInGrid;
inline PrintPageGrid* registeredGrid = nullptr;
}  // namespace printer_services_detail

// The application-wide grid, the print preview's state: the record made at start-up as
// (0, 0), or a stand-in before it is made and after it went (and in tests).
inline PrintPageGrid& GetPrintPageGrid()
{
    using namespace printer_services_detail;
    return registeredGrid ? *registeredGrid : standInGrid;
}

// The start-up table registers the record it made, and null before the record goes.
inline void RegisterPrintPageGrid(PrintPageGrid* grid) { printer_services_detail::registeredGrid = grid; }
