// What the program's start-up needs of the report layer: the reports' current settings (with
// the default trees of a report body, a page header and a page footer) and page layout, the page setup and the print settings, and the report libraries, made at their
// slots and destroyed at theirs. The report layer fills the entries when it is installed; until then each does nothing
// and start-up goes on without them.
#pragma once

#include "core/services/service_entry.h"

struct ReportServices {
    void (*makeReportSettings)() = kNullEntry;
    void (*destroyReportSettings)() = kNullEntry;
    void (*makePageLayout)() = kNullEntry;
    void (*destroyPageLayout)() = kNullEntry;
    // The page setup (registered as the run's record) and the nine per-view print settings,
    // each the owner of its settings section while it stands.
    void (*makePageSetupAndPrintSettings)() = kNullEntry;
    void (*destroyPageSetupAndPrintSettings)() = kNullEntry;
    // The three libraries of reports, page headers and page footers, empty (made at their
    // slot, with the start-up definitions' cell widths set back), and their going.
    void (*makeReportLibraries)() = kNullEntry;
    void (*destroyReportLibraries)() = kNullEntry;
    // Once the main frame is up: the libraries read from their files and their default items
    // chosen.
    void (*startReportLibraries)() = kNullEntry;
    // Every font the libraries' cells keep resolved again against the font pool's current
    // lists (after a printer or font-list change, before the old entries go); true when one
    // changed.
    bool (*remapReportFonts)() = kNullEntry;
};

inline ReportServices& GetReportServices()
{
    static ReportServices services;
    return services;
}

// Fills the entries (defined by the report layer).
void InstallReportServices();
