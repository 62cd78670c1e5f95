// What the program's start-up needs of the report layer: the reports' current settings and
// page layout, the page setup and the print settings, made at their slots and destroyed at
// theirs. The report layer fills the entries when it is installed; unset, start-up goes on
// without them.
#pragma once

struct ReportServices {
    void (*makeReportSettings)() = nullptr;
    void (*destroyReportSettings)() = nullptr;
    void (*makePageLayout)() = nullptr;
    void (*destroyPageLayout)() = nullptr;
    // The page setup (registered as the run's record) and the nine per-view print settings,
    // each the owner of its settings section while it stands.
    void (*makePageSetupAndPrintSettings)() = nullptr;
    void (*destroyPageSetupAndPrintSettings)() = nullptr;
};

inline ReportServices& GetReportServices()
{
    static ReportServices services;
    return services;
}

// Fills the entries (defined by the report layer).
void InstallReportServices();
